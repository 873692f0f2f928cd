// Firebird-specific behaviour: charset, types, errors with their codes, transactions, DDL,
// generators and the catalogue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "tests/support/fixtures.h"

using namespace vd;

namespace {

class FirebirdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<test::TempFirebirdDatabase>();
    c = db->connect();
  }
  std::unique_ptr<test::TempFirebirdDatabase> db;
  std::shared_ptr<Connection> c;
};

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

TEST_F(FirebirdTest, ValuesRoundTripThroughWin1252) {
  c->execSQL("CREATE DOMAIN BOLEANO AS VARCHAR(5)");
  c->execSQL(
      "CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(10), C CHAR(6), D DATE, TS TIMESTAMP, TM TIME, "
      "F DOUBLE PRECISION, N NUMERIC(15,2), B BOLEANO, M BLOB SUB_TYPE 1, BIN BLOB, BI BIGINT, "
      "CONSTRAINT T PRIMARY KEY (K))");
  const QString text = QString::fromUtf8("Ação çé€");
  const QDateTime ts(QDate(2024, 2, 29), QTime(13, 45, 10, 250));
  c->execSQL(
      "INSERT INTO T (K, S, C, D, TS, TM, F, N, B, M, BIN, BI) VALUES "
      "(:K, :S, :C, :D, :TS, :TM, :F, :N, :B, :M, :BIN, :BI)",
      {{"K", 1},
       {"S", text},
       {"C", "ab"},
       {"D", QDate(2023, 12, 31)},
       {"TS", ts},
       {"TM", QTime(8, 5, 3)},
       {"F", 1234.5678},
       {"N", 10.25},
       {"B", true},
       {"M", QString::fromUtf8("memo çã ") + QString(40000, u'x')},
       {"BIN", QByteArray("\x00\x01\xff", 3)},
       {"BI", qlonglong(9007199254740993LL)}});
  Query q(*c, "SELECT * FROM T WHERE S = :S");
  q.setParam("S", text);
  q.open();
  ASSERT_EQ(q.recordCount(), 1);
  EXPECT_EQ(q.fieldByName("S").asString(), text);
  EXPECT_EQ(q.fieldByName("S").size(), 10);
  EXPECT_EQ(q.fieldByName("C").asString(), "ab");  // CHAR comes back right-trimmed
  EXPECT_EQ(q.fieldByName("C").dataType(), FieldType::FixedChar);
  EXPECT_EQ(q.fieldByName("D").asDate(), QDate(2023, 12, 31));
  EXPECT_EQ(q.fieldByName("D").asString(), "31/12/2023");
  EXPECT_EQ(q.fieldByName("TS").asDateTime(), ts);
  EXPECT_EQ(q.fieldByName("TM").asTime(), QTime(8, 5, 3));
  EXPECT_DOUBLE_EQ(q.fieldByName("F").asFloat(), 1234.5678);
  EXPECT_EQ(q.fieldByName("F").asString(), "1234,5678");
  EXPECT_EQ(q.fieldByName("N").asCurrency(), Currency::fromRaw(102500));
  EXPECT_EQ(q.fieldByName("B").asString(), "True");
  EXPECT_TRUE(q.fieldByName("B").asBoolean());
  EXPECT_EQ(q.fieldByName("M").asString().size(), 40008);
  EXPECT_TRUE(q.fieldByName("M").asString().startsWith(QString::fromUtf8("memo çã ")));
  EXPECT_EQ(q.fieldByName("BIN").value().toByteArray(), QByteArray("\x00\x01\xff", 3));
  EXPECT_EQ(q.fieldByName("BI").asInteger(), 9007199254740993LL);
  // The server stored WIN1252: one byte per character.
  EXPECT_EQ(c->selectValue("SELECT OCTET_LENGTH(S) FROM T").toInt(), 8);
  EXPECT_EQ(c->selectValue("SELECT CHAR_LENGTH(M) FROM T").toInt(), 40008);
}

