// Older tables with rows brought up to their definitions: nothing they hold is lost.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/data/localtables.h"
#include "tests/support/fixtures.h"
#include "util/local/tests/helpers.h"

namespace vd::util::local::test {
namespace {

using UpgradeTest = LocalTableTest;

// COMV_VALOR is the one field missing here. Added to an existing table it becomes CHAR(7), whereas
// a table created from nothing has it as Float, so code reading it can meet either type.
TEST_F(UpgradeTest, AMissingFieldIsAddedAtTheEndWithItsUpgradeTypeAndRowsStay) {
  db_->execSQL(
      "CREATE TABLE COMANDAV (COMV_EMPRESA CHAR(2), COMV_TIPOCOMANDA CHAR(2), COMV_COMANDA CHAR(6), COMV_SEQUENCIA "
      "INTEGER, COMV_DOCUMENTO CHAR(10), COMV_VENCIMENTO DATE, COMV_COBRANCA CHAR(10), COMV_HORA CHAR(8), "
      "COMV_SEQIMPRESSAO INTEGER, PRIMARY KEY (COMV_EMPRESA, COMV_TIPOCOMANDA, COMV_COMANDA, COMV_SEQUENCIA, "
      "COMV_DOCUMENTO))");
  db_->execSQL(
      "INSERT INTO COMANDAV (COMV_EMPRESA, COMV_TIPOCOMANDA, COMV_COMANDA, COMV_SEQUENCIA, COMV_DOCUMENTO) "
      "VALUES ('01', 'CM', '000001', 1, 'D1')");
  // Cleared so that alters() shows only what the build below runs.
  statements_.clear();
  build("COMANDAV");
  EXPECT_EQ(alters(), QStringList{"ALTER TABLE COMANDAV ADD COMV_VALOR CHAR(7)"});
  EXPECT_EQ(columnNames("COMANDAV").last(), QStringLiteral("COMV_VALOR"));
  EXPECT_EQ(column("COMANDAV", "COMV_VALOR").length, 7);
  EXPECT_EQ(rows("SELECT COMV_COMANDA, COMV_DOCUMENTO FROM COMANDAV"), QStringList{"000001|D1"});
  // A new table has the field as a number.
  db_->execSQL("DROP TABLE COMANDAV");
  build("COMANDAV");
  EXPECT_EQ(column("COMANDAV", "COMV_VALOR").type, FieldType::Float);
}

// The definition has eight fields. With eight present, TELE_VELHO stands in for the missing
// TELE_SEXO and nothing is altered, because the count alone matches. With nine the count differs,
// so the missing field is added, and the obsolete ones stay.
TEST_F(UpgradeTest, ATableWithTheExpectedFieldCountIsTakenAsCompleteButAnotherCountIsCompleted) {
  struct Case {
    const char* name;
    const char* layout;
    QStringList wantAlters;
  } cases[] = {
      {"eight fields, one obsolete",
       "TELE_EMPRESA CHAR(2), TELE_PEDIDO CHAR(6), TELE_CLIENTE CHAR(6), TELE_DATA DATE, TELE_MOTIVOC CHAR(30), "
       "TELE_PRESENTEADO CHAR(30), TELE_ANIVERSARIO CHAR(5), TELE_VELHO CHAR(1)",
       {}},
      {"nine fields, one obsolete",
       "TELE_EMPRESA CHAR(2), TELE_PEDIDO CHAR(6), TELE_CLIENTE CHAR(6), TELE_DATA DATE, TELE_MOTIVOC CHAR(30), "
       "TELE_PRESENTEADO CHAR(30), TELE_ANIVERSARIO CHAR(5), TELE_VELHO CHAR(1), TELE_OUTRO CHAR(1)",
       {"ALTER TABLE TELEMAR ADD TELE_SEXO CHAR(1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases use the same folder, so the second has to drop the table of the first.
    if (exists("TELEMAR.DB")) db_->execSQL("DROP TABLE TELEMAR");
    db_->execSQL(QStringLiteral("CREATE TABLE TELEMAR (%1, PRIMARY KEY (TELE_EMPRESA, TELE_PEDIDO, TELE_CLIENTE))")
                     .arg(QLatin1String(c.layout)));
    statements_.clear();
    build("TELEMAR");
    EXPECT_EQ(alters(), c.wantAlters);
    EXPECT_TRUE(exists("TELEMAR.XG0"));  // the index files are tested either way
  }
}

TEST_F(UpgradeTest, OnlyTheIndexWhoseFileIsMissingIsAddedAgain) {
  build("COBRA");
  // Only the file goes; the index itself is still in the catalogue.
  QFile::remove(folder_.filePath("COBRA.XG1"));
  // The key file's bytes before the build, compared afterwards to show that restoring one
  // secondary index leaves the key file untouched.
  const QByteArray primary = [&] {
    QFile f(folder_.filePath("COBRA.PX"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  statements_.clear();
  build("COBRA");
  EXPECT_TRUE(exists("COBRA.XG1"));
  EXPECT_TRUE(exists("COBRA.XG0"));
  QStringList names;
  for (const IndexDef& i : db_->catalog().indices("COBRA")) names << i.name;
  // The key comes first, under the table's own name, then the secondary indices; the restored one
  // is not listed twice.
  EXPECT_EQ(names, (QStringList{"COBRA", "COBRAA", "COBRAB"}));
  QFile px(folder_.filePath("COBRA.PX"));
  ASSERT_TRUE(px.open(QIODevice::ReadOnly));
  EXPECT_EQ(px.readAll(), primary);
  // A secondary index that is truly missing is created again with its fields.
  db_->execSQL("DROP INDEX COBRAA");
  // With both files gone and COBRAA dropped, the build has to make COBRAA from its definition and
  // bring back the file of COBRAB, which the catalogue still holds.
  QFile::remove(folder_.filePath("COBRA.XG0"));
  QFile::remove(folder_.filePath("COBRA.XG1"));
  build("COBRA");
  auto idx = db_->catalog().index("COBRAA");
  ASSERT_TRUE(idx);
  EXPECT_EQ(idx->fields, QStringList{"COB_PRIORIDADE"});
  EXPECT_TRUE(exists("COBRA.XG0"));
  EXPECT_TRUE(exists("COBRA.XG1"));
}

// Both BOOLEAN fields become CHAR(5), long enough for "False". Each row puts the same value into
// both, so one expected text serves for the two.
TEST_F(UpgradeTest, TheBooleanPassTurnsLogicalFieldsIntoTrueFalseTextsKeepingEveryRow) {
  db_->execSQL(
      "CREATE TABLE TIPOCOMANDA (TCOM_CODIGO CHAR(2), TCOM_DESCRICAO CHAR(30), TCOM_SEQDIA BOOLEAN, "
      "TCOM_IMPENDCLIENTE BOOLEAN, PRIMARY KEY (TCOM_CODIGO))");
  struct Row {
    const char* code;
    // A QVariant, so that one table of cases can hold booleans, a null and texts. Null and empty
    // text both end as "False", and "T" as "True".
    QVariant seqdia;
    const char* want;
  } table[] = {{"01", true, "True"},
               {"02", false, "False"},
               {"03", QVariant(), "False"},
               {"04", "T", "True"},
               {"05", "", "False"}};
  for (const Row& r : table)
    db_->execSQL("INSERT INTO TIPOCOMANDA (TCOM_CODIGO, TCOM_SEQDIA, TCOM_IMPENDCLIENTE) VALUES (:C, :S, :S)",
                 {{"C", r.code}, {"S", r.seqdia}});
  build("TIPOCOMANDA");
  const QStringList got = rows("SELECT TCOM_CODIGO, TCOM_SEQDIA, TCOM_IMPENDCLIENTE FROM TIPOCOMANDA ORDER BY 1");
  // Stops here on a wrong count, since the loop below indexes five rows.
  ASSERT_EQ(got.size(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], QStringLiteral("%1|%2|%2").arg(table[i].code, table[i].want));
  // TCOM_ALTERANOMECLIENTE was not in the old layout; the build adds it directly as text of the
  // same length.
  for (const char* f : {"TCOM_SEQDIA", "TCOM_IMPENDCLIENTE", "TCOM_ALTERANOMECLIENTE"}) {
    EXPECT_EQ(column("TIPOCOMANDA", f).type, FieldType::FixedChar) << f;
    EXPECT_EQ(column("TIPOCOMANDA", f).length, 5) << f;
  }
  EXPECT_TRUE(exists("TIPOCOMANDA.PX"));
}

// The key is POR_DESCRICAO, and both rows hold 'BANCO'.
TEST_F(UpgradeTest, AKeyThatCannotBeBuiltLeavesTheOldTableWithAllItsRows) {
  // An older table without its key holds a code twice: adding the key fails and nothing is lost.
  db_->execSQL("CREATE TABLE PORTADOR (POR_DESCRICAO CHAR(20), POR_REDUZIDO CHAR(1))");
  for (const char* r : {"A", "B"})
    db_->execSQL("INSERT INTO PORTADOR (POR_DESCRICAO, POR_REDUZIDO) VALUES ('BANCO', :R)", {{"R", r}});
  EXPECT_THROW(build("PORTADOR"), DbError);
  EXPECT_EQ(rows("SELECT POR_DESCRICAO, POR_REDUZIDO FROM PORTADOR ORDER BY 2"), (QStringList{"BANCO|A", "BANCO|B"}));
  // The failed attempt leaves no key file behind, so the next run still sees that the key is
  // missing.
  EXPECT_FALSE(exists("PORTADOR.PX"));
  // Once the duplicate is gone the next run adds the key and keeps the row.
  db_->execSQL("DELETE FROM PORTADOR WHERE POR_REDUZIDO = 'B'");
  build("PORTADOR");
  EXPECT_TRUE(exists("PORTADOR.PX"));
  EXPECT_EQ(db_->catalog().indices("PORTADOR").value(0).fields, QStringList{"POR_DESCRICAO"});
  EXPECT_EQ(rows("SELECT POR_DESCRICAO, POR_REDUZIDO FROM PORTADOR"), QStringList{"BANCO|A"});
}

// Two rules about emptiness: a scratch table loses its rows at each build, while an older ENTGRAD
// is replaced only if it has no rows to lose.
TEST_F(UpgradeTest, ScratchTablesStartEmptyAndAnEmptyOldTableIsMadeAnew) {
  build("AUXRELMAOOBRA");
  db_->execSQL("INSERT INTO AUXRELMAOOBRA (AUX_EMPRESA, AUX_FUNCIONARIO) VALUES ('01', '0001')");
  build("AUXRELMAOOBRA");
  EXPECT_TRUE(rows("SELECT * FROM AUXRELMAOOBRA").isEmpty());

  // ENTGRAD: an empty table of an older layout is created anew; one with rows is completed and kept.
  const char* old =
      "CREATE TABLE ENTGRAD (ENTG_EMPRESA CHAR(2), ENTG_FORNECEDOR CHAR(6), ENTG_TIPODOCTO CHAR(2), "
      "ENTG_NUMERODOCTO CHAR(10), ENTG_PRODUTO CHAR(7), PRIMARY KEY (ENTG_EMPRESA, ENTG_FORNECEDOR, "
      "ENTG_TIPODOCTO, ENTG_NUMERODOCTO, ENTG_PRODUTO))";
  db_->execSQL(old);
  build("ENTGRAD");
  EXPECT_EQ(columnNames("ENTGRAD").size(), 30);
  // The old key had five fields; six show that the table was created anew and not just completed.
  EXPECT_EQ(db_->catalog().indices("ENTGRAD").value(0).fields.size(), 6);
  db_->execSQL("DROP TABLE ENTGRAD");
  db_->execSQL(old);
  db_->execSQL("INSERT INTO ENTGRAD (ENTG_EMPRESA, ENTG_PRODUTO) VALUES ('01', '0000001')");
  build("ENTGRAD");
  // The same 30 fields are reached by adding the missing ones, so the row survives.
  EXPECT_EQ(columnNames("ENTGRAD").size(), 30);
  EXPECT_EQ(rows("SELECT ENTG_EMPRESA, ENTG_PRODUTO FROM ENTGRAD"), QStringList{"01|0000001"});
}

TEST_F(UpgradeTest, AFailingStatementStopsTheBuilderAndTheNextRunCompletesTheTable) {
  db_->execSQL("CREATE TABLE INTERVALO (INT_CODIGO INTEGER, PRIMARY KEY (INT_CODIGO))");
  db_->execSQL("INSERT INTO INTERVALO (INT_CODIGO) VALUES (1)");
  // Another session holds the table: its change is refused.
  auto other = folder_.connect();
  // The transaction stays open with an uncommitted row, which keeps the table in use while the
  // builder tries to change it.
  other->startTransaction();
  other->execSQL("INSERT INTO INTERVALO (INT_CODIGO) VALUES (2)");
  EXPECT_THROW(build("INTERVALO"), DbError);
  // Also takes back row 2, which is why only row 1 is expected at the end.
  other->rollback();
  other.reset();
  build("INTERVALO");
  // The refused run left nothing that hinders the next one: both missing fields are added after
  // the existing one.
  EXPECT_EQ(columnNames("INTERVALO"), (QStringList{"INT_CODIGO", "INT_HORAINICIAL", "INT_HORAFINAL"}));
  EXPECT_EQ(rows("SELECT INT_CODIGO FROM INTERVALO"), QStringList{"1"});
}

TEST(RestructureTest, AConversionThatWouldLoseRowsLeavesTheTableAsItWas) {
  vd::test::TempLocalDataFolder folder;
  auto db = folder.connect();
  db->execSQL("CREATE TABLE T (A CHAR(2), B INTEGER, PRIMARY KEY (A))");
  db->execSQL("CREATE INDEX TA ON T (B)");
  // Both rows get 1 in B, so A tells them apart and B cannot serve as a key.
  db->execSQL("INSERT INTO T (A, B) VALUES ('x', 1)");
  db->execSQL("INSERT INTO T (A, B) VALUES ('y', 1)");
  // Keying on B would fold two rows into one.
  EXPECT_THROW(restructureLocalTable(*db, "T", {}, {"B"}), DbError);
  EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM T").toInt(), 2);
  // The refused call leaves the old key in place along with both rows.
  EXPECT_EQ(db->catalog().indices("T").value(0).fields, QStringList{"A"});
  // A widening keeps the values and the secondary index.
  restructureLocalTable(*db, "T", {{"A", "CHAR(10)", {}}});
  EXPECT_EQ(db->catalog().columns("T").value(0).length, 10);
  // Both rows match B = 1, and the order on A makes 'x' the first, which is the value returned. It
  // comes back without padding although the field is now ten long.
  EXPECT_EQ(db->selectValue("SELECT A FROM T WHERE B = 1 ORDER BY A").toString(), QStringLiteral("x"));
  EXPECT_TRUE(db->catalog().index("TA"));
  // The secondary index has to have its file again as well as its catalogue entry, as the update
  // looks for the files.
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("T.XG0")));
}

}  // namespace
}  // namespace vd::util::local::test
