// The checks of an invoice's items, its NFC-e payment forms and its carrier, on stored rows of a database of
// the suite's whole schema: each refusal with its line and its count, and nothing written on a refusal.
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "nfevendrino/geradortxt.h"
#include "nfevendrino/tests/banconfe.h"
#include "platform/core/clock.h"
#include "platform/ui/dialogscript.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

// One row of the case tables: SQL changes laid over the base invoice, then the exact findings and
// the two counts they must give. The tables fill it by position, so a case that stops early takes
// the defaults: no findings, both counts at zero, an NF on exit. A case that needs another type or
// operation must spell out both counts first, as in 1, 0, "NF", "0".
struct Caso {
  const char* caso;
  std::vector<const char*> alteracoes;
  QStringList linhas;  // the findings, in order
  // The counts are held apart from the lines because one error may take several lines: the zero
  // quantity case expects four lines and one error. The missing date of exit expects a line and
  // neither count.
  int erros = 0, alertas = 0;
  // "NC" makes verifica turn the stored invoice into an NFC-e before the case's own changes run.
  const char* tipo = "NF";
  // "1" is an exit and "0" an entry, as the findings about a CFOP of the wrong direction show.
  const char* operacao = "1";
};

// A company in SP under the normal regime, a customer in RJ, a product with every tax datum filled, a
// registered classification with its IBPT row, and an exit invoice for CFOP 5102 with one item of situation
// 000 that passes every check; parameter variant.
class ValidacoesItem : public nfetest::BancoNFe {
 protected:
  // For statements with their values in the text; those that bind values call c->execSQL
  // themselves.
  void exec(const char* sql) { c->execSQL(u(sql)); }
  void base() {
    // The cases of a test run in a loop on the same database, so rows left by one would reach the
    // next. A table that a new case inserts into has to be listed here, unless its rows are
    // written in a way that bears repeating, as those of COBRA are.
    for (const char* t : {"EMPRESA", "CLIENTE", "PRODUTO", "NATOPER", "NFISCAL", "NFITENS", "SITTRIB", "CLASFIS",
                          "NCMIMPOSTOMETRO", "TRANSP", "NFVENCS", "TIPOES", "PRODUTOSANP"})
      c->execSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // Just these four parameters are dropped and the other rows of PARAMG stay. A case that sets a
    // further parameter would pass it on to the cases after it unless its code is added here.
    exec("DELETE FROM PARAMG WHERE PARG_CODIGO IN ('4.18.465', '4.18.307', '4.18.154', '4.18.466')");
    // The company's state differs from the customer's, so the base invoice is an interstate one;
    // the case for a customer of the same state sets CLI_ESTADO to SP. EMP_CRT 3 is the normal
    // regime, and the Simples Nacional cases change it to 1.
    exec("INSERT INTO EMPRESA (EMP_CODIGO, EMP_RAZAO, EMP_ESTADO, EMP_CRT) VALUES ('01', 'Loja Ltda', 'SP', '3')");
    exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ESTADO) VALUES ('000123', 'Mercado', 'RJ')");
    // NAT_OPERACAO gives the direction of the CFOP, S for exit and E for entry. 1102 is there for
    // the cases where item and invoice disagree, and 5405 for the NFC-e item under CST 60.
    exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('5102', 'VENDA', 'S')");
    exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('5405', 'VENDA ST', 'S')");
    exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('1102', 'COMPRA', 'E')");
    // Each datum is filled so that a case can blank one and get the finding for that one alone.
    // PRO_IPICENQ 601 is the lowest code of the range for a taxed situation such as 50. The ANP
    // code is left out, which goes unnoticed until a case makes the CFOP ask for it.
    exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_STPIS, PRO_STCOFINS, "
        "PRO_MODBCICMS, PRO_MODBCICMSST, PRO_STIPISAIDA, PRO_STIPIENTRADA, PRO_CODIGOFABRICA, PRO_CODSERVICO, "
        "PRO_ISSQNSITTRIB, PRO_IPICENQ) VALUES ('01', '0000001', 'ARROZ', 'False', '01', '01', '3', '4', '50', '00', "
        "'FAB-1', '01.07', 'NORMAL', 601)");
    // The first character is left out of the findings: 060 is reported as CST 60 and 0101 as CSOSN
    // 101. Three characters serve the normal regime and four the Simples Nacional. 00 is missing
    // on purpose for the unregistered case, and a test that needs 010 has to add it after base().
    for (const char* st : {"000", "020", "060", "090", "0101", "0202", "0400", "0500"})
      c->execSQL(u("INSERT INTO SITTRIB (STRI_CODIGO) VALUES (:C)"), {{"C", u(st)}});
    // A1 carries both a CEST and, through its number 10063021, an IBPT row, so an item that uses
    // it raises neither finding.
    exec("INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_IDTABGENERICAICEST) VALUES ('A1', '10063021', 1700100)");
    // The number of B2 has no row in NCMIMPOSTOMETRO, which is what the approximate-tax alert
    // needs.
    exec("INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO) VALUES ('B2', '22030000')");
    exec("INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO) VALUES (1, '10063021')");
    // The freight kind is filled and no carrier is named, so the carrier checks stay silent until
    // a case sets NF_TRANSPORTADORA.
    exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_DATASAIDA, NF_NATUREZA, NF_CLIENTE, "
        "NF_CLIUF, NF_NUMNFE, NF_TIPOFRETE) VALUES ('01', '000077', 'NF', '2016-03-05', '2016-03-06', '5102', "
        "'000123', 'RJ', 77, '9')");
    // NFI_ALIQUOTAIPI is left out, so the IPI checks do not run on the base item; the IPI cases
    // set it to 10 to wake them. NFI_REDBASECALCULO is stored as 0 because a NULL is what the CST
    // 90 case is refused for. The barcode is a valid EAN-13.
    exec(
        "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, NFI_QTDE, "
        "NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, NFI_CODIGOBARRA, "
        "NFI_SITUACAO, NFI_CLASFIS, NFI_REDBASECALCULO) VALUES ('01', '000077', 'NF', 1, '0000001', 'ARROZ', 2, "
        "100, 200, '5102', 'P', 'UN', '7891000100103', '000', 'A1', 0)");
  }
  // The same invoice as an NFC-e paid in cash.
  void nfce() {
    // The type is stored on the invoice and again on its items, so both have to change together or
    // the items no longer belong to the invoice. The rows are changed in place and nothing turns
    // them back except a new base().
    exec("UPDATE NFISCAL SET NF_TIPO = 'NC'");
    exec("UPDATE NFITENS SET NFI_TIPO = 'NC'");
    // base() does not clear COBRA, so a plain INSERT would meet the row of an earlier case;
    // matching on the description makes the statement repeatable.
    exec(
        "UPDATE OR INSERT INTO COBRA (COB_DESCRICAO, COB_FORMPAGNFCE) VALUES ('DINHEIRO', '01') MATCHING "
        "(COB_DESCRICAO)");
    // A payment form with no NFC-e code, unused until a case points the payment at it.
    exec(
        "UPDATE OR INSERT INTO COBRA (COB_DESCRICAO, COB_FORMPAGNFCE) VALUES ('CREDIARIO', NULL) MATCHING "
        "(COB_DESCRICAO)");
    // The payment equals the item's total, 2 x 100 = 200. Without a payment an NFC-e is refused,
    // as the case that deletes this row shows.
    exec(
        "INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR, NFV_COBRANCA) "
        "VALUES ('01', '000077', 'NC', '1', '2016-03-05', 200, 'DINHEIRO')");
  }
  // Runs one case from a clean start. The order matters: base() resets the rows, nfce() changes
  // their type and adds the payment, and the case's changes come last, so that they act on the
  // final rows. "DELETE FROM NFVENCS", for one, has to run after the payment was stored.
  void verifica(const Caso& k) {
    SCOPED_TRACE(k.caso);
    base();
    if (QString::fromLatin1(k.tipo) == u"NC") nfce();
    for (const char* sql : k.alteracoes) exec(sql);
    // A new generator for each case, so the findings and the counters hold that case alone. It is
    // built after the changes, with the company, number, type and operation in the order in which
    // the program takes its arguments.
    GeradorTXT g(*c, Argumentos::deLista({"01", "000077", u(k.tipo), u(k.operacao), "CAIXA01"}),
                 funcoes::kBancoFirebird, QString());
    const auto nota = g.nota();
    // A fatal assertion leaves this function and not the caller's loop, so the remaining cases
    // still run, and the trace above names the one that failed.
    ASSERT_TRUE(nota);
    g.ValidaItens(*nota);
    // The whole list is compared, so an extra finding, a missing one or another order fails the
    // case.
    EXPECT_EQ(g.Merros, k.linhas);
    EXPECT_EQ(g.QtdeErros, k.erros);
    EXPECT_EQ(g.QtdeAlertas, k.alertas);
  }
};

