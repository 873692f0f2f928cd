// The records that follow an item's ICMS group (service, returned IPI, IPI, import, PIS and COFINS) and the
// invoice totals, written from stored invoice rows of a database of the suite's whole schema.
#include <gtest/gtest.h>

#include <vector>

#include "nfevendrino/geradortxt.h"
#include "nfevendrino/tests/banconfe.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

// A company in SP with ISS 5 %, a customer in Rio de Janeiro (a state that enables the municipality), a
// product taxed by its own situations (PIS 01 at 1.65 %, COFINS 01 at 7.6 %, IPI 00 on entries and 50 on
// exits), invoice 000077 for CFOP 5102 with one item of 2 x 100.00; parameter variant, exit.
class RegistrosTributos : public nfetest::BancoNFe {
 protected:
  // The base SetUp comes first because the statements below run on its connection c. Each test
  // starts from these rows, so a test that needs other values updates them instead of inserting
  // them again.
  void SetUp() override {
    BancoNFe::SetUp();
    // "Não" keeps the taxes on the product's and the item's own columns. regras() later sets the
    // same parameter to "Sim" to move them to a rule.
    param("4.18.465", "Não");
    exec(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ESTADO, EMP_CRT, EMP_TIPONOTA, EMP_ISS) "
        "VALUES ('01', 'LOJA', 'Loja Ltda', 'SP', '3', 'NF', 5)");
    exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ESTADO) VALUES ('000123', 'Mercado', 'RJ')");
    // An UPDATE creates no row, so the state RJ has to be in the base database already. The
    // invoice's NF_CLIUF is RJ too, which ties it to this flag.
    exec("UPDATE ESTADOS SET EST_HABILITAICMS = 'Sim' WHERE EST_SIGLA = 'RJ'");
    // The municipality code comes back in the U line of a service item, and only while the state
    // is enabled.
    exec("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('RIO DE JANEIRO', '33', '3304557')");
    exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('5102', 'VENDA', 'S')");
    // The service code '01.07x' and the padded ' NORMAL ' are deliberately untidy: the U line is
    // expected to show 01.07 and NORMAL.
    exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_STPIS, PRO_ALIQUOTAPIS, "
        "PRO_STCOFINS, PRO_ALIQUOTACOFINS, PRO_STIPIENTRADA, PRO_STIPISAIDA, PRO_CODSERVICO, PRO_ISSQNSITTRIB) "
        "VALUES ('01', '0000001', 'ARROZ', 'False', '01', 1.65, '01', 7.6, '00', '50', '01.07x', ' NORMAL ')");
    // NF_VALOR is a stored figure that item() does not touch. It matches the item below (2 x 100),
    // but a test that changes the items and compares the invoice value has to set it itself.
    exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_NATUREZA, NF_CLIENTE, NF_CLIUF, "
        "NF_CLICIDADE, NF_NUMNFE, NF_VALOR) VALUES ('01', '000077', 'NF', '2016-03-05', '5102', '000123', 'RJ', "
        "'RIO DE JANEIRO', 77, 200)");
    item(1, 2, 100);
  }
  void exec(const char* sql) { c->execSQL(u(sql)); }
  // Taxation by rules: the product's exit rule 5 (ICMS 18 % in the state, IPI 50 at 10 % with framework
  // code 601, PIS 01 at 0.65 %, COFINS 99 at 3 %).
  void regras() {
    // Both steps are needed: the parameter turns the rules on, and the product points to exit rule
    // 5, the TES_ID inserted below. The UPDATE has no WHERE because the fixture has a single
    // product.
    param("4.18.465", "Sim");
    exec("UPDATE PRODUTO SET PRO_IDGRUPOTRIBPRODUTO = 12, PRO_IDTIPOESSAIDA = 5, PRO_ORIGEMMERCADORIA = 0");
    // The situations are stored here as numbers and written with two digits, so PIS 1 appears as
    // 01 in the Q02 line.
    exec(
        "INSERT INTO TIPOES (TES_EMPRESA, TES_ID, TES_TIPO, TES_CST, TES_CFOPDENTROUF, TES_CFOPFORAUF, "
        "TES_PORICMSDUF, TES_PORICMSFUF, TES_PORIPI, TES_MODDETBCICMS, TES_MODDETBCICMSST, TES_CSTIPISAIDA, "
        "TES_CSTPISSAIDA, TES_PORPISSAIDA, TES_CSTCOFINSSAIDA, TES_PORCOFINSSAIDA, TES_HABILITAIMPOSTOTES, "
        "TES_DESTACAICMS, TES_DESTACAICMSST, TES_DESTACAIPI, TES_IPICENQ) VALUES ('01', 5, 'S', '00', '5102', "
        "'6102', 18, 12, 10, 3, 4, 50, 1, 0.65, 99, 3, 'True', 'True', 'True', 'True', 601)");
  }
  // Adds a product line whose total is quantity times unit price. ICMS and IPI rates and the IPI
  // amount are not given, so tests that need them set them with an UPDATE afterwards.
  void item(int seq, double qtde, double unitario) {
    c->execSQL(u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
                 "NFI_QTDE, NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE) VALUES "
                 "('01', '000077', 'NF', :S, '0000001', 'ARROZ', :Q, :U, :T, '5102', 'P', 'UN')"),
               {{"S", seq}, {"Q", qtde}, {"U", unitario}, {"T", qtde * unitario}});
  }
  // The operation is "1" for an exit and "0" for an entry. It decides which of the product's two
  // IPI situations is read.
  GeradorTXT gerador(const char* operacao = "1") {
    GeradorTXT g(*c, Argumentos::deLista({"01", "000077", "NF", u(operacao), "CAIXA01"}), funcoes::kBancoFirebird,
                 QString());
    return g;
  }
  // The lines of the items, then those of the totals.
  QStringList arquivo(GeradorTXT& g) {
    // EXPECT and an explicit return are used because ASSERT_TRUE only compiles in a function
    // returning void. A missing invoice therefore fails the test and yields an empty list instead
    // of dereferencing an empty result.
    const auto nota = g.nota();
    EXPECT_TRUE(nota);
    if (!nota) return {};
    QStringList linhas = g.RegistrosItens(*nota);
    linhas << g.RegistrosTotais(*nota);  // after the items, whose sums it reads
    return linhas;
  }
};

