#include "platform/ui/inputgate.h"

#include <QCoreApplication>
#include <QEvent>

namespace vd {

InputGate& inputGate() {
  static InputGate gate;
  return gate;
}

namespace {

// The keyboard and mouse events queued for delivery are thrown away, not delivered: what the operator typed or
// clicked while a device worked never reaches a field once the input is free again.
void descartaEntradaPendente() {
  for (const QEvent::Type t :
       {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride, QEvent::MouseButtonPress,
        QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove, QEvent::Wheel})
    QCoreApplication::removePostedEvents(nullptr, t);
}

}  // namespace

void InputGate::block() {
  if (!installed_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(this);
    installed_ = true;
  }
  descartaEntradaPendente();
  blocked_ = true;
}

void InputGate::unblock() {
  if (blocked_) descartaEntradaPendente();
  blocked_ = false;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
  if (!blocked_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
      ++dropped_;
      return true;
    default:
      return false;
  }
}

}  // namespace vd
