// Backing up and restoring one database with the server's backup tool. A backup is reported as done only
// after its file has been restored into a scratch database; a restore never leaves the live database
// moved aside when it fails.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "fdbbackup/gbak.h"

namespace vd::fdbbackup {

// "dd-MM-yyyy_HH_mm", the stamp in the names of backup files and of a database moved aside by a restore.
QString timeStamp(const QDateTime& when);

// The file a database path names on this machine: the prefix of a server on this machine ("localhost:",
// "127.0.0.1:", also with "/port") is dropped; any other path is taken as it is.
QString localFileOf(const QString& databasePath);

struct BackupOutcome {
  enum class Status { Done, Skipped, Failed };
  Status status = Status::Failed;
  QString file;           // the backup file
  QString message;        // why it failed
  QStringList copies;     // further copies made
  QStringList notCopied;  // further copies that could not be made (the target exists or cannot be written)
};

// Backs `database` up into `backupFile` (skipped when that file exists: a second run in the same minute),
// checks the file by restoring it into a scratch database, and only then gives it its name. Then copies it
// into each of `copyFolders` under the same file name, never replacing a file there.
BackupOutcome backupDatabase(const Gbak& gbak, const QString& database, const QString& backupFile,
                             const QStringList& copyFolders = {});

struct RestoreOutcome {
  bool ok = false;
  QString movedAside;  // where the former database now lies
  QString message;
};

// Restores `backupFile` over the database `database`: the backup is first restored into a new file in the
// database's folder; only when that succeeded is the former database renamed to "VENDRINO_" + stamp +
// ".FDB" in its folder and the new file given the database's name.
RestoreOutcome restoreDatabase(const Gbak& gbak, const QString& backupFile, const QString& database,
                               const QString& stamp);

}  // namespace vd::fdbbackup
