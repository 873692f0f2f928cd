/*
 * Holds the process-wide clock and sleeper in function-local statics, built on first use and
 * replaceable through the setters.
 */
#include "platform/core/clock.h"

#include <QThread>

namespace vd {
namespace {

class RealSleeper final : public Sleeper {
 public:
  // msleep takes an unsigned count, so a negative pause would turn into a huge wait.
  void sleepMs(int ms) override { QThread::msleep(ms > 0 ? ms : 0); }
};

std::shared_ptr<Clock>& clockSlot() {
  static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
  return c;
}

std::shared_ptr<Sleeper>& sleeperSlot() {
  static std::shared_ptr<Sleeper> s = std::make_shared<RealSleeper>();
  return s;
}

}  // namespace

const Clock& clock() {
  return *clockSlot();
}
// May destroy the old clock, so a reference from clock() must not be kept across this call.
void setClock(std::shared_ptr<Clock> c) {
  clockSlot() = c ? std::move(c) : std::make_shared<SystemClock>();
}
Sleeper& sleeper() {
  return *sleeperSlot();
}
void setSleeper(std::shared_ptr<Sleeper> s) {
  sleeperSlot() = s ? std::move(s) : std::make_shared<RealSleeper>();
}

}  // namespace vd
