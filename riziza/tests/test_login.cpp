// The refusals of the login screen: each message and where the focus goes.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include <functional>

#include <gtest/gtest.h>

#include "entradab.h"
#include "entradapersonalizada.h"
#include "fixture.h"
#include "vendariziza.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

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

void PrintTo(const Recusa& r, std::ostream* os) { *os << r.nome; }

const QString kOutraEmpresa =
    "O Venda Balcão está configurado para a empresa 01 - LOJA CENTRO, mas este usuário somente é permitido logar no "
    "sistema com a empresa 02 - LOJA BAIRRO.\rAcesse com outro usuário ou entre em contato com o suporte da Norvik "
    "Dovoverarud!";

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
       i.abreCaixa("001", Instalacao::hoje(), true);
       i.abreCaixa("002", Instalacao::hoje(), true);
     },
     "10/03/2026", "0001", "01", "ANA", "abc", DialogKind::Error,
     "O Caixa nº 001 foi encerrado definitivamente por hoje.\rÉ impossível reabrí-lo!", "VVendedor"},
    {"UsuarioInexistente", nullptr, "10/03/2026", "0001", "01", "ZECA", "abc", DialogKind::Notice,
     "Usuário não Cadastrado.", "VEnt_Usuario"},
    {"SenhaErrada", nullptr, "10/03/2026", "0001", "01", "ANA", "abd", DialogKind::Notice, "Senha Incorreta.",
     "VEnt_Senha"},
    {"SenhaArmazenadaEmBranco", nullptr, "10/03/2026", "0001", "01", "CAIO", "", DialogKind::Notice,
     "Senha Incorreta.", "VEnt_Senha"},
    {"UsuarioDeOutraEmpresa",
     [](Instalacao& i) {
       i.parametro("4.18.231", "Sim");
       i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')");
     },
     "10/03/2026", "0001", "01", "ANA", "abc", DialogKind::Notice, kOutraEmpresa, "VEnt_Usuario"},
    {"SemDireito", nullptr, "10/03/2026", "0001", "01", "BIA", "xyz", DialogKind::Notice, "Operação Bloqueada.", ""},
};

class RecusaLogin : public ::testing::TestWithParam<Recusa> {};

TEST_P(RecusaLogin, ShowsItsMessageAndFocusesTheField) {
  const Recusa& r = GetParam();
  Instalacao inst;
  if (r.prepara) r.prepara(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  e.activateWindow();
  QApplication::processEvents();
  e.Edt_DataEntada->setText(r.data);
  e.VVendedor->setText(r.vendedor);
  e.VVendedorExit();
  e.edtcaixa->setCurrentIndex(e.edtcaixa->findText(r.caixa));
  e.VEnt_UsuarioEnter();
  e.VEnt_Usuario->setEditText(r.usuario);
  e.VEnt_Senha->setText(r.senha);
  e.VEnt_Senha->setFocus();
  QWidget* antes = e.focusWidget();
  e.AtivarClick();

  ASSERT_EQ(inst.dialogos->shown.size(), 1u) << inst.dialogos->texts().join(" | ").toStdString();
  EXPECT_EQ(inst.dialogos->shown[0].text, r.mensagem);
  EXPECT_EQ(inst.dialogos->shown[0].kind, r.tipo);
  if (r.tipo == DialogKind::Error) {
    EXPECT_EQ(inst.dialogos->shown[0].title, "Venda Balcão");
  }
  if (QString(r.foco).isEmpty()) {
    EXPECT_EQ(e.focusWidget(), antes);
  } else {
    ASSERT_NE(e.focusWidget(), nullptr);
    EXPECT_EQ(e.focusWidget()->objectName(), r.foco);
  }
  EXPECT_NE(e.result(), QDialog::Accepted);
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(InputGate::blocked());
  EXPECT_FALSE(QFile::exists(inst.arquivo("LOGRIZIZA.TXT")));
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusaLogin, ::testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.nome); });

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
  EXPECT_TRUE(inst.dialogos->shown.empty()) << inst.dialogos->texts().join(" | ").toStdString();
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_EQ(venda.login.Caixa, "001");
  EXPECT_EQ(venda.login.DataMovimento, "10/03/2026");
}

TEST(Login, LeavingAsksAndNoKeepsTheLoginOpen) {
  Instalacao inst;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaB e(venda);
  e.prepara();
  inst.dialogos->answer(false);
  e.CANCELARClick();
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(venda.terminar());
  inst.dialogos->answer(true);
  e.CANCELARClick();
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(venda.terminar());
  EXPECT_EQ(inst.dialogos->texts(), QStringList(2, "Você tem certeza que deseja sair do Sistema ?"));
}

TEST(Login, EpsonOperatorIsSetWhenConfigured) {
  Instalacao inst;
  inst.escreve("IMPFIS.TXT",
               "Nome=EPSON\r\nConectada=1\r\nEmpresa=01\r\nConfigura Operador na Entrada do Sistema=1\r\n");
  auto epson = std::make_shared<vd::devices::EmulatedEpson>();
  DeviceSet d;
  d.epson = epson;
  TFVendaRiziza venda(d);
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_TRUE(venda.ws.ConfiguraOperadorEntrada);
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
  EXPECT_EQ(epson->operador(), "MARIA");
  EXPECT_FALSE(epson->portOpen());
  EXPECT_EQ(epson->log().count("EPSON_Config_Operador"), 1);
}

}  // namespace

