// One set of cases run on both engines: the programs see the same behaviour whether their tables
// live in Firebird or in the local table files.
#include <gtest/gtest.h>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/filter.h"
#include "platform/data/query.h"
#include "platform/data/table.h"
#include "tests/support/fixtures.h"

using namespace vd;

namespace {

// Runs each case below twice, once on Firebird and once on the local table files, and expects the
// same results from both. SetUp creates a new temporary database and opens the connection c. A
// test then usually calls createSchema() for a small fixed data set, whose rows the expected
// values are worked out from, and drives it through Table, Query, Catalog or plain SQL. Where a
// test must show that data was really committed, or must play another user, it opens a further
// connection with second(). No test depends on rows left by another, so they can run in any order.
class Conformance : public ::testing::TestWithParam<Engine> {
 protected:
  // Sets one of fb and local and leaves the other null; second() relies on this to know which
  // engine is in use.
  void SetUp() override {
    setLocalBusyTimeout(0);
    if (GetParam() == Engine::Firebird) {
      fb = std::make_unique<test::TempFirebirdDatabase>();
      c = fb->connect();
      // The domain is created here for Firebird alone, while createSchema() uses BOLEANO on both
      // engines, so the local engine has to know the name by itself. A null value passes the
      // CHECK, because a condition that is unknown does not fail it; rows without CLI_ATIVO can
      // therefore be stored.
      c->execSQL("CREATE DOMAIN BOLEANO AS CHAR(5) CHARACTER SET WIN1252 CHECK (value = 'True' OR Value = 'False') ");
    } else {
      local = std::make_unique<test::TempLocalDataFolder>();
      c = local->connect();
    }
  }

  // A separate connection to the storage that c uses. It has its own transactions, so it sees a
  // change made through c after the commit and not before.
  std::shared_ptr<Connection> second() { return fb ? fb->connect() : local->connect(); }

  // CLIENTE (company, code) with a name index and a descending limit index; PEDIDO per customer.
  void createSchema() {
    // The primary key constraint is named like its table, and the navigation and catalogue tests
    // expect the key's index under that name. CLI_NASC and CLI_OBS are not filled by the inserts
    // below, so they are null in all five rows; the null cases of Locate and of the filters count
    // on that.
    c->execSQL(
        "CREATE TABLE CLIENTE (CLI_EMPRESA VARCHAR(2) NOT NULL, CLI_CODIGO VARCHAR(6) NOT NULL, "
        "CLI_NOME VARCHAR(20), CLI_UF CHAR(2), CLI_ATIVO BOLEANO, CLI_LIMITE DOUBLE PRECISION, "
        "CLI_NASC DATE, CLI_OBS BLOB SUB_TYPE 1 SEGMENT SIZE 80, "
        "CONSTRAINT CLIENTE PRIMARY KEY (CLI_EMPRESA, CLI_CODIGO))");
    c->execSQL("CREATE INDEX CLIENTEA ON CLIENTE (CLI_NOME)");
    c->execSQL("CREATE DESCENDING INDEX CLIENTEB ON CLIENTE (CLI_LIMITE)");
    c->execSQL(
        "CREATE TABLE PEDIDO (PED_NUMERO INTEGER NOT NULL, PED_EMPRESA VARCHAR(2), PED_CLIENTE VARCHAR(6), "
        "PED_TOTAL DOUBLE PRECISION, CONSTRAINT PEDIDO PRIMARY KEY (PED_NUMERO))");
    // Not unique: one customer may have several orders. The field order, company then customer, is
    // what the range and master-detail tests match their values against.
    c->execSQL("CREATE INDEX PEDIDOA ON PEDIDO (PED_EMPRESA, PED_CLIENTE)");
    struct Row {
      const char* emp;
      const char* cod;
      const char* nome;
      const char* uf;
      const char* ativo;
      double limite;
    };
    // The values are chosen to tell orders apart. Code 000001 exists in both companies, so a
    // lookup by code alone is ambiguous; "ana" in lower case sorts after "Maria" when case counts;
    // the limits are all different, so the descending index has a single correct order. Changing a
    // row here shifts expected lists in many tests.
    const Row rows[] = {{"01", "000001", "Maria", "SP", "True", 100},
                        {"01", "000002", "ana", "RJ", "False", 300},
                        {"01", "000003", "Carlos", "SP", "True", 200},
                        {"02", "000001", "Beatriz", "MG", "True", 50},
                        {"02", "000004", "Ana Paula", "SP", "False", 400}};
    for (const Row& r : rows)
      c->execSQL(
          "INSERT INTO CLIENTE (CLI_EMPRESA, CLI_CODIGO, CLI_NOME, CLI_UF, CLI_ATIVO, CLI_LIMITE) "
          "VALUES (:E, :C, :N, :U, :A, :L)",
          {{"E", r.emp}, {"C", r.cod}, {"N", r.nome}, {"U", r.uf}, {"A", r.ativo}, {"L", r.limite}});
    // Order number, company, customer. Customer 01/000001 gets orders 1 and 4, while 01/000002
    // gets none and so serves as the empty detail.
    const int pedidos[][3] = {{1, 1, 1}, {2, 1, 3}, {3, 2, 1}, {4, 1, 1}, {5, 2, 4}};
    // The numbers are padded to the key format of CLIENTE: {4, 1, 1} is stored as order 4, company
    // "01", customer "000001", total 42.0. Without the padding no order would match its customer.
    for (const auto& p : pedidos)
      c->execSQL("INSERT INTO PEDIDO (PED_NUMERO, PED_EMPRESA, PED_CLIENTE, PED_TOTAL) VALUES (:N, :E, :C, :T)",
                 {{"N", p[0]},
                  {"E", QString("0%1").arg(p[1])},
                  {"C", QString("%1").arg(p[2], 6, 10, QChar('0'))},
                  {"T", p[0] * 10.5}});
  }

