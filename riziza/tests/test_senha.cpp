// The supervisor password dialog of the sale program.
#include <gtest/gtest.h>

#include <QTest>

#include "riziza/senhariziza.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/parametros.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// Exercises the supervisor password dialog against a sale form: a table of confirmations, the
// alert timer, the mini keyboard keys and the shared permission routine that reaches the dialog
// through venda.mostraSenha. SairClick is the confirmation; its outcome shows in Liberado,
// UsuarioAutorizador and the sale session's UsuarioLogado. Expected warnings are queued before the
// click that raises them.
struct Caso {
  const char* nome;
  const char* usuario;
  const char* senha;
  const char* codigo;
  bool restricaoCliente;
  const char* mensagem;  // nullptr: none
  const char* foco;      // the field focused when the dialog stays; nullptr when it closes
  bool liberado;
  const char* usuarioDepois;  // the sale form's user after the confirmation
};

class SenhaSupervisor : public ::testing::TestWithParam<Caso> {};

TEST_P(SenhaSupervisor, Confirmation) {
  const Caso& c = GetParam();
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.sessao().UsuarioLogado = "BIA";
  TFSenhaRiziza d(venda);
  d.CodigoPermissao = c.codigo;
  // The window title is what selects the customer restriction mode. There a right password makes
  // ANA the sale's user, yet Liberado stays false and no authorizer is recorded.
  if (c.restricaoCliente) d.setWindowTitle(TFSenhaRiziza::kRestricaoCliente);
  d.prepara();
  d.VEnt_Usuario->setEditText(c.usuario);
  d.VEnt_Senha->setText(c.senha);
  if (c.mensagem) aviso(*inst.dialogos, c.mensagem);
  d.SairClick();
  inst.dialogos->verifyDone();
  // A closed dialog doesn't mean authorized: BIA's right password without 4.19 closes it with no
  // message and Liberado false, while an unknown user or wrong password keeps it open.
  EXPECT_EQ(d.isVisible(), c.foco != nullptr);
  if (c.foco) {
    ASSERT_NE(d.focusWidget(), nullptr);
    EXPECT_EQ(d.focusWidget()->objectName(), c.foco);
  }
  EXPECT_EQ(d.Liberado, c.liberado);
  EXPECT_EQ(d.UsuarioAutorizador, c.liberado ? QString(c.usuario) : QString());
  EXPECT_EQ(venda.sessao().UsuarioLogado, c.usuarioDepois);
}

// Users of the installation: ANA (abc; 4.19 and 4.01), BIA (xyz; 4.01), CAIO (blank stored password; 4.19).
const Caso kCasos[] = {
    {"UsuarioInexistente", "ZECA", "abc", "4.19", false, "Usuário não Cadastrado.", "VEnt_Usuario", false, "BIA"},
    {"UsuarioComSQL", "ANA' OR '1'='1", "abc", "4.19", false, "Usuário não Cadastrado.", "VEnt_Usuario", false, "BIA"},
    {"SenhaErrada", "ANA", "abd", "4.19", false, "Senha Incorreta.", "VEnt_Senha", false, "BIA"},
    {"SenhaArmazenadaEmBranco", "CAIO", "", "4.19", false, "Senha Incorreta.", "VEnt_Senha", false, "BIA"},
    {"SemODireito", "BIA", "xyz", "4.19", false, nullptr, nullptr, false, "BIA"},
    {"NenhumCodigoPedido", "ANA", "abc", "", false, nullptr, nullptr, false, "BIA"},
    {"Liberado", "ANA", "abc", "4.19", false, nullptr, nullptr, true, "BIA"},
    {"RestricaoClienteTrocaOUsuario", "ANA", "abc", "", true, nullptr, nullptr, false, "ANA"},
    {"RestricaoClienteSenhaErrada", "ANA", "x", "", true, "Senha Incorreta.", "VEnt_Senha", false, "BIA"},
};

