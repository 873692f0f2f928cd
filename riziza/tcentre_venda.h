#pragma once
// A sale's card payment through the Transaction Centre after the coupon: the payment (and effect) voucher
// printed, then the transaction confirmed, or annulled when the operator gives the print up.
#include <QString>

#include "platform/core/currency.h"

namespace riziza {

class TFVendaRiziza;

// The confirmation ("0202") and the annulment ("0420") of the Transaction Centre transaction `nsu` of the
// company (its TRNPREAUT row). The confirmation awaits no reply and leaves the row at "C" (false when it could not
// be handed over: told, the row as it was). The annulment
// awaits the reply: approved, the row is left at "N" and true; refused, unanswered or malformed, the operator
// is told, the row goes back to "F" and false.
bool EnviaConfirmacaoTransacao(TFVendaRiziza& v, const QString& nsu);
bool EnviaAnulacaoTransacao(TFVendaRiziza& v, const QString& nsu);

// The card payment of `valor` with the Transaction Centre payment form `forma`, from the payment step: the screen
// in payment mode sends it for the coupon being paid. Approved with its voucher, the payment waits
// (PagamentoTrnPendente) for the voucher and the confirmation after the coupon. Otherwise the operator is told
// "Não foi possivel finalizar com Cartão de Pagamento!" and the step ends silently; a transaction approved
// without a voucher is annulled, never left unconfirmed.
void AutorizaPagamentoTrnCentre(TFVendaRiziza& v, const QString& forma, vd::Currency valor);
// The approved payment whose rows could not be recorded: annulled, nothing left waiting.
void DesfazPagamentoTrnCentre(TFVendaRiziza& v);

// Run by the closing timer while PagamentoTrnPendente is set: prints the vouchers twice when the payment
// form is a Transaction Centre one (a linked voucher, a managerial report on a retry), confirms the
// transaction unless the print was given up (annulled then, TrnAnulada set), sets the order finished and
// clears the payment's state.
void FinalizaCartaoPagtoTrnCentre(TFVendaRiziza& v);

}  // namespace riziza
