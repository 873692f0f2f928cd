// The payment phase of the sale screen: entering the payment form recomputes the sale's totals from its
// rows and proposes what is left to pay; with nothing left the order is closed, and Timer2 then returns
// the screen to the next sale.
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/entradaitens_p.h"
#include "riziza/gravacao_p.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

void TFVendaRiziza::VPedvv_CobrancaEnter() {
  if (!Conexao) return;
  struct Libera {
    ~Libera() { vd::inputGate().unblock(); }
  } libera;
  vd::inputGate().block();
  if (MemItens->toPlainText().trimmed().isEmpty()) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(QStringLiteral("Não foi vendido nenhum produto,\rNão é possível finalizar."));
    FocaCliente();
    vd::abortSilently();
  }
  const auto t = gravacao::totaisPedido(*this, sale.NumeroPedido);
  auto mostra = [](QLabel* painel, vd::Currency c) { painel->setText(vd::currToStrF(c, 2, true)); };
  mostra(PTotal, t.totalTela(sale.AcrescimoDescontoVenda));
  mostra(PVista, t.vista);
  mostra(PPrazo, t.prazo);
  mostra(PSaldo, t.saldo);
  mostra(PTroco, sale.pagamento.ValorTroco);
  mostra(PDesconto, sale.AcrescimoDescontoVenda);
  vd::Currency saldo = t.saldo.rounded(2);
  VPedvv_Valor->setText(vd::formatFloat(u"0.00", saldo.toDouble()));
  sale.pagamento.TotalFinalizacao = (t.itens - t.descontoCabecalho).toDouble();
  // A negotiation that blocks the payment closes a non-fiscal order whatever is left to pay.
  const auto neg = db().selectFirst(QStringLiteral("NEG_BLOQFINALIZACAO"),
                                    QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"), {{"N", sale.Negociacao}});
  if (neg && itens::texto(*neg, "NEG_BLOQFINALIZACAO") == u"True" && !gravacao::fiscal(*this)) saldo = {};
  if (saldo != vd::Currency()) return;
  if (sale.pagamento.PedidoFechado == sale.NumeroPedido) return;  // closed already; Timer2 moves on
  if (gravacao) gravacao->FechaPedido(*this);
  impressao::ImprimeFechamento(*this, sale.NumeroPedido);
  const auto paramp = db().selectFirst(QStringLiteral("PAR_EMITENF"), QStringLiteral("FROM PARAMP"));
  if (!paramp || itens::texto(*paramp, "PAR_EMITENF") != u"True") Timer2->start();
}

void TFVendaRiziza::Timer2Timer() {
  Timer2->stop();
  vd::inputGate().unblock();
  FocusEnter();
}

void TFVendaRiziza::FocusEnter() {
  TrataCabecalho(QStringLiteral("CLIENTE"));
  VPedv_Cliente->setFocus();
  VPedv_Cliente->selectAll();
}

}  // namespace riziza
