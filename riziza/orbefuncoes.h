#pragma once
// Paper routines of the "ORBE" fiscal printer as the sale form uses them, driven by the device
// settings of "EcfSetup.ini" [ECF].
#include <QDate>
#include <QDateTime>
#include <QString>

namespace riziza {

class TFVendaRiziza;

namespace UOrbeFuncoes {

// With [ECF] HabilitaLog on, appends the line to the hour's trace file beside the program ("ORBE" + the hour in two
// digits + ddmmyyyy + ".txt"). The trace never stops the printer step it tells of.
void GravaLogOrbe(TFVendaRiziza& venda, const QString& texto);
// The seconds since `inicio` as the trace writes them ("000,000").
QString SegundosDesde(const QDateTime& inicio);

// With the low-paper check on ([ECF] MsgPoucoPapel), asks the printer; when paper is low, tells the
// operator and shows it on the printer-message panel. True when paper is low.
bool VerificaPoucoPapel(TFVendaRiziza& venda);
// Waits for the printer to answer its last command: at most `tentativas` further asks, no pause between them.
void AguardaECFEmLinha(TFVendaRiziza& venda, int tentativas);
// A partial cut, or a full one with [ECF] AtivarGuilhotina=1; no cut with any other number there. The virtual
// non-fiscal printer always cuts partially. False when the printer refused.
bool AcionaGuilhotina(TFVendaRiziza& venda);
// [ECF] AtivarGuilhotina asks for no cut (a number other than 0 and 1): the operator takes each document away.
bool GuilhotinaDesligada();
// A managerial report or linked voucher a failed print left open is closed, so the next document can open; what
// cannot be closed now is told by the command that follows.
void FechaDocumentoAberto(TFVendaRiziza& venda);
// Asks the operator to insert a cheque until one stands in the printer's cheque station; false when the operator
// gave it up ("Cancelar").
bool AguardaChequeECF(TFVendaRiziza& venda);
// The cheque component prints the cheque on the station; throws when the printer refuses.
void ImprimeChequeECF(TFVendaRiziza& venda, const QString& banco, const QString& favorecido, const QString& cidade,
                      const QString& observacao, double valor, const QDate& data);
// The FiscNET printers feed the workstation's lines between documents themselves, when told to.
void AvancaFiscNET(TFVendaRiziza& venda);
// The Daruma MFD printers, which cancel a coupon by their own raw command.
bool DarumaMFD(TFVendaRiziza& venda);
// Cancels the coupon the printer holds: the Daruma MFD printers by their raw command, the others by the
// component's cancellation; throws when the printer refuses.
void CancelaCupomECF(TFVendaRiziza& venda);

}  // namespace UOrbeFuncoes
}  // namespace riziza
