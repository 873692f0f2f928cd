#pragma once
// The non-fiscal order coupon with the items' weights, on the text printer, with its debit vouchers.
#include <QByteArray>

#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

QByteArray CupomPeso(const DadosPedido& d, const TelaVenda& tela);

}  // namespace riziza::impressao
