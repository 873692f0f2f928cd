#pragma once
// The fiscal operations of the register that undo a sale: the cancellation of the register's last coupon (or
// last order without a coupon) on the printer and then in the database.
#include <QString>

namespace riziza {

class TFVendaRiziza;

namespace operacoesfiscais {

// Cancels the last order of this register. The operator needs the right "4.19.02.005" (a supervisor may
// release it) and confirms; in automatic mode (a coupon left open at the start of a sale) neither is asked.
// The printer's coupon must be the order's (its COO); the printer cancels first, then the order is reversed
// in one transaction. Success is told only when both went through; every refusal leaves the order recorded.
// True when the order was reversed.
bool CancelaUltimoCupom(TFVendaRiziza& v, bool automatico);

}  // namespace operacoesfiscais
}  // namespace riziza
