/*
 * Turns an order into a prepared report, with amounts formatted as text before they reach the
 * template. Four tables are built, for the heading, items, totals and instalments, and handed over
 * under fixed dataset names. Item prices and totals, freight and discount are multiplied by the
 * order's correction factor, while instalments print as stored. TotaisPedido reads the order and
 * its items again by itself, so it can be used without preparing the report, and both functions
 * must apply the factor alike to agree.
 */
#include "riziza/printouts/pedidovendas.h"

#include "platform/core/format.h"
#include "platform/report/templatefile.h"
#include "riziza/printouts/impressaomodelo.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

// A row that was not found reads as empty text, so a missing company, customer or representative
// prints blank instead of stopping the report.
QString t(const std::optional<Row>& r, const char* c) {
  return r ? asText(r->value(QLatin1String(c))) : QString();
}
double n(const Row& r, const char* c) {
  return r.value(QLatin1String(c)).toDouble();
}

std::optional<Row> pedidoDe(const Database& db, const QString& empresa, const QString& pedido) {
  return db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
                        {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}});
}

// Shared by the totals and the printed lines, so both work on the same set of items.
std::vector<Row> itens(const Database& db, const QString& empresa, const QString& pedido) {
  return db.select(QStringLiteral("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N "
                                  "ORDER BY PEDVI_SEQUENCIA"),
                   {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}});
}

// A missing order, or a factor of zero, counts as 1; otherwise the amounts would print as zero. A
// factor of 1.1 turns an item of 100 into 110.
double correcao(const std::optional<Row>& pedido) {
  const double c = pedido ? pedido->value(QStringLiteral("PEDV_CORRECAO")).toDouble() : 0;
  return c == 0 ? 1 : c;
}

QString valor(double v) {
  return vd::formatFloat(u",0.00", v);
}

// "(" + description + ")" of the item's size or colour, empty without a graded product.
QString gradeCor(const Database& db, const Row& item, const char* coluna, const char* tabela, const char* prefixo) {
  // Works in two steps: the item's company and bar code find the graded product, whose coluna
  // holds a code, and that code is then looked up in tabela. The prefix builds the column names
  // there: GRG with GRADEG reads GRG_DESCRICAO by GRG_EMPRESA and GRG_CODIGO. These names are
  // joined into the SQL, so they must be constants of the code.
  const auto g = db.selectFirst(QString::fromLatin1(coluna),
                                QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_CODIGOBARRAS = :B"),
                                {{QStringLiteral("E"), item.value(QStringLiteral("PEDVI_EMPRESA"))},
                                 {QStringLiteral("B"), item.value(QStringLiteral("PEDVI_CODIGOBARRA"))}});
  if (!g || t(g, coluna).isEmpty()) return {};
  const QString p = QString::fromLatin1(prefixo);
  const auto d = db.selectFirst(
      p + QStringLiteral("_DESCRICAO"),
      QStringLiteral("FROM ") + QString::fromLatin1(tabela) + QStringLiteral(" WHERE ") + p +
          QStringLiteral("_EMPRESA = :E AND ") + p + QStringLiteral("_CODIGO = :C"),
      {{QStringLiteral("E"), item.value(QStringLiteral("PEDVI_EMPRESA"))}, {QStringLiteral("C"), t(g, coluna)}});
  // A code without an entry in the size or colour table prints nothing, not even the brackets.
  return d ? QStringLiteral("(") + asText(d->value(p + QStringLiteral("_DESCRICAO"))) + QStringLiteral(")") : QString();
}

// The complement texts of an item with an observation, each followed by a blank.
QString complemento(const Database& db, const Row& item) {
  // The item's own observation acts as the switch: while it is blank, complement rows are not read
  // even if they exist.
  if (asText(item.value(QStringLiteral("PEDVI_OBS"))).trimmed().isEmpty()) return {};
  QString c;
  // The sequence is part of the search because the same product may stand on several items of the
  // order.
  for (const Row& r :
       db.select(QStringLiteral("SELECT PEDVIC_DESCRICAO FROM PEDIVEICOMP WHERE PEDVIC_EMPRESA = :E AND "
                                "PEDVIC_NUMEROPED = :N AND PEDVIC_PRODUTO = :P AND PEDVIC_SEQUENCIA = :S ORDER BY "
                                "PEDVIC_ORDEM"),
                 {{QStringLiteral("E"), item.value(QStringLiteral("PEDVI_EMPRESA"))},
                  {QStringLiteral("N"), item.value(QStringLiteral("PEDVI_NUMEROPED"))},
                  {QStringLiteral("P"), item.value(QStringLiteral("PEDVI_PRODUTO"))},
                  {QStringLiteral("S"), item.value(QStringLiteral("PEDVI_SEQUENCIA"))}}))
    c += asText(r.value(QStringLiteral("PEDVIC_DESCRICAO"))) + u' ';
  return c;
}

}  // namespace