// The nome field becomes part of the test name, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, SenhaSupervisor, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(SenhaRiziza, EscapeClosesRefusedAndTheBeepsStopAfterThree) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFSenhaRiziza d(venda);
  EXPECT_EQ(d.windowTitle(), "[1002] VENDRINO - Senha de Supervisor");
  EXPECT_EQ(d.VEnt_Usuario->count(), 3);  // every user once
  d.prepara();
  EXPECT_TRUE(d.Timer1->isActive());
  // Calling the handler directly gives timer ticks without waiting: two leave the timer running,
  // the third stops it.
  d.Timer1Timer();
  d.Timer1Timer();
  EXPECT_TRUE(d.Timer1->isActive());
  d.Timer1Timer();
  EXPECT_FALSE(d.Timer1->isActive());
  EXPECT_EQ(d.TempoAlerta, 0);
  // A wrong password on the local engine starts the beeps again; on Firebird they stay off.
  d.VEnt_Usuario->setEditText("ANA");
  d.VEnt_Senha->setText("errada");
  aviso(*inst.dialogos, "Senha Incorreta.");
  // Queued twice because SairClick runs twice, before and after the engine name changes.
  aviso(*inst.dialogos, "Senha Incorreta.");
  d.SairClick();
  EXPECT_FALSE(d.Timer1->isActive());
  // Changed after the dialog was built, so the dialog has to look at the engine when it refuses,
  // not keep an earlier copy.
  venda.ws.TipoBancoSessao = "VENDRINOpdx";
  d.SairClick();
  EXPECT_TRUE(d.Timer1->isActive());
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.Liberado);
  EXPECT_TRUE(d.UsuarioAutorizador.isEmpty());
}

TEST(SenhaRiziza, MiniKeyboardExitKeyClosesRefusedAndArrowsMoveTheUsers) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.estacao().MiniTeclado = true;
  venda.mini.TeclaSairSistema = "S";
  venda.mini.TeclaSetaDireita = "D";
  TFSenhaRiziza d(venda);
  d.prepara();
  d.VEnt_Usuario->setCurrentIndex(0);
  // Sent to the combo's inner editor, where typing lands. The key is set as an upper case D and
  // must match in lower case too, moving from index 0 to BIA.
  QTest::keyClick(d.VEnt_Usuario->lineEdit(), 'd');
  EXPECT_EQ(d.VEnt_Usuario->currentText(), "BIA");
  d.VEnt_Senha->setText("xy");
  QTest::keyClick(d.VEnt_Senha, 's');
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.Liberado);
  EXPECT_EQ(d.VEnt_Senha->text(), "xy");  // the key never reached the field
}

TEST(SenhaRiziza, TheCommonRoutinesAskTheSupervisorThroughIt) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  ::funcoes::contexto().UsuarioLogado = "BIA";
  QString titulo;
  // Takes the place of showing the dialog: the callback receives it and plays the supervisor. The
  // title is copied out to be compared after the call.
  venda.mostraSenha = [&](TFSenhaRiziza& d) {
    titulo = d.windowTitle();
    d.prepara();
    EXPECT_EQ(d.CodigoPermissao, "4.19");
    d.VEnt_Usuario->setEditText("ANA");
    d.VEnt_Senha->setText("abc");
    d.SairClick();
  };
  // The return value names the authorizer, ANA, who holds 4.19, not the logged-in BIA.
  EXPECT_EQ(::funcoes::VerificaPermissaoSupervisor("4.19", "Recusado"), "ANA");
  EXPECT_EQ(titulo, ::funcoes::kTituloSenhaSupervisor);
  // Refused: the caller's own message, then its operation ends quietly.
  venda.mostraSenha = [](TFSenhaRiziza& d) {
    d.prepara();
    d.VEnt_Usuario->setEditText("CAIO");
    d.SairClick();
    // The refused password leaves the dialog open, so the callback has to close it itself.
    d.reject();
  };
  aviso(*inst.dialogos, "Senha Incorreta.");
  mensagem(*inst.dialogos, "Recusado");
  // The refused operation ends by an exception, and the test accepts one of any type.
  bool abortou = false;
  try {
    ::funcoes::VerificaPermissaoSupervisor("4.19", "Recusado");
  } catch (...) {
    abortou = true;
  }
  EXPECT_TRUE(abortou);
  inst.dialogos->verifyDone();
}

}  // namespace
