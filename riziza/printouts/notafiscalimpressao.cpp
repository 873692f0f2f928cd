/*
 * Builds an invoice as a report, sends it to the output and marks it as printed. The preparation
 * reads the invoice with its due dates and items, works out the totals and formats everything into
 * three datasets: NOTA for the invoice, FORM for the pre-printed form's extra fields and ITENS for
 * the items. The installation's field positions then decide between the plain-paper template and
 * the form template. A missing invoice stops the preparation with an error, while a missing
 * company, operation or carrier row only leaves its values blank. The status changes last, once
 * the output has answered true.
 */
#include "riziza/printouts/notafiscalimpressao.h"

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/report/templatefile.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/printouts/posicoesnf.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

using vd::report::TableData;

QString txt(const Row& r, const char* c) {
  return asText(r.value(QLatin1String(c)));
}
double num(const Row& r, const char* c) {
  return r.value(QLatin1String(c)).toDouble();
}
QString data(const QVariant& v) {
  return asDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}
// The leading comma in the pattern asks for thousands separators, so 1234.5 is grouped and gets
// two decimals.
QString valor(double v) {
  return vd::formatFloat(u",0.00", v);
}
// Blank parts are dropped and the others trimmed, so no separator is doubled or left at an end: "A
// ", "" and "B" joined by a space give "A B".
QString juntaNaoVazios(const QStringList& partes, const QString& separador) {
  QStringList v;
  for (const QString& p : partes)
    if (!p.trimmed().isEmpty()) v << p.trimmed();
  return v.join(separador);
}

}  // namespace

// Gives width and height in millimetres for a paper name, A4 being 210 by 297. The lookup is
// case-sensitive, and a name outside the table gets the Letter size.
QSizeF PapelNotaFiscal(const QString& nome) {
  static const QHash<QString, QSizeF> kPapeis = {{QStringLiteral("Letter"), {215.9, 279.4}},
                                                 {QStringLiteral("LetterSmall"), {215.9, 279.4}},
                                                 {QStringLiteral("Tabloid"), {279.4, 431.8}},
                                                 {QStringLiteral("Ledger"), {431.8, 279.4}},
                                                 {QStringLiteral("Legal"), {215.9, 355.6}},
                                                 {QStringLiteral("Statement"), {139.7, 215.9}},
                                                 {QStringLiteral("Executive"), {184.2, 266.7}},
                                                 {QStringLiteral("A3"), {297, 420}},
                                                 {QStringLiteral("A4"), {210, 297}},
                                                 {QStringLiteral("A4Small"), {210, 297}},
                                                 {QStringLiteral("A5"), {148, 210}},
                                                 {QStringLiteral("B4"), {250, 354}},
                                                 {QStringLiteral("B5"), {182, 257}},
                                                 {QStringLiteral("Folio"), {215.9, 330.2}},
                                                 {QStringLiteral("Quarto"), {215, 275}},
                                                 {QStringLiteral("qr10X14"), {254, 355.6}},
                                                 {QStringLiteral("qr11X17"), {279.4, 431.8}},
                                                 {QStringLiteral("Note"), {215.9, 279.4}},
                                                 {QStringLiteral("Env9"), {98.4, 225.4}},
                                                 {QStringLiteral("Env10"), {104.8, 241.3}},
                                                 {QStringLiteral("Env11"), {114.3, 263.5}},
                                                 {QStringLiteral("Env12"), {120.7, 279.4}},
                                                 {QStringLiteral("Env14"), {127, 292.1}},
                                                 {QStringLiteral("CSheet"), {431.8, 558.8}},
                                                 {QStringLiteral("DSheet"), {558.8, 863.6}},
                                                 {QStringLiteral("ESheet"), {863.6, 1117.6}}};
  // An empty QSizeF is not valid, which tells PreparaNotaFiscal to keep the page size of the
  // template itself.
  if (nome == u"Custom") return {};
  return kPapeis.value(nome, kPapeis.value(QStringLiteral("Letter")));
}

