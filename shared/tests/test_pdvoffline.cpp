// The off-line point of sale's server check against a real Firebird server on 127.0.0.1 (the back office's
// database, holding the CF-e SAT series) and the point of sale's own embedded database.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/core/clock.h"
#include "platform/data/connection.h"
#include "shared/pdvoffline.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/firebird_server.h"
#include "tests/support/fixtures.h"

using funcoes::TNorvikPdvOffLine;
using sharedtest::ScriptedDialogs;
using sharedtest::u;

namespace {

// Closing sentence of the refusal when ValidaServidor is called with origem 1: the sale cannot go
// on, but the program stays open.
const QString kCauda1 = u("Não será possível efetuar venda. Tente novamente após a correção acima.");
// Closing sentence for origem 0, where the operator is told that the program will be closed.
const QString kCauda0 =
    u("O aplicativo VENDRINO - Venda Balcão será finalizado, tente novamente após a correção acima.");
// Shared by two callers: TestaConexaoServidor shows it as it stands, while ValidaServidor adds the
// step to follow and the tail chosen by origem.
const QString kConfiguracao =
    u("Atenção!\r\nValidar o preenchimento dos campos abaixo: \r\n[Nome do Computador Servidor] / [Caminho do Banco "
      "de Dados do Servidor] / [Usuário] / [Senha].\r\nPreenchimentos obrigatório para configuração atual (SAT/ "
      "PDV-OFFLine).");

// The invoice tables a retyping changes, with their company and type columns.
const char* const kTabelasNota[][3] = {{"NFISCAL", "NF_EMPRESA", "NF_TIPO"},
                                       {"NFITENS", "NFI_EMPRESA", "NFI_TIPO"},
                                       {"NFVENCS", "NFV_EMPRESA", "NFV_TIPO"},
                                       {"NFISCALTOTAIS", "NFT_EMPRESA", "NFT_TIPO"},
                                       {"NFISCALTOTAISITENS", "NFTI_EMPRESA", "NFTI_TIPO"}};

// Created on the server and in the local database alike. The type is part of the primary key, so
// one device number may exist under two types, and changing a type changes the key.
const char* const kSeries =
    "CREATE TABLE NFSERIESAT (NFSS_EMPRESA VARCHAR(2) NOT NULL, NFSS_SERIESAT INTEGER NOT NULL, NFSS_TIPO "
    "VARCHAR(2) NOT NULL, CONSTRAINT NFSERIESAT PRIMARY KEY (NFSS_EMPRESA, NFSS_SERIESAT, NFSS_TIPO))";

// Holds two databases per test: srv, on a server shared by the whole suite, and pdv, the local one
// created anew for each test. Tests put different series in them and let valida() compare the two.
class PdvOffLine : public ::testing::Test {
 protected:
  // Runs once for the suite, since starting a server is costly. A failed start is not a test
  // failure here: it leaves its reason in porQue_ and stops before the database is created, and
  // SetUp then skips the tests.
  static void SetUpTestSuite() {
    vd::test::ensureFirebirdLockFolder();
    servidor_ = new vd::test::LocalFirebirdServer;
    if (!servidor_->start(&porQue_)) return;
    vd::createFirebirdDatabase(servidor_->params("SERVIDOR.FDB"));
    vd::openFirebird(servidor_->params("SERVIDOR.FDB"))->execSQL(kSeries);
  }
  // The object exists even when the start failed, so it is deleted in both cases.
  static void TearDownTestSuite() {
    delete servidor_;
    servidor_ = nullptr;
  }

