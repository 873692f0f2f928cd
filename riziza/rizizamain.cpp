#include "riziza/rizizamain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/data/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/displayloss.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/translations.h"
#include "riziza/demo.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {
const QString kTitulo = QStringLiteral("VENDRINO - Venda Balcão");
}

TFormSplash::TFormSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormSplash"));
  setFixedSize(600, 225);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 600, 225);
  Image1->setScaledContents(true);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setText(QStringLiteral("VENDRINO\nVenda Balcão"));
  Image1->setStyleSheet(QStringLiteral("background:#1f4e79; color:white; font: bold 32px;"));
  PastaAplicacao = vd::programFolder() + u'/';
  PastaLogo = PastaAplicacao + QStringLiteral("LogoSplash/");
}

void TFormSplash::CarregaLogoSplash(const QString& pasta) {
  if (!QFileInfo(pasta).isDir()) {
    QDir().mkpath(PastaAplicacao + QStringLiteral("LogoSplash"));
    return;
  }
  for (const char* nome : {"LOGOSPLASH.PNG", "LOGOSPLASH.JPG", "LOGOSPLASH.BMP"}) {
    const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(nome));
    if (QFileInfo::exists(arquivo)) {
      QPixmap p(arquivo);
      if (!p.isNull()) Image1->setPixmap(p);
      logoCarregado = arquivo;
      return;
    }
  }
}

void TFormSplash::FormShow() {
  CarregaLogoSplash(PastaLogo);
  Exibido = 1;
  vd::sleeper().sleepMs(2000);
}

Inicio RizizaInicia(DeviceSet devices) {
  Inicio inicio;
  QApplication::setApplicationName(kTitulo);
  // One per installation folder as well, so that separate installations (and test runs) do not meet.
  inicio.instancia = std::make_unique<vd::SingleInstance>(kTitulo + u'\n' + vd::programFolder());
  if (!inicio.instancia->tryBecomeFirst()) {
    inicio.resultado = Inicio::Resultado::SegundaInstancia;
    return inicio;
  }
  {
    TFormSplash splash;
    if (QGuiApplication::primaryScreen()) {
      splash.move(QGuiApplication::primaryScreen()->geometry().center() - splash.rect().center());
    }
    splash.show();
    splash.FormShow();
    QApplication::processEvents();

    inicio.venda = std::make_unique<TFVendaRiziza>(std::move(devices));
    TFVendaRiziza* venda = inicio.venda.get();
    QObject::connect(inicio.instancia.get(), &vd::SingleInstance::activationRequested, venda, [venda] {
      venda->setWindowState((venda->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
      venda->show();
      venda->raise();
      venda->activateWindow();
    });
    vd::runGuarded([&] { venda->FormCreate(); });
    // Also when the creation asked the program to end: a transaction left unconfirmed is undone
    // before the program goes.
    vd::runGuarded([&] { venda->RecuperaTransacaoTEF(); });
    splash.close();
  }
  inicio.resultado = inicio.venda->terminar() ? Inicio::Resultado::Encerrado : Inicio::Resultado::Iniciado;
  return inicio;
}

void EncerraPorSinal() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* venda = qobject_cast<TFVendaRiziza*>(w)) venda->EncerraSemPerguntar();
  }
}

int RizizaMain(int argc, char** argv) {
  QApplication app(argc, argv);
  vd::installQtPortuguese(app);
  vd::endAtOnceWhenTheDisplayIsLost();
  // Told to end at any point of the start or of the sale, perhaps inside a box's own event loop, which Qt
  // will not end from here: leave as the exit question's Yes does, close every Firebird attachment (the local
  // engine's files need no closing) and end the process there, before any other handler runs.
  vd::endOnTerminationSignals(&app, EncerraPorSinal);
  QStringList args = app.arguments();
  vd::takeProgramFolderOption(args);
  if (args.contains(QStringLiteral("--demo"))) {
    try {
      semeiaInstalacaoDemo(vd::programFolder());
    } catch (const std::exception& e) {
      fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  // The drawer on its own serial port is a real port here; the printers stay emulated.
  DeviceSet dispositivos;
  dispositivos.gaveta = std::make_shared<vd::devices::SerialDrawer>();
  Inicio inicio = RizizaInicia(std::move(dispositivos));
  if (inicio.resultado != Inicio::Resultado::Iniciado) return 0;
  TFVendaRiziza* venda = inicio.venda.get();
  venda->Timer7->start();
  venda->Timer3->start();
  venda->showMaximized();
  venda->activateWindow();
  // The form asks the program to end (login left, creation refused) by setting its flag.
  QTimer checa;
  QObject::connect(&checa, &QTimer::timeout, &app, [&] {
    if (venda->terminar()) app.quit();
  });
  checa.start(200);
  if (venda->terminar()) return 0;
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  return app.exec();
}

}  // namespace riziza
