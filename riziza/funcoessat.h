#pragma once
// The SAT road of the sale form (printer model "SAT"): the SAT settings and component of the workstation, the
// device started with its message on the form's message line, and the change of a payment of a SAT sale.
#include <QObject>
#include <QString>

#include "nfe/document/sat/orbesat.h"
#include "nfe/document/sat/paramsat.h"

namespace riziza {

class TFVendaRiziza;

// The sale form's SAT settings ("ParamSAT.ini") and SAT component, made at their first use. The component asks the
// settings for the activation code and the software house's signature.
class SATVenda : public QObject {
  Q_OBJECT
 public:
  static SATVenda& de(TFVendaRiziza& v);
  vd::nfe::TParamSAT ParamSAT;
  vd::nfe::TOrbeSAT OrbeSAT1;

 private:
  explicit SATVenda(TFVendaRiziza& v);
};

// Reads "ParamSAT.ini" of the program folder, pours it into the component, initialises the device (a component
// already started is stopped first, so new settings take effect) and shows its reply; an initialised device is then
// activated for the issuer with the state code of the settings and the reply's message shown. Errors (a settings
// file without a model, a state code that is no number) reach the caller.
void InicializaSAT(TFVendaRiziza& v);
// InicializaSAT with its error shown on the message line instead; false when it failed.
bool IniciaSAT(TFVendaRiziza& v);
// The SAT message on the sale form's message line ("Mensagem SAT: ", with "Em Homologação - " in the test
// environment), painted at once; the caption now shown.
QString ExibeMensagemSAT(TFVendaRiziza& v, const QString& mensagem);

// The change of the payment being recorded in a SAT sale: what the order still owes (its items, less the payments
// recorded, its discount, and the sale's pending discount or surcharge when the order has none) against the amount
// typed; and whether its payment form gives the change as a contra-vale.
struct TrocoSAT {
  double Troco = 0;
  bool HabilitaContraVale = false;
};
TrocoSAT CalculaTrocoContraVale(TFVendaRiziza& v);

}  // namespace riziza