// Throws ReportError when company, number and type match no invoice. The values are turned into
// text here, so the templates receive them already formatted.
vd::report::PreparedReport PreparaNotaFiscal(const Database& db, const QString& empresa, const QString& numero,
                                             const QString& tipo, const QString& papel) {
  // The same three values bind the invoice, due-date and item queries, so their placeholders must
  // keep the names E, N and T.
  const QVariantMap chave{{QStringLiteral("E"), empresa}, {QStringLiteral("N"), numero}, {QStringLiteral("T"), tipo}};
  const auto nf =
      db.selectFirst(QStringLiteral("*"),
                     QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"), chave);
  if (!nf) throw vd::report::ReportError(QStringLiteral("Nota Fiscal Nº %1 (%2) não encontrada.").arg(numero, tipo));
  // An unknown company becomes an empty Row, so that the reads below need no test of their own.
  const Row emp = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                 {{QStringLiteral("E"), empresa}})
                      .value_or(Row());
  const Row& n = *nf;

  // The due dates are kept twice: as text for the single VENCIMENTOS field, which takes all of
  // them, and as rows for the six numbered slots of the form. The query's order by date makes DUP1
  // the earliest.
  QStringList vencimentos;
  std::vector<Row> duplicatas;
  for (const Row& v :
       db.select(QStringLiteral("SELECT NFV_DOCTO, NFV_VENCDATA, NFV_VALOR FROM NFVENCS WHERE NFV_EMPRESA "
                                "= :E AND NFV_NF = :N AND NFV_TIPO = :T ORDER BY NFV_VENCDATA, NFV_DOCTO"),
                 chave)) {
    duplicatas.push_back(v);
    vencimentos << txt(v, "NFV_DOCTO") + QStringLiteral("  ") + data(v.value(QStringLiteral("NFV_VENCDATA"))) +
                       QStringLiteral("  ") + valor(num(v, "NFV_VALOR"));
  }

  // Values are matched to these names by position, so a column added here needs its value at the
  // same place in the addRow of the loop.
  auto itens = std::make_shared<TableData>(QStringList{"PRODUTO", "DESCRICAO", "CLASFIS", "SITUACAO", "UNIDADE", "QTDE",
                                                       "UNITARIO", "TOTAL", "ICMS", "IPI", "NATUREZA", "TOTALIPI"});
  // Summed from the raw numbers, before formatting. Only items with an ICMS rate above zero enter
  // the base: an item of 100 at 18% and one of 50 at 0% give products of 150 and a base of 100.
  double produtos = 0, ipi = 0, baseIcms = 0;
  for (const Row& i : db.select(QStringLiteral("SELECT * FROM NFITENS WHERE NFI_EMPRESA = :E AND NFI_CODIGO = :N AND "
                                               "NFI_TIPO = :T ORDER BY NFI_SEQI"),
                                chave)) {
    const double total = num(i, "NFI_VLRTOTAL");
    produtos += total;
    ipi += num(i, "NFI_TOTALIPI");
    if (num(i, "NFI_ALIQUOTAICMS") > 0) baseIcms += total;
    // Quantities get three decimals and unit prices four, while the money totals get two.
    itens->addRow({txt(i, "NFI_PRODUTO"), txt(i, "NFI_DESCRICAO"), txt(i, "NFI_CLASFIS"), txt(i, "NFI_SITUACAO"),
                   txt(i, "NFI_UNIDADE"), vd::formatFloat(u"0.000", num(i, "NFI_QTDE")),
                   vd::formatFloat(u",0.0000", num(i, "NFI_VLRUNIT")), valor(total),
                   vd::formatFloat(u"0.00", num(i, "NFI_ALIQUOTAICMS")),
                   vd::formatFloat(u"0.00", num(i, "NFI_ALIQUOTAIPI")), txt(i, "NFI_NATUREZAOPERACAO"),
                   valor(num(i, "NFI_TOTALIPI"))});
  }

  // The invoice's total: its items, insurance, other charges and IPI, the freight unless the invoice leaves
  // it out, and the tax substitution when the installation works it out.
  const double frete = txt(n, "NF_TIPOFRETE") == u"1" ? 0 : num(n, "NF_VLRFRETE");
  const bool st = ParametroOuVazio(db, QStringLiteral("4.18.112")) == u"Sim";
  // With products 150, insurance 10, other charges 5, IPI 15, freight 20 and substitution 8, the
  // total is 208 when the substitution counts and 200 when it does not. Freight type "1" takes a
  // further 20 off, and the FRETE field then shows zero as well.
  const double total = produtos + num(n, "NF_VALORSEGURO") + num(n, "NF_OUTRASDESPESAS") + ipi + frete +
                       (st ? num(n, "NF_ICMSSUBSTITUICAO") : 0);
  // These 35 names and the values of the addRow below run in the same order; moving one without
  // the other prints values under the wrong field.
  auto nota = std::make_shared<TableData>(
      QStringList{"EMP_RAZAO",   "EMP_ENDERECO", "EMP_CIDADE", "EMP_CNPJ", "EMP_IE",  "NUMERO",     "TIPO",
                  "NATUREZA",    "EMISSAO",      "HORA",       "PEDIDO",   "CLIENTE", "RAZAO",      "ENDERECO",
                  "BAIRRO",      "CEP",          "CIDADE",     "UF",       "CNPJCPF", "IE",         "TELEFONE",
                  "VENCIMENTOS", "BASEICMS",     "VALORICMS",  "BASEST",   "VALORST", "PRODUTOS",   "IPI",
                  "FRETE",       "SEGURO",       "OUTRAS",     "DESCONTO", "TOTAL",   "ADICIONAIS", "CORPO"});
  // What only the pre-printed form prints.
  QStringList extras{"EMP_BAIRROCIDADECEP", "EMP_FONEFAX", "EMP_EMAIL",    "NATUREZADESC", "CFOP",       "NOME",
                     "TRA_RAZAO",           "TRA_CGC",     "TRA_ENDERECO", "TRA_CIDADE",   "TRA_ESTADO", "TRA_IE",
                     "TIPOFRETE",           "PLACA",       "UFPLACA",      "VOLUMES",      "ESPECIE",    "MARCA",
                     "PESOBRUTO",           "PESOLIQUIDO", "RECEBIMENTO"};
  // Adds 18 names, DUP1_NUMERO, DUP1_VENCIMENTO, DUP1_VALOR and so on up to DUP6_VALOR. The loop
  // that fills the slots must follow the same order.
  for (int k = 1; k <= 6; ++k)
    for (const char* c : {"NUMERO", "VENCIMENTO", "VALOR"})
      extras << QStringLiteral("DUP%1_%2").arg(k).arg(QLatin1String(c));
  auto form = std::make_shared<TableData>(extras);
  nota->addRow(
      {txt(emp, "EMP_RAZAO"),
       txt(emp, "EMP_ENDERECO") + QStringLiteral(", ") + txt(emp, "EMP_NUMERO"),
       txt(emp, "EMP_CIDADE") + QStringLiteral(" - ") + txt(emp, "EMP_ESTADO"),
       MascaraCpfCnpj(txt(emp, "EMP_CGC")),
       txt(emp, "EMP_INSCRICAO"),
       txt(n, "NF_NUMERO"),
       txt(n, "NF_TIPO"),
       txt(n, "NF_NATUREZA"),
       data(n.value(QStringLiteral("NF_EMISSAO"))),
       txt(n, "NF_HORAEMISSAO").left(5),
       txt(n, "NF_PEDIDO"),
       txt(n, "NF_CLIENTE"),
       txt(n, "NF_CLIRAZAO"),
       txt(n, "NF_CLIENDERECO"),
       txt(n, "NF_CLIBAIRRO"),
       txt(n, "NF_CLICEP"),
       txt(n, "NF_CLICIDADE"),
       txt(n, "NF_CLIUF"),
       MascaraCpfCnpj(txt(n, "NF_CLICGC")),
       txt(n, "NF_CLIIE"),
       ::funcoes::MascaraTelefone(txt(n, "NF_CLITELEFONE")),
       vencimentos.join(QStringLiteral("     ")),
       valor(baseIcms),
       valor(num(n, "NF_VLRICMS")),
       valor(num(n, "NF_BASEICMSSUBSTITUICAO")),
       valor(num(n, "NF_ICMSSUBSTITUICAO")),
       valor(produtos),
       valor(ipi),
       valor(frete),
       valor(num(n, "NF_VALORSEGURO")),
       valor(num(n, "NF_OUTRASDESPESAS")),
       valor(num(n, "NF_VLRDESCONTO")),
       valor(total),
       juntaNaoVazios({txt(n, "NF_ADICIONAIS"), txt(n, "NF_ADICIONAIS2"), txt(n, "NF_ADICIONAIS3")},
                      QStringLiteral(" ")),
       juntaNaoVazios({txt(n, "NF_ADICIONAISCORPO"), txt(n, "NF_ADICIONAISCORPO2"), txt(n, "NF_ADICIONAISCORPO3")},
                      QStringLiteral(" "))});

  // Left optional instead of replaced by an empty row, because whether the operation exists
  // decides the description, the CFOP text and, further down, the nature shown per item.
  const auto nat = db.selectFirst(QStringLiteral("NAT_DESCRICAO, NAT_UTILCFOP_PRODUTO"),
                                  QStringLiteral("FROM NATOPER WHERE NAT_CODIGO = :N"),
                                  {{QStringLiteral("N"), txt(n, "NF_NATUREZA")}});
  // The CFOP text takes its first four characters and sets a point after the first: "5102" prints
  // as "5.102/". A code shorter than four characters, or one without a NATOPER row, leaves the
  // field empty.
  const QString natureza = txt(n, "NF_NATUREZA");
  const auto tra = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM TRANSP WHERE TRA_CODIGO = :T"),
                                  {{QStringLiteral("T"), txt(n, "NF_TRANSPORTADORA")}})
                       .value_or(Row());
  // Cuts by position and expects eight bare digits: "12345678" becomes "12345-678".
  const auto cep = [](const QString& c) { return c.left(5) + u'-' + c.mid(5, 3); };
  // Expects ten bare digits, two for the area and eight for the number: "1234567890" becomes
  // "(12)3456-7890".
  const auto fone = [](const QString& f) { return u'(' + f.left(2) + u')' + f.mid(2, 4) + u'-' + f.mid(6, 4); };
  // The first 21 values follow the fixed names in extras, one for one; the last of them,
  // RECEBIMENTO, is today's date from the program's clock.
  QVariantList linha{txt(emp, "EMP_BAIRRO") + QStringLiteral(", ") + txt(emp, "EMP_CIDADE") + u'/' +
                         txt(emp, "EMP_ESTADO") + QStringLiteral(" - CEP:") + cep(txt(emp, "EMP_CEP")),
                     QStringLiteral("Fone/Fax : ") + fone(txt(emp, "EMP_TELEFONE")) + QStringLiteral(" / ") +
                         fone(txt(emp, "EMP_FAX")),
                     QStringLiteral("E-Mail: ") + txt(emp, "EMP_EMAIL"),
                     nat ? txt(*nat, "NAT_DESCRICAO") + u'/' : QString(),
                     nat && natureza.size() >= 4 ? natureza.left(1) + u'.' + natureza.mid(1, 3) + u'/' : QString(),
                     txt(n, "NF_CLIRAZAO") + QStringLiteral("  -  ") + txt(n, "NF_CLIENTE"),
                     txt(tra, "TRA_RAZAO"),
                     txt(tra, "TRA_CGC"),
                     txt(tra, "TRA_ENDERECO") + QStringLiteral(", ") + txt(tra, "TRA_NUMERO") + QStringLiteral(" - ") +
                         txt(tra, "TRA_BAIRRO"),
                     txt(tra, "TRA_CIDADE"),
                     txt(tra, "TRA_ESTADO"),
                     txt(tra, "TRA_IE"),
                     txt(n, "NF_TIPOFRETE"),
                     txt(n, "NF_PLACA"),
                     txt(n, "NF_ESTADO"),
                     txt(n, "NF_QTDE"),
                     txt(n, "NF_ESPECIE"),
                     txt(n, "NF_MARCA"),
                     txt(n, "NF_PESOBRUTO"),
                     txt(n, "NF_PESOLIQUIDO"),
                     vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy"))};
  // Always appends six slots, to match the columns declared above. With two due dates, slots 3 to
  // 6 stay blank; the test on k keeps valor from printing a zero amount there. From the seventh
  // on, due dates appear only in VENCIMENTOS.
  for (size_t k = 0; k < 6; ++k) {
    const Row d = k < duplicatas.size() ? duplicatas[k] : Row();
    linha << txt(d, "NFV_DOCTO") << (k < duplicatas.size() ? data(d.value(QStringLiteral("NFV_VENCDATA"))) : QString())
          << (k < duplicatas.size() ? valor(num(d, "NFV_VALOR")) : QString());
  }
  form->addRow(linha);

  // The three datasets are registered whichever template is chosen, so either one can refer to any
  // of their fields.
  vd::report::ReportContext ctx;
  ctx.addDataset(QStringLiteral("NOTA"), nota);
  ctx.addDataset(QStringLiteral("FORM"), form);
  ctx.addDataset(QStringLiteral("ITENS"), itens);
  // An installation that laid its pre-printed form out prints the fields on it, where its table puts them; the
  // others get the whole invoice on plain paper.
  const PosicoesNF posicoes = LePosicoesNF(db);
  vd::report::Template t = vd::report::loadTemplate(CaminhoModelo(
      posicoes.empty() ? QStringLiteral("NotaFiscalRB.fr3") : QStringLiteral("NotaFiscalFormularioRB.fr3")));
  // Set before the report is prepared, since the pages are laid out from the template. With
  // "Custom" the size is not valid and the template's own page stays.
  if (const QSizeF tamanho = PapelNotaFiscal(papel); tamanho.isValid()) t.page.size = tamanho;
  if (!posicoes.empty()) {
    OpcoesPosicoesNF opcoes;
    // The body block is on when the first body text has something in it, or when the setting turns
    // it on regardless of the text.
    opcoes.corpo = !juntaNaoVazios({txt(n, "NF_ADICIONAISCORPO")}, QString()).isEmpty() ||
                   ParametroOuVazio(db, QStringLiteral("4.18.106")) == u"Sim";
    // On by default: only an existing operation row whose flag reads exactly "True" turns it off,
    // so an unknown operation keeps it on.
    opcoes.naturezaItem = !(nat && txt(*nat, "NAT_UTILCFOP_PRODUTO") == u"True");
    AplicaPosicoesNF(t, posicoes, opcoes);
  }
  return vd::report::prepare(t, ctx);
}

