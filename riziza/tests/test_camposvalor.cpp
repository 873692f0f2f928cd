// The item total that follows the typed unit price, the digit filters of the amount fields, and the
// surcharge a payment form carries until the first payment is recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "riziza/gravacao.h"
#include "riziza/tests/vendagravada.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// A sale of 33,90 (two items) with an order discount of 3,90, and payment forms with and without a
// correction factor.
struct Cobrancas : VendaGravada {
  Cobrancas() {
    Database& db = inst.db();
    auto forma = [&](const char* nome, const char* troco, double fator) {
      db.exec(
          "INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, COB_IMPRIMEVINCULADO, "
          "COB_HABILITACONTRAVALE, COB_COBRANCATROCO, COB_VALORCORRECAO) VALUES (:D, 'AV', 'False', 'False', 'False', "
          "'False', :T, :F)",
          {{"D", nome}, {"T", troco}, {"F", fator}});
    };
    db.exec("DELETE FROM COBRA");
    forma("DINHEIRO", "", 1);
    forma("CARTAO 5%", "DINHEIRO", 1.05);
    forma("DESCONTO 5%", "DINHEIRO", 0.95);
    forma("VALE", "DINHEIRO", 1);
    forma("SEM TROCO", "", 1.05);
    forma("TROCO PERDIDO", "NAO EXISTE", 1.05);
    forma("FUNCIONAL CARD", "", 1);
    vende("7891000100103");
    vende("7891000100202");
    db.exec("UPDATE PEDIVE SET PEDV_VLRDESCONTO = 3.9 WHERE PEDV_NUMERO = :P", {{"P", venda->sale.NumeroPedido}});
  }
  // Leaves the payment-form field with this form chosen; answers the surcharge field's value.
  QString sai(const QString& forma) {
    TFVendaRiziza& f = *venda;
    if (f.VPedvv_Cobranca->findText(forma) < 0) f.VPedvv_Cobranca->addItem(forma);
    f.VPedvv_Cobranca->setCurrentIndex(f.VPedvv_Cobranca->findText(forma));
    f.VPedvv_CobrancaExit();
    return f.VPedv_PorDesconto->text();
  }
};

}  // namespace

// Base 33,90 - 3,90 = 30,00: a factor of 1,05 or of 0,95 gives 1,50; a form without a usable change form or
// with the factor 1 withdraws it; once a payment is recorded, leaving the field changes nothing.
TEST(CamposValor, PaymentFormSurchargeFollowsTheFormUntilAPayment) {
  Cobrancas c;
  TFVendaRiziza& f = *c.venda;
  struct Passo {
    const char* forma;
    const char* valor;
    bool pelaCobranca;
  };
  for (const Passo& p : {Passo{"CARTAO 5%", "1,5", true},
                         {"VALE", "0", false},
                         {"DESCONTO 5%", "1,5", true},
                         {"SEM TROCO", "0", false},
                         {"CARTAO 5%", "1,5", true},
                         {"TROCO PERDIDO", "0", false},
                         {"CARTAO 5%", "1,5", true}}) {
    SCOPED_TRACE(p.forma);
    EXPECT_EQ(c.sai(p.forma), p.valor);
    EXPECT_EQ(f.sale.AcrescimoPelaCobranca, p.pelaCobranca);
    EXPECT_EQ(f.sale.AcrescimoDescontoVenda, vd::Currency::fromDouble(QString(p.valor).replace(',', '.').toDouble()));
  }
  EXPECT_EQ(f.Label37->text(), "Acréscimo(R$)");
  EXPECT_EQ(f.ws.AcrescimoDesconto, "A");
  EXPECT_FALSE(f.sale.AcrescimoDescontoPercentual);
  EXPECT_TRUE(f.VPedv_PorDesconto->isEnabled());

  c.inst.db().exec(
      "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_VALOR) "
      "VALUES ('01', :P, '000001', '2026-03-10', 'X1', 10)",
      {{"P", f.sale.NumeroPedido}});
  EXPECT_EQ(c.sai("VALE"), "1,5");
  EXPECT_TRUE(f.sale.AcrescimoPelaCobranca);
}

TEST(CamposValor, CardBenefitFormOutsideItsNegotiationIsWarned) {
  Cobrancas c;
  c.venda->sale.Negociacao = "A VISTA";
  aviso(
      *c.dialogos,
      "O tipo da Cobrança é diferente da Negociação.\rCobrança: FUNCIONAL CARD Negociação: A VISTA\rEscolha FUNCIONAL "
      "CARD para Cobrança e Negociação para finalizar a Venda!");
  c.sai("FUNCIONAL CARD");
  c.dialogos->verifyDone();
  c.venda->sale.Negociacao = "FUNCIONAL CARD";
  c.sai("FUNCIONAL CARD");  // no warning
}

