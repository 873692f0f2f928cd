#pragma once
// The order as an 80-column commercial proposal on the text printer: items with prices corrected by the
// order's factor, composite items with their components, IPI, freight and discount, the due dates when
// asked, the signature line and the company's message.
#include <QByteArray>

#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

// One copy; `vencimentos` prints the due-date block.
QByteArray PedidoExpress(const DadosPedido& d, const TelaVenda& tela, bool vencimentos);

}  // namespace riziza::impressao
