// Orders and quotes brought back into a counter sale: each item row resold through the ordinary item
// recording at its stored price, the stored order removed or recalculated afterwards, and a stored order
// typed in quote mode made into a new sale.
#include <QApplication>
#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/produtos.h"

namespace riziza {

using namespace itens;

namespace {

const QString kTitulo = QStringLiteral("VENDRINO - Venda Balcão");
const QString kCaptionProdutos = QStringLiteral("&Produtos (ALT+P)");
// This title also works as a state: VendeOrcamentoConsultado sells only while GroupBox2 shows
// exactly this text, so changing it here alone would stop the quote from being sold.
const QString kCaptionOrcamento = QStringLiteral("Venda com Orçamento");

// A scale label is recognised by its leading 2 and a length of at least 13; a shorter code
// starting with 2 is an ordinary product code.
bool etiquetaBalanca(const QString& barra) {
  return barra.startsWith(u'2') && barra.size() > 12;
}

// Takes the four digits after the leading 2 and drops their leading zeros: a label starting 20012
// gives "12".
QString daEtiqueta(const QString& barra) {
  return QString::number(barra.mid(1, 4).toInt());
}

// The pause the fiscal printer asks for between items, when the installation sets one.
void esperaEntreItens(bool fiscal) {
  if (!fiscal) return;
  bool ok = false;
  const int ms = ::funcoes::LeParametroG(QStringLiteral("4.18.037")).trimmed().toInt(&ok);
  // A value that is not a number, zero or negative means no pause, and the cap keeps a large
  // setting from holding the screen for more than five seconds per item.
  if (ok && ms > 0) vd::sleeper().sleepMs(std::min(ms, 5000));
}

// The names E and P are shared by the statements on the resumed order; callers add further keys to
// a copy of this map.
QVariantMap chave(const QString& empresa, const QString& pedido) {
  return {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}};
}

}  // namespace

bool TFVendaRiziza::TPediveCanceladosFilterRecord(const QString& status) {
  return status == u"C";
}

// Puts one stored row through the entry fields as if it had been typed. The caller must have
// filled VPedvi_Produto first, since the product is resolved from that field.
void TFVendaRiziza::RevendeItem(double qtde, double unit, double total) {
  {
    // The unit price changes with its signals blocked, so nothing connected to it reacts while the
    // entry is half filled.
    const QSignalBlocker semTotal(VPedvi_ValorUnit);
    defineCampo(VPedvi_Qtde, qtde);
    defineCampo(VPedvi_ValorUnit, unit);
  }
  // The product is found and checked as the quantity field finds it; the stored price stands while the
  // order is being brought back, and the stored quantity and total are put back after the resolution.
  ConsultaProdutoVenda();
  {
    // The block ends with this scope, before the exit handler below runs, so that handler works
    // with signals restored.
    const QSignalBlocker semTotal(VPedvi_ValorUnit);
    defineCampo(VPedvi_Qtde, qtde);
    defineCampo(VPedvi_ValorUnit, unit);
    defineCampo(VPedvi_ValorTotal, total);
  }
  // Called directly, as though the operator had left the total field, so the item follows the same
  // path as a typed one.
  VPedvi_ValorTotalExit();
  esperaEntreItens(estacao().ImpressoraConectada);
}

// Resells a row of a consulted quote. The unit price is derived from the stored total, so a
// discount inside that total is carried into the price.
void TFVendaRiziza::VendeItemCtrlO(const Row& linha) {
  const double qtde = numero(linha, "PEDVI_QTDE");
  // Three units with a total of 28.50 give 9.50 each. A zero quantity cannot be divided by, so the
  // stored unit price is used instead.
  const double unit = ::funcoes::ArredondaPrecoMascara(qtde != 0 ? numero(linha, "PEDVI_VALORTOTAL") / qtde
                                                                 : numero(linha, "PEDVI_VALORUNIT"));
  // The total is rebuilt from the rounded unit price and can differ slightly from the stored one:
  // 10.00 over three units, rounded to 3.33, comes back as 9.99.
  double total = qtde * unit;
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.114"), QStringLiteral("Sim"))) total = Arredonda(total, 2);
  VPedvi_Produto->setText(texto(linha, "PEDVI_CODIGOBARRA"));
  RevendeItem(qtde, unit, total);
}

