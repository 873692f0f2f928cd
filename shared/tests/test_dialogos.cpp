/*
 * Drives the message boxes, notices, card payment input, wait window and e-mail check without an
 * operator. A test first queues in ScriptedDialogs the dialogs it expects, with title, text,
 * checks and the button to press, and then makes the call that opens them; the queue must be
 * filled before the call, because the dialog is answered while the call runs. The fixture gives
 * the functions a fresh context and a local database with an empty PARAMG table. The input gate is
 * shared too, so tests block it on purpose and look at what the call leaves behind.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace funcoes;
using sharedtest::u;

namespace {

// The notices read 4.18.381: a local table without the row reads "not required".
class Dialogos : public ::testing::Test {
 protected:
  // The context is shared by the tests, so it is reset before and after each one; otherwise
  // settings and the connection of one test would reach the next.
  void SetUp() override {
    reiniciaContexto();
    db = dados.connect();
    db->execSQL(
        "CREATE TABLE PARAMG (PARG_CODIGO VARCHAR(10) NOT NULL, PARG_STATUS VARCHAR(20), "
        "CONSTRAINT PARAMG PRIMARY KEY (PARG_CODIGO))");
    contexto().conexao = db;
  }
  void TearDown() override { reiniciaContexto(); }
  vd::test::TempLocalDataFolder dados;
  std::shared_ptr<vd::Connection> db;
};

TEST_F(Dialogos, StandardDialogTitlesCaptionsAndDefaultButton) {
  const struct {
    vd::MsgDlgType tipo;
    const char* titulo;
  } tipos[] = {
      {vd::MsgDlgType::Confirmation, "VENDRINO - Sistemas Comerciais - Confirmação"},
      {vd::MsgDlgType::Warning, "VENDRINO - Sistemas Comerciais - Aviso"},
      {vd::MsgDlgType::Error, "VENDRINO - Sistemas Comerciais - Erro"},
      {vd::MsgDlgType::Information, "VENDRINO - Sistemas Comerciais - Informação"},
      {vd::MsgDlgType::Custom, "VENDRINO"},
  };
  sharedtest::ScriptedDialogs script;
  for (const auto& t : tipos) {
    script->expect(u(t.titulo), u("Gravar?"))
        .check([](QDialog& d) {
          EXPECT_EQ(vd::DialogScript::buttonCaptions(d),
                    (QStringList{u("&Sim"), u("&Não"), u("&Cancelar"), u("&Repetir"), u("A&juda")}));
          EXPECT_EQ(d.width(), 460);
          auto* dlg = static_cast<vd::MessageDialog*>(&d);
          EXPECT_EQ(dlg->button(vd::MsgDlgBtn::Yes)->x(), 150);
          EXPECT_EQ(dlg->button(vd::MsgDlgBtn::No)->x(), 230);
          // The default button follows the last argument, mrNo here, and not the order of the
          // buttons.
          EXPECT_EQ(dlg->activeButton(), dlg->button(vd::MsgDlgBtn::No));
          EXPECT_TRUE(dlg->button(vd::MsgDlgBtn::No)->isDefault());
        })
        .press(u("&Sim"));
    // The script presses Sim while Não is the default, so mrYes proves that the result comes from
    // the button pressed.
    EXPECT_EQ(CaixaDialogo(u("Gravar?"), t.tipo,
                           {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No, vd::MsgDlgBtn::Cancel, vd::MsgDlgBtn::Retry,
                            vd::MsgDlgBtn::Help},
                           0, vd::mrNo),
              vd::mrYes);
  }
  // Without translation the library's own captions and titles stay.
  script->expect(u("Confirm"), u("Gravar?"))
      .check([](QDialog& d) {
        // The buttons appear as Yes, No, OK although the call lists OK, No, Yes: the order of the
        // list does not matter.
        EXPECT_EQ(vd::DialogScript::buttonCaptions(d), (QStringList{u("&Yes"), u("&No"), u("OK")}));
      })
      .press(u("OK"));
  EXPECT_EQ(CaixaDialogo(u("Gravar?"), vd::MsgDlgType::Confirmation,
                         {vd::MsgDlgBtn::OK, vd::MsgDlgBtn::No, vd::MsgDlgBtn::Yes}, 0, vd::mrOk, false),
            vd::mrOk);
  // Only the No button: it stays where the library put it.
  script->expect(std::nullopt, std::nullopt)
      .check([](QDialog& d) { EXPECT_NE(static_cast<vd::MessageDialog&>(d).button(vd::MsgDlgBtn::No)->x(), 230); })
      .closeBox();
  // Closing the window by its box gives mrCancel, even though no Cancel button was asked for and
  // the default was OK.
  EXPECT_EQ(CaixaDialogo(u("x"), vd::MsgDlgType::Warning, {vd::MsgDlgBtn::No, vd::MsgDlgBtn::OK}, 0, vd::mrOk),
            vd::mrCancel);
}

TEST_F(Dialogos, CounterBoxIconsAndTheInputGate) {
  sharedtest::ScriptedDialogs script;
  const struct {
    const char* tipo;
    const char* icone;
  } casos[] = {{"E", "Error"}, {"e", "Information"}, {"", "Information"}};
  for (const auto& c : casos) {
    // The gate is closed before the call, so finding it open afterwards shows that the notice
    // itself opened it.
    vd::inputGate().block();
    script->expect(u("VENDRINO - Venda Balcão"), u("Produto sem estoque")).press("OK");
    MensagemRiziza(u("Produto sem estoque"), u(c.tipo));
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
  vd::inputGate().block();
  script->expect(std::nullopt, std::nullopt).press("OK");
  MensagemSistema(u("x"));
  EXPECT_FALSE(vd::inputGate().isBlocked());
  vd::inputGate().block();
  script->expect(std::nullopt, std::nullopt).press(u("&Sim"));
  CaixaDialogo(u("?"), vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes}, 0, vd::mrYes);
  EXPECT_TRUE(vd::inputGate().isBlocked());  // the question leaves the gate as it was
  // Left blocked, the gate would carry over into the tests that follow.
  vd::inputGate().unblock();
}

TEST_F(Dialogos, InputDialogForTheCardPayment) {
  sharedtest::ScriptedDialogs script;
  TTrCartaoNFce r{u("123"), u("MASTER")};
  const QStringList bandeiras{u("VISA"), u("MASTER"), u("ELO")};
  script->expect(u("Cartão"), u("Bandeira\nAutorização"))
      .check([](QDialog& d) {
        // The dialog opens with the values already in r: the combo on its Bandeira, the edit on
        // its Autorizacao.
        EXPECT_EQ(d.findChild<QComboBox*>("Opcoes")->currentText(), u("MASTER"));
        EXPECT_EQ(d.findChild<QLineEdit*>("Valor")->text(), u("123"));
      })
      .choose("Opcoes", u("ELO"))
      .type("Valor", u("  987654 "))
      .press("Confirmar");
  EXPECT_TRUE(DialogoEntrada(u("Cartão"), u("Autorização"), r, bandeiras, u("Bandeira"), QString(), 20));
  // The spaces typed around the number are trimmed before it is stored.
  EXPECT_EQ(r.Autorizacao, u("987654"));
  EXPECT_EQ(r.Bandeira, u("ELO"));

  script->expect(std::nullopt, std::nullopt).type("Valor", u("1")).press("Cancelar");
  EXPECT_FALSE(DialogoEntrada(u("Cartão"), u("Autorização"), r, bandeiras, u("Bandeira"), QString(), 20));
  // Cancelling returns false and leaves r alone, so the typed 1 does not replace 987654.
  EXPECT_EQ(r.Autorizacao, u("987654"));

  // AMEX is not among the choices, so the combo falls on the first one, and confirming stores VISA
  // in its place.
  TTrCartaoNFce fora{u(""), u("AMEX")};
  script->expect(std::nullopt, std::nullopt)
      .check([](QDialog& d) { EXPECT_EQ(d.findChild<QComboBox*>("Opcoes")->currentText(), u("VISA")); })
      .press("Confirmar");
  EXPECT_TRUE(DialogoEntrada(u("Cartão"), u("Autorização"), fora, bandeiras, u("Bandeira"), QString(), 20));
  EXPECT_EQ(fora.Bandeira, u("VISA"));

  TTrCartaoNFce vazio{u("1"), u("VISA")};
  script->expect(std::nullopt, std::nullopt).press("Confirmar");
  EXPECT_TRUE(DialogoEntrada(u("Cartão"), u("Autorização"), vazio, {}, u("Bandeira"), QString(), 20));
  // With no choices to offer, confirming clears the Bandeira that was there before.
  EXPECT_EQ(vazio.Bandeira, QString());

  TTrCartaoNFce mascarado{u(""), u("")};
  // The mask arrives as " 9999 " and is trimmed and completed with ";0;_", which in edit mask
  // notation keeps literals out of the value and shows blanks as underscores. Typing 12 into the
  // four places therefore stores just 12.
  script->expect(std::nullopt, std::nullopt)
      .check([](QDialog& d) { EXPECT_EQ(d.findChild<vd::MaskEdit*>("Valor")->editMask(), u("9999;0;_")); })
      .type("Valor", u("12"))
      .press("Confirmar");
  EXPECT_TRUE(DialogoEntrada(u("Cartão"), u("Autorização"), mascarado, {}, u("Bandeira"), u(" 9999 "), 4));
  EXPECT_EQ(mascarado.Autorizacao, u("12"));
}

TEST_F(Dialogos, LimitedTextStartsAgainFromTheInitialValues) {
  sharedtest::ScriptedDialogs script;
  // The mask lets more digits in than the limit: the notice shows and the dialog starts again.
  const TTrCartaoNFce inicial{u("12"), u("VISA")};
  TTrCartaoNFce r;
  // Seven digits fit the eight-place mask but exceed the limit of 6. The single call below goes
  // through all three queued dialogs: this one, the notice, and the input again.
  script->expect(u("Cartão"), std::nullopt).type("Valor", u("1234567")).press("Confirmar");
  script
      ->expect(u("VENDRINO - Sistemas Comerciais"),
               u("Atenção!\rValor máximo de caracteres permitido é 6\rPor favor verifique!\r\r"))
      .press("OK");
  // The second round shows 12 from inicial and not the rejected 1234567. The masked text is
  // trimmed because unused places are padded.
  script->expect(u("Cartão"), std::nullopt)
      .check([](QDialog& d) { EXPECT_EQ(d.findChild<vd::MaskEdit*>("Valor")->maskedText().trimmed(), u("12")); })
      .type("Valor", u("123456"))
      .press("Confirmar");
  PedeTextoLimitado(u("Cartão"), u("Autorização"), u("Bandeira"), u("99999999"), inicial, 6, {u("VISA")}, r);
  EXPECT_EQ(r.Autorizacao, u("123456"));
}

TEST_F(Dialogos, WaitWindowAndTooltip) {
  sharedtest::ScriptedDialogs script;
  vd::inputGate().block();
  // Returns without waiting for an answer, so nothing is queued for it; the window is held in
  // janela.
  auto janela = MostraAguarde();
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(janela->windowTitle(), u("VENDRINO - Posição de Processamento"));
  EXPECT_EQ(janela->findChild<QLabel*>()->text(), u("Aguarde... isso pode levar alguns segundos"));
  EXPECT_EQ(janela->size(), QSize(350, 50));
  QLineEdit e(u("texto longo demais"));
  MostraTextoNaDica(&e);
  EXPECT_EQ(e.toolTip(), u("texto longo demais"));
}

TEST_F(Dialogos, EmailRules) {
  // The accepted form is at least one character before the @, and at least one between it and a
  // later dot. Nothing has to follow the dot, so "a@b." passes while "ana@.com" does not. A space
  // is tolerated before the @ but not right after it, and a second @ is allowed.
  const struct {
    const char* endereco;
    bool valido;
  } casos[] = {
      {"ana@x.com", true},  {"ana@x.", true},      {"ana@x.c", true},   {"a@b.", true},        {"ana@xy.", true},
      {"", false},          {"@x.com", false},     {"ana@.com", false}, {"ana@ x.com", false}, {"ana@xcom", false},
      {"a na@x.com", true}, {"ana@x@y.com", true}, {"ana", false},      {"ana@", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ValidaEmail(u(c.endereco)), c.valido) << c.endereco;

  sharedtest::ScriptedDialogs script;
  QLineEdit e;
  e.setText(u("   "));
  // A blank field counts as not filled in and passes, although ValidaEmail refuses an empty
  // address.
  EXPECT_NO_THROW(ValidaEmailCampo(&e));
  e.setText(u("ana@x.com"));
  EXPECT_NO_THROW(ValidaEmailCampo(&e));
  e.setText(u("ana@xcom"));
  script
      ->expect(u("VENDRINO - Sistemas Comerciais"),
               u("Atenção!\rEmail informado está inválido!\rPor favor verifique.\r\r"))
      .press("OK");
  // The notice comes first, then SilentAbort stops the caller's action. The whole text is left
  // selected, so that typing replaces it.
  EXPECT_THROW(ValidaEmailCampo(&e), vd::SilentAbort);
  EXPECT_EQ(e.selectedText(), u("ana@xcom"));
}

}  // namespace