  void SetUp() override {
    // GTEST_SKIP leaves SetUp at once and the test body is not run, but TearDown still is; that
    // works because TearDown touches nothing that SetUp would have created.
    if (!porQue_.isEmpty()) GTEST_SKIP() << porQue_.toStdString();
    srv = vd::openFirebird(servidor_->params("SERVIDOR.FDB"));
    // The server's database outlives the test, so series left by the previous one have to go. The
    // local database needs no such step, being new each time.
    srv->execSQL("DELETE FROM NFSERIESAT");
    pdv = banco.connect();
    pdv->execSQL(kSeries);
    // The key of each table is company, type and number. Retyping an invoice therefore rewrites
    // its key and can run into a row that already has the new type, which the failure test relies
    // on.
    for (const auto& t : kTabelasNota)
      pdv->execSQL(QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(2) NOT NULL, %3 VARCHAR(2) NOT NULL, NUMERO INTEGER "
                                  "NOT NULL, CONSTRAINT %1 PRIMARY KEY (%2, %3, NUMERO))")
                       .arg(t[0], t[1], t[2]));
    // LOG_MODULO takes ten characters, fewer than the module name valida() passes, so the name has
    // to be cut before it is stored. LOG_CODIGO is required and has no default, so the writer must
    // supply it.
    pdv->execSQL(
        "CREATE TABLE LOGOPERACAO (LOG_EMPRESA VARCHAR(2) NOT NULL, LOG_CODIGO INTEGER NOT NULL, LOG_DATA DATE, "
        "LOG_HORA TIME, LOG_USUARIO VARCHAR(15), LOG_PEDIDO VARCHAR(6), LOG_OBSERVACAO VARCHAR(255), LOG_CLIENTE "
        "VARCHAR(6), LOG_MODULO VARCHAR(10), LOG_MAQUINA VARCHAR(20), LOG_USUARIOMAQUINA VARCHAR(30), "
        "CONSTRAINT LOGOPERACAO PRIMARY KEY (LOG_EMPRESA, LOG_CODIGO))");
    pdv->execSQL("CREATE GENERATOR GN_LOGOPERACAO");
    // The banks' connection comes first in the file: the point of sale's database is the [VENDRINO] one.
    pasta.write("dbxconnections.ini",
                ("[VendrinoBancos]\r\nDatabase=/nao/existe/BANCOS.FDB\r\n[VENDRINO]\r\nDatabase=" + banco.path() +
                 "\r\nUser_Name=SYSDBA\r\n")
                    .toUtf8());
    // The server check takes place only if the load folder has this subfolder; without it
    // ValidaServidor would return true at once and the tests would prove nothing.
    QDir(pasta.path()).mkpath("Carga/DescargaPDV");
    // Gives the audit row a known date and time to compare with.
    relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(8, 30, 15)));
    vd::setClock(relogio);
    // Keeps the pauses that were asked for, so a test can read them afterwards.
    pausas = std::make_shared<vd::FakeSleeper>();
    vd::setSleeper(pausas);
  }
  // The clock and the sleeper are global, so the fakes are removed to keep them out of later
  // tests.
  void TearDown() override {
    vd::setClock(nullptr);
    vd::setSleeper(nullptr);
  }

  QString carga() const { return pasta.filePath("Carga"); }
  // Host and port are joined as "host/port", the form Firebird uses for a server that may not
  // listen on its default port.
  QString nomeServidor() const { return QStringLiteral("127.0.0.1/%1").arg(servidor_->port()); }
  QString caminhoServidor() const { return QDir(servidor_->folder()).filePath("SERVIDOR.FDB"); }

  // Calls ValidaServidor with settings that work, leaving open only what the tests vary. An empty
  // senha means the server's real password, so a blank password cannot be tried through this
  // helper. The device number is fixed at 900123, and the series seeded by the tests are chosen
  // around it.
  bool valida(int origem = 1, const QString& senha = {}, const QString& usuario = QStringLiteral("CAIXA1")) {
    return TNorvikPdvOffLine::ValidaServidor("01", carga(), nomeServidor(), caminhoServidor(), servidor_->user(),
                                             senha.isEmpty() ? servidor_->password() : senha, "900123",
                                             u("Venda Balcão "), usuario, "ESTACAO01", "operador", origem);
  }

  // Inserts without a column list, so the values must stay in the order in which kSeries declares
  // the columns: company, number, type.
  static void serie(vd::Connection& c, const char* empresa, int numero, const char* tipo) {
    c.execSQL("INSERT INTO NFSERIESAT VALUES (:E, :S, :T)", {{"E", empresa}, {"S", numero}, {"T", tipo}});
  }
  // Two invoice rows of each table for company 01 and type `tipo`, one of company 02 with the same type.
  void notas(const char* tipo) {
    for (const auto& t : kTabelasNota)
      for (const auto& [empresa, numero] : {std::pair{"01", 1}, std::pair{"01", 2}, std::pair{"02", 1}})
        pdv->execSQL(QStringLiteral("INSERT INTO %1 VALUES (:E, :T, :N)").arg(t[0]),
                     {{"E", empresa}, {"T", tipo}, {"N", numero}});
  }
  // "table:company:type=count" of every invoice table, for comparing whole states.
  QStringList tipos() {
    // The rows come out in the order of kTabelasNota and, within a table, by company and type.
    // Expected lists must be built in that same order, because they are compared as whole lists.
    QStringList out;
    for (const auto& t : kTabelasNota)
      for (const QVariantList& r :
           pdv->select(QStringLiteral("SELECT %2, %3, COUNT(*) FROM %1 GROUP BY %2, %3 ORDER BY %2, %3")
                           .arg(t[0], t[1], t[2]))
               .rows)
        out << QStringLiteral("%1:%2:%3=%4").arg(t[0], r[0].toString(), r[1].toString(), r[2].toString());
    return out;
  }
  // Builds what tipos() gives after notas(), with the type each company should now have: two rows
  // for company 01 and one for company 02. For "59" and "65" the list starts with NFISCAL:01:59=2
  // and NFISCAL:02:65=1.
  static QStringList comTipo(const QString& tipo01, const QString& tipo02) {
    QStringList out;
    for (const auto& t : kTabelasNota)
      out << QStringLiteral("%1:01:%2=2").arg(t[0], tipo01) << QStringLiteral("%1:02:%2=1").arg(t[0], tipo02);
    return out;
  }

  static vd::test::LocalFirebirdServer* servidor_;
  // Empty means that the server started; otherwise it holds the reason shown with each skipped
  // test.
  static QString porQue_;
  vd::test::TempProgramFolder pasta;
  vd::test::TempFirebirdDatabase banco;
  // Declared after banco on purpose or not, the order counts: members are destroyed in reverse, so
  // the fixture lets go of its connections before the temporary database is removed.
  std::shared_ptr<vd::Connection> srv, pdv;
  std::shared_ptr<vd::FixedClock> relogio;
  std::shared_ptr<vd::FakeSleeper> pausas;
};

