#pragma once
// The local side of util's update: every table of the local catalogue built in the update's order on the
// data folder, each announced in the progress window and followed by one step of its bar.
#include <QString>

#include "util/engine.h"

namespace vd::util::local {

class LocalUpdater final : public ParadoxUpdater {
 public:
  explicit LocalUpdater(QString dataFolder) : folder_(std::move(dataFolder)) {}
  // Throws on the first error, naming the table; the tables built before it stay built.
  void run(Progress& progress) override;

 private:
  QString folder_;
};

}  // namespace vd::util::local
