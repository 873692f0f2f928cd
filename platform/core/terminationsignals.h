#pragma once
// SIGTERM and SIGINT turned into a Qt signal delivered by the event loop, so that a program asked to end
// ends through its own path (state saved, database closed) instead of where it stands. A second such signal
// before the program is gone ends it at once, as if no handler were there.
#include <QObject>

class QSocketNotifier;

namespace vd {

class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers (one object at a time) and lets the two signals through even when the parent
  // process blocked them; one that was already pending is then delivered through the event loop.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;  // the default handlers come back

 signals:
  void terminationRequested(int signalNumber);

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vd