// The list of the items whose EAN is invalid, before the item checks.
QStringList eanInvalido(const char* codigo, const char* tipo = "NF") {
  // The rule above and below the list is 157 dashes long and is compared character by character.
  const QString separador(157, u'-');
  // Seven lines for one invalid item: a blank, the rule, the item, a blank, two lines of advice
  // and the closing rule. The item stands at index 2, which a test with more invalid items relies
  // on to insert their lines. The second advice line depends on the type, since an NFC-e is looked
  // up under another option.
  return {QString(),
          separador,
          u("O CÓD. BARRAS (EAN) do Produto: 0000001 - ARROZ é INVÁLIDO! ---> ") + u(codigo),
          QString(),
          u("Para corrigir o(s) produto(s) acima, entre no Cadastro do Produto, corrija o código de barras e grave a "
            "alteração."),
          QString::fromLatin1(tipo) == u"NC"
              ? u("Após isso entre no Retaguarda - Menu--> Operações--> Nota Fiscal--> Manutenção de Nota Fiscal--> "
                  "Selecione o tipo: Nota Fiscal - Consulta de NFC-e. Consulte a NF desejada, exclua o Item da NF e o "
                  "lance novamente.")
              : u("Após isso entre no Retaguarda - Menu--> Operações--> Nota Fiscal--> Manutenção de Nota Fiscal--> "
                  "Selecione o tipo: Nota Fiscal - Consultar Nota Fiscal pelo Número. Consulte a NF desejada, exclua o "
                  "Item da NF e o lance novamente."),
          separador};
}