  // Collects one field from the first record to the end, in the table's current order and under
  // its range and filter. It moves the cursor and leaves it at eof, so a test that needs a
  // position must set it again afterwards. An empty table gives an empty list.
  static QStringList walk(Table& t, const QString& field) {
    QStringList out;
    for (t.first(); !t.eof(); t.next()) out << t.fieldByName(field).asString();
    return out;
  }

  // Members are destroyed in reverse order, so c lets go of its connection before the temporary
  // database or folder is removed. Keep c declared last.
  std::unique_ptr<test::TempFirebirdDatabase> fb;
  std::unique_ptr<test::TempLocalDataFolder> local;
  std::shared_ptr<Connection> c;
};

// Returns the code of the DbError that f throws; an exception of another type passes through and
// fails the test. When nothing is thrown, ADD_FAILURE records that but does not stop, so Other is
// returned and the caller's comparison fails too.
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

TEST_P(Conformance, QueriesBindAndConvertValues) {
  createSchema();
  // The company belongs in the condition because 02 also has a customer 000001. The text holds
  // accents and a line break to check that both come back unchanged from a VARCHAR and from a
  // BLOB.
  c->execSQL(
      "UPDATE CLIENTE SET CLI_NASC = :D, CLI_OBS = :O, CLI_NOME = :N WHERE CLI_CODIGO = :C AND CLI_EMPRESA = '01'",
      {{"D", QDate(1980, 5, 17)},
       {"O", QString::fromUtf8("linha um\r\nlinha dois çã")},
       {"N", QString::fromUtf8("José Ação")},
       {"C", "000001"}});
  Query q(*c,
          "SELECT CLI_NOME, CLI_UF, CLI_ATIVO, CLI_LIMITE, CLI_NASC, CLI_OBS FROM CLIENTE "
          "WHERE CLI_EMPRESA = :E AND CLI_CODIGO = :C");
  q.setParam("E", "01");
  q.setParam("C", "000001");
  q.open();
  // ASSERT rather than EXPECT: the field reads below make no sense without a current row.
  ASSERT_EQ(q.recordCount(), 1);
  EXPECT_EQ(q.fieldByName("CLI_NOME").asString(), QString::fromUtf8("José Ação"));
  EXPECT_EQ(q.fieldByName("CLI_UF").asString(), "SP");
  EXPECT_EQ(q.fieldByName("CLI_ATIVO").asString(), "True");  // CHAR(5) right-trimmed
  EXPECT_TRUE(q.fieldByName("CLI_ATIVO").asBoolean());
  // The column is a DOUBLE PRECISION; the field converts it to Currency on reading.
  EXPECT_EQ(q.fieldByName("CLI_LIMITE").asCurrency(), Currency::fromUnits(100));
  EXPECT_EQ(q.fieldByName("CLI_NASC").asDate(), QDate(1980, 5, 17));
  EXPECT_EQ(q.fieldByName("CLI_OBS").asString(), QString::fromUtf8("linha um\r\nlinha dois çã"));
  EXPECT_THROW(q.fieldByName("CLI_NOPE"), DbError);
  EXPECT_THROW(q.fieldByName("CLI_NOME").setAsString("x"), DbError);  // a query's rows are read-only
  // Dates compare as dates on both engines.
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM CLIENTE WHERE CLI_NASC < :D", {{"D", QDate(1990, 1, 1)}}).toInt(), 1);
  // Maria, Carlos and Ana Paula.
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM CLIENTE WHERE CLI_UF = :U", {{"U", "SP"}}).toInt(), 3);
  // execSQL returns the number of rows changed; orders 1, 2 and 4 belong to company 01.
  EXPECT_EQ(c->execSQL("UPDATE PEDIDO SET PED_TOTAL = 0 WHERE PED_EMPRESA = '01'"), 3);
  // CHAR ignores trailing blanks in comparisons and keys.
  c->execSQL("UPDATE CLIENTE SET CLI_UF = 'MG ' WHERE CLI_EMPRESA = '01' AND CLI_CODIGO = '000001'");
  // Maria's row, written with a trailing blank, and Beatriz's row, written without one, both
  // match.
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM CLIENTE WHERE CLI_UF = 'MG'").toInt(), 2);
  EXPECT_EQ(c->selectValue("SELECT CLI_UF FROM CLIENTE WHERE CLI_CODIGO = '000001' AND CLI_EMPRESA = '01'").toString(),
            "MG");
  // What Windows-1252 cannot hold arrives as '?', not as a failed statement.
  c->execSQL("UPDATE CLIENTE SET CLI_NOME = :N, CLI_OBS = :N WHERE CLI_EMPRESA = '02'",
             {{"N", QString::fromUtf8("Ação ő €")}});
  // Windows-1252 has the euro sign but not the "ő", so one character is replaced and the rest of
  // the text stays. The parameter N stands twice in the statement and is given once.
  EXPECT_EQ(c->selectValue("SELECT CLI_NOME FROM CLIENTE WHERE CLI_CODIGO = '000004'").toString(),
            QString::fromUtf8("Ação ? €"));
  EXPECT_EQ(c->selectValue("SELECT CLI_OBS FROM CLIENTE WHERE CLI_CODIGO = '000004'").toString(),
            QString::fromUtf8("Ação ? €"));
}

TEST_P(Conformance, EngineErrorsShareOneCodeSet) {
  createSchema();
  struct Case {
    const char* sql;
    DbErrorCode code;
  };
  // Each statement breaks one rule against the fixed data; 01/000001, for example, is already
  // there. The two engines word these errors differently, and the test pins the shared code, not
  // the text.
  const Case cases[] = {
      {"INSERT INTO CLIENTE (CLI_EMPRESA, CLI_CODIGO) VALUES ('01', '000001')", DbErrorCode::KeyViolation},
      {"INSERT INTO CLIENTE (CLI_EMPRESA, CLI_CODIGO) VALUES ('01', NULL)", DbErrorCode::NotNull},
      {"SELECT * FROM NAOEXISTE", DbErrorCode::TableNotFound},
      {"SELECT CLI_NAOEXISTE FROM CLIENTE", DbErrorCode::FieldNotFound},
      {"DROP INDEX NAOEXISTEA", DbErrorCode::IndexNotFound},
      {"DROP TABLE NAOEXISTE", DbErrorCode::TableNotFound},
  };
  // Catches the error itself instead of using codeOf(), because it also checks that the engine's
  // own message is kept beside the shared code.
  for (const Case& k : cases) {
    try {
      c->execSQL(k.sql);
      ADD_FAILURE() << "no error for " << k.sql;
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), k.code) << k.sql << ": " << e.what();
      EXPECT_FALSE(e.engineText().isEmpty());
    }
  }
  // Constructing a Table on a missing name is allowed; the error comes with open().
  Table t(*c, "NAOEXISTE");
  EXPECT_EQ(codeOf([&] { t.open(); }), DbErrorCode::TableNotFound);
  Table cli(*c, "CLIENTE");
  cli.open();
  EXPECT_EQ(codeOf([&] { cli.setIndexName("CLIENTEZ"); }), DbErrorCode::IndexNotFound);
  EXPECT_EQ(codeOf([&] { cli.fieldByName("CLI_NOPE"); }), DbErrorCode::FieldNotFound);
  // The key 01/000002 belongs to "ana", so the insert is refused by the engine at post(), not
  // while the fields are being set.
  cli.append();
  cli.fieldByName("CLI_EMPRESA").setAsString("01");
  cli.fieldByName("CLI_CODIGO").setAsString("000002");
  EXPECT_EQ(codeOf([&] { cli.post(); }), DbErrorCode::KeyViolation);
  EXPECT_EQ(cli.state(), Table::State::Insert);  // the failed record stays for correction
  cli.cancel();
  // After cancel() the refused record is gone from the cursor as well, leaving the five original
  // rows.
  EXPECT_EQ(cli.recordCount(), 5);
}

