// The local engine's own promises: one file per table with its index markers, whole-file copies,
// locks, and the refusals that keep table files safe.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/table.h"
#include "tests/support/fixtures.h"

using namespace vd;

namespace {

// gtest builds a new fixture object for each test, so tables made by one test are not there for
// the next. Members are destroyed in reverse order: c gives up its connection before folder goes,
// so keep folder declared first.
class LocalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLocalBusyTimeout(0);
    c = folder.connect();
  }
  // Lists the regular files without .vdlocal, so a folder with no tables gives an empty list. QDir
  // sorts by name by default, which is why the expected lists are written in alphabetical order.
  QStringList files() const {
    QStringList l = QDir(folder.path()).entryList(QDir::Files);
    l.removeAll(".vdlocal");
    return l;
  }
  test::TempLocalDataFolder folder;
  std::shared_ptr<Connection> c;
};

// Runs f and hands back the code of the DbError it throws. When nothing is thrown the test is
// marked failed here, so the returned Other cannot pass for a real refusal where Other is
// expected; an exception of another type goes through to gtest.
DbErrorCode codeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DbError& e) {
    return e.code();
  }
  ADD_FAILURE() << "no error";
  return DbErrorCode::Other;
}

}  // namespace

TEST_F(LocalTest, OneFilePerTableWithIndexMarkers) {
  c->execSQL(
      "CREATE TABLE produto (PRO_CODIGO VARCHAR(7) NOT NULL, PRO_NOME VARCHAR(40), PRO_GRUPO VARCHAR(3), "
      "CONSTRAINT PRODUTO PRIMARY KEY (PRO_CODIGO))");
  // The statement names the table in lower case, yet the files are in upper case. PRODUTO.PX comes
  // with the primary key, before either CREATE INDEX.
  EXPECT_EQ(files(), QStringList({"PRODUTO.DB", "PRODUTO.PX"}));
  c->execSQL("CREATE INDEX PRODUTOA ON PRODUTO (PRO_NOME)");
  c->execSQL("CREATE INDEX PRODUTOB ON PRODUTO (PRO_GRUPO, PRO_NOME)");
  EXPECT_EQ(files(),
            QStringList({"PRODUTO.DB", "PRODUTO.PX", "PRODUTO.XG0", "PRODUTO.XG1", "PRODUTO.YG0", "PRODUTO.YG1"}));
  c->execSQL("DROP INDEX PRODUTOA");
  // Two indexes gave the pairs XG0/YG0 and XG1/YG1. Once PRODUTOA goes, the pair left is number 0
  // although PRODUTOB was made second, so a marker's number does not identify an index for good.
  EXPECT_EQ(files(), QStringList({"PRODUTO.DB", "PRODUTO.PX", "PRODUTO.XG0", "PRODUTO.YG0"}));
  // Rollback journal: the file header says "legacy" (1, 1), never WAL (2, 2).
  QFile f(folder.filePath("PRODUTO.DB"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Twenty bytes reach just past offsets 18 and 19, the version bytes checked below. The format
  // text is compared over 15 bytes because the 16th in a SQLite header is a zero byte.
  QByteArray head = f.read(20);
  EXPECT_EQ(head.left(15), QByteArray("SQLite format 3"));
  EXPECT_EQ(int(head[18]), 1);
  EXPECT_EQ(int(head[19]), 1);
  f.close();
  c->execSQL("DROP TABLE PRODUTO");
  EXPECT_TRUE(files().isEmpty());
  // A table that cannot be created leaves no file behind.
  EXPECT_THROW(c->execSQL("CREATE TABLE RUIM (A VARCHAR(3), CONSTRAINT X PRIMARY KEY (NAOEXISTE))"), DbError);
  EXPECT_TRUE(files().isEmpty());
  c->execSQL("CREATE TABLE DUP (A INTEGER)");
  EXPECT_THROW(c->execSQL("CREATE TABLE DUP (A INTEGER)"), DbError);
}

TEST_F(LocalTest, ACopiedFileIsAWholeTable) {
  c->execSQL(
      "CREATE TABLE VERSAO (VER_NUMERO VARCHAR(5) NOT NULL, VER_DATA DATE, VER_ATUALIZACOES MEMO, "
      "CONSTRAINT VERSAO PRIMARY KEY (VER_NUMERO))");
  {
    Transaction t(*c);
    for (int i = 0; i < 20; ++i)
      c->execSQL("INSERT INTO VERSAO VALUES (:N, :D, :M)",
                 {{"N", QString::number(i)}, {"D", QDate(2024, 1, 1).addDays(i)}, {"M", QString(500, u'x')}});
    t.commit();
  }
  QTemporaryDir other;
  // Just the .DB file travels, without its key marker: rows, key order and column types must all
  // be found in that one file. The transaction was committed and closed above, so the copy holds
  // the twenty rows.
  ASSERT_TRUE(QFile::copy(folder.filePath("VERSAO.DB"), QDir(other.path()).filePath("VERSAO.DB")));
  auto c2 = openLocal(other.path());
  EXPECT_EQ(c2->selectValue("SELECT COUNT(*) FROM VERSAO").toInt(), 20);
  Table t(*c2, "VERSAO");
  t.open();
  // The keys are the texts "0" to "19", which sort as 0, 1, 10 to 19, 2 and so on up to 9. The
  // last record is therefore the one inserted with i = 9, dated nine days after 1 January.
  t.last();
  EXPECT_EQ(t.fieldByName("VER_NUMERO").asString(), "9");  // text order
  EXPECT_EQ(t.fieldByName("VER_DATA").asDate(), QDate(2024, 1, 10));
  EXPECT_EQ(t.fieldByName("VER_ATUALIZACOES").dataType(), FieldType::Memo);
}

TEST_F(LocalTest, ManyTablesInOneSession) {
  for (int i = 0; i < 14; ++i) {
    c->execSQL(QString("CREATE TABLE T%1 (K INTEGER NOT NULL, V VARCHAR(5), CONSTRAINT T%1 PRIMARY KEY (K))").arg(i));
    c->execSQL(QString("INSERT INTO T%1 VALUES (%1, 'v%1')").arg(i));
  }
  int sum = 0;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 14; ++i) sum += c->selectValue(QString("SELECT K FROM T%1").arg(i)).toInt();
  // The keys 0 to 13 add up to 91 and the loop reads them twice. The second round returns to
  // tables after others were used in between, and the join below needs three at the same moment.
  EXPECT_EQ(sum, 2 * 91);
  EXPECT_EQ(c->selectValue("SELECT T1.V || T2.V || T13.V FROM T1, T2, T13").toString(), "v1v2v13");
  EXPECT_EQ(c->catalog().tables().size(), 14);
}

// A session attaches only so many table files (ten with the library of the distribution). Inside a transaction
// that room is kept for what it writes: queries of other tables see their committed rows, queries of what it
// wrote see its own rows, and only writing more tables than the room is refused, leaving the transaction whole.
TEST_F(LocalTest, ATransactionOverMoreTablesThanOneSessionAttaches) {
  const int n = 14;
  for (int i = 0; i < n; ++i) {
    c->execSQL(QString("CREATE TABLE T%1 (K INTEGER NOT NULL, V VARCHAR(5), CONSTRAINT T%1 PRIMARY KEY (K))").arg(i));
    c->execSQL(QString("INSERT INTO T%1 VALUES (1, 'v%1')").arg(i));
  }
  // Adds up K over tables de to ate - 1 with one query per table, so none of these queries joins
  // files. With a single row of K = 1 in each table the result equals the number of tables read.
  auto soma = [&](int de, int ate) {
    int total = 0;
    for (int i = de; i < ate; ++i) total += c->selectValue(QString("SELECT SUM(K) FROM T%1").arg(i)).toInt();
    return total;
  };
  EXPECT_EQ(soma(0, n), n);  // every file attached in turn before the transaction
  {
    Transaction t(*c);
    // Reads first, then writes: the writes still find room.
    EXPECT_EQ(soma(5, n), n - 5);
    // T0 to T4 now hold K = 1 and K = 2, which makes 3 per table and 15 over the five. After the
    // commit the total over all tables is 14 + 5 * 2 = 24.
    for (int i = 0; i < 5; ++i) c->execSQL(QString("INSERT INTO T%1 VALUES (2, 'w')").arg(i));
    EXPECT_EQ(soma(0, 5), 15);  // its own rows
    EXPECT_EQ(c->selectValue("SELECT T0.V || T13.V FROM T0, T13 WHERE T0.K = 2").toString(), "wv13");
    EXPECT_EQ(c->catalog().columns("T12").size(), 2);
    // Another session sees nothing of it yet; a read on the committed rows meanwhile does not wait for it.
    auto other = folder.connect();
    EXPECT_EQ(other->selectValue("SELECT COUNT(*) FROM T0").toInt(), 1);
    t.commit();
  }
  EXPECT_EQ(soma(0, n), n + 5 * 2);

  {
    Transaction t(*c);
    for (int i = 0; i < 10; ++i) c->execSQL(QString("UPDATE T%1 SET V = 'x' WHERE K = 1").arg(i));
    EXPECT_EQ(soma(10, n), n - 10);  // no room left for them, nor needed
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM T9 WHERE V = 'x'").toInt(), 1);
    // A write, or a read that joins written rows, needs room the transaction does not have.
    EXPECT_EQ(codeOf([&] { c->execSQL("UPDATE T10 SET V = 'x'"); }), DbErrorCode::Other);
    EXPECT_EQ(codeOf([&] { c->selectValue("SELECT T0.V FROM T0, T11"); }), DbErrorCode::Other);
    // Rolling back after two refusals shows the transaction was still usable; the counts below
    // find neither the accepted updates nor the refused one.
    t.rollback();
  }
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM T0 WHERE V = 'x'").toInt(), 0);
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM T10 WHERE V = 'x'").toInt(), 0);
  // A table dropped and made again is read afresh by the second session as well.
  {
    Transaction t(*c);
    // The room is filled again so that T13 is read through the second session, which thereby meets
    // the old file. After the table is dropped and remade, the same steps must give 'novo' and not
    // 'v13'.
    for (int i = 0; i < 10; ++i) c->execSQL(QString("UPDATE T%1 SET V = 'y' WHERE K = 1").arg(i));
    EXPECT_EQ(c->selectValue("SELECT V FROM T13").toString(), "v13");
    t.commit();
  }
  c->execSQL("DROP TABLE T13");
  c->execSQL("CREATE TABLE T13 (K INTEGER NOT NULL, V VARCHAR(5), CONSTRAINT T13 PRIMARY KEY (K))");
  c->execSQL("INSERT INTO T13 VALUES (7, 'novo')");
  {
    Transaction t(*c);
    for (int i = 0; i < 10; ++i) c->execSQL(QString("UPDATE T%1 SET V = 'z' WHERE K = 1").arg(i));
    EXPECT_EQ(c->selectValue("SELECT V FROM T13").toString(), "novo");
    t.commit();
  }
}

TEST_F(LocalTest, LocksAndTablesInUse) {
  c->execSQL("CREATE TABLE CAIXA (K INTEGER NOT NULL, V DOUBLE PRECISION, CONSTRAINT CAIXA PRIMARY KEY (K))");
  c->execSQL("INSERT INTO CAIXA VALUES (1, 10)");
  auto other = folder.connect();
  other->startTransaction();
  // The uncommitted update keeps the table locked, so the same row cannot be written through c
  // until the rollback.
  other->execSQL("UPDATE CAIXA SET V = 20 WHERE K = 1");
  EXPECT_EQ(codeOf([&] { c->execSQL("UPDATE CAIXA SET V = 30 WHERE K = 1"); }), DbErrorCode::RecordLocked);
  other->rollback();
  c->execSQL("UPDATE CAIXA SET V = 30 WHERE K = 1");
  {
    // The open Table alone blocks the DROP, with no transaction started here. Its scope ends
    // before the next step, so that the other process is then the one holder left.
    Table t(*other, "CAIXA");
    t.open();
    EXPECT_EQ(codeOf([&] { c->execSQL("DROP TABLE CAIXA"); }), DbErrorCode::TableInUse);
  }
  // A cursor in another process holds the table as well.
  QProcess holder;
  // flock keeps its shared lock for as long as cat runs, and cat runs until its input is closed.
  // Closing the write channel and waiting for the process to end therefore frees the table before
  // the last DROP.
  holder.start("flock", {"--shared", folder.filePath("CAIXA.DB"), "cat"});
  ASSERT_TRUE(holder.waitForStarted());
  holder.write("x");  // cat echoes once flock holds the lock
  ASSERT_TRUE(holder.waitForReadyRead(60000));
  EXPECT_EQ(codeOf([&] { c->execSQL("DROP TABLE CAIXA"); }), DbErrorCode::TableInUse);
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(60000));
  c->execSQL("DROP TABLE CAIXA");
  EXPECT_FALSE(QFile::exists(folder.filePath("CAIXA.DB")));
}

