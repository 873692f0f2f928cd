// One backup of the suite's two databases (the main one and the bank list), as the schedule, a request
// or util before an update asks for it, and the restore of one database.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "fdbbackup/settings.h"

namespace vd::fdbbackup {

// The refusal that stops a backup before anything runs (user and password, the two database files, the
// BIN folder); empty when it may run.
QString checkBeforeBackup(const Settings& s);

struct RunReport {
  bool ok = false;
  QStringList lines;  // status lines, the suite's texts
};

// Backs both databases up into "BACKUP/VENDRINO/VENDRINO_<stamp>.fbk" and "BACKUP/BANCOS/
// VENDRINOBANCOS_<stamp>.fbk" under the program folder, each checked before it is kept, and copies them
// to the further folders when those are on.
RunReport runBackup(const QString& programFolder, const Settings& s, const QDateTime& now);

// Restores `backupFile` over `database` and records the time of the restore.
RunReport runRestore(const QString& programFolder, const Settings& s, const QString& backupFile,
                     const QString& database, const QDateTime& now);

}  // namespace vd::fdbbackup