TEST_P(Conformance, TransactionsCoverSeveralTables) {
  createSchema();
  {
    // Leaves the block without commit(), so the destructor undoes both deletes. Inside the block
    // the same connection already sees its own changes, hence the count of 0.
    Transaction t(*c);
    c->execSQL("DELETE FROM PEDIDO");
    c->execSQL("DELETE FROM CLIENTE");
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM PEDIDO").toInt(), 0);
  }  // rolled back
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM PEDIDO").toInt(), 5);
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM CLIENTE").toInt(), 5);
  {
    Transaction t(*c);
    c->execSQL("DELETE FROM PEDIDO WHERE PED_NUMERO = 5");
    c->execSQL("DELETE FROM CLIENTE WHERE CLI_EMPRESA = '02' AND CLI_CODIGO = '000004'");
    t.commit();
  }
  // Counting through another connection proves that the commit reached the storage; c would show
  // its own changes either way.
  auto other = second();
  EXPECT_EQ(other->selectValue("SELECT COUNT(*) FROM PEDIDO").toInt(), 4);
  EXPECT_EQ(other->selectValue("SELECT COUNT(*) FROM CLIENTE").toInt(), 4);
}

TEST_P(Conformance, NavigationInIndexOrder) {
  createSchema();
  // The name is given in lower case on purpose: the table is found and tableName() reports it in
  // upper case.
  Table t(*c, "cliente");
  t.open();
  EXPECT_EQ(t.tableName(), "CLIENTE");
  EXPECT_TRUE(t.bof());
  EXPECT_FALSE(t.eof());
  EXPECT_EQ(t.recordCount(), 5);
  // With no index chosen the order is the primary key: the three rows of company 01 by code, then
  // the two of 02.
  EXPECT_EQ(walk(t, "CLI_NOME"), QStringList({"Maria", "ana", "Carlos", "Beatriz", "Ana Paula"}));
  EXPECT_TRUE(t.eof());
  t.last();
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Ana Paula");
  EXPECT_EQ(t.recNo(), 5);
  t.prior();
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");
  // From record 4 a move of -10 stops at the first record and sets bof, instead of failing or
  // leaving the cursor nowhere.
  t.moveBy(-10);
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recNo(), 1);
  struct Case {
    const char* index;
    const char* fields;
    QStringList names;
  };
  // Upper case sorts before lower case, which puts "ana" last by name. CLIENTEB gives the limits
  // 400, 300, 200, 100, 50. The last case follows one that set field names, so it also shows that
  // an empty index name drops those and returns to the primary key.
  const Case cases[] = {
      {"CLIENTEA", "", {"Ana Paula", "Beatriz", "Carlos", "Maria", "ana"}},
      {"CLIENTEB", "", {"Ana Paula", "ana", "Carlos", "Maria", "Beatriz"}},  // descending
      {"", "CLI_UF;CLI_NOME", {"Beatriz", "ana", "Ana Paula", "Carlos", "Maria"}},
      {"", "", {"Maria", "ana", "Carlos", "Beatriz", "Ana Paula"}},
  };
  for (const Case& k : cases) {
    // Tests for a non-empty string; the pointer itself is never null in these cases. A case with
    // field names leaves its index name unused.
    if (*k.fields)
      t.setIndexFieldNames(k.fields);
    else
      t.setIndexName(k.index);
    EXPECT_EQ(walk(t, "CLI_NOME"), k.names) << k.index << k.fields;
  }
  EXPECT_EQ(t.indexNames(), QStringList({"CLIENTE", "CLIENTEA", "CLIENTEB"}));
  // Switching the order keeps the current record.
  t.first();
  // Now on "ana", second by primary key. By name the same record is the fifth, so both the record
  // and its new number are checked below.
  t.next();
  t.setIndexName("CLIENTEA");
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "ana");
  EXPECT_EQ(t.recNo(), 5);
}

