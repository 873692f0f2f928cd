// The salesperson and register change between sales.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "riziza/consrepresentanteb.h"
#include "riziza/entradab.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// The sale screen as it stands between two sales, with register 001 and salesperson 0001 in use.
// Taking an Instalacao forces the caller to have one before the screen is created. The register is
// held both in the session and in panel 1, and tests compare both with these starting values.
struct Troca {
  TFVendaRiziza venda;
  explicit Troca(Instalacao& inst) {
    EXPECT_TRUE(venda.FormCreate());
    venda.sessao().Empresa = "01";
    venda.sessao().Caixa = "001";
    venda.setPanel(1, "001");
    venda.setPanel(3, "0001");
    venda.setPanel(4, "JOÃO VENDEDOR");
    venda.setPanel(6, "10/03/2026");
  }
  // Does what an operator would, in the same order: code, leaving the field, register,
  // confirmation. Setting the text from code moves no focus, so the exit handler is called by
  // hand. The list holds two-digit entries such as "02", while the session keeps "002".
  void confirma(TFVendedor& d, const QString& vendedor, const QString& caixa) {
    d.VVendedor->setText(vendedor);
    d.VVendedorExit();
    d.edtcaixa->setCurrentIndex(d.edtcaixa->findText(caixa));
    d.SairClick();
  }
};

TEST(Vendedor, ChangeWritesSalespersonAndRegister) {
  Instalacao inst;
  inst.parametro("4.18.060", "Sim");  // several registers may be open: the list is enabled
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  EXPECT_EQ(d.edtcaixa->currentText(), "01");  // the register in use
  EXPECT_TRUE(d.edtcaixa->isEnabled());
  // Both values are completed on the way: "7" becomes 0007 and brings the name MARIA, and "02"
  // becomes 002 in the panel, the session and the shared context alike.
  t.confirma(d, "7", "02");
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(t.venda.panel(3), "0007");
  EXPECT_EQ(t.venda.panel(4), "MARIA");
  EXPECT_EQ(t.venda.panel(1), "002");
  EXPECT_EQ(t.venda.sessao().Caixa, "002");
  EXPECT_EQ(::funcoes::contexto().Caixa, "002");
}

TEST(Vendedor, RefusedSalespersonLeavesTheRegisterAsItWas) {
  Instalacao inst;
  inst.parametro("4.18.060", "Sim");
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  // Expected dialogs are queued before the action that raises them.
  aviso(*inst.dialogos, "Vendedor não Cadastrado,\rFavor informar um já Cadastrado.");
  // Register 03 would be acceptable here, as several may be open; it must still not be written,
  // because the change is taken as a whole or not at all.
  t.confirma(d, "0099", "03");
  inst.dialogos->verifyDone();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.focusWidget(), d.VVendedor);
  EXPECT_EQ(t.venda.panel(1), "001");
  EXPECT_EQ(t.venda.sessao().Caixa, "001");
  EXPECT_EQ(t.venda.panel(3), "0001");
}

TEST(Vendedor, AnotherOpenRegisterIsRefused) {
  Instalacao inst;
  // The last argument tells whether the register was closed for the day; false leaves it open.
  inst.abreCaixa("001", Instalacao::hoje(), false);
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  // Without parameter 4.18.060 the operator cannot use the list. Code can still move a disabled
  // combo box, which is how the test reaches the refusal at confirmation.
  EXPECT_FALSE(d.edtcaixa->isEnabled());
  caixa(*inst.dialogos, DialogKind::Error, "Venda Balcão",
        "Não é possível abrir o caixa nº 02 pois o caixa nº 01 não foi fechado.\rPara abrir um novo caixa é "
        "necessário o fechamento do caixa último caixa aberto.");
  t.confirma(d, "0007", "02");
  inst.dialogos->verifyDone();
  // The refusal also puts the list back on the register in use, so a second confirmation would not
  // repeat the rejected choice.
  EXPECT_EQ(d.edtcaixa->currentText(), "01");
  EXPECT_EQ(d.focusWidget(), d.VVendedor);
  EXPECT_EQ(t.venda.panel(3), "0001");
  EXPECT_EQ(t.venda.sessao().Caixa, "001");
}

