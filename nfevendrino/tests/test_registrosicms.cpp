// The ICMS record written after an item's M from stored invoice rows: by CSOSN for a Simples Nacional
// company (with and without taxation rules) and by CST computed from the general parameters.
#include <gtest/gtest.h>

#include <stdexcept>

#include "nfevendrino/geradortxt.h"
#include "nfevendrino/tests/banconfe.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

// One row of a table of cases: the statements that turn the base data into the situation tested,
// and the ICMS lines expected from it. confere() runs it from a freshly built base, so the rows do
// not depend on each other's invoices.
struct Caso {
  const char* caso;
  // Run in this order after base(), so a later statement may change a row that an earlier one
  // inserted.
  std::vector<const char*> alteracoes;
  // The whole group including its opening "N". A case that expects that line alone says that no
  // ICMS record is written for the item.
  QStringList esperado;
  // How many equal items the invoice has. The first one's lines are compared; the others matter
  // where an amount of the invoice is shared out, as 20.00 of expenses over four items gives 5.00
  // to each.
  int itens = 1;
  // Given to the generator's options. It does not reach every number: the hidden amounts of a 00
  // stay 0.00 even with four decimals.
  int decimais = 2;
};

// Company 01 in SP in the Simples Nacional regime (credit rate 2.56 %), customer 000123 in RJ with ICMS-ST,
// product 0000001 of modes "3 - ..." and "4 - ...", CFOP 5102 with ICMS-ST, and invoice 000077 with items of
// 1 x 100.00 at 12 %, MVA 40 and ICMS-ST 18 %; no tax situation registered, no taxation rules, and the
// general parameters of the ICMS at their seeded values.
class RegistrosICMS : public nfetest::BancoNFe {
 protected:
  // Rebuilds the starting state and may be called many times in one test. Whatever a case changes
  // must be restored here, or the next case starts from it.
  void base(int itens) {
    // ESTADOS and TABGENERICAI are not emptied, so what a case writes there stays for the
    // following ones. That is why the cases by state set the flag of RJ themselves and the mode
    // rows are written with UPDATE OR INSERT.
    for (const char* t : {"EMPRESA", "CLIENTE", "PRODUTO", "NATOPER", "TIPOES", "EXCECAOFISCAL", "NFISCAL", "NFITENS",
                          "NFITENSDADOSNFE", "SITTRIB"})
      exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // The parameters are not deleted but set back one by one. A case that changes a parameter
    // outside this list would leak it into the cases after it, so a new one has to be added here.
    for (const auto& [codigo, valor] :
         {std::pair{"4.18.465", "Não"}, std::pair{"4.18.112", "Não"}, std::pair{"4.18.170", "Sim"},
          std::pair{"4.18.178", "Não"}, std::pair{"4.18.186", "0"}, std::pair{"4.18.224", "Padrão"},
          std::pair{"4.18.188", "Não"}, std::pair{"4.18.123", "Não"}, std::pair{"4.18.225", "Não"},
          std::pair{"4.18.262", "Não"}, std::pair{"4.18.340", "Não"}})
      param(codigo, valor);
    // CRT '1' makes the records go by CSOSN; the tests by CST change it to '3'. The credit of 2.56
    // % and the showing of the ICMS also start here.
    exec(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ESTADO, EMP_CRT, EMP_TIPONOTA, "
        "EMP_ICMSSIMPLESNACIONAL, EMP_OCULTARICMS) VALUES ('01', 'LOJA', 'Loja Ltda', 'SP', '1', 'NF', 2.56, "
        "'False')");
    // The recipient's state is stored twice: here and as NF_CLIUF on the invoice. The PR case
    // changes this one, while the case of an unregistered state changes the invoice's.
    exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ESTADO, CLI_DESABILITASUBTRIB) VALUES ('000123', "
        "'Mercado', 'RJ', 'False')");
    // The modes are texts of which only the leading digit reaches the records, 3 and 4; the blank
    // before the 3 is part of the input. The outgoing type 5 is the id of the rule that the
    // taxation rule test inserts.
    exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_TIPO, PRO_MODBCICMS, "
        "PRO_MODBCICMSST, PRO_NAOSUBRBCICMSSUB, PRO_IDGRUPOTRIBPRODUTO, PRO_IDTIPOESSAIDA) VALUES ('01', '0000001', "
        "'ARROZ', 'False', 'P', ' 3 - Valor da operação', '4 - Margem', 'False', 12, 5)");
    exec(
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_TRATASUBSTITUICAO, "
        "NAT_IGNORAPARAMSIMPLES) VALUES ('5102', 'VENDA', 'S', 'True', 'False')");
    // Freight type '1' keeps the freight out of the ST base. The cases of freight paid by the
    // issuer change it to '0' and add a percentage.
    exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_NATUREZA, NF_CLIENTE, NF_CLIUF, "
        "NF_NUMNFE, NF_TIPOFRETE) VALUES ('01', '000077', 'NF', '2016-03-05', '5102', '000123', 'RJ', 77, '1')");
    // These values give the figures that recur in the cases: the own ICMS is 12 % of 100.00, or
    // 12.00; the ST base is 100.00 plus the MVA of 40 %, or 140.00; its 18 % is 25.20, and less
    // the own 12.00 the ICMS-ST is 13.20.
    for (int seq = 1; seq <= itens; ++seq)
      c->execSQL(u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
                   "NFI_QTDE, NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, "
                   "NFI_ALIQUOTAICMS, NFI_IVAST, NFI_ALIQUOTAICMSSUBST, NFI_REDBASECALCULO) VALUES ('01', "
                   "'000077', 'NF', :S, '0000001', 'ARROZ', 1, 100, 100, '5102', 'P', 'UN', 12, 40, 18, 0)"),
                 {{"S", seq}});
  }
  void exec(const char* sql) { c->execSQL(u(sql)); }
  void exec(const QString& sql) { c->execSQL(sql); }
  // The ICMS group of the first item: the lines after its M up to its other taxes.
  QStringList icms(int decimais = 2, const QString& banco = funcoes::kBancoFirebird) {
    // The database name is handed over apart from the connection, so a test can make the generator
    // act as on Paradox while the rows still come from the same test database.
    GeradorTXT g(*c, Argumentos::deLista({"01", "000077", "NF", "1", "CAIXA01"}), banco, QString());
    // Must be set before the items are written, because their numbers are turned into text there.
    g.opcoes.decimais = decimais;
    const auto nota = g.nota();
    // An exception rather than an empty group: a missing invoice then fails the test with its own
    // message and does not look like an item without records.
    if (!nota) throw std::runtime_error("no invoice");
    const QStringList linhas = g.RegistrosItens(*nota);
    QStringList grupo;
    // The search is for a line that is exactly "M" and finds the first item's. Without one,
    // indexOf gives -1, i starts at 0 and the condition i > 0 leaves the group empty. The loop
    // ends at the first line that does not begin with N, so the item's other taxes and the next
    // items stay out.
    for (qsizetype i = linhas.indexOf(u("M")) + 1; i > 0 && i < linhas.size() && linhas[i].startsWith(u'N'); ++i)
      grupo << linhas[i];
    return grupo;
  }
  // The order is fixed: base data, then the case's statements, then the generation. A difference
  // does not stop the loop, and the trace names the case it belongs to.
  void confere(const Caso& k) {
    SCOPED_TRACE(k.caso);
    base(k.itens);
    for (const char* sql : k.alteracoes) exec(sql);
    EXPECT_EQ(icms(k.decimais), k.esperado);
  }
};

