/*
 * Builds the argument list and environment for one gbak call, waits for it to end and turns its
 * result into a ToolResult. backup and restore differ only in their arguments; both go through
 * run, which asks program for the executable, adds the login and judges the outcome.
 */
#include "fdbbackup/gbak.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/process.h"

namespace vd::fdbbackup {

Gbak::Gbak(QString binFolder, QString user, QString password)
    : binFolder_(std::move(binFolder)), user_(std::move(user)), password_(std::move(password)) {}

QString Gbak::program() const {
  // An empty folder has to be ruled out as well, since QDir would then look for a gbak in the
  // current directory.
  const QString inBin = QDir(binFolder_).filePath(QStringLiteral("gbak"));
  if (!binFolder_.isEmpty() && QFileInfo(inBin).isExecutable()) return inBin;
  return QStringLiteral("gbak");
}

ToolResult Gbak::backup(const QString& database, const QString& backupFile) const {
  return run({QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-ig"), database, backupFile});
}

ToolResult Gbak::restore(const QString& backupFile, const QString& database) const {
  return run({QStringLiteral("-c"), QStringLiteral("-v"), backupFile, database});
}

ToolResult Gbak::run(const QStringList& args) const {
  RunOptions options;
  options.captureOutput = true;
  options.environment = {{QStringLiteral("ISC_USER"), user_}, {QStringLiteral("ISC_PASSWORD"), password_}};
  QStringList all = args;
  if (!user_.isEmpty()) all << QStringLiteral("-user") << user_;
  const ProcessResult r = runAndWait(program(), all, QDir::tempPath(), options);
  ToolResult out;
  if (!r.started) {
    out.message = QStringLiteral("Não foi possível executar %1: %2").arg(program(), r.error);
    return out;
  }
  // Success needs a normal end and exit code 0; the text of the output is not consulted.
  out.ok = !r.crashed && r.exitCode == 0;
  if (!out.ok) {
    // The verbose listing is long; the failure is at its end.
    const QStringList lines = QString::fromLocal8Bit(r.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Keeps the last six lines: of 40 lines it starts at index 34, of 4 lines at 0.
    out.message = lines.mid(qMax(0, int(lines.size()) - 6)).join(QLatin1Char('\n')).trimmed();
    if (out.message.isEmpty()) out.message = QStringLiteral("gbak terminou com o código %1").arg(r.exitCode);
  }
  return out;
}

}  // namespace vd::fdbbackup
