#pragma once
// "[1026] VENDRINO - Observação": the note printed at the end of a pet-shop order statement. It starts with the
// company's message; "Aplicar" prints the note, "Sair" and the close box print none.
#include <QString>

#include "platform/ui/dialogs.h"
#include "riziza/printouts/impressaomodelo.h"

class QPlainTextEdit;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFObs : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFObs(TFVendaRiziza& venda);

  QPlainTextEdit* MemObs;
  QPushButton *btnAplicar, *btnSair;
  // The note chosen: the memo's text after "Aplicar", empty otherwise.
  QString Observacao;
};

// Asks for the note of the order statement's print.
QString PedeObservacaoImpressao(TFVendaRiziza& venda);

// The sale's pet-shop statement of an order ("Exp_PetShop"): the note asked, then the statement shown or sent
// where `saida` says: on Firebird the template in `copias` copies, on the local engine the work table's
// statement (the note then appended to the order's note).
void ImprimePedidoPetShop(TFVendaRiziza& venda, const QString& pedido, int copias,
                          const impressao::SaidaRelatorio& saida = {});

}  // namespace riziza
