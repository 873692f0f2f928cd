#pragma once
// The dial-up card managers' administrative functions (reprints, cancellations, reports), asked from the fiscal
// operations screen: the manager's menu runs on its side and answers with a message and, usually, a voucher.
class QWidget;

namespace riziza {

class TFVendaRiziza;

// The network chosen in "[1001] VENDRINO - Tipo TEF" (kept in `rede` from one use to the next) is asked for its
// administrative functions. The day's card payments the reply reports cancelled are flagged, the manager's message
// shown, and the voucher printed twice as a managerial report on a fiscal sale screen, then the transaction
// confirmed (on the ORBE printer through its own managerial report, its question and retries); a print the operator
// gives up undoes it. A reply without a voucher is removed. A manager that takes the request only when asked again
// prints the voucher once as a linked voucher, then confirms it (undone when the printer refuses it). A manager that
// does not answer has its request undone. The reply is awaited with a bound and the operator's choice to go on.
void AdministrativoTEF(TFVendaRiziza& v, QWidget* tela, int& rede);

}  // namespace riziza
