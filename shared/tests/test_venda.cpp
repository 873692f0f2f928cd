/*
 * Exercises the sale routines through the callbacks they find in the shared context: the surcharge
 * or discount caption, the opening of a cash movement and the import of a benefit-card sale. The
 * fixture builds small settings and rights tables, connects a label and an edit to the context,
 * and gives each test its own program and data folders. Tests replace callbacks with lambdas that
 * count or record, so the order and the number of calls can be compared. Expected dialogs must be
 * scripted before the call that opens them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "platform/core/cp1252.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "shared/texto.h"
#include "shared/venda.h"
#include "tests/support/fixtures.h"

using namespace funcoes;
using sharedtest::u;

namespace {

class Venda : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context is shared by the whole process, so it is reset before this test's connection and
    // callbacks go in.
    reiniciaContexto();
    db = dados.connect();
    db->execSQL(
        "CREATE TABLE PARAMP (PAR_CODIGO INTEGER NOT NULL, PAR_ACRESDESC VARCHAR(1), PAR_ACRDESVALOR VARCHAR(5), "
        "PAR_USADESCONTO VARCHAR(5), CONSTRAINT PARAMP PRIMARY KEY (PAR_CODIGO))");
    db->execSQL(
        "CREATE TABLE PARAMG (PARG_CODIGO VARCHAR(10) NOT NULL, PARG_STATUS VARCHAR(20), "
        "CONSTRAINT PARAMG PRIMARY KEY (PARG_CODIGO))");
    db->execSQL(
        "CREATE TABLE LOG (LOG_USUARIO VARCHAR(15) NOT NULL, LOG_NIVEL VARCHAR(15) NOT NULL, LOG_SENHA VARCHAR(10), "
        "CONSTRAINT LOG PRIMARY KEY (LOG_USUARIO, LOG_NIVEL))");
    auto& c = contexto();
    c.conexao = db;
    c.UsuarioLogado = "CAIXA";
    c.mostraAcrescimoDesconto = [this](bool sim) {
      for (QWidget* w : {static_cast<QWidget*>(&rotulo), static_cast<QWidget*>(&valor)}) {
        w->setEnabled(sim);
        w->setVisible(sim);
      }
    };
    c.legendaAcrescimoDesconto = [this](const QString& t) { rotulo.setText(t); };
  }
  // The callbacks capture this fixture and locals of the test, so they must not outlive it.
  // Unblocking the gate keeps an import that stopped halfway from affecting the next test.
  void TearDown() override {
    reiniciaContexto();
    vd::inputGate().unblock();
  }
  vd::test::TempProgramFolder programa;
  // Declared before db, so the fixture's hold on the connection is released before this folder
  // object is destroyed.
  vd::test::TempLocalDataFolder dados;
  std::shared_ptr<vd::Connection> db;
  QLabel rotulo;
  QLineEdit valor;
};

// The setting "False" means a percentage and "True" an amount in reais. A kind other than A or D
// gives a caption with the unit alone, and the empty kind with mostra false is the one case
// expected hidden.
TEST_F(Venda, SurchargeOrDiscountCaption) {
  const struct {
    const char* acresDesc;
    const char* valor;
    bool mostra;
    const char* caption;
    bool visivel;
    bool percentual;
  } casos[] = {
      {"A", "False", false, "Acréscimo(%)", true, true},
      {"D", "True", false, "Desconto(R$)", true, false},
      {"", "True", false, "(R$)", false, false},
      {"X", "False", true, "(%)", true, true},
  };
  for (const auto& c : casos) {
    // Each case inserts the same key 1, which the primary key would refuse if the previous row
    // were still there.
    db->execSQL("DELETE FROM PARAMP");
    db->execSQL(
        "INSERT INTO PARAMP (PAR_CODIGO, PAR_ACRESDESC, PAR_ACRDESVALOR, PAR_USADESCONTO) VALUES (1, :A, :V, 'True')",
        {{"A", c.acresDesc}, {"V", c.valor}});
    ConfiguraAcrescimoDesconto(c.mostra);
    EXPECT_EQ(rotulo.text(), u(c.caption)) << c.acresDesc;
    EXPECT_EQ(!rotulo.isHidden(), c.visivel) << c.acresDesc;
    EXPECT_EQ(valor.isEnabled(), c.visivel) << c.acresDesc;
    EXPECT_EQ(contexto().DescontoPercentual, c.percentual) << c.acresDesc;
    EXPECT_EQ(contexto().ParAcresDesc, u(c.acresDesc));
    EXPECT_EQ(contexto().ParUsaDesconto, u("True"));
  }
}

TEST_F(Venda, CashMovementOnlyWithoutASaleAndWithTheRight) {
  bool vazio = false;
  int aberturas = 0;
  auto& c = contexto();
  c.itensVendaVazios = [&] { return vazio; };
  c.abreMovimentoCaixa = [&] { ++aberturas; };
  sharedtest::ScriptedDialogs script;
  AbreMovimentoCaixa();  // items in the sale: nothing happens, nothing is shown
  EXPECT_EQ(aberturas, 0);
  vazio = true;
  // The right is a row holding the logged user and this level; it must match the UsuarioLogado set
  // by the fixture.
  db->execSQL("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA', '4.19.02.013')");
  AbreMovimentoCaixa();
  EXPECT_EQ(aberturas, 1);
  // On the ORBE printer the printer must be free.
  c.dispositivos.ModeloImpressora = u("ORBE");
  // State 3 leaves the count at 1; state 2 below lets it reach 2.
  c.estadoImpressora = [] { return 3; };
  AbreMovimentoCaixa();
  EXPECT_EQ(aberturas, 1);
  c.estadoImpressora = [] { return 2; };
  AbreMovimentoCaixa();
  EXPECT_EQ(aberturas, 2);
}

TEST_F(Venda, BenefitSaleFileIsEnteredItemByItem) {
  QDir().mkpath(programa.filePath("drives/C/FCARD"));
  // Makes the C:\FCARD path of the settings file resolve to the drives/C/FCARD folder created
  // above.
  qputenv("VENDRINO_DRIVES", QFile::encodeName(programa.filePath("drives")));
  QStringList linhas;
  for (int i = 1; i < 54; ++i) linhas << u("Linha=%1").arg(i);
  linhas << u("Caminho Vuvovevu=C:\\FCARD");
  programa.write("IMPFIS.TXT", vd::cp1252::encode(linhas.join(u("\r\n")) + u("\r\n")));
  programa.write(
      "drives/C/FCARD/FUNCIONALCARD.XML",
      "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"AUX_CodBarras\" fieldtype=\"string\" WIDTH=\"20\"/>"
      "<FIELD attrname=\"AUX_Quantidade\" fieldtype=\"r8\"/><FIELD attrname=\"AUX_VlrUnitario\" fieldtype=\"r8\"/>"
      "</FIELDS><PARAMS/></METADATA><ROWDATA>"
      "<ROW AUX_CodBarras=\"7891000315507\" AUX_Quantidade=\"2\" AUX_VlrUnitario=\"10.5\"/>"
      "<ROW AUX_CodBarras=\"0000000000000\" AUX_Quantidade=\"1\" AUX_VlrUnitario=\"3\"/>"
      "<ROW AUX_CodBarras=\"7896004000015\" AUX_Quantidade=\"1.5\" AUX_VlrUnitario=\"1000\"/>"
      "</ROWDATA></DATAPACKET>");
  auto& c = contexto();
  QStringList lancados, totais;
  int focos = 0;
  c.VendaFuncionalCard = true;
  // Returns the amount that the import adds to the running total. Throwing for the second code
  // plays an unregistered product, which must not stop the third.
  c.lancaItemImportado = [&](const QString& cod, double q, double v) {
    if (cod == u"0000000000000") throw std::runtime_error("Produto não cadastrado");
    lancados << u("%1 x %2 a %3").arg(cod).arg(q).arg(v);
    return q * v;
  };
  c.mostraTotal = [&](const QString& t) { totais << t; };
  c.focaDesconto = [&] { ++focos; };
  sharedtest::ScriptedDialogs script;
  script->expect(u("VENDRINO - Sistemas Comerciais"), u("Houve um erro: Produto não cadastrado\r\r")).press("OK");
  ImportaVendaFuncionalCard();
  EXPECT_EQ(lancados, (QStringList{u("7891000315507 x 2 a 10.5"), u("7896004000015 x 1.5 a 1000")}));
  // 2 x 10.5 is 21; the refused item shows 21 again; 1.5 x 1000 brings it to 1521.
  EXPECT_EQ(totais, (QStringList{u("R$ 21,00"), u("R$ 21,00"), u("R$ 1.521,00")}));
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_FALSE(c.VendaFuncionalCard);
  EXPECT_EQ(focos, 1);

  // A settings file without the benefit client's line: error before any item, clean-up done.
  programa.write("IMPFIS.TXT", "Nome=EPSON\r\n");
  // Set again because the first import cleared it, so the check below proves that the failing run
  // clears it too.
  c.VendaFuncionalCard = true;
  lancados.clear();
  EXPECT_THROW(ImportaVendaFuncionalCard(), std::runtime_error);
  EXPECT_TRUE(lancados.isEmpty());
  EXPECT_FALSE(c.VendaFuncionalCard);
  EXPECT_EQ(focos, 2);
  QFile::remove(programa.filePath("IMPFIS.TXT"));
  script->expect(std::nullopt, u("O arquivo IMPFIS não existe, entre em contato com o suporte\r\r")).press("OK");
  // With no file at all the import reports it and returns instead of throwing, and the focus is
  // still given.
  ImportaVendaFuncionalCard();
  EXPECT_EQ(focos, 3);
  // The variable belongs to the process and would otherwise reach later tests.
  qunsetenv("VENDRINO_DRIVES");
}

}  // namespace