// Changes one datum of the item, product, CFOP or parameters at a time and expects its finding.
// The barcode cases add up two sources: the list of invalid EANs counts one error for the item,
// and the item's own checks add theirs, so an empty barcode gives 1 + 2 = 3 and one with a letter
// 1 + 1 = 2.
TEST_F(ValidacoesItem, TheItemsProductData) {
  // The common end of several findings. Others differ in wording, such as "para o produto" against
  // "para este produto", and are written out because the comparison is exact.
  const QString p = u(" para este produto: 0000001 por favor verifique!");
  // Some cases come in pairs that mark where a check starts. A returned item is asked for its
  // original quantity only with IPI. A zero quantity is refused with 4.18.154 and 4.18.466 both at
  // Não, and passes when just the first is set. CST 60 and CSOSN 101 pass without the modalities
  // that CST 00, CST 90 and CSOSN 202 ask for. The LPG and the IBPT findings are alerts, hence 0
  // errors and 1 alert.
  const Caso casos[] = {
      {"a valid item", {}, {}},
      {"an empty barcode is also no number",
       {"UPDATE NFITENS SET NFI_CODIGOBARRA = ''"},
       eanInvalido("") + QStringList{u("CÓDIGO DE BARRAS não informado") + p,
                                     u("CÓDIGO DE BARRAS inválido para este produto: 0000001, este código deve "
                                       "conter apenas números, por favor verifique!")},
       3},
      {"a barcode with a letter",
       {"UPDATE NFITENS SET NFI_CODIGOBARRA = '78910001001A3'"},
       eanInvalido("78910001001A3") + QStringList{u("CÓDIGO DE BARRAS inválido para este produto: 0000001, este "
                                                    "código deve conter apenas números, por favor verifique!")},
       2},
      {"no description", {"UPDATE NFITENS SET NFI_DESCRICAO = ' '"}, {u("DESCRIÇÃO não informado") + p}, 1},
      {"no unit", {"UPDATE NFITENS SET NFI_UNIDADE = NULL"}, {u("UNIDADE COMERCIAL não informado") + p}, 1},
      {"no CFOP for a customer of another state",
       {"UPDATE NFITENS SET NFI_NATUREZAOPERACAO = NULL"},
       {u("NATUREZA OPERAÇÃO(CFOP) FORA DO ESTADO não informado") + p},
       1},
      {"no CFOP for a customer of the company's state",
       {"UPDATE NFITENS SET NFI_NATUREZAOPERACAO = NULL", "UPDATE CLIENTE SET CLI_ESTADO = 'SP'"},
       {u("NATUREZA OPERAÇÃO(CFOP) não informado") + p},
       1},
      {"a CFOP not registered",
       {"UPDATE NFITENS SET NFI_NATUREZAOPERACAO = '5999'"},
       {u("O campo CFOP :5999 informado no produto: 0000001 não está cadastrado no sistema. Por favor verifique!")},
       1},
      {"no tax situation", {"UPDATE NFITENS SET NFI_SITUACAO = NULL"}, {u("SITUAÇÃO TRIBUTÁRIA não informada") + p}, 1},
      {"a two-character situation, not registered",
       {"UPDATE NFITENS SET NFI_SITUACAO = '00'"},
       {u("SITUAÇÃO TRIBUTÁRIA incorreta") + p,
        u("SITUAÇÃO TRIBUTÁRIA: 00não cadastrada em Tabelas -> Sit. Tributária por favor verifique!")},
       2},
      {"CST 00 without the base modality",
       {"UPDATE PRODUTO SET PRO_MODBCICMS = NULL"},
       {u("MODALIDADE DE DETER. DA BC DO ICMS incorreta para o produto: 0000001 por favor verifique!")},
       1},
      {"CST 90 without the ST modality nor the reduction",
       {"UPDATE PRODUTO SET PRO_MODBCICMSST = ''",
        "UPDATE NFITENS SET NFI_SITUACAO = '090', NFI_REDBASECALCULO = NULL"},
       {u("MODALIDADE DE DETER. DA BC DO ICMS ST incorreta para o produto: 0000001 por favor verifique!"),
        u("RED. BASE CÁLCULO incorreta para este produto: 0000001 por favor verifique!")},
       2},
      {"CST 60 needs no modality",
       {"UPDATE PRODUTO SET PRO_MODBCICMS = NULL, PRO_MODBCICMSST = NULL", "UPDATE NFITENS SET NFI_SITUACAO = '060'"},
       {}},
      {"Simples Nacional: CSOSN 101 needs no modality",
       {"UPDATE EMPRESA SET EMP_CRT = '1'", "UPDATE PRODUTO SET PRO_MODBCICMS = NULL, PRO_MODBCICMSST = NULL",
        "UPDATE NFITENS SET NFI_SITUACAO = '0101'"},
       {}},
      {"Simples Nacional: CSOSN 202 without the ST modality",
       {"UPDATE EMPRESA SET EMP_CRT = '1'", "UPDATE PRODUTO SET PRO_MODBCICMSST = NULL",
        "UPDATE NFITENS SET NFI_SITUACAO = '0202'"},
       {u("MODALIDADE DE DETER. DA BC DO ICMS ST incorreta para este produto: 0000001 por favor verifique!")},
       1},
      {"a fuel CFOP with a product without its ANP code",
       {"UPDATE NATOPER SET NAT_TRATAANP = 'S' WHERE NAT_CODIGO = '5102'"},
       {u("Campo CFOP :5102 relacionado a nota fiscal está habilitado para Tratar ANP, mas produto: 0000001 está "
          "sem essa relação!")},
       1},
      {"LPG without its natural-gas share is an alert",
       {"UPDATE NATOPER SET NAT_TRATAANP = 'S' WHERE NAT_CODIGO = '5102'",
        "UPDATE PRODUTO SET PRO_CODIGOANP = '210203001'",
        "INSERT INTO PRODUTOSANP (PROANP_CODIGO, PROANP_PMIXGN) VALUES ('210203001', 0)"},
       {u("ALERTA! Campo % de Gás Natural não informado no cadastro do produto : 0000001 por favor verifique!")},
       0,
       1},
      {"a returned item with IPI needs its original quantity and its data",
       {"UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'", "UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10"},
       {u("QUANTIDADE DO ITEM DA NOTA ORIGINAL não está informado para este produto: 0000001 por favor verifique!"),
        u("DADOS ADICIONAIS DO ITEM não está informado para este produto: 0000001 por favor verifique!")},
       2},
      {"a returned item without IPI needs neither", {"UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'"}, {}},
      {"the item's CFOP is an entry on an exit invoice",
       {"UPDATE NFITENS SET NFI_NATUREZAOPERACAO = '1102'"},
       {u("Campo CFOP :1.102 do Produto: 0000001 - ARROZ da nota fiscal está cadastrada como operação de Entrada. "
          "Essa nota está sendo emitida com operação de Saída")},
       1},
      {"an exit CFOP on an entry invoice",
       {},
       {u("Campo CFOP :5.102 do Produto: 0000001 - ARROZ da nota fiscal está cadastrada como operação de Saída. "
          "Essa nota está sendo emitida com operação de Entrada")},
       1,
       0,
       "NF",
       "0"},
      {"the factory code asked by the installation",
       {"UPDATE PRODUTO SET PRO_CODIGOFABRICA = ' '",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) "
        "VALUES ('4.18.307', 'Sim') MATCHING (PARG_CODIGO)"},
       {u("Parâmetro: 4.18.307 - INFORMAR CODIGO FABRICA NA NFE, habilitado! Código de fabrica não informado para "
          "este produto: 0000001 por favor verifique!")},
       1},
      {"a service without its code and ISSQN situation",
       {"UPDATE NFITENS SET NFI_PRODUTOSERVICO = 'S'",
        "UPDATE PRODUTO SET PRO_CODSERVICO = '', PRO_ISSQNSITTRIB = NULL"},
       {u("CÓDIGO DO SERVIÇO não informada para este produto: 0000001 por favor verifique!"),
        u("Sit. Trib do ISSQN não informada para este produto: 0000001 por favor verifique em Cadastro> Produto> "
          "Acabado> Paleta Dados NFe!")},
       2},
      {"no classification",
       {"UPDATE NFITENS SET NFI_CLASFIS = NULL"},
       {u("Classificação Fiscal não informada para este produto: 0000001 por favor verifique em Cadastro> Produto> "
          "Acabado> Paleta Tabelas campo Clas. Fiscal!")},
       1},
      {"a classification not registered",
       {"UPDATE NFITENS SET NFI_CLASFIS = 'ZZ'"},
       {u("Classificação Fiscal de código \"ZZ\", informada para este produto: 0000001 não está cadastrada. Por "
          "favor verifique em Cadastro> Produto> Acabado> Paleta Tabelas campo Clas. Fiscal!")},
       1},
      {"an NCM without its approximate-tax row is an alert",
       {"UPDATE NFITENS SET NFI_CLASFIS = 'B2'"},
       {u("ALERTA!! A Chave e a Fonte IBPT não foi encontrada para o NCM: 22030000 .Portante não será gerado os "
          "Valores Aprox. dos tributos para este item, mas a nota será gerada corretamente!")},
       0,
       1},
      {"a zero quantity when the installation keeps such items",
       {"UPDATE NFITENS SET NFI_QTDE = 0",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES "
        "('4.18.154', 'Não') MATCHING (PARG_CODIGO)",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.466', 'Não') MATCHING (PARG_CODIGO)"},
       {u("Campo Quantidade do Produto: 0000001 - ARROZ está com seu valor negativo."),
        u("Para corrigir exclua o item negativo ou ative o(s) parâmetro(s): "),
        u("4.18.154 - TRATA DEVOLUÇÃO COMO DESCONTO NA NF = Sim ou "),
        u("4.18.466 - AGREGA ÍTENS NA NF CLIENTE MARCAR/PEDIDO DE VENDAS E EXCLUI ITEM COM QUANTIDADE ZERO = Sim")},
       1},
      {"a zero quantity when one of the two parameters is not set",
       {"UPDATE NFITENS SET NFI_QTDE = 0",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES "
        "('4.18.154', 'Não') MATCHING (PARG_CODIGO)"},
       {}},
  };
  for (const Caso& k : casos) verifica(k);
}

