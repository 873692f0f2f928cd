// The sale's discount-or-surcharge field: entering it (the installation's default amount, an order without
// items sent back to the customer, no change after the first payment), leaving it (the tab type's or the
// installation's limit, above which a supervisor must release the amount) and F12, which reprices every item
// of the order from its product's list price less the product's discount.
#include <QApplication>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza {

using namespace itens;

namespace {

const QString kFuncionalCard = QStringLiteral("FUNCIONAL CARD");
const QString kDireitoAcima = QStringLiteral("4.01.10.008");

QString palavraDoTipo(const QString& tipo) {
  return tipo == u"A" ? QStringLiteral("Acréscimo") : tipo == u"D" ? QStringLiteral("Desconto") : QString();
}

}  // namespace

void TFVendaRiziza::VPedv_PorDescontoEnter() {
  if (!Conexao) return;
  const auto paramp = linhaParametros("PARAMP");
  const double padrao = paramp ? numero(*paramp, "PAR_DESCACRESPADRAO") : 0;
  if (Label37->isVisible() && padrao != 0 && valorCampo(VPedv_PorDesconto) == 0) defineCampo(VPedv_PorDesconto, padrao);
  const QString semItens = QStringLiteral("Não foi vendido nenhum produto,\rNão é possível finalizar.");
  if (PedidoSemItens()) {
    // The first entry of a sale without items goes back quietly, as the payment box does.
    if (sale.EntrouFinalizacao) ::funcoes::MensagemSistema(semItens);
    FocaCliente();
  } else if (MemItens->toPlainText().trimmed().isEmpty()) {
    ::funcoes::MensagemSistema(semItens);
    FocaCliente();
  }
  sale.EntrouFinalizacao = true;
  // No adjustment can change after the first payment.
  if (pedidoTemPagamentos()) VPedvv_Cobranca->setFocus();
  if (sale.Negociacao == kFuncionalCard)
    for (QLineEdit* c : {VPedvi_Qtde, VPedvi_ValorUnit, VPedvi_ValorTotal, VPedvi_Produto}) c->setEnabled(false);
}

