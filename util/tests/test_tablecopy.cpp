// Table copy between two real Firebird databases: duplicates and refused rows are counted apart from the
// rows copied.
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "util/tablecopy.h"

namespace vd::util {
namespace {

TEST(TableCopy, CopiesNewRowsAndCountsDuplicatesAndRefusedRowsApart) {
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
  const TableCopyResult r = copyTable(
      *source, *target, "ITEM", [&](const QString& l) { log << l; }, QDateTime(QDate(2026, 12, 17), QTime(3, 40)));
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