TEST_F(FirebirdTest, NullsAndEmptyResults) {
  c->execSQL("CREATE TABLE T (K INTEGER, S VARCHAR(10))");
  c->execSQL("INSERT INTO T (K, S) VALUES (:K, :S)", {{"K", 1}, {"S", QVariant()}});
  Query q(*c, "SELECT S, K FROM T WHERE K = :K");
  q.setParam("K", 1);
  q.open();
  EXPECT_TRUE(q.fieldByName("S").isNull());
  EXPECT_EQ(q.fieldByName("S").asString(), "");
  EXPECT_EQ(q.fieldByName("S").asInteger(), 0);
  q.close();
  q.setParam("K", 2);
  q.open();
  EXPECT_TRUE(q.isEmpty());
  EXPECT_TRUE(q.eof());
  EXPECT_FALSE(c->selectValue("SELECT S FROM T WHERE K = 99").isValid());
}

TEST_F(FirebirdTest, ErrorsCarryTheirCodeAndTheEngineText) {
  c->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(3), CONSTRAINT T PRIMARY KEY (K))");
  c->execSQL("INSERT INTO T (K) VALUES (1)");
  try {
    c->execSQL("INSERT INTO T (K) VALUES (1)");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
    EXPECT_EQ(e.engineCode(), 335544665);
    EXPECT_TRUE(e.engineText().contains("violation of PRIMARY or UNIQUE KEY constraint \"T\"")) << e.what();
  }
  EXPECT_EQ(codeOf([&] { c->select("SELECT * FROM NAOEXISTE"); }), DbErrorCode::TableNotFound);
  EXPECT_EQ(codeOf([&] { c->select("SELECT NAOEXISTE FROM T"); }), DbErrorCode::FieldNotFound);
  EXPECT_EQ(codeOf([&] { c->execSQL("DROP INDEX NAOEXISTE"); }), DbErrorCode::IndexNotFound);
  EXPECT_EQ(codeOf([&] { c->execSQL("INSERT INTO T (K) VALUES (NULL)"); }), DbErrorCode::NotNull);
  EXPECT_EQ(codeOf([&] { c->execSQL("INSERT INTO T (K, S) VALUES (5, 'ABCD')"); }), DbErrorCode::Conversion);
  EXPECT_EQ(codeOf([&] { c->execSQL("SELEKT 1 FROM RDB$DATABASE"); }), DbErrorCode::Syntax);
  EXPECT_EQ(codeOf([&] { c->execSQL("SELECT * FROM T WHERE K = :K", {}); }), DbErrorCode::Other);
  // Nothing of the failed statements stayed.
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM T").toInt(), 1);
}

TEST_F(FirebirdTest, LockedRecordNamesItsHolder) {
  c->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(3), CONSTRAINT T PRIMARY KEY (K))");
  c->execSQL("INSERT INTO T (K, S) VALUES (1, 'a')");
  auto other = db->connect();
  other->startTransaction();
  other->execSQL("UPDATE T SET S = 'b' WHERE K = 1");
  try {
    c->execSQL("UPDATE T SET S = 'c' WHERE K = 1");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), DbErrorCode::RecordLocked) << e.what();
    EXPECT_TRUE(e.lockedBy().startsWith("SYSDBA")) << e.lockedBy().toStdString();
  }
  other->rollback();
  c->execSQL("UPDATE T SET S = 'c' WHERE K = 1");
  EXPECT_EQ(other->selectValue("SELECT S FROM T").toString(), "c");
}

TEST_F(FirebirdTest, TransactionsCommitOrRollBackAsOne) {
  c->execSQL("CREATE TABLE T (K INTEGER)");
  {
    Transaction t(*c);
    c->execSQL("INSERT INTO T VALUES (1)");
    c->execSQL("INSERT INTO T VALUES (2)");
  }  // not committed: rolled back
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM T").toInt(), 0);
  {
    Transaction t(*c);
    c->execSQL("INSERT INTO T VALUES (1)");
    {
      Transaction inner(*c);  // joins the outer one
      c->execSQL("INSERT INTO T VALUES (2)");
      inner.commit();
    }
    EXPECT_TRUE(c->inTransaction());
    t.commit();
  }
  EXPECT_FALSE(c->inTransaction());
  auto other = db->connect();
  EXPECT_EQ(other->selectValue("SELECT COUNT(*) FROM T").toInt(), 2);
  EXPECT_EQ(codeOf([&] { c->commit(); }), DbErrorCode::State);
}

