// The management report on the database: the invoices of a period by status groups and one filter (bound
// values), the values each row computes from its items, the tabs and their totals, the refusals; the
// issued-invoices report prepared and written as PDF; the period's correction letters through the
// installation's template.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "nfevendrino/impressaogerencial.h"
#include "nfevendrino/relatoriogerencial.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tests/imprime.h"
#include "platform/report/render.h"
#include "platform/report/tests/reporttest.h"
#include "shared/tests/sharedtest.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Runs the management report and its printed forms against a database filled with eight invoices
// of one company. The base fixture opens the connection, SetUp adds rates, a permission, invoices,
// items and one correction letter, and each test then builds a criterion, calls Gerar and reads
// the rows it leaves in Linhas. Tabs, totals, letters and both printed reports take those rows, so
// Gerar has to succeed before them; a refused Gerar leaves Linhas null. Expected values are worked
// out from the numbers in SetUp, so changing a row there moves results in several tests at once.
class Gerencial : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    param("4.18.381", "Não");
    // The company's rates (1, 3, 2) differ from the product's (1.65, 7.6) so that a result shows
    // which of them was used. The LOG row is what lets CAIXA01 generate the report: without it
    // Gerar answers that the operation is blocked.
    for (const char* sql : {
             "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_PIS, EMP_COFINS, EMP_ISS, EMP_OCULTARICMS) VALUES "
             "('01', 'LOJA CENTRO', 1, 3, 2, 'False')",
             "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_ALIQUOTAPIS, PRO_ALIQUOTACOFINS) VALUES "
             "('01', '0000001', 'ARROZ', 1.65, 7.6)",
             "INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.05.001')",
             "INSERT INTO NFCARTACORRECAO (NFCC_EMPRESA, NFCC_CODIGO, NFCC_TIPO, NFCC_SEQUENCIA, NFCC_DATA, NFCC_HORA, "
             "NFCC_CORRECAO1) VALUES ('01', '000001', 'NF', 1, '2026-12-10', '10:00:00', 'Onde se lê A leia-se B')",
         })
      c->execSQL(u(sql));
    //     number  NF-e status date          CFOP    UF    city                     customer
    nota("000001", 1, "I", "2026-12-05", "5102", "SP", "SANTA BARBARA D'OESTE", "000321", 100, 18);
    // Each status value appears on at least one invoice inside the period, so each status group
    // has something to choose.
    nota("000002", 2, "C", "2026-12-06", "5102", "SP", "CAMPINAS", "000321", 50, 9);
    nota("000003", 3, "", "2026-12-07", "", "SP", "CAMPINAS", "000400", 20, 0);
    // Blank status and blank CFOP on one invoice: it belongs to the typing group and is also the
    // one that an empty CFOP filter finds.
    nota("000004", 4, "T", "2026-12-08", "5102", "SP", "CAMPINAS", "000400", 30, 0);
    // Status T is counted with the blank status in the typing group, though the printed report
    // gives it a heading of its own.
    nota("000005", 5, "A", "2026-12-09", "6102", "RJ", "RIO DE JANEIRO", "000500", 40, 0);
    nota("000006", 0, "I", "2026-12-09", "5102", "SP", "CAMPINAS", "000321", 10, 0);  // no NF-e number
    nota("000007", 7, "I", "2026-11-30", "5102", "SP", "CAMPINAS", "000321", 10, 0);  // before the period
    // Matches the period and the customer of invoice 1 and differs in its type, NC, so a report
    // opened for NF has to leave it out.
    nota("000008", 8, "I", "2026-12-09", "5102", "SP", "CAMPINAS", "000321", 10, 0, "NC");
    // Invoice 1: an item with its product and one whose product is gone.
    item("000001", 1, "0000001", 60, 10);
    item("000001", 2, "0000099", 40, 0);
    // Only invoices 1 and 2 have items; the others test that an invoice without items is still
    // listed.
    item("000002", 1, "0000001", 50, 0);
    // The connection stays owned by the fixture. The user has to be the one in the LOG row above,
    // or every Gerar is refused.
    auditoria.conexao = c.get();
    auditoria.Empresa = u("01");
    auditoria.Usuario = u("CAIXA01");
  }
  // Inserts one invoice of company 01. Freight, insurance, discount, other expenses and
  // substitution ICMS are fixed at 1, 2, 3, 4 and 5, so a tab's totals for these are those numbers
  // times its row count. The date is given as yyyy-MM-dd, unlike the dd/MM/yyyy text of the
  // criterion.
  void nota(const char* numero, int numNFe, const char* status, const char* data, const char* cfop, const char* uf,
            const char* cidade, const char* cliente, double valor, double icms, const char* tipo = "NF") {
    c->execSQL(u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_NUMNFE, NF_STATUSNFE, NF_EMISSAO, "
                 "NF_NATUREZA, NF_CLIUF, NF_CLICIDADE, NF_CLIENTE, NF_CLIRAZAO, NF_VALOR, NF_VLRICMS, NF_VLRFRETE, "
                 "NF_VALORSEGURO, NF_VLRDESCONTO, NF_OUTRASDESPESAS, NF_ICMSSUBSTITUICAO) VALUES ('01', :N, :T, :NN, "
                 ":S, :D, :CF, :UF, :CI, :CL, :R, :V, :I, 1, 2, 3, 4, 5)"),
               {{"N", u(numero)},
                {"T", u(tipo)},
                {"NN", numNFe},
                {"S", u(status)},
                {"D", QDate::fromString(u(data), u("yyyy-MM-dd"))},
                {"CF", u(cfop)},
                {"UF", u(uf)},
                {"CI", u(cidade)},
                {"CL", u(cliente)},
                {"R", u("CLIENTE ") + u(cliente)},
                {"V", valor},
                {"I", icms}});
  }
  // Adds an item to an invoice of type NF; the type is fixed, so an NC invoice gets none from
  // here. The product code need not exist in PRODUTO, and the IPI rate is a percentage of the
  // item's total.
  void item(const char* numero, int seq, const char* produto, double total, double ipi) {
    c->execSQL(u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_VLRTOTAL, "
                 "NFI_ALIQUOTAIPI) VALUES ('01', :N, 'NF', :S, :P, :V, :I)"),
               {{"N", u(numero)}, {"S", seq}, {"P", u(produto)}, {"V", total}, {"I", ipi}});
  }
  // The starting criterion of the tests: December 2026, with the status flags and the filter left
  // at their defaults, which select every status and filter nothing.
  static CriterioGerencial periodo() {
    CriterioGerencial k;
    k.dataInicial = u("01/12/2026");
    k.dataFinal = u("31/12/2026");
    return k;
  }
  // Keeps the report's row order, so comparing the result checks the sorting as well as the
  // selection. Linhas has to be there, which is why callers assert Gerar first.
  QStringList numeros(const RelatorioGerencial& r) const {
    QStringList n;
    for (int i = 0; i < r.Linhas()->rowCount(); ++i) n << r.Linhas()->value(i, u("NF_NUMERO")).toString();
    return n;
  }
  // LinhasDaAba gives row indexes into Linhas and not rows of its own, so the numbers are looked
  // up there.
  QStringList numeros(const RelatorioGerencial& r, AbaGerencial aba) const {
    QStringList n;
    for (int i : r.LinhasDaAba(aba)) n << r.Linhas()->value(i, u("NF_NUMERO")).toString();
    return n;
  }
  // Finds an invoice's row index by its number, or -1 when the report does not list it. Callers
  // pass the result on unchecked, so they ask only for invoices the report holds.
  int linhaDe(const RelatorioGerencial& r, const char* numero) const {
    for (int i = 0; i < r.Linhas()->rowCount(); ++i)
      if (r.Linhas()->value(i, u("NF_NUMERO")).toString() == u(numero)) return i;
    return -1;
  }
  // Reads one field as a number. A value that does not convert reads as 0, so a test expecting 0
  // says less than one expecting another amount.
  double campo(const RelatorioGerencial& r, const char* numero, const char* nome) const {
    return r.Linhas()->value(linhaDe(r, numero), u(nome)).toDouble();
  }

  Auditoria auditoria;
};

