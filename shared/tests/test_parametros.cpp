/*
 * Checks parameter reading and caching, price decimals, the operator notice and the permission
 * checks against a real database, once per engine. Tests seed rows through param or direct SQL,
 * call the functions and compare results, statement counts or audit rows. Dialogs are answered by
 * a ScriptedDialogs object that must hold its expectations before the call that opens them. The
 * clock and the parameter cache are process-wide state, so a test that changes one puts it back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/clock.h"
#include "platform/ui/guard.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/tests/bancotest.h"
#include "shared/tests/sharedtest.h"
#include "shared/texto.h"

using namespace funcoes;
using sharedtest::u;

namespace {

class Parametros : public sharedtest::BancoTest {};

TEST_P(Parametros, ReadsAreExactAndMissingRowsAreEmpty) {
  param("4.18.381", u("Sim"));
  param("4.18.578", u("Padrão"));
  EXPECT_TRUE(ParametroIgual("4.18.381", u("Sim")));
  EXPECT_FALSE(ParametroIgual("4.18.381", u("SIM")));
  // A missing row differs from a row holding an empty text: ParametroIgual answers false even when
  // compared with "", although LeParametroG on the same code gives an empty string.
  EXPECT_FALSE(ParametroIgual("4.18.999", u("")));
  EXPECT_TRUE(ParametroIgual("4.18.578", u("Padrão")));
  EXPECT_EQ(LeParametroG("4.18.578"), u("Padrão"));
  EXPECT_EQ(LeParametroG("4.18.999"), QString());
  EXPECT_EQ(LeParametro("4.18.999").toString(), QString());
  EXPECT_EQ(LeParametro("4.18.381").toString(), u("Sim"));
  // A code made to look like SQL is only ever a value.
  EXPECT_EQ(LeParametroG(u("x'OR'1'='1")), QString());
}

// With the cache on, a parameter (present or missing) and the price decimals are each asked once, and a
// change made meanwhile shows only after the cache is forgotten; off, every read asks again.
TEST_P(Parametros, CacheReadsEachParameterOnceUntilForgotten) {
  param("4.18.381", u("Sim"));
  int leituras = 0;
  // Counts each statement sent to the database. The lambda holds a reference to the local counter,
  // so the log has to be replaced before this test returns, or later statements would write to a
  // dead variable.
  db->setStatementLog([&](const QString&) { ++leituras; });
  GuardaParametros(true);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ParametroIgual("4.18.381", u("Sim")));
    EXPECT_EQ(LeParametroG("4.18.999"), QString());
    DecimaisPreco();
  }
  // Nine calls cost three statements: one for the present parameter, one for the missing one and
  // one for the decimals. The missing result has to be cached too, or the count would be five.
  EXPECT_EQ(leituras, 3);
  param("4.18.381", u("Não"));
  // Reset after param, so that whatever it runs to change the row is not counted as a read.
  leituras = 0;
  EXPECT_TRUE(ParametroIgual("4.18.381", u("Sim")));  // still the value of this sale
  EsqueceParametros();
  EXPECT_EQ(LeParametroG("4.18.381"), u("Não"));
  EXPECT_EQ(leituras, 1);
  // Switching the cache off matters beyond the next counts, since the switch outlives this test.
  GuardaParametros(false);
  leituras = 0;
  LeParametroG("4.18.381");
  LeParametroG("4.18.381");
  EXPECT_EQ(leituras, 2);
  db->setStatementLog({});
}

// The mask sets both the zeros shown and the rounding, but not in step. Mask 4 gives four zeros
// yet still rounds to three places (1.23456 becomes 1.235, not 1.2346), and mask 0 leaves the
// price unrounded.
TEST_P(Parametros, PriceDecimals) {
  const struct {
    int mask;
    const char* zeros;
    double rounded;
  } cases[] = {{2, "00", 1.23}, {3, "000", 1.235}, {4, "0000", 1.235}, {0, "", 1.23456}};
  for (const auto& c : cases) {
    // The table is emptied in each round so that the row with the current mask is the only one to
    // be read.
    db->execSQL("DELETE FROM INF_CLIENTE");
    db->execSQL("INSERT INTO INF_CLIENTE (CLIENTE_NOME, MASCVALORPRO) VALUES ('X', :M)", {{"M", c.mask}});
    EXPECT_EQ(MascaraDecimaisPreco(), u(c.zeros)) << c.mask;
    EXPECT_DOUBLE_EQ(ArredondaPrecoMascara(1.23456), c.rounded) << c.mask;
  }
}

TEST_P(Parametros, NoticeAsksForTheTimeCodeWhenTheSwitchIsOn) {
  // The code to type is the minute and second of the clock, so 14:05:09 asks for 0509. The pointer
  // is kept because the script moves this clock while the notice is open.
  auto relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9)));
  vd::setClock(relogio);
  param("4.18.381", u("Sim"));
  {
    sharedtest::ScriptedDialogs script;
    const QString titulo = u("VENDRINO - Sistemas Comerciais");
    // Wrong code, short code, the close box: the notice comes back each time with a new code.
    script->expect(titulo, u("Caixa fechado\r\rDigite 0509 para continuar!"))
        .type("Codigo", "0508")
        .act([&](QDialog&) { relogio->advanceMs(1000); })
        .press("OK");
    script->expect(titulo, u("Caixa fechado\r\rDigite 0510 para continuar!")).type("Codigo", "05").press("OK");
    script->expect(titulo, u("Caixa fechado\r\rDigite 0510 para continuar!")).type("Codigo", "0510").closeBox();
    script->expect(titulo, u("Caixa fechado\r\rDigite 0510 para continuar!"))
        .check([](QDialog& d) {
          EXPECT_EQ(d.size(), QSize(600, 250));
          auto* ok = d.findChild<QPushButton*>("BitBtn1");
          ASSERT_NE(ok, nullptr);
          EXPECT_EQ(ok->pos(), QPoint(263, 192));
          EXPECT_TRUE(ok->isDefault());
          EXPECT_EQ(d.findChild<QLineEdit*>("Codigo")->maxLength(), 4);
        })
        .type("Codigo", "0510")
        .press("OK");
    // Returns only after the fourth notice, the first one answered with the right code and OK.
    MensagemSistema(u("Caixa fechado"));
  }
  // The switch is compared exactly: "SIM" in capitals and an empty value count as off, like "Não".
  // The notice then has no code field and a single OK ends it.
  for (const char* valor : {"Não", "SIM", ""}) {
    param("4.18.381", u(valor));
    sharedtest::ScriptedDialogs script;
    script->expect(u("VENDRINO - Sistemas Comerciais"), u("Caixa fechado\r\r"))
        .check([](QDialog& d) { EXPECT_EQ(d.findChild<QLineEdit*>("Codigo"), nullptr); })
        .press("OK");
    MensagemSistema(u("Caixa fechado"));
  }
  vd::setClock(nullptr);
}

TEST_P(Parametros, ListNoticeShowsEachLineFollowedByAnEmptyOne) {
  // A time of 9:00:07 shows that minute and second are each padded to two digits, giving 0007 and
  // not 07.
  vd::setClock(std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 7))));
  param("4.18.381", u("Sim"));
  sharedtest::ScriptedDialogs script;
  script->expect(u("VENDRINO - Sistemas Comerciais"), u("linha 1\n\nlinha 2\n\nDigite 0007 para continuar!"))
      .check([](QDialog& d) { EXPECT_EQ(d.size(), QSize(827, 250)); })
      .type("Codigo", "0007")
      .press("OK");
  MensagemSistemaLista({u("linha 1"), u("linha 2")}, Alinhamento::Centro);
  vd::setClock(nullptr);
}

// Seeds one user holding two supervisor rights and another holding a single, different right, so
// that a refusal and a grant can both be tried.
class Permissoes : public sharedtest::BancoTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because param and the inserts below use its connection.
    BancoTest::SetUp();
    // Without this parameter set to "Sim" the attendance log takes no rows, and the audit check on
    // Firebird would find nothing.
    param("4.18.517", u("Sim"));
    // LOG_SENHA holds the text as EmbaralhaTexto returns it, while the scripts type the plain one;
    // storing the plain text here would make the right password fail.
    const QString senha = EmbaralhaTexto(u("s3nha"));
    for (const char* nivel : {"4.19.02.013", "4.19.02.016"})
      db->execSQL("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES ('GERENTE', :N, :S)",
                  {{"N", nivel}, {"S", senha}});
    db->execSQL("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES ('CAIXA', '4.19.04.001', :S)",
                {{"S", EmbaralhaTexto(u("cx"))}});
  }
};

TEST_P(Permissoes, SupervisorGrantsThroughTheDialogAndTheGrantIsAudited) {
  EXPECT_TRUE(TemPermissao(u("GERENTE"), u("4.19.02.016")));
  EXPECT_FALSE(TemPermissao(u("CAIXA"), u("4.19.02.016")));
  vd::setClock(std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 30, 0))));
  QString supervisor;
  {
    sharedtest::ScriptedDialogs script;
    const QString titulo = u("[1002] VENDRINO - Senha de Supervisor");
    // One expectation covers three presses in the same dialog. The unknown user and the wrong
    // password each raise a box and leave the dialog open; only the third press closes it. The
    // user name survives the failed attempt, so just the password is typed again.
    script->expect(titulo, std::nullopt)
        .type("VEnt_Usuario", "NINGUEM")
        .type("VEnt_Senha", "x")
        .press("Sair")
        .type("VEnt_Usuario", "GERENTE")
        .type("VEnt_Senha", "errada")
        .press("Sair")
        .type("VEnt_Senha", "s3nha")
        .press("Sair");
    // These two boxes open on top of the supervisor dialog, which is why they are scripted after
    // it although they are answered before it closes.
    script->expect(u("VENDRINO - Sistemas Comerciais"), u("Usuário não Cadastrado.\r\r")).press("OK");
    script->expect(u("VENDRINO - Sistemas Comerciais"), u("Senha Incorreta.\r\r")).press("OK");
    // The result is the name of the user who granted the right, not of the one who asked, and it
    // is passed on to the log below.
    supervisor = VerificaPermissaoSupervisor(u("4.19.02.016"), u("Usuário sem permissão para cancelar ítem!"));
  }
  EXPECT_EQ(supervisor, u("GERENTE"));
  GravaAtendimentoPedido(u("01"), u("000123"), supervisor,
                         TextoLiberacaoSupervisor(u("CAIXA"), u("cancelar item"), supervisor));
  const auto rs =
      db->select("SELECT PEDVAT_SEQUENCIA, PEDVAT_USUARIO, PEDVAT_COMENTARIO1, PEDVAT_DATA FROM PEDIVEATENDIMENTO");
  if (firebird()) {
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(rs.rows[0].value(0).toInt(), 1);
    EXPECT_EQ(rs.rows[0].value(1).toString(), u("GERENTE"));
    EXPECT_EQ(rs.rows[0].value(2).toString(),
              u("Motivo: Usuário \"CAIXA\" sem permissão para cancelar item. Ação: Permissão concedida pelo usuário "
                "\"GERENTE\" mediante digitação de senha."));
    // The log date follows the fixed clock, not the real day.
    EXPECT_EQ(rs.rows[0].value(3).toDate(), QDate(2026, 3, 2));
  } else {
    EXPECT_TRUE(rs.rows.isEmpty());  // the attendance log is kept on Firebird only
  }
  vd::setClock(nullptr);
}

// Two ways of refusing: VerificaPermissaoSupervisor first offers the supervisor dialog and then
// shows the caller's own message, while ExigePermissao shows a fixed message at once. Both end by
// throwing SilentAbort, so the caller's remaining steps do not run.
TEST_P(Permissoes, RefusalIsShownAndAbortsSilently) {
  sharedtest::ScriptedDialogs script;
  // The supervisor holds a password but not this right: the dialog closes without a grant.
  script->expect(u("[1002] VENDRINO - Senha de Supervisor"), std::nullopt)
      .type("VEnt_Usuario", "GERENTE")
      .type("VEnt_Senha", "s3nha")
      .press("Sair");
  script->expect(u("Venda Balcão"), u("Usuário sem permissão para Abrir a tela de Movimento de Caixa")).press("OK");
  EXPECT_THROW(
      VerificaPermissaoSupervisor(u("4.19.02.099"), u("Usuário sem permissão para Abrir a tela de Movimento de Caixa")),
      vd::SilentAbort);
  script->expect(u("VENDRINO - Sistemas Comerciais"), u("Operação Bloqueada.\r\r")).press("OK");
  EXPECT_THROW(ExigePermissao(u("4.19.02.016")), vd::SilentAbort);
  EXPECT_NO_THROW(ExigePermissao(u("4.19.04.001")));
  // A user who already holds the right is returned by name without a dialog; the script has no
  // expectation left for one, and the message "x" is not shown.
  EXPECT_EQ(VerificaPermissaoSupervisor(u("4.19.04.001"), u("x")), u("CAIXA"));
}

// Runs each Parametros test once per engine, so an expectation that holds on one engine only needs
// a firebird() branch.
INSTANTIATE_TEST_SUITE_P(Engines, Parametros, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, Permissoes, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);

}  // namespace