TEST_F(FirebirdTest, DdlOutsideATransactionTakesEffectAtOnce) {
  std::vector<QString> log;
  c->setStatementLog([&](const QString& s) { log.push_back(s); });
  c->execSQL("CREATE TABLE T (K INTEGER)");
  c->execSQL("ALTER TABLE T ADD S VARCHAR(5)");
  c->execSQL("INSERT INTO T (K, S) VALUES (1, 'x')");
  EXPECT_EQ(c->selectValue("SELECT S FROM T").toString(), "x");
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1], "ALTER TABLE T ADD S VARCHAR(5)");
  EXPECT_EQ(log[3], "SELECT S FROM T");
  // System tables are read-only in Firebird 3.
  EXPECT_THROW(c->execSQL("UPDATE RDB$DATABASE SET RDB$DESCRIPTION = 'x'"), DbError);
}

TEST_F(FirebirdTest, GeneratorsAndTriggers) {
  c->execSQL("CREATE TABLE T (K INTEGER, S VARCHAR(5))");
  c->execSQL("CREATE GENERATOR GN_T");
  EXPECT_EQ(c->genId("GN_T"), 1);
  EXPECT_EQ(c->genId("gn_t", 10), 11);
  EXPECT_THROW(c->genId("GN_T; DROP TABLE T"), DbError);
  // Procedural text keeps its ":" untouched.
  c->execSQL(
      "CREATE TRIGGER T_BI0 FOR T BEFORE INSERT AS DECLARE V INTEGER; BEGIN "
      "SELECT GEN_ID(GN_T, 1) FROM RDB$DATABASE INTO :V; NEW.K = V; END");
  c->execSQL("INSERT INTO T (S) VALUES ('a')");
  EXPECT_EQ(c->selectValue("SELECT K FROM T").toInt(), 12);
}

TEST_F(FirebirdTest, CatalogueDescribesTheSchema) {
  c->execSQL("CREATE DOMAIN BOLEANO AS VARCHAR(5)");
  c->execSQL(
      "CREATE TABLE CLIENTE (CLI_EMPRESA VARCHAR(2) NOT NULL, CLI_CODIGO VARCHAR(6) NOT NULL, "
      "CLI_NOME VARCHAR(40), CLI_ATIVO BOLEANO, CLI_LIMITE DOUBLE PRECISION, CLI_UF CHAR(2), "
      "CONSTRAINT CLIENTE PRIMARY KEY (CLI_EMPRESA, CLI_CODIGO))");
  c->execSQL("CREATE DESCENDING INDEX CLIENTEA ON CLIENTE (CLI_NOME, CLI_UF)");
  c->execSQL(
      "CREATE TABLE PEDIDO (PED_NUMERO INTEGER NOT NULL, PED_EMPRESA VARCHAR(2), PED_CLIENTE VARCHAR(6), "
      "CONSTRAINT PEDIDO PRIMARY KEY (PED_NUMERO), CONSTRAINT PEDIDOFK FOREIGN KEY (PED_EMPRESA, PED_CLIENTE) "
      "REFERENCES CLIENTE (CLI_EMPRESA, CLI_CODIGO))");
  c->execSQL("CREATE GENERATOR GN_PEDIDO");
  c->execSQL("CREATE TRIGGER PEDIDO_BI0 FOR PEDIDO BEFORE INSERT AS BEGIN END");
  Catalog& cat = c->catalog();
  EXPECT_EQ(cat.tables(), QStringList({"CLIENTE", "PEDIDO"}));
  EXPECT_TRUE(cat.tableExists("cliente"));
  EXPECT_FALSE(cat.tableExists("CLIENTES"));
  QList<ColumnDef> cols = cat.columns("CLIENTE");
  ASSERT_EQ(cols.size(), 6);
  EXPECT_EQ(cols[0].name, "CLI_EMPRESA");
  EXPECT_FALSE(cols[0].nullable);
  EXPECT_EQ(cols[2].typeName, "VARCHAR");
  EXPECT_EQ(cols[2].length, 40);
  EXPECT_EQ(cols[2].byteLength, 40);
  EXPECT_EQ(cols[3].domain, "BOLEANO");
  EXPECT_EQ(cols[4].type, FieldType::Float);
  EXPECT_EQ(cols[5].type, FieldType::FixedChar);
  EXPECT_TRUE(cat.columnExists("CLIENTE", "CLI_NOME"));
  EXPECT_FALSE(cat.columnExists("CLIENTE", "cli_nome"));  // stored names are upper case
  auto pk = cat.primaryKey("CLIENTE");
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->name, "CLIENTE");
  EXPECT_EQ(pk->fields, QStringList({"CLI_EMPRESA", "CLI_CODIGO"}));
  auto a = cat.index("CLIENTEA");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->descending);
  EXPECT_FALSE(a->primary);
  EXPECT_EQ(a->fields, QStringList({"CLI_NOME", "CLI_UF"}));
  EXPECT_FALSE(cat.indexExists("NAOEXISTE"));
  auto fk = cat.index("PEDIDOFK");
  ASSERT_TRUE(fk);
  EXPECT_EQ(fk->foreignKey, "CLIENTE");
  QStringList types;
  for (const ConstraintDef& k : cat.constraints("PEDIDO")) types << k.name + ":" + k.type;
  EXPECT_TRUE(types.contains("PEDIDO:PRIMARY KEY"));
  EXPECT_TRUE(types.contains("PEDIDOFK:FOREIGN KEY"));
  EXPECT_TRUE(cat.generatorExists("GN_PEDIDO"));
  EXPECT_TRUE(cat.triggerExists("PEDIDO_BI0"));
  EXPECT_EQ(cat.triggers("PEDIDO").value(0).table, "PEDIDO");
  EXPECT_TRUE(cat.domainExists("BOLEANO"));
  EXPECT_EQ(cat.domain("BOLEANO")->length, 5);
  EXPECT_TRUE(cat.columns("NAOEXISTE").isEmpty());
}

