// The product lookups by code and bar code, the price-table price and the weighed-item label total.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/contexto.h"
#include "shared/produtos.h"
#include "shared/tests/bancotest.h"
#include "shared/tests/sharedtest.h"

using namespace funcoes;
using sharedtest::u;

namespace {

// A whole quantity takes the amount straight from the label: 01250 before the final digit is
// 12.50. A fractional quantity only selects the other path, where the weight is worked back from
// that amount. With a unit price of 9.99, 12.50 / 9.99 is cut to 1.251 kg, and the 1.5 passed in
// plays no part in the total. A unit price of 0 gives 0 instead of a division by zero.
TEST(Produtos, WeighedItemLabelTotal) {
  const struct {
    const char* etiqueta;
    double unit;
    double qtde;
    double total;
  } casos[] = {
      {"2123400012505", 10.0, 1, 12.50},    // whole quantity: the label's amount
      {"2000100012342", 12.34, 1, 12.34},   // amount 1234 cents
      {"2123400012505", 9.99, 1.5, 12.49},  // 1.251 kg x 9.99 = 12.497... cut to 12.49
      {"2123400010000", 3.00, 0.5, 9.99},   // 3.333 kg x 3.00 = 9.999, the third decimal dropped
      // 1.005 kg x 3.99 = 4.00995: cut from the shortest text, not from a text rounded to three decimals
      {"2000100004015", 3.99, 1.005, 4.00},
      {"2123400012505", 0, 0.5, 0},
  };
  // One label serves three rows, so the failure text adds the unit price to tell them apart.
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(ValorEtiquetaBalanca(u(c.etiqueta), c.unit, c.qtde), c.total) << c.etiqueta << " " << c.unit;
}

// The three texts fail in different ways: letters among the digits, a text that ends before the
// amount, and a blank inside the right length. Each must throw, because a total of 0 would look
// like a real price.
TEST(Produtos, WeighedItemLabelThatIsNoNumberIsAnError) {
  for (const char* etiqueta : {"21234ABCDEFG5", "21234", "2123400 12505"})
    EXPECT_THROW(ValorEtiquetaBalanca(u(etiqueta), 10.0, 1), std::invalid_argument) << etiqueta;
}

// Gives each test small product, grade and price tables with two companies in them. The lookups
// take no connection or company as arguments, so the fixture also has to set both in contexto().
class ProdutosBanco : public sharedtest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    // The base set-up already made a PRODUTO table, so it goes first to make room for one with
    // just these five columns.
    db->execSQL("DROP TABLE PRODUTO");
    db->execSQL(
        "CREATE TABLE PRODUTO (PRO_EMPRESA VARCHAR(2) NOT NULL, PRO_CODIGO VARCHAR(7) NOT NULL, PRO_CODIGOBARRA "
        "VARCHAR(13), PRO_DESCRICAO VARCHAR(50), PRO_VALORVISTA DOUBLE PRECISION, "
        "CONSTRAINT PRODUTO PRIMARY KEY (PRO_EMPRESA, PRO_CODIGO))");
    db->execSQL(
        "CREATE TABLE PRODUTOG (PRG_EMPRESA VARCHAR(2) NOT NULL, PRG_PRODUTO VARCHAR(7) NOT NULL, PRG_GRADE "
        "VARCHAR(3) NOT NULL, PRG_COR VARCHAR(3) NOT NULL, PRG_CODIGOBARRAS VARCHAR(13), "
        "CONSTRAINT PRODUTOG PRIMARY KEY (PRG_EMPRESA, PRG_PRODUTO, PRG_GRADE, PRG_COR))");
    db->execSQL(
        "CREATE TABLE TABELAPRECOPRODUTOS (TPP_EMPRESA VARCHAR(2) NOT NULL, TPP_IDTABELAPRECO INTEGER NOT NULL, "
        "TPP_PRODUTO VARCHAR(14) NOT NULL, TPP_VALORVENDA DOUBLE PRECISION, "
        "CONSTRAINT TABELAPRECOPRODUTOS PRIMARY KEY (TPP_EMPRESA, TPP_IDTABELAPRECO, TPP_PRODUTO))");
    // These inserts name no columns, so their values must follow the order of the CREATE TABLE
    // statements above. Companies 01 and 02 share both code and bar code, which exposes a lookup
    // that forgets the company. CAMISA has no bar code of its own; it is held by its grade row.
    for (const char* sql : {"INSERT INTO PRODUTO VALUES ('01', '0000012', '7891000100103', 'ARROZ', 21.9)",
                            "INSERT INTO PRODUTO VALUES ('02', '0000012', '7891000100103', 'ARROZ OUTRA LOJA', 25)",
                            "INSERT INTO PRODUTO VALUES ('01', '0000020', NULL, 'CAMISA', 59.9)",
                            "INSERT INTO PRODUTOG VALUES ('01', '0000020', 'M', 'AZ', '2900000000201')",
                            "INSERT INTO TABELAPRECOPRODUTOS VALUES ('01', 3, '0000012', 19.5)"})
      db->execSQL(QString::fromLatin1(sql));
    contexto().conexao = db;
    contexto().Empresa = u("01");
  }
};

