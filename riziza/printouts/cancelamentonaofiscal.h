#pragma once
// The receipt of an order without a fiscal coupon that the fiscal operations screen cancelled, on the
// workstation's text printer: the company, the order, the register, the salesperson, the operation's total,
// the customer and "CUPOM NAO FISCAL CANCELADO", then the receipt printer's cut.
#include <QByteArray>
#include <QString>

#include "riziza/printouts/dadospedido.h"

namespace riziza {

class TFVendaRiziza;

namespace impressao {

// What the cancellation prints: read before the order is reversed (its instalments go with the reversal).
struct CancelamentoNaoFiscal {
  DadosPedido pedido;
  TelaVenda tela;
  QString modeloImpressora;  // the default receipt printer's model ("IMPORC.TXT"), for the cut
};

// Reads the order of the sale form's company and the screen's values; nothing when the order is missing.
std::optional<CancelamentoNaoFiscal> DadosCancelamentoNaoFiscal(TFVendaRiziza& venda, const QString& pedido);

// The receipt's bytes, 39 columns, with the cut of the EPSON, OKIDATA and DIEBOLD models when the printer has a
// cutter (the BEMATECH cut goes through the receipt printer's library).
QByteArray CupomCancelamentoNaoFiscal(const CancelamentoNaoFiscal& c);

// Prints the receipt on the text-printer port (the port tried as the order coupons try it; giving up prints
// nothing). A failure while writing reaches the caller.
void ImprimeCancelamentoNaoFiscal(TFVendaRiziza& venda, const CancelamentoNaoFiscal& c);

}  // namespace impressao
}  // namespace riziza