// Without taxation rules, by CSOSN.
TEST_F(RegistrosICMS, SimplesNacionalRecordsFromTheParameters) {
  // The flag in this row is what lets a 500 carry ICMS-ST: the case without the row expects 0,00
  // in both fields. base() empties the table, so each case that needs the row inserts it again.
  const char* st500 = "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('0500', 'True')";
  // The situation is the origin digit followed by the CSOSN, so '1103' gives origin 1 and 103. A
  // 10 % discount brings the 201 to 90.00: base 126,00, tax 22.68 less 10.80, or 11,88. Issuer's
  // freight of 10 % gives 154,00 and 27.72, but the 12.00 deducted stays, leaving 15,72. The
  // reduced-base 500 has 18 % of 112.00, or 20.16, less the unreduced 12.00, or 8,16. Comma or
  // point is part of the expected text and varies between fields.
  const Caso casos[] = {
      {"101 with its tax situation registered: the credit of 2.56 % on 100.00",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0101'", "INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('0101')"},
       {u("N"), u("N10c|0|101|2.56|2.56|")}},
      {"101 without its tax situation: no credit fields",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0101'"},
       {u("N"), u("N10c|0|101|")}},
      {"101 with a discount: the credit of what is left",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0101'", "INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('0101')",
        "UPDATE NFISCAL SET NF_PORDESCONTO = 10"},
       {u("N"), u("N10c|0|101|2.56|2.30|")}},
      {"102", {"UPDATE NFITENS SET NFI_SITUACAO = '0102'"}, {u("N"), u("N10d|0|102|")}},
      {"103 of origin 1", {"UPDATE NFITENS SET NFI_SITUACAO = '1103'"}, {u("N"), u("N10d|1|103|")}},
      {"300", {"UPDATE NFITENS SET NFI_SITUACAO = '0300'"}, {u("N"), u("N10d|0|300|")}},
      {"400", {"UPDATE NFITENS SET NFI_SITUACAO = '0400'"}, {u("N"), u("N10d|0|400|")}},
      {"201: own ICMS 12.00 deducted from 18 % of 140.00; the MVA and reduction fields left to the reader",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201'", "INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('0201')"},
       {u("N"), u("N10e|0|201|4||0.00|140,00|18.00|13,20|2.56|2.56|")}},
      {"201 with a 10 % discount on the own base, the ST base and the credit",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201'", "INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('0201')",
        "UPDATE NFISCAL SET NF_PORDESCONTO = 10"},
       {u("N"), u("N10e|0|201|4||0.00|126,00|18.00|11,88|2.56|2.30|")}},
      {"201 with freight paid by the issuer: 10 % more ST base",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201'", "UPDATE NFISCAL SET NF_TIPOFRETE = '0', NF_PORFRETE = 10"},
       {u("N"), u("N10e|0|201|4||0.00|154,00|18.00|15,72|")}},
      {"202 with a 20 % reduction of both bases",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0202', NFI_REDBASECALCULO = 20"},
       {u("N"), u("N10f|0|202|4||0.00|112,00|18.00|10,56|")}},
      {"203 with the IPI in the ST base",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0203', NFI_TOTALIPI = 10"},
       {u("N"), u("N10f|0|203|4||0.00|140,00|18.00|13,20|")}},
      {"203 with the IPI in the ST base when 4.18.225 asks",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0203', NFI_TOTALIPI = 10",
        "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.225'"},
       {u("N"), u("N10f|0|203|4||0.00|154,00|18.00|15,72|")}},
      {"201 for a customer in PR under the state parameters: the MVA share of the ICMS base alone",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201'", "UPDATE CLIENTE SET CLI_ESTADO = 'PR'",
        "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'",
        "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO IN ('4.18.178', '4.18.188', '4.18.123')"},
       {u("N"), u("N10e|0|201|4||0.00|40,00|18.00|7,20|")}},
      {"201 with the ICMS hidden: 10 % of the deduction base comes off instead of the own ICMS",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201'", "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'",
        "UPDATE PARAMG SET PARG_STATUS = '10' WHERE PARG_CODIGO = '4.18.186'"},
       {u("N"), u("N10e|0|201|4||0.00|140,00|18.00|15,20|")}},
      {"201 with a negative deduction percentage: nothing deducted, nothing added",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201'", "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'",
        "UPDATE PARAMG SET PARG_STATUS = '-5' WHERE PARG_CODIGO = '4.18.186'"},
       {u("N"), u("N10e|0|201|4||0.00|140,00|18.00|25,20|")}},
      {"201 with an own ICMS above the substituted tax: no base and no negative amount",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201', NFI_ALIQUOTAICMS = 30"},
       {u("N"), u("N10e|0|201|4||0.00|0.00|18.00|0,00|")}},
      {"500 by the standard method",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'", st500},
       {u("N"), u("N10g|0|500|4|140,00|13,20")}},
      {"500 whose tax situation is not registered: no ICMS-ST",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'"},
       {u("N"), u("N10g|0|500|4|0,00|0,00")}},
      {"500 by the reduced-base method",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500', NFI_REDBASECALCULO = 20", st500,
        "UPDATE PARAMG SET PARG_STATUS = 'Red. Base ICMS-ST' WHERE PARG_CODIGO = '4.18.224'"},
       {u("N"), u("N10g|0|500|4|112,00|8,16")}},
      {"500 with 10 % of the own base deducted",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'", st500,
        "UPDATE PARAMG SET PARG_STATUS = '10' WHERE PARG_CODIGO = "
        "'4.18.186'"},
       {u("N"), u("N10g|0|500|4|140,00|3,20")}},
      {"500 with a method of no name: nothing computed",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'", st500,
        "UPDATE PARAMG SET PARG_STATUS = 'Outro' WHERE PARG_CODIGO = "
        "'4.18.224'"},
       {u("N"), u("N10g|0|500|4|0,00|0,00")}},
      {"500 for a customer without ICMS-ST on a sale whose return flag is false",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'", st500, "UPDATE CLIENTE SET CLI_DESABILITASUBTRIB = 'True'",
        "UPDATE NFISCAL SET NF_DEVOLUCAO = 'False'"},
       {u("N"), u("N10g|0|500|4|0,00|0,00")}},
      {"500 for a customer without ICMS-ST on a return",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'", st500, "UPDATE CLIENTE SET CLI_DESABILITASUBTRIB = 'True'",
        "UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'"},
       {u("N"), u("N10g|0|500|4|140,00|13,20")}},
      {"500 for a product that is no goods",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'", st500, "UPDATE PRODUTO SET PRO_TIPO = 'S'"},
       {u("N"), u("N10g|0|500|4|0,00|0,00")}},
      {"900 with the own ICMS shown and no credit",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0900'"},
       {u("N"), u("N10h|0|900|3|100,00|0.00|12.00|12.00|4||0.00|140,00|18.00|13,20|")}},
      {"900 with the ICMS hidden by the company",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0900'", "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'"},
       {u("N"), u("N10h|0|900|3|0.00|0.00|0.00|0.00|4||0.00|140,00|18.00|25,20|")}},
      {"900 whose CFOP ignores the hiding and whose situation deducts the own ICMS, with the credit",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0900'", "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'",
        "UPDATE NATOPER SET NAT_IGNORAPARAMSIMPLES = 'True'",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_DESABDEDUCAOICMS) VALUES ('0900', 'True')"},
       {u("N"), u("N10h|0|900|3|100,00|0.00|12.00|12.00|4||0.00|140,00|18.00|13,20|2.56|2.56|")}},
      {"900 whose CFOP does not treat ICMS-ST",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0900'", "UPDATE NATOPER SET NAT_TRATASUBSTITUICAO = 'False'"},
       {u("N"), u("N10h|0|900|3|100,00|0.00|12.00|12.00|4||0.00|0.00|18.00|0,00|")}},
      {"900 with a 20 % reduction, not subtracted on the invoice",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0900', NFI_REDBASECALCULO = 20",
        "UPDATE PARAMG SET PARG_STATUS = 'Não' WHERE PARG_CODIGO = '4.18.170'"},
       {u("N"), u("N10h|0|900|3|100,00|20.00|12.00|12.00|4||0.00|112,00|18.00|8,16|")}},
      {"900 with other expenses and freight in the own base: 20.00 over four items and 2 % of 100.00",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0900'", "UPDATE NFISCAL SET NF_OUTRASDESPESAS = 20, NF_PORFRETE = 2",
        "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.340'"},
       {u("N"), u("N10h|0|900|3|107,00|0.00|12.00|12.84|4||0.00|140,00|18.00|12,36|")},
       4},
      {"origin 9", {"UPDATE NFITENS SET NFI_SITUACAO = '9101'"}, {u("N")}},
      {"a CSOSN of no record", {"UPDATE NFITENS SET NFI_SITUACAO = '0999'"}, {u("N")}},
      {"a CST", {"UPDATE NFITENS SET NFI_SITUACAO = '000'"}, {u("N")}},
      {"a service", {"UPDATE NFITENS SET NFI_SITUACAO = '0101', NFI_PRODUTOSERVICO = 'S'"}, {u("N")}},
  };
  // No regime is added to these cases, since base() already leaves the company in Simples
  // Nacional.
  for (const Caso& k : casos) confere(k);
}

