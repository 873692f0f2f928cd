/*
 * Runs a whole backup or restore from the settings and turns the outcome into report lines, which
 * are also appended to a log in the program folder. A backup first passes the settings check, then
 * handles the main database and the banks database in turn under one time stamp. A restore handles
 * a single database and records its stamp only after success. The work on the files themselves is
 * left to backupDatabase and restoreDatabase.
 */
#include "fdbbackup/backuprun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fdbbackup/backupjob.h"
#include "platform/core/cp1252.h"

namespace vd::fdbbackup {

namespace {

bool databaseFileExists(const QString& path) {
  return QFileInfo::exists(localFileOf(path));
}

QStringList copyFolders(const Settings& s, const QStringList& folders) {
  return s.caminhoAlternativo ? folders : QStringList();
}

// Copy lines follow a skipped backup as well as a new one; a failed one has none, because
// backupDatabase returns before copying.
void report(RunReport& r, const QString& name, const BackupOutcome& o) {
  switch (o.status) {
    case BackupOutcome::Status::Done:
      r.lines << QStringLiteral("Backup %1 gravado em %2").arg(name, o.file);
      break;
    case BackupOutcome::Status::Skipped:
      r.lines << QStringLiteral("Backup %1 deste minuto já existe: %2").arg(name, o.file);
      break;
    case BackupOutcome::Status::Failed:
      r.lines << QStringLiteral("Backup %1 não foi feito: %2").arg(name, o.message);
      break;
  }
  for (const QString& c : o.copies) r.lines << QStringLiteral("Copiando: %1 para %2").arg(o.file, c);
  for (const QString& c : o.notCopied) r.lines << QStringLiteral("Cópia não feita: %1").arg(c);
}

// Appends the run's lines to the run log; a log that cannot be written does not change the run's outcome.
void appendToLog(const QString& programFolder, const QDateTime& now, const RunReport& r) {
  QFile f(QDir(programFolder).filePath(QLatin1String(kRunLog)));
  // The log's name may include a folder, which Append mode would not create.
  QDir().mkpath(QFileInfo(f).absolutePath());
  if (!f.open(QIODevice::Append)) return;
  // Every line of a run carries the same time, the one passed in by the caller.
  const QString stamp = now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss "));
  for (const QString& line : r.lines) f.write(cp1252::encode(stamp + line) + "\r\n");
}

}  // namespace

// Returns the first problem found, or an empty string when the backup may run. An empty BIN folder
// is accepted; one that is given must exist.
QString checkBeforeBackup(const Settings& s) {
  if (s.usuario.isEmpty() || s.senha.isEmpty()) return QStringLiteral("Insira o usuario e senha do Banco.");
  if (!databaseFileExists(s.bancoBancos))
    return QStringLiteral("O banco configurado no Alias Bancos não se encontra no diretório.");
  if (!databaseFileExists(s.bancoVendrino))
    return QStringLiteral("O banco configurado no Alias Admin não se encontra no diretório.");
  if (!s.binFolder.isEmpty() && !QFileInfo(s.binFolder).isDir())
    return QStringLiteral("O caminho para pasta BIN do Firebird não existe.");
  return {};
}

QString checkBeforeActivation(const Settings& s) {
  const QString refusal = checkBeforeBackup(s);
  if (!refusal.isEmpty()) return refusal;
  // One time that is neither blank nor the empty-time placeholder is enough.
  for (const QString& h : s.horas)
    if (!h.trimmed().isEmpty() && h != QLatin1String(kEmptyTime)) return {};
  return QStringLiteral("É preciso adicionar pelo menos um horario para backup.");
}

RunReport runBackup(const QString& programFolder, const Settings& s, const QDateTime& now,
                    const std::function<void(const QString&)>& status) {
  RunReport r;
  const QString refusal = checkBeforeBackup(s);
  if (!refusal.isEmpty()) {
    r.lines << refusal;
    // Refusals are logged too, so a run that did nothing still leaves a trace.
    appendToLog(programFolder, now, r);
    return r;
  }
  const QDir root(programFolder);
  root.mkpath(QStringLiteral("BACKUP/VENDRINO"));
  root.mkpath(QStringLiteral("BACKUP/BANCOS"));
  // Taken once, so both files carry the same minute even if the first backup takes longer than
  // that.
  const QString stamp = timeStamp(now);
  const Gbak gbak(s.binFolder, s.usuario, s.senha);
  auto inProgress = [&](const char* name) {
    // The callback is optional; calling an empty std::function would throw.
    if (status) status(QStringLiteral("Backup %1 em progresso...").arg(QLatin1String(name)));
  };
  inProgress("VENDRINO.FDB");
  const BackupOutcome main =
      backupDatabase(gbak, s.bancoVendrino, root.filePath(QStringLiteral("BACKUP/VENDRINO/VENDRINO_%1.fbk").arg(stamp)),
                     copyFolders(s, s.destinosVendrino));
  report(r, QStringLiteral("VENDRINO.FDB"), main);
  inProgress("VENDRINOBANCOS.FDB");
  // Runs even when the first backup failed, so one bad database does not cost the other its
  // backup.
  const BackupOutcome banks = backupDatabase(
      gbak, s.bancoBancos, root.filePath(QStringLiteral("BACKUP/BANCOS/VENDRINOBANCOS_%1.fbk").arg(stamp)),
      copyFolders(s, s.destinosBancos));
  report(r, QStringLiteral("VENDRINOBANCOS.FDB"), banks);
  // Skipped counts as success, since that minute's file already exists. Copies that could not be
  // made appear in the lines but do not change the result.
  r.ok = main.status != BackupOutcome::Status::Failed && banks.status != BackupOutcome::Status::Failed;
  if (r.ok) r.lines << QStringLiteral("Backup completo em ") + now.toString(QStringLiteral("dd-MM-yyyy HH_mm"));
  appendToLog(programFolder, now, r);
  return r;
}

RunReport runRestore(const QString& programFolder, const Settings& s, const QString& backupFile,
                     const QString& database, const QDateTime& now) {
  RunReport r;
  // The two checks for missing input return without writing to the log; from the restore on, both
  // outcomes are logged.
  if (backupFile.isEmpty()) {
    r.lines << QStringLiteral("Informe um arquivo de backup para restauração");
    return r;
  }
  if (database.isEmpty()) {
    r.lines << QStringLiteral("Informe o arquivo do Banco de Daods para restauração");
    return r;
  }
  const QString stamp = timeStamp(now);
  const RestoreOutcome o = restoreDatabase(Gbak(s.binFolder, s.usuario, s.senha), backupFile, database, stamp);
  if (!o.ok) {
    r.lines << QStringLiteral("A restauração não foi feita; o banco de dados continua como estava.") << o.message;
    appendToLog(programFolder, now, r);
    return r;
  }
  if (!o.movedAside.isEmpty()) r.lines << QStringLiteral("Banco anterior guardado em ") + o.movedAside;
  // Reached only after the swap succeeded, so a failed restore leaves the recorded stamp as it
  // was.
  writeUltimaRestauracao(programFolder, stamp);
  r.lines << QStringLiteral("Data ultima restauração: ") + stamp;
  r.ok = true;
  appendToLog(programFolder, now, r);
  return r;
}

}  // namespace vd::fdbbackup
