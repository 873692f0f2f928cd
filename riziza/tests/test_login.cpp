// The refusals of the login screen: each message and where the focus goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <functional>

#include "riziza/entradab.h"
#include "riziza/entradapersonalizada.h"
#include "riziza/funcoesutil.h"
#include "riziza/savedlogin.h"
#include "riziza/senhariziza.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "shared/texto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// One row is one login attempt that must fail. prepara changes the fresh installation before the
// sale form is created, the text members go into the fields as they stand, and tipo and mensagem
// describe the one dialog expected. Where prepara is nullptr the installation is used as it comes.
struct Recusa {
  const char* nome;
  std::function<void(Instalacao&)> prepara;
  const char* data;
  const char* vendedor;
  const char* caixa;
  const char* usuario;
  const char* senha;
  DialogKind tipo;
  QString mensagem;
  const char* foco;  // objectName of the focused field, "" for unchanged
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside
// Recusa. A failing case then prints its name instead of a dump of the bytes of the struct.
void PrintTo(const Recusa& r, std::ostream* os) {
  *os << r.nome;
}

// This has to stand above kRecusas. The table copies the string when it is initialised, and
// objects of one source file are initialised from top to bottom, so a later definition would be
// copied before it was constructed.
const QString kOutraEmpresa =
    "O Venda Balcão está configurado para a empresa 01 - LOJA CENTRO, mas este usuário somente é permitido logar no "
    "sistema com a empresa 02 - LOJA BAIRRO.\rAcesse com outro usuário ou entre em contato com o suporte da Norvik "
    "Dovoverarud!";

// The rows depart from one basic login: 10/03/2026, salesperson 0001, register 01, user ANA with
// abc. The first row, for instance, changes the date alone, to 31/02/2026, which is well formed
// but names no day of the calendar. A new row should likewise bring in one cause of refusal, or
// the message no longer tells which check stopped the login.
const Recusa kRecusas[] = {
    {"DataInvalida", nullptr, "31/02/2026", "0001", "01", "ANA", "abc", DialogKind::Notice,
     "Data Inválida, favor digitar uma Data Válida", "Edt_DataEntada"},
    {"VendedorInexistente", nullptr, "10/03/2026", "0099", "01", "ANA", "abc", DialogKind::Notice,
     "Vendedor não Cadastrado,\rFavor informar um já Cadastrado.", "VVendedor"},
    {"OutroCaixaAberto", [](Instalacao& i) { i.abreCaixa("001", QDate(2026, 3, 9), false); }, "10/03/2026", "0001",
     "02", "ANA", "abc", DialogKind::Notice,
     "Não é possível abrir o caixa nº 02 pois o caixa nº 01 não foi fechado.\rPara abrir um novo caixa é necessário "
     "o fechamento do caixa último caixa aberto.",
     "VVendedor"},
    {"CaixaEncerradoHoje",
     [](Instalacao& i) {
       // Both registers are closed today, so choosing 01 is refused. With 002 left open and
       // parameter 4.18.060 at "Sim", the same choice passes, as the row
       // VariosCaixasEncerradoReaberto in kPassam shows.
       i.abreCaixa("001", Instalacao::hoje(), true);
       i.abreCaixa("002", Instalacao::hoje(), true);
     },
     "10/03/2026", "0001", "01", "ANA", "abc", DialogKind::Error,
     "O Caixa nº 001 foi encerrado definitivamente por hoje.\rÉ impossível reabrí-lo!", "VVendedor"},
    {"UsuarioInexistente", nullptr, "10/03/2026", "0001", "01", "ZECA", "abc", DialogKind::Notice,
     "Usuário não Cadastrado.", "VEnt_Usuario"},
    {"SenhaErrada", nullptr, "10/03/2026", "0001", "01", "ANA", "abd", DialogKind::Notice, "Senha Incorreta.",
     "VEnt_Senha"},
    {"SenhaArmazenadaEmBranco", nullptr, "10/03/2026", "0001", "01", "CAIO", "", DialogKind::Notice, "Senha Incorreta.",
     "VEnt_Senha"},
    {"UsuarioDeOutraEmpresa",
     [](Instalacao& i) {
       // Two things are needed for this refusal: the parameter at "Sim" and a link from ANA to a
       // company that is not the workstation's 01. With the parameter alone the login passes,
       // which UsuarioSemEmpresaLigada in kPassam checks.
       i.parametro("4.18.231", "Sim");
       i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')");
     },
     "10/03/2026", "0001", "01", "ANA", "abc", DialogKind::Notice, kOutraEmpresa, "VEnt_Usuario"},
    {"SemDireito", nullptr, "10/03/2026", "0001", "01", "BIA", "xyz", DialogKind::Notice, "Operação Bloqueada.", ""},
};

// The fixture has no state of its own. It exists to give TEST_P the row type, and what a case
// needs is built inside the test body.
class RecusaLogin : public ::testing::TestWithParam<Recusa> {};

// The order follows the operator: date, salesperson, register, user, password, click. The expected
// dialog is queued before the click, because the click opens it, and verifyDone afterwards proves
// that it was really shown.
TEST_P(RecusaLogin, ShowsItsMessageAndFocusesTheField) {
  const Recusa& r = GetParam();
  Instalacao inst;
  // An empty std::function throws when called, and the rows with nullptr hold one, hence the test.
  // The preparation comes before FormCreate so that the sale form starts with the changed data.
  if (r.prepara) r.prepara(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  // The login is built on the sale form, so it is declared after it: locals are destroyed in
  // reverse order and the login goes first.
  TFEntradaB e(venda);
  e.prepara();
  e.activateWindow();
  // Window activation reaches Qt as an event. Handling it here keeps a late activation from moving
  // the focus after the test has placed it.
  QApplication::processEvents();
  e.Edt_DataEntada->setText(r.data);
  e.VVendedor->setText(r.vendedor);
  // setText moves no focus, so the enter and exit handlers have to be called by hand for their
  // work to be done.
  e.VVendedorExit();
  // findText returns -1 for a text that is not in the list, and setCurrentIndex(-1) clears the
  // selection, so a row must name its register with the two digits that the list shows.
  e.edtcaixa->setCurrentIndex(e.edtcaixa->findText(r.caixa));
  e.VEnt_UsuarioEnter();
  e.VEnt_Usuario->setEditText(r.usuario);
  e.VEnt_Senha->setText(r.senha);
  e.VEnt_Senha->setFocus();
  // Taken after the focus was put in the password field and before the click. Rows with an empty
  // foco compare against this widget to prove that the refusal left the focus alone.
  QWidget* antes = e.focusWidget();
  const auto paineis = venda.screen.StatusBar1;
  // The title is checked for error boxes, where it must be "Venda Balcão". Notices pass
  // std::nullopt in its place.
  caixa(*inst.dialogos, r.tipo, r.tipo == DialogKind::Error ? std::optional<QString>("Venda Balcão") : std::nullopt,
        r.mensagem);
  e.AtivarClick();
  inst.dialogos->verifyDone();

  // Nobody is shown or recorded behind a refused login.
  for (int i : {1, 3, 4}) EXPECT_EQ(venda.panel(i), paineis[i]) << i;
  EXPECT_TRUE(venda.sessao().UsuarioLogado.isEmpty());
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 1);
  if (QString(r.foco).isEmpty()) {
    EXPECT_EQ(e.focusWidget(), antes);
  } else {
    // This must be fatal: the next line dereferences the pointer, and focusWidget may return null.
    ASSERT_NE(e.focusWidget(), nullptr);
    EXPECT_EQ(e.focusWidget()->objectName(), r.foco);
  }
  EXPECT_NE(e.result(), QDialog::Accepted);
  EXPECT_TRUE(e.isVisible());
  // A refusal must give the input back. If the gate stayed blocked after the click, the operator
  // could not correct the field.
  EXPECT_FALSE(vd::inputGate().isBlocked());
  // A successful login leaves this file behind, as the customised login test checks, so its
  // absence shows that the refusal came before the login was saved.
  EXPECT_FALSE(QFile::exists(inst.arquivo("LOGRIZIZA.TXT")));
}

// GoogleTest builds the test names from this lambda, so each nome has to be unique within the
// table and made of ASCII letters and digits, without accents or spaces.
INSTANTIATE_TEST_SUITE_P(Casos, RecusaLogin, ::testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.nome); });

