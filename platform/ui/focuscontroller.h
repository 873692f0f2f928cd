#pragma once
// One controller per form for the behaviours the suite's forms rely on: key preview (the form sees every
// key before its controls), Enter moving to the next field or pressing the default button, Esc pressing
// the cancel button, and Enter/Exit handlers of the controls. An Exit handler that aborts (silently or
// with an error) keeps the focus where it was; every handler runs inside the silent-abort guard.
#include <QAbstractButton>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vd {

class FocusController : public QObject {
  Q_OBJECT
 public:
  explicit FocusController(QWidget* form);
  ~FocusController() override;

  // The rule of the installation row: Enter moves to the next field only when the switch holds "False".
  static bool enterMovesFocusFor(const QString& mudarCampo) { return mudarCampo == QStringLiteral("False"); }
  void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
  bool enterMovesFocus() const { return enterMovesFocus_; }

  // Key preview: the virtual-key code may be changed (the control then receives the new key), 0 swallows
  // the key; a handler that aborts ends the key press.
  std::function<void(int& key, Qt::KeyboardModifiers mods)> onKeyDown;
  // Character preview (only when the key was left as pressed): a null character swallows it, another one
  // reaches the control in its place.
  std::function<void(QChar& ch)> onKeyPress;

  void setDefaultButton(QAbstractButton* b) { defaultButton_ = b; }
  void setCancelButton(QAbstractButton* b) { cancelButton_ = b; }

  void onEnter(QWidget* w, std::function<void()> fn) { enter_[w] = std::move(fn); }
  void onExit(QWidget* w, std::function<void()> fn) { exit_[w] = std::move(fn); }
  // Enter of a container (a group box): runs when the focus comes to a control inside it from a control
  // outside it, before that control's own Enter; when it moves the focus away, the control's Enter is skipped.
  void onGroupEnter(QWidget* box, std::function<void()> fn) { groupEnter_[box] = std::move(fn); }

  // Moves the focus to the next (or previous) focusable control of the form, running Exit and Enter.
  void selectNext(bool forward = true);
  // Moves the focus to a control, running the Exit handler of the control that has it first; false when
  // that handler aborted (the focus stays).
  bool focusTo(QWidget* w);
  QWidget* current() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inForm(QObject* o) const;
  void focusChanged(QWidget* old, QWidget* now);
  bool runExit(QWidget* w);
  void runEnter(QWidget* w, QWidget* from);
  QWidget* nextFocusable(QWidget* from, bool forward) const;

  QPointer<QWidget> form_;
  bool enterMovesFocus_ = false;
  QPointer<QAbstractButton> defaultButton_;
  QPointer<QAbstractButton> cancelButton_;
  QHash<QWidget*, std::function<void()>> enter_;
  QHash<QWidget*, std::function<void()>> exit_;
  QHash<QWidget*, std::function<void()>> groupEnter_;
  QPointer<QWidget> last_;
  bool redelivering_ = false;
  // The key press whose handlers ran last, until any other event passes.
  const QEvent* handled_ = nullptr;
  bool restoring_ = false;
};

}  // namespace vd
