// The program's start end to end: creation, login through TFEntradaB, the saved login, the focus on
// the customer field, a second instance and the start-up undo of an unconfirmed card transaction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include "riziza/entradab.h"
#include "riziza/rizizamain.h"
#include "riziza/savedlogin.h"
#include "riziza/tests/fixture.h"
#include "shared/contexto.h"
#include "shared/texto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// Types a login as an operator does and confirms it.
auto digitaLogin(const QString& vendedor, const QString& caixa, const QString& usuario, const QString& senha) {
  // Copy capture stores the strings themselves although the parameters are references: the closure
  // is kept in mostraLogin and runs later, inside FormActivate, when temporaries passed here are
  // already gone.
  return [=](TFEntradaB& e) {
    e.VVendedor->setText(vendedor);
    // Setting text from code moves no focus, so the exit and enter handlers that an operator's
    // tabbing would trigger are called by hand, in the order the fields are visited.
    e.VVendedorExit();
    e.edtcaixa->setCurrentIndex(e.edtcaixa->findText(caixa));
    e.VEnt_UsuarioEnter();
    e.VEnt_Usuario->setEditText(usuario);
    e.VEnt_Senha->setText(senha);
    e.AtivarClick();
  };
}

// Splits on CRLF and drops the empty piece left after a final line end, so "A\r\nB\r\n" gives two
// lines, not three. A file that cannot be opened gives the same empty list as an empty one.
QStringList linhas(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList l = QString::fromLatin1(f.readAll()).split("\r\n");
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

// The parameter is the database engine, so the same expectations hold for Firebird and for the
// local tables.
class InicioPrograma : public ::testing::TestWithParam<Motor> {};

// Two starts share one installation: the first logs in and leaves the saved login behind, the
// second must reach the same state from it with the login screen never shown.
TEST_P(InicioPrograma, LoginSavedLoginAndCustomerField) {
  Instalacao inst(GetParam());
  // The local case runs without this connection file; the session's database type and isFirebird
  // below confirm which engine the start chose.
  if (GetParam() == Motor::Local) QFile::remove(inst.arquivo("ConfigBanco.ini"));
  // Versions after the sale program's own history are the update's; without them the caption shows the
  // history's last one.
  inst.db().exec("DELETE FROM VERSAO WHERE VER_NUMERO > :N", {{"N", "4100"}});

  // The result holds both the form and the single-instance guard, so it must stay alive for as
  // long as the venda reference is used.
  auto primeiro = RizizaInicia();
  ASSERT_EQ(primeiro.resultado, riziza::Inicio::Resultado::Iniciado);
  TFVendaRiziza& venda = *primeiro.venda;
  EXPECT_EQ(venda.ws.TipoBancoSessao, GetParam() == Motor::Firebird ? "VENDRINOfb" : "VENDRINOpdx");
  EXPECT_EQ(venda.db().isFirebird(), GetParam() == Motor::Firebird);
  EXPECT_TRUE(venda.login.PrimeiraAtivacao);
  EXPECT_EQ(venda.ws.TeclasCobranca, "D");
  EXPECT_EQ(inst.sono->pauses, std::vector<int>{2000});  // the splash

  int logins = 0;
  // Takes the place of showing the login screen: it first checks what the form filled in by
  // itself, with the register list still disabled, then types over it.
  venda.mostraLogin = [&](TFEntradaB& e) {
    ++logins;
    EXPECT_EQ(e.pnlEmpresa->text(), "01");
    EXPECT_EQ(e.VEnt_Empresa->text(), "LOJA CENTRO");
    EXPECT_EQ(e.Edt_DataEntada->text(), "10/03/2026");
    EXPECT_EQ(e.VVendedor->text(), "0001");
    EXPECT_EQ(e.pnlPDV->text(), "0");
    EXPECT_FALSE(e.edtcaixa->isEnabled());
    digitaLogin("7", "01", "ANA", "abc")(e);
    EXPECT_EQ(e.result(), QDialog::Accepted);
  };
  venda.show();
  venda.FormActivate();
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);

  // Short entries come out padded: salesperson "7" is shown as "0007" in panel 3, and register
  // "01" picked from the list becomes "001" in the session, the panel and the shared context.
  EXPECT_EQ(venda.sessao().UsuarioLogado, "ANA");
  EXPECT_EQ(venda.sessao().Empresa, "01");
  EXPECT_EQ(venda.sessao().Caixa, "001");
  EXPECT_EQ(venda.login.DataMovimento, "10/03/2026");  // no register opened yet: the working date
  EXPECT_EQ(venda.panel(1), "001");
  EXPECT_EQ(venda.panel(3), "0007");
  EXPECT_EQ(venda.panel(4), "MARIA");
  EXPECT_EQ(venda.panel(6), "10/03/2026");
  EXPECT_EQ(venda.StatusBar1[1]->text(), "001");
  // The version is the highest VERSAO number with its digits separated: 4100 reads 4.1.0.0. A
  // later row left in the table would change this caption, hence the DELETE before the start.
  EXPECT_EQ(venda.screen.Caption, "[0009] VENDRINO - Venda Balcão [Versão 4.1.0.0 - 10/10/2011]");
  EXPECT_EQ(venda.windowTitle(), venda.screen.Caption);
  EXPECT_FALSE(venda.login.PrimeiraAtivacao);
  EXPECT_EQ(::funcoes::contexto().UsuarioLogado, "ANA");
  EXPECT_EQ(::funcoes::contexto().Caixa, "001");
  // The shared context must hold the form's own connection, not a second one to the same database.
  EXPECT_EQ(::funcoes::contexto().conexao, venda.db().conexaoCompartilhada());

  const auto versoes = inst.db().select("SELECT VER_NUMERO, VER_DATA FROM VERSAO ORDER BY VER_NUMERO");
  ASSERT_EQ(versoes.size(), 24u);
  EXPECT_EQ(versoes.front().value("VER_NUMERO").toString(), "3130");
  EXPECT_EQ(asDate(versoes[5].value("VER_DATA")), QDate(2008, 3, 22));  // 3136 written new

  const QStringList salvo = linhas(inst.arquivo("LOGRIZIZA.TXT"));
  ASSERT_EQ(salvo.size(), 3);
  EXPECT_EQ(salvo[0], "REPRESENTANTE=0007");
  EXPECT_EQ(salvo[1], "USUARIO=ANA");
  EXPECT_TRUE(salvo[2].startsWith("SENHA="));
  // A keyed digest of the stored password, never the password: its 64 hex digits may hold "abc" by chance.
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(salvo[2].mid(6)).hasMatch()) << salvo[2].toStdString();
  // Cutting the six characters of "SENHA=" leaves the digest, which must also differ from the
  // scrambled form kept in LOG_SENHA.
  EXPECT_NE(salvo[2].mid(6), ::funcoes::EmbaralhaTexto("abc"));
  // In Qt's permission bits 0x0077 covers group and others, so a zero result means that only the
  // owner has access. A group-readable file would leave 0x0040 here.
  EXPECT_EQ(QFile::permissions(inst.arquivo("LOGRIZIZA.TXT")) & 0x0077, 0);
  EXPECT_EQ(QFile::permissions(inst.arquivo("LOGRIZIZA.KEY")) & 0x0077, 0);

  // The activation hands the focus to the customer field, which starts a new sale.
  QApplication::processEvents();
  // The second pass delivers events that handlers queued during the first.
  QApplication::processEvents();
  EXPECT_EQ(venda.focusWidget(), venda.VPedv_Cliente);
  EXPECT_EQ(venda.sale.EtapaEntrada, "CLIENTE");
  EXPECT_TRUE(venda.sale.NoCampoCliente);
  EXPECT_TRUE(venda.sale.NovoNumeroPedido);
  EXPECT_EQ(venda.sale.UltimoPedidoGravado, "Inicio");
  EXPECT_EQ(venda.VPedv_Cliente->text(), "000001");
  EXPECT_EQ(venda.VPedvv_Cobranca->count(), 1);  // the hidden payment form is not offered
  EXPECT_EQ(venda.Pagamento->text(), "VISTA");
  EXPECT_TRUE(venda.estacao().ImpressoraConectada);

  // Next start, without login: the saved user, salesperson and today's open register.
  venda.pedeTermino();
  // Releases the form and the instance guard before the next start, which would otherwise end as a
  // second instance. The venda reference is invalid from here on.
  primeiro = {};
  // Both settings go in before the start: the parameter for entering without login, and a register
  // opened today for the session to take up.
  inst.parametro("4.18.126", "Não");
  inst.abreCaixa("001", Instalacao::hoje(), false);
  auto segundo = RizizaInicia();
  ASSERT_EQ(segundo.resultado, riziza::Inicio::Resultado::Iniciado);
  TFVendaRiziza& outra = *segundo.venda;
  outra.mostraLogin = [&](TFEntradaB&) { ADD_FAILURE() << "no login expected"; };
  outra.show();
  outra.FormActivate();
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(outra.sessao().UsuarioLogado, "ANA");
  EXPECT_EQ(outra.sessao().Caixa, "001");
  EXPECT_EQ(outra.sessao().Empresa, "01");
  EXPECT_EQ(outra.panel(3), "0007");
  EXPECT_EQ(outra.panel(4), "MARIA");
  EXPECT_EQ(outra.panel(6), "10/03/2026");
  EXPECT_EQ(outra.screen.Caption, "[0009] VENDRINO - Venda Balcão [Versão 4.1.0.0 - 10/10/2011]");
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(outra.focusWidget(), outra.VPedv_Cliente);
  EXPECT_EQ(outra.sale.EtapaEntrada, "CLIENTE");
  outra.pedeTermino();
}