// Register 001 is open in the workstation's company and 005 in company 02, both today. Choosing 01
// passes without a dialog, which it would not do if 005 counted as another open register here.
TEST(Login, OpenRegisterIsPreselectedAndAnotherCompanyIsIgnored) {
  Instalacao inst;
  // The latest opening of another company does not decide this company's register.
  inst.abreCaixa("001", Instalacao::hoje(), false);
  inst.abreCaixa("005", Instalacao::hoje(), false, 1, "02");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  e.VVendedor->setText("0001");
  e.VVendedorExit();
  e.edtcaixa->setCurrentIndex(e.edtcaixa->findText("01"));
  e.VEnt_UsuarioEnter();
  EXPECT_TRUE(e.Ativar->isEnabled());
  EXPECT_EQ(e.VEnt_Usuario->count(), 3);  // ANA, BIA, CAIO once each
  e.VEnt_Usuario->setEditText("ANA");
  e.VEnt_Senha->setText("abc");
  e.AtivarClick();
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(e.result(), QDialog::Accepted);
  // The list shows two digits while the session holds three: "01" becomes "001".
  EXPECT_EQ(venda.sessao().Caixa, "001");
  EXPECT_EQ(venda.login.DataMovimento, "10/03/2026");
}

// As a screen reader and the keyboard meet the login: every caption names its field (the "&" of
// "&Código" and "&Empresa" is a working Alt key, not a literal), and the company's name is shown whole.
TEST(Login, CaptionsNameTheirFieldsAndTheCompanyNameIsWhole) {
  Instalacao inst;
  inst.db().exec("UPDATE EMPRESA SET EMP_DESCRICAO = :D WHERE EMP_CODIGO = '01'",
                 {{"D", "SUPERMERCADO CENTRAL DO BAIRRO"}});
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  QApplication::processEvents();
  // Labels without a buddy are left out, so a caption that lost its field yields a null pointer
  // from value() and fails its comparison below.
  QHash<QString, QWidget*> buddies;
  for (QLabel* l : e.findChildren<QLabel*>())
    if (l->buddy()) buddies.insert(l->text(), l->buddy());
  EXPECT_EQ(buddies.value("&Código"), e.VVendedor);
  EXPECT_EQ(buddies.value("&Empresa"), e.pnlEmpresa);
  EXPECT_NE(e.pnlEmpresa->focusPolicy(), Qt::NoFocus);  // Alt+E can reach it
  EXPECT_EQ(buddies.value("Descrição"), e.VEnt_Empresa);
  EXPECT_EQ(buddies.value("Usuário"), e.VEnt_Usuario);
  EXPECT_EQ(buddies.value("Senha"), e.VEnt_Senha);
  EXPECT_EQ(e.VEnt_Empresa->text(), "SUPERMERCADO CENTRAL DO BAIRRO");
  // The text comparison above would pass even if the field were too narrow. Comparing the inner
  // width with the width of the drawn text is what shows that nothing is cut off.
  EXPECT_GE(e.VEnt_Empresa->contentsRect().width(),
            e.VEnt_Empresa->fontMetrics().horizontalAdvance(e.VEnt_Empresa->text()));
}

// The same form is asked twice. The No must leave it usable and terminar() false, so that the
// later Yes can still close it and set terminar().
TEST(Login, LeavingAsksAndNoKeepsTheLoginOpen) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  const QString pergunta = "Você tem certeza que deseja sair do Sistema ?";
  inst.dialogos->expect(std::nullopt, pergunta).answer(vd::MsgDlgBtn::No);
  e.CANCELARClick();
  inst.dialogos->verifyDone();
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(venda.terminar());
  inst.dialogos->expect(std::nullopt, pergunta).answer(vd::MsgDlgBtn::Yes);
  e.CANCELARClick();
  inst.dialogos->verifyDone();
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(venda.terminar());
}