// Covers the IPI situation and its framework code, then PIS and COFINS. The IPI checks depend on
// the item's rate: situation 52 with code 150 gives two errors at a rate of 10 and none without a
// rate.
TEST_F(ValidacoesItem, TheItemsIPIPISAndCOFINS) {
  // The finding for a taxed situation. Its range runs from 601 to 999, so 399, the top of the
  // exempt range, falls outside and 601 passes.
  const QString taxada = u(
      "Campo IPI - Código de Enquadramento Legal: 399, informado para este produto: 0000001, está com CST Tributada e "
      "Código de Enquadramento incompatível (CST - IPI). Faixa válida: (601, 999).");
  // For the exempt situation 52 the range is 301 to 399: code 301 leaves one error, that the
  // situation has no IPI to calculate, and code 150 adds the range error for two. Code 999 skips
  // the range check although it lies outside, and so does a product with no situation. The entry
  // case moves both the invoice and the item to CFOP 1102 and the operation to "0", or the
  // direction check would add its own finding. A PIS or COFINS situation on the CFOP makes up for
  // one missing on the product.
  const Caso casos[] = {
      {"an exempt exit with a code of its range",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_STIPISAIDA = '52', PRO_IPICENQ = '301'"},
       {u("CÓD. SITUAÇÃO TRIBUTÁRIA IPI SAÍDA informado para o produto: 0000001 não tem calculo de IPI. Por favor "
          "verifique!")},
       1},
      {"an exempt exit with a code out of its range",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_STIPISAIDA = '52', PRO_IPICENQ = '150'"},
       {u("Campo IPI - Código de Enquadramento Legal: 150, informado para este produto: 0000001, está com CST de "
          "Isenção e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (301, 399)."),
        u("CÓD. SITUAÇÃO TRIBUTÁRIA IPI SAÍDA informado para o produto: 0000001 não tem calculo de IPI. Por favor "
          "verifique!")},
       2},
      {"a taxed exit out of its range",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_IPICENQ = '399'"},
       {taxada},
       1},
      {"a taxed exit in its range",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_IPICENQ = '601'"},
       {}},
      {"the code 999 is not checked",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_STIPISAIDA = '52', PRO_IPICENQ = '999'"},
       {u("CÓD. SITUAÇÃO TRIBUTÁRIA IPI SAÍDA informado para o produto: 0000001 não tem calculo de IPI. Por favor "
          "verifique!")},
       1},
      {"an exit without its IPI situation",
       {"UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10", "UPDATE PRODUTO SET PRO_STIPISAIDA = NULL, PRO_IPICENQ = '150'"},
       {u("CÓD. SITUAÇÃO TRIBUTÁRIA IPI SAÍDA não informada para este produto: 0000001 por favor verifique!")},
       1},
      {"an item without IPI has no IPI check", {"UPDATE PRODUTO SET PRO_STIPISAIDA = '52', PRO_IPICENQ = '150'"}, {}},
      {"an entry CFOP's invoice checks the entry situation",
       {"UPDATE NFISCAL SET NF_NATUREZA = '1102'",
        "UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10, NFI_NATUREZAOPERACAO = "
        "'1102'",
        "UPDATE PRODUTO SET PRO_STIPIENTRADA = '03'"},
       {u("CÓD. SITUAÇÃO TRIBUTÁRIA IPI ENTRADA informado para o produto: 0000001 não tem calculo de IPI. Por favor "
          "verifique!")},
       1,
       0,
       "NF",
       "0"},
      {"PIS and COFINS situations missing everywhere",
       {"UPDATE PRODUTO SET PRO_STPIS = NULL, PRO_STCOFINS = ' '"},
       {u("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO PIS não informada para este produto: 0000001 por favor verifique!"),
        u("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO COFINS não informada para este produto: 0000001 por favor verifique!")},
       2},
      {"the CFOP's situations cover the product's",
       {"UPDATE PRODUTO SET PRO_STPIS = NULL, PRO_STCOFINS = NULL",
        "UPDATE NATOPER SET NAT_STPIS = '07', NAT_STCOFINS = '07'"},
       {}},
      {"no goods-or-service mark comes between PIS and COFINS",
       {"UPDATE PRODUTO SET PRO_STPIS = NULL, PRO_STCOFINS = NULL", "UPDATE NFITENS SET NFI_PRODUTOSERVICO = NULL"},
       {u("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO PIS não informada para este produto: 0000001 por favor verifique!"),
        u("Produto está sem informação se ele é Produto(P) ou Serviço (S): 0000001 por favor verifique!"),
        u("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO COFINS não informada para este produto: 0000001 por favor verifique!")},
       3},
  };
  for (const Caso& k : casos) verifica(k);
}