TEST_P(Conformance, RangesOnPartialKeys) {
  createSchema();
  Table t(*c, "CLIENTE");
  t.open();
  // One value for a two-field key limits the company and leaves the code open.
  t.setRange({"01"}, {"01"});
  EXPECT_EQ(walk(t, "CLI_CODIGO"), QStringList({"000001", "000002", "000003"}));
  // The bounds compare as whole keys, not column by column: 02/000001 lies inside although its
  // code is below 000002, and 01/000001 lies outside. Separate conditions on each column would
  // lose Beatriz.
  t.setRange({"01", "000002"}, {"02", "000001"});
  EXPECT_EQ(walk(t, "CLI_NOME"), QStringList({"ana", "Carlos", "Beatriz"}));
  t.setRange({"03"}, {"09"});
  EXPECT_TRUE(t.isEmpty());
  // An empty cursor is at both ends at once, so a loop on eof does not enter its body.
  EXPECT_TRUE(t.eof() && t.bof());
  t.cancelRange();
  EXPECT_EQ(t.recordCount(), 5);
  Table p(*c, "PEDIDO");
  p.open();
  p.setIndexName("PEDIDOA");
  p.setRange({"01", "000001"}, {"01", "000001"});
  EXPECT_EQ(walk(p, "PED_NUMERO"), QStringList({"1", "4"}));
}

