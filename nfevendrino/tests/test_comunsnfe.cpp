/*
 * Checks the helpers shared by the invoice routines: the wording of forms for an NFC-e, the choice
 * of DANFE template, small conversions, item and tax values, and the reading of rows and
 * parameters. The first tests need only widgets, a temporary folder or literal values; the later
 * ones prepare rows in a test database and read them back through its connection. LembraParametros
 * and LembraCadastros work by scope: while such an object lives, repeated reads are answered from
 * memory. Those tests count statements through a log on the connection, set after the rows are
 * prepared and removed at the end because it refers to local variables.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/registro.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tests/imprime.h"
#include "platform/ui/dialogscript.h"
#include "shared/contexto.h"
#include "shared/parametros.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

TEST(ComunsNFe, FormTextsOfAnNFCe) {
  // The same form is built for both types: the NF round shows that nothing is touched, the NC
  // round that each text is reworded.
  for (const char* tipo : {"NF", "NC"}) {
    QWidget form;
    form.setWindowTitle(u("[001138] VENDRINO - Nota Fiscal Eletrônica"));
    auto* rotulo = new QLabel(u("Código NF-e"), &form);
    auto* caixa = new QCheckBox(u("Enviar NFe"), &form);
    auto* botao = new QPushButton(u("Consultar NFe por Chave Acesso"), &form);
    auto* abas = new QTabWidget(&form);
    abas->addTab(new QWidget, u("Nota Fiscal Eletrônica"));
    // The replacement works inside longer texts, so the bracketed number in the window title
    // survives. It reaches child controls and tab titles as well, and some words come out
    // shortened, such as Cons. for Consultar.
    AjustaTextosNFCe(&form, u(tipo));
    const bool nfce = QString::fromLatin1(tipo) == u"NC";
    EXPECT_EQ(form.windowTitle(), nfce ? u("[001138] VENDRINO - Nota Fiscal do Consumidor Eletrônica")
                                       : u("[001138] VENDRINO - Nota Fiscal Eletrônica"));
    EXPECT_EQ(rotulo->text(), nfce ? u("Cód. NFC-e") : u("Código NF-e"));
    EXPECT_EQ(caixa->text(), nfce ? u("Enviar NFC-e") : u("Enviar NFe"));
    EXPECT_EQ(botao->text(), nfce ? u("Cons. NFC-e por Chave Acesso") : u("Consultar NFe por Chave Acesso"));
    EXPECT_EQ(abas->tabText(0), nfce ? u("Nota Fiscal do Consumidor Eletrônica") : u("Nota Fiscal Eletrônica"));
  }
}

TEST(ComunsNFe, DanfeTemplatesAndPrintKinds) {
  vd::test::TempProgramFolder pasta;
  // The files hold just an x, so the listing has to go by name. The events template and the text
  // file must appear for no type.
  for (const char* nome : {"DANFeRetrato.fr3", "EVENTOS.fr3", "DANFeNFCe.fr3", "DANFeNFCeA4.fr3", "notas.txt"})
    pasta.write(u(nome), "x");
  // The names come back without their extension, and the NFC-e templates are kept out of the NF
  // list although they begin with the same letters.
  EXPECT_EQ(CarregaRelatoriosDANFE(u("NF"), pasta.path()), QStringList{u("DANFeRetrato")});
  EXPECT_EQ(CarregaRelatoriosDANFE(u("NC"), pasta.path()), QStringList({u("DANFeNFCe"), u("DANFeNFCeA4")}));
  EXPECT_TRUE(CarregaRelatoriosDANFE(u("CP"), pasta.path()).isEmpty());
  // A folder that does not exist gives an empty list, not a failure.
  EXPECT_TRUE(CarregaRelatoriosDANFE(u("NF"), pasta.filePath(u("vazia"))).isEmpty());

  // With no saved choice, type NF falls back to the portrait template, while type NC gets an empty
  // name even when a template is available. A saved choice is returned even if the list lacks it,
  // as the third line shows.
  EXPECT_EQ(SelecionaRelatorioDANFEPadrao(u("NF"), {u("DANFeRetrato")}, u("")), u("DANFeRetrato"));
  EXPECT_EQ(SelecionaRelatorioDANFEPadrao(u("NC"), {u("DANFeNFCe")}, u("")), u(""));
  EXPECT_EQ(SelecionaRelatorioDANFEPadrao(u("NC"), {u("DANFeNFCeA4")}, u("DANFeNFCe")), u("DANFeNFCe"));

  // The ending _Basic does not change the kind, but the case of the letters does: danfepaisagem in
  // small letters is not recognised as landscape and gets the NF default, portrait. An unknown NC
  // name gets tiNFCe.
  const struct {
    const char* tipo;
    const char* relatorio;
    vd::nfe::TdfeTipoImpressao tipoImpressao;
  } casos[] = {{"NF", "DANFePaisagem_Basic", vd::nfe::tiPaisagem},
               {"NF", "DANFeSimplificado", vd::nfe::tiSimplificado},
               {"NF", "danfepaisagem", vd::nfe::tiRetrato},
               {"NF", "DANFeRetratoNovo", vd::nfe::tiRetrato},
               {"NC", "DANFeNFCeA4", vd::nfe::tiNFCeA4},
               {"NC", " DANFeNFCe ", vd::nfe::tiNFCe},
               {"NC", "Outro", vd::nfe::tiNFCe}};
  for (const auto& c : casos) EXPECT_EQ(RetornaTipoDANFE(u(c.tipo), u(c.relatorio)), c.tipoImpressao) << c.relatorio;
}

TEST(ComunsNFe, SmallConversions) {
  // With the first argument true the rule starts on 2016-01-01, so the day before is still out;
  // with it false an earlier date already counts. A version number below 2015003 is out whatever
  // the date.
  EXPECT_FALSE(VigenciaNT2015003(true, 2015003, QDate(2015, 12, 31)));
  EXPECT_TRUE(VigenciaNT2015003(true, 2015003, QDate(2016, 1, 1)));
  EXPECT_TRUE(VigenciaNT2015003(false, 2015003, QDate(2015, 1, 1)));
  EXPECT_FALSE(VigenciaNT2015003(false, 2015002, QDate(2016, 1, 1)));
  bool casou = false;
  // The text counts from 1 and the result from 0, so "3" gives 2. For "0" the result is 0 as well,
  // which is why the flag has to tell whether there was a match, and it is set back to false.
  EXPECT_EQ(StrToViaEmpresa(casou, u("3")), 2);
  EXPECT_TRUE(casou);
  EXPECT_EQ(StrToViaEmpresa(casou, u("0")), 0);
  EXPECT_FALSE(casou);
  const QDateTime agora(QDate(2020, 1, 1), QTime(14, 7, 35, 120));
  // The date comes from the XML text and the time from the clock, down to the milliseconds; the
  // 10:00 and the offset in the text are dropped.
  EXPECT_EQ(DataXMLComHoraAtual(u("2016-03-05T10:00:00-03:00"), agora), QDateTime(QDate(2016, 3, 5), agora.time()));
}

using ComunsBanco = nfetest::BancoNFe;

// The first invoice points to order 000042 and the second has no order, which separates the values
// looked up in the order from those handed in by the caller.
TEST_F(ComunsBanco, NFCeItemValuesFromTheOrder) {
  c->execSQL(
      u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_CLICGC) VALUES ('01', '000001', "
        "'NC', '000042', '')"));
  c->execSQL(u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_CLICGC) VALUES ('01', '000002', 'NC', '')"));
  // Replaces the order's item before each case, so one row exists at a time: quantity 2, table
  // price 10, and a total worked out from the unit price given.
  auto pedido = [&](double unitario) {
    c->execSQL(u("DELETE FROM PEDIVEI"));
    c->execSQL(u("INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
                 "PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_VALORTABELA) VALUES ('01', '000042', '0000001', 1, 2, :U, "
                 ":T, 10)"),
               {{"U", unitario}, {"T", 2 * unitario}});
  };
  c->execSQL(
      u("UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.238', 'Sim') MATCHING "
        "(PARG_CODIGO)"));
  // With the parameter at Sim the unit value is the table price, 10. A sale at 12 puts the
  // difference of 2 in the addition, one at 8 puts it in the discount, and one at 10 leaves both
  // at zero.
  const struct {
    double unitario;
    double vu, desconto, acrescimo, total;
  } casos[] = {{12, 10, 0, 2, 22}, {8, 10, 2, 0, 18}, {10, 10, 0, 0, 20}};
  for (const auto& k : casos) {
    pedido(k.unitario);
    // The two 99 are the caller's own unit and total. They match no expected value, so they would
    // show at once if the order's item were not found.
    const TItensNFCe r = RetornaValoresItemNFCe(*c, u("01"), u("000001"), u("NC"), 1, u("0000001"), 99, 99);
    EXPECT_DOUBLE_EQ(r.ValorUnitario, k.vu);
    EXPECT_DOUBLE_EQ(r.ValorUnitarioTrib, k.vu);
    EXPECT_DOUBLE_EQ(r.Desconto, k.desconto);
    EXPECT_DOUBLE_EQ(r.Acrescimo, k.acrescimo);
    EXPECT_DOUBLE_EQ(r.ValorTotal, k.total);
  }
  // With the parameter at Não the table price is ignored: the order's own 12 is the unit value,
  // and 2 x 12 gives 24.
  c->execSQL(u("UPDATE PARAMG SET PARG_STATUS = 'Não' WHERE PARG_CODIGO = '4.18.238'"));
  pedido(12);
  TItensNFCe r = RetornaValoresItemNFCe(*c, u("01"), u("000001"), u("NC"), 1, u("0000001"), 99, 99);
  EXPECT_DOUBLE_EQ(r.ValorUnitario, 12);
  EXPECT_DOUBLE_EQ(r.ValorTotal, 24);
  // Without an order there is nothing to look up, and the caller's 5.5 and 11 come back unchanged.
  r = RetornaValoresItemNFCe(*c, u("01"), u("000002"), u("NC"), 1, u("0000001"), 5.5, 11);
  EXPECT_DOUBLE_EQ(r.ValorUnitario, 5.5);
  EXPECT_DOUBLE_EQ(r.ValorTotal, 11);
}

TEST_F(ComunsBanco, AnItemsOwnTaxDataAndTheGenericCodeTables) {
  // The number passed is one above the code in the answer: 4 gives code 3, and 5 gives code 04. A
  // number outside the table gives an empty text.
  EXPECT_EQ(RetornaTabGenericaI(*c, 1, 4), u("3 - VALOR DA OPERAÇÃO"));
  EXPECT_EQ(RetornaTabGenericaI(*c, 3, 5), u("04 - ENTRADA IMUNE"));
  EXPECT_EQ(RetornaTabGenericaI(*c, 3, 9999), u(""));

  // Only some of the tax columns are filled, so the test can tell a stored value from one never
  // written.
  c->execSQL(
      u("INSERT INTO NFITENSDADOSNFE (NFIDN_EMPRESA, NFIDN_CODIGO, NFIDN_TIPO, NFIDN_SEQI, NFIDN_PRODUTO, "
        "NFIDN_MODBCICMS, NFIDN_CSTPISSAIDA, NFIDN_ALIQPISSAIDA) VALUES ('01', '000007', 'NF', 1, '0000001', 4, "
        "7, 1.65)"));
  // A new key already has company 01 and sequence 1; code, type and product are left for the
  // caller to set.
  TNFItensDadosNFe chave;
  EXPECT_EQ(chave.Empresa, u("01"));
  EXPECT_EQ(chave.Seqi, 1);
  chave.Codigo = u("000007");
  chave.Tipo = u("NF");
  chave.Produto = u("0000001");
  const auto d = retornaNFItensDadosNFe(*c, true, chave);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->modBCICMS.toInt(), 4);
  EXPECT_DOUBLE_EQ(d->aliqPISSaida, 1.65);
  // A column that was never written stays null and does not turn into zero, so a caller can tell
  // that the item has no value of its own.
  EXPECT_TRUE(d->modBCICMSST.isNull());
  EXPECT_FALSE(retornaNFItensDadosNFe(*c, false, chave));  // not on Paradox
  // The sequence is part of the key: the same product at position 2 has no row and gives no
  // result.
  chave.Seqi = 2;
  EXPECT_FALSE(retornaNFItensDadosNFe(*c, true, chave));
}

TEST_F(ComunsBanco, CountryOfAForeignCity) {
  // The statement updates the country if it is already there and inserts it otherwise, so the test
  // does not depend on what the database starts with.
  c->execSQL(
      u("UPDATE OR INSERT INTO PAIS (PAS_CODIGO, PAS_DESCRICAO) VALUES ('02496', 'ESTADOS UNIDOS') MATCHING "
        "(PAS_CODIGO)"));
  c->execSQL(u("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODPAIS) VALUES ('NEW YORK', '00', '02496')"));
  EXPECT_EQ(RetornaPaisCidade(*c, u("02496"), u("NEW YORK")), u("ESTADOS UNIDOS"));
  // The country exists but this city has no row, and the answer is the general word: the country's
  // name is reached through the city.
  EXPECT_EQ(RetornaPaisCidade(*c, u("02496"), u("BOSTON")), u("EXTERIOR"));
}

}  // namespace

namespace {

// While an invoice is written the general parameters it names are read together, once: each answers as read by
// itself (a value, a row without one, no row), and the common routines' readers see the same values; one it
// did not name is read by itself the first time only.
TEST_F(ComunsBanco, TheParametersReadTogetherAnswerAsEachReadAlone) {
  // The four parameters cover a value, a row with null, no row at all, and one that will not be
  // named to LembraParametros. The row of 4.18.902 is deleted in case the database already brings
  // it.
  param("4.18.900", "Sim");
  c->execSQL(
      u("UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.901', NULL) MATCHING "
        "(PARG_CODIGO)"));
  c->execSQL(u("DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.902'"));
  param("4.18.903", "Não");
  const char* codigos[] = {"4.18.900", "4.18.901", "4.18.902", "4.18.903"};
  // These reads are made before anything is remembered and serve as the reference for all that
  // follows.
  std::vector<std::optional<QString>> sozinhos;
  for (const char* codigo : codigos) sozinhos.push_back(ParametroNFe(*c, u(codigo)));
  EXPECT_EQ(sozinhos[0], u("Sim"));
  EXPECT_EQ(sozinhos[2], std::nullopt);
  int leituras = 0;
  // The counter starts after the reference reads, so it sees only what is done from here on.
  c->setStatementLog([&leituras](const QString&) { ++leituras; });
  // The three names are fetched by the constructor in one statement, which is why the count is
  // already 1 before any parameter is asked for.
  const LembraParametros lembra(*c, {u("4.18.900"), u("4.18.901"), u("4.18.902")});
  EXPECT_EQ(leituras, 1);
  // The second round must add no reads. The total of 2 is the joint read plus one for 4.18.903,
  // and it also shows that a missing row is remembered as missing and not looked for again.
  for (int vez = 0; vez < 2; ++vez) {
    for (size_t i = 0; i < std::size(codigos); ++i) {
      SCOPED_TRACE(codigos[i]);
      EXPECT_EQ(ParametroNFe(*c, u(codigos[i])), sozinhos[i]);
    }
  }
  EXPECT_EQ(leituras, 2);  // 4.18.903, once
  EXPECT_TRUE(funcoes::ParametroIgual(u("4.18.900"), u("Sim")));
  EXPECT_TRUE(funcoes::ParametroIgual(u("4.18.903"), u("Não")));
  EXPECT_EQ(leituras, 2);
  // The log holds a reference to a local counter while the connection belongs to the fixture, so
  // it is removed before the counter goes out of scope.
  c->setStatementLog({});
}

// A wide register's row is read for the generation's columns; asked for another column it is read whole, once
// for all its copies, and a column the table does not have is still no value.
TEST_F(ComunsBanco, AWideRowReadForSomeColumnsIsReadWholeWhenAskedForAnother) {
  // Tells the fixture that the whole-row read provoked below is intended.
  leituraInteiraEsperada = true;
  c->execSQL(
      u("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL) VALUES ('01', '0000001', "
        "'ARROZ TIPO 1', 'False')"));
  QStringList lidas;
  c->setStatementLog([&lidas](const QString& sql) { lidas << sql; });
  // The counter is compared with its value beforehand, so reads counted earlier do not matter.
  const int antes = LeiturasInteiras();
  const LembraCadastros lembra;
  // The call asks for SELECT *, but the statement that reaches the database names its columns, as
  // the first logged text shows.
  const auto produto = umaLinha(*c, u("SELECT * FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :P"),
                                {{"E", u("01")}, {"P", u("0000001")}});
  ASSERT_TRUE(produto);
  ASSERT_EQ(lidas.size(), 1);
  EXPECT_FALSE(lidas[0].startsWith(u("SELECT *")));
  // This column is among those already read, so the log does not grow.
  EXPECT_EQ(produto->s("PRO_PESAVEL"), u("False"));
  EXPECT_EQ(lidas.size(), 1);
  // The copy is made before the whole row is read, and it is the copy that triggers the read. The
  // original must then see the new column without a statement of its own.
  const Linha copia = *produto;
  EXPECT_EQ(copia.s("PRO_DESCRICAO"), u("ARROZ TIPO 1"));  // not among the generation's columns
  EXPECT_EQ(produto->s("PRO_DESCRICAO"), u("ARROZ TIPO 1"));
  // The table lacks this column, so the answer is null; the row is already whole, and the log
  // stays at 2 statements.
  EXPECT_TRUE(produto->v("PRO_NAO_EXISTE").isNull());
  ASSERT_EQ(lidas.size(), 2);
  EXPECT_TRUE(lidas[1].startsWith(u("SELECT * FROM PRODUTO")));
  EXPECT_EQ(LeiturasInteiras(), antes + 1);
  c->setStatementLog({});
}

}  // namespace

namespace {

// While an invoice is written a register row is read once by its key, whatever columns each step asks of it;
// outside that every read asks the database, and a read by other conditions is its own.
TEST_F(ComunsBanco, ARegisterRowIsReadOnceByItsKeyWhileRowsAreRemembered) {
  c->execSQL(u("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('5102', 'VENDA', 'S')"));
  int leituras = 0;
  c->setStatementLog([&leituras](const QString&) { ++leituras; });
  // Every call binds the same code but may name its parameter differently, so the row has to be
  // recognised by its table and key value and not by the text of the statement.
  const auto le = [this](const char* sql, const char* parametro) {
    return umaLinha(*c, u(sql), {{parametro, u("5102")}});
  };
  {
    const LembraCadastros lembra;
    // The first statement asks for the description alone, yet the next two get the operation and
    // the full row without going to the database, so the count stays at 1.
    const auto descricao = le("SELECT NAT_DESCRICAO FROM NATOPER WHERE NAT_CODIGO = :C", "C");
    const auto operacao = le("SELECT NAT_OPERACAO, NAT_DESCRICAO FROM NATOPER WHERE NAT_CODIGO = :COD", "COD");
    const auto inteira = le("SELECT * FROM NATOPER WHERE NAT_CODIGO = :N", "N");
    ASSERT_TRUE(descricao && operacao && inteira);
    EXPECT_EQ(descricao->s("NAT_DESCRICAO"), u("VENDA"));
    EXPECT_EQ(operacao->s("NAT_OPERACAO"), u("S"));
    EXPECT_EQ(inteira->s("NAT_CODIGO"), u("5102"));
    EXPECT_EQ(leituras, 1);
    // The condition is not an equality on the key, so the remembered row may not answer it: it
    // goes to the database, finds no other code and raises the count to 2.
    EXPECT_FALSE(le("SELECT NAT_DESCRICAO FROM NATOPER WHERE NAT_CODIGO <> :C", "C"));
    EXPECT_EQ(leituras, 2);
  }
  // The block above has ended and its memory with it, so the statement that was first answered
  // there is sent again, the third read.
  EXPECT_TRUE(le("SELECT NAT_DESCRICAO FROM NATOPER WHERE NAT_CODIGO = :C", "C"));
  EXPECT_EQ(leituras, 3);
  c->setStatementLog({});
}

}  // namespace

namespace {

// Rows are read by column name in any case, a name the row lacks is null; rows of two result sets read in
// turn, and a copy of a set, each keep their own columns.
TEST_F(ComunsBanco, RowsAreReadByColumnNameWhateverSetWasReadBefore) {
  c->execSQL(u("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('5102', 'VENDA', 'S')"));
  c->execSQL(u("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('1202', 'DEVOLUCAO', 'E')"));
  const vd::ResultSet naturezas =
      c->select(u("SELECT NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO FROM NATOPER ORDER BY NAT_CODIGO"));
  // The aliases give NAT_CODIGO a different column here than in the first set. Ordering by code or
  // by operation puts the same row first, 1202 with E before 5102 with S, so the row numbers below
  // fit both sets.
  const vd::ResultSet invertida =
      c->select(u("SELECT NAT_OPERACAO AS NAT_CODIGO, NAT_CODIGO AS CODIGO FROM NATOPER ORDER BY NAT_CODIGO"));
  const vd::ResultSet copia = naturezas;
  ASSERT_EQ(naturezas.rows.size(), 2);
  // The cases switch between sets on purpose: a column position remembered from the set read
  // before would return the wrong value here. Names in mixed case must match, and a name absent
  // from that set must be null even if another set has it.
  const struct {
    const vd::ResultSet* conjunto;
    int linha;
    const char* coluna;
    QVariant esperado;
  } casos[] = {
      {&naturezas, 0, "NAT_CODIGO", u("1202")},     {&invertida, 0, "NAT_CODIGO", u("E")},
      {&naturezas, 1, "nat_descricao", u("VENDA")}, {&invertida, 1, "codigo", u("5102")},
      {&copia, 1, "Nat_Operacao", u("S")},          {&invertida, 1, "NAT_DESCRICAO", QVariant()},
      {&copia, 0, "NAT_CODIGO", u("1202")},         {&naturezas, 0, "NAO_EXISTE", QVariant()},
  };
  for (const auto& caso : casos) {
    // A row is tied to one set and one row number, and a new one is built for each case.
    const Linha l(*caso.conjunto, caso.linha);
    EXPECT_EQ(l.v(u(caso.coluna)), caso.esperado) << caso.coluna;
    EXPECT_EQ(l.nulo(u(caso.coluna)), caso.esperado.isNull()) << caso.coluna;
  }
  // A row with no set behind it can still be asked: every name is null there, and its text is
  // empty.
  EXPECT_TRUE(Linha().nulo(u("NAT_CODIGO")));
  EXPECT_EQ(Linha().s(u("NAT_CODIGO")), u(""));
}

}  // namespace