// Under taxation rules the item's rule is checked in place of the product.
TEST_F(ValidacoesItem, UnderTaxationRulesTheItemsRule) {
  // The rule's framework code 399 does not fit its taxed situation 50, yet the valid case passes
  // because the item has no IPI rate; the second case sets the rate and gets the error. Only the
  // exit columns of the IPI, PIS and COFINS situations are filled.
  const char* regra =
      "INSERT INTO TIPOES (TES_EMPRESA, TES_ID, TES_TIPO, TES_CST, TES_CFOPDENTROUF, TES_CFOPFORAUF, TES_MODDETBCICMS, "
      "TES_MODDETBCICMSST, TES_CSTIPISAIDA, TES_CSTPISSAIDA, TES_CSTCOFINSSAIDA, TES_HABILITAIMPOSTOTES, "
      "TES_IPICENQ) VALUES ('01', 5, 'S', '00', '5102', '6102', 3, 4, 50, 1, 1, 'True', 399)";
  // Turns the taxation rules on. base() deletes this parameter, so every case that relies on the
  // rules has to run it again.
  const char* usa =
      "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.465', 'Sim') MATCHING "
      "(PARG_CODIGO)";
  // Links the product to rule 5 for exits and blanks its own PIS, COFINS and ICMS modality. If a
  // check still read the product, the valid case would report those three, so its empty list shows
  // that the rule was read.
  const char* produto =
      "UPDATE PRODUTO SET PRO_IDGRUPOTRIBPRODUTO = 12, PRO_IDTIPOESSAIDA = 5, PRO_STPIS = NULL, "
      "PRO_STCOFINS = NULL, PRO_MODBCICMS = NULL";
  // The rule goes in before the changes to TIPOES, which would otherwise find no row to update.
  // Turning the rule into an entry one gives three errors: the wrong direction, then PIS and
  // COFINS, since the row has situations for exits alone.
  const Caso casos[] = {
      {"a valid rule", {usa, regra, produto}, {}},
      {"the rule's framework code out of its range",
       {usa, regra, produto, "UPDATE NFITENS SET NFI_ALIQUOTAIPI = 10"},
       {u("Campo IPI - Código de Enquadramento Legal: 399, informado para este produto: 0000001, está com CST "
          "Tributada e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (601, 999).")},
       1},
      {"an entry rule on an exit",
       {usa, regra, produto, "UPDATE TIPOES SET TES_TIPO = 'E'"},
       {u("Tipo de Entrada e Saída:  -  está cadastrada como Entrada, mas a operação dessa Nota Fiscal Eletrônica "
          "está como Saída. Por favor verifique!"),
        u("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO PIS não informada no cadastro de Tipo de Entrada e Saída:  - , "
          "relacionada ao produto: 0000001 por favor verifique!"),
        u("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO COFINS não informada no cadastro de Tipo de Entrada e Saída:  - , "
          "relacionada ao produto: 0000001 por favor verifique!")},
       3},
      {"a rule without the ICMS modality and PIS situation",
       {usa, regra, produto, "UPDATE TIPOES SET TES_MODDETBCICMS = NULL, TES_CSTPISSAIDA = NULL"},
       {u("MODALIDADE DE DETER. DA BC DO ICMS incorreta no cadastro de Tipo de Entrada e Saída:  - , relacionada ao "
          "produto: 0000001 por favor verifique!"),
        u("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO PIS não informada no cadastro de Tipo de Entrada e Saída:  - , "
          "relacionada ao produto: 0000001 por favor verifique!")},
       2},
  };
  for (const Caso& k : casos) verifica(k);
}

