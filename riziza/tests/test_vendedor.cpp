// The salesperson and register change between sales.
#include <gtest/gtest.h>

#include "fixture.h"
#include "vendariziza.h"
#include "vendedor.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

struct Troca {
  TFVendaRiziza venda;
  explicit Troca(Instalacao& inst) {
    EXPECT_TRUE(venda.FormCreate());
    venda.login.Empresa = "01";
    venda.login.Caixa = "001";
    venda.setPanel(1, "001");
    venda.setPanel(3, "0001");
    venda.setPanel(4, "JOÃO VENDEDOR");
    venda.setPanel(6, "10/03/2026");
  }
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
  t.confirma(d, "7", "02");
  EXPECT_TRUE(inst.dialogos->shown.empty()) << inst.dialogos->texts().join(" | ").toStdString();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(t.venda.panel(3), "0007");
  EXPECT_EQ(t.venda.panel(4), "MARIA");
  EXPECT_EQ(t.venda.panel(1), "002");
  EXPECT_EQ(t.venda.login.Caixa, "002");
}

TEST(Vendedor, RefusedSalespersonLeavesTheRegisterAsItWas) {
  Instalacao inst;
  inst.parametro("4.18.060", "Sim");
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  t.confirma(d, "0099", "03");
  EXPECT_EQ(inst.dialogos->texts(), QStringList{"Vendedor não Cadastrado,\rFavor informar um já Cadastrado."});
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.focusWidget(), d.VVendedor);
  EXPECT_EQ(t.venda.panel(1), "001");
  EXPECT_EQ(t.venda.login.Caixa, "001");
  EXPECT_EQ(t.venda.panel(3), "0001");
}

TEST(Vendedor, AnotherOpenRegisterIsRefused) {
  Instalacao inst;
  inst.abreCaixa("001", Instalacao::hoje(), false);
  Troca t(inst);
  TFVendedor d(t.venda);
  d.prepara();
  EXPECT_FALSE(d.edtcaixa->isEnabled());
  t.confirma(d, "0007", "02");
  ASSERT_EQ(inst.dialogos->shown.size(), 1u);
  EXPECT_EQ(inst.dialogos->shown[0].kind, DialogKind::Error);
  EXPECT_EQ(inst.dialogos->shown[0].title, "Venda Balcão");
  EXPECT_EQ(inst.dialogos->shown[0].text,
            "Não é possível abrir o caixa nº 02 pois o caixa nº 01 não foi fechado.\rPara abrir um novo caixa é "
            "necessário o fechamento do caixa último caixa aberto.");
  EXPECT_EQ(d.edtcaixa->currentText(), "01");
  EXPECT_EQ(d.focusWidget(), d.VVendedor);
  EXPECT_EQ(t.venda.panel(3), "0001");
  EXPECT_EQ(t.venda.login.Caixa, "001");
}

}  // namespace