vd::test::LocalFirebirdServer* PdvOffLine::servidor_ = nullptr;
QString PdvOffLine::porQue_;

// A blank setting, spaces included, answers true just like a folder that has DescargaPDV inside.
// Only a filled setting without that subfolder answers false, whether the folder has other
// contents or does not exist.
TEST(PdvOffLineSemServidor, TheUnloadFolderIsSeenOrTheSettingIsBlank) {
  vd::test::TempProgramFolder pasta;
  QDir(pasta.path()).mkpath("Com/DescargaPDV");
  QDir(pasta.path()).mkpath("Sem/CargaPDV");
  const struct {
    QString pasta;
    bool existe;
  } casos[] = {{"", true},
               {"   ", true},
               {pasta.filePath("Com"), true},
               {pasta.filePath("Sem"), false},
               {pasta.filePath("Nenhuma"), false}};
  for (const auto& c : casos) EXPECT_EQ(TNorvikPdvOffLine::ExistePastaDescarga(c.pasta), c.existe) << c.pasta.toStdString();
}

// The server settings are passed empty on purpose. They would be refused if they were looked at,
// so a true result with no box shows that the folder decides first.
TEST(PdvOffLineSemServidor, ABlankOrUnseenLoadFolderPassesWithoutAnyBox) {
  vd::test::TempProgramFolder pasta;
  ScriptedDialogs dialogos;
  for (const QString& carga : {QString(), QStringLiteral("  "), pasta.filePath("SemDescarga")})
    EXPECT_TRUE(TNorvikPdvOffLine::ValidaServidor("01", carga, "", "", "", "", "1", u("Venda Balcão "), "CAIXA1",
                                                  "ESTACAO01", "operador", 1));
  EXPECT_EQ(dialogos->dialogsSeen(), 0);
}

// Tries each of the four settings as blank with both values of origem, eight refusals in all. Two
// spaces are used to show that a setting is trimmed before it is judged missing.
TEST_F(PdvOffLine, AMissingServerSettingIsRefusedWithTheTailOfTheMoment) {
  const QString passo = u("Entre no aplicativo EcfSetup.exe, Paleta--> Balcão, dentro dela acessar a Paleta: PDV, "
                          "efetue o preenchimento dos campos.");
  for (int falta = 0; falta < 4; ++falta) {
    for (int origem : {0, 1}) {
      QStringList v{nomeServidor(), caminhoServidor(), servidor_->user(), servidor_->password()};
      v[falta] = QStringLiteral("  ");
      ScriptedDialogs dialogos;
      dialogos->expect(u("VENDRINO"), kConfiguracao + "\r\n" + passo + "\r\n" + (origem == 1 ? kCauda1 : kCauda0))
          .icon(vd::MsgDlgType::Error)
          .answer(vd::MsgDlgBtn::OK);
      // Called directly, not through valida(), which always passes working settings for server,
      // path and user.
      EXPECT_FALSE(TNorvikPdvOffLine::ValidaServidor("01", carga(), v[0], v[1], v[2], v[3], "900123",
                                                     u("Venda Balcão "), "CAIXA1", "ESTACAO01", "operador", origem));
    }
  }
}

