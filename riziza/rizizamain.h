#pragma once
// The start of the sale program: single instance, splash, the sale form, the start-up card undo.
#include <QLabel>
#include <QWidget>
#include <memory>

#include "platform/core/singleinstance.h"
#include "riziza/vendariziza.h"

namespace riziza {

// The splash shown while the sale form is created.
class TFormSplash : public QWidget {
  Q_OBJECT
 public:
  TFormSplash();
  QLabel* Image1;
  QString PastaAplicacao;
  QString PastaLogo;
  int Exibido = 0;
  // The logo of the installation's "LogoSplash" folder, when it has one.
  void CarregaLogoSplash(const QString& pasta);
  QString logoCarregado;
  void FormShow();
};

struct Inicio {
  enum class Resultado { Iniciado, SegundaInstancia, Encerrado };
  Resultado resultado = Resultado::Encerrado;
  std::unique_ptr<vd::SingleInstance> instancia;
  std::unique_ptr<TFVendaRiziza> venda;
};

// Runs the start sequence up to the message loop: a second instance asks the first to come to the
// front and returns SegundaInstancia without creating a form.
Inicio RizizaInicia(DeviceSet devices = {});

// The first part of what SIGTERM and SIGINT do: the sale form, when there is one, leaves without the exit
// question (ports closed as on a normal exit). The program then closes the database and ends.
void EncerraPorSinal();

// The program's entry with its arguments ("--pasta=DIR"; "--demo" first seeds the demo rows into the
// installation util prepared).
int RizizaMain(int argc, char** argv);

}  // namespace riziza
