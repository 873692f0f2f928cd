#pragma once
// The sale screen's order printouts on the workstation's text printer: the port opened under its rules,
// the screen's values gathered, the printout of the configured print model run once per copy.
#include <QString>
#include <memory>

#include "platform/devices/printerchannel.h"
#include "riziza/printouts/cupomtermico.h"
#include "riziza/printouts/dadospedido.h"
#include "riziza/printouts/impressaomodelo.h"

namespace riziza {

class TFVendaRiziza;

namespace impressao {

// The folder of the installation where a printer "port" may name a file to be rewritten at each print.
QString PastaImpressao();
// Opens the text-printer port of the workstation ("CONFLPT.TXT"); a port naming a ".pdf" file gets the
// printout laid out as a PDF document. Throws vd::devices::PrinterError.
std::unique_ptr<vd::devices::PrinterChannel> AbrePortaTexto(const QString& porta);
// The text-printer port tried 30 times a second apart, then the operator asked "A impressora não esta pronta
// para impressão, deseja tentar novamente?" for as long as the answer is Yes; null when the operator gives up.
std::unique_ptr<vd::devices::PrinterChannel> AbrePortaComTentativas(const QString& porta);

// The sale screen's template prints: its database, company and user, shown in the preview, audited as the
// sale's operations.
ContextoImpressao ContextoDaVenda(TFVendaRiziza& venda);

// The sale screen's values the printouts read.
TelaVenda TelaDaVenda(const TFVendaRiziza& venda);

// One copy of the complete order coupon. A port that cannot be opened is tried 30 times a second apart
// before the operator is asked to try again; giving up prints nothing. Then the instalment statement is
// offered. A failure while writing is passed on after the port is closed.
void CupomCompleto(TFVendaRiziza& venda, const QString& pedido);
// One copy of the order coupon of the 40-column receipt printer: the port as for the complete coupon,
// but giving up on the printer ends the printout with nothing else done; the paper is cut after the
// coupon and after each voucher, by the receipt printer's library or by the EPSON cut command.
void CupomCompletoTermica(TFVendaRiziza& venda, const QString& pedido);
// One copy of the coupon with the items' weights: the port as for the complete coupon; giving up on the
// printer prints nothing.
void CupomPeso(TFVendaRiziza& venda, const QString& pedido);
// The express proposal: `vias` copies when the copies are asked at the close (4.18.110), else one; without
// the due-date setting's row (4.18.064) the operator is asked for the copies ("1" proposed). An order
// without due dates asks whether to print; the due-date block is offered when the installation shows it;
// each copy may end with the sheet's eject. A port error ends the print with its error.
void PedidoExpress(TFVendaRiziza& venda, const QString& pedido, int vias);
// The order on the pre-printed form: nothing when the order's customer is not found or the operator gives
// up on the printer.
void PedidoModelo1(TFVendaRiziza& venda, const QString& pedido);
// One copy of the thermal order coupon. The audit row is written once the port is open; a port that
// cannot be opened shows the invalid-path notice and ends the print step silently.
void ImprimeCupomTermico(TFVendaRiziza& venda, const QString& pedido, ModeloTermico modelo);

// The booklet offer after an order print: when the installation prints booklets with the order and the
// order has open instalments, the operator is asked once per sale; the thermal model prints its leaves here.
void ImpressaoCarne(TFVendaRiziza& venda, const QString& pedido);

// The print step of a closed sale for the print model `PAR_TIPOPEDIDO`: `vias` copies of the text or
// thermal printout, then the booklet offer. False when the model is not one printed here (report templates and the
// rest).
bool ImprimePedido(TFVendaRiziza& venda, const QString& pedido, int vias);

// The print step of the close: the customer's statement on the fiscal printer (4.18.386 "Sim"), the sale
// receipts (4.18.058), then the order print of the close (the pet-shop statement makes its copies in one print).
void ImprimeFechamento(TFVendaRiziza& venda, const QString& pedido);
// The order print of the close, for installations that print orders (PAR_EMITEPEDIDO) outside an NFC-e or
// Farmácia Popular sale: asked first and under the right 4.19.04.002; the text printout of the print model
// ("QUICK") or the report models (one printed at once, several offered in the model popup); then the
// booklet offer and, with report-model promissory notes (4.18.206), the note of the open instalments.
void PedidoDoFechamento(TFVendaRiziza& venda, const QString& pedido);
// The company's copies of an order print (EMP_VIAS).
int ViasEmpresa(TFVendaRiziza& venda);
// The copies asked when the installation says so (4.18.110 "Sim", EMP_VIAS proposed, a text that is no whole
// number one copy), else `semPergunta`.
int ViasDoPedido(TFVendaRiziza& venda, int semPergunta);

}  // namespace impressao
}  // namespace riziza