TEST_F(Gerencial, TheStatusGroupsAndTheFilterChooseTheInvoices) {
  struct Caso {
    const char* caso;
    // Changes a fresh December criterion, so a case states only what differs from the default.
    std::function<void(CriterioGerencial&)> muda;
    QStringList esperado;  // in the report's order: status, then NF-e number
  } casos[] = {
      {"every status", [](CriterioGerencial&) {}, {"000003", "000005", "000002", "000001", "000004"}},
      {"cancelled only", [](CriterioGerencial& k) { k.Digitacao = k.Assinada = k.Impressa = false; }, {"000002"}},
      {"typing: empty or transmitted",
       [](CriterioGerencial& k) { k.Assinada = k.Impressa = k.Cancelada = false; },
       {"000003", "000004"}},
      {"CFOP typed with its dot",
       [](CriterioGerencial& k) {
         k.filtro = FiltroGerencial::CFOP;
         // Invoice 5 stores 6102 without the dot, so the typed dot has to be dropped before
         // comparing.
         k.cfop = u("6.102");
       },
       {"000005"}},
      {"CFOP left empty: the invoices without one",
       [](CriterioGerencial& k) {
         k.filtro = FiltroGerencial::CFOP;
         // With the dot dropped nothing is left, and that means invoices whose CFOP is empty, not
         // a filter that is off.
         k.cfop = u(".");
       },
       {"000003"}},
      {"state",
       [](CriterioGerencial& k) {
         k.filtro = FiltroGerencial::Estados;
         k.estado = u("RJ");
       },
       {"000005"}},
      {"a city with an apostrophe",
       [](CriterioGerencial& k) {
         k.filtro = FiltroGerencial::Cidade;
         // The apostrophe would end a quoted SQL literal early; bound as a value, it is matched
         // like any other character.
         k.cidade = u("SANTA BARBARA D'OESTE");
       },
       {"000001"}},
      {"customer",
       [](CriterioGerencial& k) {
         k.filtro = FiltroGerencial::Cliente;
         k.cliente = u("000400");
       },
       {"000003", "000004"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    CriterioGerencial k = periodo();
    caso.muda(k);
    // A new report for each case, so rows of an earlier case cannot pass for the result of this
    // one.
    RelatorioGerencial r(*c, auditoria, u("01"), u("NF"));
    ASSERT_TRUE(r.Gerar(k));
    EXPECT_EQ(numeros(r), caso.esperado);
  }
}

// Generates the same report object three times while the settings change in the database between
// the calls, so it also shows that Gerar reads them again each time.
TEST_F(Gerencial, EachRowComputesItsValuesFromItsItems) {
  RelatorioGerencial r(*c, auditoria, u("01"), u("NF"));
  ASSERT_TRUE(r.Gerar(periodo()));
  EXPECT_FALSE(r.PisCofinsEmpresa());
  // Product rates: the item whose product is gone adds to the products and the IPI only.
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORPRODUTO"), 100);
  // Item 1 alone has an IPI rate: 60 at 10% is 6, and the 40 of item 2 adds 0.
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORIPI"), 6);
  // Only the 60 of item 1 has a product to take a rate from: 1.65% of it is 0.99 and, for the next
  // line, 7.6% is 4.56. Counting item 2 as well would give 1.65 and 7.60.
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORPIS"), 0.99);
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORCOFINS"), 4.56);
  // ISSQN uses the company's 2% even in this mode, again over the 60 alone.
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORISSQN"), 1.2);
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORICMS"), 18);
  // An invoice without items gives 0 and keeps its row.
  EXPECT_DOUBLE_EQ(campo(r, "000003", "VALORPRODUTO"), 0);

  // The company's rates: every item at the company's PIS and COFINS, no ISSQN.
  param("4.18.123", "Sim");
  ASSERT_TRUE(r.Gerar(periodo()));
  EXPECT_TRUE(r.PisCofinsEmpresa());
  // Both items count now, because the rate no longer depends on the product: 1% of 100 is 1, and
  // 3% of 100 is 3.
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORPIS"), 1);
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORCOFINS"), 3);
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORISSQN"), 0);

  // The company hides its ICMS: every row shows 0.
  c->execSQL(u("UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'"));
  ASSERT_TRUE(r.Gerar(periodo()));
  EXPECT_DOUBLE_EQ(campo(r, "000001", "VALORICMS"), 0);
  // The printed tab holds invoice 1, whose stored ICMS is 18, so a total taken from the table
  // instead of the shown rows would give it away.
  EXPECT_DOUBLE_EQ(r.Totais(AbaGerencial::Impressa).ICMS, 0);
}

// The tabs split one generated set of rows; nothing is read again for a status tab's numbers
// beyond the Gerar at the start of the test.
TEST_F(Gerencial, EachTabHasItsRowsAndTotals) {
  RelatorioGerencial r(*c, auditoria, u("01"), u("NF"));
  ASSERT_TRUE(r.Gerar(periodo()));
  EXPECT_EQ(numeros(r, AbaGerencial::Digitacao), QStringList({u("000003"), u("000004")}));
  EXPECT_EQ(numeros(r, AbaGerencial::Assinada), QStringList{u("000005")});
  EXPECT_EQ(numeros(r, AbaGerencial::Impressa), QStringList{u("000001")});
  EXPECT_EQ(numeros(r, AbaGerencial::Cancelada), QStringList{u("000002")});
  // The letters tab follows the correction letters and not the status: invoice 1 is here and in
  // the printed tab too.
  EXPECT_EQ(numeros(r, AbaGerencial::CartaCorrecao), QStringList{u("000001")});
  // Invoices 3 and 4 make this tab: 20 + 30 is 50, and each fixed charge counts twice, so freight
  // is 2 x 1 and substitution ICMS 2 x 5.
  const TotaisGerencial t = r.Totais(AbaGerencial::Digitacao);
  EXPECT_DOUBLE_EQ(t.NFe, 50);
  EXPECT_DOUBLE_EQ(t.Frete, 2);
  EXPECT_DOUBLE_EQ(t.Seguro, 4);
  EXPECT_DOUBLE_EQ(t.Desconto, 6);
  EXPECT_DOUBLE_EQ(t.OutrasDespesas, 8);
  EXPECT_DOUBLE_EQ(t.ICMSST, 10);
  EXPECT_DOUBLE_EQ(r.Totais(AbaGerencial::Cancelada).Produtos, 50);
  // Takes the row index in Linhas, not the invoice number.
  const auto cartas = r.CartasCorrecao(linhaDe(r, "000001"));
  ASSERT_EQ(cartas.rows.size(), 1);
  EXPECT_EQ(cartas.rows[0][cartas.columnIndex(u("NFCC_CORRECAO1"))].toString(), u("Onde se lê A leia-se B"));
  EXPECT_TRUE(r.CartasCorrecao(linhaDe(r, "000002")).rows.isEmpty());

  CriterioGerencial k = periodo();
  k.Digitacao = k.Assinada = k.Impressa = false;
  // The letters tab has no status flag of its own, so it stays when only cancelled invoices are
  // chosen.
  EXPECT_EQ(r.AbasVisiveis(k), QList<AbaGerencial>({AbaGerencial::Cancelada, AbaGerencial::CartaCorrecao}));
  RelatorioGerencial nfce(*c, auditoria, u("01"), u("NC"));
  // Type NC has no letters tab. The visible tabs come from the criterion and the type, so this
  // works on a report that was never generated.
  EXPECT_EQ(nfce.AbasVisiveis(k), QList<AbaGerencial>{AbaGerencial::Cancelada});
}

TEST_F(Gerencial, ARefusalReadsNothing) {
  struct Caso {
    const char* caso;
    std::function<void(CriterioGerencial&)> muda;
    // The notice without the two carriage returns that end it on screen; they are added where it
    // is expected.
    const char* aviso;
  } casos[] = {
      {"initial date", [](CriterioGerencial& k) { k.dataInicial = u("  /  /    "); },
       "Data Inicial Inválida,\rFavor informar um data válida."},
      {"final date", [](CriterioGerencial& k) { k.dataFinal = u("32/12/2026"); },
       "Data Final Inválida,\rFavor informar um data válida."},
      {"no status", [](CriterioGerencial& k) { k.Digitacao = k.Assinada = k.Impressa = k.Cancelada = false; },
       "Selecione no mínimo um Status para gerar o relatório!"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    CriterioGerencial k = periodo();
    caso.muda(k);
    RelatorioGerencial r(*c, auditoria, u("01"), u("NF"));
    // The dialog script has to be in place before Gerar, which opens the notice while it runs.
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, u(caso.aviso) + u("\r\r")).press(u("OK"));
    EXPECT_FALSE(r.Gerar(k));
    // Still null, not an empty set of rows: that is how a refusal differs from a period without
    // invoices.
    EXPECT_FALSE(r.Linhas());
  }
  // Takes away the user's permission. The criterion below is a valid one, so only the missing row
  // can cause the refusal.
  c->execSQL(u("DELETE FROM LOG"));
  RelatorioGerencial r(*c, auditoria, u("01"), u("NF"));
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Operação Bloqueada"));
  EXPECT_FALSE(r.Gerar(periodo()));
  EXPECT_FALSE(r.Linhas());
}

TEST_F(Gerencial, TheIssuedInvoicesReportGroupsByStatusWithItsTotals) {
  RelatorioGerencial r(*c, auditoria, u("01"), u("NF"));
  CriterioGerencial k = periodo();
  k.filtro = FiltroGerencial::Estados;
  k.estado = u("SP");
  ASSERT_TRUE(r.Gerar(k));
  // The context repeats the criterion given to Gerar, because the header prints the filters from
  // it while the rows come from the report. The issue time is fixed text, so the footer can be
  // compared exactly.
  ContextoGerencial g{u("01"), u("NF"), u("LOJA CENTRO"), k, u("16/12/2026 12:00:00")};
  const vd::report::PreparedReport p = PreparaNotasEmitidas(r, g);
  const QStringList textos = p.texts();
  for (const char* esperado :
       {"LOJA CENTRO", "Relatório de NF-e Emitidas no Período", "Período: 01/12/2026 a 31/12/2026", "Estados..: SP",
        "Clientes.: Todos", "CFOP.....: Todas", "Cidade...: Todas", "Status..: EM DIGITAÇÃO",
        "Status..: AGUARDANDO TRANSMISSÃO", "Status..: IMPRESSA", "Status..: CANCELADA", "000000001", "05/12/2026",
        "CLIENTE 000321", "100,00", "0,99", "4,56", "1,20", "RELATÓRIO EMITIDO EM 16/12/2026 12:00:00"})
    EXPECT_TRUE(textos.contains(u(esperado))) << esperado;
  EXPECT_FALSE(textos.contains(u("Status..: ASSINADA")));  // the RJ invoice is filtered out
  // The cancelled group's total is its own: 50,00 of invoice 2 and no more.
  const qsizetype cancelada = textos.indexOf(u("Status..: CANCELADA"));
  // Searching from the cancelled heading onwards skips the totals of the groups printed before it.
  const qsizetype totais = textos.indexOf(u("Totais..:"), cancelada);
  ASSERT_GT(totais, cancelada);
  // The total is found by its position after the label, so adding or moving a column in the totals
  // line changes the 12. A list that is too short gives an empty text and a failed comparison, not
  // a read past its end.
  EXPECT_EQ(textos.mid(totais).value(12), u("50,00"));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(u("notas.pdf"));
  QString erro;
  // Writes the prepared report checked above, then reads the text back from the file, so the
  // second half tests the PDF output and not the grouping again.
  ASSERT_TRUE(vd::report::writePdf(p, pdf, &erro)) << erro.toStdString();
  const QString texto = vd::report::test::pdfText(pdf);
  for (const char* esperado : {"Relatório de NF-e Emitidas no Período", "Status..: IMPRESSA", "Tot. NF-e"})
    EXPECT_TRUE(texto.contains(u(esperado))) << esperado;
}

TEST_F(Gerencial, ThePeriodsCorrectionLettersGoThroughTheInstallationsTemplate) {
  RelatorioGerencial r(*c, auditoria, u("01"), u("NF"));
  CriterioGerencial k = periodo();
  // Day and month are both below 13 and differ, so swapping them is visible in the variable below.
  // The early start also brings in invoice 7, of November.
  k.dataInicial = u("05/03/2016");
  k.filtro = FiltroGerencial::CFOP;
  k.cfop = u("5.102");
  ASSERT_TRUE(r.Gerar(k));
  ContextoGerencial g{u("01"), u("NF"), u("LOJA CENTRO"), k, {}};
  const struct {
    const char* nome;
    const char* valor;
  } variaveis[] = {
      {"DATAINICIALFILTRO", "03/05/2016"},
      {"CFOPFILTRO", "5102"},
      {"CFOP", "CFOP - 5.102"},
      {"DESCRICAO", "CFOP - 5.102"},
      {"ESTADOS", "Todos"},
      {"EMDIGITACAO", "[X] EM DIGITAÇÃO"},
      {"CANCELADA", "TRUE"},
      {"EMPRESA", "01"},
      {"ESTADOFILTRO", ""},
  };
  // Dates reach the template month first, and CFOPFILTRO has no dot while the text to be printed
  // keeps it. A known name with nothing to say, such as ESTADOFILTRO, gives an empty value.
  for (const auto& v : variaveis) EXPECT_EQ(VariavelCartasNoPeriodo(u(v.nome), g)->toString(), u(v.valor)) << v.nome;
  // An unknown name gives no value at all, which the caller can tell from an empty one.
  EXPECT_FALSE(VariavelCartasNoPeriodo(u("OUTRA"), g));

  vd::test::TempProgramFolder pasta;
  // The templates are looked for in Relatorios, beside this folder and not inside it.
  const QString arquivos = pasta.filePath(u("Arquivos Emissor NFe"));
  int mostrados = 0;
  {
    // The script lives in this block alone, so the second print runs without an expected notice.
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO"), u("Atenção!\rNão foi possível encontrar o Arquivo \"CartaCorrecaoNoPeriodo.fr3\" no "
                               "diretório: ") +
                                 pasta.filePath(u("Relatorios")) + u(". Por favor verifique!"))
        .answer(vd::MsgDlgBtn::OK);
    EXPECT_FALSE(ImprimeRelatorioGerencial(r, g, AbaGerencial::CartaCorrecao, arquivos, auditoria,
                                           [&](const vd::report::PreparedReport&) { ++mostrados; }));
  }
  // The test has not made this folder itself; it has to be there after the failed print, and the
  // template is written into it next, since opening a file does not create its folder.
  EXPECT_TRUE(QDir(pasta.filePath(u("Relatorios"))).exists());
  QFile f(pasta.filePath(u("Relatorios/CartaCorrecaoNoPeriodo.fr3")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The smallest template that shows both paths: a variable in the title and one band repeated for
  // each row of the dataset.
  f.write(R"(<report format="1"><variables><variable name="DESCRICAO"/></variables>
<band kind="reportTitle" height="5"><text x="0" y="0" width="100" height="5">Filtro [DESCRICAO]</text></band>
<band kind="masterData" height="5" dataset="frxDBDataset2"><text x="0" y="0" width="50" height="5">[frxDBDataset2.NF_NUMERO]</text></band>
</report>)");
  // Closing writes the buffered text out before the report reads the file.
  f.close();
  QStringList textos;
  EXPECT_TRUE(ImprimeRelatorioGerencial(r, g, AbaGerencial::CartaCorrecao, arquivos, auditoria,
                                        [&](const vd::report::PreparedReport& p) { textos = p.texts(); }));
  // One line for each generated row, with or without a letter, in the report's order: C (2), I (1
  // and 7), T (4). Invoice 3 has no CFOP, invoice 5 has 6102 and invoice 6 has no NF-e number.
  EXPECT_EQ(textos, QStringList({u("Filtro CFOP - 5.102"), u("000002"), u("000001"), u("000007"), u("000004")}));
  EXPECT_TRUE(c->selectValue(u("SELECT LOG_OBSERVACAO FROM LOGOPERACAO"))
                  .toString()
                  .startsWith(u("Impressão do Relatório Gerencial ocorrida em ")));
  // Counts only the first print's callback: without a template nothing may be shown.
  EXPECT_EQ(mostrados, 0);
}

}  // namespace
