// util: the database utility. With --atualizar or --configurar-embutido it runs without a window.
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/core/paths.h"
#include "platform/core/singleinstance.h"
#include "platform/ui/displayloss.h"
#include "platform/ui/translations.h"
#include "util/headless.h"
#include "util/utilitario.h"

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  vd::takeProgramFolderOption(args);

  // Both switches may be given together: the embedded configuration goes first, the update runs
  // only if that returned 0, and the last code obtained becomes the exit status.
  const bool update = args.contains(QStringLiteral("--atualizar"));
  const bool embedded = args.contains(QStringLiteral("--configurar-embutido"));
  if (update || embedded) {
    // QCoreApplication needs no display, so these commands also run where no window system is
    // present.
    QCoreApplication app(argc, argv);
    auto out = [](const QString& s) {
      std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), stdout);
      // Flushed line by line, so that a program reading through a pipe sees each message as it is
      // written.
      std::fflush(stdout);
    };
    auto err = [](const QString& s) {
      std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), stderr);
      std::fflush(stderr);
    };
    const QString folder = vd::programFolder();
    int rc = 0;
    if (embedded) rc = vd::util::configureEmbeddedCommand(folder, out, err);
    if (rc == 0 && update) rc = vd::util::updateCommand(folder, out, err);
    return rc;
  }

  QApplication app(argc, argv);
  vd::installQtPortuguese(app);
  vd::endAtOnceWhenTheDisplayIsLost();
  // Set before SingleInstance is built, because that takes the application name as its key.
  QApplication::setApplicationName(QStringLiteral("VENDRINO - Utilitário para Banco de Dados"));
  vd::SingleInstance single(QApplication::applicationName());
  if (!single.tryBecomeFirst()) return 0;
  vd::util::TFUtilitario w;
  // showNormal also restores a minimised window, which raise and activateWindow alone would leave
  // minimised.
  QObject::connect(&single, &vd::SingleInstance::activationRequested, &w, [&w] {
    w.showNormal();
    w.raise();
    w.activateWindow();
  });
  w.show();
  return app.exec();
}
