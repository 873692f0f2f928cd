// FdbBackup: backs up the suite's Firebird databases with the server's backup tool, or restores one.
//   FdbBackup [--pasta=<program folder>] --janela [True|False]  the window: schedule, backup, restore
//   FdbBackup [--pasta=<program folder>] [True|False]           back up both databases now, no window
//   FdbBackup [--pasta=...] --restaurar=<backup> --banco=<database>
// util's window runs it with "--janela" and "True" before a database update (after writing [BANCO]
// Automatico); the headless update and a systemd timer or a cron line run it without a window.
#include <QApplication>
#include <QDateTime>
#include <cstdio>

#include "fdbbackup/backuprun.h"
#include "fdbbackup/principal.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "util/utilitario.h"

namespace {

QString option(const QStringList& args, const QString& name) {
  const QString prefix = name + QLatin1Char('=');
  for (const QString& a : args)
    if (a.startsWith(prefix)) return a.mid(prefix.size());
  return {};
}

}  // namespace

int runWindow(int argc, char** argv, const QString& folder, const QString& argument) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("BackUp/Restore"));
  // The window hides itself into the notification area; only "Finalizar" or its close box end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  vd::util::WidgetPrompts prompts(nullptr);
  vd::fdbbackup::TFPrincipal window(folder, argument, prompts);
  window.show();
  if (window.ended()) return window.exitCode();
  return app.exec();
}

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  vd::takeProgramFolderOption(args);
  const QString folder = vd::programFolder();
  if (args.removeAll(QStringLiteral("--janela")) > 0) return runWindow(argc, argv, folder, args.value(0));
  QCoreApplication app(argc, argv);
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
