#include "platform/ui/inputgate.h"

#include <QCoreApplication>
#include <QEvent>

namespace vd {

InputGate& inputGate() {
  static InputGate gate;
  return gate;
}

void InputGate::block() {
  if (!installed_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(this);
    installed_ = true;
  }
  blocked_ = true;
}

void InputGate::unblock() {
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