TEST_F(LocalTest, RefusesWhatItCannotDo) {
  // A folder that does not exist is refused rather than created.
  EXPECT_EQ(codeOf([&] { openLocal(folder.filePath("naoexiste")); }), DbErrorCode::Connection);
  c->execSQL("CREATE TABLE A (K INTEGER)");
  EXPECT_EQ(codeOf([&] { c->execSQL("ALTER TABLE A ALTER K TYPE VARCHAR(5)"); }), DbErrorCode::NotSupported);
  EXPECT_EQ(codeOf([&] { c->genId("GN_A"); }), DbErrorCode::NotSupported);
  c->execSQL("ALTER TABLE A ADD B VARCHAR(3)");
  c->execSQL("ALTER TABLE A DROP B");
  EXPECT_FALSE(c->catalog().columnExists("A", "B"));
}

TEST_F(LocalTest, SchemaStatementsOfTheUpdateRun) {
  c->execSQL(
      "CREATE TABLE TIPOINVENTARIOFISCAL (TIN_CODIGO       VARCHAR(4) NOT NULL,TIN_DESCRICAO    VARCHAR(50) "
      "NOT NULL, TIN_OBS BLOB SUB_TYPE TEXT SEGMENT SIZE 80, TIN_QTD NUMERIC(12), TIN_HORA HORA, "
      "TIN_ATIVO BOLEANO, TIN_VALOR VALOR, CONSTRAINT TIPOINVENTARIOFISCAL PRIMARY KEY (TIN_CODIGO));");
  c->execSQL("CREATE INDEX TIPOINVENTARIOFISCALA ON TIPOINVENTARIOFISCAL (TIN_DESCRICAO);");
  c->execSQL("ALTER TABLE TIPOINVENTARIOFISCAL ADD TIN_EXTRA  VARCHAR(10);");
  QStringList types;
  // Each column becomes name:type:length:domain. NUMERIC(12) is reported as DOUBLE PRECISION with
  // length 0, while a domain keeps its name beside the type it stands for, as in
  // TIN_ATIVO:CHAR:5:BOLEANO.
  for (const ColumnDef& d : c->catalog().columns("TIPOINVENTARIOFISCAL"))
    types << d.name + ":" + fieldTypeName(d.type) + ":" + QString::number(d.length) + ":" + d.domain;
  EXPECT_EQ(types, QStringList({"TIN_CODIGO:VARCHAR:4:", "TIN_DESCRICAO:VARCHAR:50:", "TIN_OBS:BLOB SUB_TYPE 1:0:",
                                "TIN_QTD:DOUBLE PRECISION:0:", "TIN_HORA:TIME:0:HORA", "TIN_ATIVO:CHAR:5:BOLEANO",
                                "TIN_VALOR:DOUBLE PRECISION:0:VALOR", "TIN_EXTRA:VARCHAR:10:"}));
  EXPECT_TRUE(c->catalog().indexExists("TIPOINVENTARIOFISCALA"));
  c->execSQL("INSERT INTO TIPOINVENTARIOFISCAL (TIN_CODIGO, TIN_DESCRICAO, TIN_HORA) VALUES ('1', 'x', :H);",
             {{"H", QTime(10, 30)}});
  Table t(*c, "TIPOINVENTARIOFISCAL");
  t.open();
  EXPECT_EQ(t.fieldByName("TIN_HORA").asTime(), QTime(10, 30));
}

