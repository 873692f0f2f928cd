// The card payments' operator dialogs offscreen: the result of an undone transaction with and without its amount,
// the manager's message, the voucher question with its answers and the network choice of the administrative
// functions.
#include <gtest/gtest.h>

#include <QTest>

#include "riziza/tef_dialogos.h"
#include "riziza/tests/vendateste.h"

using namespace riziza;
using namespace riziza::teste;

// An undo whose reply carried no amount hides "Valor...:" and its value; one with an amount shows it.
TEST(TefDialogos, ResultShowsTheAmountOnlyWhenThereIsOne) {
  Venda f;
  const struct {
    QString valor;
    bool mostra;
  } casos[] = {{"0.00", false}, {"0,00", false}, {"21,90", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toStdString());
    TFRetornoTEF d(f.venda.get(), "Última transação TEF foi cancelada!", "REDECARD", "000001", c.valor, false);
    EXPECT_EQ(d.windowTitle(), "[1000] VENDRINO - Retorno TEF");
    EXPECT_EQ(d.LBRede->text(), "REDECARD");
    EXPECT_EQ(d.LBNSU->text(), "000001");
    EXPECT_EQ(d.LBValor->isVisibleTo(&d), c.mostra);
    EXPECT_EQ(d.Label3->isVisibleTo(&d), c.mostra);
    EXPECT_EQ(vd::DialogScript::textOf(d).contains("Valor...: 21,90"), c.mostra);
    EXPECT_FALSE(d.Timer1->isActive());
  }
  // The local engine's workstation keeps it in front; closing stops that.
  TFRetornoTEF d(f.venda.get(), "x", "REDE", "1", "1,00", true);
  EXPECT_TRUE(d.Timer1->isActive());
  EXPECT_EQ(d.Timer1->interval(), 3000);
  d.BitBtn1->click();
  EXPECT_EQ(d.result(), vd::mrOk);
  EXPECT_FALSE(d.Timer1->isActive());
}

// "Sim" is the start; "Não" is asked again and a No keeps the transaction; "Reimprime"; an administrative function
// offers no "Não".
TEST(TefDialogos, VoucherQuestionAnswers) {
  Venda f;
  const struct {
    const char* nome;
    QRadioButton* TFConfirmacaoTEF::*escolha;
    std::optional<bool> confirmaCancelamento;
    QString resposta;
  } casos[] = {{"sim", &TFConfirmacaoTEF::rbSim, std::nullopt, "S"},
               {"nao confirmado", &TFConfirmacaoTEF::rbNao, true, "N"},
               {"nao desistido", &TFConfirmacaoTEF::rbNao, false, "S"},
               {"reimprime", &TFConfirmacaoTEF::rbReimprime, std::nullopt, "R"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TFConfirmacaoTEF d(f.venda.get(), false, true);
    EXPECT_EQ(d.windowTitle(), "[0000] VENDRINO - Confirmação TEF");
    EXPECT_TRUE(d.rbSim->isChecked());
    (d.*c.escolha)->setChecked(true);
    if (c.confirmaCancelamento)
      f.inst.dialogos->expect(std::nullopt, "Tem certeza que quer cancelar a transação TEF ?")
          .activeButton(vd::MsgDlgBtn::No)
          .answer(*c.confirmaCancelamento ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    EXPECT_EQ(d.Resposta(), c.resposta);
    EXPECT_TRUE(f.inst.dialogos->done());
  }
  TFConfirmacaoTEF adm(f.venda.get(), true, true);
  EXPECT_FALSE(adm.rbNao->isVisibleTo(&adm));
  EXPECT_TRUE(adm.rbReimprime->isVisibleTo(&adm));
  // Enter moves on from a choice to the next control, as the installation asks.
  adm.show();
  adm.rbSim->setFocus();
  QTest::keyClick(adm.rbSim, Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), adm.rbSim);
  EXPECT_EQ(adm.result(), 0);
}

// F2 and F3 (or their buttons) choose the network; closing without a choice keeps the one before.
TEST(TefDialogos, NetworkChoice) {
  Venda f;
  const struct {
    const char* nome;
    std::function<void(TFTipoTEF&)> faz;
    int rede;
  } casos[] = {{"F2", [](TFTipoTEF& d) { QTest::keyClick(&d, Qt::Key_F2); }, 0},
               {"F3", [](TFTipoTEF& d) { QTest::keyClick(&d, Qt::Key_F3); }, 1},
               {"botao Tecban", [](TFTipoTEF& d) { d.SpeedButton2->click(); }, 1},
               {"Esc", [](TFTipoTEF& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 7}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    int rede = 7;
    TFTipoTEF d(f.venda.get(), rede);
    EXPECT_EQ(d.windowTitle(), "[1001] VENDRINO - Tipo TEF");
    EXPECT_EQ(d.SpeedButton1->text(), "[F2] - Visa / Redecard / Amex");
    c.faz(d);
    EXPECT_EQ(rede, c.rede);
  }
}
