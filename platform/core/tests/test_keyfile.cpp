/*
 * Checks readKeyFile against real files in a temporary folder that is removed after each test. The
 * flag passed to it decides whether an absent key is made. A key of the wrong size is refused as
 * Damaged and a missing folder as NotCreated, both through a KeyFileError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/keyfile.h"

using namespace vd;

TEST(KeyFile, MadeOnceOwnerOnlyAndReadBackTheSame) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("Teste.key");
  EXPECT_TRUE(readKeyFile(file, false).isEmpty());
  EXPECT_FALSE(QFile::exists(file));

  const QByteArray k = readKeyFile(file, true);
  ASSERT_EQ(k.size(), kKeyFileSize);
  // Qt reports the owner's access and the running user's as separate flags, so a 0600 file owned
  // by this user shows both pairs.
  EXPECT_EQ(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
  EXPECT_EQ(readKeyFile(file, true), k);
  EXPECT_EQ(readKeyFile(file, false), k);

  const QString other = QDir(dir.path()).filePath("Outro.key");
  EXPECT_NE(readKeyFile(other, true), k);
}

TEST(KeyFile, ADamagedKeyIsAnErrorAndIsNotReplaced) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("Teste.key");
  for (const QByteArray& conteudo : {QByteArray(), QByteArray("curta"), QByteArray(kKeyFileSize + 1, 'x')}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.close();
    for (bool cria : {false, true}) {
      try {
        readKeyFile(file, cria);
        ADD_FAILURE() << "a key of " << conteudo.size() << " bytes was taken";
      } catch (const KeyFileError& e) {
        EXPECT_EQ(e.reason, KeyFileError::Reason::Damaged);
      }
    }
    // The bytes must survive both calls, since overwriting a damaged key would lose what it held.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
  }
}

TEST(KeyFile, AFolderThatCannotHoldItIsAnError) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("nao-existe/Teste.key");
  try {
    readKeyFile(file, true);
    ADD_FAILURE() << "no error";
  } catch (const KeyFileError& e) {
    EXPECT_EQ(e.reason, KeyFileError::Reason::NotCreated);
  }
  EXPECT_FALSE(QFile::exists(file));
}
