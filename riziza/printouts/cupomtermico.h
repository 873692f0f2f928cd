#pragma once
// The non-fiscal order coupon of a 42-column thermal receipt printer, Bematech and Daruma models.
#include <QByteArray>

#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

enum class ModeloTermico { Bematech, Daruma };

// The coupon and its debit vouchers as the bytes the printer takes.
QByteArray CupomTermico(const DadosPedido& d, const TelaVenda& tela, ModeloTermico modelo);

// The thermal payment booklet (Bematech): `vias` leaves per open instalment, each group followed by the
// cut when the cutter is on.
QByteArray CarneTermico(const DadosPedido& d, const TelaVenda& tela, int vias);

}  // namespace riziza::impressao