TEST_F(PdvOffLine, TheServerRefusesACompanyWithoutSeriesOrADeviceItDoesNotKnow) {
  const QString cadastro =
      u("Entre no aplicativo VENDRINO - Comércio (Retaguarda), acesse o menu: Cadastro--> Empresa--> Paleta: SAT. ");
  {
    // The server does know device 900123, but for company 02. The search is limited to company 01,
    // which has no series at all, so the first message appears and not the one about the device.
    serie(*srv, "02", 900123, "59");
    ScriptedDialogs dialogos;
    dialogos
        ->expect(u("VENDRINO"), u("Atenção!\r\nNão há Série do CF-e-SAT cadastrada no servidor. ") + cadastro +
                                    u("Cadastre as séries dos equipamentos.\r\n") + kCauda0)
        .answer(vd::MsgDlgBtn::OK);
    EXPECT_FALSE(valida(0));
  }
  {
    // Company 01 now has a series, only with another number, which moves the refusal on to the
    // second message. The row of company 02 is still there and still does not help.
    serie(*srv, "01", 900999, "59");
    ScriptedDialogs dialogos;
    dialogos
        ->expect(u("VENDRINO"), u("Atenção!\r\nSérie do equipamento CF-e-SAT: 900123, não está cadastrada no "
                                  "servidor. ") +
                                    cadastro + u("Cadastre a série do equipamento.\r\n") + kCauda1)
        .answer(vd::MsgDlgBtn::OK);
    EXPECT_FALSE(valida(1));
  }
}

TEST_F(PdvOffLine, TheSameTypeOnBothSidesPassesSilently) {
  serie(*srv, "01", 900123, "59");
  serie(*pdv, "01", 900123, "59");
  notas("59");
  // Carries no expectation: the check is meant to finish without opening a box.
  ScriptedDialogs dialogos;
  EXPECT_TRUE(valida());
  EXPECT_EQ(tipos(), comTipo("59", "59"));
  EXPECT_EQ(pdv->selectValue("SELECT COUNT(*) FROM LOGOPERACAO").toInt(), 0);
}

