#pragma once
// Every emulated device records the calls it received, in order, so that a test can compare what a
// program asked of the device with what it should have asked.
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

namespace vd::devices {

class CallLog {
 public:
  void add(const QString& call);
  QStringList calls() const;
  // Number of calls whose text starts with the given function name.
  int count(const QString& function) const;
  bool contains(const QString& function) const { return count(function) > 0; }
  void clear();
  // Called with each call as it is received, before the device carries it out: a test looks at the program
  // while the device works (a panel it shows meanwhile). Empty for none.
  void observe(std::function<void(const QString& call)> observer);

 private:
  mutable std::mutex mutex_;
  QStringList calls_;
  std::function<void(const QString&)> observer_;
};

}  // namespace vd::devices