TEST_P(Conformance, FindKeyFindNearestAndLocate) {
  createSchema();
  Table t(*c, "CLIENTE");
  t.open();
  EXPECT_TRUE(t.findKey({"02", "000001"}));
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");
  // Company 02 has the codes 000001 and 000004 only.
  EXPECT_FALSE(t.findKey({"02", "000002"}));
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");  // unchanged
  EXPECT_TRUE(t.findKey({"02"}));                              // partial key: first of the company
  EXPECT_EQ(t.fieldByName("CLI_CODIGO").asString(), "000001");
  // No such key; the next one in order is 02/000001, in the following company.
  t.findNearest({"01", "000004"});
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");
  t.findNearest({"09"});
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Ana Paula");  // past the end: the last record
  t.setIndexName("CLIENTEA");
  // "B" sorts after "Ana Paula" and before "Beatriz", so the nearest record is the first name that
  // starts with it.
  t.findNearest({"B"});
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");
  EXPECT_TRUE(t.findKey({"Carlos"}));
  // A text longer than the column is not cut into a false match.
  EXPECT_FALSE(t.findKey({"Carlos Alberto Ribeiro da Silva"}));

  struct Case {
    const char* fields;
    QVariantList values;
    bool ci, partial;
    const char* expect;  // nullptr: not found
  };
  // Run in name order, set above with CLIENTEA. "ANA" without regard to case matches "ana" but not
  // "Ana Paula", since a partial match is not asked for. That leaves the cursor on the last
  // record, yet a later case finds "Ana Paula", the first one: locate searches the whole order,
  // not onward from the cursor. In the last case a null value matches null columns, which all rows
  // have here, so the first record wins.
  const Case cases[] = {
      {"CLI_NOME", {"ANA"}, true, false, "ana"},
      {"CLI_NOME", {"Ana"}, false, false, nullptr},
      {"CLI_NOME", {"Ana"}, false, true, "Ana Paula"},
      {"CLI_NOME", {"an"}, true, true, "Ana Paula"},  // first in the current (name) order
      {"CLI_UF;CLI_ATIVO", {"SP", "False"}, false, false, "Ana Paula"},
      {"CLI_LIMITE", {200}, false, false, "Carlos"},
      {"CLI_NOME", {"100%"}, false, true, nullptr},  // LIKE characters are literal
      {"CLI_NASC", {QVariant()}, false, false, "Ana Paula"},
  };
  for (const Case& k : cases) {
    bool found = t.locate(k.fields, k.values, {k.ci, k.partial});
    EXPECT_EQ(found, k.expect != nullptr) << k.fields << k.values.value(0).toString().toStdString();
    // A wrong result has already been reported; this guard keeps a null expect from being compared
    // and an unmoved cursor from being checked.
    if (found && k.expect) {
      EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), k.expect);
    }
  }
  EXPECT_EQ(codeOf([&] { t.locate("CLI_NOPE", {1}); }), DbErrorCode::FieldNotFound);
}

TEST_P(Conformance, BookmarksSurviveOtherMoves) {
  createSchema();
  Table t(*c, "CLIENTE");
  t.open();
  t.findKey({"01", "000003"});
  // Taken in primary key order and used after the index has changed, so it must identify the
  // record independently of the order.
  Table::Bookmark b = t.bookmark();
  t.first();
  t.setIndexName("CLIENTEA");
  t.last();
  EXPECT_TRUE(t.bookmarkValid(b));
  t.gotoBookmark(b);
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Carlos");
  // Deletes Carlos, the record the bookmark has just led to. From here the bookmark is reported as
  // invalid, and going to it throws instead of landing on a neighbour.
  t.deleteRecord();
  EXPECT_FALSE(t.bookmarkValid(b));
  EXPECT_THROW(t.gotoBookmark(b), DbError);
}

TEST_P(Conformance, FiltersByTextAndByCallback) {
  createSchema();
  Table t(*c, "CLIENTE");
  t.open();
  struct Case {
    const char* filter;
    QStringList codes;
  };
  // The codes come in primary key order, so "000001" twice means Maria and then Beatriz. For the
  // MG or 300 case, ana matches with 300, Beatriz by state and Ana Paula with 400. A trailing *
  // matches a prefix, still with regard to case: 'Ana*' leaves "ana" out.
  const Case cases[] = {
      {"CLI_EMPRESA = '01'", {"000001", "000002", "000003"}},
      {"CLI_EMPRESA = '01' and CLI_UF <> 'SP'", {"000002"}},
      {"CLI_UF = 'MG' or CLI_LIMITE >= 300", {"000002", "000001", "000004"}},
      {"not (CLI_EMPRESA = '01') AND CLI_ATIVO = 'True'", {"000001"}},
      {"CLI_NOME = 'Ana*'", {"000004"}},
      {"[CLI_NOME] = 'Maria'", {"000001"}},
      {"CLI_NASC IS NULL and CLI_LIMITE < 100.5", {"000001", "000001"}},
      {"CLI_NOME = 'x'' OR ''1''=''1'", {}},  // quotes stay inside the value
      {"", {"000001", "000002", "000003", "000001", "000004"}},
  };
  for (const Case& k : cases) {
    // On the first pass the text is set while filtering is off; later passes replace it while
    // filtering is on, and the cursor has to follow at once.
    t.setFilter(k.filter);
    t.setFiltered(true);
    EXPECT_EQ(walk(t, "CLI_CODIGO"), k.codes) << k.filter;
  }
  // With the first option on, 'ANA' finds "ana"; "Ana Paula" stays out because the text has no *.
  t.setFilterOptions({true, false});
  t.setFilter("CLI_NOME = 'ANA'");
  EXPECT_EQ(walk(t, "CLI_CODIGO"), QStringList({"000002"}));
  t.setFilterOptions({});
  t.setFilter("CLI_EMPRESA = '01'");
  // Both conditions must hold. Ana Paula passes the callback with 400 but fails the text; Maria
  // passes the text but fails the callback with 100.
  t.setOnFilterRecord([](Table& r) { return r.fieldByName("CLI_LIMITE").asFloat() > 150; });
  EXPECT_EQ(walk(t, "CLI_CODIGO"), QStringList({"000002", "000003"}));
  t.setFiltered(false);
  EXPECT_EQ(t.recordCount(), 5);
  t.setFiltered(true);
  // Filtering is on again, and setFilter() itself reports bad text or an unknown field, before any
  // record is read.
  EXPECT_EQ(codeOf([&] { t.setFilter("CLI_EMPRESA = "); }), DbErrorCode::Syntax);
  EXPECT_EQ(codeOf([&] { t.setFilter("NOPE = 1"); }), DbErrorCode::FieldNotFound);
  EXPECT_EQ(codeOf([&] { t.setFilter("CLI_EMPRESA = '01'; DELETE FROM CLIENTE"); }), DbErrorCode::Syntax);
  EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM CLIENTE").toInt(), 5);
}

