/*
 * Exercises the update utility from the outside, as a separate process, and from the inside,
 * through its driver, alias and backup functions and its windows. Tests that touch configuration
 * first build a temporary installation, which redirects the process-wide program folder and alias
 * file. Scripted prompts stand in for the user: a test queues the answers, runs an action and then
 * checks what was asked and shown. Window tests must call app() before they create a widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "shared/connfiles.h"
#include "util/aliases.h"
#include "util/configbanco.h"
#include "util/tests/fbfixture.h"
#include "util/tests/qtapp.h"
#include "util/updatedriver.h"
#include "util/utilitario.h"

using namespace vd::util;
namespace sc = vd::schema;

namespace {

using vd::util::test::app;

// An installation folder of its own for each test.
struct Installation {
  QTemporaryDir dir;
  QString folder;
  Installation() {
    folder = dir.filePath("inst");
    QDir().mkpath(folder);
    vd::setProgramFolder(folder);
    // Points the alias registry at a file inside this folder, so that tests neither read nor
    // change the aliases of the machine.
    qputenv("VENDRINO_ALIASES", QDir(folder).filePath("Aliases.ini").toLocal8Bit());
  }
  // Only the environment variable is restored; the program folder keeps its last value until
  // another Installation sets it.
  ~Installation() { qunsetenv("VENDRINO_ALIASES"); }
};

TEST(Headless, ConfiguresAndCreatesAnEmbeddedDatabaseThenUpdatesIt) {
  QTemporaryDir dir;
  const QString inst = dir.filePath("nova");
  // The command creates a missing database itself; this one is made beforehand only so that the test
  // database skips the flush at every commit (the whole catalogue is built).
  QDir().mkpath(inst);
  vd::createFirebirdDatabase({inst + "/VENDRINO.FDB", {}, {}, {}});
  QProcess::execute("gfix", {"-write", "async", inst + "/VENDRINO.FDB"});
  QProcess p;
  p.start(VD_UTIL_EXE, {"--pasta=" + inst, "--configurar-embutido", "--atualizar"});
  // Waits without a limit, because building the whole catalogue has no predictable duration; the
  // shorter runs below get 60 seconds.
  ASSERT_TRUE(p.waitForFinished(-1));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(inst + "/ConfigBanco.ini"));
  EXPECT_TRUE(QFile::exists(inst + "/dbxconnections.ini"));
  EXPECT_TRUE(QFile::exists(inst + "/dbxdrivers.ini"));
  EXPECT_TRUE(QFile::exists(inst + "/VENDRINO.FDB"));
  EXPECT_TRUE(out.contains("Tabela : Generator GN_TRANSACAO"));
  EXPECT_TRUE(out.contains("Atualização Concluída com Sucesso."));
  // The database is the one the connection file names, and it took the update.
  auto db = vd::openFirebird({inst + "/VENDRINO.FDB", {}, {}, {}});
  // Looks inside the database for a domain of the update, since exit code and output alone would
  // not prove that it was changed.
  EXPECT_TRUE(Catalog(*db).domainExists("BOLEANO"));

  // Without connection files the update refuses with the message and a failing exit code.
  QProcess q;
  // The folder "vazia" is never configured, so `--atualizar` finds no connection files.
  q.start(VD_UTIL_EXE, {"--pasta=" + dir.filePath("vazia"), "--atualizar"});
  ASSERT_TRUE(q.waitForFinished(60000));
  EXPECT_NE(q.exitCode(), 0);

  // On a fresh folder the configuration alone writes the files and creates the embedded database.
  QProcess c;
  c.start(VD_UTIL_EXE, {"--pasta=" + dir.filePath("outra"), "--configurar-embutido"});
  ASSERT_TRUE(c.waitForFinished(60000));
  EXPECT_EQ(c.exitCode(), 0) << c.readAllStandardError().toStdString();
  EXPECT_TRUE(QString::fromUtf8(c.readAllStandardOutput()).contains("Banco de dados criado"));
  EXPECT_TRUE(QFile::exists(dir.filePath("outra/VENDRINO.FDB")));
  EXPECT_TRUE(QFile::exists(dir.filePath("outra/dbxconnections.ini")));
}

const sc::TableDef kVersao{
    .name = "VERSAO",
    .columns = {{"VER_NUMERO", "VARCHAR(5) NOT NULL"}, {"VER_DATA", "DATE"}, {"VER_ATUALIZACOES", "BLOB SUB_TYPE 1"}},
    .primaryKey = {"VER_NUMERO"}};
// Holds the address of the definition above, as kBuilders holds the address of this list, so all
// three live at namespace scope and outlast each driver run.
const std::vector<const sc::TableDef*> kTables{&kVersao};
const std::vector<sc::BuilderDef> kBuilders{{sc::Builder::Utilitario1, "u1", &kTables, nullptr}};

// Keeps a pointer to `prompts`, not a copy, so the object must outlive the returned environment.
// The fixed date makes the name of the backup folder predictable.
DriverEnvironment environment(const Installation& inst, ScriptedPrompts& prompts) {
  DriverEnvironment env;
  env.folder = inst.folder;
  env.nomeBanco = "VENDRINOfb";
  env.today = QDate(2026, 12, 15);
  env.prompts = &prompts;
  env.builders = &kBuilders;
  env.caminhoDados = inst.folder;
  return env;
}

TEST(Driver, QuestionsMissingFilesAndTheVersionStamp) {
  Installation inst;
  ScriptedPrompts prompts;
  // No to the first question: nothing happens.
  prompts.answers = {false};
  EXPECT_FALSE(runAtualizar(environment(inst, prompts)).ran);
  // The warning is shown even when the answer to the question after it is No.
  EXPECT_EQ(prompts.shown, QStringList{"Finalize o Vendrino em todas as máquinas da rede !"});
  EXPECT_EQ(prompts.asked, QStringList{"Todas as máquinas estão com o Vendrino fechado ?"});

  // A missing connection file is named and stops.
  prompts = {};
  prompts.answers = {true};
  EXPECT_FALSE(runAtualizar(environment(inst, prompts)).ran);
  EXPECT_TRUE(prompts.shown.last().startsWith("Arquivo ConfigBanco.ini não localizado!"));

  // The full update, then No to the second question still stamps the versions.
  vd::connfiles::configureEmbedded(inst.folder);
  vd::createFirebirdDatabase({QDir(inst.folder).filePath("VENDRINO.FDB"), {}, {}, {}});
  // Assigning an empty object clears the answers and the recorded messages together, so the checks
  // below see this run alone.
  prompts = {};
  prompts.answers = {true, true};
  DriverOutcome o = runAtualizar(environment(inst, prompts));
  EXPECT_TRUE(o.ran);
  EXPECT_EQ(prompts.shown.last(), "Atualização Concluída com Sucesso.");
  EXPECT_EQ(o.caption, " [Versão 4.3.4.0 - 21/12/2015]");
  // The name puts the day before the month: 15 December 2026 gives 2026, 15, 12.
  EXPECT_TRUE(QDir(inst.folder).exists("BCK20261512")) << "without FdbBackup the data folder is copied";
  EXPECT_FALSE(QFile::exists(QDir(inst.folder).filePath("BCK20261512/VENDRINO.FDB")))
      << "but never the live Firebird database";

  auto db = openConfiguredConnection(inst.folder);
  // VER_NUMERO is text, so this compares character by character. It removes the later versions to
  // give the next run something to stamp.
  db->execSQL("DELETE FROM VERSAO WHERE VER_NUMERO > '4243'");
  prompts = {};
  prompts.answers = {true, false};
  o = runAtualizar(environment(inst, prompts));
  EXPECT_FALSE(o.ran);
  // The removed rows are back although `ran` is false: declining the second question skips the
  // update but not the stamping.
  EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM VERSAO").toInt(), 26);
  EXPECT_EQ(o.caption, " [Versão 4.3.4.0 - 21/12/2015]");
}

TEST(Aliases, DataFolderFromTheAdminAlias) {
  QTemporaryDir dir;
  AliasRegistry reg(dir.filePath("a.ini"));
  // Nothing is registered yet, so the lookup reports an error instead of an empty folder alone.
  EXPECT_TRUE(caminhoDoAlias(reg, "Admin", "VENDRINOpdx", {}).error);
  reg.add(paradoxAlias("Admin", "C:\\Dados"));
  // Found under "admin" although it was added as "Admin": the lookup ignores case.
  EXPECT_EQ(caminhoDoAlias(reg, "admin", "VENDRINOpdx", {}).folder, "C:\\Dados");
  reg.add(firebirdAlias("Admin", "localhost:C:\\Dados\\VENDRINO.FDB"));
  // Adding an alias under a name already held replaces it, so the list still has one entry.
  EXPECT_EQ(reg.names(), QStringList{"Admin"});
  AliasLookup l = caminhoDoAlias(reg, "Admin", "VENDRINOfb", {});
  EXPECT_FALSE(l.error);
  // For localhost the server prefix and the file name are cut off, and the closing separator
  // stays.
  EXPECT_EQ(l.folder, "C:\\Dados\\");
  reg.add(firebirdAlias("Admin", "SERVIDOR:D:\\Base\\VENDRINO.FDB"));
  l = caminhoDoAlias(reg, "Admin", "VENDRINOfb", {});
  // A database on another computer has no local folder, so the plain kind returns an empty one and
  // a message.
  EXPECT_TRUE(l.folder.isEmpty());
  EXPECT_FALSE(l.message.isEmpty());
  EXPECT_EQ(caminhoDoAlias(reg, "Admin", "VENDRINOfb_SemMSG", {}).folder, "\\\\SERVIDOR\\D\\Base\\");
  reg.add(firebirdAlias("Admin", "/srv/dados/VENDRINO.FDB"));
  EXPECT_EQ(caminhoDoAlias(reg, "Admin", "VENDRINOfb", {}).folder, "/srv/dados/");
  EXPECT_EQ(backupFolderName(QDate(2026, 12, 15)), "BCK20261512");
  // The separator added follows the style of the path, a backslash here and a slash in the next
  // case.
  EXPECT_EQ(incluiBarra("C:\\Dados"), "C:\\Dados\\");
  EXPECT_EQ(incluiBarra("/a/b"), "/a/b/");
}

TEST(Aliases, BackupCopiesOncePerDayUnlessAskedByTheUser) {
  QTemporaryDir dir;
  QFile f(dir.filePath("CLIENTE.DB"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  // The last argument tells whether the user asked for the copy. With false, the second call on
  // the same date is skipped; with true, it copies again.
  BackupResult r = backupCopy(dir.path(), QDate(2026, 12, 15), false);
  EXPECT_EQ(r.copied, QStringList{"CLIENTE.DB"});
  EXPECT_TRUE(backupCopy(dir.path(), QDate(2026, 12, 15), false).skipped);
  EXPECT_EQ(backupCopy(dir.path(), QDate(2026, 12, 15), true).copied, QStringList{"CLIENTE.DB"});
  QFile db(dir.filePath("VENDRINO.FDB"));
  ASSERT_TRUE(db.open(QIODevice::WriteOnly));
  db.close();
  // The fourth argument set to false leaves the Firebird file out; by default it is included,
  // which gives two files in the next check.
  EXPECT_EQ(backupCopy(dir.path(), QDate(2026, 12, 15), true, false).copied, QStringList{"CLIENTE.DB"});
  EXPECT_EQ(backupCopy(dir.path(), QDate(2026, 12, 15), true).copied.size(), 2);
}

TEST(Aliases, BackupNeverCopiesADatabaseAnEngineHoldsOpen) {
  vd::test::TempFirebirdDatabase fdb;
  const QString folder = QFileInfo(fdb.path()).absolutePath();
  {
    // The inner block sets how long the connection lives: it is open during the first backup and
    // released before the second.
    auto open = fdb.connect();
    open->execPositional("CREATE TABLE T (A INTEGER)", {});
    const BackupResult r = backupCopy(folder, QDate(2026, 12, 15), true);
    EXPECT_EQ(r.inUse, QStringList{QFileInfo(fdb.path()).fileName()});
    // The database is the only file expected in the folder, so nothing is copied while it is in
    // use.
    EXPECT_TRUE(r.copied.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(r.folder).filePath(QFileInfo(fdb.path()).fileName())));
  }
  // Closed, it is provably unused and copied whole.
  const BackupResult r = backupCopy(folder, QDate(2026, 12, 15), true);
  EXPECT_TRUE(r.inUse.isEmpty());
  ASSERT_EQ(r.copied, QStringList{QFileInfo(fdb.path()).fileName()});
  QFile a(fdb.path()), b(QDir(r.folder).filePath(r.copied.first()));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // Compares the full contents, because a partial copy would also exist under the right name.
  EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(MainWindow, FirstStartWritesParadoxKindAndAsksTheFirstRunQuestion) {
  app();
  Installation inst;
  ScriptedPrompts prompts;
  TFUtilitario w(&prompts);
  // The constructor alone writes this value: the new installation has no ConfigBanco.ini before
  // the window is made.
  EXPECT_EQ(vd::IniFile(inst.folder + "/ConfigBanco.ini").readString("BANCO", "Nome"), "VENDRINOpdx");
  EXPECT_TRUE(w.ErroCaminho);
  EXPECT_EQ(w.windowTitle(), "[0006] VENDRINO - Utilitário de Banco de Dados");
  EXPECT_FALSE(w.MixFiscal1->isChecked());
}

TEST(MainWindow, MixFiscalSwitchIsReadAndToggled) {
  app();
  Installation inst;
  // Written before the window exists, because the switch is expected to be set from the file
  // during construction.
  vd::IniFile ini(inst.folder + "/ConfigBanco.ini");
  ini.writeString("BANCO", "Nome", "VENDRINOfb");
  ini.writeString("SCRIPT", "MIXFISCAL", "True");
  ScriptedPrompts prompts;
  TFUtilitario w(&prompts);
  EXPECT_TRUE(w.MixFiscal1->isChecked());
  w.MixFiscal1->trigger();
  // Each trigger flips the check mark and stores it at once: True becomes False, then True again.
  EXPECT_EQ(ini.readString("SCRIPT", "MIXFISCAL"), "False");
  w.MixFiscal1->trigger();
  EXPECT_EQ(ini.readString("SCRIPT", "MIXFISCAL"), "True");

  ini.writeString("BANCO", "Nome", "VENDRINOpdx");
  // The file still says True for MIXFISCAL at this point, so the unchecked switch can only come
  // from the kind of database.
  TFUtilitario p(&prompts);
  EXPECT_FALSE(p.MixFiscal1->isChecked()) << "Paradox reads no Mix Fiscal key";
}

TEST(ConfigWindow, FirstRunYesSavesTheEmbeddedDatabaseAndEnds) {
  app();
  Installation inst;
  ScriptedPrompts prompts;
  TFUtilitario w(&prompts);
  // The constructor has already run, so the first-run state is set by hand on the window before
  // the dialog reads it.
  w.NomeBanco.clear();  // as on a computer that has never been configured
  w.ErroCaminho = true;
  w.InstalarLocal = true;
  TFConfigBanco dlg(w, prompts);
  // No answer is queued, so the Yes of this test rests on how ScriptedPrompts replies to a
  // question without one.
  dlg.FormActivate();
  EXPECT_TRUE(dlg.endProgram);
  EXPECT_EQ(prompts.shown.last(), "Alias Admin criado com sucesso!");
  const auto c = vd::connfiles::readDbxConnections(inst.folder);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->database, QDir(inst.folder).absoluteFilePath("VENDRINO.FDB"));
  EXPECT_EQ(vd::IniFile(inst.folder + "/ConfigBanco.ini").readString("BANCO", "Nome"), "VENDRINOfb");
  // The default registry follows the environment variable set by Installation, so this looks at
  // the temporary alias file.
  EXPECT_TRUE(AliasRegistry().exists("Admin"));
}

TEST(ConfigWindow, MissingApplicationServerFolderStopsBeforeWriting) {
  app();
  Installation inst;
  ScriptedPrompts prompts;
  TFUtilitario w(&prompts);
  TFConfigBanco dlg(w, prompts);
  dlg.CbBancos->setCurrentText("Firebird");
  dlg.CbBancosChange();
  dlg.Edt_CaminhoApp->setText(inst.folder + "/nao-existe");
  dlg.BtnGravarClick();
  EXPECT_EQ(prompts.shown.last(), "Caminho do servidor de aplicativos não encontrado, por favor verifique!");
  // The absence of this file shows that the folder check comes before any of the driver settings
  // are saved.
  EXPECT_FALSE(QFile::exists(inst.folder + "/dbxdrivers.ini"));
  // A path typed between quotes is kept without them.
  dlg.Edt_DataBase->setText("\"C:\\Dados\\VENDRINO.FDB\"");
  // Setting the text from code does not emit editingFinished, so the signal is raised by hand to
  // run the handler that strips the quotes.
  emit dlg.Edt_DataBase->editingFinished();
  EXPECT_EQ(dlg.Edt_DataBase->text(), "C:\\Dados\\VENDRINO.FDB");
}

}  // namespace

TEST(Driver, TheLocalPathBuildsEveryLocalTableAndStopsAtTheFirstFailingOne) {
  Installation inst;
  const QString dados = QDir(inst.folder).filePath("Dados");
  QDir().mkpath(dados);
  ScriptedPrompts prompts;
  prompts.answers = {true, true};
  DriverEnvironment env = environment(inst, prompts);
  // This name selects the local tables instead of Firebird; they are built in `dados`, apart from
  // the configuration folder.
  env.nomeBanco = "VENDRINO";
  env.caminhoDados = dados;
  DriverOutcome o = runAtualizar(env);
  EXPECT_TRUE(o.ran);
  EXPECT_EQ(prompts.shown.last(), "Atualização Concluída com Sucesso.");
  for (const char* f : {"AUXORDSERV.DB", "COBRA.DB", "COBRA.XG1", "PARAMG.DB", "NIVEIS.DB", "NIVEIS.XG0"})
    EXPECT_TRUE(QFile::exists(QDir(dados).filePath(f))) << f;

  // A table file that is no table stops the update there, named, without the closing message.
  QFile bad(QDir(dados).filePath("COBRA.DB"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Overwrites the table just built with 4096 bytes of x, so the file exists under the right name
  // but has no valid header.
  bad.write(QByteArray(4096, 'x'));
  bad.close();
  // `env` points at this same object, so the new answers reach the second run without rebuilding
  // the environment.
  prompts = {};
  prompts.answers = {true, true};
  o = runAtualizar(env);
  EXPECT_FALSE(o.ran);
  EXPECT_TRUE(o.failed);
  // The error begins with the file name, which tells the user which table stopped the update.
  EXPECT_TRUE(o.error.startsWith("COBRA.DB: ")) << o.error.toStdString();
  EXPECT_NE(prompts.shown.last(), "Atualização Concluída com Sucesso.");
}