TEST(FirebirdCreate, RefusesAnExistingFileAndNamesLongIdentifiers) {
  test::TempFirebirdDatabase db;
  EXPECT_THROW(createFirebirdDatabase(db.params()), DbError);
  auto c = db.connect();
  EXPECT_NO_THROW(c->execSQL("CREATE TABLE " + QString(31, u'A') + " (K INTEGER)"));
  EXPECT_THROW(c->execSQL("CREATE TABLE " + QString(32, u'B') + " (K INTEGER)"), DbError);
  FirebirdParams missing;
  missing.database = db.path() + ".none";
  EXPECT_EQ(codeOf([&] { openFirebird(missing); }), DbErrorCode::Connection);
}

TEST_F(FirebirdTest, DroppingATableAnotherSessionUsesIsRefused) {
  c->execSQL("CREATE TABLE T (K INTEGER)");
  auto other = db->connect();
  other->startTransaction();
  other->execSQL("INSERT INTO T VALUES (1)");
  try {
    c->execSQL("DROP TABLE T");
    FAIL() << "dropped";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), DbErrorCode::TableInUse) << e.what();
  }
  other->commit();
  EXPECT_TRUE(c->catalog().tableExists("T"));
}

TEST_F(FirebirdTest, TextNumbersWithACommaAndTransactionStatements) {
  c->execSQL("CREATE TABLE T (K INTEGER, V DOUBLE PRECISION, N NUMERIC(15,2))");
  c->execSQL("INSERT INTO T (K, V, N) VALUES (:K, :V, :N)", {{"K", "7"}, {"V", "12,5"}, {"N", " 3,25 "}});
  Query q(*c, "SELECT K, V, N FROM T");
  q.open();
  EXPECT_EQ(q.fieldByName("K").asInteger(), 7);
  EXPECT_DOUBLE_EQ(q.fieldByName("V").asFloat(), 12.5);
  EXPECT_DOUBLE_EQ(q.fieldByName("N").asFloat(), 3.25);
  EXPECT_EQ(codeOf([&] { c->execSQL("UPDATE T SET V = :V", {{"V", "doze"}}); }), DbErrorCode::Conversion);
  c->startTransaction();
  c->execSQL("DELETE FROM T");
  c->execSQL("ROLLBACK");
  EXPECT_FALSE(c->inTransaction());
  c->execSQL("COMMIT");  // nothing to end: no error
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM T").toInt(), 1);
}

