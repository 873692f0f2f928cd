// The records after the totals (transport, billing, payments, additional information, export) of a stored
// invoice, and the approximate tax burden and Simples Nacional credit they tell.
#include <gtest/gtest.h>

#include "nfevendrino/cargatributaria.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/tests/banconfe.h"
#include "shared/tests/sharedtest.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

// Company 01 (normal regime) selling invoice 000077 (NF and NC) of one goods item of 100.00 to a legal-person
// customer; carrier 0001 of a legal person.
class Fechamento : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    exec(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_RAZAO, EMP_ESTADO, EMP_CRT, EMP_ICMSSIMPLESNACIONAL) VALUES ('01', "
        "'Loja Ltda', 'SP', '3', 2.5)");
    exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ESTADO, CLI_TIPOCGCCPF) VALUES ('000123', 'Mercado', "
        "'SP', 'J')");
    exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('5102', 'VENDA', 'S')");
    exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL) VALUES ('01', '0000001', "
        "'ARROZ', 'False')");
    // The accent in the name and the blanks around the ANTT code are deliberate input: the X
    // records are expected with "Agil" and a bare 123456.
    exec(
        "INSERT INTO TRANSP (TRA_CODIGO, TRA_RAZAO, TRA_IE, TRA_ENDERECO, TRA_NUMERO, TRA_BAIRRO, TRA_ESTADO, "
        "TRA_CIDADE, TRA_CGC, TRA_TIPOPESSOA, TRA_CODIGOANTT) VALUES ('0001', 'Transportes Ágil Ltda', "
        "'111222333444', 'Rua do Porto', '10', 'Centro', 'SP', 'SANTOS', '12345678000195', 'J', ' 123456 ')");
    // The same number is stored under both types, so a test picks the NF-e or the NFC-e by the
    // type alone. A statement that updates NFISCAL without a condition changes both.
    for (const char* tipo : {"NF", "NC"}) {
      c->execSQL(u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_NATUREZA, NF_CLIENTE, "
                   "NF_CLIUF, NF_NUMNFE, NF_VALOR, NF_TIPOFRETE, NF_INDPAG) VALUES ('01', '000077', :T, "
                   "'2016-03-05', '5102', '000123', 'SP', 77, 100, '0', '0')"),
                 {{"T", u(tipo)}});
      c->execSQL(u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_QTDE, "
                   "NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_SITUACAO, NFI_CLASFIS) "
                   "VALUES ('01', '000077', :T, 1, '0000001', 1, 100, 100, '5102', 'P', '000', 'A1')"),
                 {{"T", u(tipo)}});
    }
  }
  void exec(const char* sql) { c->execSQL(u(sql)); }
  // Every instalment carries the authorisation A1B2 and the brand Visa; they show up in the
  // payment records of the NFC-e. The date is given in ISO form.
  void parcela(const char* tipo, const char* docto, const char* data, double valor, const char* cobranca = "") {
    c->execSQL(u("INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR, "
                 "NFV_COBRANCA, NFV_CAUTCARTAO, NFV_BANDEIRACAR) VALUES ('01', '000077', :T, :D, :V, :VALOR, :C, "
                 "'A1B2', 'Visa')"),
               {{"T", u(tipo)},
                {"D", u(docto)},
                {"V", QDate::fromString(u(data), Qt::ISODate)},
                {"VALOR", valor},
                {"C", u(cobranca)}});
  }
  // The closing records of the invoice as the generation writes them after its items and totals.
  QStringList fechamento(const char* tipo = "NF") {
    // A new generator for each call, so no member of it carries over from the case before; what
    // the cases share is the database.
    GeradorTXT g(*c, Argumentos::deLista({"01", "000077", u(tipo), "1", "CAIXA01"}), funcoes::kBancoFirebird,
                 QString());
    const auto nota = g.nota();
    EXPECT_TRUE(nota);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the check above records
    // the failure and this return keeps the empty invoice from being dereferenced.
    if (!nota) return {};
    // The lines of the items and of the totals are dropped here; the two calls are made for the
    // order the generation follows, and the caller gets the closing records alone.
    g.RegistrosItens(*nota);
    g.RegistrosTotais(*nota);
    return g.RegistrosFechamento(*nota);
  }
};