// With taxation rules the values come from the item's rule (modes 3 and 4, a 10 % ST base reduction) and
// the amounts computed from it; the credit fields follow the same registered tax situation.
TEST_F(RegistrosICMS, SimplesNacionalRecordsFromTheTaxationRule) {
  // The id 5 ties the rule to the product. Its 10 % reduction turns the ST base of 140.00 into
  // 126.00, whose 18 % is 22.68. Unlike in the cases without rules, no own ICMS comes off that
  // amount.
  const char* regra =
      "INSERT INTO TIPOES (TES_EMPRESA, TES_ID, TES_TIPO, TES_CST, TES_CFOPDENTROUF, TES_CFOPFORAUF, TES_PORICMSDUF, "
      "TES_PORICMSFUF, TES_MODDETBCICMS, TES_MODDETBCICMSST, TES_PORREDBCICMSST, TES_HABILITAIMPOSTOTES, "
      "TES_DESTACAICMS, TES_DESTACAICMSST, TES_DESTACAIPI) VALUES ('01', 5, 'S', '00', '5102', '6102', 18, 12, 3, "
      "4, 10, 'True', 'True', 'True', 'True')";
  // The MVA and reduction fields are filled here, 40.00 and 10.00, where the records by parameters
  // leave the first empty. In the case with the deduction, 1 % of 126.00 is 1.26 and 5 % of 100.00
  // is 5.00; the difference would be negative, so 0.00 is written. The record of the 900 mixes two
  // formats: four decimals with a point, but the ST base and amount with two and a comma.
  const Caso casos[] = {
      {"101 with its tax situation registered",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0101'", "INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('0101')"},
       {u("N"), u("N10c|0|101|2.56|2.56|")}},
      {"101 without it", {"UPDATE NFITENS SET NFI_SITUACAO = '0101'"}, {u("N"), u("N10c|0|101|")}},
      {"400", {"UPDATE NFITENS SET NFI_SITUACAO = '0400'"}, {u("N"), u("N10d|0|400|")}},
      {"201: the ST base 140.00 less the rule's 10 %",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0201'",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('0201', 'True')"},
       {u("N"), u("N10e|0|201|4|40.00|10.00|126.00|18.00|22.68|2.56|2.56|")}},
      {"202",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0202'",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('0202', 'True')"},
       {u("N"), u("N10f|0|202|4|40.00|10.00|126.00|18.00|22.68|")}},
      {"203 whose tax situation is not registered: the rule computes no ICMS-ST",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0203'"},
       {u("N"), u("N10f|0|203|4|40.00|10.00|0.00|18.00|0.00|")}},
      {"500 in the two-decimal text and without the closing bar",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0500'",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('0500', 'True')"},
       {u("N"), u("N10g|0|500|4|126,00|22,68")}},
      {"202 with 1 % of 126.00 less the rule's 5 % deduction of 100.00: no negative amount",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0202', NFI_ALIQUOTAICMSSUBST = 1",
        "UPDATE TIPOES SET TES_PORDEDUCAOICMSST = 5",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('0202', 'True')"},
       {u("N"), u("N10f|0|202|4|40.00|10.00|126.00|1.00|0.00|")}},
      {"900 with four decimals but for the ST base and amount",
       {"UPDATE NFITENS SET NFI_SITUACAO = '0900'",
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('0900', 'True')"},
       {u("N"), u("N10h|0|900|3|0.0000|0.0000|12.0000|0.0000|4|40.0000|10.0000|126,00|18.0000|22,68|2.5600|2.5600|")},
       1,
       4},
  };
  // Taken by value, because the table is constant and the statements are extended.
  for (Caso k : casos) {
    // Put in front, since a case may update the rule and needs its row to exist. The rule is
    // inserted for each case because base() empties its table.
    k.alteracoes.insert(k.alteracoes.begin(),
                        {"UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.465'", regra});
    confere(k);
  }
}

// Without taxation rules, by CST, for a company outside the Simples Nacional regime: the own ICMS, then the
// ICMS-ST where the record carries it.
TEST_F(RegistrosICMS, RecordsByCSTFromTheParameters) {
  // This general parameter is set in the cases that expect ICMS-ST by CST, together with the flag
  // of the registered situation. The parameter alone is not enough: with the flag at 'False' the
  // 30 has a base and an amount of 0.00.
  const char* st = "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.112'";
  // The worked item of a 90 with ICMS-ST: 100.00 with 10.00 of IPI, 5 % discount, 20 % reduction.
  const std::vector<const char*> x90{
      "UPDATE NFITENS SET NFI_SITUACAO = '090', NFI_REDBASECALCULO = 20, NFI_TOTALIPI = 10",
      "UPDATE NFISCAL SET NF_PORDESCONTO = 5",
      "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO IN ('4.18.112', '4.18.225')",
      "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('090', 'True')"};
  // The list is taken by value, so the shared lists stay as they are for the next case. The
  // additions go to the end, which lets them override the shared statements or update the rows
  // those insert.
  auto com = [](std::vector<const char*> a, std::initializer_list<const char*> b) {
    a.insert(a.end(), b);
    return a;
  };
  // A 30 has no own ICMS fields in its record, yet the own 12.00 is still deducted: 25.20 less
  // 12.00 gives 13.20.
  const std::vector<const char*> x30{"UPDATE NFITENS SET NFI_SITUACAO = '030'", st,
                                     "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('030', 'True')"};
  // With the 20 % reduction the own ICMS is 12 % of 80.00, or 9.60. The ST base is shown whole as
  // 140.00, while its tax is reduced from 25.20 to 20.16, so 10.56 is left.
  const std::vector<const char*> x10{"UPDATE NFITENS SET NFI_SITUACAO = '010', NFI_REDBASECALCULO = 20", st,
                                     "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('010', 'True')"};
  // The MVA of 54.5 gives a base of 154.5, whose 18 % is 27.81; less 12.00 it is 15.81. The odd
  // rate makes the number format visible: the base is written as 154,5, without a second decimal.
  // With the 20 % reduction the amount 12,648 is written unrounded.
  const std::vector<const char*> x60{"UPDATE NFITENS SET NFI_SITUACAO = '060', NFI_IVAST = 54.5", st,
                                     "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('060', 'True')"};
  // In the first case 5 % of discount and 2 % of freight are both taken of 123.45, giving
  // 119.7465; less 20 % it is 95.80, and the tax 17.24. SUFRAMA and discount likewise add up to
  // 20.00 instead of following one another, which would leave 81.00. When the reduction is not
  // subtracted, the 20 taxes the reduced base (18 % of 60.00 is 10.80), but the 10 taxes the whole
  // one (12.00). Hiding the own amounts of a 10 clears those fields and leaves its ICMS-ST
  // unchanged.
  const Caso casos[] = {
      {"00: discount and freight of the same gross value, then the 20 % reduction",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000', NFI_QTDE = 10, NFI_VLRUNIT = 12.345, NFI_VLRTOTAL = 123.45, "
        "NFI_REDBASECALCULO = 20, NFI_ALIQUOTAICMS = 18",
        "UPDATE NFISCAL SET NF_PORDESCONTO = 5, NF_PORFRETE = 2, NF_ICMSFRETE = 1"},
       {u("N"), u("N02|0|00|3|95.80|18.00|17.24|")}},
      {"00 with the amounts hidden by the company",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'", "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'"},
       {u("N"), u("N02|0|00|3|0.00|0.00|0.00|")}},
      {"00 with the company's choice empty",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'",
        "UPDATE EMPRESA SET "
        "EMP_OCULTARICMS = NULL"},
       {u("N"), u("N02|0|00|3|0.00|0.00|0.00|")}},
      {"00 with four decimals",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'"},
       {u("N"), u("N02|0|00|3|100.0000|12.0000|12.0000|")},
       1,
       4},
      {"00 hidden with four decimals",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'", "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'"},
       {u("N"), u("N02|0|00|3|0.00|0.00|0.00|")},
       1,
       4},
      {"00: SUFRAMA and discount of 10 % each take 20.00",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'", "UPDATE NFISCAL SET NF_DESCSUFRAMA = 10, NF_PORDESCONTO = 10"},
       {u("N"), u("N02|0|00|3|80.00|12.00|9.60|")}},
      {"00: freight out of the base without its flag",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'", "UPDATE NFISCAL SET NF_PORFRETE = 10, NF_ICMSFRETE = 0"},
       {u("N"), u("N02|0|00|3|100.00|12.00|12.00|")}},
      {"00 by state: the recipient's state hides the amounts",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'",
        "UPDATE ESTADOS SET EST_HABILITAICMS = 'Não' WHERE EST_SIGLA = "
        "'RJ'",
        "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.178'"},
       {u("N"), u("N02|0|00|3|0.00|0.00|0.00|")}},
      {"00 by state: the recipient's state shows them although the company hides them",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'",
        "UPDATE ESTADOS SET EST_HABILITAICMS = 'True' WHERE EST_SIGLA = "
        "'RJ'",
        "UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'",
        "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.178'"},
       {u("N"), u("N02|0|00|3|100.00|12.00|12.00|")}},
      {"00 by state: a state that is not registered hides them",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'", "UPDATE NFISCAL SET NF_CLIUF = 'XX'",
        "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.178'"},
       {u("N"), u("N02|0|00|3|0.00|0.00|0.00|")}},
      {"00 without a mode",
       {"UPDATE NFITENS SET NFI_SITUACAO = '000'", "UPDATE PRODUTO SET PRO_MODBCICMS = NULL"},
       {u("N"), u("N02|0|00||100.00|12.00|12.00|")}},
      {"the item's own tax data give the modes",
       {"UPDATE NFITENS SET NFI_SITUACAO = '010'",
        "UPDATE OR INSERT INTO TABGENERICAI (TGI_IDTABGENERICA, TGI_ID, TGI_CODIGO, TGI_DESCRICAO) VALUES (1, 901, "
        "0, 'Margem') MATCHING (TGI_IDTABGENERICA, TGI_ID)",
        "INSERT INTO NFITENSDADOSNFE (NFIDN_EMPRESA, NFIDN_CODIGO, NFIDN_TIPO, NFIDN_SEQI, NFIDN_PRODUTO, "
        "NFIDN_MODBCICMS) VALUES ('01', '000077', 'NF', 1, '0000001', 901)"},
       {u("N"), u("N03|0|10|0|100.00|12.00|12.00||||0.00|0.00|0.00|")}},
      {"the item's own tax data give the modes, the one missing there is empty",
       {"UPDATE NFITENS SET NFI_SITUACAO = '010'",
        "UPDATE OR INSERT INTO TABGENERICAI (TGI_IDTABGENERICA, TGI_ID, TGI_CODIGO, TGI_DESCRICAO) VALUES (2, 902, "
        "6, 'Valor da operação') MATCHING (TGI_IDTABGENERICA, TGI_ID)",
        "INSERT INTO NFITENSDADOSNFE (NFIDN_EMPRESA, NFIDN_CODIGO, NFIDN_TIPO, NFIDN_SEQI, NFIDN_PRODUTO, "
        "NFIDN_MODBCICMSST) VALUES ('01', '000077', 'NF', 1, '0000001', 902)"},
       {u("N"), u("N03|0|10||100.00|12.00|12.00|6|||0.00|0.00|0.00|")}},
      {"20 subtracting the reduction",
       {"UPDATE NFITENS SET NFI_SITUACAO = '020', NFI_REDBASECALCULO = 40"},
       {u("N"), u("N04|0|20|3|40.00|60.00|12.00|7.20|")}},
      {"20 not subtracting it: the whole base, the amount of the reduced one",
       {"UPDATE NFITENS SET NFI_SITUACAO = '020', NFI_REDBASECALCULO = 40, NFI_ALIQUOTAICMS = 18",
        "UPDATE PARAMG SET PARG_STATUS = 'Não' WHERE PARG_CODIGO = '4.18.170'"},
       {u("N"), u("N04|0|20|3|40.00|100.00|18.00|10.80|")}},
      {"20 without reduction",
       {"UPDATE NFITENS SET NFI_SITUACAO = '020'"},
       {u("N"), u("N04|0|20|3|0.00|100.00|12.00|12.00|")}},
      {"51 with its amount in position 7",
       {"UPDATE NFITENS SET NFI_SITUACAO = '051', NFI_REDBASECALCULO = 40"},
       {u("N"), u("N07|0|51|3|40.00|60.00|12.00|7.20|")}},
      {"51 without reduction",
       {"UPDATE NFITENS SET NFI_SITUACAO = '051'"},
       {u("N"), u("N07|0|51|3|0.00|100.00|12.00|12.00|")}},
      {"90 without reduction nor ICMS-ST",
       {"UPDATE NFITENS SET NFI_SITUACAO = '090'"},
       {u("N"), u("N10|0|90|3||100.00|12.00|12.00|4|||0.00|0.00|0.00|")}},
      {"40", {"UPDATE NFITENS SET NFI_SITUACAO = '040'"}, {u("N"), u("N06|0|40")}},
      {"41", {"UPDATE NFITENS SET NFI_SITUACAO = '141'"}, {u("N"), u("N06|1|41")}},
      {"50", {"UPDATE NFITENS SET NFI_SITUACAO = '250'"}, {u("N"), u("N06|2|50")}},
      {"origin 9", {"UPDATE NFITENS SET NFI_SITUACAO = '900'"}, {u("N")}},
      {"a CST of no record", {"UPDATE NFITENS SET NFI_SITUACAO = '061'"}, {u("N")}},
      {"a service", {"UPDATE NFITENS SET NFI_SITUACAO = '000', NFI_PRODUTOSERVICO = 'S'"}, {u("N")}},
      {"10 without ICMS-ST treated",
       {"UPDATE NFITENS SET NFI_SITUACAO = '010'"},
       {u("N"), u("N03|0|10|3|100.00|12.00|12.00|4|||0.00|0.00|0.00|")}},
      {"30 without ICMS-ST treated",
       {"UPDATE NFITENS SET NFI_SITUACAO = '030'"},
       {u("N"), u("N05|0|30|4|||0.00|0.00|0.00|")}},
      {"60 without ICMS-ST treated", {"UPDATE NFITENS SET NFI_SITUACAO = '060'"}, {u("N"), u("N08|0|60|0.00|0.00|")}},
      {"90 with ICMS-ST by the standard method",
       x90,
       {u("N"), u("N10|0|90|3|20.00|76.00|12.00|9.12|4|40.00|20.00|146.30|18.00|11.95|")}},
      {"90 writing the reduced ST base",
       com(x90, {"UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.262'"}),
       {u("N"), u("N10|0|90|3|20.00|76.00|12.00|9.12|4|40.00|20.00|117.04|18.00|11.95|")}},
      {"90 by the reduced-base method",
       com(x90, {"UPDATE PARAMG SET PARG_STATUS = 'Red. Base ICMS-ST' WHERE PARG_CODIGO = '4.18.224'"}),
       {u("N"), u("N10|0|90|3|20.00|76.00|12.00|9.12|4|40.00|20.00|117.04|18.00|8.47|")}},
      {"90 by the reduced-base method writing the reduced base: the base it was computed on",
       com(x90, {"UPDATE PARAMG SET PARG_STATUS = 'Red. Base ICMS-ST' WHERE PARG_CODIGO = '4.18.224'",
                 "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.262'"}),
       {u("N"), u("N10|0|90|3|20.00|76.00|12.00|9.12|4|40.00|20.00|117.04|18.00|8.47|")}},
      {"90 with 10 % of the own base deducted",
       com(x90, {"UPDATE PARAMG SET PARG_STATUS = '10' WHERE PARG_CODIGO = '4.18.186'"}),
       {u("N"), u("N10|0|90|3|20.00|76.00|12.00|9.12|4|40.00|20.00|146.30|18.00|4.35|")}},
      {"90 with a negative deduction percentage: nothing deducted",
       com(x90, {"UPDATE PARAMG SET PARG_STATUS = '-5' WHERE PARG_CODIGO = '4.18.186'"}),
       {u("N"), u("N10|0|90|3|20.00|76.00|12.00|9.12|4|40.00|20.00|146.30|18.00|11.95|")}},
      {"90 with a product whose reduction stays out of the ST amount",
       com(x90, {"UPDATE PRODUTO SET PRO_NAOSUBRBCICMSSUB = 'True'"}),
       {u("N"), u("N10|0|90|3|20.00|76.00|12.00|9.12|4|40.00|20.00|146.30|18.00|17.21|")}},
      {"70 with ICMS-ST",
       {"UPDATE NFITENS SET NFI_SITUACAO = '070', NFI_REDBASECALCULO = 10, NFI_ALIQUOTAICMS = 18", st,
        "INSERT INTO SITTRIB (STRI_CODIGO, STRI_TRATASUBTRIB) VALUES ('070', 'True')"},
       {u("N"), u("N09|0|70|3|10.00|90.00|18.00|16.20|4|40.00|10.00|140.00|18.00|6.48|")}},
      {"30 with ICMS-ST", x30, {u("N"), u("N05|0|30|4|40.00||140.00|18.00|13.20|")}},
      {"30 with the issuer's freight in the ST base",
       com(x30, {"UPDATE NFISCAL SET NF_TIPOFRETE = '0', NF_PORFRETE = 10"}),
       {u("N"), u("N05|0|30|4|40.00||154.00|18.00|15.72|")}},
      {"30 with an own ICMS above the substituted tax: no negative amount",
       com(x30, {"UPDATE NFITENS SET NFI_ALIQUOTAICMS = 30"}),
       {u("N"), u("N05|0|30|4|40.00||140.00|18.00|0.00|")}},
      {"30 for a customer without ICMS-ST",
       com(x30, {"UPDATE CLIENTE SET CLI_DESABILITASUBTRIB = 'True'"}),
       {u("N"), u("N05|0|30|4|40.00||0.00|18.00|0.00|")}},
      {"30 for a customer without ICMS-ST on a sale whose return flag is false",
       com(x30, {"UPDATE CLIENTE SET CLI_DESABILITASUBTRIB = 'True'", "UPDATE NFISCAL SET NF_DEVOLUCAO = 'False'"}),
       {u("N"), u("N05|0|30|4|40.00||0.00|18.00|0.00|")}},
      {"30 for a customer without ICMS-ST on a return",
       com(x30, {"UPDATE CLIENTE SET CLI_DESABILITASUBTRIB = 'True'", "UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'"}),
       {u("N"), u("N05|0|30|4|40.00||140.00|18.00|13.20|")}},
      {"30 for a product that is no goods",
       com(x30, {"UPDATE PRODUTO SET PRO_TIPO = 'S'"}),
       {u("N"), u("N05|0|30|4|40.00||0.00|18.00|0.00|")}},
      {"30 with a method of no name",
       com(x30, {"UPDATE PARAMG SET PARG_STATUS = 'Outro' WHERE PARG_CODIGO = "
                 "'4.18.224'"}),
       {u("N"), u("N05|0|30|4|40.00||0.00|18.00|0.00|")}},
      {"30 whose tax situation does not treat ICMS-ST",
       com(x30, {"UPDATE SITTRIB SET STRI_TRATASUBTRIB = 'False'"}),
       {u("N"), u("N05|0|30|4|40.00||0.00|18.00|0.00|")}},
      {"10 with its own amounts shown: the reduced own ICMS comes off",
       x10,
       {u("N"), u("N03|0|10|3|80.00|12.00|9.60|4|40.00|20.00|140.00|18.00|10.56|")}},
      {"10 with the issuer's freight in the ST base, as the other groups",
       com(x10, {"UPDATE NFISCAL SET NF_TIPOFRETE = '0', NF_PORFRETE = 10"}),
       {u("N"), u("N03|0|10|3|80.00|12.00|9.60|4|40.00|20.00|154.00|18.00|12.58|")}},
      {"10 with its own amounts hidden: the same ICMS-ST",
       com(x10, {"UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'"}),
       {u("N"), u("N03|0|10|3|0.00|0.00|0.00|4|40.00|20.00|140.00|18.00|10.56|")}},
      {"10 not subtracting the reduction: no reduction percentage for the ST",
       com(x10, {"UPDATE PARAMG SET PARG_STATUS = 'Não' WHERE PARG_CODIGO = '4.18.170'"}),
       {u("N"), u("N03|0|10|3|100.00|12.00|12.00|4|40.00||140.00|18.00|8.16|")}},
      {"60: the retained ST in the general number text", x60, {u("N"), u("N08|0|60|154,5|15,81|")}},
      {"60 with the reduced ST base",
       com(x60, {"UPDATE NFITENS SET NFI_REDBASECALCULO = 20",
                 "UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.262'"}),
       {u("N"), u("N08|0|60|123.60|12,648|")}},
  };
  // A copy again, as the regime is added to each case's statements.
  for (Caso k : casos) {
    // base() registers the company as Simples Nacional, so the regime has to change after it and
    // before the case's own statements. Without this the three-digit situations would give no
    // record.
    k.alteracoes.insert(k.alteracoes.begin(), "UPDATE EMPRESA SET EMP_CRT = '3'");
    confere(k);
  }
}