TEST_F(FirebirdTest, StatementsMayEndWithASemicolon) {
  c->execSQL("CREATE TABLE TERMINAIS (TER_ID INTEGER NOT NULL, TER_NOME VARCHAR(20));");
  c->execSQL("ALTER TABLE TERMINAIS ADD CONSTRAINT TERMINAIS PRIMARY KEY (TER_ID);");
  c->execSQL("CREATE INDEX TERMINAISA ON TERMINAIS (TER_NOME);");
  c->execSQL("ALTER TABLE TERMINAIS ADD TER_OBS  VARCHAR(5);");
  c->execSQL("CREATE TRIGGER TERMINAIS_BI0 FOR TERMINAIS BEFORE INSERT AS BEGIN NEW.TER_OBS = 'x'; END;");
  c->execSQL("INSERT INTO TERMINAIS (TER_ID) VALUES (:ID);", {{"ID", 1}});
  EXPECT_EQ(c->selectValue("SELECT TER_OBS FROM TERMINAIS;").toString(), "x");
  EXPECT_TRUE(c->catalog().indexExists("TERMINAIS"));
}

// A connection that keeps its statements prepared answers like one that does not, through schema
// changes of its own, with values of other types bound to a kept statement, and past its size.
TEST(FirebirdStatementCache, KeptStatementsFollowSchemaChangesAndValues) {
  test::TempFirebirdDatabase db;
  FirebirdParams p = db.params();
  p.statementCache = 2;
  auto c = openFirebird(p);
  QList<StatementKind> kinds;
  c->setStatementKindLog([&](StatementKind k, const QString&, const QVariantList&) { kinds << k; });

  c->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(10))");
  const QString insert = "INSERT INTO T (K, S) VALUES (?, ?)";
  c->execPositional(insert, {1, "um"});
  c->execPositional(insert, {"2", QVariant()});  // text into the integer, NULL into the text
  c->execPositional(insert, {3.0, 33});
  const QString all = "SELECT * FROM T ORDER BY K";
  EXPECT_EQ(c->selectPositional(all, {}).rows, (QList<QVariantList>{{1, "um"}, {2, QVariant()}, {3, "33"}}));
  // A refused value leaves the kept statement usable.
  EXPECT_THROW(c->execPositional(insert, {"x", "y"}), DbError);
  c->execPositional(insert, {4, "quatro"});

  // Its own DDL on a table a kept statement reads: the statement does not hold the table, and the
  // next run sees the new layout.
  c->execSQL("ALTER TABLE T ADD N INTEGER");
  EXPECT_EQ(c->selectPositional(all, {}).rows.value(3), (QVariantList{4, "quatro", QVariant()}));
  c->execSQL("DROP TABLE T");
  c->execSQL("CREATE TABLE T (K INTEGER, D DATE)");
  c->execPositional("INSERT INTO T VALUES (?, ?)", {7, QDate(2024, 1, 2)});
  EXPECT_EQ(c->selectPositional(all, {}).rows, (QList<QVariantList>{{7, QDate(2024, 1, 2)}}));

  // More texts than the cache holds, in turns.
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(c->selectPositional(QStringLiteral("SELECT K + %1 FROM T").arg(k), {}).rows.value(0).value(0), 7 + k);

  // Another session cannot drop a table a kept statement holds; once the connection is gone it can.
  c->selectPositional(all, {});
  auto other = db.connect();
  EXPECT_THROW(other->execSQL("DROP TABLE T"), DbError);
  c.reset();
  other->execSQL("DROP TABLE T");
  EXPECT_FALSE(other->catalog().tableExists("T"));

  EXPECT_EQ(kinds.count(StatementKind::Ddl), 4);
  EXPECT_GE(kinds.count(StatementKind::Write), 6);
  EXPECT_GE(kinds.count(StatementKind::Read), 14);
}

