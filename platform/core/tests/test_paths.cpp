#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/core/paths.h"

using namespace vd;

TEST(Paths, ProgramFolderComesFromTheOptionFirst) {
  QTemporaryDir dir;
  QStringList args{"util", "--pasta=" + dir.path(), "--atualizar"};
  takeProgramFolderOption(args);
  EXPECT_EQ(args, (QStringList{"util", "--atualizar"}));
  EXPECT_EQ(programFolder(), dir.path());
  EXPECT_EQ(programFile("ConfigBanco.ini"), dir.path() + "/ConfigBanco.ini");
  setProgramFolder({});
}

TEST(Paths, MapsWindowsPathsUnderTheDrivesRoot) {
  QTemporaryDir dir;
  setProgramFolder(dir.path());
  qunsetenv("VENDRINO_DRIVES");
  EXPECT_EQ(mapWindowsPath("C:\\Vendrino\\Dados\\"), dir.path() + "/drives/C/Vendrino/Dados");
  EXPECT_EQ(mapWindowsPath("d:"), dir.path() + "/drives/D");
  EXPECT_EQ(mapWindowsPath("Bancos\\ConfigBanco.ini"), dir.path() + "/Bancos/ConfigBanco.ini");
  EXPECT_EQ(mapWindowsPath("/var/lib/x"), "/var/lib/x");
  setProgramFolder({});
}

TEST(Paths, AtomicWriteReplacesWholeFilesAndCanBeOwnerOnly) {
  QTemporaryDir dir;
  QString path = dir.filePath("LOG.TXT");
  writeFileAtomic(path, "um");
  writeFileAtomic(path, "dois", true);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("dois"));
  EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  EXPECT_THROW(writeFileAtomic(dir.filePath("nope/x"), "a"), std::runtime_error);
}
