// FdbBackup's window on the offscreen platform against a private Firebird server on 127.0.0.1: activation
// checks, the schedule, the backup on request and the automatic one util asks for, and the restore.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "fdbbackup/principal.h"
#include "fdbbackup/tests/serverfixture.h"
#include "platform/core/clock.h"
#include "util/prompts.h"
#include "util/tests/qtapp.h"

namespace vd::fdbbackup {
namespace {

// Adds to the server fixture what a window needs: a Qt application, scripted answers in place of
// dialogs, and a clock the tests move by hand. The tests call the window's handlers directly, so
// none of them waits for a real timer.
class BackupWindow : public ServerBackup {
 protected:
  void SetUp() override {
    util::test::app();
    ServerBackup::SetUp();
    // A skip inside the base SetUp returns from that function alone, so without this check the
    // setup would go on without a server.
    if (IsSkipped()) return;
    // The window reports a missing skin while it is being built; with this file in place the lists
    // of shown messages start empty.
    folder_.write("Skins/Discoteca.SKN", "skin");
    setClock(clock_);
  }
  void TearDown() override {
    // The clock is global to the process, so it is reset before the next test runs.
    setClock(nullptr);
    ServerBackup::TearDown();
  }
  std::unique_ptr<TFPrincipal> window(const QString& argument = {}) {
    return std::make_unique<TFPrincipal>(folder_.path(), argument, prompts_);
  }
  QString config(const char* section, const char* key) const {
    return IniFile(folder_.filePath("config.ini")).readString(section, key);
  }

