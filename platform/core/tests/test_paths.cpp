/*
 * Exercises program-folder lookup, Windows path mapping and whole-file writing on real temporary
 * folders. The program folder and the umask belong to the whole process, so a test that changes
 * them clears or restores them for the tests that follow. Written files are read back, and their
 * mode bits are compared with the access asked for.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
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
  // The drive letter becomes an upper-case folder under drives, backslashes turn into slashes and
  // a trailing one is dropped. A relative path with no drive is taken from the program folder, and
  // an absolute Unix path stays as it is.
  EXPECT_EQ(mapWindowsPath("C:\\Vendrino\\Dados\\"), dir.path() + "/drives/C/Vendrino/Dados");
  EXPECT_EQ(mapWindowsPath("d:"), dir.path() + "/drives/D");
  EXPECT_EQ(mapWindowsPath("Bancos\\ConfigBanco.ini"), dir.path() + "/Bancos/ConfigBanco.ini");
  EXPECT_EQ(mapWindowsPath("/var/lib/x"), "/var/lib/x");
  setProgramFolder({});
}

TEST(Paths, AtomicWriteReplacesWholeFilesWithTheAccessAsked) {
  // A fixed mask makes the expected modes the same on any machine. Under 022 a plain 0660 creation
  // would give 0640, so the Group cases show that the mask does not reduce the access asked for.
  const mode_t oldMask = ::umask(022);
  struct Case {
    FileAccess access;
    int before;  // mode of the file already there, -1: none
    int after;
  };
  // Shared keeps the mode of a file already there, while Group and Owner impose theirs.
  const Case cases[] = {
      {FileAccess::Shared, -1, 0644},  {FileAccess::Shared, 0640, 0640}, {FileAccess::Group, -1, 0660},
      {FileAccess::Group, 0644, 0660}, {FileAccess::Owner, -1, 0600},    {FileAccess::Owner, 0666, 0600},
  };
  for (const Case& k : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath("LOG.TXT");
    if (k.before >= 0) {
      writeFileAtomic(path, "um");
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(k.before)), 0);
    }
    writeFileAtomic(path, "dois", k.access);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dois"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(int(st.st_mode & 0777), k.after) << "access " << int(k.access) << " before " << k.before;
  }
  ::umask(oldMask);
  QTemporaryDir dir;
  EXPECT_THROW(writeFileAtomic(dir.filePath("nope/x"), "a"), std::runtime_error);
}

TEST(Paths, ReplacingAFileLeavesTheOldOrTheNewOneWholeAndNoTemporary) {
  QTemporaryDir dir;
  const QString path = dir.filePath("STATUS.RET");
  replaceFile(path, "um");
  replaceFile(path, "dois");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("dois"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"STATUS.RET"});

  EXPECT_THROW(replaceFile(dir.filePath("nope/x"), "a"), std::runtime_error);
  // A folder in the file's place cannot be replaced: the error is reported and the temporary removed.
  ASSERT_TRUE(QDir(dir.path()).mkdir("PASTA"));
  EXPECT_THROW(replaceFile(dir.filePath("PASTA"), "a"), std::runtime_error);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"STATUS.RET"});
}
