// NFeVendrino: started with up to eight positional arguments naming one invoice (company, number, type,
// operation, user, change, number to void, call mode); "--pasta=DIR" names the installation folder.
#include <QApplication>

#include "nfe/ui/telasnfe.h"
#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/emissornfe.h"
#include "nfevendrino/fnfe.h"
#include "platform/core/paths.h"
#include "platform/data/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/displayloss.h"
#include "platform/ui/translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vd::installQtPortuguese(app);
  vd::endAtOnceWhenTheDisplayIsLost();
  // SIGTERM and SIGINT (the caller giving up its wait) end the program with its database closed.
  vd::endOnTerminationSignals(&app);
  QStringList args = app.arguments();
  vd::takeProgramFolderOption(args);
  args.removeFirst();
  QApplication::setApplicationName(QStringLiteral("VENDRINO - NF-e VENDRINO"));
  vd::setApplicationTitle(QStringLiteral("VENDRINO - NF-e VENDRINO"));
  vd::nfe::RegistrarTelasNFe();

  nfevendrino::EmissorNFe emissor(vd::programFolder());
  if (!emissor.conecta()) return 1;
  emissor.argumentos = nfevendrino::Argumentos::deLista(args);
  nfevendrino::TFNFe form(emissor);
  if (!form.FormShow()) return 0;
  if (emissor.argumentos.numeroInutilizar()) {
    form.pcdInutNFe();
    return 0;
  }
  // The counter sale's service-status query: its answer in "WebServSt.ini", then the program ends.
  if (emissor.argumentos.modoWebStatus()) {
    nfevendrino::StatusServicoWeb(emissor, emissor.componente);
    return 0;
  }
  form.show();
  return app.exec();
}