// Nesting is bounded: the deepest allowed filter still runs on the engine, and 30 KB of parentheses or
// NOTs (which used to exhaust the stack) are refused with a clear error that leaves the filter as it was.
TEST_P(Conformance, FilterNestingIsBounded) {
  createSchema();
  Table t(*c, "CLIENTE");
  t.open();
  // Builds the comparison inside the given number of brackets; with "(" and 2 levels it gives
  // ((CLI_UF = 'MG')).
  auto nested = [](const QString& open, int levels) {
    return open.repeated(levels) + QStringLiteral("CLI_UF = 'MG'") + QStringLiteral(")").repeated(levels);
  };
  t.setFilter(nested("(", kMaxFilterNesting - 1));
  t.setFiltered(true);
  EXPECT_EQ(walk(t, "CLI_CODIGO"), QStringList({"000001"}));
  // An odd number of NOTs turns the comparison round.
  t.setFilter(QStringLiteral("NOT ").repeated(kMaxFilterNesting - 1) + QStringLiteral("CLI_UF = 'MG'"));
  // Expects the rows outside MG, which holds while kMaxFilterNesting - 1 is odd. If the limit is
  // changed to an odd number, the NOTs cancel out and this list must change to Beatriz's row
  // alone.
  EXPECT_EQ(walk(t, "CLI_CODIGO"), QStringList({"000001", "000002", "000003", "000004"}));

  // A plain filter with a known result, so that the check after the loop can show it is still in
  // force once the deep ones have been refused.
  t.setFilter("CLI_EMPRESA = '01'");
  // Two texts far beyond the limit and one barely over it, to catch a check that works only for
  // extreme input.
  for (const QString& deep : {nested("(", 15000), QStringLiteral("NOT ").repeated(15000) + "CLI_UF = 'MG'",
                              nested("(", kMaxFilterNesting + 1)}) {
    try {
      t.setFilter(deep);
      ADD_FAILURE() << "accepted " << deep.size() << " characters of nesting";
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), DbErrorCode::Syntax);
      EXPECT_TRUE(e.message().contains("nested too deeply")) << e.message().toStdString();
    }
  }
  EXPECT_EQ(walk(t, "CLI_CODIGO"), QStringList({"000001", "000002", "000003"}));
}

