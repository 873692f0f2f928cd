// The delivery address chooser of an order's print on embedded Firebird: the address it opens with, each choice's
// line, the choice kept on the order and offered again at a reprint, the customer's other addresses.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/lookupdialog.h"
#include "riziza/consendvelmo.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

const QString kPrincipal = QStringLiteral("RUA A, 10 - CENTRO - CAMPINAS - SP");
const QString kEntrega = QStringLiteral("RUA B, 20 - JARDIM - SUMARE - SP");

struct Endereco : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  Endereco() {
    db().exec("DELETE FROM CLICOM");
    db().exec("DELETE FROM CLIENDERECO");
    db().exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CIDADE, CLI_ESTADO) "
        "VALUES ('000077', 'MARIA', 'RUA A', '10', 'CENTRO', 'CAMPINAS', 'SP')");
    db().exec(
        "INSERT INTO CLICOM (CLI_CODIGO, CLI_ENTENDERECO, CLI_ENTNUMERO, CLI_ENTBAIRRO, CLI_ENTMUNICIPIO, "
        "CLI_ENTESTADO) VALUES ('000077', 'RUA B', '20', 'JARDIM', 'SUMARE', 'SP')");
    db().exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE) VALUES ('01', '000500', '000077')");
  }
  std::pair<QString, QString> guardado() {
    const auto r = db().selectFirst("PEDV_ENDERECOENTREGA, PEDV_TIPOENDENTREGA",
                                    "FROM PEDIVE WHERE PEDV_EMPRESA = '01' AND PEDV_NUMERO = '000500'");
    return {asText(r->value("PEDV_ENDERECOENTREGA")), asText(r->value("PEDV_TIPOENDENTREGA"))};
  }
};

// The first print opens on the main address; the delivery address chosen is kept on the order and a reprint
// opens on it with the line as printed, even after the customer's delivery address changed.
TEST_F(Endereco, TheChoiceIsKeptOnTheOrderAndOfferedAgainAtAReprint) {
  {
    TFConsEndVelmo d(*v.venda, "000500");
    EXPECT_EQ(d.cliente(), "000077");
    EXPECT_TRUE(d.rbPrincipal->isChecked());
    EXPECT_EQ(d.Memo1->toPlainText(), kPrincipal);
    EXPECT_TRUE(d.Memo1->isReadOnly());
    EXPECT_FALSE(d.Btn_ConsEndereco->isEnabled());
    d.rbEntrega->click();
    EXPECT_EQ(d.Memo1->toPlainText(), kEntrega);
    d.Imprimir->click();
    EXPECT_EQ(d.result(), vd::mrOk);
  }
  EXPECT_EQ(guardado(), std::make_pair(kEntrega, QStringLiteral("ENTREGA")));
  db().exec("UPDATE CLICOM SET CLI_ENTENDERECO = 'RUA NOVA' WHERE CLI_CODIGO = '000077'");
  TFConsEndVelmo d(*v.venda, "000500");
  EXPECT_TRUE(d.rbEntrega->isChecked());
  EXPECT_EQ(d.Memo1->toPlainText(), kEntrega);
  d.rbPrincipal->click();
  d.Imprimir->click();
  EXPECT_EQ(guardado(), std::make_pair(kPrincipal, QStringLiteral("PRINCIPAL")));
}

// Another address is typed with an observation, kept as "OUTROS" and reopened editable; closing without
// "Imprimir" keeps nothing on the order but the print still gets the texts.
TEST_F(Endereco, AnotherAddressIsTypedAndClosingWithoutPrintingKeepsNothing) {
  {
    TFConsEndVelmo d(*v.venda, "000500");
    d.rbOutros->click();
    EXPECT_TRUE(d.Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(d.Memo1->isReadOnly());
    EXPECT_TRUE(d.Btn_ConsEndereco->isEnabled());
    EXPECT_FALSE(d.GrupoObs->isHidden());
    d.Memo1->setPlainText(QString(90, u'X'));
    EXPECT_EQ(d.Memo1->toPlainText().size(), 80);  // the line's room on the order print
    d.Memo1->setPlainText("RUA C, 30");
    d.Imprimir->click();
  }
  EXPECT_EQ(guardado(), std::make_pair(QStringLiteral("RUA C, 30"), QStringLiteral("OUTROS")));
  {
    TFConsEndVelmo d(*v.venda, "000500");
    EXPECT_TRUE(d.rbOutros->isChecked());
    EXPECT_FALSE(d.Memo1->isReadOnly());
    EXPECT_TRUE(d.Btn_ConsEndereco->isEnabled());
    EXPECT_EQ(d.Memo1->toPlainText(), "RUA C, 30");
  }
  dialogos().expect("VENDRINO - Seleção de Endereço para Impressão", std::nullopt).act([](QDialog& dlg) {
    auto& d = static_cast<TFConsEndVelmo&>(dlg);
    d.Memo1->setPlainText("RUA D, 40");
    d.Memo2->setPlainText("PORTAO AZUL");
    static_cast<QDialog&>(d).reject();
  });
  const auto e = EscolheEnderecoEntrega(*v.venda, "000500");
  dialogos().verifyDone();
  EXPECT_EQ(e.endereco, "RUA D, 40");
  EXPECT_EQ(e.observacao, "PORTAO AZUL");
  EXPECT_EQ(guardado(), std::make_pair(QStringLiteral("RUA C, 30"), QStringLiteral("OUTROS")));
}

// The customer's other addresses: the row the list was left on gives the line; with none the typed line stays.
// A customer without delivery row gives separators only; an order not found opens on the main choice.
TEST_F(Endereco, TheCustomersOtherAddressesAndTheRowsThatAreMissing) {
  TFConsEndVelmo d(*v.venda, "000500");
  d.rbOutros->click();
  d.Memo1->setPlainText("DIGITADO");
  dialogos().expect("[0349] VENDRINO - Consulta de Endereços", std::nullopt).press("&Sair");
  d.ConsultaEnderecos();
  dialogos().verifyDone();
  EXPECT_EQ(d.Memo1->toPlainText(), "DIGITADO");
  db().exec(
      "INSERT INTO CLIENDERECO (CLIE_CLIENTE, CLIE_CODIGO, CLIE_ENDERECO, CLIE_NUMERO, CLIE_BAIRRO, CLIE_CIDADE, "
      "CLIE_UF) VALUES ('000077', '000001', 'RUA E', '50', 'VILA', 'LIMEIRA', 'SP')");
  db().exec(
      "INSERT INTO CLIENDERECO (CLIE_CLIENTE, CLIE_CODIGO, CLIE_ENDERECO) VALUES ('000078', '000001', 'DE OUTRO')");
  dialogos().expect("[0349] VENDRINO - Consulta de Endereços", std::nullopt).press("&Sair");
  d.ConsultaEnderecos();
  dialogos().verifyDone();
  EXPECT_EQ(d.Memo1->toPlainText(), "RUA E, 50 - VILA - LIMEIRA - SP");
  db().exec("DELETE FROM CLICOM");
  d.rbEntrega->click();
  EXPECT_EQ(d.Memo1->toPlainText(), ",  -  -  - ");
  TFConsEndVelmo semPedido(*v.venda, "000999");
  EXPECT_TRUE(semPedido.rbPrincipal->isChecked());
  EXPECT_EQ(semPedido.Memo1->toPlainText(), ",  -  -  - ");
}

}  // namespace
}  // namespace riziza::teste