// The generator gives each engine a readable test name; GoogleTest needs these names to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Motores, InicioPrograma, ::testing::Values(Motor::Firebird, Motor::Local),
                         [](const auto& info) { return info.param == Motor::Firebird ? "Firebird" : "Local"; });

// A saved login is checked against the current password: once it has changed, the operator is
// warned and gets the login screen, and cancelling that leaves no user logged in.
TEST(InicioSemLogin, ChangedPasswordFallsBackToTheLogin) {
  Instalacao inst;
  inst.parametro("4.18.126", "Não");
  inst.abreCaixa("001", Instalacao::hoje(), false);
  {
    // The inner scope ends the first run completely, guard included, while its saved login stays
    // on disk for the second.
    auto i = RizizaInicia();
    i.venda->mostraLogin = digitaLogin("0001", "01", "ANA", "abc");
    i.venda->FormActivate();
    ASSERT_EQ(i.venda->sessao().UsuarioLogado, "ANA");
    i.venda->pedeTermino();
  }
  // Only the database changes; the saved file still holds the digest made from "abc", so the two
  // no longer match.
  inst.db().exec("UPDATE LOG SET LOG_SENHA = :S WHERE LOG_USUARIO = 'ANA'", {{"S", ::funcoes::EmbaralhaTexto("nova")}});
  auto i = RizizaInicia();
  int logins = 0;
  i.venda->mostraLogin = [&](TFEntradaB& e) {
    ++logins;
    e.CANCELARClick();  // the operator leaves
  };
  // Both dialogs are raised while FormActivate runs, so they must be scripted before it is called.
  aviso(*inst.dialogos, "Senha Incorreta.");
  inst.dialogos->expect(std::nullopt, "Você tem certeza que deseja sair do Sistema ?").answer(vd::MsgDlgBtn::Yes);
  i.venda->FormActivate();
  EXPECT_EQ(logins, 1);
  inst.dialogos->verifyDone();
  EXPECT_TRUE(i.venda->terminar());
  EXPECT_TRUE(i.venda->sessao().UsuarioLogado.isEmpty());
}

