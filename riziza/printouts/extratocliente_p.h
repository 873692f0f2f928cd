#pragma once
// What the statement's text and its page report share.
#include <vector>

#include "riziza/printouts/extratocliente.h"

namespace riziza::impressao {

// The settled instalments of the statement: the customer's settled on the computer's date, narrowed to the
// order on the screen with `soPedidoAtual`; variant N keeps those still flagged for the receipt.
std::vector<Row> BaixadasDoExtrato(const Database& db, const EntradaExtrato& e, bool variantN, bool soPedidoAtual);
// The receipt flags of the customer's settlements of the day, cleared once the statement is out.
void ConsomeCompromissos(Database& db, const EntradaExtrato& e);

}  // namespace riziza::impressao