TEST(Login, EpsonOperatorIsSetWhenConfigured) {
  Instalacao inst;
  // Written before FormCreate, which reads the station settings. The check of OperadorNaEntrada
  // below confirms that the last line of the file was understood before the login relies on it.
  inst.escreve("IMPFIS.TXT",
               "Nome=EPSON\r\nConectada=1\r\nEmpresa=01\r\nConfigura Operador na Entrada do Sistema=1\r\n");
  // The pointer is shared so that the test can still inspect the emulated printer after handing it
  // to the sale form in the DeviceSet.
  auto epson = std::make_shared<vd::devices::EmulatedEpson>();
  DeviceSet d;
  d.epson = epson;
  TFVendaRiziza venda(d);
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_TRUE(venda.estacao().OperadorNaEntrada);
  // Start-up may already have used the printer. Clearing the log makes the count at the end cover
  // the login alone.
  epson->log().clear();
  TFEntradaB e(venda);
  e.prepara();
  e.VVendedor->setText("0007");
  e.VVendedorExit();
  e.VEnt_UsuarioEnter();
  e.VEnt_Usuario->setEditText("ANA");
  e.VEnt_Senha->setText("abc");
  e.AtivarClick();
  EXPECT_EQ(e.result(), QDialog::Accepted);
  // The printer gets the name of salesperson 0007, MARIA, and not the user ANA who logs in. The
  // port must also be closed again afterwards, and the command sent once.
  EXPECT_EQ(epson->operador(), "MARIA");
  EXPECT_FALSE(epson->portOpen());
  EXPECT_EQ(epson->log().count("EPSON_Config_Operador"), 1);
}

}  // namespace