TotaisPedidoVendas TotaisPedido(const Database& db, const QString& empresa, const QString& pedido) {
  const auto ped = pedidoDe(db, empresa, pedido);
  const double k = correcao(ped);
  TotaisPedidoVendas r;
  for (const Row& i : itens(db, empresa, pedido)) {
    // Amounts are summed unrounded; rounding happens only when they are formatted.
    r.subtotal += n(i, "PEDVI_VALORTOTAL") * k;
    // The tax is a percentage of the corrected total: 200 with factor 1.1 and 5 percent gives 220
    // * 5 / 100 = 11.
    r.ipi += n(i, "PEDVI_VALORTOTAL") * k * n(i, "PEDVI_IPI") / 100;
  }
  // The freight counts, and shows, only when it is charged on the order.
  if (ped && t(ped, "PEDV_TIPOFRETE") == u"True") r.frete = n(*ped, "PEDV_VLRFRETE") * k;
  if (ped) r.desconto = n(*ped, "PEDV_VLRDESCONTO") * k;
  // With a subtotal of 220, tax 11, freight 11 and discount 22, the total is 220. The discount is
  // stored positive and subtracted here.
  r.total = r.subtotal + r.ipi + r.frete - r.desconto;
  return r;
}

vd::report::PreparedReport PreparaPedidoVendas(const Database& db, const QString& empresa, const QString& pedido) {
  const auto ped = pedidoDe(db, empresa, pedido);
  const double k = correcao(ped);
  const auto emp = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                  {{QStringLiteral("E"), empresa}});
  const auto cli = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                  {{QStringLiteral("C"), t(ped, "PEDV_CLIENTE")}});
  const auto rep = db.selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                                  {{QStringLiteral("C"), t(ped, "PEDV_REPRESENTANTE")}});
  const auto inf = db.selectFirst(QStringLiteral("MASCVALORPRO"), QStringLiteral("FROM INF_CLIENTE"));
  // Three decimals only for the value 3; another value, or no row at all, gives two.
  const QString mascara = inf && inf->value(QStringLiteral("MASCVALORPRO")).toInt() == 3 ? QStringLiteral(",0.000")
                                                                                         : QStringLiteral(",0.00");

  // Exactly one row is added even when the order is not found. Values are matched to these names
  // by position, so a new field needs its value at the same place in addRow.
  auto cabecalho = std::make_shared<vd::report::TableData>(
      QStringList{QStringLiteral("EMP_DESCRICAO"), QStringLiteral("EMPRESA"), QStringLiteral("PEDV_NUMERO"),
                  QStringLiteral("REP_NOME"), QStringLiteral("PEDV_DATA"), QStringLiteral("PEDV_CLIENTE"),
                  QStringLiteral("CLI_RAZAO"), QStringLiteral("TELEFONE"), QStringLiteral("ENDERECO"),
                  QStringLiteral("EMP_MENSAGEM")});
  cabecalho->addRow(
      {t(emp, "EMP_DESCRICAO"),
       t(emp, "EMP_ENDERECO") + QStringLiteral(", ") + t(emp, "EMP_NUMERO") + QStringLiteral(" - CEP ") +
           t(emp, "EMP_CEP") + QStringLiteral(" - ") + t(emp, "EMP_CIDADE") + QStringLiteral(" (") +
           t(emp, "EMP_ESTADO") + QStringLiteral(") Fone/Fax ") + t(emp, "EMP_TELEFONE") + u'/' + t(emp, "EMP_FAX"),
       t(ped, "PEDV_NUMERO"), t(rep, "REP_NOME"),
       ped ? asDate(ped->value(QStringLiteral("PEDV_DATA"))).toString(QStringLiteral("dd/MM/yyyy")) : QString(),
       t(ped, "PEDV_CLIENTE"), t(cli, "CLI_RAZAO"), ::funcoes::MascaraTelefone(t(cli, "CLI_TELEFONE")),
       t(cli, "CLI_ENDERECO") + QStringLiteral(", ") + t(cli, "CLI_NUMERO") + QStringLiteral("  ") +
           t(cli, "CLI_BAIRRO") + QStringLiteral(" - ") + t(cli, "CLI_CIDADE") + u'-' + t(cli, "CLI_ESTADO"),
       t(emp, "EMP_MENSAGEM")});

  auto linhas = std::make_shared<vd::report::TableData>(QStringList{
      QStringLiteral("PRODUTO"), QStringLiteral("QTDE"), QStringLiteral("UNIDADE"), QStringLiteral("DESCRICAO"),
      QStringLiteral("TAMANHO"), QStringLiteral("COR"), QStringLiteral("UNITARIO"), QStringLiteral("TOTAL"),
      QStringLiteral("COMPLEMENTO"), QStringLiteral("CHAVE")});
  // Kept in a variable because the last item is recognised by its address: the loop must run by
  // reference over this same vector. back() is reached only inside the loop, so an empty order
  // does not touch it.
  const auto todos = itens(db, empresa, pedido);
  for (const Row& i : todos) {
    const auto pro = db.selectFirst(QStringLiteral("PRO_UNIDADE, PRO_DESCRICAO"),
                                    QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                                    {{QStringLiteral("E"), i.value(QStringLiteral("PEDVI_EMPRESA"))},
                                     {QStringLiteral("C"), i.value(QStringLiteral("PEDVI_PRODUTO"))}});
    // The last column is "1" on the final item and empty before it: three items give empty, empty,
    // "1". Totals and instalments carry the same "1" in their CHAVE. Quantity, unit price and
    // total are separate texts, and the printed total is the stored one times the factor, not
    // quantity times the rounded price.
    linhas->addRow({asText(i.value(QStringLiteral("PEDVI_PRODUTO"))), vd::formatFloat(u"0.000", n(i, "PEDVI_QTDE")),
                    t(pro, "PRO_UNIDADE"), t(pro, "PRO_DESCRICAO"), gradeCor(db, i, "PRG_GRADE", "GRADEG", "GRG"),
                    gradeCor(db, i, "PRG_COR", "CORG", "CRG"), vd::formatFloat(mascara, n(i, "PEDVI_VALORUNIT") * k),
                    valor(n(i, "PEDVI_VALORTOTAL") * k), complemento(db, i),
                    // The totals and instalments hang under the last item.
                    &i == &todos.back() ? QStringLiteral("1") : QString()});
  }

  auto parcelas = std::make_shared<vd::report::TableData>(QStringList{
      QStringLiteral("VENCIMENTO"), QStringLiteral("COBRANCA"), QStringLiteral("VALOR"), QStringLiteral("CHAVE")});
  for (const Row& p : db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND "
                                               "PEDVV_NUMEROPED = :N ORDER BY PEDVV_VENCDATA, PEDVV_DOCTO"),
                                {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}}))
    parcelas->addRow({asDate(p.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy")),
                      asText(p.value(QStringLiteral("PEDVV_COBRANCA"))),
                      vd::formatFloat(u"#,#0.00", n(p, "PEDVV_VALOR")), QStringLiteral("1")});

  // The totals print once, after the last item, and only for an order with instalments.
  const TotaisPedidoVendas s = TotaisPedido(db, empresa, pedido);
  auto totais = std::make_shared<vd::report::TableData>(
      QStringList{QStringLiteral("SUBTOTAL"), QStringLiteral("ROTULO_IPI"), QStringLiteral("IPI"),
                  QStringLiteral("ROTULO_FRETE"), QStringLiteral("FRETE"), QStringLiteral("ROTULO_DESCONTO"),
                  QStringLiteral("DESCONTO"), QStringLiteral("TOTAL"), QStringLiteral("CHAVE")});
  // A zero amount blanks the label along with the value, so no "Frete:" stands without a figure.
  const auto par = [](double v, const char* rotulo) {
    return std::pair<QString, QString>(v != 0 ? QString::fromUtf8(rotulo) : QString(), v != 0 ? valor(v) : QString());
  };
  // Without instalments the totals table stays without rows, though it is still registered below
  // under its name.
  if (parcelas->rowCount() > 0) {
    const auto [ri, vi] = par(s.ipi, "I.P.I.:");
    const auto [rf, vf] = par(s.frete, "Frete:");
    const auto [rd, vdsc] = par(s.desconto, "Desconto:");
    totais->addRow({valor(s.subtotal), ri, vi, rf, vf, rd, vdsc, valor(s.total), QStringLiteral("1")});
  } else {
    parcelas = std::make_shared<vd::report::TableData>(parcelas->fields());
  }

  vd::report::ReportContext ctx;
  // The dataset names are the link to the template, so a rename here has to be made in PedidoB.fr3
  // as well.
  ctx.addDataset(QStringLiteral("PEDIDO"), cabecalho);
  ctx.addDataset(QStringLiteral("ITENS"), linhas);
  ctx.addDataset(QStringLiteral("TOTAIS"), totais);
  ctx.addDataset(QStringLiteral("PARCELAS"), parcelas);
  return vd::report::prepare(vd::report::loadTemplate(CaminhoModelo(QStringLiteral("PedidoB.fr3"))), ctx);
}

}  // namespace riziza::impressao
