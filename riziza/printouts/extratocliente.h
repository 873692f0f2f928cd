#pragma once
// The customer's payment statement: the instalments settled today (those still flagged for the
// customer's receipt, or all of them), their total, the signature block, and the customer's open
// instalments with interest by the payment form on the screen; the receipt flags are cleared once the
// last copy is built. Variant by general parameter 4.18.091 ("Não" / "Sim"); copies by EMP_VIAS.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "riziza/db.h"

namespace riziza {

class TFVendaRiziza;

namespace impressao {

struct EntradaExtrato {
  Database* db = nullptr;
  QString empresa;
  QString cliente;      // the sale's customer
  QString pedidoAtual;  // the order on the screen (4.18.386 "Sim" narrows the settled rows to it)
  QString cobranca;     // the payment form on the screen, whose correction gives the open rows' interest
  QDateTime agora;      // the computer's date (settlement date searched) and time (printed)
  // "Deseja Imprimir as Parcelas em Aberto?"; true for Yes.
  std::function<bool()> perguntaParcelasEmAberto;
};

// Builds the statement's lines (empty when 4.18.091 is neither "Não" nor "Sim") and clears the receipt
// flags of the customer's instalments settled today.
QStringList ExtratoCliente(const EntradaExtrato& e);

// The sale screen's statement: built from its customer and payment form; with mode "N" its lines go to
// the workstation's text printer, each ended by CR LF.
void ImprimeExtratoCliente(TFVendaRiziza& venda, const QString& modo);

}  // namespace impressao
}  // namespace riziza
