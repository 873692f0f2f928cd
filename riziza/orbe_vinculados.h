#pragma once
// The vouchers a sale leaves for after its fiscal document, each announced by its flag on the sale form: the
// Funcional Card voucher (the customer's copy and the accredited pharmacy's, with the items and the debt
// acknowledgement), the Farmácia Popular, e-Pharma and PharmaLink vouchers, the Transaction Centre's effect
// voucher and the receipts of the SiTef cards still pending. On an "ORBE" fiscal printer the Funcional Card voucher
// goes on the printer itself; on a CF-e SAT or NFC-e workstation every voucher goes to the receipt printer through
// the pharmacy-agreement voucher printer.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "riziza/impressao_convenios.h"

namespace riziza {

class TFVendaRiziza;

namespace UOrbeFuncoes {

// The Funcional Card voucher on the "ORBE" printer, when one is pending: as a managerial report (general parameter
// 4.18.327 "REL. GERENCIAL", a reprint, or a sale whose card voucher failed) or as a linked coupon of the sale's
// coupon ("CDC"); any other setting prints nothing. A printer failure is offered for a retry. Ends, whatever
// happened, with the screen back at the customer, the item fields enabled and the voucher no longer pending.
void ImprimeVinculadoFuncional(TFVendaRiziza& v);

// Every voucher pending after a CF-e SAT or NFC-e document, on the receipt printer: the Farmácia Popular voucher of
// the order `sufixo` of `empresa` when it has such items, then the e-Pharma, PharmaLink, Transaction Centre and
// Funcional Card vouchers whose flags are set.
void ImprimeVinculados(TFVendaRiziza& v, const QString& empresa, const QString& sufixo);

// The voucher printer set up for the sale form: its Orbe components, the login company, the receipt printer's port
// of the workstation's document kind, two copies and two blank lines.
std::unique_ptr<TImpressaoConveniosFarmacia> CriaImpressaoConvenio(TFVendaRiziza& v);

// The lines of a voucher file the pharmacy-benefit clients leave in the program folder (`relativo` to it); none when
// the file cannot be read.
std::optional<QStringList> LinhasDoArquivo(const QString& relativo);
// The copies of the agreement vouchers: general parameter 4.18.204 when it holds a number, else two.
int ViasConvenio();

// The voucher routines of the receipt printer; each prints one voucher (nothing for an empty one) and clears its
// flag, also when the print fails. The copies of the Farmácia Popular and Funcional Card vouchers are general
// parameter 4.18.204 when it holds a number, else two.
void ImprimeVinculadoFP(TFVendaRiziza& v, const QString& pedido);
void ImprimeVinculadoEPharma(TFVendaRiziza& v, const QString& sufixo);
void ImprimeVinculadoPharmaLink(TFVendaRiziza& v, const QString& texto);
void ImprimeComprovanteTC(TFVendaRiziza& v, const QString& texto);
void ImprimeComprovanteConvenio(TFVendaRiziza& v, const QString& texto);

// The Funcional Card voucher as the receipt printer prints it: both copies of a reprint; empty for a first print,
// whose voucher the card client printed. A missing sale file is told and ends the operation silently.
QStringList MontaComprovanteFuncional(TFVendaRiziza& v);

// On a SAT workstation with SiTef cards, after a sale with `pagamentosCartao` card payments: the vouchers of the
// cards still pending for the sale's coupon, printed and confirmed.
void ImprimePendentesSiTEF(TFVendaRiziza& v, int pagamentosCartao);

}  // namespace UOrbeFuncoes
}  // namespace riziza
