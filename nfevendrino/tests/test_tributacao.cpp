// Taxation by entry/exit rules and fiscal exceptions: the resolved rule, the item's tax amounts and the
// ICMS records the TXT file gets from them, on stored rows of a database of the suite's whole schema.
#include <gtest/gtest.h>

#include <tuple>

#include "nfevendrino/geradortxt.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tributacao.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

// A company in SP, a customer in RJ, a product of tax group 12 whose exit rule is 5, the rule and one
// exception for group 12 in RJ without person group, and invoice 000077 with one item.
class Tributacao : public nfetest::BancoNFe {
 protected:
  // The base class is set up first because base() writes through the inherited connection. The
  // parameter is set here and not in base(), so a later call of base() leaves it as the test last
  // set it.
  void SetUp() override {
    BancoNFe::SetUp();
    param("4.18.465", "Sim");
    base();
  }
  void exec(const char* sql) { c->execSQL(u(sql)); }
  void exec(const QString& sql) { c->execSQL(sql); }
  // Puts the tables back to one known set of rows and may be called again inside a test: the loops
  // call it before each case, so the updates of one case do not reach the next. SITTRIB is emptied
  // but not refilled, so a case that needs tax substitution has to insert its own row. The
  // parameter, NATOPER and NFITENSDADOSNFE are not touched here; tests that change them in a loop
  // must restore them themselves.
  void base() {
    for (const char* t :
         {"EMPRESA", "CLIENTE", "FORNECE", "PRODUTO", "TIPOES", "EXCECAOFISCAL", "NFISCAL", "NFITENS", "SITTRIB"})
      exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // EMP_CRT '3' is the normal regime; cases that need a Simples Nacional company set it to '1'.
    // SP here against RJ for the customer makes the sale interstate, which selects the rule's
    // out-of-state columns.
    exec(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ESTADO, EMP_CRT, EMP_TIPONOTA, "
        "EMP_ICMSSIMPLESNACIONAL) VALUES ('01', 'LOJA', 'Loja Ltda', 'SP', '3', 'NF', 2)");
    exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ESTADO) VALUES ('000123', 'Mercado', 'RJ')");
    // Shares the code 000123 with the customer but is in SP. For a return the supplier is taken,
    // which shows in the result as CFOP 5102 and 18 % in place of 6102 and 12 %.
    exec("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO, FOR_ESTADO) VALUES ('000123', 'Fornecedor', 'SP')");
    exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_NOMEREDUZIDO, PRO_PESAVEL, "
        "PRO_IDGRUPOTRIBPRODUTO, PRO_IDTIPOESSAIDA, PRO_ORIGEMMERCADORIA) VALUES ('01', '0000001', 'ARROZ', 'ARROZ', "
        "'False', 12, 5, 0)");
    // The values inside and outside the state differ, 5102 and 18 % against 6102 and 12 %, so a
    // result tells which side was chosen. TES_HABILITAIMPOSTOTES decides the source: 'True' takes
    // this row's own data, 'False' goes to the fiscal exceptions, and NULL finds nothing.
    exec(
        "INSERT INTO TIPOES (TES_EMPRESA, TES_ID, TES_TIPO, TES_CST, TES_CFOPDENTROUF, TES_CFOPFORAUF, "
        "TES_PORICMSDUF, TES_PORICMSFUF, TES_PORIPI, TES_MODDETBCICMS, TES_MODDETBCICMSST, TES_CSTIPISAIDA, "
        "TES_CSTPISSAIDA, TES_PORPISSAIDA, TES_CSTCOFINSSAIDA, TES_PORCOFINSSAIDA, TES_CSTPISENTRADA, "
        "TES_HABILITAIMPOSTOTES, TES_DESTACAICMS, TES_DESTACAICMSST, TES_DESTACAIPI, TES_IPICENQ) VALUES ('01', 5, "
        "'S', '00', '5102', '6102', 18, 12, 10, 3, 4, 50, 1, 1.65, 1, 7.6, 70, 'True', 'True', 'True', 'True', 999)");
    // EXF_IDGRUPOTRIBPESSOA stays unset, so this row serves a customer without person group. Its
    // rates differ from the rule's, 7 % against 12 % outside the state and IPI 5 % against 10 %,
    // so a result tells rule and exception apart. The CST stored as '0' is expected back as "00".
    exec(
        "INSERT INTO EXCECAOFISCAL (EXF_EMPRESA, EXF_IDGRUPOTRIBPRODUTO, EXF_ID, EXF_UF, EXF_CFOP, EXF_CST, "
        "EXF_PORICMSDENTROUF, EXF_PORICMSFORAUF, EXF_PORIPI, EXF_CSTPISSAIDA, EXF_PORPISSAIDA) VALUES ('01', 12, 7, "
        "'RJ', '6403', '0', 17, 7, 5, 4, 0.65)");
    exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_NATUREZA, NF_CLIENTE, NF_CLIUF, "
        "NF_NUMNFE) VALUES ('01', '000077', 'NF', '2016-03-05', '5102', '000123', 'RJ', 77)");
    // NFI_SITUACAO and NFI_ALIQUOTAIPI are left unset, and cases fill them as needed. The item's
    // own ICMS rate of 18 differs from the rule's 12 for RJ, so the amounts show which of the two
    // was used.
    exec(
        "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, NFI_QTDE, "
        "NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, NFI_ALIQUOTAICMS) VALUES "
        "('01', '000077', 'NF', 1, '0000001', 'ARROZ', 1, 100, 100, '5102', 'P', 'UN', 18)");
  }
  // The empty rule id leaves the choice to the stored rows: NF_IDTIPOES of the invoice when it is
  // set, otherwise PRO_IDTIPOESSAIDA of the product.
  TES tes(int modo = 1) {
    return RetornaTES(*c, modo, u("01"), funcoes::kBancoFirebird, u("000077"), u("0000001"), QString());
  }
  // Computes the single item that base() stores, so a case steers the amounts by updating the
  // item, its invoice, the company or the rule before this call.
  TImpostosItem impostos() {
    return CalculaImpostosItem(*c, u("01"), u("000077"), u("NF"), 1, 1, funcoes::kBancoFirebird, u("0000001"));
  }
};