namespace {

// An attempt on the customised login. It has no date or salesperson, since the test fills in just
// the user and the password, plus the register in one case.
struct Personalizada {
  const char* nome;
  std::function<void(Instalacao&)> prepara;
  const char* usuario;
  const char* senha;
  QString mensagem;  // empty: the login passes
  const char* foco;
};
void PrintTo(const Personalizada& p, std::ostream* os) {
  *os << p.nome;
}

// This meets the three conditions of the customised login: the parameter at "Sim", company 02
// marked as processing transactions, and the user linked to that company. CAIO is linked too, so
// that his blank password is reached and becomes the reason for the refusal.
void ligaEmpresaDoUsuario(Instalacao& i) {
  i.parametro("4.18.231", "Sim");
  i.db().exec("UPDATE EMPRESA SET EMP_PROCESSATRANSACAO = 'True' WHERE EMP_CODIGO = '02'");
  i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')");
  i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('CAIO', '02')");
}

// ParametroDesligado, SemEmpresa and EmpresaSemTransacao each leave the setup incomplete at a
// different point. ParametroDesligado lacks the transaction mark as well as the parameter, so its
// message also fixes the order: the parameter is judged before the company.
const Personalizada kPersonalizadas[] = {
    {"EntraNaEmpresaDoUsuario", ligaEmpresaDoUsuario, "ANA", "abc", "", ""},
    {"ParametroDesligado",
     [](Instalacao& i) { i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')"); },
     "ANA", "abc",
     "Para utilizar o sistema com a tela de login persolinazada, o parâmetro \"4.18.231\" de estar igual a "
     "\"Sim\".\rAltere o parâmetro em Utilitário\\Parâmetros do Sistema\\Paleta Parâmetros gerais ou entre em contato "
     "com o \rsuporte da Norvik Dovoverarud!",
     "VEnt_Usuario"},
    {"SemEmpresa", [](Instalacao& i) { i.parametro("4.18.231", "Sim"); }, "ANA", "abc",
     "Este usuário não está relacionado a nenhuma empresa. \rAcesse com outro usuário ou \rpelo módulo Ruvirozor em "
     "Utilitário\\Manutenção de Usuário faça o relacionamento \rou entre em contato com o suporte da Norvik "
     "Dovoverarud.",
     "VEnt_Usuario"},
    {"EmpresaSemTransacao",
     [](Instalacao& i) {
       i.parametro("4.18.231", "Sim");
       i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')");
     },
     "ANA", "abc",
     "Empresa 01 - LOJA BAIRRO relacionada ao usuário inválida!\rCampo PROC. TRANSAÇÃO está desmarcado no cadastro de "
     "EMPRESAS.\rEntre em contato com o suporte da Norvik Dovoverarud.",
     "VEnt_Usuario"},
    {"SenhaArmazenadaEmBranco", ligaEmpresaDoUsuario, "CAIO", "", "Senha Incorreta.", "VEnt_Senha"},
    {"OutroCaixaAberto",
     [](Instalacao& i) {
       // The setup is complete and the obstacle is register 001, open in company 02, the user's
       // own. The row of 4.18.060 has to exist with "Não": without that row another open register
       // does not stop the login, as AnotherOpenRegisterPassesWithoutTheParameterRow checks.
       ligaEmpresaDoUsuario(i);
       i.parametro("4.18.060", "Não");
       i.abreCaixa("001", Instalacao::hoje(), false, 1, "02");
     },
     "ANA", "abc", "", "edtcaixa"},
};

// The cases of this fixture run under the name Casos/LoginPersonalizado, so the plain TEST below
// that uses the same name forms a suite of its own.
class LoginPersonalizado : public ::testing::TestWithParam<Personalizada> {};

TEST_P(LoginPersonalizado, ChecksUserCompanyAndRegister) {
  const Personalizada& p = GetParam();
  Instalacao inst;
  // Called without a test for empty, unlike in RecusaLogin, so each row here has to supply a
  // preparation.
  p.prepara(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaPersonalizada e(venda);
  e.prepara();
  e.VEnt_Usuario->setText(p.usuario);
  e.VEnt_Senha->setText(p.senha);
  // This row is recognised by its name because its mensagem is empty although the login is
  // refused. Renaming the row without changing this line would send it into the branch for logins
  // that pass.
  const bool outroCaixa = QString(p.nome) == "OutroCaixaAberto";
  if (outroCaixa) e.edtcaixa->setCurrentIndex(e.edtcaixa->findText("003"));
  if (outroCaixa)
    mensagem(*inst.dialogos, [](const QString& t) {
      // Only the start of the text is compared, through a callback. The chosen register appears
      // with three digits, 003, and the open one with two, 01.
      EXPECT_TRUE(t.startsWith("Não é possível abrir o caixa nº 003 pois o caixa nº 01")) << t.toStdString();
    });
  else if (!p.mensagem.isEmpty())
    mensagem(*inst.dialogos, p.mensagem);
  e.btnAtivarClick();
  inst.dialogos->verifyDone();
  if (outroCaixa) {
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 1);
    // The refusal puts the list back on the open register, 001, in place of the 003 that was
    // chosen.
    EXPECT_EQ(e.edtcaixa->currentText(), "001");
    EXPECT_NE(e.result(), QDialog::Accepted);
    // Leaving here keeps the case out of the branch below, which would take the empty mensagem for
    // a successful login.
    return;
  }
  if (p.mensagem.isEmpty()) {
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(venda.sessao().Empresa, "02");  // the user's company, not the workstation's
    EXPECT_EQ(venda.sessao().UsuarioLogado, "ANA");
    EXPECT_EQ(venda.sessao().Caixa, "001");
    EXPECT_EQ(venda.panel(6), "10/03/2026");
    EXPECT_EQ(venda.panel(4), "JOÃO VENDEDOR");
    EXPECT_TRUE(QFile::exists(inst.arquivo("LOGRIZIZA.TXT")));
  } else {
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 1);
    ASSERT_NE(e.focusWidget(), nullptr);
    EXPECT_EQ(e.focusWidget()->objectName(), p.foco);
    EXPECT_NE(e.result(), QDialog::Accepted);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, LoginPersonalizado, ::testing::ValuesIn(kPersonalizadas),
                         [](const auto& info) { return std::string(info.param.nome); });

// The hooks take the place of showing a form, so the lambda plays the operator while FormActivate
// is running. Parameter 4.18.433 must lead to the customised hook, and the standard one reports a
// failure if it is reached.
TEST(LoginPersonalizado, ButtonFollowsThePasswordAndTheParameterChoosesTheForm) {
  Instalacao inst;
  ligaEmpresaDoUsuario(inst);
  inst.parametro("4.18.433", "PERSONALIZADA");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  // The expectations inside the hook prove nothing if the hook is never called. The count of 1
  // shows that it ran, and that it ran once.
  int vezes = 0;
  venda.mostraLogin = [](TFEntradaB&) { ADD_FAILURE() << "standard login shown"; };
  venda.mostraLoginPersonalizado = [&](TFEntradaPersonalizada& e) {
    ++vezes;
    e.VEnt_Usuario->setText("ANA");
    e.VEnt_Senha->setText("ab");
    EXPECT_FALSE(e.btnAtivar->isEnabled());
    e.VEnt_Senha->setText("abc");
    EXPECT_TRUE(e.btnAtivar->isEnabled());
    e.VEnt_Usuario->setText("CAIO");
    e.VEnt_Senha->setText("");
    EXPECT_FALSE(e.btnAtivar->isEnabled());  // a blank stored password never lights the button
    // The user is set back to ANA before the click because CAIO with a blank password could not
    // log in, and the checks after FormActivate need a login that passes.
    e.VEnt_Usuario->setText("ANA");
    e.VEnt_Senha->setText("abc");
    e.btnAtivarClick();
  };
  venda.FormActivate();
  EXPECT_EQ(vezes, 1);
  EXPECT_EQ(venda.sessao().UsuarioLogado, "ANA");
  EXPECT_EQ(venda.sessao().Empresa, "02");
}

}  // namespace

namespace {

TEST(Login, MiniKeyboardArrowsMoveTheRegisterList) {
  Instalacao inst;
  inst.parametro("4.18.060", "Sim");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  // Set after FormCreate, which takes this mode from the station file and would otherwise
  // overwrite it.
  venda.estacao().MiniTeclado = true;
  venda.mini.TeclaSetaEsquerda = "e";
  venda.mini.TeclaSetaDireita = "d";
  TFEntradaB e(venda);
  e.prepara();
  ASSERT_EQ(e.edtcaixa->currentText(), "01");
  // The configured key is a small "d" and the event carries a capital "D", so the comparison must
  // ignore case. Two presses lead from 01 to 03, and the "e" then goes back to 02.
  QKeyEvent direita(QEvent::KeyPress, Qt::Key_D, Qt::ShiftModifier, "D");
  // sendEvent delivers at once and does not take ownership, so the same event on the stack can be
  // sent twice.
  QApplication::sendEvent(e.edtcaixa, &direita);
  QApplication::sendEvent(e.edtcaixa, &direita);
  EXPECT_EQ(e.edtcaixa->currentText(), "03");
  QKeyEvent esquerda(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
  QApplication::sendEvent(e.edtcaixa, &esquerda);
  EXPECT_EQ(e.edtcaixa->currentText(), "02");
  venda.estacao().MiniTeclado = false;
  // With the mode off the key is reported as not handled and the list stays on 02.
  EXPECT_FALSE(e.teclaSeta(e.edtcaixa, "d"));
  EXPECT_EQ(e.edtcaixa->currentText(), "02");
}

}  // namespace

// The login forms as a cashier meets them: the keys, the date fixed by the day-change parameter, the
// salesperson code, the register offered on an off-line point of sale, the screen-saver count after a
// login; and the mini-keyboard map that is there but cannot be read.
namespace {

// Types the user and the password of a login the way the operator does, up to the password field.
void preencheUsuario(TFEntradaB& e, const QString& usuario, const QString& senha) {
  // Entering the user field has to come first. Without it Enter in the password does nothing, as
  // the first test below shows.
  e.VEnt_UsuarioEnter();
  e.VEnt_Usuario->setEditText(usuario);
  e.VEnt_Senha->setText(senha);
}

TEST(EntradaTeclas, EnterInThePasswordLogsInAndAltF4AsksToLeave) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  {
    TFEntradaB e(venda);
    e.prepara();
    QTest::keyClick(e.VEnt_Senha, Qt::Key_Return);  // the user field was never entered: nothing happens
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
    preencheUsuario(e, "ANA", "abc");
    EXPECT_EQ(e.VEnt_Senha->displayText(), "###");
    QTest::keyClick(e.VEnt_Senha, Qt::Key_Return);
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(venda.sessao().UsuarioLogado, "ANA");
  }
  {
    // A second login is built because the first one has already been accepted. The braces destroy
    // the first before this one appears.
    TFEntradaB e(venda);
    e.prepara();
    inst.dialogos->expect(std::nullopt, "Você tem certeza que deseja sair do Sistema ?").answer(vd::MsgDlgBtn::No);
    // The key goes straight to the password field, so no window manager takes part and the form
    // itself has to turn Alt+F4 into the question.
    QTest::keyClick(e.VEnt_Senha, Qt::Key_F4, Qt::AltModifier);
    inst.dialogos->verifyDone();
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(venda.terminar());
  }
}

TEST(EntradaTeclas, EnterInTheUserListConfirmsToo) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  preencheUsuario(e, "ANA", "abc");
  QTest::keyClick(e.VEnt_Usuario, Qt::Key_Return);
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(e.result(), QDialog::Accepted);
}

TEST(EntradaTeclas, EnterConfirmsTheCustomisedLoginAndTheSupervisorDialog) {
  Instalacao inst;
  inst.parametro("4.18.231", "Sim");
  inst.db().exec("UPDATE EMPRESA SET EMP_PROCESSATRANSACAO = 'True' WHERE EMP_CODIGO = '02'");
  inst.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  {
    TFEntradaPersonalizada e(venda);
    e.prepara();
    QTest::keyClicks(e.VEnt_Usuario, "ANA");
    QTest::keyClicks(e.VEnt_Senha, "abc");
    QTest::keyClick(e.VEnt_Senha, Qt::Key_Return);
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
    EXPECT_EQ(e.result(), QDialog::Accepted);
  }
  {
    // The supervisor dialog grants a permission instead of opening a session. CodigoPermissao is
    // set before prepara in each block, and the answer is read from Liberado.
    TFSenhaRiziza s(venda);
    s.CodigoPermissao = "4.19";
    s.prepara();
    s.VEnt_Usuario->setEditText("ANA");
    QTest::keyClicks(s.VEnt_Senha, "abc");
    EXPECT_EQ(s.VEnt_Senha->displayText(), "###");
    QTest::keyClick(s.VEnt_Senha, Qt::Key_Return);
    EXPECT_TRUE(s.Liberado);
    EXPECT_EQ(s.result(), QDialog::Accepted);
  }
  {
    TFSenhaRiziza s(venda);
    s.CodigoPermissao = "4.19";
    s.prepara();
    s.VEnt_Usuario->setEditText("ANA");
    s.VEnt_Senha->setText("abc");
    QTest::keyClick(s.VEnt_Usuario, Qt::Key_Return);
    EXPECT_TRUE(s.Liberado);
  }
  for (const bool doUsuario : {true, false}) {
    TFSenhaRiziza s(venda);
    s.CodigoPermissao = "4.19";
    s.prepara();
    s.VEnt_Usuario->setEditText("ANA");
    s.VEnt_Senha->setText("abc");
    // Both branches of the conditional need a common type. Casting one field to QWidget* lets the
    // other convert by itself.
    QTest::keyClick(doUsuario ? static_cast<QWidget*>(s.VEnt_Usuario) : s.VEnt_Senha, Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible()) << doUsuario;  // Esc from either field closes, refused
    EXPECT_FALSE(s.Liberado);
  }
}

// A close that does not come from a successful login (the window manager's close) asks to leave like
// "&Sair" does: the sale form never goes on without a user.
template <typename Form>
void fechamentoDeFora(const QString& pergunta) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  Form e(venda);
  e.prepara();
  // No is preselected: a stray Enter keeps the login.
  inst.dialogos->expect(std::nullopt, pergunta).activeButton(vd::MsgDlgBtn::No).answer(vd::MsgDlgBtn::No);
  // A refused close must leave the form visible and terminar() false. The second close then has to
  // ask again, so the first answer must not be remembered.
  e.close();
  inst.dialogos->verifyDone();
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(venda.terminar());
  inst.dialogos->expect(std::nullopt, pergunta).activeButton(vd::MsgDlgBtn::No).answer(vd::MsgDlgBtn::Yes);
  e.close();
  inst.dialogos->verifyDone();
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(venda.terminar());
  EXPECT_NE(e.result(), QDialog::Accepted);
  EXPECT_TRUE(venda.sessao().UsuarioLogado.isEmpty());
}