TEST(MemoryDataSet, TablesLiveOnlyInTheSession) {
  auto m = openMemory();
  m->execSQL(
      "CREATE TABLE ITENS (IT_SEQ INTEGER NOT NULL, IT_DESCRICAO VARCHAR(10), IT_VALOR VALOR, "
      "CONSTRAINT ITENS PRIMARY KEY (IT_SEQ))");
  m->execSQL("CREATE DESCENDING INDEX ITENSA ON ITENS (IT_VALOR)");
  EXPECT_EQ(m->catalog().tables(), QStringList({"ITENS"}));
  Table t(*m, "ITENS");
  t.open();
  std::vector<DataEvent> events;
  int id = t.addListener([&](DataEvent e) { events.push_back(e); });
  t.appendRecord({1, "arroz integral tipo 1", 10.5});
  t.appendRecord({2, "feijao", 7.25});
  t.appendRecord({3, "sal", 2});
  EXPECT_EQ(t.fieldByName("IT_DESCRICAO").asString(), "sal");
  t.first();
  EXPECT_EQ(t.fieldByName("IT_DESCRICAO").asString(), "arroz inte");
  t.setIndexName("ITENSA");
  // Of 10.5, 7.25 and 2 the filter keeps the last two, and the descending index puts 7.25 first,
  // hence feijao before sal.
  t.setFilter("IT_VALOR < 10");
  t.setFiltered(true);
  QStringList names;
  for (t.first(); !t.eof(); t.next()) names << t.fieldByName("IT_DESCRICAO").asString();
  EXPECT_EQ(names, QStringList({"feijao", "sal"}));
  EXPECT_NE(std::find(events.begin(), events.end(), DataEvent::StateChanged), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), DataEvent::DataChanged), events.end());
  events.clear();
  t.first();
  t.next();
  t.next();  // already on the last record: nothing moves
  // first() and the first next() each report Scrolled, the second next() reports nothing, and the
  // first() after this removal goes unheard, which leaves two events. The listener refers to
  // events, which is destroyed before t, so it must be gone by the end of the test.
  t.removeListener(id);
  t.first();
  EXPECT_EQ(events, std::vector<DataEvent>({DataEvent::Scrolled, DataEvent::Scrolled}));
  auto other = openMemory();
  EXPECT_TRUE(other->catalog().tables().isEmpty());
}
