/*
 * Moves backup and database files through temporary names, so that a file gets its final name only
 * after the gbak step before it has succeeded. Backup writes a partial file, restores it as a
 * check, renames it and then copies it; restore builds a new database beside the live one and
 * swaps the two by renaming. Tool calls may take a path with a server prefix, while file
 * operations need it stripped, which the path helpers do.
 */
#include "fdbbackup/backupjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vd::fdbbackup {

namespace {

// The server prefix of a database path ("host:", "host/port:"; empty for a local file), so that a file
// beside the database is named the same way.
QString serverPrefixOf(const QString& databasePath) {
  const int colon = databasePath.indexOf(QLatin1Char(':'));
  // -1 is no colon and 1 is a drive, as in "C:\x.fdb"; "localhost:/d/x.fdb" has it at 9 and yields
  // "localhost:".
  if (colon <= 1) return {};  // a plain path, or a Windows drive letter
  return databasePath.left(colon + 1);
}

// The path of the database file on the server, without the prefix.
QString serverFileOf(const QString& databasePath) {
  return databasePath.mid(serverPrefixOf(databasePath).size());
}

}  // namespace

QString timeStamp(const QDateTime& when) {
  return when.toString(QStringLiteral("dd-MM-yyyy_HH_mm"));
}

QString localFileOf(const QString& databasePath) {
  const QString prefix = serverPrefixOf(databasePath);
  if (prefix.isEmpty()) return databasePath;
  // "localhost/3050:" loses its colon, then its port, leaving "localhost".
  const QString host = prefix.chopped(1).section(QLatin1Char('/'), 0, 0);
  if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1")) return databasePath.mid(prefix.size());
  return databasePath;
}

BackupOutcome backupDatabase(const Gbak& gbak, const QString& database, const QString& backupFile,
                             const QStringList& copyFolders) {
  BackupOutcome out;
  out.file = backupFile;
  if (QFile::exists(backupFile)) {
    // A skipped backup still goes on to the copies below.
    out.status = BackupOutcome::Status::Skipped;
  } else {
    const QString partial = backupFile + QStringLiteral(".part");
    // A partial file may be left from an interrupted run.
    QFile::remove(partial);
    ToolResult r = gbak.backup(database, partial);
    if (r.ok) {
      // Deleted with the scratch database at the end of this block.
      QTemporaryDir scratch;
      if (!scratch.isValid()) {
        r = {false, QStringLiteral("Não foi possível criar a pasta temporária para conferir o backup.")};
      } else {
        r = gbak.restore(partial, scratch.filePath(QStringLiteral("CONFERENCIA.FDB")));
        if (!r.ok) r.message = QStringLiteral("O backup não pôde ser conferido:\n") + r.message;
      }
    }
    // The rename is tried only after a good check, so r.ok below tells a failed rename from a
    // failed tool run. Returning here leaves the status at Failed.
    if (!r.ok || !QFile::rename(partial, backupFile)) {
      QFile::remove(partial);
      out.message = r.ok ? QStringLiteral("Não foi possível gravar ") + backupFile : r.message;
      return out;
    }
    out.status = BackupOutcome::Status::Done;
  }
  const QString name = QFileInfo(backupFile).fileName();
  for (const QString& folder : copyFolders) {
    // An empty name would make QDir mean the current directory.
    if (folder.isEmpty()) continue;
    const QString target = QDir(folder).filePath(name);
    if (QFile::exists(target) || !QFile::copy(backupFile, target))
      out.notCopied << target;
    else
      out.copies << target;
  }
  return out;
}

RestoreOutcome restoreDatabase(const Gbak& gbak, const QString& backupFile, const QString& database,
                               const QString& stamp) {
  RestoreOutcome out;
  const QString prefix = serverPrefixOf(database);
  const QFileInfo live(serverFileOf(database));  // the server is this machine: its files are ours to rename
  const QString folder = live.absolutePath();
  // Kept in the live database's folder, so the swap is a rename within one folder.
  const QString fresh = QDir(folder).filePath(QStringLiteral("VENDRINO_") + stamp + QStringLiteral("_restaurando.FDB"));
  const QString aside = QDir(folder).filePath(QStringLiteral("VENDRINO_") + stamp + QStringLiteral(".FDB"));
  // The stamp has no seconds, so a second restore in the same minute meets this name.
  if (QFile::exists(aside)) {
    out.message = QStringLiteral("Já existe o arquivo ") + aside + QStringLiteral("; tente novamente em um minuto.");
    return out;
  }
  QFile::remove(fresh);
  const ToolResult r = gbak.restore(backupFile, prefix + fresh);
  if (!r.ok) {
    QFile::remove(fresh);
    out.message = r.message;
    return out;
  }
  if (QFile::exists(live.filePath()) && !QFile::rename(live.filePath(), aside)) {
    QFile::remove(fresh);
    out.message = QStringLiteral("Não foi possível renomear ") + live.filePath();
    return out;
  }
  if (!QFile::rename(fresh, live.filePath())) {
    // Puts the former database back under its name, since the new one could not take it.
    QFile::rename(aside, live.filePath());
    out.message = QStringLiteral("Não foi possível renomear ") + fresh;
    return out;
  }
  out.ok = true;
  // Stays empty when there was no former database to rename.
  if (QFile::exists(aside)) out.movedAside = aside;
  return out;
}

}  // namespace vd::fdbbackup
