// The one check of a user and password, and the refusal of a session the engine no longer holds.
#include <gtest/gtest.h>

#include "platform/ui/guard.h"
#include "shared/acesso.h"
#include "shared/conexoes.h"
#include "shared/tests/bancotest.h"
#include "shared/tests/sharedtest.h"
#include "shared/texto.h"

using namespace funcoes;
using sharedtest::u;

namespace {

class Acesso : public sharedtest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    auto usuario = [&](const char* nome, const char* nivel, const QVariant& senha) {
      db->execSQL("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES (:U, :N, :S)",
                  {{"U", nome}, {"N", nivel}, {"S", senha}});
    };
    usuario("ANA", "4.01", EmbaralhaTexto(u("abc")));
    usuario("ANA", "4.19", EmbaralhaTexto(u("abc")));
    usuario("BETO", "4.01", QVariant(QMetaType::fromType<QString>()));  // no password: never lets in
    usuario("BETO", "4.19", EmbaralhaTexto(u("")));
    usuario("CAIO", "4.01", QVariant(QMetaType::fromType<QString>()));  // a null row before the one with it
    usuario("CAIO", "4.19", EmbaralhaTexto(u("z9")));
  }
};

TEST_P(Acesso, UserAndPasswordAgainstLog) {
  using R = Conferencia::Resultado;
  const struct {
    const char* usuario;
    const char* senha;
    R resultado;
    const char* mensagem;
  } casos[] = {
      {"ANA", "abc", R::Confere, ""},
      {"ANA", "abd", R::SenhaIncorreta, "Senha Incorreta."},
      {"ANA", "ab", R::SenhaIncorreta, "Senha Incorreta."},    // a prefix of the password
      {"ANA", "abcd", R::SenhaIncorreta, "Senha Incorreta."},  // the password and more
      {"ANA", "", R::SenhaIncorreta, "Senha Incorreta."},
      {"BETO", "", R::SenhaIncorreta, "Senha Incorreta."},  // a blank stored password
      {"CAIO", "z9", R::Confere, ""},                       // the first row with a password decides
      {"ZECA", "abc", R::UsuarioNaoCadastrado, "Usuário não Cadastrado."},
      {"ANA' OR '1'='1", "abc", R::UsuarioNaoCadastrado, "Usuário não Cadastrado."},
  };
  for (const auto& c : casos) {
    const Conferencia r = ConfereUsuario(u(c.usuario), u(c.senha));
    EXPECT_EQ(r.resultado, c.resultado) << c.usuario << " / " << c.senha;
    EXPECT_EQ(r.mensagem(), u(c.mensagem)) << c.usuario << " / " << c.senha;
    EXPECT_EQ(r.confere(), c.resultado == R::Confere);
  }
  EXPECT_EQ(ConfereUsuario(u("ANA"), u("abc")).senhaArmazenada, EmbaralhaTexto(u("abc")));
  EXPECT_EQ(ConfereUsuario(u("ANA"), u("abc")).usuario, u("ANA"));
}

TEST_P(Acesso, AnotherProofOfThePasswordIsGivenTheStoredText) {
  QString vista;
  const auto r = ConfereUsuario(u("ANA"), [&](const QString& armazenada) {
    vista = armazenada;
    return true;
  });
  EXPECT_TRUE(r.confere());
  EXPECT_EQ(vista, EmbaralhaTexto(u("abc")));
  EXPECT_EQ(ConfereUsuario(u("ANA"), [](const QString&) { return false; }).mensagem(), u("Senha Incorreta."));
  EXPECT_EQ(ConfereUsuario(u("ZECA"), [](const QString&) { return true; }).mensagem(), u("Usuário não Cadastrado."));
}

TEST(TextosIguais, ComparesWholeTexts) {
  EXPECT_TRUE(TextosIguais(u("senha"), u("senha")));
  EXPECT_TRUE(TextosIguais(QString(), u("")));
  EXPECT_FALSE(TextosIguais(u("senha"), u("senhA")));
  EXPECT_FALSE(TextosIguais(u("senha"), u("senh")));
  EXPECT_FALSE(TextosIguais(u("senh"), u("senha")));
  EXPECT_FALSE(TextosIguais(u("ção"), u("cao")));
  EXPECT_FALSE(TextosIguais(u("a"), QString(QChar(u'a')) + QChar(0)));  // a trailing NUL is a difference
}

TEST_P(Acesso, OpenConnectionPassesTheCheck) {
  EXPECT_EQ(&ValidaConexaoFB(db, u("SQLConexaoFB")), db.get());
  EXPECT_TRUE(ConexaoAberta(*db));
}

// The refusal of a connection that is missing or closed: the notice naming it, then the silent abort.
void esperaRecusa(const std::shared_ptr<vd::Connection>& conexao, const QString& nome) {
  sharedtest::ScriptedDialogs script;
  script
      ->expect(u("VENDRINO - Sistemas Comerciais"), u("A conexão com o banco de dados através do objeto \"") + nome +
                                                        u("\" está fechada, não será possível continuar!\r\r"))
      .press("OK");
  EXPECT_THROW(ValidaConexaoFB(conexao, nome), vd::SilentAbort);
}

TEST_P(Acesso, MissingConnectionIsRefused) {
  esperaRecusa(nullptr, u("Conexao"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Acesso, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);

// A Firebird session shut down from outside (here by a second attachment, as an administrator would)
// still exists as an object but no longer reaches the database: it must be refused.
TEST(ConexaoFechada, SessionShutDownFromOutsideIsRefused) {
  funcoes::reiniciaContexto();
  vd::test::TempFirebirdDatabase fb;
  auto vitima = fb.connect();
  const QVariant id = vitima->selectValue(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
  {
    auto administrador = fb.connect();
    administrador->execSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {{"ID", id}});
  }
  EXPECT_FALSE(ConexaoAberta(*vitima));
  esperaRecusa(vitima, u("SQLConexaoFB"));
}

}  // namespace
