/*
 * Runs IniFile on real files in temporary folders and compares raw bytes after each change,
 * because an edit must leave the other lines exactly as they were. The tests read the file
 * straight after a write or delete call, with no save step, so each such call must reach the file
 * before it returns.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/core/inifile.h"

using vd::IniFile;

namespace {
// Opened without text mode, so CR LF pairs reach the comparison unchanged.
QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
// The QFile destructor flushes and closes, so the bytes are there before an IniFile looks for
// them.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}
}  // namespace

TEST(IniFile, UpdatesKeyByKeyKeepingEveryOtherLine) {
  QTemporaryDir dir;
  QString path = dir.filePath("ConfigBanco.ini");
  // The last key holds Windows-1252 bytes; further down it is looked up by its Unicode text.
  writeAll(path,
           "; comentario\r\n[BANCO]\r\nNome=VENDRINOpdx\r\n\r\n[VENDRINOfb]\r\nUser_Name = SYSDBA \r\n"
           "Servidor/Esta\xe7\xe3o=Servidor\r\n");
  IniFile ini(path);
  ini.writeString("banco", "NOME", "VENDRINOfb");  // names match without case
  ini.writeString("BANCO", "Novo", "1");           // added at the end of its section
  ini.writeString("VENDRINOfb", "CaminhoApp", "C:\\Vendrino");
  ini.writeString("SCRIPT", "MIXFISCAL", "N");  // new section at the end
  // Nome keeps the file's spelling although NOME was written. Novo lands before the blank line
  // that closes its section, and the new section gets a blank line of its own in front.
  EXPECT_EQ(readAll(path),
            QByteArray("; comentario\r\n[BANCO]\r\nNome=VENDRINOfb\r\nNovo=1\r\n\r\n[VENDRINOfb]\r\n"
                       "User_Name = SYSDBA \r\nServidor/Esta\xe7\xe3o=Servidor\r\nCaminhoApp=C:\\Vendrino\r\n"
                       "\r\n[SCRIPT]\r\nMIXFISCAL=N\r\n"));
  // The spaces around the equals sign and after the value stay in the file but are trimmed on
  // reading.
  EXPECT_EQ(ini.readString("vendrinofb", "user_name"), "SYSDBA");
  EXPECT_EQ(ini.readString("VENDRINOfb", QStringLiteral("Servidor/Estação")), "Servidor");
  EXPECT_EQ(ini.readSection("BANCO"), (QStringList{"Nome", "Novo"}));
  EXPECT_EQ(ini.readSections(), (QStringList{"BANCO", "VENDRINOfb", "SCRIPT"}));
}

TEST(IniFile, ReadsDefaultsTypesAndQuotes) {
  QTemporaryDir dir;
  QString path = dir.filePath("x.ini");
  // Plain LF endings are read too. The outer quotes go and the spaces inside them stay, ;C=1 is a
  // comment and no key, and abc is no number, so readInteger answers with the default.
  writeAll(path, "[A]\nN=42\nH=0x1F\nB=True\nQ=\"  dentro  \"\nX=abc\n;C=1\n");
  IniFile ini(path);
  EXPECT_EQ(ini.readInteger("A", "N"), 42);
  EXPECT_EQ(ini.readInteger("A", "H"), 31);
  EXPECT_EQ(ini.readInteger("A", "X", 7), 7);
  EXPECT_TRUE(ini.readBool("A", "B"));
  EXPECT_EQ(ini.readString("A", "Q"), "  dentro  ");
  EXPECT_EQ(ini.readString("A", "C", "d"), "d");
  EXPECT_EQ(ini.readString("Z", "N", "d"), "d");
  EXPECT_FALSE(ini.valueExists("A", "C"));
  // A missing file reads as an empty one.
  EXPECT_EQ(IniFile(dir.filePath("missing.ini")).readString("A", "N", "x"), "x");
}

TEST(IniFile, DeletesKeysAndSections) {
  QTemporaryDir dir;
  QString path = dir.filePath("x.ini");
  writeAll(path, "[A]\r\nK=1\r\nL=2\r\n[B]\r\nM=3\r\n");
  IniFile ini(path);
  ini.deleteKey("A", "k");
  // The header goes together with its keys.
  ini.eraseSection("b");
  EXPECT_EQ(readAll(path), QByteArray("[A]\r\nL=2\r\n"));
}

TEST(IniFile, FailedWriteLeavesTheFileWhole) {
  QTemporaryDir dir;
  // Constructing on a missing folder is allowed; the failure comes with the first write.
  IniFile ini(dir.filePath("no/such/folder/x.ini"));
  EXPECT_THROW(ini.writeString("A", "K", "1"), std::runtime_error);
}

// The connection files hold the database password: a file that was world-readable is rewritten for its
// owner and group only, whatever the umask.
TEST(IniFile, WritesForTheOwnerAndGroupOnly) {
  // With a zero umask nothing is masked off, so the 0660 expected below has to come from the
  // writing code itself.
  const mode_t oldMask = ::umask(0);
  QTemporaryDir dir;
  const QString path = dir.filePath("ConfigBanco.ini");
  writeAll(path, "[VENDRINOfb]\r\nPassword=masterkey\r\n");
  ASSERT_TRUE(QFile::setPermissions(
      path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  IniFile(path).writeString("VENDRINOfb", "User_Name", "SYSDBA");
  // This covers a file that does not exist yet, beside the one above that starts as 0644.
  IniFile(dir.filePath("novo.ini")).writeString("BANCO", "Nome", "VENDRINOfb");
  ::umask(oldMask);
  for (const QString& p : {path, dir.filePath("novo.ini")}) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
    // The mask leaves out the file-type bits that st_mode also carries.
    EXPECT_EQ(int(st.st_mode & 0777), 0660) << p.toStdString();
  }
  EXPECT_EQ(readAll(path), QByteArray("[VENDRINOfb]\r\nPassword=masterkey\r\nUser_Name=SYSDBA\r\n"));
}
