#pragma once
// The model branches behind the coupon routines of ecf_cupom.h.
#include <optional>

#include "riziza/db.h"
#include "riziza/ecf_cupom.h"

namespace riziza::ecf {

ItemCupom ImprimeItemBematech(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                              const CompradorCupom& comprador);
FechamentoCupom ImprimeFinalBematech(TFVendaRiziza& v, const PagamentoCupom& pagamento, const Row& cobranca);
void CancelaItemBematech(TFVendaRiziza& v, int numeroItem);
void CancelaCupomBematech(TFVendaRiziza& v);
void AbreGavetaBematech(TFVendaRiziza& v);
// The number (COO) of the coupon open on the printer; nullopt when none is open. Aborts with the printer's
// message when it does not answer.
std::optional<QString> CupomAbertoBematech(TFVendaRiziza& v);

// The pause of "4.18.037" between fiscal steps (500 ms when unset), never longer than 5 seconds.
void PausaEntreItens();
// A value as the printer reads it: formatted with `mascara` ("0.000"), its decimal separator removed and
// the integer written with zeros on the left to `largura` digits (1,5 with "0.000" and 7 gives 0001500).
QString Digitos(double valor, const QString& mascara, int largura);

}  // namespace riziza::ecf