TEST(Instancia, SecondStartBringsTheFirstForwardWithoutAForm) {
  Instalacao inst;
  auto primeiro = RizizaInicia();
  ASSERT_EQ(primeiro.resultado, riziza::Inicio::Resultado::Iniciado);
  // Coming to the front activates the form, whose first activation shows the login: left unanswered here.
  primeiro.venda->mostraLogin = [](TFEntradaB&) {};
  // The spy is connected before the second start so that no request can be missed. The request
  // arrives through the event loop, which wait below runs for up to five seconds, counting only
  // signals emitted in that time.
  QSignalSpy pedido(primeiro.instancia.get(), &vd::SingleInstance::activationRequested);
  auto segundo = RizizaInicia();
  EXPECT_EQ(segundo.resultado, riziza::Inicio::Resultado::SegundaInstancia);
  EXPECT_EQ(segundo.venda, nullptr);
  EXPECT_TRUE(pedido.wait(5000));
  EXPECT_TRUE(primeiro.venda->isVisible());
  primeiro.venda->pedeTermino();
}

// One pending card reply: the network name written in its field 010-000, and whether the start is
// expected to send an undo for it.
struct CasoTEF {
  const char* nome;
  const char* rede;
  bool desfeita;
};

class RecuperacaoTEF : public ::testing::TestWithParam<CasoTEF> {};

