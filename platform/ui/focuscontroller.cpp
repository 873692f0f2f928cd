#include "platform/ui/focuscontroller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <vector>

#include "platform/ui/guard.h"
#include "platform/ui/keys.h"

namespace vd {

FocusController::FocusController(QWidget* form) : QObject(form), form_(form) {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &FocusController::focusChanged);
  last_ = QApplication::focusWidget();
}

FocusController::~FocusController() {
  if (qApp) qApp->removeEventFilter(this);
}

bool FocusController::inForm(QObject* o) const {
  auto* w = qobject_cast<QWidget*>(o);
  return w && form_ && (w == form_ || form_->isAncestorOf(w));
}

QWidget* FocusController::current() const {
  QWidget* f = QApplication::focusWidget();
  return inForm(f) ? f : nullptr;
}

bool FocusController::runExit(QWidget* w) {
  auto it = exit_.find(w);
  if (it == exit_.end() || !it.value()) return true;
  return runGuarded(it.value());
}

void FocusController::runEnter(QWidget* w, QWidget* from) {
  // The containers entered, outermost first; one that sends the focus elsewhere ends the entry.
  std::vector<QWidget*> boxes;
  for (QWidget* p = w->parentWidget(); p && p != form_; p = p->parentWidget())
    if (groupEnter_.contains(p) && !(from && p->isAncestorOf(from))) boxes.insert(boxes.begin(), p);
  for (QWidget* box : boxes) {
    if (auto fn = groupEnter_.value(box)) runGuarded(fn);
    if (QApplication::focusWidget() != w) return;
  }
  auto it = enter_.find(w);
  if (it != enter_.end() && it.value()) runGuarded(it.value());
}

void FocusController::focusChanged(QWidget* old, QWidget* now) {
  if (restoring_) return;
  // Exit runs when the focus moves to another control of the same form, not when the window loses it.
  if (inForm(old) && inForm(now) && old != now && !runExit(old)) {
    // The Exit handler refused: the focus goes back to the control it guards.
    restoring_ = true;
    old->setFocus(Qt::OtherFocusReason);
    restoring_ = false;
    last_ = old;
    return;
  }
  last_ = now;
  if (inForm(now) && now != old) runEnter(now, inForm(old) ? old : nullptr);
}

bool FocusController::focusTo(QWidget* w) {
  QWidget* from = current();
  if (from == w) return true;
  w->setFocus(Qt::OtherFocusReason);
  return QApplication::focusWidget() == w;
}

QWidget* FocusController::nextFocusable(QWidget* from, bool forward) const {
  if (!form_) return nullptr;
  QWidget* start = from ? from : form_.data();
  QWidget* w = start;
  for (int guard = 0; guard < 10000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == start) return nullptr;
    if (w != form_ && form_->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(form_) &&
        (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
      return w;
  }
  return nullptr;
}

void FocusController::selectNext(bool forward) {
  if (QWidget* n = nextFocusable(current(), forward)) focusTo(n);
}

bool FocusController::eventFilter(QObject* watched, QEvent* event) {
  // A key press travels on from the focused control to its parents. A screen its handler opened can leave the
  // form without a focused control under a window manager (activation comes later), so the parents would run
  // the same command again: the press whose handlers ran is not handled twice.
  if (event == handled_) return false;
  handled_ = nullptr;
  if (event->type() != QEvent::KeyPress || !inForm(watched)) return false;
  // Only the event as delivered to the focused control (it travels up to the parents afterwards).
  if (watched != QApplication::focusWidget() && QApplication::focusWidget() != nullptr) return false;
  if (redelivering_) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  const int original = virtualKey(*ke);
  int key = original;
  bool swallowed = false;
  QChar ch = ke->text().isEmpty() ? QChar() : ke->text().at(0);
  const QChar typed = ch;
  // A handler that ends the key press (silent abort, error) swallows it.
  const bool finished = runGuarded([&] {
    if (onKeyDown) {
      onKeyDown(key, ke->modifiers());
      if (key == 0) swallowed = true;
    }
    if (!swallowed && key == original && onKeyPress && !typed.isNull()) {
      onKeyPress(ch);
      if (ch.isNull()) swallowed = true;
    }
  });
  handled_ = event;
  if (!finished || swallowed) return true;
  QWidget* focus = QApplication::focusWidget();
  // A key or character changed by a handler reaches the control in place of the one pressed.
  if ((key != original || ch != typed) && focus) {
    const bool changedKey = key != original;
    const int qtKey = changedKey ? qtKeyOf(key) : (ch == QChar(8) ? Qt::Key_Backspace : Qt::Key_unknown);
    const QString text = changedKey ? (key == vk::Back ? QString(QChar(8)) : QString()) : QString(ch);
    QKeyEvent replaced(QEvent::KeyPress, qtKey, changedKey ? Qt::NoModifier : ke->modifiers(), text);
    redelivering_ = true;
    QCoreApplication::sendEvent(focus, &replaced);
    redelivering_ = false;
    return true;
  }
  if (key == vk::Return && !(ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)) return false;
    if (auto* b = qobject_cast<QAbstractButton*>(focus)) {
      b->click();
      return true;
    }
    if (enterMovesFocus_) {
      selectNext(!(ke->modifiers() & Qt::ShiftModifier));
      return true;
    }
    if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible()) {
      defaultButton_->click();
      return true;
    }
    return false;
  }
  if (key == vk::Escape && cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) {
    cancelButton_->click();
    return true;
  }
  if (key == vk::Tab && !(ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    // Tab goes through the same path so Exit handlers can keep the focus.
    selectNext(!(ke->modifiers() & Qt::ShiftModifier) && ke->key() != Qt::Key_Backtab);
    return true;
  }
  return false;
}

}  // namespace vd
