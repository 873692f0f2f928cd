// Table copy between two real Firebird databases: duplicates and refused rows are counted apart from the
// rows copied.
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "util/tablecopy.h"

namespace vd::util {
namespace {

TEST(TableCopy, CopiesNewRowsAndCountsDuplicatesAndRefusedRowsApart) {
  // Each row on its own, and in batches: a refused row is undone alone either way.
  for (const qint64 applyEvery : {0, 1, 2, 1000}) {
    SCOPED_TRACE(applyEvery);
    vd::test::TempFirebirdDatabase from, into;
    auto source = from.connect();
    auto target = into.connect();
    source->execSQL(
        "CREATE TABLE ITEM (A INTEGER NOT NULL, B VARCHAR(10) NOT NULL, S VARCHAR(20), N INTEGER, "
        "CONSTRAINT ITEM PRIMARY KEY (A, B))");
    target->execSQL(
        "CREATE TABLE ITEM (A INTEGER NOT NULL, B VARCHAR(10) NOT NULL, S VARCHAR(20) NOT NULL, "
        "N INTEGER NOT NULL CHECK (N < 100), CONSTRAINT ITEM PRIMARY KEY (A, B))");
    source->execSQL("INSERT INTO ITEM VALUES (1, 'x', 'novo', 1)");
    source->execSQL("INSERT INTO ITEM VALUES (2, 'y', 'já existe', 2)");
    source->execSQL("INSERT INTO ITEM VALUES (3, 'z', NULL, NULL)");     // required columns left empty
    source->execSQL("INSERT INTO ITEM VALUES (4, 'w', 'grande', 500)");  // refused by the check
    target->execSQL("INSERT INTO ITEM VALUES (2, 'y', 'meu', 9)");

    QStringList log;
    CopyOptions options;
    options.applyEvery = applyEvery;
    const TableCopyResult r = copyTable(
        *source, *target, "ITEM", [&](const QString& l) { log << l; }, QDateTime(QDate(2026, 12, 17), QTime(3, 40)),
        options);
    EXPECT_FALSE(target->inTransaction());
    EXPECT_EQ(r.total, 4);
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(r.duplicates, 1);
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(target->selectValue("SELECT S FROM ITEM WHERE A = 2").toString(), "meu");
    EXPECT_EQ(target->selectValue("SELECT S FROM ITEM WHERE A = 3").toString(), " ");
    EXPECT_EQ(target->selectValue("SELECT N FROM ITEM WHERE A = 3").toInt(), 0);
    EXPECT_EQ(target->selectValue("SELECT COUNT(*) FROM ITEM WHERE A = 4").toInt(), 0);
    EXPECT_TRUE(log.contains(QString::fromUtf8("17/12/2026 - 03:40 -> 2 - y - não Importado, registro duplicado.")));
    EXPECT_TRUE(log.contains("17/12/2026 - 03:40 -> Erro ao Importar Tabela..."));
    EXPECT_TRUE(log.contains("17/12/2026 - 03:40 -> Importados 2 registros de 4 (1 recusados pelo banco de destino)"));
  }
}

// With a quantity of 1000 the rows are committed right after the 1001st and the 2001st row went in (the
// counter counts the rows tried before each one) and once more at the end of the table; the counter goes
// on into the next table.
TEST(TableCopy, CommitsInBatchesOfTheApplyQuantity) {
  vd::test::TempFirebirdDatabase from, into;
  auto source = from.connect();
  auto target = into.connect();
  source->execSQL("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, S VARCHAR(20) NOT NULL)");
  target->execSQL("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, S VARCHAR(5) NOT NULL)");
  source->execSQL(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2500) DO BEGIN "
      "INSERT INTO T VALUES (:I, IIF(:I = 1500, 'longo demais', 'x')); I = I + 1; END END");
  QList<int> batches;
  int written = 0;
  target->setStatementKindLog([&](StatementKind kind, const QString& sql, const QVariantList&) {
    if (kind == StatementKind::Write && sql.startsWith("INSERT")) ++written;
    if (kind == StatementKind::Commit && written > 0) {
      batches << written;
      written = 0;
    }
  });
  qint64 counter = 0;
  QStringList statuses;
  CopyOptions options;
  options.applyEvery = 1000;
  options.batchCounter = &counter;
  options.status = [&](const QString& s) { statuses << s; };
  const TableCopyResult r = copyTable(
      *source, *target, "T", [](const QString&) {}, QDateTime(), options);
  // Inserts run before each commit; row 1500, in the second batch, is refused: tried and counted, not copied.
  EXPECT_EQ(batches, (QList<int>{1001, 1000, 499}));
  EXPECT_EQ(r.copied, 2499);
  EXPECT_EQ(r.refused, 1);
  EXPECT_EQ(target->selectValue("SELECT COUNT(*) FROM T").toInt(), 2499);
  EXPECT_EQ(counter, 500);
  EXPECT_EQ(statuses, QStringList{"Confirmando dados na tabela, aguarde..."});
}

TEST(TableCopy, RefusesATableTheCatalogueDoesNotName) {
  vd::test::TempFirebirdDatabase from, into;
  auto source = from.connect();
  auto target = into.connect();
  EXPECT_THROW(copyTable(
                   *source, *target, "ITEM\"; DROP TABLE X; --", [](const QString&) {}, QDateTime()),
               std::runtime_error);
}

}  // namespace
}  // namespace vd::util