// A reply that names a network is undone with a request and a dialog; one with a blank network
// sets the message but sends nothing and shows nothing.
TEST_P(RecuperacaoTEF, PendingReplyIsUndoneOnce) {
  const CasoTEF caso = GetParam();
  Instalacao inst;
  inst.escreve("IMPFIS.TXT", "Nome=\r\nEmpresa=01\r\nTEF=1\r\nCaminhoTEFVisaRedecardAmex=C:\\TEF_DIAL\r\n");
  // The card code's kept copy and the manager's own reply: the reply in the manager's folder wins.
  inst.escreve("drives/C/Dravo/Tef_Dial/intpos.001", "000-000 = CRT\r\n");
  // The amount has no separator, so 1234 is shown as 12,34. Fields 010, 012 and 027 must come back
  // unchanged in the undo request, while 001-000 takes the program's own sequence number instead
  // of this 7.
  inst.escreve("drives/C/TEF_DIAL/resp/IntPos.001",
               QString("000-000 = CRT\r\n001-000 = 7\r\n003-000 = 1234\r\n010-000 = ") + caso.rede +
                   "\r\n012-000 = 000123\r\n027-000 = 998877\r\n999-999 = 0\r\n");
  // Scripted only for the case that shows it, and before the start, because the dialog opens
  // inside RizizaInicia.
  if (caso.desfeita)
    inst.dialogos->expect("[1000] VENDRINO - Retorno TEF", std::nullopt)
        .check([](QDialog& d) {
          const QString texto = vd::DialogScript::textOf(d);
          EXPECT_TRUE(texto.startsWith("Última transação TEF foi cancelada!")) << texto.toStdString();
          EXPECT_TRUE(texto.contains("12,34")) << texto.toStdString();
        })
        .press("&Ok");
  auto i = RizizaInicia();
  inst.dialogos->verifyDone();
  ASSERT_EQ(i.resultado, riziza::Inicio::Resultado::Iniciado);
  EXPECT_EQ(i.venda->dev.MensagemTEF, "Última transação TEF foi cancelada!");
  EXPECT_EQ(i.venda->dev.RedeTEF, caso.rede);
  // The kept copy goes in both cases, whether or not an undo was sent.
  EXPECT_FALSE(QFile::exists(inst.arquivo("drives/C/Dravo/Tef_Dial/intpos.001")));
  const QString requisicao = inst.arquivo("drives/C/TEF_DIAL/req/IntPos.001");
  if (caso.desfeita) {
    // Sequence 2: the start asked the manager whether it runs first.
    EXPECT_EQ(linhas(requisicao), (QStringList{"000-000 = NCN", "001-000 = 2", "010-000 = REDECARD", "012-000 = 000123",
                                               "027-000 = 998877", "999-999 = 0"}));
    // With the manager's reply removed as well, the next start has nothing left to undo.
    EXPECT_FALSE(QFile::exists(inst.arquivo("drives/C/TEF_DIAL/resp/IntPos.001")));
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 1);
    EXPECT_EQ(i.venda->dev.ValorTEF, "12,34");
  } else {
    EXPECT_FALSE(QFile::exists(requisicao));
    EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  }
  i.venda->pedeTermino();
  i = {};
  // Undone once: the next start finds nothing to undo.
  const int vistos = inst.dialogos->dialogsSeen();
  auto de_novo = RizizaInicia();
  // After an undo the message is empty on the next start; with the blank network it is set again,
  // still without a dialog.
  EXPECT_EQ(de_novo.venda->dev.MensagemTEF.isEmpty(), caso.desfeita);
  EXPECT_EQ(inst.dialogos->dialogsSeen(), vistos);
  de_novo.venda->pedeTermino();
}

// The single space in SemRede stands for a field that is present in the reply but blank.
INSTANTIATE_TEST_SUITE_P(Casos, RecuperacaoTEF,
                         ::testing::Values(CasoTEF{"ComRede", "REDECARD", true}, CasoTEF{"SemRede", " ", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
