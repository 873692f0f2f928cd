#pragma once
// The time every program reads, injectable so that tests fix "now" and never wait.
#include <QDateTime>
#include <memory>
#include <vector>

namespace vd {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(QDateTime at) : now_(std::move(at)) {}
  QDateTime now() const override { return now_; }
  void set(QDateTime at) { now_ = std::move(at); }
  void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }

 private:
  QDateTime now_;
};

const Clock& clock();
void setClock(std::shared_ptr<Clock> c);  // nullptr restores the system clock

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void sleepMs(int ms) = 0;
};

// Records each pause and moves a fixed clock forward by it instead of waiting.
class FakeSleeper final : public Sleeper {
 public:
  explicit FakeSleeper(std::shared_ptr<FixedClock> c = nullptr) : clock_(std::move(c)) {}
  void sleepMs(int ms) override {
    pauses.push_back(ms);
    if (clock_) clock_->advanceMs(ms);
  }
  std::vector<int> pauses;

 private:
  std::shared_ptr<FixedClock> clock_;
};

Sleeper& sleeper();
void setSleeper(std::shared_ptr<Sleeper> s);  // nullptr restores real sleeping

}  // namespace vd
