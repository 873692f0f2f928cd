/*
 * Checks the functions that load plug-in packages and start programs of the installation. The
 * tests copy small stub libraries under the package names, call the launcher, and read back the
 * log in which the stub notes one line for each call with the arguments it got. VD_STUB_MODO tells
 * the stub how to answer: true, false or an error. Notices are queued in ScriptedDialogs before
 * the call that shows them. Packages are found in two places, the server's BPL folder on the
 * mapped drive C and the program folder, so where a stub is copied is part of what is tested.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "shared/contexto.h"
#include "shared/lancadores.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace funcoes;
using sharedtest::u;

namespace {

class Lancadores : public ::testing::Test {
 protected:
  void SetUp() override {
    reiniciaContexto();
    db = dados.connect();
    db->execSQL(
        "CREATE TABLE PARAMG (PARG_CODIGO VARCHAR(10) NOT NULL, PARG_STATUS VARCHAR(20), "
        "CONSTRAINT PARAMG PRIMARY KEY (PARG_CODIGO))");
    // A row here, for a user and a level, is what later lets the operation on instalments through.
    db->execSQL(
        "CREATE TABLE LOG (LOG_USUARIO VARCHAR(15) NOT NULL, LOG_NIVEL VARCHAR(15) NOT NULL, LOG_SENHA VARCHAR(10), "
        "CONSTRAINT LOG PRIMARY KEY (LOG_USUARIO, LOG_NIVEL))");
    auto& c = contexto();
    c.conexao = db;
    c.TipoBancoDados = kBancoFirebird;
    c.Empresa = "01";
    c.UsuarioLogado = "CAIXA";
    c.CaminhoServidor = u("C:\\VENDRINO\\");
    // Keeps each line meant for the SAT display, including the empty ones that clear it, and hands
    // the text back as its result.
    c.exibeMensagemSAT = [this](const QString& t) {
      linhaSAT << t;
      return t;
    };
    // Drive C now lies under the temporary folder: C:\VENDRINO\BPL is drives/C/VENDRINO/BPL, the
    // folder created on the next line.
    qputenv("VENDRINO_DRIVES", QFile::encodeName(programa.filePath("drives")));
    QDir().mkpath(programa.filePath("drives/C/VENDRINO/BPL"));
    qputenv("VD_STUB_LOG", QFile::encodeName(programa.filePath("stub.log")));
    qputenv("VD_STUB_MODO", "true");
  }
  void TearDown() override {
    reiniciaContexto();
    // The variables and the input gate belong to the process, so they are put back for the tests
    // that follow.
    qunsetenv("VENDRINO_DRIVES");
    qunsetenv("VD_STUB_LOG");
    qunsetenv("VD_STUB_MODO");
    vd::inputGate().unblock();
  }
  // QFile::copy does not overwrite, so the old file goes first; tests use this to swap one stub
  // for another under the same name. A failed assertion in here ends only this helper, though it
  // still marks the test as failed.
  void copia(const char* de, const QString& para) {
    QFile::remove(para);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(de), para)) << para.toStdString();
  }
  QString pastaBPL() const { return programa.filePath("drives/C/VENDRINO/BPL"); }
  // Reading also deletes the log, so each call returns just the lines added since the one before.
  // An unread line would therefore turn up in a later check. No log at all means that no stub was
  // called, and gives an empty list.
  QStringList chamadas() const {
    QFile f(programa.filePath("stub.log"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    f.close();
    f.remove();
    return l;
  }
  void param(const char* codigo, const QString& valor) {
    db->execSQL("INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES (:C, :V)", {{"C", codigo}, {"V", valor}});
  }

  vd::test::TempProgramFolder programa;
  vd::test::TempLocalDataFolder dados;
  std::shared_ptr<vd::Connection> db;
  QStringList linhaSAT;
};

const QString kAviso = QStringLiteral("VENDRINO - Sistemas Comerciais");

TEST_F(Lancadores, InstalmentPackageFromTheSharedFolder) {
  {
    // The script lives in this block only; the call that succeeds below runs without one.
    sharedtest::ScriptedDialogs script;
    script
        ->expect(u("VENDRINO"), u("Pacote: NorvikGERAVENCIMENTOSD7.bpl não encontrado no diretório C:\\VENDRINO\\BPL\\ "
                                  "por favor verifique!"))
        .press("OK");
    ExecutaBPL(kPacoteVencimentos, "000123", u("PAINEL 2"), 150.5, 30, false);
  }
  copia(VD_STUB_VENCIMENTOS, pastaBPL() + "/" + kPacoteVencimentos);
  ExecutaBPL(kPacoteVencimentos, "000123", u("PAINEL 2"), 150.5, 30, false);
  // The amount 150.5 reaches the plug-in as 150.50 in the log, followed by the 30 and the flag
  // from the call.
  EXPECT_EQ(
      chamadas(),
      QStringList{u("fncExecutaBPL|vazio|01|CAIXA|000123|PAINEL 2|C:\\VENDRINO\\|conexao|mesma|150.50|30|False")});

  sharedtest::ScriptedDialogs script;
  qputenv("VD_STUB_MODO", "erro");
  script
      ->expect(kAviso,
               u("Função de chamada da BPL (fncExecutaBPL) não encontrada na BPL NorvikGERAVENCIMENTOSD7.bpl !\r\r"))
      .press("OK");
  ExecutaBPL(kPacoteVencimentos, "000123", "", 1, 0, false);
  // The stub logs before it fails. Reading the log here also empties it for the check at the end
  // of the test.
  EXPECT_EQ(chamadas().size(), 1);  // the call that failed
  // This stub loads but does not export the function, which gives a different text from a function
  // that was found and failed.
  copia(VD_STUB_VAZIO, pastaBPL() + "/" + kPacoteVencimentos);
  script->expect(kAviso, u("Função fncExecutaBPL não encontrada na BPL NorvikGERAVENCIMENTOSD7.bpl !\r\r")).press("OK");
  ExecutaBPL(kPacoteVencimentos, "000123", "", 1, 0, false);
  // The file exists but is no library; the user sees the same notice as for a missing one.
  QFile lixo(pastaBPL() + "/Quebrado.bpl");
  ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
  lixo.write("nao e uma biblioteca");
  lixo.close();
  script->expect(kAviso, u("BPL: Quebrado.bpl não encontrada no diretório, por favor verifique!\r\r")).press("OK");
  ExecutaBPL(u("Quebrado.bpl"), "000123", "", 1, 0, false);
  // A name that climbs out of the folder is never loaded.
  copia(VD_STUB_VENCIMENTOS, programa.filePath("drives/C/VENDRINO/Fora.bpl"));
  script->expect(u("VENDRINO"), std::nullopt).press("OK");
  ExecutaBPL(u("../Fora.bpl"), "000123", "", 1, 0, false);
  // The package now in the folder lacks the function and has its own notice, so seeing only this
  // one shows that the database type is checked first.
  contexto().TipoBancoDados = kBancoParadox;
  script->expect(kAviso, u("Função diponível somente para Firebird!\r\r")).press("OK");
  ExecutaBPL(kPacoteVencimentos, "000123", "", 1, 0, false);
  // None of the refused calls since the last reading reached a plug-in.
  EXPECT_TRUE(chamadas().isEmpty());
}

TEST_F(Lancadores, InstalmentGenerationChoosesFormOrPackage) {
  copia(VD_STUB_VENCIMENTOS, pastaBPL() + "/" + kPacoteVencimentos);
  int formulario = 0;
  // Stands for the built-in form; the counter shows whether that way was taken instead of the
  // package.
  contexto().abreGeradorVencimentos = [&] { ++formulario; };
  // The parameter decides: Padrão opens the form, Express, set further down, calls the package.
  param("4.18.578", u("Padrão"));
  GeraVencimentos("000001", "", 0, 10);
  EXPECT_EQ(formulario, 1);
  EXPECT_TRUE(chamadas().isEmpty());
  // Opening the form leaves the gate blocked.
  EXPECT_TRUE(vd::inputGate().isBlocked());
  db->execSQL("UPDATE PARAMG SET PARG_STATUS = 'Express'");
  GeraVencimentos("000001", "", 0, 10);
  EXPECT_EQ(chamadas().size(), 1);

  sharedtest::ScriptedDialogs script;
  // Answering no ends quietly: no exception and no call.
  script->expect(u("VENDRINO - Sistemas Comerciais - Confirmação"), u("Você deseja gerar Vencimentos?")).press("&Não");
  ConfirmaGeraVencimentos(true, "000001", "", 0, 10);
  script->expect(std::nullopt, u("Você deseja gerar Vencimentos?")).press("&Sim");
  // Answering yes is not enough, because CAIXA has no row in LOG yet: the notice appears and
  // SilentAbort stops the caller.
  script->expect(kAviso, u("Operação Bloqueada.\r\r")).press("OK");
  EXPECT_THROW(ConfirmaGeraVencimentos(true, "000001", "", 0, 10), vd::SilentAbort);
  db->execSQL("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA', '4.19.04.001')");
  // With false as first argument the question is skipped, so no dialog is queued.
  ConfirmaGeraVencimentos(false, "000001", "", 0, 10);
  // The log was emptied before the questions, so the single line belongs to the last call, and the
  // two earlier attempts called nothing.
  EXPECT_EQ(chamadas().size(), 1);
}

TEST_F(Lancadores, SatPackageOperationsAndTheirMessages) {
  // This package is looked for in the program folder, not in the server's BPL folder.
  copia(VD_STUB_SAT, programa.filePath(kPacoteSat));
  // Each row gives the operation, the stub's answer, the expected result and the display lines in
  // order. ValPed first announces the check and then clears the line with an empty text; O only
  // clears it.
  const struct {
    const char* op;
    const char* modo;
    bool result;
    QStringList linha;
  } casos[] = {
      {"S", "true", true, {u("CF-e-SAT CONECTADO!")}},
      {"S", "false", false, {u("CF-e-SAT Desconectado!")}},
      {"G", "true", true, {u("CF-e enviado com sucesso ao SAT!")}},
      {"G", "false", false, {u("CF-e não enviado pelo SAT!")}},
      {"C", "true", true, {u("CF-e cancelado com sucesso ao SAT!")}},
      {"C", "false", false, {u("CF-e não cancelado pelo SAT!")}},
      {"ValPed", "false", false, {u("Verificando pedido pendente..."), QString()}},
      {"O", "true", true, {QString()}},
  };
  for (const auto& c : casos) {
    qputenv("VD_STUB_MODO", c.modo);
    linhaSAT.clear();
    EXPECT_EQ(CarregaBPL(kPacoteSat, "000123", "", "", QString::fromUtf8(c.op), false), c.result) << c.op;
    EXPECT_EQ(linhaSAT, c.linha) << c.op;
  }
  const QStringList log = chamadas();
  // One line for each of the eight rows; the size is asserted first because the next line takes an
  // item by index.
  ASSERT_EQ(log.size(), 8);
  EXPECT_EQ(log[0], u("fncExecutaBPL|01|000123|VENDRINOfb|conexao|nenhuma|C|S|Venda Balcão|CAIXA|C:\\VENDRINO\\|0"));

  sharedtest::ScriptedDialogs script;
  qputenv("VD_STUB_MODO", "erro");
  linhaSAT.clear();
  // An exception from the plug-in does not leave CarregaBPL: it becomes a notice, a display line
  // and the result false.
  script->expect(kAviso, u("Houve um erro na funçao \"CarregaBPL\" : falha simulada\r\r")).press("OK");
  EXPECT_FALSE(CarregaBPL(kPacoteSat, "000123", "", "", "G", false));
  EXPECT_EQ(linhaSAT, QStringList{u("Erro: falha simulada")});
  EXPECT_EQ(chamadas().size(), 1);
  // Another package name loads and calls nothing.
  copia(VD_STUB_SAT, programa.filePath("Outro.bpl"));
  EXPECT_FALSE(CarregaBPL(u("Outro.bpl"), "000123", "", "", "S", false));
  EXPECT_TRUE(chamadas().isEmpty());
  script->expect(kAviso, u("BPL: Ausente.bpl não encontrada no diretório, por favor verifique!\r\r")).press("OK");
  EXPECT_FALSE(CarregaBPL(u("Ausente.bpl"), "000123", "", "", "S", false));
  script
      ->expect(
          kAviso,
          u("Pacote: CommonRoutines.bpl não encontrado no diretório: C:\\VENDRINO\\BPL\\ por favor verifique!\r\r"))
      .press("OK");
  // With true as last argument CommonRoutines.bpl must also be in the server's BPL folder. If it
  // is missing the caller is stopped by SilentAbort, while a missing package above only returned
  // false.
  EXPECT_THROW(CarregaBPL(kPacoteSat, "000123", "", "", "S", true), vd::SilentAbort);
}

// The tab lookup package of the program folder's "BPL": the tab chosen there, for the sale's company and user on
// its connection; a missing package stops the caller, one without the lookup or that does not load chooses nothing.
TEST_F(Lancadores, TabLookupPackageOfTheProgramFolder) {
  // The notice contains the full path, so it is cleaned here to match that text to the letter.
  const QString pacote = QDir::cleanPath(vd::programFolder()) + u("/BPL/") + kPacoteConsultaComanda;
  const QString ausente = u("BPL: ") + pacote + u(" não encontrada no diretório, por favor verifique!\r\r");
  {
    sharedtest::ScriptedDialogs script;
    script->expect(kAviso, ausente).press("OK");
    EXPECT_THROW(ConsultaComandaBPL(), vd::SilentAbort);
  }
  QDir().mkpath(programa.filePath("BPL"));
  copia(VD_STUB_COMANDA, pacote);
  // The stub returns these fields as the choice, in the order company, kind, number and sequence.
  qputenv("VD_STUB_COMANDA", "01|M|000042|3");
  vd::inputGate().block();
  auto r = ConsultaComandaBPL();
  EXPECT_FALSE(vd::inputGate().isBlocked());  // the lookup is the operator's
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Empresa, u("01"));
  EXPECT_EQ(r->TipoComanda, u("M"));
  EXPECT_EQ(r->NumeroComanda, u("000042"));
  EXPECT_EQ(r->Sequencia, 3);
  EXPECT_EQ(chamadas(), QStringList{u("fncCarregaBPLConsultaComanda|01|CAIXA|conexao")});

  // Closing the lookup still gives a result, but with an empty number and sequence 0. An empty
  // optional is kept for a package that could not be used, so callers have to tell the two apart.
  qunsetenv("VD_STUB_COMANDA");  // closed without a choice
  r = ConsultaComandaBPL();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->NumeroComanda.isEmpty());
  EXPECT_EQ(r->Sequencia, 0);

  qputenv("VD_STUB_MODO", "erro");  // the plug-in's own failure reaches the caller
  EXPECT_THROW(ConsultaComandaBPL(), std::runtime_error);
  qputenv("VD_STUB_MODO", "true");

  sharedtest::ScriptedDialogs script;
  copia(VD_STUB_VAZIO, pacote);
  script->expect(kAviso, u("Função fncCarregaBPLConsultaComanda não encontrada!\r\r")).press("OK");
  EXPECT_FALSE(ConsultaComandaBPL());
  {
    // Overwrites the library with plain text, so the file is there but does not load. The notice
    // is the one for a missing package, yet the call returns an empty result instead of throwing.
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a library");
  }
  script->expect(kAviso, ausente).press("OK");
  EXPECT_FALSE(ConsultaComandaBPL());
  qunsetenv("VD_STUB_COMANDA");
}

TEST_F(Lancadores, ValidatorAndSatQueries) {
  // The same stub library goes under both names, so it is the package name that makes CarregaBPL
  // call fncExecutaBPL_Val here.
  copia(VD_STUB_SAT, programa.filePath(kPacoteValidador));
  copia(VD_STUB_SAT, programa.filePath(kPacoteSat));
  EXPECT_TRUE(CarregaBPL(kPacoteValidador, "", "0001234", "7891000315507", "G", false));
  EXPECT_EQ(linhaSAT, QStringList{QString()});
  EXPECT_EQ(chamadas(), QStringList{u("fncExecutaBPL_Val|01|0001234|7891000315507|VENDRINOfb|C|conexao|nenhuma")});
  int cabecalho = 0;
  contexto().mostraCabecalhoProduto = [&] { ++cabecalho; };
  qputenv("VD_STUB_MODO", "erro");
  {
    sharedtest::ScriptedDialogs script;
    script->expect(kAviso, u("falha simulada\r\r")).press("OK");
    EXPECT_FALSE(CarregaBPL(kPacoteValidador, "", "0001234", "x", "G", false));
    // After a failed validation the product header is shown again through the hook, once.
    EXPECT_EQ(cabecalho, 1);
  }
  qputenv("VD_STUB_MODO", "true");
  // Throws away the line logged by the failed call, so the last check of the test sees only the
  // queries.
  chamadas();
  EXPECT_EQ(RetornaNumeroCFePedido(kPacoteSat, u("fncRetornaNumeroCFe_By_Pedido"), "000123"), u("CFe000123"));
  // An unknown function name gives an empty text and, as the log below shows, calls nothing.
  EXPECT_EQ(RetornaNumeroCFePedido(kPacoteSat, u("outraFuncao"), "000123"), QString());
  EXPECT_EQ(RetornaNumeroSerieSAT(kPacoteSat), u("900004019"));
  EXPECT_EQ(RetornaNumeroSerieSAT(u("Ausente.bpl")), QString());
  EXPECT_EQ(chamadas(), (QStringList{u("fncRetornaNumeroCFe_By_Pedido|01|000123|VENDRINOfb|C|conexao|nenhuma"),
                                     u("fncRetornaNumeroSerieSAT")}));
}

TEST_F(Lancadores, FileNamePart) {
  // Both kinds of slash separate folders, a path that ends in one has no file name, and a bare
  // name comes back unchanged.
  const struct {
    const char* in;
    const char* out;
  } casos[] = {{"C:\\VENDRINO\\BPL\\Pacote.bpl", "Pacote.bpl"},
               {"Pacote.bpl", "Pacote.bpl"},
               {"C:\\VENDRINO\\", ""},
               {"/opt/vendrino/x.bpl", "x.bpl"},
               {"", ""}};
  for (const auto& c : casos) EXPECT_EQ(ExtraiNomeArquivo(u(c.in)), u(c.out)) << c.in;
}

TEST_F(Lancadores, ProgramsOfTheInstallationWithArgumentLists) {
  const QString script = programa.filePath("EcfSetup.sh");
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The program appends each argument on a line of its own, then its working folder, and ends with
  // code 7, so the test can see what really arrived.
  f.write(
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args.txt\"; done\npwd >> "
      "\"$(dirname \"$0\")/args.txt\"\nexit 7\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString longo(300, u'x');
  // True is returned although the program ends with 7, so it does not mean success of the program.
  // The argument with a semicolon must arrive as one piece of text, not run as a command, and the
  // 300 characters must not be cut.
  EXPECT_TRUE(ExecutaEAguarda(script, {u("1"), u("dois palavras; rm -rf /"), longo}));
  QFile args(programa.filePath("args.txt"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  // The last line is the working folder, which has to be the program's own. The canonical path is
  // used because pwd may report the folder with links resolved.
  EXPECT_EQ(QString::fromUtf8(args.readAll()),
            u("1\ndois palavras; rm -rf /\n") + longo + u("\n") + QDir(programa.path()).canonicalPath() + u("\n"));
  args.close();
  // When asked to wait, ExecutaShell returns the exit code; a program that is not there gives -1.
  EXPECT_EQ(ExecutaShell(script, {}, {}, true), 7);
  EXPECT_EQ(ExecutaShell(programa.filePath("nada.sh"), {}, {}, true), -1);
  // /bin/true lies outside the installation and is refused, although it would run and end with 0.
  EXPECT_FALSE(ExecutaEAguarda(u("/bin/true"), {}));
  EXPECT_EQ(ExecutaShell(u("/bin/true"), {}, {}, false), -1);

  QString usuario, dominio;
  ASSERT_TRUE(DonoDoProcesso(QCoreApplication::applicationPid(), usuario, dominio));
  // The test's own process belongs to the current user, so the system's user table gives the
  // expected name. Process 0 is the failing case below.
  EXPECT_EQ(usuario, QString::fromLocal8Bit(getpwuid(getuid())->pw_name));
  EXPECT_FALSE(dominio.isEmpty());
  EXPECT_FALSE(DonoDoProcesso(0, usuario, dominio));
}

}  // namespace