TEST_P(Conformance, EditingWritesThroughTheFields) {
  createSchema();
  Table t(*c, "CLIENTE");
  t.open();
  // In Browse state fields are read-only; edit() or append() must come first.
  EXPECT_EQ(codeOf([&] { t.fieldByName("CLI_NOME").setAsString("x"); }), DbErrorCode::State);
  t.append();
  t.fieldByName("CLI_EMPRESA").setAsString("01");
  t.fieldByName("CLI_CODIGO").setAsString("000009");
  t.fieldByName("CLI_NOME").setAsString("Nome muito comprido que passa de vinte");
  t.fieldByName("CLI_ATIVO").setAsBoolean(false);
  // Text is read with a decimal comma, and the date below with the day first: "01/02/2003" is 1
  // February.
  t.fieldByName("CLI_LIMITE").setAsString("12,5");
  t.fieldByName("CLI_NASC").setAsString("01/02/2003");
  t.post();
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_EQ(t.fieldByName("CLI_CODIGO").asString(), "000009");
  // Characters 1 to 20 end in a blank. It is kept because the column is a VARCHAR, unlike the CHAR
  // columns, which are trimmed on reading.
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Nome muito comprido ");  // cut to 20
  EXPECT_EQ(t.fieldByName("CLI_ATIVO").asString(), "False");
  EXPECT_DOUBLE_EQ(t.fieldByName("CLI_LIMITE").asFloat(), 12.5);
  EXPECT_EQ(t.fieldByName("CLI_NASC").asDate(), QDate(2003, 2, 1));
  EXPECT_EQ(t.recordCount(), 6);
  EXPECT_EQ(t.recNo(), 4);  // between ("01","000003") and ("02","000001")

  t.edit();
  t.fieldByName("CLI_NOME").setAsString("Outro");
  t.cancel();
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Nome muito comprido ");
  t.edit();
  t.fieldByName("CLI_NOME").setAsString("Zelia");
  t.fieldByName("CLI_ATIVO").setAsString("True");
  t.next();  // moving posts the pending edit
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");
  // The edit was never posted explicitly, so another connection is asked whether next() really
  // stored it. Code 000009 exists once, so the company is not needed.
  auto other = second();
  EXPECT_EQ(other->selectValue("SELECT CLI_NOME FROM CLIENTE WHERE CLI_CODIGO = '000009'").toString(), "Zelia");
  EXPECT_EQ(other->selectValue("SELECT CLI_ATIVO FROM CLIENTE WHERE CLI_CODIGO = '000009'").toString(), "True");

  EXPECT_TRUE(t.findKey({"01", "000009"}));
  t.deleteRecord();
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");  // the next one
  EXPECT_EQ(t.recordCount(), 5);
  // Ana Paula is last, so after the delete there is no following record; the cursor falls back to
  // Beatriz and reports eof.
  t.last();
  t.deleteRecord();
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Beatriz");
  EXPECT_TRUE(t.eof());

  // Changing key fields moves the record to its new place.
  t.findKey({"01", "000001"});
  // The key goes from 01/000001 to 03/000001, which sorts after all remaining rows. The cursor
  // stays on Maria at her new place, so the next move reaches eof.
  t.edit();
  t.fieldByName("CLI_EMPRESA").setAsString("03");
  t.post();
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Maria");
  t.next();
  EXPECT_TRUE(t.eof());
  // The values fill the columns by position: company, code, name. The others stay null, which the
  // limit check confirms.
  t.appendRecord({"04", "000001", "Rui"});
  EXPECT_EQ(t.fieldByName("CLI_NOME").asString(), "Rui");
  EXPECT_TRUE(t.fieldByName("CLI_LIMITE").isNull());
}

TEST_P(Conformance, MasterDetailFollowsTheMaster) {
  createSchema();
  Table cli(*c, "CLIENTE");
  // Declared after cli and so destroyed before it; the detail keeps a plain pointer to its master.
  Table ped(*c, "PEDIDO");
  cli.open();
  // The link pairs the fields of this index with the master's fields by position, so the order
  // must start with company and customer. Under the primary key, PED_NUMERO would be matched with
  // the company.
  ped.setIndexName("PEDIDOA");
  ped.setMasterSource(&cli, "CLI_EMPRESA;CLI_CODIGO");
  ped.open();
  EXPECT_EQ(walk(ped, "PED_NUMERO"), QStringList({"1", "4"}));
  cli.next();
  // Customer 01/000002 has no orders: the detail becomes empty and does not keep the rows of the
  // previous master record.
  EXPECT_EQ(walk(ped, "PED_NUMERO"), QStringList({}));
  cli.next();
  EXPECT_EQ(walk(ped, "PED_NUMERO"), QStringList({"2"}));
  // A jump by key moves the detail just as next() does.
  cli.findKey({"02", "000004"});
  EXPECT_EQ(walk(ped, "PED_NUMERO"), QStringList({"5"}));
  ped.append();  // link fields come from the master
  ped.fieldByName("PED_NUMERO").setAsInteger(6);
  ped.post();
  EXPECT_EQ(ped.fieldByName("PED_EMPRESA").asString(), "02");
  EXPECT_EQ(ped.fieldByName("PED_CLIENTE").asString(), "000004");
  // The new order carries the master's key, so it stays within the detail's rows after post().
  EXPECT_EQ(walk(ped, "PED_NUMERO"), QStringList({"5", "6"}));
}

TEST_P(Conformance, OpenCursorsHoldNoReadTransaction) {
  createSchema();
  Table t(*c, "PEDIDO");
  t.open();
  t.next();
  Query q(*c, "SELECT * FROM PEDIDO");
  q.open();
  // Another session writes and commits while both are open and positioned; a cursor holding a
  // read lock or snapshot would block it (local engine) or not see it after a refresh.
  auto other = second();
  other->execSQL("INSERT INTO PEDIDO (PED_NUMERO, PED_EMPRESA, PED_CLIENTE) VALUES (7, '01', '000001')");
  other->execSQL("UPDATE PEDIDO SET PED_TOTAL = 99 WHERE PED_NUMERO = 3");
  other->execSQL("DELETE FROM PEDIDO WHERE PED_NUMERO = 4");
  EXPECT_EQ(t.fieldByName("PED_NUMERO").asInteger(), 2);
  t.next();  // 3: the window was fetched before the update
  // The cursor is on order 3. The key list and the row are read again, so the same record stays
  // current and now shows the total of 99.
  t.refresh();
  EXPECT_EQ(t.fieldByName("PED_NUMERO").asInteger(), 3);
  EXPECT_DOUBLE_EQ(t.fieldByName("PED_TOTAL").asFloat(), 99);
  // Order 4 has gone and order 7 has come in, both through the other connection.
  EXPECT_EQ(walk(t, "PED_NUMERO"), QStringList({"1", "2", "3", "5", "7"}));
  // The MON$ tables belong to Firebird, so this direct count of transactions cannot run on the
  // local engine.
  if (GetParam() == Engine::Firebird) {
    // Only the monitoring query's own transaction is active on this attachment.
    EXPECT_EQ(
        c->selectValue("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").toInt(),
        1);
  }
}

