// Backups and restores through the server's own tool against a private Firebird server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fdbbackup/backupjob.h"
#include "fdbbackup/backuprun.h"
#include "fdbbackup/tests/serverfixture.h"
#include "platform/core/inifile.h"
#include "platform/core/process.h"

namespace vd::fdbbackup {
namespace {

// The rows are deleted between the backup and the restore, so the count of 2 at the end can come
// from nothing but the restored file. Both runs use the same settings and a fixed time, which
// makes each file name and log line predictable.
TEST_F(ServerBackup, BackupIsCheckedAndRestoreBringsTheRowsBack) {
  const Settings s = settings();
  ASSERT_EQ(s.bancoVendrino, serverFile("VENDRINO.FDB"));
  // The time handed in, 17 December 2026 at 03:05, gives the stamp 17-12-2026_03_05 in both file
  // names; the two databases go to separate subfolders under different prefixes.
  const RunReport backup = runBackup(folder_.path(), s, now_);
  ASSERT_TRUE(backup.ok) << backup.lines.join('\n').toStdString();
  EXPECT_EQ(filesIn("BACKUP/VENDRINO"), QStringList{"VENDRINO_17-12-2026_03_05.fbk"});
  EXPECT_EQ(filesIn("BACKUP/BANCOS"), QStringList{"VENDRINOBANCOS_17-12-2026_03_05.fbk"});
  EXPECT_EQ(backup.lines.last(), "Backup completo em 17-12-2026 03_05");

  openFirebird(server_.params("VENDRINO.FDB"))->execSQL("DELETE FROM T");
  ASSERT_EQ(rowsOf("VENDRINO.FDB"), 0);
  const QString fbk = folder_.filePath("BACKUP/VENDRINO/VENDRINO_17-12-2026_03_05.fbk");
  // One minute later than the backup, so the restore's stamp, 03_06, can't be confused with the
  // backup's 03_05.
  const RunReport restore = runRestore(folder_.path(), s, fbk, serverFile("VENDRINO.FDB"), now_.addSecs(60));
  ASSERT_TRUE(restore.ok) << restore.lines.join('\n').toStdString();
  EXPECT_EQ(rowsOf("VENDRINO.FDB"), 2);
  // A restore that succeeds leaves a second database file beside the live one, stamped with the
  // restore's minute; the failed restore below must leave none.
  EXPECT_TRUE(QFile::exists(QDir(server_.folder()).filePath("VENDRINO_17-12-2026_03_06.FDB")));
  EXPECT_EQ(IniFile(folder_.filePath("config.ini")).readString("RESTAURACAO", "UltimaRest"), "17-12-2026_03_06");
  // Both runs are in the run log, and the password is not.
  QFile log(folder_.filePath(kRunLog));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray logged = log.readAll();
  EXPECT_TRUE(logged.contains("17/12/2026 03:05:00 Backup completo em 17-12-2026 03_05\r\n")) << logged.data();
  // The bytes e7 and e3 are ç and ã in a one-byte Windows code page. UTF-8 would need two bytes
  // for each, so this also pins the encoding of the log.
  EXPECT_TRUE(logged.contains("17/12/2026 03:06:00 Data ultima restaura\xe7\xe3o: 17-12-2026_03_06\r\n"));
  EXPECT_FALSE(logged.contains(server_.password().toUtf8()));
}

TEST_F(ServerBackup, FailedRestoreLeavesTheLiveDatabaseInPlace) {
  // A file of 4096 equal bytes exists and can be opened but holds no backup, so the failure has to
  // come from the restore itself.
  const QString bad = folder_.write("estragado.fbk", QByteArray(4096, 'x'));
  // Taken before the attempt and compared afterwards, this list shows that no database file was
  // added, renamed or lost.
  const QStringList before = QDir(server_.folder()).entryList({"*.FDB"}, QDir::Files, QDir::Name);
  const RunReport r = runRestore(folder_.path(), settings(), bad, serverFile("VENDRINO.FDB"), now_);
  EXPECT_FALSE(r.ok);
  QFile log(folder_.filePath(kRunLog));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("o banco de dados continua como estava."));
  EXPECT_EQ(r.lines.first(), QString::fromUtf8("A restauração não foi feita; o banco de dados continua como estava."));
  EXPECT_EQ(QDir(server_.folder()).entryList({"*.FDB"}, QDir::Files, QDir::Name), before);
  EXPECT_EQ(rowsOf("VENDRINO.FDB"), 2);
  EXPECT_TRUE(IniFile(folder_.filePath("config.ini")).readString("RESTAURACAO", "UltimaRest").isEmpty());
}

TEST_F(ServerBackup, RefusedBackupKeepsNoFile) {
  // The wrong password has to be stored before settings() is called below, because settings()
  // reads the files anew at each call.
  IniFile(folder_.filePath("ConfigBanco.ini")).writeString("VENDRINOfb", "Password", "errada");
  const RunReport r = runBackup(folder_.path(), settings(), now_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(filesIn("BACKUP/VENDRINO").isEmpty());
  EXPECT_TRUE(filesIn("BACKUP/BANCOS").isEmpty());
}

TEST_F(ServerBackup, SecondRunInTheSameMinuteMakesOnlyMissingCopies) {
  const QString copies = folder_.filePath("copias");
  QDir().mkpath(copies);
  IniFile config(folder_.filePath("config.ini"));
  config.writeString("BANCO", "DestinoAlt1", copies);
  config.writeString("BANCO", "CaminhoAlternativo", "TRUE");
  // The first run must make the copy, or the check that the second run spares it would prove
  // nothing.
  ASSERT_TRUE(runBackup(folder_.path(), settings(), now_).ok);
  const QString copy = QDir(copies).filePath("VENDRINO_17-12-2026_03_05.fbk");
  ASSERT_TRUE(QFile::exists(copy));
  // The copy is swapped for a file with the same name and other content. Had the second run copied
  // again, "mine" would be gone.
  QFile::remove(copy);
  folder_.write("copias/VENDRINO_17-12-2026_03_05.fbk", "mine");

  const RunReport again = runBackup(folder_.path(), settings(), now_);
  EXPECT_TRUE(again.ok);
  EXPECT_TRUE(again.lines.first().startsWith(QString::fromUtf8("Backup VENDRINO.FDB deste minuto já existe")));
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "mine");  // never replaced
}

TEST_F(ServerBackup, ProgramRunByUtilClearsTheAutomaticRequest) {
  IniFile(folder_.filePath("config.ini")).writeString("BANCO", "Automatico", "FALSE");  // any text asks
  RunOptions o;
  o.captureOutput = true;
  // The real program runs as its own process and isn't given now_, so the stamp in its file name
  // is unknown and the test counts files instead of naming them.
  const ProcessResult r = runAndWait(VD_FDBBACKUP_EXE, {"--pasta=" + folder_.path(), "True"}, folder_.path(), o);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
  EXPECT_EQ(filesIn("BACKUP/VENDRINO").size(), 1);
  EXPECT_TRUE(IniFile(folder_.filePath("config.ini")).readString("BANCO", "Automatico").isEmpty());
}

TEST(Gbak, PasswordTravelsInTheEnvironmentOnly) {
  test::TempProgramFolder bin;
  // A stand-in tool that records what it was given.
  const QString tool = bin.write("gbak",
                                 "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\n"
                                 "echo \"$ISC_PASSWORD\" > \"$(dirname \"$0\")/env\"\nexit 0\n");
  // The script is started as a program, which needs the owner's execute permission.
  QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const ToolResult r = Gbak(bin.path(), "SYSDBA", "s3cr3t").backup("/dados/X.FDB", "/tmp/x.fbk");
  EXPECT_TRUE(r.ok);
  QFile args(bin.filePath("args")), env(bin.filePath("env"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly) && env.open(QIODevice::ReadOnly));
  // The shell's echo joins the arguments with single spaces and ends with a line break, hence the
  // trim. Comparing the whole line proves that no further argument, such as the password, was
  // passed.
  EXPECT_EQ(args.readAll().trimmed(), "-b -v -ig /dados/X.FDB /tmp/x.fbk -user SYSDBA");
  EXPECT_EQ(env.readAll().trimmed(), "s3cr3t");
}

TEST(BackupPaths, LocalFileAndStamp) {
  EXPECT_EQ(localFileOf("localhost:/dados/X.FDB"), "/dados/X.FDB");
  EXPECT_EQ(localFileOf("127.0.0.1/3051:/dados/X.FDB"), "/dados/X.FDB");
  EXPECT_EQ(localFileOf("localhost/3050:/dados/X.FDB"), "/dados/X.FDB");
  EXPECT_EQ(localFileOf("servidor:/dados/X.FDB"), "servidor:/dados/X.FDB");
  EXPECT_EQ(localFileOf("/dados/X.FDB"), "/dados/X.FDB");
  // Day and month come first with two digits and the hour runs to 24: 2 January 2026 at 13:04
  // becomes 02-01-2026_13_04.
  EXPECT_EQ(timeStamp(QDateTime(QDate(2026, 1, 2), QTime(13, 4))), "02-01-2026_13_04");
}

}  // namespace
}  // namespace vd::fdbbackup
