#pragma once
// The sale receipts of the workstation's text printer: the receipt of the sale (its total and the
// payments received) and the receipt of the instalments settled in the sale, followed by the customer's
// instalments still open with their interest by the payment form on the screen. The close chooses them
// by general parameter 4.18.058.
#include <QByteArray>
#include <QString>
#include <vector>

#include "riziza/printouts/dadospedido.h"

namespace riziza {

class TFVendaRiziza;

namespace impressao {

// The receipt of the sale, 54 columns: the tab in the title when the installation sells with tabs
// (4.18.036), the total of the items less the order's discount, each payment row.
QByteArray Recibo(const DadosPedido& d, const TelaVenda& tela);

// The customer's open instalments (any order) and the correction of the payment form on the screen.
struct ParcelasEmAberto {
  std::vector<Row> parcelas;  // PEDIVEV rows by due date and document
  bool corrige = false;       // the form's COB_CORRIGE is "True"
  double fator = 1;           // its COB_VALORCORRECAO
};
ParcelasEmAberto CarregaParcelasEmAberto(const Database& db, const QString& empresa, const QString& cliente,
                                         const QString& cobranca);
// What an open instalment amounts to: its value, corrected by the form's factor when the form corrects,
// plus its own correction.
double ValorCorrigido(const ParcelasEmAberto& a, const Row& parcela);

// The receipt of the instalments settled in the sale and the customer's open instalments.
QByteArray Recibo2(const DadosPedido& d, const TelaVenda& tela, const ParcelasEmAberto& abertas);

// The sale screen's receipts: the port opened once, without retries (its error reaches the caller).
void Recibo(TFVendaRiziza& venda, const QString& pedido);
void Recibo2(TFVendaRiziza& venda, const QString& pedido);

// The receipt step of the close: "Sim" and "Modelo 1" print the sale's receipt for a sale without the
// fiscal printer; "Modelo 2" asks, when an instalment of the order was settled, and prints the
// instalments' receipt.
void RecibosFechamento(TFVendaRiziza& venda, const QString& pedido);

}  // namespace impressao
}  // namespace riziza
