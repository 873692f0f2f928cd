// The damaged-table check over a real local data folder with one table file broken on purpose.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/data/connection.h"
#include "util/tablecheck.h"

namespace vd::util {
namespace {

// SetUp builds a local folder with two filled and indexed tables, CLIENTE and PRODUTO. The helpers
// then damage or plant files directly on disk, behind the back of the database layer, and
// verificaTabelas is run over the folder. The tests compare its result, the report file, the files
// left behind and the progress shown. The clock is a fixed value passed in, so report names and
// lines can be compared exactly.
class TableCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The connection is local to SetUp, so the tests alter the files after it has gone.
    auto c = openLocal(dir.path());
    for (const char* table : {"CLIENTE", "PRODUTO"}) {
      c->execSQL(QStringLiteral("CREATE TABLE %1 (K INTEGER NOT NULL, NOME VARCHAR(200), CONSTRAINT %1 PRIMARY "
                                "KEY (K))")
                     .arg(table));
      c->execSQL(QStringLiteral("CREATE INDEX %1B ON %1 (NOME)").arg(table));
      Transaction t(*c);
      // 300 rows with over 150 characters each hold more than 45,000 characters of text, which
      // takes the table well past the first 4096 bytes that breakPages spares.
      for (int i = 0; i < 300; ++i)
        c->execSQL(QStringLiteral("INSERT INTO %1 VALUES (:K, :N)").arg(table),
                   {{"K", i}, {"N", QString(150, QChar('a' + i % 26)) + QString::number(i)}});
      t.commit();
    }
  }
  QString path(const char* name) const { return QDir(dir.path()).filePath(name); }
  // Opening for writing truncates, so a file that already exists is replaced, not extended.
  void put(const char* name, const QByteArray& bytes) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  void breakPages(const char* name) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The first 4096 bytes stay intact, then 2048 bytes are overwritten at 4096, 12288, 20480 and
    // so on. The bound keeps each write inside the file, so its size does not change.
    for (qint64 at = 4096; at + 2048 < f.size(); at += 8192) {
      f.seek(at);
      f.write(QByteArray(2048, '\xA5'));
    }
  }
  QTemporaryDir dir;
  const QDateTime now{QDate(2026, 12, 15), QTime(14, 30, 5)};
};

TEST_F(TableCheckTest, ABrokenTableIsReportedAndLosesItsIndexFilesTheSoundOnesAreLeftAlone) {
  breakPages("CLIENTE.DB");
  put("LIXO.DB", "não é uma tabela");
  put("CLIENTE.XG0", "x");
  put("CLIENTE.YG0", "x");
  put("CLIENTE.PX", "x");
  put("PRODUTO.PX", "x");
  put("Thumbs.db", "x");

  SilentProgress progress;
  const TableCheck r = verificaTabelas(dir.path(), now, progress);
  EXPECT_TRUE(r.message.isEmpty());
  // The name carries day, month, year, hour and minute, so 15/12/2026 14:30:05 gives 151220261430.
  // The seconds appear only in the report lines.
  EXPECT_EQ(r.report, path("ErrorLog151220261430.TXT"));
  EXPECT_EQ(r.damaged, (QStringList{"CLIENTE.DB", "LIXO.DB"}));
  QFile report(r.report);
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  EXPECT_EQ(report.readAll(), QByteArray("15/12/2026 - 14:30:05 - CLIENTE.DB\r\n15/12/2026 - 14:30:05 - LIXO.DB\r\n"));
  for (const char* gone : {"CLIENTE.XG0", "CLIENTE.YG0", "CLIENTE.PX", "Thumbs.db"})
    EXPECT_FALSE(QFile::exists(path(gone))) << gone;
  for (const char* kept : {"CLIENTE.DB", "PRODUTO.DB", "PRODUTO.PX"}) EXPECT_TRUE(QFile::exists(path(kept))) << kept;
  // Three files count as tables: CLIENTE.DB, LIXO.DB and PRODUTO.DB. Thumbs.db is removed without
  // being counted.
  EXPECT_EQ(progress.maximum(), 3);
  EXPECT_EQ(progress.position(), 3);
  EXPECT_EQ(progress.shown.front(), "Verificando tabela : CLIENTE.DB");
  // PRODUTO.PX was overwritten with a single byte, yet the table still passes, so the verdict does
  // not rest on that file.
  EXPECT_TRUE(tabelaIntegra(dir.path(), "PRODUTO.DB"));
}

TEST_F(TableCheckTest, AFolderWithoutTablesGetsAnEmptyReport) {
  QTemporaryDir empty;
  SilentProgress progress;
  const TableCheck r = verificaTabelas(empty.path(), now, progress);
  EXPECT_TRUE(r.damaged.isEmpty());
  EXPECT_EQ(QFileInfo(r.report).size(), 0);
  // A missing file also reports size 0, so its existence has to be checked separately.
  EXPECT_TRUE(QFileInfo::exists(r.report));
  EXPECT_TRUE(progress.shown.empty());
  // A folder the report cannot be written into: the check says it could not run.
  EXPECT_FALSE(verificaTabelas(QDir(empty.path()).filePath("nao-existe"), now, progress).message.isEmpty());
}

}  // namespace
}  // namespace vd::util