// Answers true only when the report was output and the status written. The context must carry a
// database, as it is dereferenced at once.
bool ImprimeNotaFiscal(const ContextoImpressao& ctx, const QString& numero, const QString& tipo) {
  Database& db = *ctx.db;
  // The paper name comes from the settings. Without the row Letter is used, and a text that names
  // no known paper also ends as Letter in PapelNotaFiscal.
  const auto linha = db.selectFirst(QStringLiteral("PARG_STATUS"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = :C"),
                                    {{QStringLiteral("C"), QStringLiteral("4.18.062")}});
  vd::report::PreparedReport relatorio;
  // Covers the preparation only: a ReportError from it becomes a notice and a false answer, while
  // a failure of the output below is not caught here.
  try {
    relatorio =
        PreparaNotaFiscal(db, ctx.empresa, numero, tipo,
                          linha ? asText(linha->value(QStringLiteral("PARG_STATUS"))) : QStringLiteral("Letter"));
  } catch (const vd::report::ReportError& e) {
    ::funcoes::MensagemSistema(e.message());
    return false;
  }
  // The report is moved into the output and must not be used after this line. When the output
  // answers false, the invoice keeps its former status.
  if (!SaidaPreparada(ctx, std::move(relatorio))) return false;
  // Runs after the output, so that an invoice that was not output is not marked. The full key is
  // needed, since the query that reads the invoice tells it apart by company and type as well as
  // by number.
  db.exec(
      QStringLiteral("UPDATE NFISCAL SET NF_STATUS = 'I' WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
      {{QStringLiteral("E"), ctx.empresa}, {QStringLiteral("N"), numero}, {QStringLiteral("T"), tipo}});
  return true;
}

}  // namespace riziza::impressao
