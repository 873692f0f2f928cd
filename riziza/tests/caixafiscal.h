#pragma once
// The cash register screen over a sale form that prints on an emulated fiscal printer: the operator with the
// cash screen's rights, cash counting in the register's balance, and the screen's operations as the operator
// records them.
#include <memory>

#include "riziza/caixa_movimento.h"
#include "riziza/tests/telacaixa.h"
#include "riziza/tests/vendafiscal.h"

namespace riziza::teste {

struct CaixaFiscal : VendaFiscal {
  std::unique_ptr<TFMovimentoCaixaRiziza> tela;

  explicit CaixaFiscal(const QString& modelo = QStringLiteral("BEMATECH")) : VendaFiscal(modelo) {
    // Opening, reinforcement, bleed, receipts, closing; the drawer key.
    for (const char* d : {"4.19.02.008", "4.19.02.009", "4.19.02.010", "4.19.02.011", "4.19.02.017", "4.19.02.019"})
      inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", d}});
    inst.db().exec("UPDATE COBRA SET COB_CAIXAINFORMATIVO = 'False' WHERE COB_DESCRICAO = 'DINHEIRO'");
  }
  // The cash screen over the sale form, on the workstation's printer model.
  void abreTela() {
    tela = std::make_unique<TFMovimentoCaixaRiziza>(*venda);
    tela->FormActivate();
  }
  bool grava(const QString& operacao, double valor, const QString& cobranca = {}, const QString& nota = {}) {
    return GravaNaTela(*tela, operacao, valor, cobranca, nota);
  }
  // The closing of the day `dia` with the counted amount.
  bool fecha(const QDate& dia, double contagem) { return FechaNaTela(*tela, dia.toString("dd/MM/yyyy"), contagem); }
};

}  // namespace riziza::teste