// Covers what is asked of an NFC-e beyond the checks of an NF: the CFOP must be on its list and
// agree with the CST, the CSOSN must be one it accepts, and there must be payments in a form
// linked to an NFC-e code.
TEST_F(ValidacoesItem, AnNFCesItemsAndPayments) {
  // This line and the next are hints that follow a refusal and are not counted themselves.
  const QString venda = u("CFOP válida para CST acima: 5.101 / 5.102 / 5.103 / 5.104 / 5.115.");
  const QString st = u("CFOP válida para CST acima: 5.405 / 5.656 / 5.103 / 5.667.");
  // CFOP 5949 is registered first, or the finding for an unregistered CFOP would join in. It then
  // gives four lines and three errors, the hint being the uncounted one. CFOP 5102 is refused
  // under CST 60, which passes with 5405. CSOSN 101 takes seven lines for a single error, and
  // CSOSN 400 is an alert, so it stops nothing.
  const Caso casos[] = {
      {"a valid NFC-e", {}, {}, 0, 0, "NC"},
      {"a CFOP outside the NFC-e's list, told once more after the items",
       {"INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('5949', 'OUTRA', 'S')",
        "UPDATE NFITENS SET NFI_NATUREZAOPERACAO = '5949'"},
       {u("Campo CFOP :5.949 do Produto: 0000001 - ARROZ não é válida para operação de NFC-e."),
        u("Campo CFOP :5.949 do Produto: 0000001 - ARROZ não é válida para operação de NFC-e com as seguintes CST: "
          "00"),
        venda,
        u("Utilizar as seguintes CFOP para operação de NFC-e.: [5.101, 5.102, 5.103, 5.104, 5.115, 5.405, 5.667, "
          "5.933].")},
       3,
       0,
       "NC"},
      {"CST 60 with a sale CFOP",
       {"UPDATE NFITENS SET NFI_SITUACAO = '060'"},
       {u("Campo CFOP :5.102 do Produto: 0000001 - ARROZ não é válida para operação de NFC-e com as seguintes CST: "
          "60"),
        st},
       1,
       0,
       "NC"},
      {"CST 60 with its CFOP",
       {"UPDATE NFITENS SET NFI_SITUACAO = '060', NFI_NATUREZAOPERACAO = '5405'"},
       {},
       0,
       0,
       "NC"},
      {"a Simples Nacional CSOSN 400 is only an alert",
       {"UPDATE EMPRESA SET EMP_CRT = '1'", "UPDATE NFITENS SET NFI_SITUACAO = '0400'"},
       {u("ALERTA! Campo CSOSN :400 do Produto: 0000001 - ARROZ pode não ser aceita a critério da UF emitente.")},
       0,
       1,
       "NC"},
      {"a Simples Nacional CSOSN 101 is not for an NFC-e",
       {"UPDATE EMPRESA SET EMP_CRT = '1'", "UPDATE NFITENS SET NFI_SITUACAO = '0101'"},
       {u("Campo CST: 101 do Produto: 0000001 - ARROZ não é válida para operação de NFC-e."),
        u("Relação de CSOSN válidas: 102-Tributação SN sem permissão de crédito;"),
        u("                          103-Tributação SN, com isenção para faixa de receita bruta;"),
        u("                          300-Imune;"),
        u("                          400-Não tributada pelo Simples Nacional;"),
        u("                          00-ICMS cobrado anteriormente por substituição tributária ou por antecipação; "),
        u("Exceção: Aceitar CSOSN=900-Outros, a critério da UF.")},
       1,
       0,
       "NC"},
      {"a payment form not linked to the NFC-e's",
       {"UPDATE NFVENCS SET NFV_COBRANCA = 'CREDIARIO'"},
       {u("Cobrança: CREDIARIO, está sem vinculo com Form. Pag. NFC-e. Entre em VENDRINO Retaguarda no menu: "
          "Cadastro--> Tabelas--> Cadastro de Cobrança: Localize a Cobranca desejada, vincule a Form. Pag. NFC-e e "
          "clique em Gravar")},
       1,
       0,
       "NC"},
      {"no payments",
       {"DELETE FROM NFVENCS"},
       {u("Nota Fiscal sem vencimentos gerados. É obrigatório a geração de vencimentos para essa documento fiscal.")},
       1,
       0,
       "NC"},
  };
  for (const Caso& k : casos) verifica(k);
}

// Works on the invoice's header and the carrier's record, with an item that passes its own checks,
// so the findings are the header's alone.
TEST_F(ValidacoesItem, TheCarrierAndTheDateOfExit) {
  // base() empties TRANSP, so carrier 0009 is not found, and the carriers of the later cases can
  // share the code 0001. The kind of person picks the document asked for: J the CNPJ, F the CPF.
  // The last case leaves both counts at their default of zero although its line begins with
  // ALERTA.
  const Caso casos[] = {
      {"no freight kind",
       {"UPDATE NFISCAL SET NF_TIPOFRETE = NULL"},
       {u("Campo TIPO FRETE da nota fiscal não preenchido por favor verifique!")},
       1},
      {"a carrier not registered",
       {"UPDATE NFISCAL SET NF_TRANSPORTADORA = '0009'"},
       {u("TRANSPORTADORA da nota fiscal não encontrada no cadastro de transportadora por favor verifique!")},
       1},
      {"a company carrier without name nor CNPJ",
       {"INSERT INTO TRANSP (TRA_CODIGO, TRA_TIPOPESSOA) VALUES ('0001', 'J')",
        "UPDATE NFISCAL SET NF_TRANSPORTADORA = '0001'"},
       {u("Campo RAZÃO não encontrado no cadastro de transportadora por favor verifique!"),
        u("Campo CNPJ não encontrado no cadastro de transportadora por favor verifique!")},
       2},
      {"a person carrier without CPF",
       {"INSERT INTO TRANSP (TRA_CODIGO, TRA_RAZAO, TRA_TIPOPESSOA) VALUES ('0001', 'Jose', 'F')",
        "UPDATE NFISCAL SET NF_TRANSPORTADORA = '0001'"},
       {u("Campo CPF não encontrado no cadastro de transportadora por favor verifique!")},
       1},
      {"no date of exit is told but not counted",
       {"UPDATE NFISCAL SET NF_DATASAIDA = NULL"},
       {u("ALERTA!! Campo DATA DE SAÍDA da nota fiscal não preechida por favor verifique, mas a nota será gerada "
          "corretamente!")}},
  };
  for (const Caso& k : casos) verifica(k);
}