// The lines of the first item after its M (no ICMS group: the items have no tax situation).
QStringList depoisDoM(const QStringList& linhas) {
  QStringList r;
  // The comparison is with the whole line, so only an M without fields matches. Without one,
  // indexOf gives -1 and the loop below never runs, which leaves the result empty.
  const qsizetype m = linhas.indexOf(u("M"));
  // The group ends at the next item's H line or, after the last item, at the W that opens the
  // totals.
  for (qsizetype i = m + 1; m >= 0 && i < linhas.size() && !linhas[i].startsWith(u("H|")) && linhas[i] != u("W"); ++i)
    r << linhas[i];
  return r;
}

// Fields of the first line with exactly this identifier, so "W" does not pick up W02. Index 0 is
// the identifier itself and field n is at index n. The list is empty when there is no such line,
// hence the size checks before indexing.
QStringList campos(const QStringList& linhas, const QString& identificador) {
  for (const QString& l : linhas)
    if (l.section(u'|', 0, 0) == identificador) return l.split(u'|');
  return {};
}

// Each case restores the rows, applies its own changes, generates the lines and compares
// everything between the item's M and the next group. An unexpected extra record fails as surely
// as a missing one.
TEST_F(RegistrosTributos, TheItemsOtherTaxRecordsByTheirSituations) {
  const struct {
    const char* caso;
    // Run in order on top of the restored rows; an empty list tests the fixture as it stands.
    std::vector<const char*> alteracoes;
    const char* operacao;
    // Amounts follow from the 200.00 item: PIS 200 x 1.65 % = 3.30, and with a 10 % header
    // discount 180 x 1.65 % = 2.97. By quantity it is 2 x 0.50 = 1.00. ISS is 200 x 5 % = 10.00.
    // The returned item gives 3 of 12 units, written 25,00 with a comma, unlike the other records.
    QStringList esperado;
  } casos[] = {
      {"PIS and COFINS by rate", {}, "1", {"Q", "Q02|01|200.00|1.65|3.30", "S", "S02|01|200.00|7.60|15.20"}},
      {"the header discount reduces the bases",
       {"UPDATE NFISCAL SET NF_PORDESCONTO = 10",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.516', 'Sim') MATCHING (PARG_CODIGO)"},
       "1",
       {"Q", "Q02|01|180.00|1.65|2.97", "S", "S02|01|180.00|7.60|13.68"}},
      {"a discount without the parameter leaves the bases",
       {"UPDATE NFISCAL SET NF_PORDESCONTO = 10"},
       "1",
       {"Q", "Q02|01|200.00|1.65|3.30", "S", "S02|01|200.00|7.60|15.20"}},
      {"other situations write the amount, then base and rate; a not taxed one only its code",
       {"UPDATE PRODUTO SET PRO_STPIS = '99', PRO_STCOFINS = '04'"},
       "1",
       {"Q", "Q05|99|3.30", "Q07|200.00|1.65", "S", "S04|04"}},
      {"an empty situation writes only the group head",
       {"UPDATE PRODUTO SET PRO_STPIS = NULL, PRO_STCOFINS = '49'"},
       "1",
       {"Q", "S", "S05|49|15.20", "S07|200.00|7.60"}},
      {"a situation outside the lists", {"UPDATE PRODUTO SET PRO_STPIS = '10', PRO_STCOFINS = 'XX'"}, "1", {"Q", "S"}},
      {"by quantity: the amount per unit times the quantity",
       {"UPDATE PRODUTO SET PRO_STPIS = '03', PRO_VALORPIS = 0.5, PRO_STCOFINS = '03', PRO_VALORCOFINS = 1.25"},
       "1",
       {"Q", "Q03|03|2.00|0.50|1.00", "S", "S03|03|2.00|1.25|2.50"}},
      {"IPI taxed on an exit",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10, NFI_TOTALIPI = 20.004"},
       "1",
       {"O|||||999", "O07|50|20.00", "O10|200.00|10.00", "Q", "Q02|01|200.00|1.65|3.30", "S",
        "S02|01|200.00|7.60|15.20"}},
      {"IPI not taxed, with the product's framework code",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_STIPISAIDA = '52', PRO_IPICENQ = '301'"},
       "1",
       {"O|||||301", "O08|52", "Q", "Q02|01|200.00|1.65|3.30", "S", "S02|01|200.00|7.60|15.20"}},
      {"an exit reads the exit situation",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10, NFI_TOTALIPI = 20",
        "UPDATE PRODUTO SET PRO_STIPIENTRADA = '49', PRO_STIPISAIDA = '99'"},
       "1",
       {"O|||||999", "O07|99|20.00", "O10|200.00|10.00", "Q", "Q02|01|200.00|1.65|3.30", "S",
        "S02|01|200.00|7.60|15.20"}},
      {"an entry reads the entry situation",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10, NFI_TOTALIPI = 20"},
       "0",
       {"O|||||999", "O07|00|20.00", "O10|200.00|10.00", "Q", "Q02|01|200.00|1.65|3.30", "S",
        "S02|01|200.00|7.60|15.20"}},
      {"an exit situation on an entry writes only the head",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_STIPIENTRADA = '50'"},
       "0",
       {"O|||||999", "Q", "Q02|01|200.00|1.65|3.30", "S", "S02|01|200.00|7.60|15.20"}},
      {"an export without IPI still has the IPI group",
       {"UPDATE NFISCAL SET NF_CLIUF = 'EX'"},
       "1",
       {"O|||||999", "O07|50|0.00", "O10|200.00|0.00", "Q", "Q02|01|200.00|1.65|3.30", "S",
        "S02|01|200.00|7.60|15.20"}},
      {"a service item in a state that enables the municipality",
       {"UPDATE NFITENS SET NFI_PRODUTOSERVICO = 'S'"},
       "1",
       {"U|200.00|5.00|10.00|3304557|01.07|NORMAL", "Q", "Q02|01|200.00|1.65|3.30", "S", "S02|01|200.00|7.60|15.20"}},
      {"a service item in a state that does not",
       {"UPDATE NFITENS SET NFI_PRODUTOSERVICO = 'S'",
        "UPDATE ESTADOS SET EST_HABILITAICMS = 'False' WHERE "
        "EST_SIGLA = 'RJ'"},
       "1",
       {"U|200.00|5.00|10.00||01.07|NORMAL", "Q", "Q02|01|200.00|1.65|3.30", "S", "S02|01|200.00|7.60|15.20"}},
      {"a returned item with IPI",
       {"UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'",
        "UPDATE NFITENS SET NFI_QTDE = 3, NFI_VLRTOTAL = 300, NFI_QTDEORIGNALDEVOL = 12, NFI_ALIQUOTAIPI = 2.5, "
        "NFI_TOTALIPI = 7.5"},
       "1",
       {"UA||25,00|7,50|", "O|||||999", "O07|50|7.50", "O10|300.00|2.50", "Q", "Q02|01|300.00|1.65|4.95", "S",
        "S02|01|300.00|7.60|22.80"}},
      {"an item with its import data",
       {"INSERT INTO NFITENSIMPORTACAO (NFII_EMPRESA, NFII_CODIGO, NFII_TIPO, NFII_SEQUENCIA, NFII_PRODUTO, "
        "NFII_NUMDOCTOIMPORTACAO, NFII_BASECALCULO, NFII_DESPESASADEANEIRAS, NFII_VLRIMPOSTOIMPORTACAO, NFII_VLRIOF) "
        "VALUES ('01', '000077', 'NF', 1, '0000001', 'DI-1', 1000, 50, 100, 10)"},
       "1",
       {"P|1000.00|50.00|100.00|10.00", "Q", "Q02|01|200.00|1.65|3.30", "S", "S02|01|200.00|7.60|15.20"}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    // The cases share one database, so what a case changes must be put back here before the next.
    // A new case that alters another column needs that column added to these statements, unless no
    // later case depends on it.
    c->execSQL(u("DELETE FROM NFITENSIMPORTACAO"));
    c->execSQL(u("DELETE FROM NFITENS"));
    c->execSQL(u("UPDATE NFISCAL SET NF_PORDESCONTO = 0, NF_CLIUF = 'RJ', NF_DEVOLUCAO = NULL"));
    c->execSQL(u("UPDATE ESTADOS SET EST_HABILITAICMS = 'Sim' WHERE EST_SIGLA = 'RJ'"));
    // The row is removed, not set to "Não": the case of a discount without the parameter follows
    // the one that inserts it and expects its absence to leave the bases at 200.00.
    c->execSQL(u("DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.516'"));
    c->execSQL(
        u("UPDATE PRODUTO SET PRO_STPIS = '01', PRO_STCOFINS = '01', PRO_STIPIENTRADA = '00', PRO_STIPISAIDA = '50', "
          "PRO_IPICENQ = NULL"));
    // Inserting the item anew clears the rates, IPI amounts, quantities and service flag that an
    // earlier case wrote to it.
    item(1, 2, 100);
    for (const char* sql : k.alteracoes) exec(sql);
    // A new generator for each case, built after the changes, so that nothing it may hold from an
    // earlier run reaches this one.
    GeradorTXT g = gerador(k.operacao);
    EXPECT_EQ(depoisDoM(arquivo(g)), k.esperado);
  }
}

// Under taxation rules the IPI framework code, bases and amounts are the item's rule's.
TEST_F(RegistrosTributos, UnderTaxationRulesTheRuleGivesTheAmounts) {
  regras();
  // Only the rate is set. NFI_TOTALIPI stays without a value, so the 20.00 expected in O07 has to
  // be calculated as 10 % of 200.
  exec("UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10");
  GeradorTXT g = gerador();
  const QStringList linhas = arquivo(g);
  // The rule's rates replace the product's 1.65 and 7.6: PIS is 200 x 0.65 % = 1.30 and COFINS 200
  // x 3 % = 6.00. Situation 99 also moves COFINS from the S02 line to S05 and S07.
  EXPECT_EQ(depoisDoM(linhas), QStringList({"O|||||601", "O07|50|20.00", "O10|200.00|10.00", "Q",
                                            "Q02|01|200.00|0.65|1.30", "S", "S05|99|6.00", "S07|200.00|3.00"}));
  const QStringList w02 = campos(linhas, u("W02"));
  // The identifier and 15 fields. The check stops the test before the indexing below could run
  // past the end.
  ASSERT_EQ(w02.size(), 16);
  EXPECT_EQ(w02[10], u("20.00"));  // IPI
  EXPECT_EQ(w02[11], u("1.30"));   // PIS
  EXPECT_EQ(w02[12], u("6.00"));   // COFINS
}

double soma(const QStringList& linhas, const QString& identificador, int campo) {
  double t = 0;
  for (const QString& l : linhas)
    if (l.section(u'|', 0, 0) == identificador) t += l.section(u'|', campo, campo).toDouble();
  return t;
}

// Amounts whose items fall on half cents: each item line shows its amount in cents, and every total is the sum
// of those lines, never the rounded sum of the unrounded amounts (which would be a cent less here).
TEST_F(RegistrosTributos, TheTotalsAreTheSumsOfTheItemLinesToTheCent) {
  exec("DELETE FROM NFITENS");
  // Without this the ICMS base and amount in W02 would be left empty and their sums could not be
  // checked.
  exec("UPDATE EMPRESA SET EMP_OCULTARICMS = 'False'");
  // The five items below: 3 x 10.10 + 100 + 200 = 330.30.
  exec("UPDATE NFISCAL SET NF_VALOR = 330.30");
  for (int seq = 1; seq <= 3; ++seq) item(seq, 1, 10.10);
  // This has to run before items 4 and 5 exist: it has no WHERE and would otherwise give the
  // services ICMS and IPI as well.
  exec("UPDATE NFITENS SET NFI_ALIQUOTAICMS = 18, NFI_ALIQUOTAIPI = 10, NFI_TOTALIPI = 1.01");
  item(4, 1, 100);
  item(5, 2, 100);
  exec("UPDATE NFITENS SET NFI_PRODUTOSERVICO = 'S' WHERE NFI_SEQI > 3");
  GeradorTXT g = gerador();
  const QStringList linhas = arquivo(g);
  const QStringList w02 = campos(linhas, u("W02"));
  ASSERT_EQ(w02.size(), 16);
  // ICMS per line is 1.818, shown as 1.82, and 3 x 1.82 = 5.46, where the unrounded sum 5.454
  // would give 5.45. PIS is 3 x 0.17 + 1.65 + 3.30 = 5.46, equal to the ICMS by coincidence.
  // COFINS is 3 x 0.77 + 7.60 + 15.20 = 25.11. PIS and COFINS thus include the services, while the
  // products total of 30.30 does not.
  EXPECT_EQ(
      w02,
      QString(u("W02|30.30|5.46|0.00|0.00|30.30|0.00|0.00|0.00|0.00|3.03|5.46|25.11|0.00|330.30|0.00")).split(u'|'));
  // The services alone: 100 + 200 = 300, ISS 5 % of it = 15.00, PIS 1.65 + 3.30 = 4.95 and COFINS
  // 7.60 + 15.20 = 22.80.
  EXPECT_EQ(campos(linhas, u("W17")), QString(u("W17|300.00|300.00|15.00|4.95|22.80")).split(u'|'));
  // The same figures from the item lines.
  double produtos = 0;
  // Field 19 marks the lines that count towards the products total; field 10 is their value. The
  // two service items have to stay out for the sum to match 30.30.
  for (const QString& l : linhas)
    if (l.startsWith(u("I|")) && l.section(u'|', 19, 19) == u"1") produtos += l.section(u'|', 10, 10).toDouble();
  // Sums of decimal amounts in doubles are rarely exact, so both sides are compared as whole
  // cents.
  auto cents = [](double v) { return qRound64(v * 100); };
  EXPECT_EQ(cents(w02[5].toDouble()), cents(produtos));
  EXPECT_EQ(cents(w02[10].toDouble()), cents(soma(linhas, u("O07"), 2)));
  EXPECT_EQ(cents(w02[11].toDouble()), cents(soma(linhas, u("Q02"), 4)));
  EXPECT_EQ(cents(w02[12].toDouble()), cents(soma(linhas, u("S02"), 4)));
  EXPECT_EQ(cents(campos(linhas, u("W17"))[3].toDouble()), cents(soma(linhas, u("U"), 3)));
  // A second run over the same invoice gives the same totals.
  EXPECT_EQ(arquivo(g), linhas);
}

TEST_F(RegistrosTributos, TheTotalsRecordsWithoutServicesAndWithHiddenICMS) {
  exec("UPDATE NFITENS SET NFI_ALIQUOTAICMS = 18");
  // Four different amounts, so that two swapped fields of W02 would show. The invoice value
  // remains the stored 200.00; it is not rebuilt from these, and the discount amount leaves PIS at
  // 3.30.
  exec("UPDATE NFISCAL SET NF_VLRDESCONTO = 4, NF_VLRFRETE = 7, NF_VALORSEGURO = 3, NF_OUTRASDESPESAS = 2");
  const struct {
    const char* caso;
    std::vector<const char*> alteracoes;
    // Hidden ICMS means empty base and amount fields, not 0.00. Shown, they are 200.00 and 200 x
    // 18 % = 36.00.
    const char* w02;
  } casos[] = {
      {"the company hides the ICMS of its CFOPs",
       {},
       "W02|||0.00|0.00|200.00|7.00|3.00|4.00|0.00|0.00|3.30|15.20|2.00|200.00|0.00"},
      {"the company shows it",
       {"UPDATE EMPRESA SET EMP_OCULTARICMS = 'False'"},
       "W02|200.00|36.00|0.00|0.00|200.00|7.00|3.00|4.00|0.00|0.00|3.30|15.20|2.00|200.00|0.00"},
      {"the CFOP ignores the company's choice",
       {"UPDATE NATOPER SET NAT_IGNORAPARAMSIMPLES = 'True'"},
       "W02|200.00|36.00|0.00|0.00|200.00|7.00|3.00|4.00|0.00|0.00|3.30|15.20|2.00|200.00|0.00"},
      {"by state, a state that enables it",
       {"UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.178', 'Sim') MATCHING (PARG_CODIGO)"},
       "W02|200.00|36.00|0.00|0.00|200.00|7.00|3.00|4.00|0.00|0.00|3.30|15.20|2.00|200.00|0.00"},
      {"by state, one that does not",
       {"UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.178', 'Sim') MATCHING (PARG_CODIGO)",
        "UPDATE ESTADOS SET EST_HABILITAICMS = 'False' WHERE EST_SIGLA = 'RJ'"},
       "W02|||0.00|0.00|200.00|7.00|3.00|4.00|0.00|0.00|3.30|15.20|2.00|200.00|0.00"},
  };
  // Nothing is restored between these cases, so their order matters and each builds on the changes
  // before it. In the last one the company still shows the ICMS and the CFOP still ignores its
  // choice, yet the fields are empty: with parameter 4.18.178 on, the state decides.
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    for (const char* sql : k.alteracoes) exec(sql);
    GeradorTXT g = gerador();
    const QStringList linhas = arquivo(g);
    ASSERT_GE(linhas.size(), 3);
    // The totals are the last three lines of the file. W17 is written even without services, with
    // its fields empty.
    EXPECT_EQ(linhas.mid(linhas.size() - 3), QStringList({"W", u(k.w02), "W17|||||"}));
  }
}

