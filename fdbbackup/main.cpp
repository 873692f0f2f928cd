// FdbBackup: backs up the suite's Firebird databases with the server's backup tool, or restores one.
//   FdbBackup [--pasta=<program folder>] [True|False]        back up both databases now
//   FdbBackup [--pasta=...] --restaurar=<backup> --banco=<database>
// util runs it with "True" before a database update (after writing [BANCO] Automatico); a systemd timer or
// a cron line runs it at the times of day the installation wants (see the README).
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "fdbbackup/backuprun.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"

namespace {

QString option(const QStringList& args, const QString& name) {
  const QString prefix = name + QLatin1Char('=');
  for (const QString& a : args)
    if (a.startsWith(prefix)) return a.mid(prefix.size());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  vd::takeProgramFolderOption(args);
  const QString folder = vd::programFolder();
  const vd::fdbbackup::Settings settings = vd::fdbbackup::readSettings(folder);
  const QDateTime now = vd::clock().now();

  vd::fdbbackup::RunReport report;
  const QString backupFile = option(args, QStringLiteral("--restaurar"));
  if (!backupFile.isEmpty()) {
    report = vd::fdbbackup::runRestore(folder, settings, backupFile, option(args, QStringLiteral("--banco")), now);
  } else {
    if (!settings.automatico.isEmpty()) vd::fdbbackup::clearAutomatico(folder);
    report = vd::fdbbackup::runBackup(folder, settings, now);
  }
  for (const QString& line : report.lines) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), report.ok ? stdout : stderr);
  }
  return report.ok ? 0 : 1;
}