// The CEST an item under substitution needs from its classification, by the regime's reading of the
// situation, on an NF-e only, in homologation always and in production from 2016 on.
TEST_F(ValidacoesItem, TheCESTOfAnItemUnderSubstitution) {
  // Both lines contain the word CEST, which the filter on the findings further down depends on.
  // The second ends in the number of classification A1.
  const QStringList semCEST{
      u("CEST - Código Especificador da Substituição Tributária não informado na Classificação Fiscal: A1 relacionada "
        "ao produto: 0000001. Entre no menu: Cadastro--> Tabelas--> Tabelas Genéricas--> Paleta Clas. Fiscal, "
        "localize a classificação acima. Cadastrar a CEST correta."),
      u("OBS: Caso não saiba qual a CEST correta entre em contato com sua contabilidade e peça o código CEST do NCM: "
        "10063021")};
  const char* semCest = "UPDATE CLASFIS SET CFIS_IDTABGENERICAICEST = NULL";
  const char* simples = "UPDATE EMPRESA SET EMP_CRT = '1'";
  // A case shape of its own, because the result also depends on the environment and on the day.
  // The field pede is the expectation for an NF; for an NFC-e the test expects no CEST finding
  // whatever it says.
  const struct {
    const char* caso;
    std::vector<const char*> alteracoes;
    bool producao;
    QDate hoje;
    bool pede;
  } casos[] = {
      {"CST 10 with its CEST", {"UPDATE NFITENS SET NFI_SITUACAO = '010'"}, true, {2016, 3, 5}, false},
      {"CST 10 without", {semCest, "UPDATE NFITENS SET NFI_SITUACAO = '010'"}, false, {2015, 3, 5}, true},
      {"CST 60 needs none", {semCest, "UPDATE NFITENS SET NFI_SITUACAO = '060'"}, false, {2016, 3, 5}, false},
      {"in production before 2016", {semCest, "UPDATE NFITENS SET NFI_SITUACAO = '010'"}, true, {2015, 12, 31}, false},
      {"in production from 2016", {semCest, "UPDATE NFITENS SET NFI_SITUACAO = '090'"}, true, {2016, 1, 1}, true},
      {"CSOSN 202 without", {semCest, simples, "UPDATE NFITENS SET NFI_SITUACAO = '0202'"}, false, {2016, 3, 5}, true},
      {"CSOSN 101 is no CST 10",
       {semCest, simples, "UPDATE NFITENS SET NFI_SITUACAO = '0101'"},
       false,
       {2016, 3, 5},
       false},
  };
  // The test keeps its own pointer to the clock so that it can move the date from case to case
  // after handing it over.
  auto relogio = std::make_shared<vd::FixedClock>(QDateTime());
  // The clock is set for the whole program and not for one generator, so it has to be taken out
  // again at the end.
  vd::setClock(relogio);
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    // Must come before the validation, which depends on the day: in production 2015-12-31 asks for
    // no CEST and 2016-01-01 does, while homologation asks for it on a day in 2015 too.
    relogio->set(QDateTime(k.hoje, QTime(9, 0)));
    base();
    // base() has just emptied and refilled SITTRIB without 010, so the row is added again for each
    // case.
    exec("INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('010')");
    for (const char* sql : k.alteracoes) exec(sql);
    // NF has to come first: nfce() converts the stored invoice in place, and the NF generator
    // would no longer find it afterwards.
    for (const char* tipo : {"NF", "NC"}) {
      if (QString::fromLatin1(tipo) == u"NC") nfce();
      GeradorTXT g(*c, Argumentos::deLista({"01", "000077", u(tipo), "1", "CAIXA01"}), funcoes::kBancoFirebird,
                   QString());
      // The environment is set on the generator before it validates, since it decides whether the
      // date counts.
      g.opcoes.producao = k.producao;
      g.ValidaItens(*g.nota());
      const bool pede = k.pede && QString::fromLatin1(tipo) == u"NF";
      // Only the CEST lines are compared, as some cases raise other findings as well: an NFC-e
      // with CSOSN 101, for one, is refused for its CSOSN. The type is printed because the trace
      // names just the case.
      EXPECT_EQ(g.Merros.filter(u("CEST")), pede ? semCEST : QStringList()) << tipo;
    }
  }
  // Takes the fixed clock out so that later tests do not run on its date. The loop has no fatal
  // assertion; one added there would leave the test before this line.
  vd::setClock(nullptr);
}

