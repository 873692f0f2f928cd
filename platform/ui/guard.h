#pragma once
// The silent abort: a handler that decides to stop throws it; the guard at the slot boundary catches
// it, releases the input gate and shows nothing. Any other exception is shown in the program's error
// box. Nothing ever throws through the Qt event loop.
#include <QObject>
#include <exception>
#include <functional>

namespace vd {

struct SilentAbort : std::exception {
  const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void abortSilently();

// Runs fn; returns true when it finished normally. A SilentAbort or any other exception is caught
// here (the latter shown through the error handler). The input gate is released in every case.
bool runGuarded(const std::function<void()>& fn);

// How an error escaping a handler is shown (default: a message box with the application's title and the
// error's text).
void setErrorHandler(std::function<void(const std::exception&)> handler);
void showError(const std::exception& e);

// connect() with the handler wrapped in runGuarded.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Fn fn) {
  return QObject::connect(sender, signal, context,
                          [fn](auto&&... args) { runGuarded([&] { fn(std::forward<decltype(args)>(args)...); }); });
}

}  // namespace vd
