#pragma once
// The order on the pre-printed order form of the text printer: each value blank-padded into its place,
// 28 item rows, the total and two lines of instalments.
#include <QByteArray>

#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

QByteArray PedidoModelo1(const DadosPedido& d);

}  // namespace riziza::impressao
