/*
 * Keeps the call texts in order of arrival under one mutex, which also guards the observer.
 */
#include "platform/devices/calllog.h"

namespace vd::devices {

void CallLog::add(const QString& call) {
  std::function<void(const QString&)> observer;
  {
    std::lock_guard lock(mutex_);
    calls_.append(call);
    observer = observer_;
  }
  // Called after the lock is released, so the observer may itself query this log without
  // deadlocking.
  if (observer) observer(call);
}

void CallLog::observe(std::function<void(const QString& call)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

QStringList CallLog::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int CallLog::count(const QString& function) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const QString& c : calls_) {
    // The bracket keeps AbreCupom from counting AbreCupomMFD.
    if (c == function || c.startsWith(function + u'(')) ++n;
  }
  return n;
}

void CallLog::clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace vd::devices
