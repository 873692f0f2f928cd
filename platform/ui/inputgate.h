#pragma once
// Keyboard and mouse input of the whole program held back while a device or card operation runs.
// Only this program's windows are affected; the gate is released by the notices before they show and
// by the silent-abort guard, so a failed operation never leaves the program deaf.
#include <QObject>

namespace vd {

class InputGate : public QObject {
  Q_OBJECT
 public:
  // Both throw away the keyboard and mouse events still queued (unblock only when the gate was closed).
  void block();
  void unblock();
  bool isBlocked() const { return blocked_; }
  // Input events dropped while blocked (for tests and diagnostics).
  int droppedEvents() const { return dropped_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool blocked_ = false;
  bool installed_ = false;
  int dropped_ = 0;
};

InputGate& inputGate();

// Keyboard and mouse held back from here until the object ends, whichever way the scope is left.
struct InputBlock {
  InputBlock() { inputGate().block(); }
  ~InputBlock() { inputGate().unblock(); }
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;
};

}  // namespace vd
