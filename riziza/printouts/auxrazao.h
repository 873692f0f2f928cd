#pragma once
// The order's report data for the order templates: one work row per item (the dataset "FRRAZAO", also
// offered as "frxExprRazao") with its group, maker, supplier and price split into table price and
// discount, and the order's report totals and texts (VGTOTAL, VGQTDE, VGIPI, VGDESC, VGVENCIMENTOS,
// EMPFONE, CLIFONE, CLICPFCNPJ, End_Num_Bairro, Cid_UF_CEP, RESPONSAVELLIBERACAO).
#include <QString>

#include "riziza/printouts/dadosrelatorio.h"

namespace riziza::impressao {

struct OpcoesAuxRazao {
  QString arquivoModelo;         // the chosen order-model file name; "PedidoA4Calvora.fr3" keeps sale prices
  QString tipoPedido;            // PAR_TIPOPEDIDO: "FastReport" orders the rows by group and description
  QString usuario;               // the logged-in user, whose company (USUARIOEMPRESA) the report shows
  QString liberacoes;            // the order's release list ("Liberação: ..." or empty)
  bool somenteDeposito = false;  // only the items of the deposit (PEDVI_DEPOSITO = "S")
};

// Fills the work rows and the report values of the order of `dados`.
void GeraAuxRazao(const Database& db, DadosRelatorio& dados, const OpcoesAuxRazao& opcoes);

}  // namespace riziza::impressao
