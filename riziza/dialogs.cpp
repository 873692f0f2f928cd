/*
 * Sends the sale program's messages and questions through one replaceable Dialogs service. The
 * notice functions and guarded release the input gate and then call dialogs(), which hands out
 * whatever current() holds and creates the real widgets when it holds nothing. A script put there
 * by setDialogs records the same requests and answers questions from its queue.
 */
#include "riziza/dialogs.h"

#include <QApplication>
#include <QWidget>
#include <stdexcept>

#include "platform/ui/dialogs.h"
#include "platform/ui/modalresult.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {
// The static is built on first call, so its use does not depend on the order in which files
// initialize their globals.
std::shared_ptr<Dialogs>& current() {
  static std::shared_ptr<Dialogs> d;
  return d;
}
}  // namespace

void WidgetDialogs::show(const DialogRequest& r) {
  // The suite's own notice and boxes, through the dialog host every program shares.
  switch (r.kind) {
    case DialogKind::Notice:
      ::funcoes::MensagemSistema(r.text);
      break;
    case DialogKind::Error:
      vd::messageBox(r.text, r.title, vd::BoxIcon::Error);
      break;
    case DialogKind::Warning:
      vd::messageBox(r.text, r.title, vd::BoxIcon::Warning);
      break;
    default:
      vd::messageBox(r.text, r.title, vd::BoxIcon::Information);
      break;
  }
}

bool WidgetDialogs::ask(const DialogRequest& r) {
  // A question asked with another icon (information, warning, error) keeps it; a plain question shows the
  // question mark.
  const vd::MsgDlgType tipo = r.kind == DialogKind::Information ? vd::MsgDlgType::Information
                              : r.kind == DialogKind::Warning   ? vd::MsgDlgType::Warning
                              : r.kind == DialogKind::Error     ? vd::MsgDlgType::Error
                                                                : vd::MsgDlgType::Confirmation;
  vd::MessageDialog d(r.text, tipo, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, QApplication::activeWindow());
  d.setWindowTitle(r.title);
  if (r.defaultNo) d.setActiveButton(d.button(vd::MsgDlgBtn::No));
  // Any result other than Yes counts as No, including a dialog dismissed without a choice.
  return vd::dialogHost().exec(d) == vd::mrYes;
}

void ScriptedDialogs::show(const DialogRequest& r) {
  // The request is recorded before the hook runs, so onShow already finds it as the last entry of
  // shown.
  shown.push_back(r);
  if (onShow) onShow(r);
}

bool ScriptedDialogs::ask(const DialogRequest& r) {
  shown.push_back(r);
  if (onShow) onShow(r);
  // Under guarded this exception becomes an error box, which a script still installed records as
  // one more entry.
  if (answers_.empty()) throw std::logic_error(("unexpected question: " + r.text).toStdString());
  const bool a = answers_.front();
  answers_.pop_front();
  return a;
}

QStringList ScriptedDialogs::texts() const {
  QStringList t;
  for (const auto& r : shown) t << r.text;
  return t;
}

Dialogs& dialogs() {
  auto& d = current();
  if (!d) d = std::make_shared<WidgetDialogs>();
  return *d;
}

void setDialogs(std::shared_ptr<Dialogs> d) {
  // Dropping the last owner destroys the previous service, so a reference taken earlier from
  // dialogs() must not be kept across this call.
  current() = std::move(d);
}

void guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const SilentAbort&) {
  } catch (const std::exception& e) {
    // The gate opens before the box appears; with input still blocked the operator could not
    // dismiss it.
    InputGate::unblock();
    dialogs().show({DialogKind::Error, QStringLiteral("VENDRINO - Venda Balcão"), QString::fromStdString(e.what())});
  }
  InputGate::unblock();
}

void MensagemSistema(const QString& text) {
  InputGate::unblock();
  dialogs().show({DialogKind::Notice, QStringLiteral("VENDRINO - Sistemas Comerciais"), text});
}

void MensagemRiziza(const QString& text, const QString& kind) {
  InputGate::unblock();
  dialogs().show({kind == QLatin1String("E") ? DialogKind::Error : DialogKind::Information,
                  QStringLiteral("VENDRINO - Venda Balcão"), text});
}

}  // namespace riziza
