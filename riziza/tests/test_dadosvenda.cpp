// The sale data on embedded Firebird: one TELEMAR row per company, order and customer, edited again on a second
// opening; answers typed before the order has its number are written with its header, for that customer only.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/guard.h"
#include "riziza/dadosvenda.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("[0992] VENDRINO - Venda Balcão");

struct DadosVenda : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  DadosVenda() {
    db().exec("DELETE FROM TELEMAR");
    v.venda->VPedv_Cliente->setText("000001");
  }
  std::vector<Row> linhas() { return db().select("SELECT * FROM TELEMAR ORDER BY TELE_PEDIDO"); }
};

// A second opening for the same order and customer shows the first answers and changes the same row; a birthday
// on the 7th of March is kept as 07/03; no sex chosen is stored as "F".
TEST_F(DadosVenda, TheRowOfAnOrderAndCustomerIsEditedAgain) {
  v.venda->sale.NumeroPedido = "000123";
  {
    TFDadosVenda d(*v.venda);
    d.VTele_MotivoC->setEditText("NATAL");
    d.VTele_Presenteado->setEditText("FILHO(A)");
    d.VTele_Dia->setEditText("07");
    d.VTele_Mes->setEditText("03");
    d.BitBtn1->click();
    EXPECT_EQ(d.result(), int(vd::mrOk));
  }
  auto l = linhas();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(asText(l[0]["TELE_EMPRESA"]), "01");
  EXPECT_EQ(asText(l[0]["TELE_PEDIDO"]), "000123");
  EXPECT_EQ(asText(l[0]["TELE_CLIENTE"]), "000001");
  EXPECT_EQ(asText(l[0]["TELE_MOTIVOC"]), "NATAL");
  EXPECT_EQ(asText(l[0]["TELE_PRESENTEADO"]), "FILHO(A)");
  EXPECT_EQ(asText(l[0]["TELE_ANIVERSARIO"]), "07/03");
  EXPECT_EQ(asText(l[0]["TELE_SEXO"]), "F");
  EXPECT_EQ(asDate(l[0]["TELE_DATA"]), v.inst.relogio->now().date());

  TFDadosVenda d(*v.venda);
  EXPECT_EQ(d.VTele_MotivoC->currentText(), "NATAL");
  EXPECT_EQ(d.VTele_Dia->currentText(), "07");
  EXPECT_EQ(d.VTele_Mes->currentText(), "03");
  EXPECT_TRUE(d.Feminino->isChecked());
  d.Masculino->setChecked(true);
  d.VTele_Presenteado->setEditText("PAI");
  d.BitBtn1->click();
  l = linhas();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(asText(l[0]["TELE_SEXO"]), "M");
  EXPECT_EQ(asText(l[0]["TELE_PRESENTEADO"]), "PAI");
  EXPECT_EQ(asText(l[0]["TELE_MOTIVOC"]), "NATAL");
}

// "&Cancelar" and the close box write nothing.
TEST_F(DadosVenda, CancellingWritesNothing) {
  v.venda->sale.NumeroPedido = "000123";
  auto digita = [](QDialog& d) { static_cast<TFDadosVenda&>(d).VTele_MotivoC->setEditText("NATAL"); };
  dialogos().expect(kTitulo, std::nullopt).act(digita).press("&Cancelar");
  dialogos().expect(kTitulo, std::nullopt).act(digita).closeBox();
  for (int i = 0; i < 2; ++i) {
    TFDadosVenda d(*v.venda);
    vd::dialogHost().exec(d);
  }
  dialogos().verifyDone();
  EXPECT_TRUE(linhas().empty());
}

// Asked at the customer field, before the order exists: the row is written under the number the header takes, and
// only for the customer it was typed for.
TEST_F(DadosVenda, AnswersTypedBeforeTheOrderAreWrittenWithItsHeader) {
  v.venda->gravacao = std::make_shared<GravacaoRiziza>();
  v.venda->sale.NumeroPedido.clear();
  {
    TFDadosVenda d(*v.venda);
    d.VTele_MotivoC->setEditText("DIA DOS PAIS");
    d.BitBtn1->click();
  }
  EXPECT_TRUE(linhas().empty());
  // Opened again before the first item, it shows what waits.
  EXPECT_EQ(TFDadosVenda(*v.venda).VTele_MotivoC->currentText(), "DIA DOS PAIS");
  ASSERT_TRUE(vd::runGuarded([&] { v.venda->gravacao->GravarPedido(*v.venda); }));
  const QString pedido = v.venda->sale.NumeroPedido;
  ASSERT_FALSE(pedido.isEmpty());
  auto l = linhas();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(asText(l[0]["TELE_PEDIDO"]), pedido);
  EXPECT_EQ(asText(l[0]["TELE_CLIENTE"]), "000001");
  EXPECT_EQ(asText(l[0]["TELE_MOTIVOC"]), "DIA DOS PAIS");

  // Taken by the header, they wait no more: the next sale starts empty.
  v.venda->sale.NumeroPedido.clear();
  EXPECT_TRUE(TFDadosVenda(*v.venda).VTele_MotivoC->currentText().isEmpty());

  // Typed for one customer, the sale went on with another: nothing is written for the other.
  {
    TFDadosVenda d(*v.venda);
    d.VTele_MotivoC->setEditText("NATAL");
    d.BitBtn1->click();
  }
  db().exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000002', 'OUTRO')");
  v.venda->VPedv_Cliente->setText("000002");
  ASSERT_TRUE(vd::runGuarded([&] { v.venda->gravacao->GravarPedido(*v.venda); }));
  EXPECT_EQ(linhas().size(), 1u);
}

}  // namespace
}  // namespace riziza::teste