TEST_F(Tributacao, TheSwitchFollowsTheParameterAndTheDatabaseKind) {
  // Both conditions have to hold: "Sim" on another kind of database still gives false. "Somente
  // saídas" counts as switched on.
  const struct {
    const char* valor;
    QString banco;
    bool esperado;
  } casos[] = {
      {"Sim", funcoes::kBancoFirebird, true},
      {"Somente saídas", funcoes::kBancoFirebird, true},
      {"Não", funcoes::kBancoFirebird, false},
      {"Sim", u("VENDRINOpx"), false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.valor);
    param("4.18.465", k.valor);
    EXPECT_EQ(UsaTributacaoES(*c, k.banco), k.esperado);
  }
  // A missing parameter counts as off. The row is removed after the loop because each case sets
  // the parameter again.
  exec("DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.465'");
  EXPECT_FALSE(UsaTributacaoES(*c, funcoes::kBancoFirebird));
}

TEST_F(Tributacao, TheRuleIsResolvedAgainstTheFiscalExceptions) {
  // Expected when the lookup ends without a rule or exception and has no more specific reason to
  // report. Cases ask for this text with a null mensagem, while "" means that no message at all is
  // expected.
  const QString semRegra =
      u("Não há regras de Tributações aplicada ao Produto: 0000001 - ARROZ. Esse produto não "
        "será alterado");
  // A result that is not found must come back with blank codes and zero rates, even if the lookup
  // got as far as an exception. The exception with blank CST and CFOP still has its rates of 7 and
  // 5 stored, yet 0 is expected for both.
  const struct {
    const char* caso;
    std::vector<const char*> alteracoes;
    bool encontrada, excecao;
    const char *cst, *cfop;
    double aliqICMS, aliqIPI;
    const char *cstPIS, *mensagem;
  } casos[] = {
      {"the rule's own data wins over a matching exception", {}, true, false, "00", "6102", 12, 10, "1", ""},
      {"an exception without person group for a customer without one",
       {"UPDATE TIPOES SET TES_HABILITAIMPOSTOTES = 'False'"},
       true,
       true,
       "00",
       "6403",
       7,
       5,
       "4",
       ""},
      {"a customer with a group never falls back to exceptions without one",
       {"UPDATE TIPOES SET TES_HABILITAIMPOSTOTES = 'False'", "UPDATE CLIENTE SET CLI_IDGRUPOTRIBPESSOA = 3"},
       false,
       false,
       "",
       "",
       0,
       0,
       "",
       nullptr},
      {"an exception for the customer's group",
       {"UPDATE TIPOES SET TES_HABILITAIMPOSTOTES = 'False'", "UPDATE CLIENTE SET CLI_IDGRUPOTRIBPESSOA = 3",
        "UPDATE EXCECAOFISCAL SET EXF_IDGRUPOTRIBPESSOA = 3"},
       true,
       true,
       "00",
       "6403",
       7,
       5,
       "4",
       ""},
      {"an exception with blank CST and CFOP",
       {"UPDATE TIPOES SET TES_HABILITAIMPOSTOTES = 'False'", "UPDATE EXCECAOFISCAL SET EXF_CST = '', EXF_CFOP = NULL"},
       false,
       false,
       "",
       "",
       0,
       0,
       "",
       "Exceção Fiscal relacionada ao Grupo Tributário: 000012, Sequência: 7, está com falha em seu cadastro. "
       "Verifique os seguintes campos:  CST e CFOP . Esse produto não será alterado"},
      {"a Simples Nacional company's exception without CSOSN",
       {"UPDATE TIPOES SET TES_HABILITAIMPOSTOTES = 'False'", "UPDATE EMPRESA SET EMP_CRT = '1'"},
       false,
       false,
       "",
       "",
       0,
       0,
       "",
       "Exceção Fiscal relacionada ao Grupo Tributário: 000012, Sequência: 7, está com falha em seu cadastro. "
       "Verifique o seguinte campo:  CSOSN . Esse produto não será alterado"},
      {"a rule that shows no IPI drops the exception's rate",
       {"UPDATE TIPOES SET TES_HABILITAIMPOSTOTES = 'False', TES_DESTACAIPI = 'False'"},
       true,
       true,
       "00",
       "6403",
       7,
       0,
       "4",
       ""},
      {"a rule enabled neither way",
       {"UPDATE TIPOES SET TES_HABILITAIMPOSTOTES = NULL"},
       false,
       false,
       "",
       "",
       0,
       0,
       "",
       nullptr},
      {"a product without tax group",
       {"UPDATE PRODUTO SET PRO_IDGRUPOTRIBPRODUTO = NULL"},
       false,
       false,
       "",
       "",
       0,
       0,
       "",
       "Produto: 0000001 - ARROZ está sem Grupo Tributário. Esse produto não será alterado"},
      {"a product whose exit rule does not exist",
       {"UPDATE PRODUTO SET PRO_IDTIPOESSAIDA = 99"},
       false,
       false,
       "",
       "",
       0,
       0,
       "",
       "Produto: 0000001 - ARROZ está sem Grupo Tributário de Saída. Esse produto não será alterado"},
      {"the invoice's rule before the product's",
       {"UPDATE PRODUTO SET PRO_IDTIPOESSAIDA = 99", "UPDATE NFISCAL SET NF_IDTIPOES = 5"},
       true,
       false,
       "00",
       "6102",
       12,
       10,
       "1",
       ""},
      {"a return takes the supplier, here in the company's state",
       {"UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'"},
       true,
       false,
       "00",
       "5102",
       18,
       10,
       "1",
       ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    base();
    for (const char* sql : k.alteracoes) exec(sql);
    const TES t = tes();
    EXPECT_EQ(t.Encontrada, k.encontrada);
    EXPECT_EQ(t.ExcecaoAplicada, k.excecao);
    EXPECT_EQ(t.CST, u(k.cst));
    EXPECT_EQ(t.CFOP, u(k.cfop));
    EXPECT_DOUBLE_EQ(t.AliqICMS, k.aliqICMS);
    // The rule keeps its say over IPI even when an exception supplies the data: with
    // TES_DESTACAIPI 'False' the exception's 5 % is expected as 0, while its ICMS rate of 7 stays.
    EXPECT_DOUBLE_EQ(t.AliqIPI, k.aliqIPI);
    EXPECT_EQ(t.CSTPIS, u(k.cstPIS));
    EXPECT_EQ(t.Mensagem, k.mensagem ? u(k.mensagem) : semRegra);
    // The exception row sets neither the base mode nor the IPI situation, so the rule's 3 and 50
    // are expected whether or not an exception was applied.
    if (k.encontrada) {
      EXPECT_EQ(t.Tipo, u("S"));
      EXPECT_EQ(t.ModBCICMS, u("3"));
      EXPECT_EQ(t.CSTIPI, u("50"));
      EXPECT_EQ(t.Origem, u("0"));
    }
    // The group is stored as the number 12 and returned padded to six digits, the form the error
    // messages also use. The sequence is the exception's EXF_ID.
    if (k.excecao) {
      EXPECT_EQ(t.DadosExcecao.GrupoTributario, u("000012"));
      EXPECT_EQ(t.DadosExcecao.Sequencia, 7);
    }
  }
}

TEST_F(Tributacao, OnlyModeOneLooksTheRuleUp) {
  // The stored rows would give a rule in mode 1. In mode 2 the message is empty as well, so a
  // caller can't take this result for a failed lookup.
  const TES t = tes(2);
  EXPECT_FALSE(t.Encontrada);
  EXPECT_TRUE(t.Mensagem.isEmpty());
  EXPECT_TRUE(t.CFOP.isEmpty());
  // Without a lookup the three flags are true, so an unresolved rule does not by itself suppress
  // ICMS, ICMS-ST or IPI.
  EXPECT_TRUE(t.DestacaICMS && t.DestacaICMSST && t.DestacaIPI);
}

// A rule id or product code holding a quote is a value, not part of the statement.
TEST_F(Tributacao, TheCallersValuesAreBoundNotSpliced) {
  // Placed between quotes in a statement, this product code would read ''OR''='' and hold true for
  // every row, so a rule would be found. Bound as a value it is just a code that no product has.
  const TES t = RetornaTES(*c, 1, u("01"), funcoes::kBancoFirebird, u("000077"), u("'OR''='"), u("5"));
  EXPECT_FALSE(t.Encontrada);
  EXPECT_EQ(c->selectValue(u("SELECT COUNT(*) FROM TIPOES")).toInt(), 1);
}

TEST_F(Tributacao, ItemTaxAmounts) {
  // ICMS and IPI use the item's own rates, not the rule's 12 and 10; the rule gives the PIS rate
  // of 1.65 and the switches. So the first case expects 18 % of 90 = 16.20 for ICMS but no IPI on
  // its base of 90, because the item has no IPI rate. PIS stays at 1.65 % of 100 there: the
  // invoice discount does not lower its base.
  const struct {
    const char* caso;
    // The Simples Nacional case: 100 plus the margin of 40 % gives an ST base of 140, and 18 % of
    // it is 25.20. The deduction of 12 % on 100 takes off 12.00, which leaves 13.20, although the
    // own ICMS itself is reported as 0.
    std::vector<const char*> alteracoes;
    // In the last case the reduction applies to the own base only: 90 at 18 % is 16.20, while the
    // ST base is (100 + 10 of IPI) x 1.4 = 154. Its 18 % is 27.72, less 16.20 gives 11.52. With
    // SUFRAMA, PIS is 1.65 % of 95 = 1.5675, rounded to 1.57.
    double bcICMS, vICMS, bcST, vST, vDesc, bcIPI, vIPI, vSuframa, vPIS;
  } casos[] = {
      {"a 10 % invoice discount lowers the ICMS and IPI bases",
       {"UPDATE NFISCAL SET NF_PORDESCONTO = 10"},
       90,
       16.20,
       0,
       0,
       10,
       90,
       0,
       0,
       1.65},
      {"a Simples Nacional item with ICMS-ST deducts the own ICMS and shows none",
       {"UPDATE EMPRESA SET EMP_CRT = '1'", "UPDATE TIPOES SET TES_PORDEDUCAOICMSST = 12",
        "UPDATE NFITENS SET NFI_SITUACAO = '0500', NFI_IVAST = 40, NFI_ALIQUOTAICMSSUBST = 18",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB, STRI_DESABDEDUCAOICMS) VALUES ('0500', 'True', "
        "'False')"},
       0,
       0,
       140,
       13.20,
       0,
       100,
       0,
       0,
       1.65},
      {"IPI of the item", {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10"}, 100, 18, 0, 0, 0, 100, 10, 0, 1.65},
      {"a rule that shows no IPI leaves its base and amount at 0",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE TIPOES SET TES_DESTACAIPI = 'False'"},
       100,
       18,
       0,
       0,
       0,
       0,
       0,
       0,
       1.65},
      {"IPI added to the ICMS base",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE TIPOES SET TES_SOMAIPIBCICMS = 'True'"},
       110,
       19.80,
       0,
       0,
       0,
       100,
       10,
       0,
       1.65},
      {"a SUFRAMA discount on the ICMS and PIS bases",
       {"UPDATE NFISCAL SET NF_DESCSUFRAMA = 5",
        "UPDATE TIPOES SET TES_DESCSUFRAMAICMS = 'True', TES_DESCSUFRAMAPIS = 'True', TES_PORDESCSUFRAMA = 5"},
       95,
       17.10,
       0,
       0,
       0,
       100,
       0,
       5,
       1.57},
      {"a reduced base with ICMS-ST and IPI in the ST base",
       {"UPDATE NFITENS SET NFI_SITUACAO = '070', NFI_REDBASECALCULO = 10, NFI_IVAST = 40, "
        "NFI_ALIQUOTAICMSSUBST = 18, NFI_ALIQUOTAIPI = 10",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('070', 'True')"},
       90,
       16.20,
       154,
       11.52,
       0,
       100,
       10,
       0,
       1.65},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    base();
    for (const char* sql : k.alteracoes) exec(sql);
    const TImpostosItem r = impostos();
    EXPECT_DOUBLE_EQ(r.BCICMS, k.bcICMS);
    EXPECT_DOUBLE_EQ(r.VICMS, k.vICMS);
    EXPECT_DOUBLE_EQ(r.BCICMSST, k.bcST);
    EXPECT_DOUBLE_EQ(r.VICMSST, k.vST);
    EXPECT_DOUBLE_EQ(r.VDesc, k.vDesc);
    EXPECT_DOUBLE_EQ(r.BCIPI, k.bcIPI);
    EXPECT_DOUBLE_EQ(r.VIPI, k.vIPI);
    EXPECT_DOUBLE_EQ(r.VSuframa, k.vSuframa);
    EXPECT_DOUBLE_EQ(r.VPIS, k.vPIS);
    // The item's value is the gross 100 in each case; discounts, reductions and IPI change the
    // bases and not this field.
    EXPECT_DOUBLE_EQ(r.VItem, 100);
  }
}

TEST_F(Tributacao, AMissingItemHasNoAmounts) {
  exec("DELETE FROM NFITENS");
  // The rule and its PIS rate are still stored, so zero here means that nothing is computed
  // without an item row.
  const TImpostosItem r = impostos();
  EXPECT_EQ(r.VItem, 0);
  EXPECT_EQ(r.VPIS, 0);
}

// The ICMS group written after an item's M, by the item's tax situation, with an item of 1000.00 at 18 %,
// MVA 40 and ICMS-ST 18 where the situation treats substitution, and a rule with modes 3 and 4.
TEST_F(Tributacao, TheItemsICMSRecordByItsTaxSituation) {
  // NFI_SITUACAO holds the origin in its first digit and the CST in the other two: '590' gives N10
  // with origin 5 and CST 90. An origin of 9 or a CST of no group leaves the bare N, while a null
  // or blank situation leaves out even that line.
  const struct {
    const char* caso;
    std::vector<const char*> alteracoes;
    // Applies to rates as well as amounts: with 4, the rate of 18 is written as 18.0000.
    int decimais;
    // The ST amounts come from 1000 x 1.4 = 1400, whose 18 % is 252, less the own ICMS. That
    // leaves 72 when the own ICMS is 180, and 90 when a reduction of 10 % lowers it to 162. The ST
    // base stays at 1400 in both.
    QStringList esperado;
  } casos[] = {
      {"00", {"UPDATE NFITENS SET NFI_SITUACAO = '000'"}, 2, {u("N"), u("N02|0|00|3|1000.00|18.00|180.00|")}},
      {"00 with four decimals",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'"},
       4,
       {u("N"), u("N02|0|00|3|1000.0000|18.0000|180.0000|")}},
      {"10",
       {"UPDATE NFITENS SET NFI_SITUACAO = '010'"},
       2,
       {u("N"), u("N03|0|10|3|1000.00|18.00|180.00|4|40.00|0.00|1400.00|18.00|72.00|")}},
      {"20 without reduction writes it as 0",
       {"UPDATE NFITENS SET NFI_SITUACAO = '020'"},
       2,
       {u("N"), u("N04|0|20|3|0.00|1000.00|18.00|180.00|")}},
      {"30", {"UPDATE NFITENS SET NFI_SITUACAO = '030'"}, 2, {u("N"), u("N05|0|30|4|40.00|0.00|1400.00|18.00|72.00|")}},
      {"40", {"UPDATE NFITENS SET NFI_SITUACAO = '040'"}, 2, {u("N"), u("N06|0|40")}},
      {"41", {"UPDATE NFITENS SET NFI_SITUACAO = '141'"}, 2, {u("N"), u("N06|1|41")}},
      {"50 with a SUFRAMA discount",
       {"UPDATE NFITENS SET NFI_SITUACAO = '250'", "UPDATE NFISCAL SET NF_DESCSUFRAMA = 1.25"},
       2,
       {u("N"), u("N06|2|50|0|7")}},
      {"51 with its amount in position 7",
       {"UPDATE NFITENS SET NFI_SITUACAO = '051', NFI_REDBASECALCULO = 10"},
       2,
       {u("N"), u("N07|0|51|3|10.00|900.00|18.00|162.00|")}},
      {"60", {"UPDATE NFITENS SET NFI_SITUACAO = '060'"}, 2, {u("N"), u("N08|0|60|1400.00|72.00|")}},
      {"70",
       {"UPDATE NFITENS SET NFI_SITUACAO = '070', NFI_REDBASECALCULO = 10"},
       2,
       {u("N"), u("N09|0|70|3|10.00|900.00|18.00|162.00|4|40.00|0.00|1400.00|18.00|90.00|")}},
      {"90 with the reduction before the base",
       {"UPDATE NFITENS SET NFI_SITUACAO = '590', NFI_REDBASECALCULO = 10"},
       2,
       {u("N"), u("N10|5|90|3|10.00|900.00|18.00|162.00|4|40.00|0.00|1400.00|18.00|90.00|")}},
      {"origin 9", {"UPDATE NFITENS SET NFI_SITUACAO = '900'"}, 2, {u("N")}},
      {"a CST of no group", {"UPDATE NFITENS SET NFI_SITUACAO = '045'"}, 2, {u("N")}},
      {"no tax situation", {"UPDATE NFITENS SET NFI_SITUACAO = NULL"}, 2, {}},
      {"a blank tax situation", {"UPDATE NFITENS SET NFI_SITUACAO = '   '"}, 2, {}},
      {"a service", {"UPDATE NFITENS SET NFI_SITUACAO = '000', NFI_PRODUTOSERVICO = 'S'"}, 2, {u("N")}},
      {"a Simples Nacional company does not use the CST",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'", "UPDATE EMPRESA SET EMP_CRT = '1'"},
       2,
       {u("N")}},
      {"exits only still takes the rules",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'",
        "UPDATE PARAMG SET PARG_STATUS = 'Somente saídas' WHERE PARG_CODIGO = '4.18.465'"},
       2,
       {u("N"), u("N02|0|00|3|1000.00|18.00|180.00|")}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    base();
    // One of the cases changes the parameter, and base() does not restore it.
    param("4.18.465", "Sim");
    // Runs after base(), which inserts the item anew, and before the case's own statements, which
    // may override it. The margin and ST rate are on the item in every case, so whether they count
    // depends on its tax situation.
    exec("UPDATE NFITENS SET NFI_VLRUNIT = 1000, NFI_VLRTOTAL = 1000, NFI_IVAST = 40, NFI_ALIQUOTAICMSSUBST = 18");
    // No duplicates arise here, since base() has just emptied SITTRIB. Situations without a row,
    // such as '000' or '051', are not treated as substitution.
    for (const char* st : {"010", "030", "060", "070", "590"})
      c->execSQL(u("INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES (:C, 'True')"), {{"C", u(st)}});
    for (const char* sql : k.alteracoes) exec(sql);
    GeradorTXT g(*c, Argumentos::deLista({"01", "000077", "NF", "1", "CAIXA01"}), funcoes::kBancoFirebird, QString());
    g.opcoes.decimais = k.decimais;
    const auto nota = g.nota();
    ASSERT_TRUE(nota);
    const QStringList linhas = g.RegistrosItens(*nota);
    // Looks for the line that is exactly "M", which opens the item's taxes. If it is absent,
    // indexOf gives -1 and the assertion ends the test before the loop below could start from a
    // wrong place.
    const qsizetype m = linhas.indexOf(u("M"));
    ASSERT_GE(m, 0);
    QStringList icms;  // the other taxes follow the ICMS group
    for (qsizetype i = m + 1; i < linhas.size() && linhas[i].startsWith(u'N'); ++i) icms << linhas[i];
    EXPECT_EQ(icms, k.esperado);
  }
}

// The item's PIS, COFINS and IPI situations come from the first source that has them.
TEST_F(Tributacao, PisCofinsAndIpiOfTheItemByTheirSources) {
  // With the parameter on, the rule supplies the values. With it off, the item's own tax row goes
  // before the product, and so does the CFOP's row. The choice is made per tax: in the third case
  // NATOPER holds only PIS, so PIS is 02 at 2 % while COFINS and IPI still come from the product.
  const struct {
    const char* caso;
    const char* variante;
    std::vector<const char*> alteracoes;
    // The rule inserted by base() has a single IPI situation, TES_CSTIPISAIDA 50, and it is
    // expected for both entry and exit.
    const char *cstPIS, *cstCOFINS, *ipiEntrada, *ipiSaida;
    // The ISS rate follows the parameter too: 5 from TES_PORISS with the rules on, 2 from EMP_ISS
    // with them off.
    double aliqPIS, aliqCOFINS, iss;
  } casos[] = {
      {"the item's rule", "Sim", {}, "01", "01", "50", "50", 1.65, 7.6, 5},
      {"the item's own tax data",
       "Não",
       {"INSERT INTO NFITENSDADOSNFE (NFIDN_EMPRESA, NFIDN_CODIGO, NFIDN_TIPO, NFIDN_SEQI, NFIDN_PRODUTO, "
        "NFIDN_CSTIPIENTRADA, NFIDN_CSTIPISAIDA, NFIDN_CSTPISSAIDA, NFIDN_ALIQPISSAIDA, NFIDN_CSTCOFINSSAIDA, "
        "NFIDN_ALIQCOFINSSAIDA) VALUES ('01', '000077', 'NF', 1, '0000001', 901, 902, 903, 0.65, 904, 3)"},
       "49",
       "07",
       "03",
       "53",
       0.65,
       3,
       2},
      {"the CFOP's PIS before the product's, the product's COFINS and IPI",
       "Não",
       {"INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_STPIS, NAT_ALIQUOTAPIS) VALUES ('5102', 'VENDA', "
        "'02', 2)"},
       "02",
       "06",
       "01",
       "52",
       2,
       0,
       2},
      {"the product alone", "Não", {}, "04", "06", "01", "52", 1, 0, 2},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    base();
    // These two tables outlive base(), so the rows of an earlier case would otherwise take
    // precedence over the product's data in the next one.
    exec("DELETE FROM NATOPER");
    exec("DELETE FROM NFITENSDADOSNFE");
    param("4.18.465", k.variante);
    exec("UPDATE TIPOES SET TES_PORISS = 5");
    exec("UPDATE EMPRESA SET EMP_ISS = 2");
    // The IPI situations are stored with a description after the code; the result is expected to
    // hold the code alone, "01" from '01 - Entrada'.
    exec(
        "UPDATE PRODUTO SET PRO_STPIS = '04', PRO_ALIQUOTAPIS = 1, PRO_STCOFINS = '06', PRO_STIPIENTRADA = "
        "'01 - Entrada', PRO_STIPISAIDA = '52 - Saida'");
    // NFITENSDADOSNFE stores ids of this table and not the codes themselves: id 903 stands for PIS
    // 49, and id 904 for code 7, expected as "07". The rows survive base(), so the statement
    // updates a matching row instead of inserting a second one on the next case.
    for (const auto& [tabela, id, codigo] :
         {std::tuple{3, 901, 3}, std::tuple{4, 902, 53}, std::tuple{5, 903, 49}, std::tuple{6, 904, 7}})
      c->execSQL(u("UPDATE OR INSERT INTO TABGENERICAI (TGI_IDTABGENERICA, TGI_ID, TGI_CODIGO, TGI_DESCRICAO) "
                   "VALUES (:T, :I, :C, 'Outras') MATCHING (TGI_IDTABGENERICA, TGI_ID)"),
                 {{"T", tabela}, {"I", id}, {"C", codigo}});
    for (const char* sql : k.alteracoes) exec(sql);
    // No filter is needed, as base() leaves exactly one invoice and one item.
    const auto nota = umaLinha(*c, u("SELECT * FROM NFISCAL"));
    const auto item = umaLinha(*c, u("SELECT * FROM NFITENS"));
    const PisCofinsIpiItem r = CarregaPisCofinsIpiItem(*c, funcoes::kBancoFirebird, u("01"), *nota, *item, u("5102"));
    // Only the first two characters are compared, so a description after the code would not matter
    // here.
    EXPECT_EQ(r.CSTPISItem.left(2), u(k.cstPIS));
    EXPECT_EQ(r.CSTCOFINSItem.left(2), u(k.cstCOFINS));
    EXPECT_EQ(r.CSTIPIEntradaItem, u(k.ipiEntrada));
    EXPECT_EQ(r.CSTIPISaidaItem, u(k.ipiSaida));
    EXPECT_DOUBLE_EQ(r.AliqPISItem, k.aliqPIS);
    EXPECT_DOUBLE_EQ(r.AliqCOFINSItem, k.aliqCOFINS);
    EXPECT_DOUBLE_EQ(r.AliqISSItem, k.iss);
  }
}

TEST_F(Tributacao, AReturnIsTheCFOPsChoice) {
  exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_HABILITADEVOLMERC) VALUES ('5202', 'DEV', 'True')");
  exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_HABILITADEVOLMERC) VALUES ('5102', 'VENDA', 'False')");
  EXPECT_TRUE(NaturezaDevolucao(*c, u("5202")));
  EXPECT_FALSE(NaturezaDevolucao(*c, u("5102")));
  // A CFOP that is not in NATOPER counts as no return.
  EXPECT_FALSE(NaturezaDevolucao(*c, u("9999")));
}

// Two invoices share number 000077: the NF-e for the customer in RJ and an NFC-e for one in SP.
TEST_F(Tributacao, TheRuleReadsTheInvoiceOfItsOwnType) {
  // In the company's own state, so the same product and rule give the in-state CFOP 5102 for this
  // invoice.
  exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ESTADO) VALUES ('000200', 'Padaria', 'SP')");
  exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_NATUREZA, NF_CLIENTE, NF_CLIUF, NF_NUMNFE) "
      "VALUES ('01', '000077', 'NC', '2016-03-05', '5102', '000200', 'SP', 77)");
  exec(
      "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, NFI_QTDE, "
      "NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, NFI_ALIQUOTAICMS) VALUES "
      "('01', '000077', 'NC', 1, '0000001', 'ARROZ', 1, 100, 100, '5102', 'P', 'UN', 18)");
  const struct {
    const char* tipo;
    // An empty type is expected to read the NF invoice, giving 6102 although the NC invoice has
    // the same number.
    const char* cfop;
  } casos[] = {{"NF", "6102"}, {"NC", "5102"}, {"", "6102"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.tipo);
    EXPECT_EQ(RetornaTES(*c, 1, u("01"), funcoes::kBancoFirebird, u("000077"), u("0000001"), QString(), u(k.tipo)).CFOP,
              u(k.cfop));
  }
  // In the file of the NFC-e, the amounts are the NFC-e item's own (with the discount of its own invoice).
  exec("UPDATE NFISCAL SET NF_PORDESCONTO = 10 WHERE NF_TIPO = 'NC'");
  // Only the NC item gets a tax situation, so an N02 record can't come from the NF item, whose
  // situation is still null.
  exec("UPDATE NFITENS SET NFI_SITUACAO = '000' WHERE NFI_TIPO = 'NC'");
  GeradorTXT g(*c, Argumentos::deLista({"01", "000077", "NC", "1", "CAIXA01"}), funcoes::kBancoFirebird, QString());
  const auto nota = g.nota();
  ASSERT_TRUE(nota);
  // The NC invoice's discount of 10 % lowers the base from 100 to 90, and 18 % of that is 16.20.
  // The NF invoice has no discount, so reading its header would give 100.00 and 18.00.
  EXPECT_TRUE(g.RegistrosItens(*nota).contains(u("N02|0|00|3|90.00|18.00|16.20|")));
}

}  // namespace
