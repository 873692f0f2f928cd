/*
 * Opens the local database on the data folder and has buildCatalogue do the work.
 */
#include "util/local/updater.h"

#include "platform/data/connection.h"
#include "util/local/builder.h"

namespace vd::util::local {

void LocalUpdater::run(Progress& progress) {
  auto db = openLocal(folder_);
  buildCatalogue(*db, progress, runBackup_);
}

}  // namespace vd::util::local