// The invoice's list of invalid EANs: weighable goods and fuel aside, each invalid item once, the count. Items
// of a product not registered and items of another invoice type under the same number (which an installation
// of type "P" lists with the invoice's) are not the list's, whichever way the installation lists them.
TEST_F(ValidacoesItem, TheListOfInvalidBarcodes) {
  // The test writes its items by hand on top of the NFC-e, in place of a case table, because it
  // needs several items on one invoice.
  base();
  nfce();
  // A weighable product; its item with code 123 must stay off the list.
  exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL) VALUES ('01', '0000002', 'QUEIJO', "
      "'True')");
  exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL) VALUES ('01', '0000003', "
      "'GASOLINA', 'False')");
  // Product 0000003 counts as fuel through this row, as it is stored like any other product that
  // is not weighable.
  exec("INSERT INTO BICOS (BICO_EMPRESA, BICO_NUMERO, BICO_PRODUTO) VALUES ('01', 1, '0000003')");
  // Runs while the invoice has a single item, as it has no WHERE and would overwrite the codes of
  // the items added below. The last digit is wrong: the first twelve digits give 17 + 3 x 10 = 47,
  // and 3 is missing to reach 50, so the code should end in 3 and not in 4.
  exec("UPDATE NFITENS SET NFI_CODIGOBARRA = '7891000100104'");
  // Of these five, only item 4 with the code 0 is expected on the list. Item 5 has eight zeros,
  // whose sum of 0 agrees with the check digit 0, so it passes. Items 2 and 3 are the weighable
  // one and the fuel, and item 6 has a product that is not registered.
  const struct {
    int seq;
    const char *produto, *descricao, *codigo;
  } itens[] = {{2, "0000002", "QUEIJO", "123"},
               {3, "0000003", "GASOLINA", "789"},
               {4, "0000001", "ARROZ", "0"},
               {5, "0000001", "ARROZ", "00000000"},
               {6, "0000099", "SEM CADASTRO", "1"}};
  for (const auto& i : itens)
    c->execSQL(u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
                 "NFI_CODIGOBARRA) VALUES ('01', '000077', 'NC', :S, :P, :D, :C)"),
               {{"S", i.seq}, {"P", u(i.produto)}, {"D", u(i.descricao)}, {"C", u(i.codigo)}});
  // The same company and number under type NF, with a code that would be invalid; it shows that
  // the list keeps to the type of the invoice asked for.
  exec(
      "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
      "NFI_CODIGOBARRA) VALUES ('01', '000077', 'NF', 1, '0000001', 'ARROZ', '2')");
  QStringList esperado = eanInvalido("7891000100104", "NC");
  // Index 3 is right after the first item's line, so the two items share one heading and one
  // advice, in the order of their sequence.
  esperado.insert(3, u("O CÓD. BARRAS (EAN) do Produto: 0000001 - ARROZ é INVÁLIDO! ---> 0"));
  // The empty string stands for an installation with no row in INF_CLIENTE. Both runs must give
  // the same list and the same count.
  for (const char* tipoEmpresa : {"", "P"}) {
    SCOPED_TRACE(tipoEmpresa);
    // Needed for the second run and for rows that were there before, since base() does not touch
    // this table.
    exec("DELETE FROM INF_CLIENTE");
    if (*tipoEmpresa) c->execSQL(u("INSERT INTO INF_CLIENTE (TIPOEMPRESA) VALUES (:T)"), {{"T", u(tipoEmpresa)}});
    GeradorTXT g(*c, Argumentos::deLista({"01", "000077", "NC", "1", "CAIXA01"}), funcoes::kBancoFirebird, QString());
    // The value returned is the number of invalid items, not of lines: two items make eight lines
    // here.
    EXPECT_EQ(g.ValidaCodigosBarrasItens(), 2);
    EXPECT_EQ(g.Merros, esperado);
  }
}

// A refused item stops the generation before anything is written: no file, the earlier one kept.
TEST_F(ValidacoesItem, ARefusedItemWritesNothing) {
  base();
  // Letters are enough for a refusal by the check that a barcode has digits alone.
  exec("UPDATE NFITENS SET NFI_CODIGOBARRA = 'SEM'");
  vd::test::TempProgramFolder pasta;
  const QString pastaTXT = pasta.filePath(u("NFE"));
  // The folder has to exist before the earlier file can be created in it.
  QDir().mkpath(pastaTXT);
  // The earlier file has the name that the generator gives to invoice 000077, so a generation that
  // went ahead would overwrite it.
  QFile anterior(QDir(pastaTXT).filePath(u("NFe000077.txt")));
  ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
  anterior.write("anterior");
  anterior.close();
  param("4.18.462", "Sim");
  param("4.18.381", "Não");
  // The dialog is answered by script, as GerarNFe reports the refusal to the user and would
  // otherwise wait for a click.
  sharedtest::ScriptedDialogs dialogos;
  dialogos
      ->expect(std::nullopt, u("Nota Fiscal contém erros. Por favor acerte os erros antes de continuar.\rO "
                               "arquivo da NFe não será gerado enquanto a nota contiver erros!\r\r"))
      .press(u("OK"));
  GeradorTXT g(*c, Argumentos::deLista({"01", "000077", "NF", "1", "CAIXA01"}), funcoes::kBancoFirebird, pasta.path());
  g.opcoes.pastaTXT = pastaTXT;
  g.opcoes.versao = u("3.10");
  // Unlike the other tests, this one goes through the whole generation and not just the
  // validation, to see that the errors found stop it.
  g.GerarNFe();
  // Any number above zero will do here; the exact counts belong to the case tables.
  EXPECT_GT(g.QtdeErrosValidacao, 0);
  EXPECT_TRUE(g.Merros.contains(
      u("CÓDIGO DE BARRAS inválido para este produto: 0000001, este código deve conter apenas números, por favor "
        "verifique!")));
  // With no file made there is no path to hand on.
  EXPECT_TRUE(g.CaminhoArquivoTXT.isEmpty());
  QFile f(QDir(pastaTXT).filePath(u("NFe000077.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The content, and not just the file's presence, shows that it was neither emptied nor
  // rewritten.
  EXPECT_EQ(f.readAll(), QByteArray("anterior"));
}

}  // namespace
