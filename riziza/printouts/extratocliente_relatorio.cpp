// The customer's payment statement as a page report over the same rows as its text.
#include "platform/core/format.h"
#include "platform/report/templatefile.h"
#include "riziza/printouts/extratocliente.h"
#include "riziza/printouts/extratocliente_p.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/printouts/recibos.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

using vd::report::TableData;

// An absent row reads as empty text, so a missing company, customer or seller leaves blanks in the
// report and needs no check at the call.
QString txt(const std::optional<Row>& r, const char* c) {
  return r ? asText(r->value(QLatin1String(c))) : QString();
}
QString data(const QVariant& v) {
  return asDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}
// The comma in the pattern asks for thousands grouping, unlike the amounts of the text statement.
QString valor(double v) {
  return vd::formatFloat(u",0.00", v);
}

// Puts CHAVE before the given fields. The rows added below begin with the constant 1 for it, so
// all the datasets share one key value. The other values must follow in the order of the field
// names.
std::shared_ptr<TableData> tabela(QStringList campos) {
  campos.prepend(QStringLiteral("CHAVE"));
  return std::make_shared<TableData>(campos);
}

}  // namespace

// Gathers the rows into six tables and runs them through the template, without writing to the
// database; clearing the flags is left to the caller once the output has gone out. Unlike the
// text, it asks nothing, lists the open instalments whatever 4.18.030 says and makes no copies by
// EMP_VIAS.
vd::report::PreparedReport PreparaExtratoCliente(const EntradaExtrato& e) {
  const Database& db = *e.db;
  const QString variante = ParametroOuVazio(db, QStringLiteral("4.18.091"));
  auto extrato = tabela({"EMP_DESCRICAO", "EMP_ENDERECO", "EMP_CIDADE", "EMP_FONE", "DATAHORA", "VENDEDOR",
                         "CLI_CODIGO", "CLI_RAZAO", "CLI_ENDERECO", "CLI_CIDADE"});
  auto baixas = tabela({"PEDIDO", "VENCIMENTO", "DOCUMENTO", "VALOR", "BAIXA", "HORA"});
  auto totalBaixas = tabela({"TOTAL"});
  auto abertas = tabela({"PEDIDO", "VENCIMENTO", "DOCUMENTO", "JUROS", "VALOR"});
  auto totalAbertas = tabela({"TOTAL"});
  auto pontos = tabela({"PROMOCAO", "PONTOS", "VENCIMENTO"});
  // The empty report has no pages, which is how the caller recognises that there is nothing to
  // show.
  if (variante != u"Não" && variante != u"Sim") return {};
  {
    const bool variantN = variante == u"Não";
    const auto rows = BaixadasDoExtrato(db, e, variantN, ParametroOuVazio(db, QStringLiteral("4.18.386")) == u"Sim");
    const auto emp = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                    {{QStringLiteral("E"), e.empresa}});
    const auto cli = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                    {{QStringLiteral("C"), e.cliente}});
    // Stays empty without settled rows, as there is no order to take the seller from.
    std::optional<Row> rep;
    if (!rows.empty())
      rep = db.selectFirst(
          QStringLiteral("REP_NOME"),
          QStringLiteral("FROM PEDIVE JOIN REPRESE ON REP_CODIGO = PEDV_REPRESENTANTE WHERE "
                         "PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
          {{QStringLiteral("E"), e.empresa}, {QStringLiteral("N"), rows.front().value("PEDVV_NUMEROPED")}});
    // A single row holds the whole header, already joined into finished texts. Its values must
    // match the ten names given to tabela, after the leading key.
    extrato->addRow(
        {1, txt(emp, "EMP_DESCRICAO"), txt(emp, "EMP_ENDERECO") + QStringLiteral(", ") + txt(emp, "EMP_NUMERO"),
         QStringLiteral("CEP ") + txt(emp, "EMP_CEP") + u'-' + txt(emp, "EMP_CIDADE") + u'-' + txt(emp, "EMP_ESTADO"),
         QStringLiteral("F/Fax:") + txt(emp, "EMP_TELEFONE") + u'/' + txt(emp, "EMP_FAX"),
         e.agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), txt(rep, "REP_NOME"), txt(cli, "CLI_CODIGO"),
         txt(cli, "CLI_RAZAO"),
         txt(cli, "CLI_ENDERECO") + QStringLiteral(", ") + txt(cli, "CLI_NUMERO") + QStringLiteral(" - ") +
             txt(cli, "CLI_BAIRRO"),
         txt(cli, "CLI_CIDADE") + QStringLiteral(" - ") + txt(cli, "CLI_ESTADO") + QStringLiteral(" - Fone: ") +
             ::funcoes::MascaraTelefone(txt(cli, "CLI_TELEFONE"))});
    double pago = 0;
    for (const Row& r : rows) {
      const double v = r.value(QStringLiteral("PEDVV_VALORBAIXADO")).toDouble();
      baixas->addRow({1, asText(r.value(QStringLiteral("PEDVV_NUMEROPED"))),
                      data(r.value(QStringLiteral("PEDVV_VENCDATA"))), asText(r.value(QStringLiteral("PEDVV_DOCTO"))),
                      valor(v), data(r.value(QStringLiteral("PEDVV_DATABAIXA"))),
                      asText(r.value(QStringLiteral("PEDVV_HORABAIXA"))).left(5)});
      pago += v;
    }
    // Added even when no row was settled, so the total then shows zero instead of having no data.
    totalBaixas->addRow({1, valor(pago)});
    const ParcelasEmAberto a = CarregaParcelasEmAberto(db, e.empresa, e.cliente, e.cobranca);
    double aberto = 0;
    for (const Row& r : a.parcelas) {
      // Interest is the corrected amount less the original. For 200.00 corrected to 206.00 the row
      // shows 6.00 and 200.00, and the open total grows by 206.00.
      const double v = r.value(QStringLiteral("PEDVV_VALOR")).toDouble(), corrigido = ValorCorrigido(a, r);
      abertas->addRow({1, asText(r.value(QStringLiteral("PEDVV_NUMEROPED"))),
                       data(r.value(QStringLiteral("PEDVV_VENCDATA"))), asText(r.value(QStringLiteral("PEDVV_DOCTO"))),
                       valor(corrigido - v), valor(v)});
      aberto += corrigido;
    }
    totalAbertas->addRow({1, valor(aberto)});
    // The period is counted from the entry after the last withdrawal, as in the automatic section
    // of the text, so the working date passed here does not affect the expiry.
    for (const PontosExtrato& p : PontosDoCliente(db, e.cliente, e.agora.date(), true))
      pontos->addRow({1, p.promocao, valor(p.pontos), p.vencimento});
  }
  // The template finds its data by these dataset names and by the field names above; renaming one
  // here requires the same change in ExtratoCliente.fr3.
  vd::report::ReportContext ctx;
  ctx.addDataset(QStringLiteral("EXTRATO"), extrato);
  ctx.addDataset(QStringLiteral("BAIXAS"), baixas);
  ctx.addDataset(QStringLiteral("TOTALBAIXAS"), totalBaixas);
  ctx.addDataset(QStringLiteral("ABERTAS"), abertas);
  ctx.addDataset(QStringLiteral("TOTALABERTAS"), totalAbertas);
  ctx.addDataset(QStringLiteral("PONTOS"), pontos);
  // A template that is not found reaches loadTemplate as the bare file name, and the resulting
  // ReportError is handled by the caller.
  return vd::report::prepare(vd::report::loadTemplate(CaminhoModelo(QStringLiteral("ExtratoCliente.fr3"))), ctx);
}

// Prepares, outputs, then clears the flags, in that order: a template error, an empty report or a
// failed output returns early and leaves the flags, so the statement can be produced again with
// the same rows.
bool ImprimeExtratoClienteRelatorio(const ContextoImpressao& ctx, const EntradaExtrato& e) {
  vd::report::PreparedReport relatorio;
  try {
    relatorio = PreparaExtratoCliente(e);
  } catch (const vd::report::ReportError& erro) {
    ::funcoes::MensagemSistema(erro.message());
    return false;
  }
  // The page test comes first, so an empty report opens no preview and creates no file. The report
  // is moved into the output and must not be used afterwards. A closed preview counts as success,
  // whether or not the user printed from it.
  if (relatorio.pages.empty() || !SaidaPreparada(ctx, std::move(relatorio))) return false;
  ConsomeCompromissos(*e.db, e);
  return true;
}

}  // namespace riziza::impressao