TEST(Vendedor, MiniKeyboardArrowsMoveTheRegisterList) {
  Instalacao inst;
  inst.parametro("4.18.060", "Sim");
  Troca t(inst);
  t.venda.estacao().MiniTeclado = true;
  // The keys are configured in upper case and pressed below in lower case, so the match must
  // ignore case. From 01, two presses of the right key lead to 03 and one of the left key back to
  // 02.
  t.venda.mini.TeclaSetaEsquerda = "E";
  t.venda.mini.TeclaSetaDireita = "D";
  TFVendedor d(t.venda);
  d.prepara();
  QTest::keyClick(d.edtcaixa, 'd');
  QTest::keyClick(d.edtcaixa, 'd');
  EXPECT_EQ(d.edtcaixa->currentText(), "03");
  QTest::keyClick(d.edtcaixa, 'e');
  EXPECT_EQ(d.edtcaixa->currentText(), "02");
}

// Salespeople who left before today and nameless rows are not offered; the list runs by name.
void equipe(Instalacao& inst) {
  // An invalid date is stored as NULL, meaning that the salesperson has not left.
  auto rep = [&](const char* codigo, const char* nome, QDate saida) {
    inst.db().exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME, REP_DATASAIDA) VALUES (:C, :N, :S)",
                   {{"C", codigo}, {"N", nome}, {"S", saida.isValid() ? QVariant(saida) : QVariant()}});
  };
  // The three rows mark the limits of the filter: left yesterday is hidden, leaving today is still
  // offered, and a blank name is hidden even without a leaving date.
  rep("0008", "ANTONIO", Instalacao::hoje().addDays(-1));
  rep("0009", "BEATRIZ", Instalacao::hoje());
  rep("0010", " ", QDate());
}

// Reads the first column from top to bottom, so comparing the result checks the order as well as
// the content.
QStringList codigos(const TFCons_RepresentanteB& c) {
  QStringList l;
  for (int i = 0; i < c.DBGrid1->rowCount(); ++i) l << c.DBGrid1->item(i, 0)->text();
  return l;
}

TEST(ConsultaRepresentantes, ListsWorkingSalespeopleByNameAndFindsTheNearestName) {
  Instalacao inst;
  equipe(inst);
  Troca t(inst);
  TFCons_RepresentanteB c(t.venda);
  c.prepara();
  EXPECT_EQ(c.windowTitle(), "[0964] VENDRINO - Consulta de Representantes");
  // In name order: BEATRIZ, JOÃO VENDEDOR, MARIA. The last two come with the installation, and
  // ANTONIO and the nameless row are filtered out.
  EXPECT_EQ(codigos(c), (QStringList{"0009", "0001", "0007"}));
  EXPECT_EQ(c.codigoAtual(), "0009");
  QTest::keyClicks(c.nome, "ma");
  EXPECT_EQ(c.nome->text(), "MA");  // kept in upper case
  EXPECT_EQ(c.codigoAtual(), "0007");
  // Typing only moves the cursor to a row; the list is not narrowed, which is why all three codes
  // are still there at the end of the test.
  c.nome->setText("JO");
  EXPECT_EQ(c.codigoAtual(), "0001");
  c.nome->setText("JP");
  EXPECT_EQ(c.codigoAtual(), "0007");  // no name starts so: the next one
  c.nome->setText("ZZ");
  EXPECT_EQ(c.codigoAtual(), "0007");  // past the end: the last one
  c.nome->setText("B");
  EXPECT_EQ(c.codigoAtual(), "0009");
  // A name that contains SQL is only a search text.
  c.nome->setText("X' OR '1'='1");
  EXPECT_EQ(codigos(c).size(), 3);
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
}

