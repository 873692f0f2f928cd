#pragma once
// The pharmacy benefit of a sale under a Transaction Centre agreement (its negotiation's HabilitaTrnCentre,
// the transaction retrieved at the sale's start in NsuTrnCentre): the authorised price of an item as it is
// entered, the effect of the products sold when an item is recorded, and the end of the transaction after the
// coupon: confirmed once the sale's vouchers are printed, annulled when the operator gives the print up.
#include <QString>
#include <optional>

#include "riziza/db.h"

namespace riziza {

class TFVendaRiziza;

// The item typed in the product field, when the sale's transaction holds that bar code: the quantity becomes the
// authorised one and the unit price at most the authorised price (the cash price less the authorised discount, or
// the net price), the total following; the product is marked sold (TRNI_EFETIVADO) at the unit price.
void AplicaPreAutorizacao(TFVendaRiziza& v);

// At an item's recording, while the sale's transaction is not yet effected (its row at none of "F", "C", "G"):
// the effect of the products sold, with the open coupon's number, and its reply awaited (bounded). Approved: the
// effect voucher and the benefit amount are kept for the close, true. Refused, unanswered, or without the card
// the retrieval was made with: the operator was told, the row is back where it was so that the next recording
// sends the effect again, false (the item is not to be recorded). True with nothing done for any other sale.
bool EfetivaTransacaoDaVenda(TFVendaRiziza& v);

// The sale's transaction annulled because its voucher was given up: TrnAnulada set and the annulment awaited (a
// refusal was told and leaves the row effected). Nothing without the transaction's row.
void AnulaTrnCentreDaVenda(TFVendaRiziza& v);
// The sale's transaction confirmed, unless this sale annulled it or its row is already at "C".
void ConfirmaTrnCentreDaVenda(TFVendaRiziza& v);

// After the coupon closed with a payment form that is neither a card nor a Transaction Centre one: the effect
// voucher on the fiscal printer (a linked voucher of the form named by "4.18.264", a managerial report on each
// retry), then the transaction confirmed, or annulled when the print is given up. True when the sale has an effect
// voucher to take care of here (the vouchers after it are then left out of this close), even when "4.18.264"
// names no payment form and nothing could be printed.
bool ComprovanteEfetivacaoNoFechamento(TFVendaRiziza& v, const QString& cobranca, double valorPagamento);
// Where the effect voucher of a benefit sale paid with `cobranca` goes: with the card's voucher when that is a
// card or Transaction Centre payment form (`comCartao`), else on its own under the payment form that general
// parameter 4.18.264 names (`forma`; nothing when it names none).
struct DestinoEfetivacao {
  bool comCartao = false;
  std::optional<QString> forma;
};
DestinoEfetivacao DestinoComprovanteEfetivacao(TFVendaRiziza& v, const QString& cobranca);

// The progress panel of the Transaction Centre steps on the sale form (an empty text hides it).
void MensagemTrnCentre(TFVendaRiziza& v, const QString& texto);
// Three blank lines before and after a voucher.
QStringList comMargens(const QStringList& linhas);

}  // namespace riziza