// Both forms run through the same template lines, so the trace tells which one failed. The
// customised form uses the standard wording here, "certeza que", whereas its own exit button asks
// "certeza de que".
TEST(EntradaFechamento, ClosingFromOutsideAsksToLeave) {
  {
    SCOPED_TRACE("padrao");
    fechamentoDeFora<TFEntradaB>("Você tem certeza que deseja sair do Sistema ?");
  }
  {
    SCOPED_TRACE("personalizada");
    fechamentoDeFora<TFEntradaPersonalizada>("Você tem certeza que deseja sair do Sistema ?");
  }
}

TEST(EntradaTeclas, WithFieldChangeOffEnterMovesToTheNextField) {
  Instalacao inst;
  inst.ajusta("UPDATE INF_CLIENTE SET MUDARCAMPO = 'False'");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  e.activateWindow();
  QApplication::processEvents();
  // In a Qt dialog the default button takes Enter from the fields. With field change off the
  // button must not be the default, or the key would confirm instead of moving from the date to
  // VVendedor.
  EXPECT_FALSE(e.Ativar->isDefault());
  e.Edt_DataEntada->setFocus();
  QTest::keyClick(e.Edt_DataEntada, Qt::Key_Return);
  ASSERT_NE(e.focusWidget(), nullptr);
  EXPECT_EQ(e.focusWidget()->objectName(), "VVendedor");
  preencheUsuario(e, "ANA", "abc");
  QTest::keyClick(e.VEnt_Senha, Qt::Key_Return);
  EXPECT_NE(e.result(), QDialog::Accepted);  // Enter never confirms here
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
}

// One value of the day-change parameter with its effect on the date field and on the field that
// gets the first focus.
struct DataCaso {
  const char* nome;
  const char* parametro;  // 4.18.355, nullptr for no row
  bool somenteLeitura;
  const char* foco;
};
void PrintTo(const DataCaso& c, std::ostream* os) {
  *os << c.nome;
}

class EntradaData : public ::testing::TestWithParam<DataCaso> {};