  util::ScriptedPrompts prompts_;
  // Initialised from the base class's now_, which is already constructed at this point. The same
  // object is installed by setClock, so clock_->set changes the time the window sees.
  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(now_);
};

TEST_F(BackupWindow, ActivationRefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(TFPrincipal&)> change;
    const char* message;
  };
  // Each case starts from a window that could be activated and spoils one thing, so the message it
  // expects has one possible cause.
  const Case cases[] = {
      {"no password", [](TFPrincipal& w) { w.EdtSenha->clear(); }, "Insira o usuario e senha do Banco."},
      {"no BIN folder", [](TFPrincipal& w) { w.EdtFirebird->setText("/nao/existe"); },
       "O caminho para pasta BIN do Firebird não existe."},
      {"no time", [](TFPrincipal& w) { w.EdtHora->clear(); }, "É preciso adicionar pelo menos um horario para backup."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The prompts object is shared by the three windows, so messages of the previous case have to
    // go first.
    prompts_.shown.clear();
    auto w = window();
    // A valid time keeps the first two cases from being refused for lack of one; the third case
    // clears it again.
    w->EdtHora->setText("03:05");
    c.change(*w);
    w->BtnAtivarClick();
    EXPECT_EQ(prompts_.shown, QStringList{QString::fromUtf8(c.message)});
    EXPECT_FALSE(w->scheduleActive());
    EXPECT_EQ(w->BtnAtivar->text(), "Ativar Backup");
    // The checks have to come before any writing: a refused activation doesn't even create the
    // file.
    EXPECT_FALSE(QFile::exists(folder_.filePath("config.ini")));
  }
}

TEST_F(BackupWindow, MissingAliasIsAMissingDatabase) {
  util::AliasRegistry(folder_.filePath("Aliases.ini")).remove("Admin");
  auto w = window();
  w->EdtHora->setText("03:05");
  w->BtnAtivarClick();
  EXPECT_EQ(prompts_.shown,
            QStringList{QString::fromUtf8("O banco configurado no Alias Admin não se encontra no diretório.")});
}

// Showing the window and pressing the button follow different rules: showing looks at the first
// box, while the button is content with a time in a later one.
TEST_F(BackupWindow, ShowingTurnsTheScheduleOnOnlyWithAFirstTime) {
  IniFile ini(folder_.filePath("config.ini"));
  ini.writeString("BANCO", "Hora", "  :  ");
  ini.writeString("BANCO", "Hora3", "22:10");
  auto w = window();
  w->FormShow();
  EXPECT_FALSE(w->scheduleActive()) << "the first box is empty";
  w->BtnAtivarClick();  // but the button accepts the third time
  EXPECT_TRUE(w->scheduleActive());
  // isVisibleTo tells whether the widget would be seen if the window were, so it works although
  // the window itself is never put on screen.
  EXPECT_TRUE(w->ShapeVerde->isVisibleTo(w.get()));
  EXPECT_FALSE(w->ShapeVermelho->isVisibleTo(w.get()));
  // The raw bytes are read because the spaces of the mask and the line ending are part of what is
  // checked.
  QFile file(folder_.filePath("config.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("Hora=  :  \r\n")) << "an empty box is kept as its mask";
  EXPECT_EQ(config("BANCO", "Hora3"), "22:10");
  EXPECT_EQ(config("BANCO", "Usuario"), server_.user());
  EXPECT_EQ(config("BANCO", "CaminhoAlternativo"), "FALSE");
  // The same button turns the schedule off again and gets its first caption back.
  w->BtnAtivarClick();
  EXPECT_FALSE(w->scheduleActive());
  EXPECT_EQ(w->BtnAtivar->text(), "Ativar Backup");

  ini.writeString("BANCO", "Hora", "07:00");
  // A second window picks up the changed Hora and becomes active by being shown, with no click.
  auto again = window();
  again->FormShow();
  EXPECT_TRUE(again->scheduleActive());
  // The prompts are shared, so this covers both windows: neither turning the schedule on nor off
  // showed a message.
  EXPECT_TRUE(prompts_.shown.isEmpty()) << prompts_.shown.join('\n').toStdString();
}

TEST_F(BackupWindow, ActivationNeedsTheServerToAnswer) {
  // Activation tests the connection described in dbxconnections.ini, not the password box, which
  // still holds the right one from ConfigBanco.ini.
  IniFile(folder_.filePath("dbxconnections.ini")).writeString("VENDRINO", "Password", "errada");
  auto w = window();
  w->EdtHora->setText("03:05");
  w->BtnAtivarClick();
  EXPECT_FALSE(w->scheduleActive());
  ASSERT_EQ(prompts_.errors.size(), 1);
  EXPECT_FALSE(QFile::exists(folder_.filePath("config.ini")));
}

// The timer's handler is called by hand at three moments: 03:03, which no box holds, 03:05, which
// the second box holds, and 03:05:15, still in that minute.
TEST_F(BackupWindow, ScheduleBacksUpOnceInItsMinute) {
  auto w = window();
  w->EdtHora->setText("03:04");
  w->EdtHora2->setText("03:05");
  w->BtnAtivarClick();
  ASSERT_TRUE(w->scheduleActive());
  clock_->set(now_.addSecs(-120));  // 03:03: no box holds it
  w->TTempoVerificaDorTimer();
  EXPECT_TRUE(filesIn("BACKUP/VENDRINO").isEmpty());

  clock_->set(now_);
  w->TTempoVerificaDorTimer();
  EXPECT_EQ(filesIn("BACKUP/VENDRINO"), QStringList{"VENDRINO_17-12-2026_03_05.fbk"});
  EXPECT_EQ(filesIn("BACKUP/BANCOS"), QStringList{"VENDRINOBANCOS_17-12-2026_03_05.fbk"});
  EXPECT_EQ(w->StatusPanel->text(), "Backup completo em 17-12-2026 03_05");
  EXPECT_TRUE(w->TTempoVerificaDor->isActive()) << "the schedule goes on after its backup";

  clock_->set(now_.addSecs(15));
  // A tick that falls in the same minute again finds the file of that minute and keeps it; the log
  // says so and no error is raised.
  w->TTempoVerificaDorTimer();  // the same minute again: nothing made twice
  EXPECT_EQ(filesIn("BACKUP/VENDRINO").size(), 1);
  EXPECT_TRUE(w->MmoLog->toPlainText().contains(QString::fromUtf8("deste minuto já existe")));
  EXPECT_TRUE(prompts_.errors.isEmpty());
}

// The argument "True" together with a text in Automatico makes showing the window run the backup
// by itself. The two questions must come in this order, and the request is cleared once the backup
// is done.
TEST_F(BackupWindow, AutomaticBackupAsksTwiceAndEnds) {
  IniFile(folder_.filePath("config.ini")).writeString("BANCO", "Automatico", "FALSE");  // any text asks
  auto w = window("True");
  w->EdtHora->setText("03:05");
  prompts_.answers = {true, true};
  w->FormShow();
  EXPECT_TRUE(w->automaticMode());
  EXPECT_EQ(prompts_.asked,
            (QStringList{
                QString::fromUtf8("Deseja realmente fazer Backup?, lembrando que deve ser executado no servidor."),
                QString::fromUtf8("Certifique-se que está configurado corretamento o Utilitário Backup Firebird.")}));
  EXPECT_EQ(prompts_.shown, QStringList{QString::fromUtf8("Atualização de tabelas concluída com sucesso.")});
  // The window records that it has ended and its exit code instead of stopping the process, so the
  // test can read both.
  EXPECT_TRUE(w->ended());
  EXPECT_EQ(w->exitCode(), 0);
  EXPECT_EQ(filesIn("BACKUP/VENDRINO").size(), 1);
  EXPECT_TRUE(config("BANCO", "Automatico").isEmpty());
}

TEST_F(BackupWindow, AutomaticBackupThatFailsIsNotReportedAsDone) {
  IniFile(folder_.filePath("config.ini")).writeString("BANCO", "Automatico", "TRUE");
  auto w = window("True");
  w->EdtHora->setText("03:05");
  prompts_.answers = {true, true};
  // The server answers the activation, then the backup tool is given a password the server refuses.
  w->EdtSenha->setText("errada");
  w->FormShow();
  EXPECT_TRUE(prompts_.shown.isEmpty()) << prompts_.shown.join('\n').toStdString();
  ASSERT_EQ(prompts_.errors.size(), 1);
  EXPECT_TRUE(prompts_.errors.first().contains(QString::fromUtf8("não foi feito")));
  EXPECT_TRUE(w->ended());
  EXPECT_EQ(w->exitCode(), 1);
  EXPECT_TRUE(filesIn("BACKUP/VENDRINO").isEmpty());
  // "Backup completo" is 15 characters long, so this compares just the start of the status and
  // leaves out the date.
  EXPECT_NE(w->StatusPanel->text().left(15), "Backup completo");
}

TEST_F(BackupWindow, DecliningTheBackupEndsOnlyWhenUtilAskedWithTrue) {
  // The three arguments differ in one result: a declined backup closes the program for "True" and
  // leaves it open for "False" and for no argument.
  for (const char* argument : {"True", "False", ""}) {
    SCOPED_TRACE(argument);
    auto w = window(argument);
    w->EdtHora->setText("03:05");
    prompts_.answers = {false};
    w->BtnFazBackClick();
    EXPECT_EQ(w->ended(), QString(argument) == "True");
    EXPECT_TRUE(filesIn("BACKUP/VENDRINO").isEmpty());
  }
}

TEST_F(BackupWindow, BackupOnRequestMakesTheCopies) {
  const QString copies = folder_.filePath("copias");
  QDir().mkpath(copies);
  auto w = window();
  w->EdtHora->setText("03:05");
  // click() acts like the user's mouse and fires the box's signals, which make the group of
  // destination boxes visible.
  w->chkCamAlt->click();
  EXPECT_TRUE(w->GrpCaminhos->isVisibleTo(w.get()));
  // Just the box for the Bancos copy is filled, so one file is expected in the folder although
  // both databases are backed up.
  w->EdtDestinoAltB1->setText(copies);
  prompts_.answers = {true};
  w->BtnFazBackClick();
  EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join('\n').toStdString();
  EXPECT_EQ(QDir(copies).entryList(QDir::Files), QStringList{"VENDRINOBANCOS_17-12-2026_03_05.fbk"});
  EXPECT_EQ(config("BANCO", "DestinoAltB1"), copies);
  EXPECT_EQ(config("BANCO", "CaminhoAlternativo"), "TRUE");
  EXPECT_FALSE(w->ended());
}

// Goes through one whole round: a backup, lost rows, a restore refused while the schedule runs,
// and the same restore accepted after it.
TEST_F(BackupWindow, RestoreFromTheWindow) {
  auto w = window();
  w->EdtHora->setText("03:05");
  prompts_.answers = {true};
  w->BtnFazBackClick();
  ASSERT_EQ(filesIn("BACKUP/VENDRINO").size(), 1);
  openFirebird(server_.params("VENDRINO.FDB"))->execSQL("DELETE FROM T");

  // Restoring while the schedule runs is refused and the schedule turned off.
  w->EdtBanco->setText(serverFile("VENDRINO.FDB"));
  w->EdtArquivoBackup->setText(folder_.filePath("BACKUP/VENDRINO/VENDRINO_17-12-2026_03_05.fbk"));
  // The backup on request has turned the schedule on although BtnAtivar was not clicked, which
  // sets up the refusal below.
  ASSERT_TRUE(w->scheduleActive());
  prompts_.answers = {true};
  // The first click is refused but turns the schedule off, so the second click further down can go
  // through. The row count still being 0 shows that nothing was restored yet.
  w->Btn1Click();
  EXPECT_EQ(prompts_.shown.last(), QString::fromUtf8("Você não pode realizar uma restauração com o Backup Ativado."));
  EXPECT_FALSE(w->scheduleActive());
  EXPECT_EQ(rowsOf("VENDRINO.FDB"), 0);

  w->MenuRestauracaoClick();
  EXPECT_TRUE(w->PnlRestauracao->isVisibleTo(w.get()));
  EXPECT_FALSE(w->PnlBackup->isVisibleTo(w.get()));
  // The restore gets the stamp 03_06 from the moved clock, apart from the 03_05 of the backup.
  clock_->set(now_.addSecs(60));
  prompts_.answers = {true};
  w->Btn1Click();
  EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join('\n').toStdString();
  EXPECT_EQ(rowsOf("VENDRINO.FDB"), 2);
  EXPECT_EQ(w->LblUltimaRest->text(), QString::fromUtf8("Data ultima restauração: 17-12-2026_03_06"));
  EXPECT_TRUE(w->scheduleActive()) << "the end of a restore turns the schedule on again";
}

TEST_F(BackupWindow, FailedRestoreLeavesTheDatabaseAndSaysSo) {
  const QString bad = folder_.write("estragado.fbk", QByteArray(4096, 'x'));
  auto w = window();
  w->MenuRestauracaoClick();
  w->EdtBanco->setText(serverFile("VENDRINO.FDB"));
  w->EdtArquivoBackup->setText(bad);
  prompts_.answers = {true};
  w->Btn1Click();
  ASSERT_EQ(prompts_.errors.size(), 1);
  EXPECT_TRUE(prompts_.errors.first().startsWith(
      QString::fromUtf8("A restauração não foi feita; o banco de dados continua como estava.")));
  EXPECT_EQ(rowsOf("VENDRINO.FDB"), 2);
  // A restore that succeeds leaves a file named VENDRINO_ and its stamp in this folder, so an
  // empty list means that the failed one left nothing behind.
  EXPECT_EQ(QDir(server_.folder()).entryList({"VENDRINO_*"}, QDir::Files), QStringList());
  EXPECT_TRUE(config("RESTAURACAO", "UltimaRest").isEmpty());
}

// Three clicks reach one step further each: no backup file, no database file, then a refused
// confirmation. The last adds no message, so two are expected.
TEST_F(BackupWindow, RestoreNeedsBothFilesAndAConfirmation) {
  auto w = window();
  w->MenuRestauracaoClick();
  w->Btn1Click();
  w->EdtArquivoBackup->setText("/tmp/x.fbk");
  w->Btn1Click();
  w->EdtBanco->setText(serverFile("VENDRINO.FDB"));
  prompts_.answers = {false};
  w->Btn1Click();
  EXPECT_EQ(prompts_.shown, (QStringList{QString::fromUtf8("Informe um arquivo de backup para restauração"),
                                         QString::fromUtf8("Informe o arquivo do Banco de Daods para restauração")}));
  EXPECT_EQ(rowsOf("VENDRINO.FDB"), 2);
}

TEST_F(BackupWindow, MissingSkinIsReportedAndTheWindowGoesOn) {
  QFile::remove(folder_.filePath("Skins/Discoteca.SKN"));
  auto w = window();
  // The message is there as soon as the window is built, before it is shown. The checks below
  // prove that the rest of the setup, the folders and the user box, was still done.
  EXPECT_EQ(prompts_.shown, QStringList{QString::fromUtf8("Aquivo fundamental para o skin do sistema não encontrado\n"
                                                          "O sistema continuara sua execução normalmente.")});
  EXPECT_TRUE(QDir(folder_.filePath("BACKUP/BANCOS")).exists());
  EXPECT_EQ(w->EdtUsuario->text(), server_.user());
}

}  // namespace
}  // namespace vd::fdbbackup