// When the server and the local database disagree on the device's type, the server wins. The local
// series and invoices of company 01 take its type, one audit row is written, and the check still
// returns true so that the sale can go on.
TEST_F(PdvOffLine, ATypeThatDiffersRetypesTheCompanysInvoicesAndAuditsIt) {
  const struct {
    const char* nome;
    const char* tipoLocal;  // nullptr: the device is not in the point of sale's database
    QString usuario;
  } casos[] = {{"registered here with another type", "65", "CAIXA1"},
               {"not registered here", nullptr, "CAIXA1"},
               {"blank user", "65", "  "}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The cases share both databases, so each starts by emptying the tables that the previous one
    // filled.
    srv->execSQL("DELETE FROM NFSERIESAT");
    pdv->execSQL("DELETE FROM NFSERIESAT");
    pdv->execSQL("DELETE FROM LOGOPERACAO");
    for (const auto& t : kTabelasNota) pdv->execSQL(QStringLiteral("DELETE FROM %1").arg(t[0]));
    serie(*srv, "01", 900123, "59");
    // Stays empty when the device is not registered locally. The invoices are then seeded with an
    // empty type, and these are the ones expected to be retyped.
    const QString antigo = c.tipoLocal ? QString(c.tipoLocal) : QString();
    if (c.tipoLocal) {
      serie(*pdv, "01", 900123, c.tipoLocal);
      serie(*pdv, "01", 900777, c.tipoLocal);  // another device of the old type goes with it
    }
    serie(*pdv, "02", 900123, "65");  // another company stays
    notas(c.tipoLocal ? c.tipoLocal : "");

    ScriptedDialogs dialogos;
    dialogos
        ->expect(u("VENDRINO"), u("Atenção!\r\nTipo vinculado a série do equipamento CF-e-SAT: 900123, está diferente "
                                  "da série cadastrada no servidor. \r\nA correção será feita automaticamente, mas "
                                  "isso pode demorar um pouco."))
        .icon(vd::MsgDlgType::Error)
        .answer(vd::MsgDlgBtn::OK);
    // The box only announces the correction; the work is done inside this call, behind the
    // modeless processing window checked next.
    EXPECT_TRUE(valida(1, {}, c.usuario));
    EXPECT_EQ(dialogos->modelessShown(), QStringList{u("VENDRINO - Sistemas Comerciais - Processamento")});
    EXPECT_EQ(pausas->pauses.back(), 1000);

    QStringList esperado;
    for (const auto& t : kTabelasNota)
      esperado << QStringLiteral("%1:01:59=2").arg(t[0]) << QStringLiteral("%1:02:%2=1").arg(t[0], antigo);
    EXPECT_EQ(tipos(), esperado);
    QStringList series;
    for (const QVariantList& r :
         pdv->select("SELECT NFSS_EMPRESA, NFSS_SERIESAT, NFSS_TIPO FROM NFSERIESAT ORDER BY 1, 2").rows)
      series << r[0].toString() + ":" + r[1].toString() + ":" + r[2].toString();
    // The correction changes series that exist but adds none: a device unknown to the local
    // database is still absent afterwards, and only the row of company 02 remains.
    EXPECT_EQ(series, c.tipoLocal ? QStringList({"01:900123:59", "01:900777:59", "02:900123:65"})
                                  : QStringList({"02:900123:65"}));

    const auto log = pdv->select(
        "SELECT LOG_EMPRESA, LOG_DATA, LOG_HORA, LOG_USUARIO, LOG_OBSERVACAO, LOG_MODULO, LOG_MAQUINA, "
        "LOG_USUARIOMAQUINA FROM LOGOPERACAO");
    ASSERT_EQ(log.rows.size(), 1);
    const QVariantList& r = log.rows.front();
    EXPECT_EQ(r[0].toString(), "01");
    EXPECT_EQ(r[1].toDate(), QDate(2026, 12, 18));
    EXPECT_EQ(r[2].toTime(), QTime(8, 30, 15));
    // A user made of spaces is stored as NULL, not as blanks.
    EXPECT_EQ(r[3].isNull(), c.usuario.trimmed().isEmpty());
    if (!r[3].isNull()) EXPECT_EQ(r[3].toString(), c.usuario);
    // With an old type of 65 the text reads "Modificação do tipo: 65 dos CF-e-SAT para: 59, ...";
    // for the unregistered device the place of the old type is left empty.
    EXPECT_EQ(r[4].toString(), u("Modificação do tipo: ") + antigo +
                                   u(" dos CF-e-SAT para: 59, devida a divergência de tipos entre o PDV e o Servidor"));
    // "Venda Balcão " cut to its first ten characters, the width of LOG_MODULO.
    EXPECT_EQ(r[5].toString(), u("Venda Balc"));
    EXPECT_EQ(r[6].toString(), "ESTACAO01");
    EXPECT_EQ(r[7].toString(), "operador");
  }
}

// An invoice whose new key already exists stops the retyping: nothing of it stays, so the next check
// still finds the types apart and tries again once the row is put right.
TEST_F(PdvOffLine, ARetypingThatFailsLeavesNothingHalfDoneAndIsTriedAgain) {
  serie(*srv, "01", 900123, "59");
  serie(*pdv, "01", 900123, "65");
  notas("65");
  // Occupies the key that item 2 of company 01 would get when its type goes from 65 to 59, so the
  // update of NFITENS breaks the primary key.
  pdv->execSQL("INSERT INTO NFITENS VALUES ('01', '59', 2)");
  // Taken after the blocking row is in place, so that this row is part of the state expected to
  // survive.
  const QStringList antes = tipos();
  {
    ScriptedDialogs dialogos;
    dialogos->expect(u("VENDRINO"), std::nullopt).answer(vd::MsgDlgBtn::OK);
    // The second box reports the failure; the first is the usual notice that the correction is
    // about to start.
    dialogos->expect(u("VENDRINO"), std::nullopt)
        .check([](QDialog& d) {
          const QString t = vd::DialogScript::textOf(d);
          EXPECT_TRUE(t.startsWith(u("Atenção!\r\nHouve um erro na classe interna: (uFuncoesPDVoffline), "
                                     "procedimento: pcdAtualizarSerieSAT. \r\nCom a seguinte mensagem: ")))
              << t.toStdString();
        })
        .answer(vd::MsgDlgBtn::OK);
    // A failed correction does not stop the sale: the result is still true and the operator has
    // seen the reason.
    EXPECT_TRUE(valida());
  }
  // Invoices, series and audit log must be undone together. Had the series kept type 59, the next
  // check would find both sides equal and the invoices would stay at 65 for good.
  EXPECT_EQ(tipos(), antes);
  EXPECT_EQ(pdv->selectValue("SELECT NFSS_TIPO FROM NFSERIESAT").toString(), "65");
  EXPECT_EQ(pdv->selectValue("SELECT COUNT(*) FROM LOGOPERACAO").toInt(), 0);

  // Removes just the blocking row, as the invoices are all back at type 65.
  pdv->execSQL("DELETE FROM NFITENS WHERE NFI_TIPO = '59'");
  {
    ScriptedDialogs dialogos;
    dialogos->expect(u("VENDRINO"), std::nullopt).answer(vd::MsgDlgBtn::OK);
    EXPECT_TRUE(valida());
  }
  EXPECT_EQ(tipos(), comTipo("59", "65"));
  // One row, from the second attempt; the failed one left no audit entry.
  EXPECT_EQ(pdv->selectValue("SELECT COUNT(*) FROM LOGOPERACAO").toInt(), 1);
}

