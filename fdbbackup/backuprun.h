// One backup of the suite's two databases (the main one and the bank list), as the schedule, a request
// or util before an update asks for it, and the restore of one database.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "fdbbackup/settings.h"

namespace vd::fdbbackup {

// The refusal that stops a backup before anything runs (user and password, the two database files, the
// BIN folder); empty when it may run.
QString checkBeforeBackup(const Settings& s);
// The refusal that stops the schedule's activation: the checks of a backup, then at least one time set.
QString checkBeforeActivation(const Settings& s);
// A schedule box left empty, as "config.ini" keeps it.
inline constexpr const char* kEmptyTime = "  :  ";

struct RunReport {
  bool ok = false;
  QStringList lines;  // status lines, the suite's texts
};

// "BACKUP/FdbBackup.log" under the program folder: every backup and restore appends its lines there with
// the time it started, so that what an unattended run did can be read afterwards.
inline constexpr const char* kRunLog = "BACKUP/FdbBackup.log";

// Backs both databases up into "BACKUP/VENDRINO/VENDRINO_<stamp>.fbk" and "BACKUP/BANCOS/
// VENDRINOBANCOS_<stamp>.fbk" under the program folder, each checked before it is kept, and copies them
// to the further folders when those are on.
// `status` hears "Backup <database> em progresso..." before each database's run.
RunReport runBackup(const QString& programFolder, const Settings& s, const QDateTime& now,
                    const std::function<void(const QString&)>& status = {});

// Restores `backupFile` over `database` and records the time of the restore.
RunReport runRestore(const QString& programFolder, const Settings& s, const QString& backupFile,
                     const QString& database, const QDateTime& now);

}  // namespace vd::fdbbackup
