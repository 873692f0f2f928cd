/*
 * Checks the approximate tax amounts that CalculaTributosAproximados leaves in the shared context,
 * on the Firebird and the local engine. A test writes products and order lines, calls the
 * calculation with an order number and compares the base and the three taxes. The settings and the
 * discount are read from the context, so they must be in place before the call.
 */
#include <gtest/gtest.h>

#include "platform/ui/editmask.h"
#include "shared/tests/bancotest.h"
#include "shared/tests/sharedtest.h"
#include "shared/tributos.h"

using namespace funcoes;
using sharedtest::u;

namespace {

class Tributos : public sharedtest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    db->execSQL(
        "CREATE TABLE CLASFIS (CFIS_CODIGO VARCHAR(10) NOT NULL, CFIS_NUMERO VARCHAR(10), CFIS_ALIQNACIONAL DOUBLE "
        "PRECISION, "
        "CFIS_ALIQIMPORTADO DOUBLE PRECISION, CFIS_ALIQESTADUAL DOUBLE PRECISION, CFIS_ALIQMUNICIPAL DOUBLE PRECISION, "
        "CONSTRAINT CLASFIS PRIMARY KEY (CFIS_CODIGO))");
    db->execSQL(
        "CREATE TABLE NCMIMPOSTOMETRO (NCM_CODIGO VARCHAR(10) NOT NULL, NCM_CHAVE VARCHAR(20), NCM_FONTE VARCHAR(40), "
        "CONSTRAINT NCMIMPOSTOMETRO PRIMARY KEY (NCM_CODIGO))");
    db->execSQL("INSERT INTO CLASFIS VALUES ('01', '09012100', 5, 8, 10, 2)");
    db->execSQL("INSERT INTO NCMIMPOSTOMETRO VALUES ('09012100', '0A1B2C', 'IBPT')");
    // Captures this and reads the edit at call time, so a value a test sets later reaches the
    // calculation.
    contexto().valorAcrescimoDesconto = [this] { return desconto.value(); };
    desconto.setDecimals(2);
  }
  // The line is not checked against PRODUTO here, which lets a test sell a code that has no
  // product.
  void item(const char* pedido, int ordem, const char* produto, double total) {
    db->execSQL(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_ORDEM, PEDVI_PRODUTO, PEDVI_VALORTOTAL) "
        "VALUES ('01', :P, :O, :PR, :T)",
        {{"P", pedido}, {"O", ordem}, {"PR", produto}, {"T", total}});
  }
  void produto(const char* codigo, const char* sitTrib, const char* classe) {
    db->execSQL("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_SITTRIB, PRO_CLASFISCAL) VALUES ('01', :C, :S, :K)",
                {{"C", codigo}, {"S", sitTrib}, {"K", classe}});
  }
  void confere(double base, double fed, double est, double mun) {
    const Contexto& c = contexto();
    EXPECT_NEAR(c.TributoBase, base, 1e-9);
    EXPECT_NEAR(c.TributoFederal, fed, 1e-9);
    EXPECT_NEAR(c.TributoEstadual, est, 1e-9);
    EXPECT_NEAR(c.TributoMunicipal, mun, 1e-9);
  }
  vd::NumericEdit desconto;
};

// Origins 1, 2 and 6 take the imported rate, 8; the others, the empty one included, take the
// national 5. With a total of 100 each amount equals its rate.
TEST_P(Tributos, OriginPicksTheFederalRate) {
  const struct {
    const char* sitTrib;
    double federal;
  } casos[] = {{"100", 8}, {"000", 5}, {"300", 5}, {"400", 5}, {"500", 5}, {"", 5}, {"200", 8}, {"600", 8}};
  int n = 0;
  for (const auto& c : casos) {
    const QByteArray cod = QByteArray("P") + QByteArray::number(++n);
    const QByteArray ped = QByteArray("00000") + QByteArray::number(n);
    produto(cod.constData(), c.sitTrib, "01");
    item(ped.constData(), 1, cod.constData(), 100);
    CalculaTributosAproximados(QString::fromLatin1(ped));
    confere(100, c.federal, 10, 2);
  }
  EXPECT_EQ(contexto().ChaveIBPT, u("0A1B2C"));
  EXPECT_EQ(contexto().FonteIBPT, u("IBPT"));
}

TEST_P(Tributos, DiscountAndSurcharge) {
  db->execSQL("UPDATE CLASFIS SET CFIS_ALIQESTADUAL = 10, CFIS_ALIQMUNICIPAL = 2");
  produto("P1", "0", "01");
  item("000001", 1, "P1", 100);
  desconto.setValue(10);
  contexto().ParAcrDesValor = u("False");  // percentage
  CalculaTributosAproximados("000001");
  // 100 less 10 percent is 90, then 5, 10 and 2 percent of 90.
  confere(90, 4.5, 9, 1.8);
  item("000002", 1, "P1", 100);
  item("000002", 2, "P1", 100);
  contexto().ParAcrDesValor = u("True");  // 10 reais over 200: 5 percent
  CalculaTributosAproximados("000002");
  confere(190, 9.5, 19, 3.8);
  contexto().ParAcrDesValor = u("False");
  // "A" turns the same 10 percent into a surcharge: 110. The order was calculated before, so this
  // also shows that results are replaced, not added up.
  contexto().ParAcresDesc = u("A");
  CalculaTributosAproximados("000001");
  confere(110, 5.5, 11, 2.2);
}

TEST_P(Tributos, MissingProductOrClassAndEmptyOrder) {
  produto("P1", "0", "99");
  item("000001", 1, "P1", 50);
  item("000001", 2, "NAOEXISTE", 70);
  contexto().ChaveIBPT = u("anterior");
  CalculaTributosAproximados("000001");
  // The line with no product stays out of the base; the one whose class 99 is missing counts its
  // 50 but adds no tax.
  confere(50, 0, 0, 0);
  EXPECT_EQ(contexto().ChaveIBPT, u("anterior"));
  CalculaTributosAproximados("999999");
  // An order without lines zeroes the amounts, while the earlier key survives.
  confere(0, 0, 0, 0);
  EXPECT_EQ(contexto().ChaveIBPT, u("anterior"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Tributos, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);

}  // namespace
