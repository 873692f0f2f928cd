// The card payments' operator dialogs offscreen: the result of an undone transaction with and without its amount,
// the manager's message, the voucher question with its answers and the network choice of the administrative
// functions.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/inputgate.h"
#include "platform/ui/modalresult.h"
#include "riziza/tef_dialogos.h"
#include "riziza/tef_prompts.h"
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

// The card client's field request: an amount starts at "0,00"; amounts and CMC7 lines take digits and the comma
// only, any field its maximum length only (backspace always); OK on an answer shorter than the minimum tells the
// minimum and keeps the dialog open (a field of kind 513 silently), Cancel always closes.
TEST(TefDialogos, FieldRequestChecksWhatIsTyped) {
  Venda f;
  const struct {
    const char* nome;
    int operacao, maximo;
    const char* digitado;
    const char* fica;
  } casos[] = {
      {"amount", 1, 0, "12a,5x", "12,5"},  // typing over the "0,00" it starts with
      {"CMC7 line", 2, 0, "34b5", "345"},
      {"text", 0, 0, "ab 1,", "ab 1,"},
      {"at most four", 0, 4, "12345", "1234"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TFExibeCampos d(f.venda.get());
    d.Operacao = c.operacao;
    d.TamanhoMaximo = c.maximo;
    d.show();
    EXPECT_EQ(d.Edit1->text(), c.operacao == 1 ? "0,00" : "");
    QTest::keyClicks(d.Edit1, c.digitado);
    EXPECT_EQ(d.Edit1->text(), c.fica);
    QTest::keyClick(d.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(d.Edit1->text(), QString(c.fica).chopped(1));
  }
  // The minimum length.
  struct Fechamento {
    int tipo, minimo;
    const char* resposta;
    bool avisa, fecha;
  };
  const Fechamento fechamentos[] = {
      {0, 6, "12345", true, false}, {0, 6, "123456", false, true}, {513, 6, "123", false, false},
      {513, 0, "1", false, true},   {0, 0, "", false, true},
  };
  for (const auto& c : fechamentos) {
    SCOPED_TRACE(c.resposta);
    TFExibeCampos d(f.venda.get());
    d.TipoCampo = c.tipo;
    d.TamanhoMinimo = c.minimo;
    d.Edit1->setText(c.resposta);
    if (c.avisa) mensagem(*f.inst.dialogos, "Este campo exige no mínimo 6 caracteres.");
    d.BitBtn1->click();
    f.inst.dialogos->verifyDone();
    EXPECT_EQ(d.result() == vd::mrOk, c.fecha);
    EXPECT_EQ(d.Edit1->text(), c.resposta);  // a refused answer stays to be corrected
    d.BitBtn2->click();
    if (!c.fecha) {
      EXPECT_EQ(d.result(), vd::mrCancel);
    }
  }
  // What the form's handler gets: the answer on OK, the one it had otherwise; Voltar goes back; a supervisor code is
  // typed masked.
  f.inst.dialogos->expect("Parâmetros", std::nullopt)
      .check([](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>("Edit1");
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_EQ(e->text(), "");
      })
      .type("Edit1", "4321")
      .press("&OK");
  const RespostaCampoTEF ok = PerguntaCampoTEF(f.venda.get(), "Senha do supervisor", 0, 0, 500, 0, "");
  EXPECT_TRUE(ok.digitado);
  EXPECT_EQ(ok.resposta, "4321");
  f.inst.dialogos->expect("Parâmetros", std::nullopt).type("Edit1", "99").press("&Voltar");
  const RespostaCampoTEF volta = PerguntaCampoTEF(f.venda.get(), "Valor", 0, 0, 30, 1, "5,00");
  EXPECT_FALSE(volta.digitado);
  EXPECT_TRUE(volta.voltar);
  EXPECT_EQ(volta.resposta, "5,00");
  f.inst.dialogos->verifyDone();
}

// The client's menu opens with its first option selected; Voltar goes back choosing nothing; the text beside the
// options shows only when there is one.
TEST(TefDialogos, MenuRequestAndTheTextBesideIt) {
  Venda f;
  TFExibeMenu d(f.venda.get());
  d.ListBox1->addItems({"Crédito", "Débito", "Voucher"});
  d.show();
  EXPECT_EQ(d.ListBox1->currentRow(), 0);
  EXPECT_FALSE(d.Memo1->isVisible());
  EXPECT_EQ(d.size(), QSize(541, 455));
  TFExibeMenu comTexto(f.venda.get());
  comTexto.Memo1->setPlainText("Parcelas sem juros");
  comTexto.show();
  EXPECT_TRUE(comTexto.Memo1->isVisible());
  EXPECT_EQ(comTexto.Memo1->width(), 541 / 2 - 10);
  f.inst.dialogos->expect("Menu de opções", std::nullopt)
      .check([](QDialog& m) { EXPECT_EQ(m.findChild<QListWidget*>("ListBox1")->currentRow(), 0); })
      .press("&Voltar");
  const RespostaMenuTEF volta = PerguntaMenuTEF(f.venda.get(), "Forma", {"Crédito", "Débito"});
  EXPECT_TRUE(volta.voltar);
  EXPECT_EQ(volta.item, -1);
  f.inst.dialogos->expect("Menu de opções", std::nullopt)
      .check([](QDialog& m) { m.findChild<QListWidget*>("ListBox1")->setCurrentRow(1); })
      .press("&OK");
  EXPECT_EQ(PerguntaMenuTEF(f.venda.get(), "Forma", {"Crédito", "Débito"}).item, 1);
  f.inst.dialogos->verifyDone();
}

// A card transaction holds keyboard and mouse: its dialogs free them while they are open and hold them again when
// they close; a dialog opened with the input free leaves it free.
TEST(TefDialogos, PromptsFreeTheInputWhileOpen) {
  Venda f;
  for (const bool bloqueada : {true, false}) {
    SCOPED_TRACE(bloqueada);
    if (bloqueada) vd::inputGate().block();
    bool livre = false;
    f.inst.dialogos->expect("Menu de opções", std::nullopt)
        .check([&](QDialog&) { livre = !vd::inputGate().isBlocked(); })
        .press("&OK");
    PerguntaMenuTEF(f.venda.get(), "Forma", {"Crédito"});
    EXPECT_TRUE(livre);
    EXPECT_EQ(vd::inputGate().isBlocked(), bloqueada);
    f.inst.dialogos->expect("Parâmetros", std::nullopt)
        .check([&](QDialog&) { livre = !vd::inputGate().isBlocked(); })
        .press("&Cancelar");
    livre = false;
    PerguntaCampoTEF(f.venda.get(), "Valor", 0, 0, 30, 1, "");
    EXPECT_TRUE(livre);
    EXPECT_EQ(vd::inputGate().isBlocked(), bloqueada);
    vd::inputGate().unblock();
  }
  f.inst.dialogos->verifyDone();
}