// A code counts as registered when it belongs to a product or to one of the grade items. A blank
// code is refused without a query, and the second table is read only when the first has no match.
bool TFVendaRiziza::codigoBarraCadastrado(const QString& barra) {
  const QVariantMap k{{"E", sessao().Empresa}, {"B", barra}};
  return !barra.trimmed().isEmpty() &&
         (db().selectFirst(QStringLiteral("PRO_CODIGO"),
                           QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"), k) ||
          db().selectFirst(QStringLiteral("PRG_PRODUTO"),
                           QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_CODIGOBARRAS = :B"), k));
}

// Resells a row of an imported order at its stored unit price. Unlike VendeItemCtrlO it checks the
// code itself before selling and recognises scale labels.
void TFVendaRiziza::VendeItemCtrlOFB(const Row& linha) {
  const QString empresa = sessao().Empresa;
  const QString barraItem = texto(linha, "PEDVI_CODIGOBARRA");
  VPedvi_Produto->clear();
  // A weighable product is checked by its own bar code: the row keeps the label it was sold under.
  const auto produto = db().selectFirst(QStringLiteral("PRO_PESAVEL, PRO_CODIGOBARRA"),
                                        QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                                        {{"E", empresa}, {"C", texto(linha, "PEDVI_PRODUTO")}});
  const QString barra = produto && verdadeiro(*produto, "PRO_PESAVEL") ? texto(*produto, "PRO_CODIGOBARRA") : barraItem;
  if (!codigoBarraCadastrado(barra)) {
    if (::funcoes::ParametroIgual(QStringLiteral("4.18.426"), QStringLiteral("Sim")))
      for (int i = 0; i < 11; ++i) QApplication::beep();
    RecusaProduto(QStringLiteral("Produto não Cadastrado"), true);
  }
  // Judged by the row's own code and not by the product's, because only the row keeps the label
  // with its weight or value.
  const bool etiqueta = etiquetaBalanca(barraItem);
  VPedvi_Produto->setText(barraItem);
  const double qtde = numero(linha, "PEDVI_QTDE");
  const double unit = numero(linha, "PEDVI_VALORUNIT");
  // Rounding by the parameter comes first and also covers labels; the label's own value is used
  // only when that parameter is off.
  double total = qtde * unit;
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.114"), QStringLiteral("Sim")))
    total = Arredonda(total, 2);
  else if (etiqueta)
    total = ::funcoes::ValorEtiquetaBalanca(barraItem, unit, qtde);
  RevendeItem(qtde, unit, total);
  // A later search needs the product's short code, not the whole label, so a label starting 20012
  // is kept as "12".
  item.CodigoBusca = etiqueta ? daEtiqueta(barraItem) : barraItem;
}

// Removes items, header, payments and attendance rows together or not at all. The order number is
// read from sale.PedidoRetomado, so callers clear that only afterwards.
void TFVendaRiziza::ExcluiPedidoRetomado() {
  const auto k = chave(sessao().Empresa, sale.PedidoRetomado);
  db().transaction([&] {
    db().exec(QStringLiteral("DELETE FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"), k);
    db().exec(QStringLiteral("DELETE FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"), k);
    db().exec(QStringLiteral("DELETE FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"), k);
    db().exec(QStringLiteral("DELETE FROM ATENDIM WHERE ATEND_EMPRESA = :E AND ATEND_PEDIDO = :P"), k);
  });
}

// Brings the value of the stored order into line with the items left on it, in one transaction, so
// that instalments and receivables never show a total that the items do not.
void TFVendaRiziza::RecalculaPedidoRetomado() {
  const auto k = chave(sessao().Empresa, sale.PedidoRetomado);
  db().transaction([&] {
    // What stays on the order: its remaining items, less (or plus) the order's percentage.
    vd::Currency base;
    for (const Row& r : db().select(QStringLiteral("SELECT PEDVI_VALORTOTAL FROM PEDIVEI WHERE PEDVI_EMPRESA = :E "
                                                   "AND PEDVI_NUMEROPED = :P"),
                                    k))
      base += vd::Currency::fromDouble(numero(r, "PEDVI_VALORTOTAL"));
    vd::Currency total = base;
    const auto cab = db().selectFirst(QStringLiteral("PEDV_PORDESCONTO"),
                                      QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"), k);
    // A negative percentage is a surcharge and raises the total.
    const double percentual = cab ? numero(*cab, "PEDV_PORDESCONTO") : 0;
    // The percentage amount is rounded to cents before it is taken off: a base of 80.00 at 10
    // gives 72.00, and at -5 it gives 84.00.
    if (percentual != 0) total = base - vd::Currency::fromDouble(base.toDouble() * percentual / 100).rounded(2);
    // The first instalment carries the whole; later ones stay only when they are the order's first document.
    const auto parcelas = db().select(QStringLiteral("SELECT PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
                                                     "PEDVV_BAIXADOSN FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND "
                                                     "PEDVV_NUMEROPED = :P ORDER BY PEDVV_CLIENTE, PEDVV_VENCDATA, "
                                                     "PEDVV_DOCTO"),
                                      k);
    // Collects the document numbers of the instalments that stay; the receivables below are kept
    // or deleted by this list.
    QStringList documentos;
    for (size_t i = 0; i < parcelas.size(); ++i) {
      const Row& p = parcelas[i];
      QVariantMap chaveParcela = k;
      // Customer, due date and document complete the key, so the update or delete reaches this
      // instalment and not its neighbours.
      chaveParcela.insert(QVariantMap{
          {"C", p.value("PEDVV_CLIENTE")}, {"V", p.value("PEDVV_VENCDATA")}, {"D", p.value("PEDVV_DOCTO")}});
      const QString onde = QStringLiteral(
          " WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P AND PEDVV_CLIENTE = :C "
          "AND PEDVV_VENCDATA = :V AND PEDVV_DOCTO = :D");
      const QString documento = texto(p, "PEDVV_DOCTO");
      if (i == 0) {
        chaveParcela.insert(QStringLiteral("T"), total.toDouble());
        // An instalment already settled must also have its settled value changed, or it would no
        // longer match its new amount.
        const bool baixado = texto(p, "PEDVV_BAIXADOSN") == u"S";
        db().exec(QStringLiteral("UPDATE PEDIVEV SET PEDVV_VALOR = :T, PEDVV_VLRCOMISSAOREP = :T") +
                      (baixado ? QStringLiteral(", PEDVV_VALORBAIXADO = :T") : QString()) + onde,
                  chaveParcela);
        documentos << documento;
      } else if (vd::strToInt(asText(p.value("PEDVV_DOCTO")).mid(7, 3).trimmed()) == 1) {
        // The instalment number is read from characters 8 to 10 of the document: "0001234001"
        // gives 1 and stays, while "0001234002" gives 2 and is deleted.
        documentos << documento;
      } else {
        db().exec(QStringLiteral("DELETE FROM PEDIVEV") + onde, chaveParcela);
      }
    }
    // Receivables follow the instalments that stay.
    for (const Row& c : db().select(QStringLiteral("SELECT CON_REPRESENTANTES, CON_DATAVECTO, CON_DOCTO FROM CONTAS "
                                                   "WHERE CON_EMPRESA = :E AND CON_PEDIDO = :P"),
                                    k)) {
      // Matched by document number alone. If no instalment was found the list is empty, and every
      // receivable of the order is deleted.
      if (documentos.contains(texto(c, "CON_DOCTO"))) continue;
      QVariantMap chaveConta = k;
      chaveConta.insert(QVariantMap{
          {"R", c.value("CON_REPRESENTANTES")}, {"V", c.value("CON_DATAVECTO")}, {"D", c.value("CON_DOCTO")}});
      db().exec(QStringLiteral("DELETE FROM CONTAS WHERE CON_EMPRESA = :E AND CON_PEDIDO = :P AND "
                               "CON_REPRESENTANTES = :R AND CON_DATAVECTO = :V AND CON_DOCTO = :D"),
                chaveConta);
    }
  });
}

// The rows are read once, before the sale, and the same list later tells EncerraPedidoRetomado
// which stored items to remove.
std::vector<Row> TFVendaRiziza::itensDoPedidoRetomado() {
  return db().select(QStringLiteral("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P "
                                    "ORDER BY PEDVI_PRODUTO, PEDVI_SEQUENCIA"),
                     chave(sessao().Empresa, sale.PedidoRetomado));
}

// There are three answers: service, not a service, or empty when the product is not registered.
// Callers must test for the empty case before reading the value.
std::optional<bool> TFVendaRiziza::produtoServico(const Row& linha) {
  const auto p = db().selectFirst(QStringLiteral("PRO_TIPO"),
                                  QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                                  {{"E", sessao().Empresa}, {"C", texto(linha, "PEDVI_PRODUTO")}});
  if (!p) return std::nullopt;
  return texto(*p, "PRO_TIPO") == u"S";
}

// With the parameter on, or with no printer connected, goods and services are sold together.
// deveRevender and EncerraPedidoRetomado both ask this, so what is sold and how the stored order
// is closed follow the same rule.
bool TFVendaRiziza::revendeTodosOsItens() {
  return ::funcoes::ParametroIgual(QStringLiteral("4.18.385"), QStringLiteral("Sim")) || !estacao().ImpressoraConectada;
}

bool TFVendaRiziza::deveRevender(const Row& linha) {
  // Cancelled rows and rows without a positive quantity are not sold again, whatever the parameter
  // says.
  if (verdadeiro(linha, "PEDVI_CANCELADOIF") || numero(linha, "PEDVI_QTDE") <= 0) return false;
  if (revendeTodosOsItens()) return true;
  // A fiscal sale takes the goods; the services stay on the stored order.
  const auto s = produtoServico(linha);
  return s && !*s;
}

// Closes the stored order once its items are sold. It needs every row of the order, not only those
// resold, and sale.PedidoRetomado must still be set.
void TFVendaRiziza::EncerraPedidoRetomado(const std::vector<Row>& linhas) {
  if (revendeTodosOsItens()) return ExcluiPedidoRetomado();
  // The goods were sold in this sale: what stays on the stored order is its services, recalculated.
  const auto k = chave(sessao().Empresa, sale.PedidoRetomado);
  db().transaction([&] {
    for (const Row& l : linhas) {
      const auto s = produtoServico(l);
      // Services stay on the stored order, with their attendance rows.
      if (s && *s) continue;
      QVariantMap item = k;
      // Product and sequence together identify the row, since the same product can appear more
      // than once in an order.
      item.insert(QVariantMap{{"R", l.value("PEDVI_PRODUTO")}, {"S", l.value("PEDVI_SEQUENCIA")}});
      db().exec(QStringLiteral("DELETE FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P AND "
                               "PEDVI_PRODUTO = :R AND PEDVI_SEQUENCIA = :S"),
                item);
      db().exec(QStringLiteral("DELETE FROM ATENDIM WHERE ATEND_EMPRESA = :E AND ATEND_PEDIDO = :P AND "
                               "ATEND_PRODUTO = :R AND ATEND_SEQUENCIA = :S"),
                item);
    }
  });
  // Asked after the deletions: an order with no items left is removed whole instead of being
  // recalculated to zero.
  const bool resta =
      db().selectFirst(QStringLiteral("PEDVI_PRODUTO"),
                       QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"), k)
          .has_value();
  if (resta)
    RecalculaPedidoRetomado();
  else
    ExcluiPedidoRetomado();
}

// Sells the quote that was consulted earlier. All three conditions must hold: an order number, the
// quote title on the box and the flag saying it has not been sold yet.
void TFVendaRiziza::VendeOrcamentoConsultado() {
  if (sale.PedidoRetomado.isEmpty() || GroupBox2->title() != kCaptionOrcamento || !sale.OrcamentoConsultado) return;
  // Sold once: a refusal must not bring the same quote back at the next entry of the field, selling its
  // first items again.
  sale.OrcamentoConsultado = false;
  // Ends the quote state. It must not run before EncerraPedidoRetomado, which still needs the
  // order number.
  auto encerra = [this] {
    sale.PedidoRetomado.clear();
    GroupBox2->setTitle(kCaptionProdutos);
  };
  const auto linhas = itensDoPedidoRetomado();
  // Only the rows to sell are checked and sold; the full list is kept for closing the stored
  // order.
  std::vector<Row> vender;
  for (const Row& l : linhas)
    if (deveRevender(l)) vender.push_back(l);
  // Every item is checked before the first is sold: a quote is taken whole or not at all.
  for (const Row& l : vender)
    if (!codigoBarraCadastrado(texto(l, "PEDVI_CODIGOBARRA"))) {
      // The quote state is ended before the refusal, so the entry is already back to ordinary
      // products when the operator sees the message.
      encerra();
      RecusaProduto(QStringLiteral("Produto não Cadastrado"), true);
    }
  for (const Row& l : vender) {
    VendeItemCtrlO(l);
    // Refreshed after each item, so the panels follow the sale as it grows.
    AtualizaTotais();
  }
  EncerraPedidoRetomado(linhas);
  // The sale stays the quote's customer's: its header and payments are recorded under that customer.
  encerra();
}

// Turns the order number typed in the product field into a new sale: checks the order, asks when
// it needs confirming, takes over its customer, sells its items, carries the discount over and
// then closes the stored order.
void TFVendaRiziza::ImportaOrcamento() {
  const QString empresa = sessao().Empresa;
  const QString digitado = VPedvi_Produto->text().trimmed();
  // Has to be tested before PedidoRetomado is set below, because the number is noted only when no
  // order was already being resumed.
  if (sale.PedidoRetomado.isEmpty() && ::funcoes::ParametroIgual(QStringLiteral("4.18.405"), QStringLiteral("Sim")))
    sale.OrcamentoRecuperado = digitado;
  // Cleared so that VendeOrcamentoConsultado does not sell the same order a second time.
  sale.OrcamentoConsultado = false;
  sale.PedidoRetomado = digitado;
  // Kept so that the customer on screen can be put back if the order's own customer is not found.
  const QString clienteTela = VPedv_Cliente->text().trimmed();
  const QString caixaAtual = panel(1);
  // Nothing of the stored order changes before its items are resold: a refusal only resets the entry.
  auto reinicia = [&](bool limpaProduto) {
    // Leaves the entry as it was before the order was typed. The product field is cleared on
    // request only, so after a missing customer the number stays there.
    sale.PedidoRetomado.clear();
    GroupBox2->setTitle(kCaptionProdutos);
    TrataCabecalho(QStringLiteral("PRODUTO"));
    if (limpaProduto) VPedvi_Produto->clear();
    VPedvi_Produto->setFocus();
  };
  auto mensagem = [&](const QString& t) {
    // Input has to be released first, or the operator could not answer the message.
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(t);
  };
  const auto pedido =
      db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                       chave(empresa, digitado));
  if (!pedido) {
    mensagem(QStringLiteral("Registro não encontrado !"));
    return reinicia(true);
  }
  if (texto(*pedido, "PEDV_STATUS") == u"C") {
    mensagem(QStringLiteral("O pedido ") + digitado +
             QStringLiteral(" está cancelado, não é possível continuar a venda!"));
    return reinicia(true);
  }

  // Another register's order, or one that already had its coupon, goes on only when the operator says so.
  const QString caixaPedido = texto(*pedido, "PEDV_CAIXA");
  const bool mesmoCaixa = caixaPedido == caixaAtual;
  // The order counts as having had its coupon only when it is marked and also holds a coupon
  // number.
  const bool comCupom = verdadeiro(*pedido, "PEDV_NF") && !texto(*pedido, "PEDV_COO").isEmpty();
  QString pergunta, auditoria;
  // Coupon and register give four cases. An order of this register without a coupon leaves the
  // question empty and goes on without asking; the other three ask, and each has its own text for
  // the log.
  if (comCupom && mesmoCaixa) {
    pergunta = QStringLiteral("O pedido ") + digitado +
               QStringLiteral(
                   " já foi efetuado cupom, deseja gerar um novo pedido e novo cupom a partir deste "
                   "pedido?");
    auditoria = QStringLiteral("Transformação de uma venda já feita no balcão para uma nova venda no balcão");
  } else if (comCupom) {
    pergunta = QStringLiteral("O pedido ") + digitado + QStringLiteral(" pertence ao caixa ") + caixaPedido +
               QStringLiteral(" , e o caixa atual é o ") + caixaAtual +
               QStringLiteral(" e já foi efetuado cupom deste pedido. Deseja continuar assim mesmo?");
    auditoria = QStringLiteral("Transformação de uma venda já feita no balcão do caixa ") + caixaPedido +
                QStringLiteral(" para venda balcão no caixa ") + caixaAtual;
  } else if (!mesmoCaixa) {
    pergunta = QStringLiteral("O pedido ") + digitado + QStringLiteral(" pertence ao caixa ") + caixaPedido +
               QStringLiteral(" , e o caixa atual é o ") + caixaAtual +
               QStringLiteral(" . Deseja continuar assim mesmo?");
    auditoria = QStringLiteral("Transformação da venda em orçamento do caixa ") + caixaPedido +
                QStringLiteral(" para venda balcão no caixa ") + caixaAtual;
  }
  if (!pergunta.isEmpty()) {
    vd::inputGate().unblock();
    // A refusal stops here, before anything is logged, sold or deleted.
    if (!::funcoes::PerguntaSimNao(kTitulo, pergunta, vd::MsgDlgType::Confirmation, true)) return reinicia(true);
    // Logged under the customer that was on screen, because the order's customer is taken over
    // only below.
    if (gravacao) gravacao->LogOperacao(*this, digitado, clienteTela, auditoria, QStringLiteral("Venda Balcão"));
  }

  // The stored order's customer becomes the sale's.
  const QString clientePedido = texto(*pedido, "PEDV_CLIENTE");
  // Builds the name as shown: the registered name, then " - " and the dependant if there is one,
  // then the customer type in brackets.
  auto mostraCliente = [&](const Row& cli) {
    QString nome = texto(cli, "CLI_RAZAO");
    if (!sale.NomeDependente.trimmed().isEmpty()) nome += QStringLiteral(" - ") + sale.NomeDependente;
    if (!texto(cli, "CLI_TIPOCLIENTE").isEmpty()) nome += u'(' + texto(cli, "CLI_TIPOCLIENTE") + u')';
    PCliente->setText(nome);
  };
  const auto cliente = db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                        {{"C", clientePedido}});
  if (!cliente) {
    mensagem(QStringLiteral("Cliente não encontrado !"));
    VPedv_Cliente->setText(clienteTela);
    // The earlier customer's name is shown again only if that customer can still be found; the
    // code goes back in any case.
    if (const auto anterior = clienteDoItem(clienteTela)) mostraCliente(*anterior);
    return reinicia(false);
  }
  VPedv_Cliente->setText(clientePedido);
  mostraCliente(*cliente);

  // The items, each recorded as the operator would enter it, at its stored price.
  const auto linhas = itensDoPedidoRetomado();
  for (const Row& l : linhas) {
    // Rows skipped here are still in linhas, so EncerraPedidoRetomado can decide about them later.
    if (!deveRevender(l)) continue;
    VendeItemCtrlOFB(l);
    AtualizaTotais();
  }

  // The order's discount or surcharge carries over to the sale.
  const QString rotulo = Label37->text();
  const bool acrescimo = rotulo == u"Acréscimo(%)" || rotulo == u"Acréscimo(R$)";
  // The order stores a surcharge as a negative figure, while a surcharge field shows it as
  // positive: -5 under "Acréscimo(%)" becomes 5.00, and 10 under "Desconto(%)" stays 10.00.
  const double sinal = acrescimo ? -1 : 1;
  const double valor = rotulo == u"Acréscimo(%)" || rotulo == u"Desconto(%)"
                           ? numero(*pedido, "PEDV_PORDESCONTO") * sinal
                           : numero(*pedido, "PEDV_VLRDESCONTO") * sinal;
  VPedv_PorDesconto->setText(vd::formatFloat(u"0.00", valor));
  VPedv_PorDesconto->setEnabled(true);
  // Called directly, as though the operator had entered the payment field, once the discount is in
  // place.
  VPedvv_CobrancaEnter();

  // Runs only after all items were sold, so a stored order is not deleted or recalculated before
  // its goods are in the new sale.
  EncerraPedidoRetomado(linhas);

  // Written under the number of the new order, with the typed number as its origin.
  if (gravacao)
    gravacao->LogOperacao(*this, sale.NumeroPedido, VPedv_Cliente->text().trimmed(),
                          QStringLiteral("Emissão do Pedido num. ") + sale.NumeroPedido +
                              QStringLiteral(", com origem do Orçamento num. ") + digitado +
                              QStringLiteral(" e exclusão deste Orçamento (Opção Ctrl+O)"),
                          QStringLiteral("Venda Balcão "));
  // Cleared last, since closing the stored order reads this number.
  sale.PedidoRetomado.clear();
  GroupBox2->setTitle(kCaptionProdutos);
  TrataCabecalho(QStringLiteral("PRODUTO"));
  VPedvi_Produto->setFocus();
}

}  // namespace riziza
