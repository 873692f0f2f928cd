// The item total that follows the unit price as it is typed, the digit filters of the payment value and of
// the discount-or-surcharge field, that field's amount made the sale's adjustment, and the leaving of the
// payment-form field: the surcharge a payment form carries (until the first payment is recorded) and the
// warning for the card-benefit form.
#include <QApplication>
#include <cmath>

#include "platform/core/format.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/pedidos.h"
#include "shared/venda.h"

namespace riziza {

namespace {

const QString kFuncionalCard = QStringLiteral("FUNCIONAL CARD");

}  // namespace

void TFVendaRiziza::VPedvi_ValorUnitChange() {
  defineCampo(VPedvi_ValorTotal, valorCampo(VPedvi_Qtde) * valorCampo(VPedvi_ValorUnit));
}

void TFVendaRiziza::FiltraDigitosValor(QChar& key) {
  if (key == QChar(8) || key.isDigit() || key == u',') return;
  key = QChar();
}

double TFVendaRiziza::AcrescimoDaCobranca(double fator) const {
  const QString empresa = sessao().Empresa, pedido = sale.NumeroPedido;
  double base = 0;
  if (!pedido.trimmed().isEmpty()) {
    base = ::funcoes::TotalItensPedido(empresa, pedido);
    if (const auto p = db().selectFirst(QStringLiteral("PEDV_VLRDESCONTO"),
                                        QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
                                        {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}}))
      base -= vd::roundDecimalText(p->value(QStringLiteral("PEDV_VLRDESCONTO")).toDouble(), 2);
  }
  return std::fabs(base - base * fator);
}

void TFVendaRiziza::aplicaAcrescimoCobranca(double valor) {
  for (QWidget* w : {static_cast<QWidget*>(Label37), static_cast<QWidget*>(VPedv_PorDesconto)}) {
    w->setEnabled(true);
    w->setVisible(true);
  }
  Label37->setText(QStringLiteral("Acréscimo(R$)"));
  ws.AcrescimoDesconto = QStringLiteral("A");
  sale.AcrescimoDescontoPercentual = false;
  defineCampo(VPedv_PorDesconto, valor);
  sale.AcrescimoDescontoVenda = vd::Currency::fromDouble(valor);
}

void TFVendaRiziza::retiraAcrescimoCobranca() {
  sale.AcrescimoPelaCobranca = false;
  ::funcoes::ConfiguraAcrescimoDesconto(false);
  const auto& ctx = ::funcoes::contexto();
  ws.AcrescimoDesconto = ctx.ParAcresDesc;
  sale.AcrescimoDescontoPercentual = ctx.DescontoPercentual;
  defineCampo(VPedv_PorDesconto, 0);
  sale.AcrescimoDescontoVenda = vd::Currency();
}

// The amount of the discount field as the sale's adjustment (a discount negative), a percentage of the items
// less the order's discount or a value, shown with the payment box's totals. The field keeps what was typed,
// so Enter pressed again gives the same adjustment.
void TFVendaRiziza::CalculaAcrescimoDescontoVenda() {
  double digitado = valorCampo(VPedv_PorDesconto);
  if (ws.AcrescimoDesconto == u"D" || ws.UsaDesconto != u"True") digitado = -digitado;
  sale.AcrescimoDescontoVenda = vd::Currency();
  if (digitado != 0) {
    const auto t = gravacao::totaisPedido(*this, sale.NumeroPedido);
    const double liquido = (t.itens - t.descontoCabecalho).toDouble();
    const double ajuste = sale.AcrescimoDescontoPercentual ? digitado * liquido / 100 : digitado;
    sale.AcrescimoDescontoVenda = vd::Currency::fromDouble(ajuste).rounded(2);
  }
  mostraTotaisPagamento(gravacao::totaisPedido(*this, sale.NumeroPedido));
}

void TFVendaRiziza::VPedvv_CobrancaExit() {
  const QString cobranca = VPedvv_Cobranca->currentText().trimmed();
  const bool semPagamento =
      db().select(QStringLiteral("SELECT 1 AS X FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :N"),
                  {{QStringLiteral("E"), sessao().Empresa}, {QStringLiteral("N"), sale.NumeroPedido}})
          .empty();
  if (semPagamento) {
    auto forma = [&](const QString& descricao) {
      return db().selectFirst(QStringLiteral("COB_COBRANCATROCO, COB_VALORCORRECAO"),
                              QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                              {{QStringLiteral("D"), descricao}});
    };
    const auto f = forma(cobranca);
    const QString troco = f ? asText(f->value(QStringLiteral("COB_COBRANCATROCO"))).trimmed() : QString();
    if (f && !troco.isEmpty() && forma(troco)) {
      sale.FatorCorrecaoCobranca = f->value(QStringLiteral("COB_VALORCORRECAO")).toDouble();
      if (sale.FatorCorrecaoCobranca != 1) {
        sale.AcrescimoPelaCobranca = true;
        aplicaAcrescimoCobranca(AcrescimoDaCobranca(sale.FatorCorrecaoCobranca));
      } else if (sale.AcrescimoPelaCobranca) {
        retiraAcrescimoCobranca();
      }
    } else if (sale.AcrescimoPelaCobranca) {
      retiraAcrescimoCobranca();
    }
  }
  if (sale.Negociacao != kFuncionalCard && cobranca == kFuncionalCard)
    ::funcoes::MensagemSistema(
        QStringLiteral("O tipo da Cobrança é diferente da Negociação.\rCobrança: ") + cobranca +
        QStringLiteral(" Negociação: ") + sale.Negociacao + QStringLiteral("\r") +
        QStringLiteral("Escolha FUNCIONAL CARD para Cobrança e Negociação para finalizar a Venda!"));
}

}  // namespace riziza
