#pragma once
// The complete non-fiscal order coupon of a 52-column text printer, with its debit vouchers.
#include <QByteArray>

#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

QByteArray CupomCompleto(const DadosPedido& d, const TelaVenda& tela);

}  // namespace riziza::impressao