TEST_P(Conformance, RowsDeletedElsewhereDropOutWhenMet) {
  c->execSQL("CREATE TABLE N (K INTEGER NOT NULL, CONSTRAINT N PRIMARY KEY (K))");
  {
    // One transaction for the 100 inserts; without the commit they would be undone and the other
    // connection would find nothing to delete.
    Transaction tx(*c);
    for (int i = 1; i <= 100; ++i) c->execSQL("INSERT INTO N (K) VALUES (:K)", {{"K", i}});
    tx.commit();
  }
  Table t(*c, "N");
  t.open();  // the first window of rows is read now, the rest as the cursor gets there
  auto other = second();
  other->execSQL("DELETE FROM N WHERE K > 50");
  int count = 0, lastSeen = 0;
  // Starts where open() left the cursor, on the first record, without calling first(). The key
  // list still names 100 rows, and those past 50 are discovered to be gone when their window is
  // fetched. This needs the first window to end by row 50, since rows already fetched are served
  // from memory.
  for (; !t.eof(); t.next()) {
    ++count;
    lastSeen = t.fieldByName("K").asInteger();
  }
  EXPECT_EQ(lastSeen, 50);
  EXPECT_EQ(count, 50);
  // The missing keys were removed during the walk, so the count is right even before refresh()
  // reads the list again.
  EXPECT_EQ(t.recordCount(), 50);
  t.refresh();
  EXPECT_EQ(t.recordCount(), 50);
}

TEST_P(Conformance, CatalogueOnBothEngines) {
  createSchema();
  Catalog& cat = c->catalog();
  EXPECT_EQ(cat.tables(), QStringList({"CLIENTE", "PEDIDO"}));
  EXPECT_TRUE(cat.tableExists("Cliente"));
  QList<ColumnDef> cols = cat.columns("CLIENTE");
  // Stops here on a wrong count, because the checks below index into the list.
  ASSERT_EQ(cols.size(), 8);
  EXPECT_EQ(cols[0].name, "CLI_EMPRESA");
  EXPECT_FALSE(cols[0].nullable);
  EXPECT_EQ(cols[2].type, FieldType::String);
  EXPECT_EQ(cols[2].length, 20);
  EXPECT_EQ(cols[3].type, FieldType::FixedChar);
  // A column declared with a domain reports the type and length behind it, here CHAR(5), and keeps
  // the domain's name separately.
  EXPECT_EQ(cols[4].type, FieldType::FixedChar);
  EXPECT_EQ(cols[4].length, 5);
  EXPECT_EQ(cols[4].domain, "BOLEANO");
  EXPECT_EQ(cols[5].type, FieldType::Float);
  EXPECT_EQ(cols[6].type, FieldType::Date);
  EXPECT_EQ(cols[7].type, FieldType::Memo);
  auto pk = cat.primaryKey("CLIENTE");
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->name, "CLIENTE");
  EXPECT_EQ(pk->fields, QStringList({"CLI_EMPRESA", "CLI_CODIGO"}));
  auto b = cat.index("CLIENTEB");
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->descending);
  EXPECT_EQ(b->table, "CLIENTE");
  EXPECT_FALSE(cat.indexExists("CLIENTEZ"));
  // The catalogue has already been read through cat, so these changes check that it does not go on
  // answering from what it knew before each statement.
  c->execSQL("ALTER TABLE CLIENTE ADD CLI_FONE VARCHAR(15)");
  EXPECT_TRUE(cat.columnExists("CLIENTE", "CLI_FONE"));
  c->execSQL("DROP INDEX CLIENTEA");
  EXPECT_FALSE(cat.indexExists("CLIENTEA"));
  c->execSQL("DROP TABLE PEDIDO");
  EXPECT_EQ(cat.tables(), QStringList({"CLIENTE"}));
}

// The engine's name becomes the end of the test name, as in
// Engines/Conformance.RangesOnPartialKeys/Local, so a failure shows which engine it belongs to and
// one engine can be selected by a filter. Names must be unique and contain no blanks or
// punctuation; a further engine needs its own branch here and in SetUp.
INSTANTIATE_TEST_SUITE_P(Engines, Conformance, ::testing::Values(Engine::Firebird, Engine::Local),
                         [](const ::testing::TestParamInfo<Engine>& i) {
                           return i.param == Engine::Firebird ? std::string("Firebird") : std::string("Local");
                         });