// The deduction percentage must be a whole number: anything else stops the writing with the parameter named.
TEST_F(RegistrosICMS, ADeductionPercentageThatIsNoWholeNumberStopsTheWriting) {
  // Both regimes are tried because each has its own records that use the percentage: the 30 by CST
  // and the 201 by CSOSN.
  for (const char* crt : {"3", "1"}) {
    SCOPED_TRACE(crt);
    // Needed in each round, since the round before has left its regime, situation and parameters
    // behind.
    base(1);
    c->execSQL(u("UPDATE EMPRESA SET EMP_CRT = :C"), {{"C", u(crt)}});
    // The subquery must give a single row, which holds because base() leaves just one company.
    exec("UPDATE NFITENS SET NFI_SITUACAO = CASE WHEN (SELECT EMP_CRT FROM EMPRESA) = '1' THEN '0201' ELSE '030' END");
    // Turns on ICMS-ST for the records by CST. No tax situation is registered in this test, so the
    // error is expected even before any flag allows an amount.
    exec("UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.112'");
    // The 201 cases above apply the percentage with the ICMS hidden by the company, so the same
    // state is set here.
    exec("UPDATE EMPRESA SET EMP_OCULTARICMS = 'True'");
    // A decimal comma makes the text no whole number; it must be refused, not cut to 10.
    exec("UPDATE PARAMG SET PARG_STATUS = '10,5' WHERE PARG_CODIGO = '4.18.186'");
    // A try block instead of EXPECT_THROW, because the message is examined too.
    try {
      icms();
      // Reached when nothing was thrown. It marks the failure without leaving the loop, so the
      // other regime is still tried.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u("4.18.186"))) << e.what();
      // The message must quote the value as stored, so that the user can find it in the parameter.
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u("'10,5'"))) << e.what();
    }
  }
}

// A Paradox database has no own NF-e tax data: the product's modes are written.
TEST_F(RegistrosICMS, OnParadoxTheModesAreTheProducts) {
  base(1);
  exec("UPDATE EMPRESA SET EMP_CRT = '3'");
  exec("UPDATE NFITENS SET NFI_SITUACAO = '010'");
  // On Firebird a row like this takes the place of both of the product's modes, and a mode missing
  // there is left empty. Here it must have no effect.
  exec(
      "INSERT INTO NFITENSDADOSNFE (NFIDN_EMPRESA, NFIDN_CODIGO, NFIDN_TIPO, NFIDN_SEQI, NFIDN_PRODUTO, "
      "NFIDN_MODBCICMS, NFIDN_MODBCICMSST) VALUES ('01', '000077', 'NF', 1, '0000001', 901, 902)");
  // The modes 3 and 4 are the product's. The other fields equal those of the 10 without ICMS-ST
  // treated, so the database name changes nothing else in the record.
  EXPECT_EQ(icms(2, u("VENDRINOpdx")), (QStringList{u("N"), u("N03|0|10|3|100.00|12.00|12.00|4|||0.00|0.00|0.00|")}));
}

}  // namespace
