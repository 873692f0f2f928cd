// The sale list (the lines of each recorded item) and the money panels of the sale.
#include "platform/core/currency.h"
#include "platform/core/format.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/produtos.h"

namespace riziza {

using namespace itens;

namespace {

// Pads up to width n. Text that is already as wide or wider gets no padding and is not cut, so a
// long code or description pushes the later columns to the right.
QString espacos(int n, const QString& x) {
  return QString(std::max<qsizetype>(0, n - x.size()), u' ');
}
QString aDireita(const QString& x, int n) {
  return espacos(n, x) + x;
}

}  // namespace

// Writes one recorded item to MemItens. Code, sequence and recorded values come from linha, but
// the quantity, its sign and the running total come from the entry fields, so these must still
// hold the item when this runs.
void TFVendaRiziza::InsItem(const ItemGravado& linha) {
  const QString digitado = VPedvi_Produto->text().trimmed();
  const bool cancelamento = screen.ModoCancelamento;
  const double qtdeTela = valorCampo(VPedvi_Qtde);

  // Description and code; a grade item adds its size and colour.
  QString descricao = linha.Descricao;
  const QString codigo = linha.CodigoBarra;
  // With the product field empty there is no grade lookup and the recorded description stands as
  // it is.
  const auto grade = digitado.isEmpty() ? std::nullopt : gradeDoItem(digitado);
  if (grade) {
    const auto g = db().selectFirst(QStringLiteral("GRG_DESCRICAO"),
                                    QStringLiteral("FROM GRADEG WHERE GRG_EMPRESA = :E AND GRG_CODIGO = :C"),
                                    {{"E", sessao().Empresa}, {"C", itens::texto(*grade, "PRG_GRADE")}});
    const QString prg = itens::texto(*grade, "PRG_DESCRICAO");
    const QString tamanho = g ? QStringLiteral(" (") + itens::texto(*g, "GRG_DESCRICAO") + u')' : QString();
    // The recorded description wins over the grade's own, which serves only when the recorded one
    // is blank. The size follows in brackets either way.
    descricao = (linha.Descricao.trimmed().isEmpty() && !prg.isEmpty() ? prg : linha.Descricao) + tamanho;
    if (!itens::texto(*grade, "PRG_COR").isEmpty()) {
      const auto c = db().selectFirst(QStringLiteral("CRG_DESCRICAO"),
                                      QStringLiteral("FROM CORG WHERE CRG_EMPRESA = :E AND CRG_CODIGO = :C"),
                                      {{"E", sessao().Empresa}, {"C", itens::texto(*grade, "PRG_COR")}});
      if (c) descricao += QStringLiteral(" (") + itens::texto(*c, "CRG_DESCRICAO") + u')';
    }
  }

  // The discount shown under the item: the covenant's and the birthday's, or the difference to the
  // registered price when the installation prints the item discount.
  QString d;
  // A promotional price, when there is one, is the base for both the covenant and the birthday
  // percentage.
  const double base = item.ValorPromocao != 0 ? item.ValorPromocao : item.ProValorVista;
  const QString cliente = VPedv_Cliente->text().trimmed();
  if (item.ProBloqueiaDesconto != u"True") {
    double e = 0;
    if (item.ProDesctoConv == u"True") {
      const auto clicom = db().selectFirst(QStringLiteral("CLI_CONVENIO"),
                                           QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"), {{"C", cliente}});
      const QString convenio = clicom ? itens::texto(*clicom, "CLI_CONVENIO") : QString();
      const auto conv = convenio.isEmpty() ? std::nullopt
                                           : db().selectFirst(QStringLiteral("CONV_DESCONTOVISTA"),
                                                              QStringLiteral("FROM CONVENIO WHERE CONV_CODIGO = :C"),
                                                              {{"C", convenio}});
      if (conv && numero(*conv, "CONV_DESCONTOVISTA") != 0) {
        // The discount is rounded per unit before it is multiplied by the quantity: 10% on a base
        // of 20.00 gives e = 2.00, and three units make d = -6.00.
        e = Arredonda(numero(*conv, "CONV_DESCONTOVISTA") * base / 100, 2);
      } else if (conv) {
        // A covenant whose own percentage is zero falls back to the percentage it sets for the
        // product's group.
        const auto g =
            db().selectFirst(QStringLiteral("CONVG_DESCONTO"),
                             QStringLiteral("FROM CONVENIOGRUPO WHERE CONVG_CONVENIO = :C AND CONVG_GRUPO = :G"),
                             {{"C", convenio}, {"G", item.ProGrupo}});
        if (g) e = Arredonda(numero(*g, "CONVG_DESCONTO") * base / 100, 2);
      }
      if (e != 0) d = vd::formatFloat(u"0.00", e * qtdeTela * -1);
    }
    const auto cli = clienteDoItem(cliente);
    const double pa = vd::strToFloat(::funcoes::LeParametroG(QStringLiteral("4.18.279"))).value_or(0);
    if (pa > 0 && cli && aniversariante(*cli, QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy")))) {
      if (!d.isEmpty()) {
        // The birthday percentage applies to the price already reduced by the covenant. With base
        // 20.00, e = 2.00 and pa = 5, c is 0.90; three units give -2.70, which joins the earlier
        // -6.00 to make -8.70.
        const double c = Arredonda(pa * (base - e) / 100, 2);
        d = vd::formatFloat(u"0.00", c * qtdeTela * -1 + vd::strToFloat(d).value_or(0));
      } else {
        d = vd::formatFloat(u"0.00", Arredonda(pa * base / 100, 2) * qtdeTela * -1);
      }
    }
  }
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.238"), QStringLiteral("Sim"))) {
    // This parameter replaces whatever was worked out above. Prices are compared as two-decimal
    // text, so a difference that rounds away leaves no discount line. Registered at 10.00 and sold
    // at 9.50, two units give -1.00; sold at 11.00 they give 2.00, a surcharge.
    d.clear();
    const double unit = valorCampo(VPedvi_ValorUnit);
    if (vd::formatFloat(u"0.00", item.ProValorVista) != vd::formatFloat(u"0.00", unit))
      d = vd::formatFloat(u"0.00", (unit - item.ProValorVista) * qtdeTela);
  }

  // Quantity, unit price, total and sequence.
  const QString casas = ::funcoes::LeParametroG(QStringLiteral("4.18.090"));
  const QString mascaraQtde = casas == u"2"   ? QStringLiteral("#0.00")
                              : casas == u"3" ? QStringLiteral("#0.000")
                              : casas == u"4" ? QStringLiteral("#0.0000")
                                              : QStringLiteral("#0.0");
  QString q = vd::formatFloat(mascaraQtde, cancelamento ? -qtdeTela : qtdeTela);
  // The test is on the formatted text, so a quantity that is empty on screen or rounds to zero
  // under the mask is replaced by the recorded one.
  if (vd::strToFloat(q).value_or(0) == 0) q = vd::formatFloat(mascaraQtde, linha.Qtde);
  q = aDireita(q, 9);
  const auto inf = linhaParametros("INF_CLIENTE");
  const int mascVal = inf ? static_cast<int>(numero(*inf, "MASCVALORPRO")) : 0;
  const QString mascaraPreco = mascVal == 2   ? QStringLiteral("0.00")
                               : mascVal == 3 ? QStringLiteral("0.000")
                               : mascVal == 4 ? QStringLiteral("0.0000")
                                              : QString();
  // A MASCVALORPRO other than 2, 3 or 4 leaves the mask empty, and the price column is then blank.
  auto preco = [&](double v) { return mascaraPreco.isEmpty() ? QString() : vd::formatFloat(mascaraPreco, v); };
  QString p;
  if (sale.IdTabelaPreco <= 0) {
    // With a discount the line shows the price before it, promotional or registered, because the
    // discount gets a line of its own below.
    if (!d.isEmpty())
      p = item.ValorPromocao != 0 ? aDireita(preco(item.ValorPromocao), 8) : preco(item.ProValorVista);
    else
      p = aDireita(preco(linha.ValorUnit), 8);
  } else {
    // Under a price table no discount line is printed, and the price on screen also becomes the
    // item's ProValorVista from here on.
    d.clear();
    item.ProValorVista = valorCampo(VPedvi_ValorUnit);
    p = preco(item.ProValorVista);
  }
  p += QStringLiteral(" = ");
  const double desconto = vd::strToFloat(d).value_or(0);
  // A discount is negative, so subtracting it restores the total before discount: 51.30 recorded
  // with d = -8.70 shows 60.00 here, and 51.30 closes the discount line.
  const QString t =
      aDireita(vd::formatFloat(u",0.00", d.isEmpty() ? linha.ValorTotal : linha.ValorTotal - desconto), 11);
  const QString s = vd::formatFloat(u"000", linha.Sequencia);

  const QString modo = ::funcoes::LeParametroG(QStringLiteral("4.18.291"));
  const QString valores = q + espacos(9, q) + QStringLiteral(" x ") + p + espacos(9, p) + t + espacos(11, t);
  if (modo == u"Sim, Complementar" && item.ProAlteraNomeProdVenda == u"True") {
    MemItens->appendPlainText(codigo + espacos(13, codigo) + u' ' + descricao + espacos(25, descricao) + valores);
    MemItens->appendPlainText(item.DescricaoAlterada);
  } else if (modo == u"Sim, Alterar" && item.ProAlteraNomeProdVenda == u"True") {
    MemItens->appendPlainText(codigo + espacos(13, codigo) + u' ' + item.DescricaoAlterada + valores);
  } else {
    // Items whose name may not be altered also come here, whatever the mode. This is the only
    // layout that prints the sequence, and the values take a second line.
    MemItens->appendPlainText(s + u' ' + codigo + espacos(13, codigo) + u' ' + descricao + espacos(21, descricao));
    MemItens->appendPlainText(QStringLiteral("   ") + valores);
  }
  if (!d.isEmpty()) {
    const QString t2 = aDireita(vd::formatFloat(u",0.00", linha.ValorTotal), 11);
    // A negative d already carries its minus sign; only a surcharge needs its plus added.
    const QString inicio = desconto > 0 ? QStringLiteral("acréscimo +") + d : QStringLiteral("desconto ") + d;
    // The width matches the layout so that the final total ends the line at the right. In the 35
    // layout, "desconto -8.70" takes 14 characters and the total 11, which leaves a gap of 10.
    const int largura = modo == u"Não" ? 35 : 54;
    MemItens->appendPlainText(inicio + QString(std::max<qsizetype>(0, largura - inicio.size() - t2.size()), u' ') + t2);
  }
  if (modo == u"Não") MemItens->appendPlainText(QString(37, u'-'));
  const double totalTela = valorCampo(VPedvi_ValorTotal);
  // A cancellation takes the total on screen back out of the running total of the list.
  sale.TotalItensLista += cancelamento ? -totalTela : totalTela;
}

TFVendaRiziza::SomasPedido TFVendaRiziza::LeSomasPedido() {
  SomasPedido s;
  const QString pedido = sale.NumeroPedido.trimmed();
  // Without a real order number nothing is queried, and lido stays false so that MostraTotais
  // starts from zero.
  if (pedido.isEmpty() || pedido == u"000000") return s;
  // Items, their sum, the header's discount, the payments and those paid in cash in one statement: this runs at
  // every product. The items and the payments are summed side by side, each payment once with its form (the
  // description is the form's key), and the header is joined by its key: so planned, the statement takes the
  // engine half the work of one with a subquery for each figure. A payment whose form is not registered is a term
  // payment.
  const auto r = db().selectFirst(
      QStringLiteral("I.ITENS, I.TOTAL, PEDV_VLRDESCONTO, V.PAGO, V.VISTA"),
      QStringLiteral(
          "FROM (SELECT COUNT(*) AS ITENS, SUM(PEDVI_VALORTOTAL) AS TOTAL FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND "
          "PEDVI_NUMEROPED = :P) I "
          "CROSS JOIN (SELECT SUM(PEDVV_VALOR) AS PAGO, SUM(CASE WHEN COB_TIPOCOB = 'AV' THEN PEDVV_VALOR END) AS VISTA "
          "FROM PEDIVEV LEFT JOIN COBRA ON COB_DESCRICAO = PEDVV_COBRANCA WHERE PEDVV_EMPRESA = :E AND "
          "PEDVV_NUMEROPED = :P) V "
          "LEFT JOIN PEDIVE ON PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
      {{"E", sessao().Empresa}, {"P", pedido}});
  if (!r) return s;
  // The sums return one row even for an order without items, and the header is only left-joined,
  // so an order whose header is not there yet still counts as read.
  s.lido = true;
  s.itens = static_cast<int>(numero(*r, "ITENS"));
  s.total = vd::Currency::fromDouble(numero(*r, "TOTAL"));
  s.desconto = vd::roundDecimalText(numero(*r, "PEDV_VLRDESCONTO"), 2);
  s.vista = vd::Currency::fromDouble(numero(*r, "VISTA"));
  // Term payments are whatever was paid and not matched as cash: 100.00 paid with 60.00 in cash
  // leaves 40.00.
  s.prazo = vd::Currency::fromDouble(numero(*r, "PAGO")) - s.vista;
  return s;
}

// Reads the stored order afresh, so it belongs after an item is recorded; the resale loops call it
// once per item.
void TFVendaRiziza::AtualizaTotais() {
  MostraTotais(LeSomasPedido());
}

void TFVendaRiziza::MostraTotais(const SomasPedido& s) {
  vd::Currency total, saldo;
  if (s.lido) {
    total = saldo = s.total;
    // The balance takes both the sale's own adjustment and the stored discount, then loses the
    // payments: 100.00 with a stored discount of 10.00, no adjustment and 80.00 paid leaves 10.00.
    saldo += sale.AcrescimoDescontoVenda - vd::Currency::fromDouble(s.desconto);
    total -= vd::Currency::fromDouble(s.desconto);
    saldo -= s.vista + s.prazo;
  }
  sale.TrocoVenda = vd::Currency();
  auto mostra = [](QLabel* painel, vd::Currency v) { painel->setText(vd::currToStrF(v, 2, true)); };
  // Once a discount is stored on the header it is already in total, so the sale's adjustment is
  // added only while that discount is zero: 100.00 with an adjustment of -5.00 shows 95.00.
  mostra(PTotal, s.desconto != 0 ? total : total + sale.AcrescimoDescontoVenda);
  mostra(PVista, s.vista);
  mostra(PPrazo, s.prazo);
  mostra(PSaldo, saldo);
  mostra(PDesconto, sale.AcrescimoDescontoVenda);
  sale.ClienteUltimoPedido.clear();
}

}  // namespace riziza
