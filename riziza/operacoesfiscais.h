#pragma once
// The fiscal operations of the register: the day reports and the clock of the fiscal printer, and the
// cancellation of the register's last coupon (or last order without a coupon) on the printer and then in the
// database.
#include <QString>

class QLabel;
class QWidget;

namespace riziza {

class TFVendaRiziza;

// What the fiscal operations screen lends a day report: its message panel, which the models that print through a
// channel of their own show while the report prints, and the button that takes the focus back after a failure
// when it is visible. Either may be null (a report asked for without the screen).
struct TelaRelatorio {
  QLabel* aviso = nullptr;
  QWidget* botao = nullptr;
};
inline const QString kAvisoLeituraX = QStringLiteral("Imprimindo Leitura X, Aguarde...");
inline const QString kAvisoReducaoZ = QStringLiteral("Imprimindo Redução Z, Aguarde...");
inline const QString kAvisoCancelamento = QStringLiteral("Cancelando Cupom, Aguarde...");

namespace operacoesfiscais {

// Cancels the last order of this register. The operator needs the right "4.19.02.005" (a supervisor may
// release it) and confirms; in automatic mode (a coupon left open at the start of a sale) neither is asked.
// The printer's coupon must be the order's (its COO); the printer cancels first, then the order is reversed
// in one transaction. On a SAT workstation the SAT package cancels the order's CF-e first when it was issued.
// Success is told only when both went through; every refusal leaves the order recorded.
// True when the order was reversed.
bool CancelaUltimoCupom(TFVendaRiziza& v, bool automatico, const TelaRelatorio& tela = {});

// The X reading (right "4.19.02.001") and the Z reduction ("4.19.02.002"), each after the operator's yes, on
// the workstation's printer when it is connected, through its maker's library. A model without a fiscal printer
// (SAT, NFC-e) prints nothing. A missing right shows "Operação Bloqueada." and ends silently. Nothing is written
// to the database.
void LeituraX(TFVendaRiziza& v, const TelaRelatorio& tela = {});
void ReducaoZ(TFVendaRiziza& v, const TelaRelatorio& tela = {});
// At the start of a sale on an EPSON or DATAREGIS MFD printer, when a printer time-out left "LogTEF.txt" beginning
// with "1": asks the printer for an open coupon, removes the mark, and cancels that coupon (and its order) in the
// automatic mode of the fiscal operations screen. A printer that does not answer brings the operator back to
// the customer field and aborts.
void VerificaCupomAberto(TFVendaRiziza& v);
// The printer's clock to summer time (right "4.19.02.003") or back to normal time ("4.19.02.004").
void HorarioVerao(TFVendaRiziza& v, bool verao);

}  // namespace operacoesfiscais
}  // namespace riziza