TEST_P(ProdutosBanco, LooksUpProductsAndGradesByCodeOrBarCode) {
  // Turns a missing row into "-", so that found and not found can be compared in the same way.
  auto codigo = [](const std::optional<Registro>& r) { return r ? r->value("PRO_CODIGO").toString() : u("-"); };
  EXPECT_EQ(codigo(ConsultaProduto(u("0000012"), {})), u("0000012"));
  EXPECT_EQ(codigo(ConsultaProduto({}, u("7891000100103"))), u("0000012"));
  EXPECT_EQ(codigo(ConsultaProduto(u("0000012"), u("7891000100103"))), u("0000012"));
  EXPECT_EQ(codigo(ConsultaProduto(u("0000012"), u("0000000000000"))), u("-"));  // both must match
  EXPECT_EQ(codigo(ConsultaProduto({}, {})), u("-"));
  EXPECT_EQ(codigo(ConsultaProduto(u("0000099"), {})), u("-"));

  const auto linha = ConsultaProduto({}, u("7891000100103"), {u("PRO_DESCRICAO"), u("PRO_VALORVISTA")});
  ASSERT_TRUE(linha);
  EXPECT_EQ(linha->value("PRO_DESCRICAO").toString(), u("ARROZ"));  // the company of the sale only
  EXPECT_DOUBLE_EQ(linha->value("PRO_VALORVISTA").toDouble(), 21.9);
  EXPECT_FALSE(linha->contains("PRO_CODIGO"));
  // A column name cannot be bound as an SQL parameter, so the list is checked and a name with
  // other text in it is refused by an exception.
  EXPECT_THROW(ConsultaProduto(u("1"), {}, {u("PRO_CODIGO; DROP TABLE PRODUTO")}), std::invalid_argument);

  const auto grade = ConsultaProdutoGrade({}, u("2900000000201"));
  ASSERT_TRUE(grade);
  EXPECT_EQ(grade->value("PRG_PRODUTO").toString(), u("0000020"));
  EXPECT_EQ(grade->value("PRG_GRADE").toString(), u("M"));
  EXPECT_EQ(grade->value("PRG_CODIGOBARRAS").toString(), u("2900000000201"));
  // The grade lookup does not fall back to PRODUTO: a bar code held there finds no grade.
  EXPECT_FALSE(ConsultaProdutoGrade({}, u("7891000100103")));
}

// The table number is passed by reference and is also a result. When the table has no price for
// the product, the normal price comes back and the number becomes 0.
TEST_P(ProdutosBanco, PriceTableWithoutThePriceLeavesTheSaleWithoutATable) {
  int tabela = 3;
  // The price is returned as text with a decimal comma, and a missing price as an empty string,
  // which keeps it apart from a price of zero.
  EXPECT_EQ(LePrecoTabela(3, u("0000012")), u("19,5"));
  EXPECT_DOUBLE_EQ(PrecoTabelaProduto(tabela, u("0000012"), u("000001"), 21.9), 19.5);
  EXPECT_EQ(tabela, 3);
  EXPECT_EQ(LePrecoTabela(3, u("0000020")), QString());
  EXPECT_DOUBLE_EQ(PrecoTabelaProduto(tabela, u("0000020"), u("000001"), 59.9), 59.9);
  EXPECT_EQ(tabela, 0);
}

// A product with a tax-base reduction is sold at the index of the department holding the reduced rate, kept to
// two decimals; a rate of 0 has no index, and a reduced rate no department holds is told with its figures.
TEST_P(ProdutosBanco, TheReducedRatesIndexIsTheDepartmentHoldingIt) {
  // Only this test needs the departments. Code 003 has a rate but a null index, to separate a rate
  // that is registered without an index from one that is not registered.
  db->execSQL(
      "CREATE TABLE DEPTOFIS (DFIS_CODIGO VARCHAR(3) NOT NULL, DFIS_ALIQUOTA DOUBLE PRECISION, DFIS_INDICE "
      "VARCHAR(2), CONSTRAINT DEPTOFIS PRIMARY KEY (DFIS_CODIGO))");
  db->execSQL("INSERT INTO DEPTOFIS VALUES ('001', 18, '01')");
  db->execSQL("INSERT INTO DEPTOFIS VALUES ('002', 12, '03')");
  db->execSQL("INSERT INTO DEPTOFIS VALUES ('003', 7, NULL)");
  // The reduction is a percentage of the rate: 61.11% of 18 is 10.9998, which leaves 7.0002, kept
  // as 7.00 and found in department 003. A 10% reduction leaves 16.20, which no department holds.
  // Rates of 0 and -1 both give 0 and count as registered, though no department has a rate of 0.
  const struct {
    double reducao, aliquota;
    const char* indice;
    double reduzida;
    bool cadastrada;
  } casos[] = {
      {33.33, 18, "03", 12.00, true},  // 18 - 5,9994 = 12,0006, kept as 12,00
      {0, 12, "03", 12, true},
      {61.11, 18, "", 7.00, true},  // held by a department whose index is blank
      {10, 18, "", 16.20, false},
      {40, 0, "", 0, true},
      {40, -1, "", 0, true},
  };
  for (const auto& c : casos) {
    const AliquotaReduzida r = IndiceAliquotaReduzida(c.reducao, c.aliquota);
    EXPECT_EQ(r.indice, u(c.indice)) << c.reducao << " " << c.aliquota;
    EXPECT_DOUBLE_EQ(r.aliquota, c.reduzida) << c.reducao << " " << c.aliquota;
    EXPECT_EQ(r.cadastrada, c.cadastrada) << c.reducao << " " << c.aliquota;
  }
  // The figures are written with a decimal comma and two places, so 16.2 reads 16,20.
  EXPECT_EQ(MensagemAliquotaReduzidaAusente(u("ARROZ"), 10, 18, 16.2),
            u("Produto: ARROZ\nO resultado da subtração da redução de base de cálculo (10,00%) da alíquota ICMS "
              "original (18,00%) do produto é de 16,20% e esta alíquota não está cadastrada no cadastro de "
              "departamento fiscal.\nNão é possível vender este ítem."));
}

// Runs each TEST_P of the fixture once per engine, so the SQL has to work on both.
INSTANTIATE_TEST_SUITE_P(Engines, ProdutosBanco, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);

}  // namespace