// Keeping statements is switched on and off while the connection lives: a smaller size keeps the most recent
// ones, and switched off every kept statement is freed (the engine's own list of the attachment's statements
// shows them go), while the connection goes on answering.
TEST(FirebirdStatementCache, SwitchedOnAndOffWhileConnected) {
  test::TempFirebirdDatabase db;
  auto c = db.connect();
  auto other = db.connect();
  const QString kept = QStringLiteral(
      "SELECT COUNT(*) FROM MON$STATEMENTS S JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = S.MON$ATTACHMENT_ID "
      "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$SYSTEM_FLAG = 0 AND S.MON$SQL_TEXT LIKE '%TABELA%'");
  auto keptByC = [&] { return other->selectValue(kept).toInt(); };
  EXPECT_EQ(c->statementCache(), 0);
  c->execSQL("CREATE TABLE TABELA (K INTEGER)");
  c->execPositional("INSERT INTO TABELA (K) VALUES (?)", {1});
  EXPECT_EQ(keptByC(), 0);

  c->setStatementCache(8);
  EXPECT_EQ(c->statementCache(), 8);
  c->execPositional("INSERT INTO TABELA (K) VALUES (?)", {2});
  c->execPositional("UPDATE TABELA SET K = K WHERE K = ?", {2});
  EXPECT_EQ(c->selectPositional("SELECT SUM(K) FROM TABELA", {}).rows.value(0).value(0).toInt(), 3);
  EXPECT_EQ(keptByC(), 3);

  c->setStatementCache(1);  // the sum, the most recent, stays
  EXPECT_EQ(keptByC(), 1);
  EXPECT_EQ(c->selectPositional("SELECT SUM(K) FROM TABELA", {}).rows.value(0).value(0).toInt(), 3);

  c->setStatementCache(0);
  EXPECT_EQ(keptByC(), 0);
  c->execPositional("INSERT INTO TABELA (K) VALUES (?)", {4});
  EXPECT_EQ(c->selectPositional("SELECT SUM(K) FROM TABELA", {}).rows.value(0).value(0).toInt(), 7);
  EXPECT_EQ(keptByC(), 0);
}

// What a statement another connection keeps prepared does to the schema changes util makes, against the same
// statement freed after its run. Kept, it holds the indices it reads (neither dropped nor taken out of a key),
// fires the triggers of the moment it was prepared and reads the columns of that moment; columns added, new
// indices, an index rebuilt or views go through all the same. Once the statements are let go, the change that was
// refused goes through and the rest is seen. A table the connection has used at all stays in use until it ends.
TEST(FirebirdStatementCache, AKeptStatementHoldsItsIndicesAndTheTriggersOfItsTime) {
  test::TempFirebirdDatabase db;
  auto util = db.connect();
  util->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(20), CONSTRAINT PK_T PRIMARY KEY (K))");
  util->execSQL("CREATE INDEX TS ON T (S)");
  util->execSQL("INSERT INTO T (K, S) VALUES (1, 'um')");
  const QString insert = "INSERT INTO T (K, S) VALUES (?, 'caixa')";
  const QString byText = "SELECT K FROM T WHERE S = ?";
  const QString all = "SELECT * FROM T WHERE K = ?";
  auto sell = [&](Connection& c, int k) {
    c.execPositional(insert, {k});
    c.selectPositional(byText, {"um"});
    return c.selectPositional(all, {k});
  };
  // Empty when the change went through, else the engine's text of its refusal.
  auto refusal = [&](const QString& ddl) -> std::string {
    try {
      util->execSQL(ddl);
      return {};
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), DbErrorCode::TableInUse) << e.what();
      return e.message().toStdString();
    }
  };
  using ::testing::HasSubstr;

  // Freed after each run: nothing is held, and what changed is seen at the next run.
  auto freed = db.connect();
  sell(*freed, 2);
  util->execSQL("CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN NEW.S = 'gatilho'; END");
  util->execSQL("ALTER TABLE T ADD N INTEGER");
  EXPECT_EQ(refusal("DROP INDEX TS"), "");
  util->execSQL("CREATE INDEX TS ON T (S)");
  EXPECT_EQ(sell(*freed, 3).rows, (QList<QVariantList>{{3, "gatilho", QVariant()}}));

  // Kept: the index it reads and the key's index are held; a trigger altered, a column added, an index made and
  // one rebuilt go through, unseen by the kept statements.
  auto kept = db.connect();
  kept->setStatementCache(8);
  EXPECT_EQ(sell(*kept, 4).rows.value(0).value(1), "gatilho");
  EXPECT_THAT(refusal("DROP INDEX TS"), HasSubstr("INDEX \"TS\" is in use"));
  EXPECT_THAT(refusal("ALTER TABLE T DROP CONSTRAINT PK_T"), HasSubstr("INDEX \"PK_T\" is in use"));
  util->execSQL("CREATE OR ALTER TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN NEW.S = 'novo'; END");
  util->execSQL("ALTER TABLE T ADD M INTEGER");
  util->execSQL("CREATE INDEX TN ON T (N)");
  util->execSQL("ALTER INDEX TN INACTIVE");
  util->execSQL("ALTER INDEX TN ACTIVE");
  util->execSQL("CREATE OR ALTER VIEW V AS SELECT K, S FROM T");
  EXPECT_EQ(sell(*kept, 5).rows, (QList<QVariantList>{{5, "gatilho", QVariant()}}));
  EXPECT_EQ(sell(*freed, 6).rows, (QList<QVariantList>{{6, "novo", QVariant(), QVariant()}}));

  // Let go, the refused changes go through and the kept connection sees the new trigger and columns.
  kept->setStatementCache(0);
  EXPECT_EQ(refusal("DROP INDEX TS"), "");
  EXPECT_EQ(refusal("ALTER TABLE T DROP CONSTRAINT PK_T"), "");
  EXPECT_EQ(sell(*kept, 7).rows, (QList<QVariantList>{{7, "novo", QVariant(), QVariant()}}));

  // A table either connection used is in use until the connection ends, kept statements or not.
  util->execSQL("DROP VIEW V");
  EXPECT_THAT(refusal("DROP TABLE T"), HasSubstr("TABLE \"T\" is in use"));
  kept.reset();
  EXPECT_THAT(refusal("DROP TABLE T"), HasSubstr("TABLE \"T\" is in use"));
  freed.reset();
  EXPECT_EQ(refusal("DROP TABLE T"), "");
}

