/*
 * Checks the common routines in three groups: text and rounding helpers, routines that read
 * parameters, rights and sales from a database, and routines that look for files or folders. The
 * database tests run once for Firebird and once for the local engine, each on tables set up by the
 * fixture. Where a notice is expected, it is queued in a ScriptedDialogs before the call that
 * shows it; a notice that was not queued fails the test. The database-folder test supplies its own
 * answer to whether a folder exists, so it needs no real server.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <stdexcept>

#include "shared/acesso.h"
#include "shared/comuns.h"
#include "shared/conexoes.h"
#include "shared/contexto.h"
#include "shared/parametros.h"
#include "shared/tests/bancotest.h"
#include "shared/tests/sharedtest.h"

using namespace funcoes;
using sharedtest::u;

namespace {

TEST(Comuns, TextHelpers) {
  EXPECT_EQ(RemoveZerosEsquerda(u("000123")), u("123"));
  // A text of zeros alone loses all of them and ends up empty, while the zeros inside 1020 stay.
  EXPECT_EQ(RemoveZerosEsquerda(u("0000")), QString());
  EXPECT_EQ(RemoveZerosEsquerda(u("1020")), u("1020"));
  EXPECT_EQ(AlinhaDireita(u("12"), 5), u("   12"));
  // A text wider than the field comes back whole, not cut to 5.
  EXPECT_EQ(AlinhaDireita(u("123456"), 5), u("123456"));
  // The slash goes only when a blank stands between it and the question mark; "/?" is kept.
  EXPECT_EQ(RemoveSeparadorFinal(u("Sim/Não/ ?")), u("Sim/Não?"));
  EXPECT_EQ(RemoveSeparadorFinal(u("Sim/Não/?")), u("Sim/Não/?"));
  EXPECT_EQ(RemoveSeparadorFinal(u("Sim?")), u("Sim?"));
  // 2.675 has no exact binary form and is stored slightly below that value, so plain rounding
  // could give 2.67. Halves go away from zero, hence -2.68 and, below, 3 for 2.5.
  EXPECT_DOUBLE_EQ(ArredondaValor(2, 2.675), 2.68);
  EXPECT_DOUBLE_EQ(ArredondaValor(2, -2.675), -2.68);
  EXPECT_DOUBLE_EQ(ArredondaValor(0, 2.5), 3);
}

// Has just the members AbreDataSet is exercised with. With `falha` set, open throws before `ativo`
// changes, and `fechamentos` lets the test count the closes.
struct DataSetFalso {
  bool ativo = false;
  bool falha = false;
  int fechamentos = 0;
  bool isActive() const { return ativo; }
  void open() {
    if (falha) throw std::runtime_error("tabela em uso");
    ativo = true;
  }
  void close() {
    ativo = false;
    ++fechamentos;
  }
};

class ComunsBanco : public sharedtest::BancoTest {
 protected:
  // The base set-up must run first, as it provides the `db` used here. The key spans company,
  // product and user, so one product may be related to several users.
  void SetUp() override {
    BancoTest::SetUp();
    db->execSQL(
        "CREATE TABLE PRODUTOUSUARIO (PROUS_EMPRESA VARCHAR(2) NOT NULL, PROUS_PRODUTO VARCHAR(14) NOT NULL, "
        "PROUS_USUARIO VARCHAR(15) NOT NULL, CONSTRAINT PRODUTOUSUARIO PRIMARY KEY (PROUS_EMPRESA, PROUS_PRODUTO, "
        "PROUS_USUARIO))");
  }
};

TEST_P(ComunsBanco, QuantitiesRightsAndPrices) {
  const struct {
    const char* param;
    double q;
    const char* texto;
  } casos[] = {{"3", 1.5, "1,500"}, {"0", 1.5, "2"}, {"2", 2, "2"}, {"9", 1.25, "1,25"}, {"", 0.125, "0,125"}};
  // The parameter is rewritten before each call, so the expected texts hold only if
  // FormataQuantidade follows the change. "3" pads 1.5 to "1,500" and "0" rounds it to "2", while
  // "9" and a blank show just the decimals the number has.
  for (const auto& c : casos) {
    param("4.18.090", u(c.param));
    EXPECT_EQ(FormataQuantidade(c.q), u(c.texto)) << c.param;
  }
  // The 3 in MASCVALORPRO is what makes 2.5 come out with three decimals.
  db->execSQL("INSERT INTO INF_CLIENTE (CLIENTE_NOME, MASCVALORPRO) VALUES ('X', 3)");
  EXPECT_EQ(FormataValorDecimais(2.5), u("2,500"));

  db->execSQL("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA', '4.27.01.009')");
  sharedtest::ScriptedDialogs script;
  EXPECT_TRUE(VerificaPermissao(u("4.27.01.009")));
  EXPECT_FALSE(VerificaPermissao(u("4.27.01.014")));  // refused without a word
  // Queued after the silent refusal, so that a notice shown for the previous code could not use it
  // up.
  script->expect(u("VENDRINO - Sistemas Comerciais"), u("Operação Bloqueada\r\r")).press("OK");
  EXPECT_FALSE(VerificaPermissao(u("4.27.01.013")));

  EXPECT_FALSE(ExisteProdutoUsuario(u("CAIXA")));
  db->execSQL("INSERT INTO PRODUTOUSUARIO (PROUS_EMPRESA, PROUS_PRODUTO, PROUS_USUARIO) VALUES ('02', 'P1', 'CAIXA')");
  // The row just added belongs to company 02 and must not count; the one for company 01 does.
  EXPECT_FALSE(ExisteProdutoUsuario(u("CAIXA")));
  db->execSQL("INSERT INTO PRODUTOUSUARIO (PROUS_EMPRESA, PROUS_PRODUTO, PROUS_USUARIO) VALUES ('01', 'P1', 'CAIXA')");
  EXPECT_TRUE(ExisteProdutoUsuario(u("CAIXA")));

  DataSetFalso ok, ruim;
  ruim.falha = true;
  EXPECT_TRUE(AbreDataSet(ok));
  EXPECT_TRUE(ok.isActive());
  script
      ->expect(std::nullopt,
               u("Houve um erro na classe: std::runtime_error com a seguinte mensagem: tabela em uso\r\r"))
      .press("OK");
  // The failed open is reported with the exception's class and message and returned as false, and
  // the data set is closed once.
  EXPECT_FALSE(AbreDataSet(ruim));
  EXPECT_EQ(ruim.fechamentos, 1);
}

TEST_P(ComunsBanco, LatestOtherSaleOfTheProduct) {
  db->execSQL("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO) VALUES ('01', 'P1', 'CAFE 500G')");
  const struct {
    const char* num;
    QDate data;
    double qtde;
  } pedidos[] = {{"000001", QDate(2026, 3, 1), 2}, {"000002", QDate(2026, 3, 2), 3}, {"000003", QDate(2026, 3, 3), 1}};
  for (const auto& p : pedidos) {
    db->execSQL(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA, PEDV_NEGOCIACAO) VALUES ('01', :N, :D, 'A VISTA')",
        {{"N", p.num}, {"D", p.data}});
    db->execSQL(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_ORDEM, PEDVI_PRODUTO, PEDVI_QTDE, PEDVI_VALORUNIT, "
        "PEDVI_VALORTOTAL) VALUES ('01', :N, 1, 'P1', :Q, 12.5, :T)",
        {{"N", p.num}, {"Q", p.qtde}, {"T", p.qtde * 12.5}});
  }
  // The order passed in is the newest, of 3 March, and is left out of the search, so the answer is
  // 000002 of 2 March: 3 units at 12.5 make 37.5.
  const QString texto = DadosUltimaVendaProduto(u("01"), u("000003"), u("P1"));
  // The local engine is expected to give an empty text for the same rows.
  if (!firebird()) {
    EXPECT_EQ(texto, QString());
    return;
  }
  EXPECT_EQ(texto, u("Dados da última venda:\r\nPedido..........: 000002\r\nData..............: 02/03/2026\r\n"
                     "Negociação.: A VISTA\r\nProduto.........: P1 CAFE 500G\r\nQuantidade...: 3\r\n"
                     "Vlr. Unit.........: 12,5\r\nVlr. Total.......: 37,5"));
  EXPECT_EQ(DadosUltimaVendaProduto(u("01"), u("000003"), u("P9")), QString());
}

TEST(Comuns, CardManagerFiles) {
  vd::test::TempProgramFolder programa;
  sharedtest::ScriptedDialogs script;
  // The final slash matters, because the expected notices join the folder to other text and the
  // file names are looked for under it.
  const QString pasta = programa.filePath("sitef") + u("/");
  QDir().mkpath(pasta);
  script
      ->expect(u("Error"), u("Arquivo DLL \"CliSitef32.dll\" não encontrado na pasta : ") + pasta +
                               u("\r\nPor favor copie a DLL do servidor SiTef ou entre em contato com o Suporte."))
      .press("OK");
  // All the files are missing, yet a single notice is expected, for the first DLL: the check stops
  // at the first one it lacks.
  EXPECT_FALSE(VerificaArquivosSiTef(pasta));
  for (const char* f : {"CliSitef32.dll", "CliSiTef32I.dll", "Libseppemv.dll"})
    programa.write(QStringLiteral("sitef/") + f, "x");
  // With the three DLLs in place the check gets as far as the INI file, which has its own notice.
  script
      ->expect(u("Error"), u("Arquivo INI \"CliSiTef.ini\" não encontrado na pasta : ") + pasta +
                               u("\r\nPor favor copie o INI do servidor SiTef ou entre em contato com o Suporte."))
      .press("OK");
  EXPECT_FALSE(VerificaArquivosSiTef(pasta));
  programa.write("sitef/CliSiTef.ini", "[x]");
  EXPECT_TRUE(VerificaArquivosSiTef(pasta));
}

// Without this instantiation the TEST_P cases of the suite would not run.
INSTANTIATE_TEST_SUITE_P(Engines, ComunsBanco, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);

}  // namespace

namespace {

TEST(Caminhos, DatabaseFolderFromTheAliasOrTheApplicationServer) {
  sharedtest::ScriptedDialogs script;
  // Builds the existence test from a list of folders, captured by copy; an empty list means that
  // no folder exists.
  auto existe = [](const QStringList& pastas) { return [pastas](const QString& p) { return pastas.contains(p); }; };
  const QStringList paradox{u("PATH=C:\\VENDRINO\\DADOS")};
  const QStringList local{u("SERVER NAME=localhost:C:\\Dados\\VENDRINO.FDB"), u("USER NAME=SYSDBA")};
  const QStringList remoto{u("SERVER NAME=SRV:C:\\Dados\\VENDRINO.FDB")};
  // For Paradox the PATH value comes back as written, with no final bar added, and even though
  // `existe` knows no folder.
  EXPECT_EQ(CaminhoBancoDados(paradox, kBancoParadox, {}, {}, existe({})), u("C:\\VENDRINO\\DADOS"));
  // A localhost server name is dropped and the file name cut off, leaving the folder with its
  // final bar.
  EXPECT_EQ(CaminhoBancoDados(local, kBancoFirebird, {}, {}, existe({})), u("C:\\Dados\\"));
  // For a remote server the drive becomes a share, \\SRV\C\Dados\; the next case shows
  // \\SRV\Dados\, without the drive, accepted when only that exists.
  EXPECT_EQ(CaminhoBancoDados(remoto, kBancoFirebird, {}, {}, existe({u("\\\\SRV\\C\\Dados\\")})),
            u("\\\\SRV\\C\\Dados\\"));
  EXPECT_EQ(CaminhoBancoDados(remoto, kBancoFirebird, {}, {}, existe({u("\\\\SRV\\Dados\\")})), u("\\\\SRV\\Dados\\"));
  script
      ->expect(std::nullopt,
               u("Não foi possível encontrar o Diretório do arquivo VENDRINO.FDB nas configurações do BDE!\r\r"))
      .press("OK");
  // When neither form exists the operator is told and the fourth argument, the folder known
  // before, is returned unchanged.
  EXPECT_EQ(CaminhoBancoDados(remoto, kBancoFirebird, {}, u("antes"), existe({})), u("antes"));
  // With the application-server folder the alias is not consulted for the result.
  EXPECT_EQ(CaminhoBancoDados(paradox, kBancoFirebird, u("\\\\APP\\Vendrino"), {}, existe({u("\\\\APP\\Vendrino")})),
            u("\\\\APP\\Vendrino\\"));
  script
      ->expect(std::nullopt, u("Não foi possível encontrar o diretório do servidor de aplicativos, por favor verifique "
                               "as configurações no Util!\r\r"))
      .press("OK");
  EXPECT_EQ(CaminhoBancoDados(paradox, kBancoFirebird, u("\\\\APP\\X"), u("antes"), existe({})), u("antes"));
  // A Paradox alias with no PATH entry throws instead of falling back to an earlier folder.
  EXPECT_THROW(CaminhoBancoDados({}, kBancoParadox, {}, {}, existe({})), std::runtime_error);
  EXPECT_EQ(IncluiBarraFinal(u("C:\\A\\")), u("C:\\A\\"));
  EXPECT_EQ(IncluiBarraFinal(u("C:\\A")), u("C:\\A\\"));
  // Even an empty path receives the bar, so the result is never empty.
  EXPECT_EQ(IncluiBarraFinal(QString()), u("\\"));
}

}  // namespace
