/*
 * Checks the functions that write and read the connection settings kept as ini files in an
 * installation folder. The save tests compare the exact bytes on disk and then load the same
 * folder through the readers, so both directions must agree on sections and keys. The reader tests
 * put their own ini files in place first. Each test has its own temporary folder, and the last one
 * also sets an environment variable that it has to clear again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/cp1252.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "shared/connfiles.h"

using namespace vd::connfiles;

namespace {

// Raw bytes, so that line endings and the one-byte accents can be compared. A file that does not
// open gives an empty array, and the comparison then fails instead of the test crashing.
QByteArray bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ConnFiles, FirebirdSaveWritesTheThreeFilesKeyByKey) {
  QTemporaryDir dir;
  // Keys of other sections survive.
  vd::IniFile(dir.filePath("ConfigBanco.ini")).writeString("SCRIPT", "MIXFISCAL", "True");
  FirebirdSettings s;
  s.computador = "localhost";
  s.caminhoBanco = "C:\\Dados\\VENDRINO.FDB";
  s.user = "SYSDBA";
  s.password = "segredo";
  s.place = "Servidor";
  writeConfigBancoFirebird(dir.path(), s);
  writeDbxDrivers(dir.path());
  writeDbxConnections(dir.path(), s);

  const QByteArray cfg = bytes(dir.filePath("ConfigBanco.ini"));
  EXPECT_TRUE(cfg.contains("[SCRIPT]\r\nMIXFISCAL=True\r\n"));
  EXPECT_TRUE(cfg.contains("[BANCO]\r\nNome=VENDRINOfb\r\n"));
  // The section is matched as one run of text, so key order and CRLF count too. DataBase is
  // Computador and CaminhoBanco joined by a colon: localhost plus C:\Dados\VENDRINO.FDB. The two
  // escaped bytes are ç and ã in Windows-1252; UTF-8 would take two bytes for each.
  EXPECT_TRUE(
      cfg.contains("[VENDRINOfb]\r\nComputador=localhost\r\nCaminhoBanco=C:\\Dados\\VENDRINO.FDB\r\n"
                   "DataBase=localhost:C:\\Dados\\VENDRINO.FDB\r\nUser_Name=SYSDBA\r\nPassword=segredo\r\n"
                   "Servidor/Esta\xe7\xe3o=Servidor\r\nCaminhoApp=\r\n"))
      << cfg.toStdString();
  EXPECT_EQ(
      bytes(dir.filePath("dbxconnections.ini")),
      QByteArray("[VENDRINO]\r\nDatabase=localhost:C:\\Dados\\VENDRINO.FDB\r\nUser_Name=SYSDBA\r\nPassword=segredo\r\n"
                 "SQLDialect=3\r\nDriverName=Interbase\r\nBlobSize=-1\r\nCommitRetain=False\r\nWaitOnLocks=True\r\n"
                 "LocaleCode=0000\r\nInterbase TransIsolation=ReadCommited\r\nTrim Char=True\r\n"));
  // writeDbxDrivers is given only the folder, so the user and password here are the driver's own
  // defaults and not those in s.
  EXPECT_EQ(
      bytes(dir.filePath("dbxdrivers.ini")),
      QByteArray("[Installed Drivers]\r\nInterbase=1\r\n\r\n[Interbase]\r\nGetDriverFunc=getSQLDriverINTERBASE\r\n"
                 "LibraryName=dbexpint.dll\r\nVendorLib=gds32.dll\r\nDatabase=database.gdb\r\nRoleName=RoleName\r\n"
                 "User_Name=SYSDBA\r\nPassword=tollbrick\r\nServerCharSet=\r\nSQLDialect=3\r\nBlobSize=-1\r\n"
                 "CommitRetain=False\r\nWaitOnLocks=True\r\nErrorResourceFile=\r\nLocaleCode=0000\r\n"
                 "Interbase TransIsolation=ReadCommited\r\nTrim Char=False\r\n"));

  const UtilConfig c = readConfigBanco(dir.path());
  EXPECT_EQ(c.nomeBanco, "VENDRINOfb");
  EXPECT_EQ(c.senha, "segredo");
  EXPECT_EQ(c.mixFiscal, "True");
  // The values shown to the user never carry the password.
  const QStringList shown = connectionParameterValues(dir.path());
  // QStringList::contains compares whole items, so no listed value may equal the password. The
  // next check proves that the list was really filled.
  EXPECT_FALSE(shown.contains("segredo"));
  EXPECT_TRUE(shown.contains("ReadCommited"));
}

TEST(ConnFiles, DriverPasswordComesFromUtilSettings) {
  QTemporaryDir dir;
  // This entry must exist before writeDbxDrivers runs; its value then replaces the default
  // password in the [Interbase] section.
  vd::IniFile(dir.filePath("Util.ini")).writeString("DBXDRIVERS", "Password", "outra");
  writeDbxDrivers(dir.path());
  EXPECT_EQ(vd::IniFile(dir.filePath("dbxdrivers.ini")).readString("Interbase", "Password"), "outra");
}

TEST(ConnFiles, ParadoxSaveAndKindRules) {
  QTemporaryDir dir;
  vd::IniFile(dir.filePath("ConfigBanco.ini")).writeString("SCRIPT", "MIXFISCAL", "True");
  ParadoxSettings p;
  p.caminho = "C:\\Dados";
  p.netDir = "C:\\Net";
  p.place = "qualquer";
  writeConfigBancoParadox(dir.path(), p);
  vd::IniFile ini(dir.filePath("ConfigBanco.ini"));
  // p.place is set, yet no such key may appear in the Paradox section.
  EXPECT_FALSE(ini.valueExists("VENDRINOpdx", "Servidor/Estação"));
  EXPECT_TRUE(ini.valueExists("VENDRINOpdx", "SharedMemLocation"));
  EXPECT_FALSE(ini.sectionExists("Alias"));
  const UtilConfig c = readConfigBanco(dir.path());
  EXPECT_EQ(c.nomeBanco, "VENDRINOpdx");
  // MIXFISCAL was put in the file above, so the empty value comes from the reader skipping it when
  // the bank is VENDRINOpdx.
  EXPECT_EQ(c.mixFiscal, QString()) << "Paradox reads no Firebird keys";
  EXPECT_FALSE(QFile::exists(dir.filePath("dbxconnections.ini")));
}

TEST(ConnFiles, EmbeddedDefaultPointsAtTheInstallationFolder) {
  QTemporaryDir dir;
  // The inst folder does not exist yet, so configureEmbedded has to create it before it writes the
  // files.
  configureEmbedded(dir.filePath("inst"));
  const auto c = readDbxConnections(dir.filePath("inst"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->database, QDir(dir.filePath("inst")).absoluteFilePath("VENDRINO.FDB"));
  EXPECT_EQ(c->user, "SYSDBA");
  EXPECT_TRUE(c->password.isEmpty());
  EXPECT_TRUE(QFile::exists(dir.filePath("inst/dbxdrivers.ini")));
  EXPECT_EQ(readConfigBanco(dir.filePath("inst")).nomeBanco, "VENDRINOfb");
}

TEST(ConnFiles, EveryProgramReadsTheSameConnection) {
  QTemporaryDir dir;
  vd::IniFile(dir.filePath("ConfigBanco.ini")).writeString("VENDRINOfb", "User_Name", "CAIXA");
  vd::IniFile(dir.filePath("ConfigBanco.ini")).writeString("VENDRINOfb", "Password", "s3");
  vd::IniFile dbx(dir.filePath("dbxconnections.ini"));
  // A decoy: a reader that took the first section would return this path.
  dbx.writeString("Outra", "Database", "/nao/e/esta.fdb");
  dbx.writeString("Vendrino", "Database", "VENDRINO.FDB");  // section names match without case
  dbx.writeString("VendrinoBancos", "Database", "servidor:/dados/BANCOS.FDB");

  const FirebirdLogin login = readFirebirdLogin(dir.path());
  EXPECT_EQ(login.user, "CAIXA");
  EXPECT_EQ(login.password, "s3");
  EXPECT_EQ(readDbxConnections(dir.path())->database, "VENDRINO.FDB");
  // The second argument picks another section of the same file, here VendrinoBancos.
  EXPECT_EQ(readDbxConnections(dir.path(), kDbxBanks)->database, "servidor:/dados/BANCOS.FDB");
  EXPECT_FALSE(readDbxConnections(dir.filePath("vazia")).has_value());
}

TEST(ConnFiles, DatabaseLocationForThisComputer) {
  QTemporaryDir dir;
  // mapWindowsPath places drive letters under this folder. The variable belongs to the whole
  // process, hence the unset at the end.
  qputenv("VENDRINO_DRIVES", QFile::encodeName(dir.filePath("drives")));
  const struct {
    QString written, expected;
  } cases[] = {
      {"VENDRINO.FDB", dir.filePath("VENDRINO.FDB")},                              // bare name: in the installation
      {"dados/VENDRINO.FDB", dir.filePath("dados/VENDRINO.FDB")},                  // relative path: the same
      {"/srv/VENDRINO.FDB", "/srv/VENDRINO.FDB"},                                  // absolute path: as written
      {"servidor:/srv/VENDRINO.FDB", "servidor:/srv/VENDRINO.FDB"},                // a server: as written
      {"servidor:C:\\Dados\\V.FDB", "servidor:C:\\Dados\\V.FDB"},                  // a Windows server keeps its path
      {"C:\\Dados\\VENDRINO.FDB", vd::mapWindowsPath("C:\\Dados\\VENDRINO.FDB")},  // a drive: mapped here
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(databaseLocation(c.written, dir.path()), c.expected) << c.written.toStdString();
  // The expected value of the drive case comes from mapWindowsPath itself, so this ties it to the
  // test's own folder.
  EXPECT_TRUE(vd::mapWindowsPath("C:\\Dados\\VENDRINO.FDB").startsWith(dir.filePath("drives")));
  qunsetenv("VENDRINO_DRIVES");
}

}  // namespace
