// Tables of an older layout rebuilt in the present one: every row comes back, or the old table stays.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/clock.h"
#include "platform/data/localtables.h"
#include "util/local/tests/helpers.h"

namespace vd::util::local::test {
namespace {

class MigrationTest : public LocalTableTest {
 protected:
  void SetUp() override { vd::setClock(clock_); }
  void TearDown() override { vd::setClock(nullptr); }
  // The copies the rebuilds kept, as "folder/file".
  QStringList keptCopies() const {
    QStringList out;
    const QDir root(folder_.filePath("BCK_UTIL"));
    for (const QString& run : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
      for (const QString& f : QDir(root.filePath(run)).entryList(QDir::Files, QDir::Name)) out << run + u'/' + f;
    return out;
  }
  void exec(const QStringList& statements) {
    for (const QString& s : statements) db_->execSQL(s);
  }
  std::shared_ptr<vd::FixedClock> clock_ =
      std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5)));
};

// The company-key rebuilds and their kin: every old row comes back under the new key, the fields the
// old and new layouts share keep their values, the first of two rows that fall on one key wins.
TEST_F(MigrationTest, AnOldLayoutWithRowsIsRebuiltWithEveryRowUnderItsNewKey) {
  struct Case {
    const char* table;
    QStringList old;
    const char* select;
    QStringList want;
  } cases[] = {
      {"COMBUS",
       {"CREATE TABLE COMBUS (COMB_CODIGO CHAR(1), COMB_DESCRICAO CHAR(20), COMB_PAGINALMC FLOAT)",
        "INSERT INTO COMBUS VALUES ('1', 'GASOLINA', 12)", "INSERT INTO COMBUS VALUES ('2', 'DIESEL', NULL)",
        "INSERT INTO COMBUS VALUES ('1', 'GASOLINA ADITIVADA', 13)"},
       "SELECT COMB_EMPRESA, COMB_CODIGO, COMB_DESCRICAO, COMB_PAGINALMC FROM COMBUS ORDER BY 2",
       {"01|1|GASOLINA|12", "01|2|DIESEL|"}},
      {"BICOS",
       {"CREATE TABLE BICOS (BICO_NUMERO INTEGER, BICO_REFERENCIA CHAR(2), BICO_COMBUS FLOAT, BICO_TANQUE CHAR(1), "
        "BICO_PRODUTO CHAR(7), PRIMARY KEY (BICO_NUMERO))",
        "INSERT INTO BICOS VALUES (1, 'B1', 1.0, '2', '0000001')", "INSERT INTO BICOS VALUES (2, 'B2', 3, '4', NULL)"},
       "SELECT BICO_EMPRESA, BICO_NUMERO, BICO_COMBUS, BICO_TANQUE, BICO_PRODUTO FROM BICOS ORDER BY 2",
       {"01|1|1|2|0000001", "01|2|3|4|"}},
      {"LEITURAE",
       {"CREATE TABLE LEITURAE (LEE_BICO CHAR(2), LEE_DATA DATE, LEE_SEQUENCIA FLOAT, LEE_LEITURA FLOAT, "
        "LEE_VALORUNIT FLOAT)",
        "INSERT INTO LEITURAE VALUES ('01', '2026-12-01', 1, 100.5, 5.79)"},
       "SELECT LEE_EMPRESA, LEE_BICO, LEE_SEQUENCIA, LEE_LEITURA, LEE_VALORUNIT FROM LEITURAE",
       {"01|01|1|100.5|5.79"}},
      {"NFITENSCUPOM",
       {"CREATE TABLE NFITENSCUPOM (NFC_EMPRESA CHAR(2), NFC_NFISCAL CHAR(6), NFC_PEDIDO CHAR(6), NFC_PRODUTO "
        "CHAR(7), NFC_QTDE FLOAT, PRIMARY KEY (NFC_EMPRESA, NFC_NFISCAL, NFC_PEDIDO, NFC_PRODUTO))",
        "INSERT INTO NFITENSCUPOM VALUES ('01', '000010', '000001', '0000001', 2)"},
       "SELECT NFC_EMPRESA, NFC_NFISCAL, NFC_NFTIPO, NFC_PEDIDO, NFC_PRODUTO, NFC_QTDE FROM NFITENSCUPOM",
       {"01|000010|NF|000001|0000001|2"}},
      {"COBRADESCO",
       {"CREATE TABLE COBRADESCO (BRA_CCORRENTE CHAR(7), BRA_DIGCCORRENTE CHAR(1), BRA_CODAGENCIA CHAR(5), "
        "BRA_REMESSA CHAR(7), PRIMARY KEY (BRA_CCORRENTE, BRA_DIGCCORRENTE, BRA_CODAGENCIA))",
        "INSERT INTO COBRADESCO VALUES ('1234567', '8', '00123', '0000042')"},
       "SELECT BRA_CCORRENTE, BRA_REMESSA, BRA_CAMINHOARQUIVO FROM COBRADESCO",
       {"1234567|0000042|"}},
      {"ATENDIMG",
       {"CREATE TABLE ATENDIMG (ATNDG_EMPRESA CHAR(2), ATNDG_PEDIDO CHAR(6), ATNDG_PRODUTO CHAR(7), ATNDG_DATA DATE, "
        "ATNDG_SEQUENCIAL FLOAT, ATNDG_SEQUENCIAP FLOAT, ATNDG_TAM1 FLOAT)",
        "INSERT INTO ATENDIMG VALUES ('01', '000001', '0000001', '2026-12-01', 1, 1, 4)",
        "INSERT INTO ATENDIMG VALUES ('01', '000001', '0000001', '2026-12-01', 2, 1, 6)"},
       "SELECT ATNDG_PEDIDO, ATNDG_SEQUENCIA, ATNDG_SEQUENCIAL, ATNDG_TAM1 FROM ATENDIMG ORDER BY 3",
       {"000001|1|1|4", "000001|1|2|6"}},
      {"COITAU",
       {"CREATE TABLE COITAU (ITAU_CONTACORRENTE CHAR(5), ITAU_DIGCCORRENTE CHAR(1), ITAU_AGENCIA CHAR(4), "
        "ITAU_NUMEROTITULO INTEGER, ITAU_CAMINHOARQUIVO CHAR(255), ITAU_CEDENTE CHAR(50), ITAU_CNPJCPF CHAR(14), "
        "PRIMARY KEY (ITAU_CONTACORRENTE, ITAU_DIGCCORRENTE, ITAU_AGENCIA))",
        "INSERT INTO COITAU VALUES ('12345', '6', '0001', 7, 'C:\\ITAU', 'LOJA', '123')"},
       "SELECT ITAU_CONTACORRENTE, ITAU_NUMEROTITULO, ITAU_NOMECEDENTE, ITAU_CNPJCPF FROM COITAU",
       {"12345|7||123"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    exec(c.old);
    const QString stamp = clock_->now().toString("yyyyMMdd-HHmmss");
    build(c.table);
    EXPECT_EQ(rows(c.select), c.want);
    // The present layout, its key and its indices, and the copy kept aside.
    const LocalTable& t = *findLocalTable(c.table);
    EXPECT_EQ(columnNames(c.table).size(), fieldsOf(t).size());
    EXPECT_EQ(db_->catalog().indices(c.table).value(0).fields, indexFields(t.primary));
    EXPECT_EQ(db_->catalog().indices(c.table).size(), t.indices.size() + 1);
    EXPECT_TRUE(exists(QStringLiteral("%1.PX").arg(c.table)));
    EXPECT_TRUE(keptCopies().contains(stamp + QStringLiteral("/%1.DB").arg(c.table)));
    // The next run finds the present layout and changes nothing.
    const QStringList before = snapshot(*db_);
    clock_->advanceMs(60'000);
    build(c.table);
    EXPECT_EQ(snapshot(*db_), before);
  }
}

TEST_F(MigrationTest, AnOldLayoutWithoutRowsIsMadeAnewWithoutACopy) {
  exec({"CREATE TABLE TANQUE (TANQ_COMBUS CHAR(1), TANQ_TANQUE CHAR(1), TANQ_DESCRICAO CHAR(20))"});
  build("TANQUE");
  EXPECT_EQ(columnNames("TANQUE").first(), QStringLiteral("TANQ_EMPRESA"));
  EXPECT_TRUE(exists("TANQUE.XG1"));
  EXPECT_FALSE(exists("BCK_UTIL"));
}

// A rebuild that cannot carry every row over ends with a clear error and leaves the old table, its rows
// and its layout as they were; the copy it kept stays beside them.
TEST_F(MigrationTest, ARebuildThatCannotCarryEveryRowLeavesTheOldTable) {
  struct Case {
    const char* table;
    QStringList old;
    const char* message;
  } cases[] = {
      {"BICOS",
       {"CREATE TABLE BICOS (BICO_NUMERO CHAR(3), BICO_COMBUS CHAR(1))", "INSERT INTO BICOS VALUES ('1', '1')",
        "INSERT INTO BICOS VALUES ('B2', '1')"},
       "não é um número"},
      {"ATENDIMG",
       {"CREATE TABLE ATENDIMG (ATNDG_EMPRESA CHAR(2), ATNDG_PEDIDO CHAR(6), ATNDG_PRODUTO CHAR(7), ATNDG_DATA DATE, "
        "ATNDG_SEQUENCIAL FLOAT, ATNDG_SEQUENCIAP FLOAT, ATNDG_TAM1 FLOAT)",
        "INSERT INTO ATENDIMG VALUES ('01', '000001', '0000001', '2026-12-01', 1, 1, 4)",
        "INSERT INTO ATENDIMG VALUES ('01', '000001', '0000001', '2026-12-01', 1, 1, 6)"},
       "chave duplicada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    exec(c.old);
    const QStringList before = snapshot(*db_);
    try {
      build(c.table);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message))) << e.what();
    }
    EXPECT_EQ(snapshot(*db_), before);
  }
}

TEST(ReplaceLocalTableTest, ATableIsReplacedOnlyWhenEveryRowGoesIn) {
  vd::test::TempLocalDataFolder folder;
  auto db = folder.connect();
  db->execSQL("CREATE TABLE T (A CHAR(2), B INTEGER, PRIMARY KEY (A))");
  db->execSQL("INSERT INTO T (A, B) VALUES ('x', 1)");
  // Two rows on one key of the new layout: the old table stays as it was.
  EXPECT_THROW(
      replaceLocalTable(*db, "T", "E CHAR(2), A CHAR(2), PRIMARY KEY (E)", {"E", "A"}, {{"01", "x"}, {"01", "y"}}),
      DbError);
  EXPECT_EQ(db->catalog().columns("T").size(), 2);
  EXPECT_EQ(db->selectValue("SELECT B FROM T WHERE A = 'x'").toInt(), 1);
  replaceLocalTable(*db, "T", "E CHAR(2), A CHAR(2), PRIMARY KEY (E, A)", {"E", "A"}, {{"01", "x"}, {"01", "y"}});
  EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM T WHERE E = '01'").toInt(), 2);
  EXPECT_EQ(db->catalog().indices("T").value(0).fields, (QStringList{"E", "A"}));
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("T.PX")));
}