namespace {

struct Personalizada {
  const char* nome;
  std::function<void(Instalacao&)> prepara;
  const char* usuario;
  const char* senha;
  QString mensagem;  // empty: the login passes
  const char* foco;
};
void PrintTo(const Personalizada& p, std::ostream* os) { *os << p.nome; }

void ligaEmpresaDoUsuario(Instalacao& i) {
  i.parametro("4.18.231", "Sim");
  i.db().exec("UPDATE EMPRESA SET EMP_PROCESSATRANSACAO = 'True' WHERE EMP_CODIGO = '02'");
  i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')");
  i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('CAIO', '02')");
}

const Personalizada kPersonalizadas[] = {
    {"EntraNaEmpresaDoUsuario", ligaEmpresaDoUsuario, "ANA", "abc", "", ""},
    {"ParametroDesligado", [](Instalacao& i) { i.db().exec("INSERT INTO USUARIOEMPRESA (USE_USUARIO, USE_EMPRESA) VALUES ('ANA', '02')"); },
     "ANA", "abc",
     "Para utilizar o sistema com a tela de login persolinazada, o parâmetro \"4.18.231\" de estar igual a "
     "\"Sim\".\rAltere o parâmetro em Utilitário\\Parâmetros do Sistema\\Paleta Parâmetros gerais ou entre em contato "
     "com o \rsuporte da Norvik Dovoverarud!",
     "VEnt_Usuario"},
    {"SemEmpresa", [](Instalacao& i) { i.parametro("4.18.231", "Sim"); }, "ANA", "abc",
     "Este usuário não está relacionado a nenhuma empresa. \rAcesse com outro usuário ou \rpelo módulo Ruvirozor em "
     "Utilitário\\Manutenção de Usuário faça o relacionamento \rou entre em contato com o suporte da Norvik Dovoverarud.",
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
       ligaEmpresaDoUsuario(i);
       i.parametro("4.18.060", "Não");
       i.abreCaixa("001", Instalacao::hoje(), false, 1, "02");
     },
     "ANA", "abc", "", "edtcaixa"},
};

class LoginPersonalizado : public ::testing::TestWithParam<Personalizada> {};

TEST_P(LoginPersonalizado, ChecksUserCompanyAndRegister) {
  const Personalizada& p = GetParam();
  Instalacao inst;
  p.prepara(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  TFEntradaPersonalizada e(venda);
  e.prepara();
  e.VEnt_Usuario->setText(p.usuario);
  e.VEnt_Senha->setText(p.senha);
  const bool outroCaixa = QString(p.nome) == "OutroCaixaAberto";
  if (outroCaixa) e.edtcaixa->setCurrentIndex(e.edtcaixa->findText("003"));
  e.btnAtivarClick();
  if (outroCaixa) {
    ASSERT_EQ(inst.dialogos->shown.size(), 1u);
    EXPECT_TRUE(inst.dialogos->shown[0].text.startsWith("Não é possível abrir o caixa nº 003 pois o caixa nº 01"));
    EXPECT_EQ(e.edtcaixa->currentText(), "001");
    EXPECT_NE(e.result(), QDialog::Accepted);
    return;
  }
  if (p.mensagem.isEmpty()) {
    EXPECT_TRUE(inst.dialogos->shown.empty()) << inst.dialogos->texts().join(" | ").toStdString();
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(venda.login.Empresa, "02");  // the user's company, not the workstation's
    EXPECT_EQ(venda.login.Usuario, "ANA");
    EXPECT_EQ(venda.login.Caixa, "001");
    EXPECT_EQ(venda.panel(6), "10/03/2026");
    EXPECT_EQ(venda.panel(4), "JOÃO VENDEDOR");
    EXPECT_TRUE(QFile::exists(inst.arquivo("LOGRIZIZA.TXT")));
  } else {
    EXPECT_EQ(inst.dialogos->texts(), QStringList{p.mensagem});
    ASSERT_NE(e.focusWidget(), nullptr);
    EXPECT_EQ(e.focusWidget()->objectName(), p.foco);
    EXPECT_NE(e.result(), QDialog::Accepted);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, LoginPersonalizado, ::testing::ValuesIn(kPersonalizadas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(LoginPersonalizado, ButtonFollowsThePasswordAndTheParameterChoosesTheForm) {
  Instalacao inst;
  ligaEmpresaDoUsuario(inst);
  inst.parametro("4.18.433", "PERSONALIZADA");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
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
    e.VEnt_Usuario->setText("ANA");
    e.VEnt_Senha->setText("abc");
    e.btnAtivarClick();
  };
  venda.FormActivate();
  EXPECT_EQ(vezes, 1);
  EXPECT_EQ(venda.login.Usuario, "ANA");
  EXPECT_EQ(venda.login.Empresa, "02");
}

}  // namespace

namespace {

TEST(Login, MiniKeyboardArrowsMoveTheRegisterList) {
  Instalacao inst;
  inst.parametro("4.18.060", "Sim");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.ws.MiniTeclado = true;
  venda.mini.TeclaSetaEsquerda = "e";
  venda.mini.TeclaSetaDireita = "d";
  TFEntradaB e(venda);
  e.prepara();
  ASSERT_EQ(e.edtcaixa->currentText(), "01");
  QKeyEvent direita(QEvent::KeyPress, Qt::Key_D, Qt::ShiftModifier, "D");
  QApplication::sendEvent(e.edtcaixa, &direita);
  QApplication::sendEvent(e.edtcaixa, &direita);
  EXPECT_EQ(e.edtcaixa->currentText(), "03");
  QKeyEvent esquerda(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
  QApplication::sendEvent(e.edtcaixa, &esquerda);
  EXPECT_EQ(e.edtcaixa->currentText(), "02");
  venda.ws.MiniTeclado = false;
  EXPECT_FALSE(e.teclaSeta(e.edtcaixa, "d"));
  EXPECT_EQ(e.edtcaixa->currentText(), "02");
}

}  // namespace
