#pragma once
// The local side of util's update: every table of the local catalogue built in the update's order on the
// data folder, each announced in the progress window and followed by one step of its bar.
#include <QString>

#include "util/engine.h"

namespace vd::util::local {

class LocalUpdater final : public ParadoxUpdater {
 public:
  // `runBackup`: the folder this run's backup step copied the tables into; empty when it copied nothing.
  explicit LocalUpdater(QString dataFolder, QString runBackup = {})
      : folder_(std::move(dataFolder)), runBackup_(std::move(runBackup)) {}
  // Throws on the first error, naming the table; the tables built before it stay built.
  void run(Progress& progress) override;

 private:
  QString folder_;
  QString runBackup_;
};

}  // namespace vd::util::local