// A server that cannot be reached lets the point of sale work off-line; what the operator reads is the
// engine's reason, never the password typed in the settings.
TEST_F(PdvOffLine, AnUnreachableServerIsShownAndLetsThePointOfSaleWork) {
  // Failure is staged as a refused login. Putting a prefix on the real password makes it surely
  // wrong and gives a distinct text to look for in the message.
  const QString errada = QStringLiteral("senhaErrada") + servidor_->password();
  ScriptedDialogs dialogos;
  dialogos->expect(u("VENDRINO"), std::nullopt)
      .icon(vd::MsgDlgType::Error)
      .check([&](QDialog& d) {
        const QString t = vd::DialogScript::textOf(d);
        EXPECT_TRUE(t.startsWith(u("Atenção!\r\nHouve um erro na classe interna: (uFuncoesPDVoffline), "
                                   "procedimento: fncValidaNFSerieSatServer. \r\nCom a seguinte mensagem: ")))
            << t.toStdString();
        EXPECT_FALSE(t.contains(errada));
      })
      .answer(vd::MsgDlgBtn::OK);
  // The result is true even with origem 0, unlike a missing setting or an unknown device, which
  // refuse.
  EXPECT_TRUE(valida(0, errada));
}

// TestaConexaoServidor reports a failed connection as false, where ValidaServidor would let the
// work go on. It covers three outcomes: a blank setting, a refused login and a connection that
// works.
TEST_F(PdvOffLine, TheConnectionTestOfTheDeviceSettings) {
  {
    ScriptedDialogs dialogos;
    dialogos->expect(u("VENDRINO"), kConfiguracao).icon(vd::MsgDlgType::Error).answer(vd::MsgDlgBtn::OK);
    // A blank password is caught as a missing setting, with the bare configuration text and no
    // tail, as this call has no origem.
    EXPECT_FALSE(TNorvikPdvOffLine::TestaConexaoServidor(nomeServidor(), caminhoServidor(), servidor_->user(), ""));
  }
  {
    const QString errada = QStringLiteral("x") + servidor_->password();
    ScriptedDialogs dialogos;
    dialogos->expect(u("VENDRINO"), std::nullopt)
        .check([&](QDialog& d) {
          const QString t = vd::DialogScript::textOf(d);
          EXPECT_TRUE(t.startsWith(u("Atenção!\r\nHouve um erro ao tentar conexão com o Servidor.\r\nCom a seguinte "
                                     "mensagem: ")))
              << t.toStdString();
          EXPECT_FALSE(t.contains(errada));
        })
        .answer(vd::MsgDlgBtn::OK);
    EXPECT_FALSE(
        TNorvikPdvOffLine::TestaConexaoServidor(nomeServidor(), caminhoServidor(), servidor_->user(), errada));
  }
  // No expectation is set, so success has to be silent.
  ScriptedDialogs dialogos;
  EXPECT_TRUE(TNorvikPdvOffLine::TestaConexaoServidor(nomeServidor(), caminhoServidor(), servidor_->user(),
                                                      servidor_->password()));
}

// The server is given the matching series so that its side of the check has nothing to refuse. The
// missing connection file then comes out as an exception to the caller, not as a box followed by
// true as with an unreachable server.
TEST_F(PdvOffLine, AProgramFolderWithoutThePointOfSalesConnectionIsAnError) {
  QFile::remove(pasta.filePath("dbxconnections.ini"));
  serie(*srv, "01", 900123, "59");
  ScriptedDialogs dialogos;
  EXPECT_THROW(valida(), std::runtime_error);
}

}  // namespace