TEST(ConsultaRepresentantes, ReachedFromTheSalespersonChange) {
  Instalacao inst;
  equipe(inst);
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  int aberturas = 0;
  // Stands in for showing the search window, which would otherwise wait for an operator: the test
  // prepares it, searches and closes it from here.
  d.mostraConsulta = [&](TFCons_RepresentanteB& c) {
    ++aberturas;
    c.prepara();
    c.nome->setText("MAR");
    c.BitBtn1->click();  // "&Sair" still takes the row under the cursor
    EXPECT_EQ(c.result(), QDialog::Accepted);
  };
  d.Cons_Vendedor->click();
  EXPECT_EQ(d.VVendedor->text(), "0007");
  EXPECT_EQ(d.focusWidget(), d.VVendedor);
  // Emptied so that the code found at the end can only come from the second search.
  d.VVendedor->clear();
  QTest::keyClick(d.VVendedor, Qt::Key_F2);  // F2 on the code opens it too
  EXPECT_EQ(aberturas, 2);
  EXPECT_EQ(d.VVendedor->text(), "0007");
}

TEST(ConsultaRepresentantes, ReachedFromTheLoginWithF2) {
  Instalacao inst;
  equipe(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  e.mostraConsulta = [](TFCons_RepresentanteB& c) {
    c.prepara();
    c.nome->setText("BE");
    // Emits the grid's signal directly, as a double click on the current row would; the row under
    // the cursor is then taken as the choice.
    c.DBGrid1->cellDoubleClicked(c.DBGrid1->currentRow(), 0);
  };
  e.VVendedor->setFocus();
  QTest::keyClick(e.VVendedor, Qt::Key_F2);
  EXPECT_EQ(e.VVendedor->text(), "0009");
  EXPECT_EQ(e.focusWidget(), e.VVendedor);
}

TEST(ConsultaRepresentantes, NoSalespersonListedGivesAnEmptyCode) {
  Instalacao inst;
  // Everyone left 30 days ago, so the list has no rows and the double click below falls on a row
  // that does not exist.
  inst.db().exec("UPDATE REPRESE SET REP_DATASAIDA = :D", {{"D", Instalacao::hoje().addDays(-30)}});
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  d.mostraConsulta = [](TFCons_RepresentanteB& c) {
    c.prepara();
    EXPECT_EQ(c.DBGrid1->rowCount(), 0);
    c.DBGrid1->cellDoubleClicked(0, 0);
  };
  // A code is put in first to show that an empty search replaces it with an empty text instead of
  // leaving it.
  d.VVendedor->setText("0001");
  d.Cons_VendedorClick();
  EXPECT_EQ(d.VVendedor->text(), "");
}

// The register rules of the change, case by case: what the operator picks, what the day already holds.
struct RegraCaixa {
  const char* nome;
  // Sets up the day's registers and parameters; it runs before the sale screen and the dialog are
  // built, so both start from that state.
  std::function<void(Instalacao&)> prepara;
  const char* escolhido;
  QString mensagem;        // empty: the change passes
  const char* caixaFinal;  // register in use afterwards
  const char* listaFinal;  // entry the list shows afterwards
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise a
// failure would show the structure's raw bytes.
void PrintTo(const RegraCaixa& r, std::ostream* os) {
  *os << r.nome;
}

const RegraCaixa kRegras[] = {
    {"EncerradoHoje",
     [](Instalacao& i) {
       // Both registers are closed for the day, so choosing 01 is refused. The register in use
       // remains 001, yet the list is expected to show 02 afterwards.
       i.abreCaixa("001", Instalacao::hoje(), true);
       i.abreCaixa("002", Instalacao::hoje(), true);
     },
     "01", "O Caixa nº 001 foi encerrado definitivamente por hoje.\rÉ impossível reabrí-lo!", "001", "02"},
    {"VariosCaixasAceitaOutro",
     [](Instalacao& i) {
       // With several registers allowed, 001 being open does not stop the change to 002; compare
       // AnotherOpenRegisterIsRefused, where the parameter is not set.
       i.parametro("4.18.060", "Sim");
       i.abreCaixa("001", Instalacao::hoje(), false);
     },
     "02", "", "002", "02"},
    {"VariosCaixasNaoRecusaOEncerrado",
     [](Instalacao& i) {
       // The same parameter also lets a closed register be chosen: 001 is accepted here, though
       // EncerradoHoje refuses it.
       i.parametro("4.18.060", "Sim");
       i.abreCaixa("001", Instalacao::hoje(), true);
       i.abreCaixa("002", Instalacao::hoje(), false);
     },
     "01", "", "001", "01"},
    {"MesmoCaixaAberto", [](Instalacao& i) { i.abreCaixa("001", Instalacao::hoje(), false); }, "01", "", "001", "01"},
};

class VendedorCaixa : public ::testing::TestWithParam<RegraCaixa> {};

TEST_P(VendedorCaixa, RegisterRulesOfTheChange) {
  const RegraCaixa& r = GetParam();
  Instalacao inst;
  r.prepara(inst);
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  if (!r.mensagem.isEmpty()) caixa(*inst.dialogos, DialogKind::Error, "Venda Balcão", r.mensagem);
  t.confirma(d, "0007", r.escolhido);
  inst.dialogos->verifyDone();
  EXPECT_EQ(t.venda.sessao().Caixa, r.caixaFinal);
  EXPECT_EQ(d.edtcaixa->currentText(), r.listaFinal);
  if (r.mensagem.isEmpty()) {
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(t.venda.panel(3), "0007");
  } else {
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 1);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(t.venda.panel(3), "0001");  // nothing written
    // A refusal must leave keyboard and mouse free, or the operator could not correct the choice.
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Casos, VendedorCaixa, ::testing::ValuesIn(kRegras),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Vendedor, KeysOfTheDialog) {
  Instalacao inst;
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  d.VVendedor->setFocus();
  // Alt+F4 and Esc never leave the dialog: the only way out is a confirmation.
  QTest::keyClick(d.VVendedor, Qt::Key_F4, Qt::AltModifier);
  QTest::keyClick(d.VVendedor, Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  d.close();
  EXPECT_TRUE(d.isVisible());
  // Ctrl+C is the dialog's shortcut to the search button here: it moves the focus there.
  QTest::keyClick(d.VVendedor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(d.focusWidget(), d.Cons_Vendedor);
  d.VVendedor->setText("0007");
  d.VVendedorExit();
  QTest::keyClick(d.VVendedor, Qt::Key_Return);  // Enter presses the confirming button
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(t.venda.panel(4), "MARIA");
}

TEST(Vendedor, EnterInTheSalespersonFieldTakesTheCodeAsLeavingItWould) {
  Instalacao inst;
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  d.VVendedor->setFocus();
  d.VVendedor->clear();
  d.VVendedor->setCursorPosition(0);
  QTest::keyClicks(d.VVendedor, "7");
  // Unlike confirma, nothing calls the exit handler here: Enter itself must complete "7" to 0007
  // and look up the name before it confirms.
  QTest::keyClick(d.VVendedor, Qt::Key_Return);
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(t.venda.panel(3), "0007");
  EXPECT_EQ(t.venda.panel(4), "MARIA");
}

TEST(Vendedor, EnterInTheLoginSalespersonFieldTakesTheCodeToo) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  // Called by hand because the test never gives the user field the focus that would trigger it.
  e.VEnt_UsuarioEnter();
  e.VEnt_Usuario->setEditText("ANA");
  e.VEnt_Senha->setText("abc");
  e.VVendedor->setFocus();
  e.VVendedor->clear();
  e.VVendedor->setCursorPosition(0);
  QTest::keyClicks(e.VVendedor, "7");
  QTest::keyClick(e.VVendedor, Qt::Key_Return);
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_EQ(venda.panel(3), "0007");
  EXPECT_EQ(venda.panel(4), "MARIA");
}

}  // namespace
