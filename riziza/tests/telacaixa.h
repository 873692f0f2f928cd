#pragma once
// The cash register screen as the operator works it in the tests.
#include "platform/ui/guard.h"
#include "riziza/caixa_movimento.h"

namespace riziza::teste {

// The operator's way through the cash screen: the operation chosen, its amount, payment form (when given)
// and note typed, and "Gravar" pressed; false when the screen stopped.
inline bool GravaNaTela(TFMovimentoCaixaRiziza& tela, const QString& operacao, double valor, const QString& cobranca,
                        const QString& nota) {
  tela.cmbOperacoes->setCurrentText(operacao);
  tela.cmbOperacoesChange();
  tela.edtValor->setValue(valor);
  if (!cobranca.isEmpty()) tela.cmbCobranca->setCurrentText(cobranca);
  tela.edtDescricao->setText(nota);
  return vd::runGuarded([&] { tela.GravarClick(); });
}
// The closing tab: the day ("dd/MM/yyyy") and the counted amount, then "Gravar".
inline bool FechaNaTela(TFMovimentoCaixaRiziza& tela, const QString& dia, double contagem) {
  tela.PageControl1->setCurrentWidget(tela.FechaCaixa);
  tela.edtDataLancto->setMaskedText(dia);
  tela.edtContagem->setValue(contagem);
  return vd::runGuarded([&] { tela.GravarClick(); });
}

}  // namespace riziza::teste