// The recomputed ICMS and IPI of the invoice, item by item, in both variants.
TEST_F(RegistrosTributos, TheInvoiceTotalsRecomputedFromItsItems) {
  const struct {
    const char* caso;
    // Chooses the variant: true calls regras() before the case's own changes.
    bool porRegra;
    std::vector<const char*> alteracoes;
    // With the 18 % rate, a 10 % discount gives 180 x 18 % = 32.40. The reduction of 20 is a
    // percentage: 200 - 40 = 160, and 160 x 18 % = 28.80. Under a rule, situation 000 agrees with
    // the product's origin 0 and the rule's CST 00 and keeps the ICMS; 040 does not and gives
    // none.
    double base, icms, ipi, produtos;
  } casos[] = {
      {"the header discount leaves the base",
       false,
       {"UPDATE NFISCAL SET NF_PORDESCONTO = 10",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.170', 'Não') MATCHING (PARG_CODIGO)"},
       180,
       32.40,
       0,
       200},
      {"the base reduction is subtracted", false, {"UPDATE NFITENS SET NFI_REDBASECALCULO = 20"}, 160, 28.80, 0, 200},
      {"a service adds no ICMS base without a rate, nor products",
       false,
       {"UPDATE NFITENS SET NFI_PRODUTOSERVICO = 'S', NFI_ALIQUOTAICMS = 0"},
       0,
       0,
       0,
       0},
      {"a taxed exit IPI is added", false, {"UPDATE NFITENS SET NFI_TOTALIPI = 20"}, 200, 36, 20, 200},
      {"an untaxed one is not",
       false,
       {"UPDATE NFITENS SET NFI_TOTALIPI = 20", "UPDATE PRODUTO SET PRO_STIPISAIDA = '52'"},
       200,
       36,
       0,
       200},
      {"an item without its product adds nothing", false, {"UPDATE NFITENS SET NFI_PRODUTO = '0000009'"}, 0, 0, 0, 0},
      {"a rule's own ICMS", true, {"UPDATE NFITENS SET NFI_SITUACAO = '000'"}, 200, 36, 20, 200},
      {"a rule's ICMS of another", true, {"UPDATE NFITENS SET NFI_SITUACAO = '040'"}, 0, 0, 20, 200},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    // regras() inserts rule 5 each time it is called, so the table is emptied first to keep a
    // single row for it.
    exec("DELETE FROM TIPOES");
    // With the 4.18.465 row gone, the cases without a rule are expected to behave as the parameter
    // variant.
    exec("DELETE FROM PARAMG WHERE PARG_CODIGO IN ('4.18.170', '4.18.465')");
    exec("UPDATE NFISCAL SET NF_PORDESCONTO = 0");
    exec("UPDATE PRODUTO SET PRO_STIPISAIDA = '50'");
    exec("DELETE FROM NFITENS");
    item(1, 2, 100);
    // The IPI rate alone adds nothing in the parameter variant, where the cases expect 0 until
    // NFI_TOTALIPI is set. Under a rule the same item gives 10 % of 200 = 20.
    exec("UPDATE NFITENS SET NFI_ALIQUOTAICMS = 18, NFI_ALIQUOTAIPI = 10");
    if (k.porRegra) regras();
    for (const char* sql : k.alteracoes) exec(sql);
    GeradorTXT g = gerador();
    // Called directly, without generating the item lines first: this calculation goes through the
    // stored items itself.
    const TotaisImpostos t = g.CalculaTotaisImpostos(*g.nota());
    EXPECT_DOUBLE_EQ(t.BaseICMS, k.base);
    EXPECT_DOUBLE_EQ(t.ICMS, k.icms);
    EXPECT_DOUBLE_EQ(t.IPI, k.ipi);
    EXPECT_DOUBLE_EQ(t.Produtos, k.produtos);
    // The invoice value is the stored NF_VALOR in every case, even where the items add no products
    // at all.
    EXPECT_DOUBLE_EQ(t.Nota, 200);
  }
}

}  // namespace