// A kept statement that fails is prepared afresh at its next run: one reading an index another connection made
// inactive fails once, then reads without it.
TEST(FirebirdStatementCache, AKeptStatementThatFailsIsPreparedAfresh) {
  test::TempFirebirdDatabase db;
  auto util = db.connect();
  util->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(20))");
  util->execSQL("CREATE INDEX TS ON T (S)");
  util->execSQL("INSERT INTO T (K, S) VALUES (1, 'um')");
  auto c = db.connect();
  c->setStatementCache(8);
  const QString byText = "SELECT K FROM T WHERE S = ?";
  EXPECT_EQ(c->selectPositional(byText, {"um"}).rows.value(0).value(0), 1);
  util->execSQL("ALTER INDEX TS INACTIVE");
  EXPECT_THROW(c->selectPositional(byText, {"um"}), DbError);
  EXPECT_EQ(c->selectPositional(byText, {"um"}).rows.value(0).value(0), 1);
  EXPECT_EQ(c->selectPositional(byText, {"um"}).rows.value(0).value(0), 1);
}

// A program that ends itself on SIGTERM keeps the client library out of it (the library's own shutdown on
// the same signal, from its own thread, could wait on the program's close for ever): after the signal the
// connection still answers, and the program's close ends every attachment within its time. Run in a child
// process, since a closed client library stays closed.
TEST(FirebirdTermination, TheProgramClosesTheAttachmentsItself) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static volatile sig_atomic_t seen = 0;
        ::signal(SIGTERM, [](int) { seen = 1; });
        leaveTerminationSignalsToTheProgram();
        test::TempFirebirdDatabase db;
        auto c = db.connect();
        auto other = db.connect();
        c->execSQL("CREATE TABLE T (K INTEGER)");
        c->execSQL("INSERT INTO T (K) VALUES (1)");
        ::raise(SIGTERM);
        const bool answers = other->selectPositional("SELECT COUNT(*) FROM T", {}).rows.value(0).value(0).toInt() == 1;
        ::_exit(seen && answers && closeEveryFirebirdAttachment(5000) ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}