void TFVendaRiziza::VPedv_PorDescontoExit() {
  if (!Conexao) return;
  const QString tipo = ws.AcrescimoDesconto;
  const bool emValor = sessao().ParAcrDesValor == u"True";
  const bool vendaComanda = ::funcoes::LeParametroG(QStringLiteral("4.18.036")).startsWith(QStringLiteral("Sim")) &&
                            GroupBox2->title() == u"Venda com Comanda" && !sale.ImportandoComanda;
  if (vendaComanda) {
    // A tab sale answers to its tab type's limit only.
    const auto t = db().selectFirst(QStringLiteral("TCOM_PERMITEDESCTOACIMA"),
                                    QStringLiteral("FROM TIPOCOMANDA WHERE TCOM_CODIGO = :C"),
                                    {{"C", sale.TipoComandaVenda}});
    const QVariant limite = t ? t->value(QStringLiteral("TCOM_PERMITEDESCTOACIMA")) : QVariant();
    const double valor = valorCampo(VPedv_PorDesconto);
    if (!limite.isNull() && vd::roundDecimalText(valor, 2) > vd::roundDecimalText(limite.toDouble(), 2))
      LiberaAcrescimoDescontoAcima(tipo, emValor);
  } else {
    VerificaLimiteAcrescimoDesconto(tipo, emValor);
  }
  if (sale.Negociacao == kFuncionalCard) {
    if (!db().selectFirst(QStringLiteral("COB_DESCRICAO"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                          {{"D", kFuncionalCard}})) {
      ::funcoes::MensagemSistema(QStringLiteral(
          "Não foi possivel em contrar a cobrança FUNCIONAL CARD, entre em contato com o suporte."));
      vd::abortSilently();
    }
    VPedvv_Cobranca->setCurrentIndex(VPedvv_Cobranca->findText(kFuncionalCard));
  }
}

void TFVendaRiziza::VerificaLimiteAcrescimoDesconto(const QString& tipo, bool emValor) {
  // The limits as they stand now, not as the sale started.
  const auto paramp = db().selectFirst(QStringLiteral("PAR_MARGEMSUP, PAR_MARGEMINF"), QStringLiteral("FROM PARAMP"));
  const char* coluna = tipo == u"D" ? "PAR_MARGEMSUP" : tipo == u"A" ? "PAR_MARGEMINF" : nullptr;
  if (!coluna || !paramp) return;
  const double margem = numero(*paramp, coluna);
  if (margem <= 0) return;
  const double valor = valorCampo(VPedv_PorDesconto);
  const bool excede =
      emValor ? vd::roundDecimalText(valor, 2) >
                    vd::roundDecimalText(margem * ::funcoes::TotalItensPedido(sessao().Empresa, sale.NumeroPedido) / 100, 2)
              : margem < valor;
  if (excede) LiberaAcrescimoDescontoAcima(tipo, emValor);
}

// An amount above the limit goes on only for a user who holds the right or with a supervisor's release, which
// the order's attendance and an audit row keep (never a password).
void TFVendaRiziza::LiberaAcrescimoDescontoAcima(const QString& tipo, bool emValor) {
  auto& ctx = sessao();
  if (::funcoes::TemPermissao(ctx.UsuarioLogado, kDireitoAcima)) return;
  const QString palavra = palavraDoTipo(tipo);
  vd::inputGate().unblock();
  const auto lib = ::funcoes::PedeSenhaSupervisor(kDireitoAcima, QStringLiteral("VENDRINO - Valor do ") + palavra +
                                                                     QStringLiteral(" ultrapassado"));
  if (!lib.Liberado) {
    ::funcoes::MensagemSistema(palavra + QStringLiteral(" superior ao permitido!"));
    VPedv_PorDesconto->setFocus();
    vd::abortSilently();
  }
  const auto cab = db().selectFirst(QStringLiteral("PEDV_NUMERO, PEDV_CLIENTE"),
                                    QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                    {{"E", ctx.Empresa}, {"P", sale.NumeroPedido}});
  const QString pedido = cab ? texto(*cab, "PEDV_NUMERO") : sale.NumeroPedido;
  const QString cliente = cab ? texto(*cab, "PEDV_CLIENTE") : VPedv_Cliente->text().trimmed();
  ::funcoes::GravaAtendimentoPedido(
      ctx.Empresa, pedido, lib.UsuarioSupervisor,
      ::funcoes::TextoLiberacaoSupervisor(
          ctx.UsuarioLogado, QStringLiteral("vender item com ") + palavra + QStringLiteral(" superior ao permitido"),
          lib.UsuarioSupervisor));
  if (gravacao)
    gravacao->LogOperacao(*this, pedido, cliente,
                          QStringLiteral("Permissão concedida pelo usuário: ") + lib.UsuarioSupervisor +
                              QStringLiteral(" para dar um ") + palavra + QStringLiteral(" de ") +
                              vd::formatFloat(u"#,#0.00", valorCampo(VPedv_PorDesconto)) +
                              (emValor ? QStringLiteral(" R$") : QStringLiteral(" %")) + QStringLiteral(" no pedido ") +
                              pedido + QStringLiteral(" ocorrido em ") + panel(6),
                          QStringLiteral("Venda Balcão "));
}

// F12: every item of the order takes its product's list price (its own grade's price, the wholesale price for
// a wholesale customer, else the cash price) less the product's discount, in one transaction; the sale list
// shows the items again.
void TFVendaRiziza::RecalculaValoresUnitarios() {
  vd::inputGate().unblock();
  if (!::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao, QStringLiteral("Deseja alterar os valores unitários?")))
    return;
  Database& d = db();
  const QString empresa = sessao().Empresa;
  const auto paramp = linhaParametros("PARAMP");
  const bool descontoEmValor = paramp && texto(*paramp, "PAR_DESCVP") == u"V";
  const auto cli = d.selectFirst(QStringLiteral("CLI_ATACADOVAREJO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                 {{"C", VPedv_Cliente->text().trimmed()}});
  const bool atacado = cli && texto(*cli, "CLI_ATACADOVAREJO") == u"A";
  std::vector<ItemGravado> linhas;
  std::vector<double> listas;
  d.transaction([&] {
    for (const Row& r : d.select(QStringLiteral("SELECT PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_CODIGOBARRA, PEDVI_QTDE "
                                                "FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P "
                                                "ORDER BY PEDVI_SEQUENCIA"),
                                 {{"E", empresa}, {"P", sale.NumeroPedido}})) {
      const QString produto = texto(r, "PEDVI_PRODUTO");
      const auto p = d.selectFirst(QStringLiteral("PRO_VALORVISTA, PRO_VENDAATAC, PRO_DESCONTO, PRO_NOMEREDUZIDO"),
                                   QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                                   {{"E", empresa}, {"C", produto}});
      if (!p) continue;
      // The row's own grade, by the bar code it was sold with.
      const auto g = d.selectFirst(QStringLiteral("PRG_VALORVENDA"),
                                   QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_PRODUTO = :P AND "
                                                  "PRG_CODIGOBARRAS = :B"),
                                   {{"E", empresa}, {"P", produto}, {"B", texto(r, "PEDVI_CODIGOBARRA")}});
      double lista = numero(*p, "PRO_VALORVISTA");
      if (g && numero(*g, "PRG_VALORVENDA") > 0)
        lista = numero(*g, "PRG_VALORVENDA");
      else if (atacado && numero(*p, "PRO_VENDAATAC") > 0)
        lista = numero(*p, "PRO_VENDAATAC");
      const double desconto = numero(*p, "PRO_DESCONTO");
      const vd::Currency unit = vd::Currency::fromDouble(descontoEmValor ? lista - desconto : lista - lista * desconto / 100);
      const double qtde = numero(r, "PEDVI_QTDE");
      const vd::Currency total = vd::Currency::fromDouble(unit.toDouble() * qtde);
      d.exec(QStringLiteral("UPDATE PEDIVEI SET PEDVI_VALORUNIT = :U, PEDVI_VALORTOTAL = :T WHERE PEDVI_EMPRESA = :E "
                            "AND PEDVI_NUMEROPED = :P AND PEDVI_SEQUENCIA = :S"),
             {{"U", unit.toDouble()},
              {"T", total.toDouble()},
              {"E", empresa},
              {"P", sale.NumeroPedido},
              {"S", r.value(QStringLiteral("PEDVI_SEQUENCIA"))}});
      ItemGravado linha;
      linha.Sequencia = int(numero(r, "PEDVI_SEQUENCIA"));
      linha.CodigoBarra = texto(r, "PEDVI_CODIGOBARRA");
      linha.Descricao = texto(*p, "PRO_NOMEREDUZIDO");
      linha.Qtde = qtde;
      linha.ValorUnit = unit.toDouble();
      linha.ValorTotal = total.toDouble();
      linhas.push_back(linha);
      listas.push_back(lista);
    }
  });
  // The sale list again, each line from its row as the item fields would show it.
  const CurrentItem itemAnterior = item;
  const QString qtde = VPedvi_Qtde->text(), unit = VPedvi_ValorUnit->text(), total = VPedvi_ValorTotal->text();
  const QVariant unitExato = VPedvi_ValorUnit->property(kValorExato),
                 totalExato = VPedvi_ValorTotal->property(kValorExato);
  MemItens->clear();
  sale.TotalItensLista = 0;
  for (size_t i = 0; i < linhas.size(); ++i) {
    item = CurrentItem();
    item.ProValorVista = listas[i];
    defineCampo(VPedvi_Qtde, linhas[i].Qtde);
    defineCampo(VPedvi_ValorUnit, linhas[i].ValorUnit);
    defineCampo(VPedvi_ValorTotal, linhas[i].ValorTotal);
    InsItem(linhas[i]);
  }
  item = itemAnterior;
  VPedvi_Qtde->setText(qtde);
  VPedvi_ValorUnit->setProperty(kValorExato, unitExato);
  VPedvi_ValorUnit->setText(unit);
  VPedvi_ValorTotal->setProperty(kValorExato, totalExato);
  VPedvi_ValorTotal->setText(total);
}

}  // namespace riziza