// Without its copy the table is not rebuilt: it keeps its rows and gains the missing fields.
TEST_F(MigrationTest, WhenTheCopyCannotBeWrittenTheTableKeepsItsRowsAndGainsTheField) {
  QFile blocker(folder_.filePath("BCK_UTIL"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should go
  blocker.close();
  exec({"CREATE TABLE COMBUS (COMB_CODIGO CHAR(1), COMB_DESCRICAO CHAR(20), PRIMARY KEY (COMB_CODIGO))",
        "INSERT INTO COMBUS VALUES ('1', 'GASOLINA')"});
  build("COMBUS");
  EXPECT_EQ(columnNames("COMBUS").last(), QStringLiteral("COMB_CODIGOPRODUTOEFD"));
  EXPECT_EQ(rows("SELECT COMB_EMPRESA, COMB_CODIGO, COMB_DESCRICAO FROM COMBUS"), QStringList{"|1|GASOLINA"});
}

// Each rebuild keeps its copy in a folder named after the run's date and time: a copy already there is
// never replaced, and no later run takes it for its own.
TEST_F(MigrationTest, CopiesOfDifferentRunsNeverReplaceOneAnother) {
  QDir().mkpath(folder_.filePath("BCK_UTIL/20261217-093005"));
  QFile stale(folder_.filePath("BCK_UTIL/20261217-093005/LMC.DB"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("older copy");
  stale.close();
  exec({"CREATE TABLE LMC (LMC_COMBUSTIVEL CHAR(2), LMC_DATA DATE, LMC_VALORDIA FLOAT)",
        "INSERT INTO LMC VALUES ('01', '2026-12-01', 10)"});
  build("LMC");
  exec({"CREATE TABLE LHH (LHH_DATA DATE, LHH_HORA CHAR(2), LHH_VOLUME FLOAT)",
        "INSERT INTO LHH VALUES ('2026-12-01', '10', 3)"});
  clock_->advanceMs(3'600'000);
  build("LHH");
  EXPECT_EQ(keptCopies(),
            (QStringList{"20261217-093005/LMC.DB", "20261217-093005-2/LMC.DB", "20261217-103005/LHH.DB"}));
  QFile check(folder_.filePath("BCK_UTIL/20261217-093005/LMC.DB"));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray("older copy"));
  // The kept copy is the whole old table, readable on its own.
  auto copy = vd::openLocal(folder_.filePath("BCK_UTIL/20261217-093005-2"));
  EXPECT_EQ(copy->selectValue("SELECT LMC_VALORDIA FROM LMC").toDouble(), 10.0);
}

// The visits of an older key layout are rebuilt only when this run's backup holds their copy; several
// visits of one customer on one day become the first of them.
TEST_F(MigrationTest, OlderVisitsAreRebuiltOnlyWithTheRunsOwnBackup) {
  const QStringList old = {
      "CREATE TABLE VISITAS (VIS_CLIENTE CHAR(6), VIS_DATA DATE, VIS_OBS MEMO, VIS_NOMECONTATO CHAR(30))",
      "INSERT INTO VISITAS VALUES ('000001', '2026-12-01', 'primeira', 'ANA')",
      "INSERT INTO VISITAS VALUES ('000001', '2026-12-01', 'segunda', 'BIA')",
      "INSERT INTO VISITAS VALUES ('000002', '2026-12-02', 'outra', NULL)"};
  exec(old);
  vd::test::TempLocalDataFolder backup;
  // No backup of this run: the table is completed in place, every row kept.
  build("VISITAS");
  EXPECT_EQ(columnNames("VISITAS").first(3), (QStringList{"VIS_CLIENTE", "VIS_DATA", "VIS_OBS"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM VISITAS"), QStringList{"3"});

  db_->execSQL("DROP TABLE VISITAS");
  exec(old);
  ASSERT_TRUE(QFile::copy(folder_.filePath("VISITAS.DB"), backup.filePath("VISITAS.DB")));
  build("VISITAS", backup.path());
  EXPECT_EQ(columnNames("VISITAS").first(3), (QStringList{"VIS_CLIENTE", "VIS_DATA", "VIS_SEQUENCIA"}));
  EXPECT_EQ(rows("SELECT VIS_CLIENTE, VIS_SEQUENCIA, VIS_OBS, VIS_NOMECONTATO, VIS_USUARIO, VIS_VISUALIZADO "
                 "FROM VISITAS ORDER BY 1"),
            (QStringList{"000001|1|primeira|ANA|Master|False", "000002|1|outra||Master|False"}));
}

// Zones of the run's backup that the table lacks come back, with the fields the copy has; the zones the
// table holds are left as they are.
TEST_F(MigrationTest, ZonesMissingFromTheTableComeBackFromTheRunsBackup) {
  vd::test::TempLocalDataFolder backup;
  auto copy = backup.connect();
  copy->execSQL(
      "CREATE TABLE ZONA (ZONA_CODIGO CHAR(3), ZONA_DESCRICAO CHAR(50), ZONA_OBSERVACAO MEMO, "
      "ZONA_TRATALIMITECREDITO CHAR(5), PRIMARY KEY (ZONA_CODIGO))");
  copy->execSQL("INSERT INTO ZONA VALUES ('001', 'CENTRO ANTIGO', 'obs', 'True')");
  copy->execSQL("INSERT INTO ZONA VALUES ('002', 'NORTE', NULL, 'False')");
  copy.reset();
  build("ZONA");
  db_->execSQL("INSERT INTO ZONA (ZONA_CODIGO, ZONA_DESCRICAO) VALUES ('001', 'CENTRO')");
  build("ZONA", backup.path());
  EXPECT_EQ(rows("SELECT ZONA_CODIGO, ZONA_DESCRICAO, ZONA_VALORMINIMOVENDA, ZONA_TRATALIMITECREDITO FROM ZONA "
                 "ORDER BY 1"),
            (QStringList{"001|CENTRO||", "002|NORTE||False"}));
  // Without a backup of this run nothing is read.
  db_->execSQL("DELETE FROM ZONA WHERE ZONA_CODIGO = '002'");
  build("ZONA");
  EXPECT_EQ(rows("SELECT ZONA_CODIGO FROM ZONA"), QStringList{"001"});
}

// The order-tab table, found empty, is created anew with its item tables; one that holds rows keeps
// them and theirs. The decision is taken on the tab table as it is in this run.
TEST_F(MigrationTest, AnEmptyTabTableIsMadeAnewWithItsItemTablesAndAFullOneKeepsThem) {
  for (const char* t : {"COMANDA", "COMANDAI", "COMANDAIMP"}) build(t);
  db_->execSQL("INSERT INTO COMANDAI (COMI_EMPRESA, COMI_COMANDA, COMI_SEQUENCIA) VALUES ('01', '000001', 1)");
  db_->execSQL("INSERT INTO COMANDA (COM_EMPRESA, COM_COMANDA, COM_SEQUENCIA) VALUES ('01', '000001', 1)");
  for (const char* t : {"COMANDA", "COMANDAI", "COMANDAIMP"}) build(t);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM COMANDAI"), QStringList{"1"});

  db_->execSQL("DELETE FROM COMANDA");
  for (const char* t : {"COMANDA", "COMANDAI", "COMANDAIMP"}) build(t);
  for (const char* t : {"COMANDA", "COMANDAI", "COMANDAIMP"}) {
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), QStringList{"0"}) << t;
    EXPECT_TRUE(exists(QStringLiteral("%1.PX").arg(t))) << t;
  }
  EXPECT_EQ(column("COMANDA", "COM_EDICAO").length, 5);
}

// Text fields stored shorter than their definition are widened in place, every value kept.
TEST_F(MigrationTest, ShortTextFieldsAreWidenedKeepingTheirValues) {
  exec(
      {"CREATE TABLE LEITURAB (LB_EMPRESA CHAR(2), LB_BICO FLOAT, LB_DATA DATE, LB_HORA CHAR(8), LB_QTDE FLOAT, "
       "LB_REG CHAR(4), PRIMARY KEY (LB_EMPRESA, LB_BICO, LB_DATA, LB_HORA, LB_QTDE, LB_REG))",
       "INSERT INTO LEITURAB VALUES ('01', 1, '2026-12-01', '10:00:00', 5, 'R1')"});
  build("LEITURAB");
  EXPECT_EQ(column("LEITURAB", "LB_HORA").length, 9);
  EXPECT_EQ(rows("SELECT LB_HORA, LB_REG FROM LEITURAB"), QStringList{"10:00:00|R1"});
}

}  // namespace
}  // namespace vd::util::local::test
