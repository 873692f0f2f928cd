// The payment phase of the sale screen: entering the payment form recomputes the sale's totals from its
// rows and proposes what is left to pay; with nothing left the order is closed, and Timer2 then returns
// the screen to the next sale.
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/fechamento_documento.h"
#include "riziza/gravacao_p.h"
#include "riziza/orbe_vinculados.h"
#include "riziza/orbefuncoes.h"
#include "riziza/parcelasecf.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/tcentre_venda.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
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
  mostraTotaisPagamento(t);
  vd::Currency saldo = t.saldo.rounded(2);
  sale.pagamento.TotalFinalizacao = (t.itens - t.descontoCabecalho).toDouble();
  // A negotiation that blocks the payment closes a non-fiscal order whatever is left to pay.
  const auto neg = db().selectFirst(QStringLiteral("NEG_BLOQFINALIZACAO"),
                                    QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"), {{"N", sale.Negociacao}});
  if (neg && itens::texto(*neg, "NEG_BLOQFINALIZACAO") == u"True" && !gravacao::fiscal(*this)) saldo = {};
  if (saldo != vd::Currency()) return;
  if (sale.pagamento.PedidoFechado == sale.NumeroPedido) return;  // closed already; Timer2 moves on
  if (gravacao) gravacao->FechaPedido(*this);
  if (sale.pagamento.PedidoFechado == sale.NumeroPedido) comandosVenda->libera();
  // The instalments of a fiscal sale on the component's printer, once the order holds them all.
  if (gravacao::fiscal(*this) && estacao().ModeloImpressora.trimmed() == u"ORBE" &&
      sale.pagamento.PedidoFechado == sale.NumeroPedido)
    ImprimeParcelasECF(*this, sessao().Empresa, sale.NumeroPedido, panel(1));
  // Without a fiscal printer the vouchers of the sale go to the receipt printer: a CF-e's once the SAT issued it
  // (below), an NFC-e's here.
  const QString modelo = estacao().ModeloImpressora.trimmed();
  const bool fechado = sale.pagamento.PedidoFechado == sale.NumeroPedido;
  if (gravacao::fiscal(*this) && (modelo == u"SAT" || modelo == u"NFC-e") && fechado) {
    if (modelo == u"NFC-e") UOrbeFuncoes::ImprimeVinculados(*this, sessao().Empresa, sale.NumeroPedido);
    UOrbeFuncoes::ImprimePendentesSiTEF(*this, pagamentosComCartao());
  }
  impressao::ImprimeFechamento(*this, sale.NumeroPedido);
  if (fechado) EmiteDocumentoFechamento(*this);
  const auto paramp = db().selectFirst(QStringLiteral("PAR_EMITENF"), QStringLiteral("FROM PARAMP"));
  if (!paramp || itens::texto(*paramp, "PAR_EMITENF") != u"True") {
    UOrbeFuncoes::GravaLogOrbe(*this, QStringLiteral("Habilitou o Timer2 no VPedvv_CobrancaEnter"));
    Timer2->start();
  }
}

void TFVendaRiziza::mostraTotaisPagamento(const gravacao::TotaisPedido& t) {
  auto mostra = [](QLabel* painel, vd::Currency c) { painel->setText(vd::currToStrF(c, 2, true)); };
  mostra(PTotal, t.totalTela(sale.AcrescimoDescontoVenda));
  mostra(PVista, t.vista);
  mostra(PPrazo, t.prazo);
  mostra(PSaldo, t.saldo);
  mostra(PTroco, sale.pagamento.ValorTroco);
  mostra(PDesconto, sale.AcrescimoDescontoVenda);
  VPedvv_Valor->setText(vd::formatFloat(u"0.00", t.saldo.rounded(2).toDouble()));
}

int TFVendaRiziza::pagamentosComCartao() {
  const auto r = db().selectFirst(
      QStringLiteral("COUNT(*) AS N"),
      QStringLiteral("FROM PEDIVEV V JOIN COBRA C ON C.COB_DESCRICAO = V.PEDVV_COBRANCA WHERE V.PEDVV_EMPRESA = :E "
                     "AND V.PEDVV_NUMEROPED = :P AND (C.COB_HABILITATEF = 'True' OR C.COB_TRNCENTRE = 'True')"),
      {{"E", sessao().Empresa}, {"P", sale.NumeroPedido}});
  return r ? r->value(QStringLiteral("N")).toInt() : 0;
}

bool TFVendaRiziza::pedidoTemPagamentos() {
  return db()
      .selectFirst(QStringLiteral("PEDVV_EMPRESA"),
                   QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
                   {{"E", sessao().Empresa}, {"P", sale.NumeroPedido}})
      .has_value();
}

void TFVendaRiziza::GroupBox3Enter() {
  if (PedidoSemItens()) {
    // The first entry of a sale without items goes back quietly; later ones say why.
    if (sale.EntrouFinalizacao)
      ::funcoes::MensagemSistema(QStringLiteral("Não foi vendido nenhum produto,\rNão é possível finalizar."));
    FocaCliente();
  }
  sale.EntrouFinalizacao = true;
}

void TFVendaRiziza::Edit1Enter() {
  if (sale.FaseEntrada == u"Vencimentos" || sale.FaseEntrada == u"SemVencimentos")
    AbreTela(QStringLiteral("GravaPagamento"));
}

void TFVendaRiziza::VPedvv_CobrancaKeyDown(int& key, Qt::KeyboardModifiers shift) {
  (void)shift;
  if (key != vd::vk::F(10) && key != vd::vk::F(12)) return;
  const bool reimprime = key == vd::vk::F(10);
  key = 0;
  if (!Conexao) return;
  if (reimprime) {
    ::funcoes::ExigePermissao(QStringLiteral("4.19.04.002"));
    const int vias = impressao::ViasDoPedido(*this, impressao::ViasEmpresa(*this));
    if (!impressao::ImprimePedido(*this, sale.NumeroPedido, vias)) AbreTela(QStringLiteral("ReimprimePedido"));
    return;
  }
  const auto cab = db().selectFirst(
      QStringLiteral("PEDV_STATUS"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
      {{QStringLiteral("E"), sessao().Empresa}, {QStringLiteral("P"), sale.NumeroPedido}});
  if (!cab || itens::texto(*cab, "PEDV_STATUS") != u"F") return;
  ::funcoes::ExigePermissao(QStringLiteral("4.19.05.001"));
  vd::inputGate().unblock();
  AbreTela(QStringLiteral("TFEmissao"));
}

void TFVendaRiziza::Timer2Timer() {
  Timer2->stop();
  FinalizaTEF(*this);
  FinalizaCartaoPagtoTrnCentre(*this);
  vd::inputGate().unblock();
  FocusEnter();
}

void TFVendaRiziza::FocusEnter() {
  comandosVenda->libera();
  TrataCabecalho(QStringLiteral("CLIENTE"));
  VPedv_Cliente->setFocus();
  VPedv_Cliente->selectAll();
}

}  // namespace riziza
