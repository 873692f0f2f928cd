/*
 * Runs handlers so that no exception gets out of them, sorting silent aborts from errors to be
 * shown.
 */
#include "platform/ui/guard.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"

namespace vd {

namespace {
std::function<void(const std::exception&)>& handlerSlot() {
  // Built on first use, so a handler can be set even while other static objects are being
  // initialised.
  static std::function<void(const std::exception&)> h;
  return h;
}
}  // namespace

void abortSilently() {
  throw SilentAbort();
}

void setErrorHandler(std::function<void(const std::exception&)> handler) {
  handlerSlot() = std::move(handler);
}

void showError(const std::exception& e) {
  if (handlerSlot()) {
    handlerSlot()(e);
    return;
  }
  messageBox(QString::fromUtf8(e.what()), applicationTitle(), BoxIcon::Error);
}

bool runGuarded(const std::function<void()>& fn) {
  bool ok = false;
  try {
    fn();
    ok = true;
  } catch (const SilentAbort&) {
  } catch (const std::exception& e) {
    // The gate opens before the error is shown, because a message box needs keyboard and mouse to
    // be closed.
    inputGate().unblock();
    try {
      // An exception thrown while showing the error is dropped here, or it would leave
      // runGuarded().
      showError(e);
    } catch (...) {
    }
  } catch (...) {
  }
  // However the handler ends, keyboard and mouse are free again at the slot boundary.
  inputGate().unblock();
  return ok;
}

}  // namespace vd