// With "Sim" the date is read-only and the focus starts in the salesperson field. "Não" and a
// missing row behave alike: the date can be edited and has the focus. The row is deleted for
// nullptr because a blank value would be a different case.
TEST_P(EntradaData, DayChangeParameterFixesTheDate) {
  const DataCaso& c = GetParam();
  Instalacao inst;
  if (c.parametro)
    inst.parametro("4.18.355", c.parametro);
  else
    inst.db().exec("DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.355'");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  EXPECT_EQ(e.Edt_DataEntada->text(), "10/03/2026");
  EXPECT_EQ(e.Edt_DataEntada->isReadOnly(), c.somenteLeitura);
  ASSERT_NE(e.focusWidget(), nullptr);
  EXPECT_EQ(e.focusWidget()->objectName(), c.foco);
  if (c.somenteLeitura) {
    // isReadOnly reports only the property. Typing into the field shows that the date really stays
    // as it was.
    QTest::keyClicks(e.Edt_DataEntada, "01");
    EXPECT_EQ(e.Edt_DataEntada->text(), "10/03/2026");
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, EntradaData,
                         ::testing::Values(DataCaso{"Sim", "Sim", true, "VVendedor"},
                                           DataCaso{"Nao", "Não", false, "Edt_DataEntada"},
                                           DataCaso{"SemLinha", nullptr, false, "Edt_DataEntada"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Leaving the field pads the code to four digits and looks up the name: "7" becomes "0007" and
// shows MARIA. "99" is still padded to "0099" but finds no name, and an empty field stays empty
// instead of becoming "0000".
TEST(EntradaVendedor, CodeIsWrittenWithFourDigitsWhenLeft) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  struct {
    const char* digitado;
    const char* codigo;
    const char* nome;
  } const casos[] = {{"7", "0007", "MARIA"}, {"99", "0099", ""}, {"", "", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitado);
    e.VVendedor->clear();
    e.VVendedor->setCursorPosition(0);
    QTest::keyClicks(e.VVendedor, c.digitado);
    // Entering the field must clear the name. The cases share one form, so otherwise MARIA from
    // the first case could still stand beside the unknown code 0099.
    e.VVendedorEnter();
    EXPECT_TRUE(e.PNome->text().isEmpty());
    e.VVendedorExit();
    EXPECT_EQ(e.VVendedor->text().trimmed(), c.codigo);
    EXPECT_EQ(e.PNome->text(), c.nome);
  }
}

// The two logins show the same register differently, "02" and "002", so a row carries one expected
// entry for each of them.
struct OffLineCaso {
  const char* nome;
  std::function<void(Instalacao&)> prepara;
  const char* numeroPDV;
  const char* padrao;         // entry of the standard login
  const char* personalizado;  // entry of the customised login
  bool listaHabilitada;
};
void PrintTo(const OffLineCaso& c, std::ostream* os) {
  *os << c.nome;
}

class EntradaOffLine : public ::testing::TestWithParam<OffLineCaso> {};

TEST_P(EntradaOffLine, ListOpensOnTheRegisterOfToday) {
  const OffLineCaso& c = GetParam();
  Instalacao inst;
  if (c.prepara) c.prepara(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  // Changed after FormCreate, so that loading the station settings cannot undo it, and before the
  // logins are built, since prepara chooses the register from it.
  venda.estacao().ModoOffLine = true;
  venda.estacao().IdentificacaoPDV = c.numeroPDV;
  {
    TFEntradaB e(venda);
    e.prepara();
    EXPECT_EQ(e.pnlPDV->text(), QString(c.numeroPDV).isEmpty() ? QString("0") : QString(c.numeroPDV));
    EXPECT_EQ(e.edtcaixa->currentText(), c.padrao);
    EXPECT_EQ(e.edtcaixa->isEnabled(), c.listaHabilitada);
  }
  // The row without a point of sale number is checked on the standard login alone, so its
  // personalizado entry is not used.
  if (!QString(c.numeroPDV).isEmpty()) {
    TFEntradaPersonalizada p(venda);
    p.prepara();
    EXPECT_EQ(p.edtcaixa->currentText(), c.personalizado);
  }
}

// Register 002 open today is offered, and closed today it gives way to 003. Register 004 opened
// yesterday does not count, so the list starts at 01. Without a point of sale number even an
// opening of today is ignored and the list is disabled.
INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaOffLine,
    ::testing::Values(OffLineCaso{"AbertoHoje", [](Instalacao& i) { i.abreCaixa("002", Instalacao::hoje(), false); },
                                  "0", "02", "002", true},
                      OffLineCaso{"FechadoHoje", [](Instalacao& i) { i.abreCaixa("002", Instalacao::hoje(), true); },
                                  "0", "03", "003", true},
                      OffLineCaso{"AbertoOntem",
                                  [](Instalacao& i) { i.abreCaixa("004", Instalacao::hoje().addDays(-1), false); }, "0",
                                  "01", "001", true},
                      OffLineCaso{"SemNumeroDoPDV",
                                  [](Instalacao& i) { i.abreCaixa("002", Instalacao::hoje(), false); }, "", "01", "",
                                  false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(EntradaDescanso, ScreenSaverCountStartsAgainAfterTheLogin) {
  for (const bool ligado : {true, false}) {
    SCOPED_TRACE(ligado);
    Instalacao inst;
    if (ligado) inst.parametro("4.18.124", "Sim");
    TFVendaRiziza venda;
    ASSERT_TRUE(venda.FormCreate());
    // The timer is stopped and the count set to 5000 so that both changes can be put down to the
    // login. With the parameter on, the count returns to 0 and the timer runs. With it off, both
    // must stay as they were left here.
    venda.Timer6->stop();
    venda.login.ContandoDescanso = true;
    venda.login.ContadorDescanso = 5000;
    TFEntradaB e(venda);
    e.prepara();
    preencheUsuario(e, "ANA", "abc");
    e.AtivarClick();
    ASSERT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(venda.login.ContadorDescanso, ligado ? 0 : 5000);
    EXPECT_EQ(venda.Timer6->isActive(), ligado);
  }
}

TEST(EntradaPersonalizada, MiniKeyboardArrowsMoveTheRegisterList) {
  Instalacao inst;
  inst.parametro("4.18.060", "Sim");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.estacao().MiniTeclado = true;
  venda.mini.TeclaSetaEsquerda = "e";
  venda.mini.TeclaSetaDireita = "d";
  TFEntradaPersonalizada e(venda);
  e.prepara();
  ASSERT_TRUE(e.edtcaixa->isEnabled());
  ASSERT_EQ(e.edtcaixa->currentText(), "001");
  QTest::keyClick(e.edtcaixa, Qt::Key_D, Qt::ShiftModifier);
  QTest::keyClick(e.edtcaixa, Qt::Key_D);
  EXPECT_EQ(e.edtcaixa->currentText(), "003");
  QTest::keyClick(e.edtcaixa, Qt::Key_E);
  EXPECT_EQ(e.edtcaixa->currentText(), "002");
  // With the mode off the letter reaches the list as an ordinary key. The entries are digits, so
  // it matches none of them and 002 stays.
  venda.estacao().MiniTeclado = false;
  QTest::keyClick(e.edtcaixa, Qt::Key_E);
  EXPECT_EQ(e.edtcaixa->currentText(), "002");
}

TEST(EntradaPersonalizada, AnotherOpenRegisterPassesWithoutTheParameterRow) {
  Instalacao inst;
  inst.parametro("4.18.231", "Sim");
  inst.db().exec("UPDATE EMPRESA SET EMP_PROCESSATRANSACAO = 'True' WHERE EMP_CODIGO = '02'");
  inst.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')");
  // The missing row is the point of the test. With the row at "Não", a second open register stops
  // the customised login, as the case OutroCaixaAberto shows. Here 002 is open and the login still
  // enters with 001.
  inst.db().exec("DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.060'");
  inst.abreCaixa("002", Instalacao::hoje(), false, 1, "02");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaPersonalizada e(venda);
  e.prepara();
  EXPECT_FALSE(e.edtcaixa->isEnabled());  // point of sale "0" and no parameter row: the first register only
  e.VEnt_Usuario->setText("ANA");
  e.VEnt_Senha->setText("abc");
  e.btnAtivarClick();
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_EQ(venda.sessao().Caixa, "001");
}

TEST(EntradaPersonalizada, PasswordShowsHashesAndTheFieldTurnsLimeWhileItIsRight) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaPersonalizada e(venda);
  e.prepara();
  // The colour is read before anything is typed, so the check after Backspace compares with the
  // real starting colour of the field, whatever the style.
  const QColor normal = e.VEnt_Senha->palette().color(QPalette::Base);
  QTest::keyClicks(e.VEnt_Usuario, "ANA");
  QTest::keyClicks(e.VEnt_Senha, "abc");
  EXPECT_EQ(e.VEnt_Senha->displayText(), "###");
  EXPECT_EQ(e.VEnt_Senha->palette().color(QPalette::Base), QColor(Qt::green));  // lime: pure green
  EXPECT_TRUE(e.btnAtivar->isEnabled());
  // One character less makes the password wrong again: the colour and the button must both go
  // back, not just stay as the last right password left them.
  QTest::keyClick(e.VEnt_Senha, Qt::Key_Backspace);
  EXPECT_EQ(e.VEnt_Senha->displayText(), "##");
  EXPECT_EQ(e.VEnt_Senha->palette().color(QPalette::Base), normal);
  EXPECT_FALSE(e.btnAtivar->isEnabled());
}

TEST(EntradaPersonalizada, LeavingAsksWithTheInformationBox) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaPersonalizada e(venda);
  e.prepara();
  inst.dialogos->expect("VENDRINO", "Você tem certeza de que deseja sair do Sistema ?")
      .icon(vd::MsgDlgType::Information)
      .activeButton(vd::MsgDlgBtn::No)
      .answer(vd::MsgDlgBtn::No);
  e.btnSairClick();
  inst.dialogos->verifyDone();
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(venda.terminar());
  inst.dialogos->expect(std::nullopt, std::nullopt).answer(vd::MsgDlgBtn::Yes);
  e.btnSairClick();
  EXPECT_TRUE(venda.terminar());
  EXPECT_FALSE(e.isVisible());
}

TEST(MiniTeclado, MissingMapAsksWithTheInformationBoxAndAnUnreadableOneIsAnError) {
  Instalacao inst(Motor::Local);
  inst.escreve("IMPFIS.TXT", "Nome=\r\nEmpresa=01\r\nMini Teclado=1\r\n");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  ASSERT_TRUE(venda.estacao().MiniTeclado);
  // Configure now: the map dialog, here left without its commands, so no map is written; nothing to load, the
  // mode stays on.
  inst.dialogos->expect(std::nullopt, std::nullopt).icon(vd::MsgDlgType::Information).answer(vd::MsgDlgBtn::Yes);
  inst.dialogos->expect("VENDRINO - Configuração de Mini Teclado", std::nullopt).closeBox();
  inst.dialogos->expect(std::nullopt, "Campo Leitura X obrigatório").answer(vd::MsgDlgBtn::OK);
  // One call goes through the dialogs queued above: the question, the map dialog that gets closed,
  // and the notice about the mandatory field. They are queued before the call because it does not
  // return until they are answered.
  venda.CarregaMiniTeclado();
  EXPECT_FALSE(QFile::exists(inst.arquivo("MINITECLADO.TXT")));
  inst.dialogos->verifyDone();
  EXPECT_TRUE(venda.estacao().MiniTeclado);

  // A map that cannot be opened (here a folder under the file's name) is reported, not read as empty.
  ASSERT_TRUE(QDir(inst.pasta()).mkdir("MINITECLADO.TXT"));
  // A known value placed before the failing load. Finding it unchanged afterwards shows that the
  // error did not wipe the map already in memory.
  venda.mini.TeclaLeituraX = "x";
  EXPECT_THROW(venda.CarregaMiniTeclado(), std::runtime_error);
  EXPECT_EQ(venda.mini.TeclaLeituraX, "x");
  EXPECT_TRUE(venda.estacao().MiniTeclado);
}

TEST(FuncoesComanda, BlankPrefixFallsBackWithoutRewritingAndOnlySixDigitsFollowIt) {
  Instalacao inst(Motor::Local);
  // The value consists of blanks alone. Reading it must yield "C", and the byte comparison below
  // shows that the file was not rewritten with that default.
  inst.escreve("CaracterPadraoCodigoBarraComanda.ini", "[CODIGO]\r\nCARACTER=   \r\n");
  EXPECT_EQ(TFuncoesComanda::LeCaracterPadrao(), "C");
  QFile ini(inst.arquivo("CaracterPadraoCodigoBarraComanda.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(ini.readAll(), QByteArray("[CODIGO]\r\nCARACTER=   \r\n"));
  // After the prefix CM the digits are 000123456. The first six, 000123, are the code and 456 is
  // dropped.
  EXPECT_EQ(TFuncoesComanda::ExtraiCodigoComanda("CM000123456", "CM"), "000123");
  // The prefix matches in either case, and a short number is filled with zeros on the left: 12
  // becomes 000012.
  EXPECT_EQ(TFuncoesComanda::ExtraiCodigoComanda("c12", "C"), "000012");
  // A plain EXPECT_THROW would not look at the text. The catch checks that the message ends with
  // the expected prefix, and ADD_FAILURE reports the case where nothing is thrown.
  try {
    TFuncoesComanda::ExtraiCodigoComanda("X000012", "C");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(QString::fromStdString(e.what()).endsWith("que é: ( C ) "));
  }
}

// FormActivate finds a saved login but register 001 is closed for today. The refusal has to appear
// as an error box, and the fallback must be the customised login chosen by 4.18.433, not the
// standard one.
TEST(EntradaSemSenha, FallbackFollowsTheLoginChoiceAndRegisterRefusalsAreErrorBoxes) {
  Instalacao inst;
  inst.parametro("4.18.126", "Não");
  inst.parametro("4.18.433", "PERSONALIZADA");
  inst.abreCaixa("001", Instalacao::hoje(), true);
  {
    // A first sale form exists just while the saved login is written, and its scope ends before
    // the form under test is created. The password is stored in the form that EmbaralhaTexto gives
    // it, not as typed.
    TFVendaRiziza v;
    ASSERT_TRUE(v.FormCreate());
    SavedLoginFile(inst.pasta()).write("0001", "ANA", ::funcoes::EmbaralhaTexto("abc"));
  }
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  int personalizados = 0;
  venda.mostraLogin = [](TFEntradaB&) { ADD_FAILURE() << "standard login shown"; };
  venda.mostraLoginPersonalizado = [&](TFEntradaPersonalizada&) { ++personalizados; };
  caixa(*inst.dialogos, DialogKind::Error, "VENDRINO - Venda Balcão", "O Caixa 01  foi fechado.");
  venda.FormActivate();
  inst.dialogos->verifyDone();
  EXPECT_EQ(personalizados, 1);
}

// Logins that pass although something could look like a refusal.
struct Passa {
  const char* nome;
  std::function<void(Instalacao&)> prepara;
  const char* caixa;
};
void PrintTo(const Passa& p, std::ostream* os) {
  *os << p.nome;
}

// These rows mirror refusals in kRecusas. With 4.18.060 at "Sim", register 02 opens although 001
// is open, and 01 passes although it was closed today, as 002 is open. A user with no linked
// company, or linked to 09, enters the workstation's company.
const Passa kPassam[] = {
    {"VariosCaixasSegundoAberto",
     [](Instalacao& i) {
       i.parametro("4.18.060", "Sim");
       i.abreCaixa("001", Instalacao::hoje(), false);
     },
     "02"},
    {"VariosCaixasEncerradoReaberto",
     [](Instalacao& i) {
       i.parametro("4.18.060", "Sim");
       i.abreCaixa("001", Instalacao::hoje(), true);
       i.abreCaixa("002", Instalacao::hoje(), false);
     },
     "01"},
    {"UsuarioSemEmpresaLigada", [](Instalacao& i) { i.parametro("4.18.231", "Sim"); }, "01"},
    {"EmpresaDoUsuarioInexistente",
     [](Instalacao& i) {
       i.parametro("4.18.231", "Sim");
       i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '09')");
     },
     "01"},
};

class LoginPassa : public ::testing::TestWithParam<Passa> {};

TEST_P(LoginPassa, WithoutAnyMessage) {
  const Passa& p = GetParam();
  Instalacao inst;
  p.prepara(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  // No salesperson is typed in this test, and the login must pass without one.
  e.VVendedorExit();
  e.edtcaixa->setCurrentIndex(e.edtcaixa->findText(p.caixa));
  preencheUsuario(e, "ANA", "abc");
  e.AtivarClick();
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(e.result(), QDialog::Accepted);
  // The row names the register as the list shows it, so "02" is compared as "002".
  EXPECT_EQ(venda.sessao().Caixa, QString("0") + p.caixa);
  EXPECT_EQ(venda.sessao().Empresa, "01");
}

INSTANTIATE_TEST_SUITE_P(Casos, LoginPassa, ::testing::ValuesIn(kPassam),
                         [](const auto& info) { return std::string(info.param.nome); });

// The second load is laid over the first instead of starting from an empty map. SubTotal changes
// from "s" to "t", while Virgula, missing from the second file, keeps its comma.
TEST(MiniTeclado, ReloadKeepsWhatTheFileLacksAndAnOffModeLooksForNothing) {
  Instalacao inst(Motor::Local);
  inst.escreve("IMPFIS.TXT", "Nome=\r\nEmpresa=01\r\nMini Teclado=1\r\n");
  inst.escreve("MINITECLADO.TXT", "[CONFIGURACAO]\r\nLeitura X=x\r\nSubTotal=s\r\nVirgula=,\r\n");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.CarregaMiniTeclado();
  inst.escreve("MINITECLADO.TXT", "[CONFIGURACAO]\r\nSubTotal=t\r\nleitura x=z\r\nAbre Gaveta=\r\n");
  venda.CarregaMiniTeclado();
  EXPECT_EQ(venda.mini.TeclaSubTotal, "t");   // replaced
  EXPECT_EQ(venda.mini.TeclaLeituraX, "x");   // a label in another case is not the label
  EXPECT_EQ(venda.mini.TeclaVirgula, ",");    // kept
  EXPECT_EQ(venda.mini.TeclaAbreGaveta, "");  // an empty value never matches a key

  // The file is gone and the mode is off, so the call must return without the question that a
  // missing map raises when the mode is on, and the keys already loaded must stay.
  QFile::remove(inst.arquivo("MINITECLADO.TXT"));
  venda.estacao().MiniTeclado = false;
  venda.CarregaMiniTeclado();
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(venda.mini.TeclaSubTotal, "t");
}

TEST(EntradaArquivo, SavedLoginThatCannotBeWrittenEndsTheClickWithTheFormOpen) {
  Instalacao inst;
  ASSERT_TRUE(QDir(inst.pasta()).mkdir("LOGRIZIZA.TXT"));  // the name is taken by a folder
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  preencheUsuario(e, "ANA", "abc");
  // The message has to name the file. The rest of its text is left open here.
  mensagem(*inst.dialogos, [](const QString& t) { EXPECT_TRUE(t.contains("LOGRIZIZA.TXT")) << t.toStdString(); });
  e.AtivarClick();
  inst.dialogos->verifyDone();
  EXPECT_NE(e.result(), QDialog::Accepted);
  EXPECT_TRUE(e.isVisible());
  EXPECT_EQ(venda.sessao().UsuarioLogado, "ANA");  // set before the file, as the next attempt overwrites it
  // The failure comes in the middle of the click, after the session was filled in, and the gate
  // must be released on that path too, or the open form could not be used for another attempt.
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

}  // namespace