TEST(CamposValor, ItemTotalFollowsTheTypedUnitPrice) {
  Cobrancas c;
  TFVendaRiziza& f = *c.venda;
  f.VPedvi_Qtde->setText("3");
  f.VPedvi_ValorUnit->clear();
  // An installation whose operators may type the unit price.
  f.VPedvi_ValorUnit->setReadOnly(false);
  f.VPedvi_ValorUnit->setEnabled(true);
  f.VPedvi_ValorUnit->setFocus();
  QTest::keyClicks(f.VPedvi_ValorUnit, "2,5");
  EXPECT_EQ(f.VPedvi_ValorUnit->text() + "|" + f.VPedvi_Qtde->text(), "2,5|3");
  EXPECT_EQ(f.VPedvi_ValorTotal->text(), "7,50");
  QTest::keyClick(f.VPedvi_ValorUnit, Qt::Key_Backspace);
  EXPECT_EQ(f.VPedvi_ValorTotal->text(), "6,00");
}

TEST(CamposValor, PriceFieldsShowTheirDecimalsAndKeepTheExactValue) {
  Cobrancas c;
  TFVendaRiziza& f = *c.venda;
  // The unit price takes the installation's price decimals when the form is activated.
  c.inst.db().exec("UPDATE INF_CLIENTE SET MASCVALORPRO = 3");
  f.FormActivate();
  TFVendaRiziza::defineCampo(f.VPedvi_Qtde, 2);
  for (const auto& [campo, valor, texto] : {std::tuple{f.VPedvi_ValorUnit, 24.9, "24,900"},
                                            {f.VPedvi_ValorTotal, 24.9, "24,90"},
                                            {f.VPedvi_ValorTotal, -3.0, "-3,00"},
                                            {f.VPedvi_Qtde, 1.5, "1,5"}}) {
    TFVendaRiziza::defineCampo(campo, valor);
    EXPECT_EQ(campo->text(), texto) << texto;
  }
  EXPECT_EQ(f.VPedvi_ValorTotal->text(), "-3,00");

  // A unit price made from a total keeps that total, though it shows its decimals only ...
  c.inst.db().exec("UPDATE INF_CLIENTE SET MASCVALORPRO = 2");
  f.FormActivate();
  TFVendaRiziza::defineCampo(f.VPedvi_Qtde, 3);
  TFVendaRiziza::defineCampo(f.VPedvi_ValorUnit, 10.0 / 3);
  EXPECT_EQ(f.VPedvi_ValorUnit->text(), "3,33");
  EXPECT_EQ(f.VPedvi_ValorTotal->text(), "10,00");
  EXPECT_DOUBLE_EQ(TFVendaRiziza::valorCampo(f.VPedvi_ValorUnit) * 3, 10.0);
  // ... until the operator types over it, even the same text.
  f.VPedvi_ValorUnit->setReadOnly(false);
  f.VPedvi_ValorUnit->setEnabled(true);
  f.VPedvi_ValorUnit->setFocus();
  f.VPedvi_ValorUnit->selectAll();
  QTest::keyClicks(f.VPedvi_ValorUnit, "3,33");
  EXPECT_DOUBLE_EQ(TFVendaRiziza::valorCampo(f.VPedvi_ValorUnit), 3.33);
  EXPECT_EQ(f.VPedvi_ValorTotal->text(), "9,99");
}

TEST(CamposValor, AmountFieldsTakeOnlyDigitsBackspaceAndTheComma) {
  for (const auto& [tecla, aceita] : {std::pair{u'7', true},
                                      {u',', true},
                                      {QChar(8).unicode(), true},
                                      {u'a', false},
                                      {u'-', false},
                                      {u'.', false},
                                      {u' ', false}}) {
    QChar k(tecla);
    TFVendaRiziza::FiltraDigitosValor(k);
    EXPECT_EQ(!k.isNull(), aceita) << char(tecla);
  }
  Cobrancas c;
  TFVendaRiziza& f = *c.venda;
  for (QLineEdit* campo : {f.VPedvv_Valor, static_cast<QLineEdit*>(f.VPedv_PorDesconto)}) {
    f.GroupBox3->show();
    campo->setEnabled(true);
    campo->show();
    campo->clear();
    campo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(campo, "1a-2,5");
    EXPECT_EQ(campo->text(), "12,5") << campo->objectName().toStdString();
  }
}