// The cases build on each other: each one's statements run on top of those before, so their order
// matters. The third and fourth still expect the species, brand and weights stored by the second,
// and the fourth still has the ANTT code set to null by the third.
TEST_F(Fechamento, TransportOfAnNFeByItsCarrier) {
  const struct {
    const char* caso;
    std::vector<const char*> alteracoes;
    QStringList linhas;
  } casos[] = {
      {"no carrier row: the freight kind and the volumes only", {}, {"X|0", "X26|0||||0.00|0.00"}},
      {"a legal person with its plate and ANTT code",
       {"UPDATE NFISCAL SET NF_TRANSPORTADORA = '0001', NF_PLACA = 'abc-1234', NF_ESTADO = 'sp', NF_QTDE = 3, "
        "NF_ESPECIE = 'Caixa', NF_MARCA = 'Marca Ç', NF_PESOLIQUIDO = 10.5, NF_PESOBRUTO = 12.25"},
       {"X|0", "X03|Transportes Agil Ltda|111222333444|Rua do Porto 10 Centro|SP|SANTOS", "X04|12345678000195",
        "X18|ABC1234|SP|123456|", "X26|3|Caixa|Marca C||10.50|12.25"}},
      {"a natural person without ANTT code; a plate with two hyphens keeps the second",
       {"UPDATE NFISCAL SET NF_TRANSPORTADORA = '0001', NF_PLACA = 'AB-C-12', NF_ESTADO = 'RJ'",
        "UPDATE TRANSP SET TRA_TIPOPESSOA = 'F', TRA_CGC = '123.456.789-09', TRA_CODIGOANTT = NULL"},
       {"X|0", "X03|Transportes Agil Ltda|111222333444|Rua do Porto 10 Centro|SP|SANTOS", "X05|12345678909",
        "X18|ABC-12|RJ|", "X26|3|Caixa|Marca C||10.50|12.25"}},
      {"no person kind: the document's length decides, no plate no X18",
       {"UPDATE NFISCAL SET NF_PLACA = NULL, NF_QTDE = 0",
        "UPDATE TRANSP SET TRA_TIPOPESSOA = NULL, TRA_CGC = '12345678000195'"},
       {"X|0", "X03|Transportes Agil Ltda|111222333444|Rua do Porto 10 Centro|SP|SANTOS", "X04|12345678000195",
        "X26|0|Caixa|Marca C||10.50|12.25"}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    for (const char* sql : k.alteracoes) exec(sql);
    const QStringList l = fechamento();
    // The transport records are what stands before the line that is exactly "Y". With the plate
    // 'AB-C-12' only the first hyphen goes, giving ABC-12, while 'abc-1234' becomes ABC1234.
    EXPECT_EQ(l.mid(0, l.indexOf(u("Y"))), k.linhas);
  }
  // An NFC-e carries no transport at all.
  exec("UPDATE NFISCAL SET NF_TRANSPORTADORA = '0001', NF_PLACA = 'ABC1234'");
  // Carrier and plate are set on this invoice too, yet its closing records start at Y, without
  // even the freight kind.
  EXPECT_EQ(fechamento("NC"), QStringList({"Y"}));
}

// The cases accumulate, so the deletion of the second instalment must stay last. The Y02 then
// shows 60.00, the sum of the instalment left, and not the invoice's value of 100.
TEST_F(Fechamento, BillingByTheInstalmentsAndTheirVariant) {
  parcela("NF", "77/1", "2016-04-05", 60);
  parcela("NF", "77/2", "2016-05-05", 40);
  // In the first case both instalments are already stored, so it is the payment indicator '0' from
  // SetUp that suppresses the billing, not a lack of rows.
  const struct {
    const char* caso;
    std::vector<const char*> alteracoes;
    QStringList linhas;
  } casos[] = {
      {"paid at sight: no billing", {}, {"Y"}},
      {"variant B",
       {"UPDATE NFISCAL SET NF_INDPAG = '1'"},
       {"Y", "Y07|77/1|2016-04-05|60.00", "Y07|77/2|2016-05-05|40.00"}},
      {"with the invoice's numbers the identifier has a blank; two instalments give no Y02",
       {"UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.229', 'Sim') MATCHING (PARG_CODIGO)",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.319', 'Sim') MATCHING (PARG_CODIGO)"},
       {"Y", "Y07 |77/1|2016-04-05|60.00", "Y07 |77/2|2016-05-05|40.00"}},
      {"one instalment with the due date in the invoice field",
       {"DELETE FROM NFVENCS WHERE NFV_DOCTO = '77/2'"},
       {"Y", "Y02|77/1|60.00||60.00", "Y07 |77/1|2016-04-05|60.00"}},
  };
  // The comparison runs from Y to the end of the records, so a Z line telling the instalments
  // would break it. The test of the length limit sets this parameter to 'Sim' and expects that
  // text.
  exec("UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.201', 'Não') MATCHING (PARG_CODIGO)");
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    for (const char* sql : k.alteracoes) exec(sql);
    const QStringList l = fechamento();
    EXPECT_EQ(l.mid(l.indexOf(u("Y"))), k.linhas);
  }
}

TEST_F(Fechamento, AnNFCesPaymentsByTheirForm) {
  exec("UPDATE NFISCAL SET NF_INDPAG = '1'");
  // The payment form is found through the description of the collection kind: CARTAO leads to
  // 'cartao crédito', written as CARTAO CREDITO.
  exec(
      "UPDATE OR INSERT INTO COBRA (COB_DESCRICAO, COB_FORMPAGNFCE) VALUES ('CARTAO', 'cartao crédito') MATCHING "
      "(COB_DESCRICAO)");
  parcela("NC", "1", "2016-03-05", 70, "CARTAO");
  // No collection kind of this name is registered here. The payment is still written with its
  // 30.00, and just the form stays empty.
  parcela("NC", "2", "2016-03-05", 30, "SEM FORMA");
  EXPECT_EQ(fechamento("NC"), QStringList({"Y", "Y10|70.00|CARTAO CREDITO|A1B2|VISA", "Y10|30.00||A1B2|VISA"}));
}

// The cases accumulate, so later ones first undo what they do not want. Z has two texts: the
// fiscal one, then the complementary one. In the second case the item of 100.00 at 13.45 % and 18
// % gives 13,45 and 18,00. A municipal rate of 2 changes the wording to the three-part form. In
// the last case the national rate of 0 removes the whole tax text, although the state and
// municipal rates are still there.
TEST_F(Fechamento, TheAdditionalInformation) {
  const struct {
    const char* caso;
    // The first note ' Pedido 55 ' and the second ' Entrega às 10h' come out as "Pedido 55Entrega
    // as 10h": both are trimmed and then joined with no blank between, as are the two body notes.
    std::vector<const char*> alteracoes;
    const char* z;  // nullptr: no Z line
  } casos[] = {
      {"only a dot in the fiscal notes: no Z", {"UPDATE NFISCAL SET NF_ADICIONAIS = '.'"}, nullptr},
      {"the approximate taxes of a rate table",
       {"UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_ALIQNACIONAL, CFIS_ALIQIMPORTADO, "
        "CFIS_ALIQESTADUAL, CFIS_ALIQMUNICIPAL) VALUES ('A1', '10063021', 13.45, 20, 18, 0) MATCHING (CFIS_CODIGO)",
        "UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_ALIQNACIONAL, CFIS_ALIQIMPORTADO, "
        "CFIS_ALIQESTADUAL, CFIS_ALIQMUNICIPAL) VALUES ('A1', '10063021', 13.45, 20, 18, 0) MATCHING (CFIS_CODIGO)",
        "UPDATE OR INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO, NCM_CHAVE, NCM_FONTE) VALUES (9001, '10063021', "
        "'0A1B2C', 'IBPT') MATCHING (NCM_ID)"},
       "Z||Trib aprox R$:13,45 Federal e 18,00 Estadual Fonte: IBPT  0A1B2C  "},
      {"municipal taxes, the customer's code, the fiscal notes and the CFOP's message",
       {"UPDATE CLASFIS SET CFIS_ALIQMUNICIPAL = 2",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.515', 'Sim') MATCHING (PARG_CODIGO)",
        "UPDATE NFISCAL SET NF_ADICIONAIS = ' Pedido 55 ', NF_ADICIONAIS2 = ' Entrega às 10h'",
        "UPDATE NATOPER SET NAT_MENSAGEMADICIONAL = 'Venda à vista'"},
       "Z|Pedido 55Entrega as 10h Venda a vista|Código do Cliente: 000123 Trib aprox R$:13,45 Fed, 18,00 Est, "
       "2,00 Mun Fonte: IBPT  0A1B2C  "},
      {"the situation's legal text, the customer's and its tax group's messages and the body notes",
       {"UPDATE NFISCAL SET NF_ADICIONAIS = NULL, NF_ADICIONAIS2 = NULL, NF_ADICIONAISCORPO = ' Obrigado ', "
        "NF_ADICIONAISCORPO2 = 'Volte sempre'",
        "UPDATE NATOPER SET NAT_MENSAGEMADICIONAL = NULL", "UPDATE CLASFIS SET CFIS_ALIQNACIONAL = 0",
        "DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.515'",
        "UPDATE OR INSERT INTO SITTRIB (STRI_CODIGO, STRI_MENSAGEMNF) VALUES ('000', 'Tributada integralmente') "
        "MATCHING (STRI_CODIGO)",
        "INSERT INTO GRUPOTRIBPESSOA (GTPS_ID, GTPS_MENSAGEMADICIONALNFE) VALUES (4, 'Grupo varejo')",
        "UPDATE CLIENTE SET CLI_MENSADICIONALNFE = 'Cliente especial', CLI_IDGRUPOTRIBPESSOA = 4"},
       "Z| | Tributada integralmente Cliente especial Grupo varejo ObrigadoVolte sempre"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    for (const char* sql : k.alteracoes) exec(sql);
    QStringList z;
    for (const QString& l : fechamento())
      if (l.startsWith(u("Z|"))) z << l;
    // Comparing the whole list catches a missing Z and a second one alike; a null expectation
    // means an empty list.
    EXPECT_EQ(z, k.z ? QStringList{u(k.z)} : QStringList());
  }
}

TEST_F(Fechamento, InstalmentsSuframaSimplesNacionalAndTheLengthLimit) {
  // The SUFRAMA percentage of 7 on the goods of 100.00 gives the 7,00 told in the fiscal text.
  exec("UPDATE NFISCAL SET NF_INDPAG = '1', NF_DESCSUFRAMA = 7");
  parcela("NF", "77/1", "2016-04-05", 100);
  exec("UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.201', 'Sim') MATCHING (PARG_CODIGO)");
  exec(
      "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.237', 'Somente Mens. ICMS') MATCHING "
      "(PARG_CODIGO)");
  // This and the next two statements prepare the credit sentence: the customer's flag, the
  // company's regime and the CFOP's permission. Its 2,50 is 2.5 % of the full 100.00, so the
  // SUFRAMA reduction does not lower it.
  exec("UPDATE CLIENTE SET CLI_SUFRAMA = '200100300', CLI_APROVCREDICMSSIMPLES = 'True'");
  exec("UPDATE EMPRESA SET EMP_CRT = '1'");
  exec("UPDATE NATOPER SET NAT_CREDITOICMSSN = 'True'");
  const QStringList l = fechamento();
  // The assertion must stop the test here, because first() below needs a list that is not empty.
  ASSERT_EQ(l.filter(u("Z|")).size(), 1);
  EXPECT_EQ(l.filter(u("Z|")).first(),
            // the fiscal text is cleaned of ">"; each instalment takes 59 characters
            u("Z| | ABATIMENTO ICMS 7,00% --- R$ 7,00 INSCRICAO SUFRAMA - 200100300Permite o aproveitamento do "
              "credito de ICMS no valor de R$ 2,50 ,correspondente a aliquota de 2,50% nos termos do Art. 23 da LC "
              "123.  PARCELA: 77/1 VENCIMENTO: 05/04/2016 VLR: R$100,00        "));

  // Body notes far longer than the field: the field holds 5000 characters.
  exec("UPDATE NFISCAL SET NF_ADICIONAISCORPO2 = RPAD('', 6000, 'x')");
  // value(0) gives an empty text when there is no Z, so the size check fails instead of the
  // access.
  const QString z = fechamento().filter(u("Z|")).value(0);
  // Section 2 is the complementary text: section 0 is the letter Z and section 1 the fiscal text.
  EXPECT_EQ(z.section(u'|', 2).size(), 5000);
}

TEST_F(Fechamento, TheApproximateTaxBurdenAndTheSimplesNacionalCredit) {
  // The discount of 10 % brings the item's 100.00 down to the base of 90 used by the burden and by
  // the credit.
  exec("UPDATE NFISCAL SET NF_PORDESCONTO = 10");
  exec(
      "UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_ALIQNACIONAL, CFIS_ALIQIMPORTADO, "
      "CFIS_ALIQESTADUAL, CFIS_ALIQMUNICIPAL) VALUES ('A1', '10063021', 13.45, 20, 18, 0) MATCHING (CFIS_CODIGO)");
  // The first digit of the situation is the origin, which chooses the federal rate: 13.45 % of 90
  // is 12.105 for national goods and 20 % of 90 is 18 for imported ones. The state part is 18 % of
  // 90, or 16.2, in both. The changes accumulate, so the unknown classification and the ignoring
  // CFOP must come after the cases that need a rate.
  const struct {
    const char* caso;
    const char* alteracao;
    double federal, estadual, base;
  } casos[] = {
      {"national goods", "UPDATE NFITENS SET NFI_SITUACAO = '000'", 12.105, 16.2, 90},
      {"origin 5 is national", "UPDATE NFITENS SET NFI_SITUACAO = '500'", 12.105, 16.2, 90},
      {"no situation is national", "UPDATE NFITENS SET NFI_SITUACAO = NULL", 12.105, 16.2, 90},
      {"imported goods", "UPDATE NFITENS SET NFI_SITUACAO = '200'", 18, 16.2, 90},
      {"no classification: the base only", "UPDATE NFITENS SET NFI_CLASFIS = 'ZZ'", 0, 0, 90},
      {"a CFOP that ignores the burden", "UPDATE NATOPER SET NAT_IGNORACARGATRIBNFE = 'True'", 0, 0, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    exec(k.alteracao);
    const TributosAproximados t = CalculaTributosAproximados(*c, u("01"), u("000077"), u("NF"));
    // The amounts are not rounded to cents (12.105), so they are compared as floating-point
    // numbers with a tiny tolerance.
    EXPECT_NEAR(t.Federais, k.federal, 1e-9);
    EXPECT_NEAR(t.Estaduais, k.estadual, 1e-9);
    EXPECT_EQ(t.Municipais, 0);
    EXPECT_NEAR(t.Base, k.base, 1e-9);
  }

  // The credit: goods of a legal-person customer under a CFOP that allows it, less the invoice's discount.
  CreditoICMSSimples r = CalculaCreditoICMSSimples(*c, u("01"), u("000077"), u("NF"));
  // Nothing is eligible until the CFOP allows the credit, although the customer is a legal person
  // and the company has a rate.
  EXPECT_EQ(r.Elegivel, 0);
  exec("UPDATE NATOPER SET NAT_CREDITOICMSSN = 'True'");
  r = CalculaCreditoICMSSimples(*c, u("01"), u("000077"), u("NF"));
  // The company is in the normal regime here, and the item still has the unknown classification
  // and the ignoring CFOP of the last cases. None of these keeps the 90 from being eligible, and
  // 2.5 % of it is 2.25.
  EXPECT_NEAR(r.Elegivel, 90, 1e-9);
  EXPECT_NEAR(r.Credito, 2.25, 1e-9);
  // The customer's kind alone takes the credit away, with the CFOP still allowing it.
  exec("UPDATE CLIENTE SET CLI_TIPOCGCCPF = 'F'");
  r = CalculaCreditoICMSSimples(*c, u("01"), u("000077"), u("NF"));
  EXPECT_EQ(r.Elegivel, 0);
  EXPECT_EQ(r.Credito, 0);
}

TEST_F(Fechamento, TheCESTAndNCMOfAClassification) {
  // The CEST is stored as the number 300100, which has lost its leading zero; the function must
  // return seven digits, 0300100.
  exec(
      "UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_IDTABGENERICAICEST) VALUES ('A1', "
      "'22021000', 300100) MATCHING (CFIS_CODIGO)");
  exec("UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO) VALUES ('B2', '10063021') MATCHING (CFIS_CODIGO)");
  const struct {
    const char *codigo, *numero, *cest;
  } casos[] = {
      {"", "22021000", "0300100"},  // by the number, zero-filled
      {"A1", "", "0300100"},        // by the code when there is no number
      {"B2", "", ""},               // a classification without CEST
      {"", "", ""},                 // neither: the number nobody uses
      {"ZZ", "", ""},
  };
  for (const auto& k : casos) {
    // The std::string comes first because two plain character pointers cannot be added.
    SCOPED_TRACE(std::string(k.codigo) + "/" + k.numero);
    EXPECT_EQ(RetornaCEST(*c, u(k.codigo), u(k.numero)), u(k.cest));
  }
  EXPECT_EQ(RetornaNCM(*c, u("B2")), u("10063021"));
  // An unregistered code gives an empty result, not an error; the comparison does not tell a null
  // text from an empty one.
  EXPECT_EQ(RetornaNCM(*c, u("ZZ")), QString());
}

}  // namespace
