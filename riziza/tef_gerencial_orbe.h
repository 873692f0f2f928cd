#pragma once
// The voucher of a dial-up manager's administrative function on the ORBE printer (the lines the manager answered).
#include <QStringList>

namespace riziza {

class TFVendaRiziza;

// "GerencialTEF": the voucher twice as a managerial report, then the transaction confirmed. A printer that fails
// asks the operator whether to try again; giving up undoes the transaction and tells it in the TEF result box.
void GerencialTEFOrbe(TFVendaRiziza& v, const QStringList& linhas);

// "GerencialTEF_Simples": the voucher once, as a linked voucher of the last coupon's second payment form; no
// confirmation here. Throws the printer's refusal, with keyboard and mouse released.
void GerencialTEFSimplesOrbe(TFVendaRiziza& v, const QStringList& linhas);

}  // namespace riziza
