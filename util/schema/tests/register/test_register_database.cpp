// The register, work, tax and production tables on a real embedded Firebird database: a fresh update makes
// exactly the defined catalogue, a second one changes nothing, and older layouts are upgraded keeping rows.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <memory>

#include "tests/support/fixtures.h"
#include "util/catalog.h"
#include "util/engine.h"
#include "util/progress.h"
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"

using namespace vd::schema;
using vd::schema::reg::setGenericList11Writer;
using vd::util::Catalog;
using vd::util::SchemaEngine;

namespace {

// Names and SQL in the table definitions and test cases are UTF-8 byte strings. Decoding them here
// keeps accented text such as 'Não' or 'SÃO PAULO' intact on its way to the database.
QString s(const char* p) {
  return QString::fromUtf8(p);
}

// One embedded database with the engine that the update uses.
struct Database {
  // Leaves the database with generators and domains but no tables, so a case can lay down its
  // older layout before a block runs. The domains have to come first because columns are declared
  // with them, VALOR for example.
  explicit Database(bool mixFiscal = false) {
    vd::util::EngineOptions options;
    options.mixFiscal = mixFiscal;
    // The lambda holds this object's address, so a Database must stay where it was built for as
    // long as its engine runs. Tests clear the list before a run and read afterwards what that run
    // issued.
    options.statementLog = [this](const QString& sql) { statements << sql; };
    engine = std::make_unique<SchemaEngine>(*conn, progress, options);
    engine->createGenerators();
    engine->createDomains();
  }

  // Goes straight to the connection and not through the engine, which lets a case set up layouts
  // that the definitions would not produce.
  void exec(const QString& sql, const QVariantList& params = {}) { conn->execPositional(sql, params); }
  QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}) {
    return vd::util::queryRows(*conn, sql, params);
  }
  // First column of the first row. No row gives an invalid QVariant, which reads as 0 or as an
  // empty string, so a check that expects a non-zero number or a text also proves that the row is
  // there.
  QVariant value(const QString& sql, const QVariantList& params = {}) {
    const auto r = rows(sql, params);
    return r.isEmpty() ? QVariant() : r.first().value(0);
  }
  // The table name is joined into the text because SQL parameters can stand for values but not for
  // identifiers.
  qint64 count(const QString& table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(); }
  // For a column declared with a domain this is the domain's name, so tests compare with "VALOR"
  // and not with the type beneath it.
  QString type(const QString& table, const QString& column) { return catalog().columnType(table, column).type; }
  Catalog& catalog() { return engine->catalog(); }

  void run(const TableDef& t) { engine->runTable(t); }
  void run(const char* table);

  // The order of these members matters. Initialisers run from top to bottom, so db exists before
  // conn is opened on it, and destruction runs the other way, so the engine goes before the
  // progress object, the statement list, the connection and the database it works with.
  vd::test::TempFirebirdDatabase db;
  std::shared_ptr<vd::Connection> conn = db.connect();
  vd::util::SilentProgress progress;
  QStringList statements;
  std::unique_ptr<SchemaEngine> engine;
};

using TableList = const std::vector<const TableDef*>& (*)();
// The order here is the order of a full update, and everyTable() follows it too. Entries are
// functions, so the lists are fetched when a test asks for them and not while this array is
// initialised.
const TableList kBuilders[] = {&cadastro1Tables, &cadastro2Tables, &cadastro3Tables, &cadastro4Tables, &auxiliarTables,
                               &tabela1Tables,   &tabela2Tables,   &tabela3Tables,   &tabela4Tables,   &producaoTables};

// Copies pointers only; the definitions stay with the builders. Each builder returns a reference,
// so the two calls to b() yield iterators of the same vector.
std::vector<const TableDef*> everyTable() {
  std::vector<const TableDef*> all;
  for (TableList b : kBuilders) all.insert(all.end(), b().begin(), b().end());
  return all;
}

// The match is exact, including case. A misspelt name in a test case throws, so the case fails
// instead of silently running nothing. The returned reference stays valid after the temporary
// vector is gone, because the vector held only pointers.
const TableDef& table(const char* name) {
  for (const TableDef* t : everyTable())
    if (QLatin1String(t->name) == QLatin1String(name)) return *t;
  throw std::runtime_error(std::string("no table ") + name);
}

// Defined outside the struct because table() is declared only after it.
void Database::run(const char* name) {
  run(table(name));
}

// A full update: the ten lists in order, with a reopen() before each list and not before each
// table. The fresh build and the repeated run both go through here, so they take the same path.
void runAll(Database& d) {
  for (TableList b : kBuilders) {
    d.engine->reopen();
    for (const TableDef* t : b()) d.run(*t);
  }
}

// Everything of the catalogue that an update may change, one sorted line per fact.
QStringList snapshot(Database& d) {
  // Two snapshots are equal only if columns, indices, primary keys and record formats all agree. A
  // prefix marks the kind of fact, so lines of different queries cannot be mistaken for one
  // another after sorting.
  QStringList out;
  auto add = [&](const char* prefix, const char* sql) {
    for (const auto& r : d.rows(s(sql))) {
      QStringList parts;
      // System names are stored in blank-padded CHAR columns; without trimming, the padding would
      // end up in each line.
      for (const QVariant& v : r) parts << v.toString().trimmed();
      out << s(prefix) + parts.join(u'|');
    }
  };
  // One line per column, with its position, null flag and storage type. A column without a named
  // domain points to a generated RDB$ source whose number says nothing about the layout, so that
  // name is blanked, while a named domain such as VALOR stays in the comparison.
  add("col ",
      "SELECT rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, rf.RDB$FIELD_POSITION, rf.RDB$NULL_FLAG, "
      "f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, f.RDB$FIELD_SCALE, f.RDB$FIELD_SUB_TYPE, "
      "CASE WHEN rf.RDB$FIELD_SOURCE STARTING WITH 'RDB$' THEN '' ELSE rf.RDB$FIELD_SOURCE END "
      "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
      "WHERE rf.RDB$SYSTEM_FLAG = 0");
  // One line per index segment, so a changed column order inside an index shows up as well as a
  // missing index.
  add("idx ",
      "SELECT i.RDB$INDEX_NAME, i.RDB$RELATION_NAME, i.RDB$INDEX_TYPE, s.RDB$FIELD_NAME, s.RDB$FIELD_POSITION "
      "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
      "WHERE i.RDB$SYSTEM_FLAG = 0");
  // Only primary keys are taken. Firebird also lists NOT NULL constraints in this table, under
  // generated names, and the null flag is already part of the column lines.
  add("con ",
      "SELECT RDB$CONSTRAINT_NAME, RDB$RELATION_NAME, RDB$CONSTRAINT_TYPE, RDB$INDEX_NAME "
      "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
  // Firebird adds a format when a table's record layout is altered. The count therefore reveals a
  // column that was changed and changed back, which the column lines alone would not show.
  add("fmt ",
      "SELECT r.RDB$RELATION_NAME, COUNT(*) FROM RDB$FORMATS f JOIN RDB$RELATIONS r "
      "ON r.RDB$RELATION_ID = f.RDB$RELATION_ID WHERE r.RDB$SYSTEM_FLAG = 0 GROUP BY r.RDB$RELATION_NAME");
  // The queries have no ORDER BY, so the server may return rows in a different order each time;
  // sorting makes the lists comparable.
  out.sort();
  return out;
}

// The rows of the seeded tables, in key order.
QStringList seededRows(Database& d) {
  QStringList out;
  for (const TableDef* t : everyTable()) {
    // EMPRESAICMSINTERPART has no seeds in its definition, yet its block writes rows for each
    // company, so it is named here to be compared as well.
    if (t->seeds.empty() && QLatin1String(t->name) != QLatin1String("EMPRESAICMSINTERPART")) continue;
    QStringList key;
    for (const char* k : t->primaryKey) key << s(k);
    // The key columns give a stable order. A seeded table therefore needs a primary key, since an
    // empty list would leave ORDER BY without a column.
    for (const auto& r : d.rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(s(t->name), key.join(u',')))) {
      QStringList parts;
      // NULL gets a mark of its own, or a change between NULL and an empty string would go
      // unnoticed.
      for (const QVariant& v : r) parts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      out << s(t->name) + QLatin1Char(' ') + parts.join(u'|');
    }
  }
  return out;
}

// One update over an empty database, shared by the tests that only read it.
class RegisterFreshDatabase : public ::testing::Test {
 protected:
  // Runs once for the whole suite, because a full update is expensive to repeat per test. Mix
  // Fiscal is on so that the staging tables are made too; otherwise the catalogue could not match
  // the complete list of definitions.
  static void SetUpTestSuite() {
    fresh = new Database(true);
    runAll(*fresh);
  }
  static void TearDownTestSuite() {
    delete fresh;
    fresh = nullptr;
  }
  // A pointer, so that the database is built in SetUpTestSuite and not during static
  // initialisation, and is removed before the program ends.
  static Database* fresh;
};
Database* RegisterFreshDatabase::fresh = nullptr;

}  // namespace

// Compares both ways: each definition is looked up in the catalogue, and the counts of indices and
// the list of tables then catch anything that exists without being defined.
TEST_F(RegisterFreshDatabase, CatalogueEqualsTheDefinitions) {
  Database& d = *fresh;
  Catalog& cat = d.catalog();
  QStringList expectedTables;
  for (const TableDef* t : everyTable()) {
    SCOPED_TRACE(t->name);
    const QString name = s(t->name);
    expectedTables << name;
    // Columns without a create type are not expected in a fresh table. The lists are compared in
    // order, so the position of a column counts as well as its presence.
    QStringList want;
    for (const ColumnDef& c : t->columns)
      if (c.createType) want << s(c.name);
    // An assertion and not an expectation: once the columns differ, the detailed checks below
    // would only repeat the same failure.
    ASSERT_EQ(cat.columns(name), want);
    for (const ColumnDef& c : t->columns) {
      const auto ct = cat.columnType(name, s(c.name));
      // The declared text is first brought to the form the catalogue reports. Whether the column
      // is NOT NULL is part of that same text and is compared separately on the next line.
      EXPECT_EQ(ct.type, vd::util::normaliseType(s(c.createType))) << c.name;
      EXPECT_EQ(ct.notNull, vd::util::declaresNotNull(s(c.createType))) << c.name;
    }
    // Starts from the defined indices and grows by one if there is a primary key, since Firebird
    // backs a key with an index of its own. A table with three indices and a key must show four.
    int indices = int(t->indices.size());
    if (t->primaryKey.empty()) {
      EXPECT_TRUE(cat.primaryKeyName(name).isEmpty());
    } else {
      ++indices;
      const QString pk = primaryKeyNameOf(*t);
      EXPECT_EQ(cat.primaryKeyName(name), pk);
      QStringList cols;
      for (const char* k : t->primaryKey) cols << s(k);
      // The key's index carries the name of the constraint, so the key columns and their order can
      // be read through index().
      EXPECT_EQ(cat.index(pk).segments, cols);
    }
    for (const IndexDef& ix : t->indices) {
      const auto info = cat.index(s(ix.name));
      ASSERT_TRUE(info.exists) << ix.name;
      EXPECT_EQ(info.table, name) << ix.name;
      QStringList cols;
      for (const char* c : ix.columns) cols << s(c);
      EXPECT_EQ(info.segments, cols) << ix.name;
      EXPECT_EQ(info.descending, ix.descending) << ix.name;
      // None of the defined indices is unique; uniqueness comes from the primary keys alone.
      EXPECT_FALSE(info.unique) << ix.name;
    }
    // Finds indices that the loop above cannot see because no definition names them, such as a
    // leftover or a second index for the same key.
    EXPECT_EQ(d.value(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = ?"), {name}).toInt(),
              indices);
  }
  // Sorting both sides leaves only the set of names to compare. A table too many fails here just
  // as one too few does.
  QStringList have = cat.userRelations();
  have.sort();
  expectedTables.sort();
  EXPECT_EQ(have, expectedTables);
}

// Fixed values written out by hand. The previous test compares the database with the definitions,
// so a mistake in a definition would pass there; these expectations do not depend on the
// definitions.
TEST_F(RegisterFreshDatabase, AnchorsAndSeedRows) {
  Database& d = *fresh;
  Catalog& cat = d.catalog();
  EXPECT_TRUE(cat.index(QStringLiteral("CORREIOINTERNOA")).descending);
  // PRODUTOG is both a table and an index on PRODUTO. Index names are unique across a Firebird
  // database and a key's index takes the constraint's name, so the key of table PRODUTOG has to be
  // called PRODUTOG0.
  EXPECT_EQ(cat.primaryKeyName(QStringLiteral("PRODUTOG")), QStringLiteral("PRODUTOG0"));
  EXPECT_EQ(cat.index(QStringLiteral("PRODUTOG")).table, QStringLiteral("PRODUTO"));
  for (const char* nokey : {"CONFORCAMENTO", "RECADOS", "AUXILI47"})
    EXPECT_TRUE(cat.primaryKeyName(s(nokey)).isEmpty()) << nokey;
  EXPECT_EQ(d.type(QStringLiteral("TRANSP"), QStringLiteral("TRA_CODIGOANTT")), QStringLiteral("VARCHAR(20)"));
  EXPECT_EQ(d.type(QStringLiteral("GRUPOTRIBPESSOA"), QStringLiteral("GTPS_MENSAGEMADICIONALNFE")),
            QStringLiteral("VARCHAR(50)"));
  EXPECT_EQ(d.type(QStringLiteral("MOVPROG"), QStringLiteral("MPG_ENT24")), QStringLiteral("VALOR"));
  EXPECT_TRUE(cat.columnExists(QStringLiteral("NATOPER"), QStringLiteral("NAT_TRATAANP")));

  struct Count {
    const char* table;
    qint64 rows;
  };
  // EMPRESAICMSINTERPART stays at 0 because its rows are made per company and a fresh database has
  // none.
  for (const Count& c : {Count{"PAIS", 245}, Count{"ESTADOS", 28}, Count{"CODECF", 74}, Count{"SITTRIB", 189},
                         Count{"TABGENERICA", 11}, Count{"TABGENERICAI", 245}, Count{"EMPRESAICMSINTERPART", 0}})
    EXPECT_EQ(d.count(s(c.table)), c.rows) << c.table;
  EXPECT_EQ(d.value(QStringLiteral("SELECT PAS_DESCRICAO FROM PAIS WHERE PAS_CODIGO = '01058'")).toString(),
            QStringLiteral("BRASIL"));
  EXPECT_EQ(d.value(QStringLiteral("SELECT EST_DESCRICAO FROM ESTADOS WHERE EST_SIGLA = 'SP'")).toString(),
            QStringLiteral("SÃO PAULO"));
  // 28 is also the number of rows in ESTADOS, so both conditions must hold for every seeded state.
  EXPECT_EQ(
      d.value(QStringLiteral("SELECT COUNT(*) FROM ESTADOS WHERE EST_HABILITAICMS = 'Sim' AND EST_VERSAONFE = '2.00'"))
          .toInt(),
      28);
  EXPECT_EQ(d.value(QStringLiteral("SELECT COUNT(*) FROM SITTRIB WHERE STRI_TRATASUBTRIB = 'True' "
                                   "AND STRI_RATEIASUBTRIBNFENT = 'True'"))
                .toInt(),
            72);
  // CHAR_LENGTH counts characters and not bytes. The longest text has 245 of them, which shows
  // that it was stored whole in a column of 255.
  EXPECT_EQ(d.value(QStringLiteral("SELECT MAX(CHAR_LENGTH(STRI_DESCRICAO)) FROM SITTRIB")).toInt(), 245);
  // The doubled blanks belong to the stored text; tidying them up in the seeds would break this
  // check.
  EXPECT_TRUE(
      d.value(QStringLiteral("SELECT TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 5 AND TGI_ID = 10"))
          .toString()
          .contains(QStringLiteral("DIREITO  A CRÉDITO  -")));
}

// Catalogue and rows are taken before and after a repeated full update. The statement log is
// checked as well, because DDL that puts back what was already there could leave both unchanged.
TEST_F(RegisterFreshDatabase, SecondRunChangesNothing) {
  Database& d = *fresh;
  const QStringList before = snapshot(d);
  const QStringList rowsBefore = seededRows(d);
  d.statements.clear();
  runAll(d);
  EXPECT_EQ(snapshot(d), before);
  EXPECT_EQ(seededRows(d), rowsBefore);
  // Matches only at the start of a statement, so a data statement that merely contains one of
  // these words is accepted. INSERT and UPDATE are allowed here; the row comparison above shows
  // whether they changed anything.
  static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE)\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
  for (const QString& sql : d.statements) EXPECT_FALSE(ddl.match(sql).hasMatch()) << sql.toStdString();
}

// ------------------------------------------------------------------------------------------ upgrade cases

namespace {

// One older database and what must be true after its upgrade. The setup statements run one by one
// in the given order, then the named blocks, then the check.
struct UpgradeCase {
  const char* name;
  std::vector<const char*> setup;   // the older layout and its rows
  std::vector<const char*> tables;  // the blocks to run, in order
  std::function<void(Database&)> check;
  // Last and with a default, so that only a case that needs the staging tables has to mention it.
  bool mixFiscal = false;
};

// GoogleTest finds this by argument lookup, which is why it sits in the same namespace as the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os) {
  *os << c.name;
}

// A minimal company table for cases whose repair has to look up companies. It is made by hand, and
// the EMPRESA block itself does not run in those cases.
const char* const kCompanies = "CREATE TABLE EMPRESA (EMP_CODIGO VARCHAR(2) NOT NULL, EMP_DESCRICAO VARCHAR(30))";

// The INSERT statements mostly give no column names, so their values must follow the column order
// of the CREATE TABLE before them. Checks that expect a total count the user's own rows in
// addition to the seeded ones.
const UpgradeCase kCases[] = {
    {"EMPRESA renames the certificate column and keeps its values",
     {"CREATE TABLE EMPRESA (EMP_CODIGO VARCHAR(2) NOT NULL, EMP_NUMEROCERTIFICACAO INTEGER)",
      "INSERT INTO EMPRESA VALUES ('01', 7)"},
     {"EMPRESA"},
     [](Database& d) {
       EXPECT_FALSE(d.catalog().columnExists("EMPRESA", "EMP_NUMEROCERTIFICACAO"));
       EXPECT_EQ(d.value("SELECT EMP_NUMEROCERTIFICADO FROM EMPRESA").toInt(), 7);
       EXPECT_EQ(d.type("EMPRESA", "EMP_CLASSECONSUMOSPED"), "CHAR(2)");
       // The old table had no primary key at all; the block also adds it, named after the table.
       EXPECT_EQ(d.catalog().primaryKeyName("EMPRESA"), "EMPRESA");
     }},
    {"EMPRESA with both certificate columns copies the old values before dropping the old column",
     {"CREATE TABLE EMPRESA (EMP_CODIGO VARCHAR(2) NOT NULL, EMP_NUMEROCERTIFICACAO INTEGER, EMP_NUMEROCERTIFICADO "
      "INTEGER)",
      "INSERT INTO EMPRESA VALUES ('01', 7, NULL)", "INSERT INTO EMPRESA VALUES ('02', 8, 9)"},
     {"EMPRESA"},
     [](Database& d) {
       EXPECT_FALSE(d.catalog().columnExists("EMPRESA", "EMP_NUMEROCERTIFICACAO"));
       // Row '01' had 7 in the old column and NULL in the new one, so it takes 7. Row '02' had 8
       // and 9 and must keep 9: a value already in the new column wins over the old one.
       EXPECT_EQ(d.value("SELECT EMP_NUMEROCERTIFICADO FROM EMPRESA WHERE EMP_CODIGO = '01'").toInt(), 7);
       EXPECT_EQ(d.value("SELECT EMP_NUMEROCERTIFICADO FROM EMPRESA WHERE EMP_CODIGO = '02'").toInt(), 9);
     }},
    {"EMPRESAICMSINTERPART gets the missing years of every company and keeps a changed share",
     {kCompanies, "INSERT INTO EMPRESA VALUES ('01', 'A')", "INSERT INTO EMPRESA VALUES ('02', 'B')",
      "CREATE TABLE EMPRESAICMSINTERPART (EMPP_EMPRESA VARCHAR(2) NOT NULL, EMPP_ANO INTEGER NOT NULL, "
      "EMPP_ICMSINTERPART DOUBLE PRECISION)",
      "INSERT INTO EMPRESAICMSINTERPART VALUES ('01', 2017, 50)"},
     {"EMPRESAICMSINTERPART"},
     [](Database& d) {
       // Two companies with four years each make 8 rows. One was there before, so seven are added.
       EXPECT_EQ(d.count("EMPRESAICMSINTERPART"), 8);
       EXPECT_EQ(
           d.value("SELECT EMPP_ICMSINTERPART FROM EMPRESAICMSINTERPART WHERE EMPP_EMPRESA = '01' AND EMPP_ANO = 2017")
               .toDouble(),
           50.0);
       // A row added by the block gets the full share of 100, unlike the 50 that company '01' had
       // entered for 2017.
       EXPECT_EQ(
           d.value("SELECT EMPP_ICMSINTERPART FROM EMPRESAICMSINTERPART WHERE EMPP_EMPRESA = '02' AND EMPP_ANO = 2019")
               .toDouble(),
           100.0);
       // The share column is declared again as VALOR.
       EXPECT_EQ(d.type("EMPRESAICMSINTERPART", "EMPP_ICMSINTERPART"), "VALOR");
     }},
    {"CLIENTE widens the e-mail column and gains the missing columns with their add types",
     {"CREATE TABLE CLIENTE (CLI_CODIGO VARCHAR(6) NOT NULL, CLI_EMAIL VARCHAR(50))",
      "INSERT INTO CLIENTE VALUES ('000001', 'a@b.com.br')"},
     {"CLIENTE"},
     [](Database& d) {
       EXPECT_EQ(d.type("CLIENTE", "CLI_EMAIL"), "VARCHAR(255)");
       EXPECT_EQ(d.value("SELECT CLI_EMAIL FROM CLIENTE").toString(), "a@b.com.br");
       EXPECT_EQ(d.type("CLIENTE", "CLI_IERGNFE"), "CHAR(5)");
       EXPECT_EQ(d.type("CLIENTE", "CLI_IGNORAPRECOBRANCA"), "VARCHAR(5)");
       const QStringList cols = d.catalog().columns("CLIENTE");
       // Missing columns are added in a set order; the first due date must come before the first
       // grace month.
       EXPECT_LT(cols.indexOf("CLI_VENCIMENTO1"), cols.indexOf("CLI_CARENCIAMES1"));
       // The two columns of the old layout plus 139 added ones.
       EXPECT_EQ(cols.size(), 141);
     }},
    {"TABPRECOS of the layout without company and class keeps its rows under the five-column key",
     {"CREATE TABLE TABPRECOS (TAB_ZONA VARCHAR(3) NOT NULL, TAB_GRUPO VARCHAR(2) NOT NULL, "
      "TAB_SGRUPO VARCHAR(2) NOT NULL, TAB_VALORVAREJO DOUBLE PRECISION, TAB_VALORATACADO DOUBLE PRECISION)",
      "ALTER TABLE TABPRECOS ADD CONSTRAINT TABPRECOS PRIMARY KEY (TAB_ZONA, TAB_GRUPO, TAB_SGRUPO)",
      "INSERT INTO TABPRECOS VALUES ('001', '01', '02', 10.5, 9.5)",
      "INSERT INTO TABPRECOS VALUES ('002', '01', '02', 11.5, 8.5)", kCompanies,
      "INSERT INTO EMPRESA VALUES ('03', 'C')"},
     {"TABPRECOS"},
     [](Database& d) {
       // The order is that of a fresh table, with the company first and the class in the middle,
       // although the old table had neither. Adding the two columns at the end would not be
       // enough.
       EXPECT_EQ(d.catalog().columns("TABPRECOS"), QStringList({"TAB_EMPRESA", "TAB_ZONA", "TAB_GRUPO", "TAB_SGRUPO",
                                                                "TAB_CLASSE", "TAB_VALORVAREJO", "TAB_VALORATACADO"}));
       EXPECT_EQ(d.catalog().index("TABPRECOS").segments,
                 QStringList({"TAB_EMPRESA", "TAB_ZONA", "TAB_GRUPO", "TAB_SGRUPO", "TAB_CLASSE"}));
       EXPECT_EQ(d.count("TABPRECOS"), 2);
       // The query also filters on company '03', the only one there is. Had the old row not been
       // given that company, no row would match and the value would read as 0.
       EXPECT_EQ(
           d.value("SELECT TAB_VALORVAREJO FROM TABPRECOS WHERE TAB_ZONA = '002' AND TAB_EMPRESA = '03'").toDouble(),
           11.5);
     }},
    {"TABPRECOS whose layout repair stopped after adding the columns is taken up again",
     {"CREATE TABLE TABPRECOS (TAB_ZONA VARCHAR(3) NOT NULL, TAB_GRUPO VARCHAR(2) NOT NULL, "
      "TAB_SGRUPO VARCHAR(2) NOT NULL, TAB_EMPRESA VARCHAR(2), TAB_CLASSE VARCHAR(2))",
      "INSERT INTO TABPRECOS (TAB_ZONA, TAB_GRUPO, TAB_SGRUPO) VALUES ('001', '01', '02')", kCompanies,
      "INSERT INTO EMPRESA VALUES ('04', 'D')"},
     {"TABPRECOS"},
     [](Database& d) {
       // The setup is a half-finished repair: company and class exist, but at the end, nullable
       // and empty. The presence of the columns alone must therefore not be taken as proof that
       // the repair is complete.
       EXPECT_EQ(d.catalog().columns("TABPRECOS").first(), "TAB_EMPRESA");
       EXPECT_EQ(d.value("SELECT TAB_EMPRESA FROM TABPRECOS").toString(), "04");
       EXPECT_EQ(d.catalog().index("TABPRECOS").segments.size(), 5);
     }},
    {"CLASFISICMSUFDESTINO declares its columns again, a key column and a rate included",
     {"CREATE TABLE CLASFISICMSUFDESTINO (CFISD_CLASFIS VARCHAR(2) NOT NULL, CFISD_UF VARCHAR(1) NOT NULL, "
      "CFISD_PICMSINTER INTEGER)",
      "ALTER TABLE CLASFISICMSUFDESTINO ADD CONSTRAINT CLASFISICMSUFDESTINO PRIMARY KEY (CFISD_CLASFIS, CFISD_UF)",
      "INSERT INTO CLASFISICMSUFDESTINO VALUES ('01', 'S', 12)"},
     {"CLASFISICMSUFDESTINO"},
     [](Database& d) {
       EXPECT_EQ(d.type("CLASFISICMSUFDESTINO", "CFISD_UF"), "VARCHAR(2)");
       EXPECT_EQ(d.type("CLASFISICMSUFDESTINO", "CFISD_PICMSINTER"), "VALOR");
       EXPECT_EQ(d.value("SELECT CFISD_PICMSINTER FROM CLASFISICMSUFDESTINO").toDouble(), 12.0);
       // The UF column was widened although it belongs to the key, so the key must still be there
       // with both columns afterwards.
       EXPECT_EQ(d.catalog().index("CLASFISICMSUFDESTINO").segments.size(), 2);
     }},
    {"ENCERRANTES widens a key column read by its insert trigger",
     {"CREATE TABLE ENCERRANTES (ENC_EMPRESA VARCHAR(2) NOT NULL, ENC_DATA DATE NOT NULL, ENC_BICO VARCHAR(1) NOT "
      "NULL)",
      "ALTER TABLE ENCERRANTES ADD CONSTRAINT ENCERRANTES PRIMARY KEY (ENC_EMPRESA, ENC_DATA, ENC_BICO)",
      "CREATE INDEX ENCERRANTESA ON ENCERRANTES (ENC_EMPRESA, ENC_BICO, ENC_DATA)",
      "CREATE TRIGGER ENCERRANTES_BI0 FOR ENCERRANTES ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
      "IF (NEW.ENC_BICO IS NULL) THEN NEW.ENC_BICO = ''; END",
      "INSERT INTO ENCERRANTES VALUES ('01', '2020-01-02', '7')"},
     {"ENCERRANTES"},
     [](Database& d) {
       // ENC_BICO is used by the primary key, by an index and by a trigger at once. The checks
       // below make sure that key and index are still there after the change of type.
       EXPECT_EQ(d.type("ENCERRANTES", "ENC_BICO"), "VARCHAR(3)");
       EXPECT_EQ(d.value("SELECT ENC_BICO FROM ENCERRANTES").toString(), "7");
       EXPECT_EQ(d.catalog().index("ENCERRANTES").segments.size(), 3);
       EXPECT_TRUE(d.catalog().indexExists("ENCERRANTESA"));
     }},
    {"TERMINAIS without the terminal number numbers its rows",
     {"CREATE TABLE TERMINAIS (TER_DESCRICAO VARCHAR(50))", "INSERT INTO TERMINAIS VALUES ('Caixa')",
      "INSERT INTO TERMINAIS VALUES ('Balcao')"},
     {"TERMINAIS"},
     [](Database& d) {
       // COUNT(DISTINCT) skips NULL, so 2 means that both old rows got a number and that the
       // numbers differ, as the new key on TER_ID needs.
       EXPECT_EQ(d.value("SELECT COUNT(DISTINCT TER_ID) FROM TERMINAIS").toInt(), 2);
       EXPECT_EQ(d.catalog().index("TERMINAIS").segments, QStringList({"TER_ID"}));
     }},
    {"PRODUTO loses the old index PRODUTOP and widens the tax situation found by name",
     {"CREATE TABLE PRODUTO (PRO_EMPRESA VARCHAR(2) NOT NULL, PRO_CODIGO VARCHAR(7) NOT NULL, "
      "PRO_DESCRICAO VARCHAR(50) NOT NULL, PRO_SITTRIB VARCHAR(3), PRO_CODIGOANP VARCHAR(9) NOT NULL)",
      "CREATE INDEX PRODUTOP ON PRODUTO (PRO_CODIGOANP)",
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_SITTRIB, PRO_CODIGOANP) "
      "VALUES ('01', '0000001', 'ARROZ', '060', '')"},
     {"PRODUTO"},
     [](Database& d) {
       // The old index covers PRO_CODIGOANP, the same column that also loses its NOT NULL in this
       // upgrade.
       EXPECT_FALSE(d.catalog().indexExists("PRODUTOP"));
       EXPECT_FALSE(d.catalog().columnType("PRODUTO", "PRO_CODIGOANP").notNull);
       EXPECT_EQ(d.type("PRODUTO", "PRO_SITTRIB"), "VARCHAR(4)");
       // Widening to four characters must not pad or rewrite the stored code of three.
       EXPECT_EQ(d.value("SELECT PRO_SITTRIB FROM PRODUTO").toString(), "060");
       EXPECT_TRUE(d.catalog().indexExists("PRODUTOQ"));
     }},
    {"ESTADOS keeps a user's ICMS switch, fills a blank one, rewrites region and version",
     {"CREATE TABLE ESTADOS (EST_SIGLA VARCHAR(2) NOT NULL, EST_DESCRICAO VARCHAR(30), EST_REGIAO VARCHAR(20), "
      "EST_SITTRIB VARCHAR(3), EST_HABILITAICMS VARCHAR(5), EST_VERSAONFE VARCHAR(4))",
      "INSERT INTO ESTADOS VALUES ('SP', 'SAO PAULO', 'X', '000', 'Não', '3.10')",
      "INSERT INTO ESTADOS VALUES ('RJ', 'RIO', 'X', NULL, '   ', NULL)",
      "INSERT INTO ESTADOS VALUES ('ZZ', 'OUTRO', 'Y', NULL, 'Não', '1.00')"},
     {"ESTADOS"},
     [](Database& d) {
       // The 28 seeded states plus the user's own 'ZZ'. 'SP' and 'RJ' are matched by their key and
       // not inserted a second time.
       EXPECT_EQ(d.count("ESTADOS"), 29);
       // Shows which columns belong to whom: the description without accent, the switch and the
       // tax situation stay as the user left them, while the region 'X' and the version '3.10' are
       // overwritten by the seed.
       EXPECT_EQ(d.rows("SELECT EST_DESCRICAO, EST_REGIAO, EST_HABILITAICMS, EST_VERSAONFE, EST_SITTRIB "
                        "FROM ESTADOS WHERE EST_SIGLA = 'SP'")
                     .first(),
                 QVariantList({"SAO PAULO", "SUDESTE", "Não", "2.00", "000"}));
       // The old value was three blanks and not NULL; it still counts as unset and gets the
       // default.
       EXPECT_EQ(d.value("SELECT EST_HABILITAICMS FROM ESTADOS WHERE EST_SIGLA = 'RJ'").toString(), "Sim");
       // 'ZZ' is not among the seeds, so even the columns that are rewritten for other states stay
       // untouched.
       EXPECT_EQ(
           d.rows("SELECT EST_REGIAO, EST_HABILITAICMS, EST_VERSAONFE FROM ESTADOS WHERE EST_SIGLA = 'ZZ'").first(),
           QVariantList({"Y", "Não", "1.00"}));
       EXPECT_EQ(d.type("ESTADOS", "EST_SITTRIB"), "VARCHAR(4)");
       EXPECT_EQ(d.catalog().columns("ESTADOS").size(), 17);
     }},
    {"CODECF is rewritten with the 74 models",
     {"CREATE TABLE CODECF (CECF_IDENTIFICACAO VARCHAR(6) NOT NULL, CECF_MARCA VARCHAR(30), CECF_MODELO VARCHAR(30), "
      "CECF_VERSAOSB VARCHAR(30))",
      "INSERT INTO CODECF VALUES ('999999', 'OUTRA', 'X', '1')",
      "INSERT INTO CODECF VALUES ('030201', 'MUDADA', 'X', '1')"},
     {"CODECF"},
     [](Database& d) {
       // Unlike the other lists, this one belongs entirely to the program: the foreign row
       // '999999' disappears and the altered row '030201' gets its seeded text back.
       EXPECT_EQ(d.count("CODECF"), 74);
       EXPECT_EQ(d.value("SELECT COUNT(*) FROM CODECF WHERE CECF_IDENTIFICACAO = '999999'").toInt(), 0);
       EXPECT_EQ(d.value("SELECT CECF_MARCA FROM CODECF WHERE CECF_IDENTIFICACAO = '030201'").toString(), "BEMATECH");
     }},
    {"PAIS keeps a name a user changed and writes a deleted country again",
     {"CREATE TABLE PAIS (PAS_CODIGO VARCHAR(5) NOT NULL, PAS_DESCRICAO VARCHAR(50))",
      "INSERT INTO PAIS VALUES ('01058', 'BRASIL (SEDE)')"},
     {"PAIS"},
     [](Database& d) {
       EXPECT_EQ(d.count("PAIS"), 245);
       EXPECT_EQ(d.value("SELECT PAS_DESCRICAO FROM PAIS WHERE PAS_CODIGO = '01058'").toString(), "BRASIL (SEDE)");
       // The codes carry a leading zero. A row '1058' beside '01058' would mean that the seed was
       // not matched with the user's row and the country was entered twice.
       EXPECT_EQ(d.value("SELECT COUNT(*) FROM PAIS WHERE PAS_CODIGO = '1058'").toInt(), 0);
     }},
    {"SITTRIB of a narrower code keeps its rows and gains the missing situations",
     {"CREATE TABLE SITTRIB (STRI_CODIGO VARCHAR(3) NOT NULL, STRI_DESCRICAO VARCHAR(60))",
      "ALTER TABLE SITTRIB ADD CONSTRAINT SITTRIB PRIMARY KEY (STRI_CODIGO)",
      "INSERT INTO SITTRIB VALUES ('000', 'Minha descricao')", "INSERT INTO SITTRIB VALUES ('ZZ', 'Propria')"},
     {"SITTRIB"},
     [](Database& d) {
       EXPECT_EQ(d.type("SITTRIB", "STRI_CODIGO"), "VARCHAR(4)");
       EXPECT_EQ(d.type("SITTRIB", "STRI_DESCRICAO"), "VARCHAR(255)");
       // 189 seeded situations plus the user's 'ZZ'; '000' was already there and keeps its own
       // description.
       EXPECT_EQ(d.count("SITTRIB"), 190);
       EXPECT_EQ(d.value("SELECT STRI_DESCRICAO FROM SITTRIB WHERE STRI_CODIGO = '000'").toString(), "Minha descricao");
       EXPECT_EQ(d.catalog().index("SITTRIB").segments, QStringList({"STRI_CODIGO"}));
       // A code of four characters does not fit the old VARCHAR(3), so the column has to be
       // widened before the missing rows are written.
       EXPECT_EQ(d.value("SELECT COUNT(*) FROM SITTRIB WHERE STRI_CODIGO = '1500'").toInt(), 1);
     }},
    {"SGRUPO widens a 30-character description and keeps its rows",
     {"CREATE TABLE SGRUPO (SGRU_GRUPO VARCHAR(2) NOT NULL, SGRU_CODIGO VARCHAR(2) NOT NULL, SGRU_DESCRICAO "
      "VARCHAR(30))",
      "INSERT INTO SGRUPO VALUES ('01', '01', 'BEBIDAS')"},
     {"SGRUPO"},
     [](Database& d) {
       EXPECT_EQ(d.type("SGRUPO", "SGRU_DESCRICAO"), "VARCHAR(50)");
       EXPECT_EQ(d.value("SELECT SGRU_DESCRICAO FROM SGRUPO").toString(), "BEBIDAS");
     }},
    {"SGRUPO keeps a wider description",
     {"CREATE TABLE SGRUPO (SGRU_GRUPO VARCHAR(2) NOT NULL, SGRU_CODIGO VARCHAR(2) NOT NULL, SGRU_DESCRICAO "
      "VARCHAR(60))"},
     {"SGRUPO"},
     [](Database& d) { EXPECT_EQ(d.type("SGRUPO", "SGRU_DESCRICAO"), "VARCHAR(60)"); }},
    {"NATOPER and TIPOES widen the presence indicator",
     {"CREATE TABLE NATOPER (NAT_CODIGO VARCHAR(4) NOT NULL, NAT_INDPRES VARCHAR(2))",
      "INSERT INTO NATOPER VALUES ('5102', '1')",
      "CREATE TABLE TIPOES (TES_EMPRESA VARCHAR(2) NOT NULL, TES_ID INTEGER NOT NULL, TES_INDPRES VARCHAR(2))"},
     {"NATOPER", "TIPOES"},
     [](Database& d) {
       EXPECT_EQ(d.type("NATOPER", "NAT_INDPRES"), "VARCHAR(50)");
       EXPECT_EQ(d.value("SELECT NAT_INDPRES FROM NATOPER").toString(), "1");
       EXPECT_EQ(d.type("NATOPER", "NAT_TRATAANP"), "CHAR(1)");
       EXPECT_EQ(d.type("NATOPER", "NAT_TRATACIAP"), "CHAR(1)");
       EXPECT_EQ(d.type("TIPOES", "TES_INDPRES"), "VARCHAR(50)");
     }},
    {"FECHACOMBUS empty with a wider fuel code is made anew",
     {"CREATE TABLE FECHACOMBUS (FCOM_EMPRESA VARCHAR(2) NOT NULL, FCOM_DATA DATE NOT NULL, FCOM_CAIXA VARCHAR(3) NOT "
      "NULL, "
      "FCOM_COMBUS VARCHAR(2) NOT NULL)"},
     {"FECHACOMBUS"},
     [](Database& d) {
       // The fuel code is wider than defined, and with no rows there is nothing to lose, so the
       // table can be dropped and created in the defined form.
       EXPECT_EQ(d.type("FECHACOMBUS", "FCOM_COMBUS"), "VARCHAR(1)");
       EXPECT_TRUE(d.catalog().columnType("FECHACOMBUS", "FCOM_COMBUS").notNull);
       EXPECT_EQ(d.catalog().columns("FECHACOMBUS").size(), 7);
     }},
    {"FECHACOMBUS with rows keeps them and its wider fuel code",
     {"CREATE TABLE FECHACOMBUS (FCOM_EMPRESA VARCHAR(2) NOT NULL, FCOM_DATA DATE NOT NULL, FCOM_CAIXA VARCHAR(3) NOT "
      "NULL, "
      "FCOM_COMBUS VARCHAR(2) NOT NULL)",
      "INSERT INTO FECHACOMBUS VALUES ('01', '2020-01-02', '001', 'GA')"},
     {"FECHACOMBUS"},
     [](Database& d) {
       // The counterpart of the previous case: 'GA' would not fit into VARCHAR(1), so a table with
       // rows keeps its wider column and only gains what it lacks, the key included.
       EXPECT_EQ(d.value("SELECT FCOM_COMBUS FROM FECHACOMBUS").toString(), "GA");
       EXPECT_EQ(d.type("FECHACOMBUS", "FCOM_COMBUS"), "VARCHAR(2)");
       EXPECT_EQ(d.catalog().index("FECHACOMBUS").segments.size(), 4);
     }},
    {"COMBUS without company and without rows is made anew with the company in its key",
     {"CREATE TABLE COMBUS (COMB_CODIGO VARCHAR(1) NOT NULL, COMB_DESCRICAO VARCHAR(30), COMB_OBSOLETA INTEGER)"},
     {"COMBUS"},
     [](Database& d) {
       // The obsolete column is the sign that tells the two ways apart: it vanishes only if the
       // table was made anew, as completing a table leaves unknown columns in place.
       EXPECT_FALSE(d.catalog().columnExists("COMBUS", "COMB_OBSOLETA"));
       EXPECT_EQ(d.catalog().columns("COMBUS").first(), "COMB_EMPRESA");
       EXPECT_EQ(d.catalog().index("COMBUS").segments, QStringList({"COMB_EMPRESA", "COMB_CODIGO"}));
     }},
    {"TANQUE without company keeps its rows and gives them the first company",
     {kCompanies, "INSERT INTO EMPRESA VALUES ('02', 'B')", "INSERT INTO EMPRESA VALUES ('05', 'E')",
      "CREATE TABLE TANQUE (TANQ_COMBUS VARCHAR(1) NOT NULL, TANQ_TANQUE VARCHAR(1) NOT NULL, TANQ_DESCRICAO "
      "VARCHAR(30))",
      "INSERT INTO TANQUE VALUES ('G', '1', 'GASOLINA')"},
     {"TANQUE"},
     [](Database& d) {
       // '02' is the first company both by code and by order of insertion. The old row needs a
       // value because the company becomes part of the key.
       EXPECT_EQ(d.rows("SELECT TANQ_EMPRESA, TANQ_DESCRICAO FROM TANQUE").first(), QVariantList({"02", "GASOLINA"}));
       EXPECT_EQ(d.catalog().index("TANQUE").segments, QStringList({"TANQ_EMPRESA", "TANQ_COMBUS", "TANQ_TANQUE"}));
     }},
    {"AUXILI40 without company and with rows keeps them",
     {"CREATE TABLE AUXILI40 (MB_BICO INTEGER NOT NULL, MB_DATA DATE NOT NULL)",
      "INSERT INTO AUXILI40 VALUES (3, '2020-01-02')"},
     {"AUXILI40"},
     [](Database& d) {
       EXPECT_EQ(d.count("AUXILI40"), 1);
       // This setup has no EMPRESA table, so the repair must manage without any company and still
       // end with MB_EMPRESA in the key and the row kept.
       EXPECT_EQ(d.catalog().index("AUXILI40").segments, QStringList({"MB_EMPRESA", "MB_BICO", "MB_DATA"}));
     }},
    {"PRECOBRANCA empty of an older layout is made anew, one with rows is completed",
     {"CREATE TABLE PRECOBRANCA (PREC_EMPRESA VARCHAR(2) NOT NULL, PREC_CODIGO INTEGER NOT NULL, PREC_VELHA INTEGER)",
      "CREATE TABLE TURMA (TUR_CODIGO INTEGER NOT NULL)", "INSERT INTO TURMA VALUES (1)"},
     {"PRECOBRANCA", "TURMA"},
     [](Database& d) {
       // PRECOBRANCA has no rows and is replaced, so the obsolete column goes. TURMA has one and
       // is only added to.
       EXPECT_FALSE(d.catalog().columnExists("PRECOBRANCA", "PREC_VELHA"));
       EXPECT_EQ(d.catalog().columns("PRECOBRANCA").size(), 14);
       // A description added to an older table stays nullable, and the row is kept.
       EXPECT_FALSE(d.catalog().columnType("TURMA", "TUR_DESCRICAO").notNull);
       EXPECT_EQ(d.count("TURMA"), 1);
     }},
    {"Lossy add types: a carrier code and whole-number quantities get the create type",
     {"CREATE TABLE TRANSP (TRA_CODIGO VARCHAR(4) NOT NULL)",
      "CREATE TABLE AUXPRODUC (AUX_CODPROD VARCHAR(7) NOT NULL, AUX_CODIGO VARCHAR(7) NOT NULL, "
      "AUX_MATPRIMA VARCHAR(50) NOT NULL)",
      "CREATE TABLE MOVPROG (MPG_EMPRESA VARCHAR(2) NOT NULL, MPG_PRODUTO VARCHAR(7) NOT NULL, MPG_DATA DATE NOT NULL)",
      "INSERT INTO MOVPROG VALUES ('01', '0000001', '2020-01-02')"},
     {"TRANSP", "AUXPRODUC", "MOVPROG"},
     [](Database& d) {
       // In these tables a column added to an old layout must get the same type as in a new table,
       // so that codes and quantities are not cut short.
       EXPECT_EQ(d.type("TRANSP", "TRA_CODIGOANTT"), "VARCHAR(20)");
       EXPECT_EQ(d.type("AUXPRODUC", "AUX_QTDPREVISTA"), "VALOR");
       EXPECT_EQ(d.type("AUXPRODUC", "AUX_UN"), "CHAR(3)");
       // The three columns of the old layout plus 120 added ones.
       EXPECT_EQ(d.catalog().columns("MOVPROG").size(), 123);
       EXPECT_EQ(d.type("MOVPROG", "MPG_TAM24"), "VALOR");
       EXPECT_EQ(d.count("MOVPROG"), 1);
     }},
    {"AUXILI27 lacking both balance columns gains the settled one first",
     {"CREATE TABLE AUXILI27 (AUX_FORNECEDOR VARCHAR(6) NOT NULL)", "INSERT INTO AUXILI27 VALUES ('000001')"},
     {"AUXILI27"},
     [](Database& d) {
       const QStringList cols = d.catalog().columns("AUXILI27");
       // Both columns are missing here, and the order in which they are added fixes their place in
       // the table.
       EXPECT_LT(cols.indexOf("AUX_BAIXADOS"), cols.indexOf("AUX_VENCIDOS"));
       EXPECT_EQ(cols.size(), 17);
       EXPECT_EQ(d.count("AUXILI27"), 1);
     }},
    {"TABGENERICAI widens its description and rewrites only the lists that are rewritten",
     {"CREATE TABLE TABGENERICAI (TGI_IDTABGENERICA INTEGER NOT NULL, TGI_ID INTEGER NOT NULL, TGI_CODIGO INTEGER, "
      "TGI_DESCRICAO VARCHAR(500))",
      "INSERT INTO TABGENERICAI VALUES (1, 1, 0, 'MEU TEXTO')", "INSERT INTO TABGENERICAI VALUES (5, 2, 77, 'OUTRO')",
      "INSERT INTO TABGENERICAI VALUES (12, 1, 1, 'LISTA PROPRIA')"},
     {"TABGENERICAI"},
     [](Database& d) {
       EXPECT_EQ(d.type("TABGENERICAI", "TGI_DESCRICAO"), "VARCHAR(800)");
       // List 1 is only completed: an item that is already there keeps the user's text.
       EXPECT_EQ(
           d.value("SELECT TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 1 AND TGI_ID = 1").toString(),
           "MEU TEXTO");
       // List 5 is rewritten, but only in its description; the user's code 77 stays next to the
       // seeded text.
       EXPECT_EQ(
           d.rows("SELECT TGI_CODIGO, TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 5 AND TGI_ID = 2")
               .first(),
           QVariantList({77, "OPERAÇÃO TRIBUTÁVEL (BASE DE CÁLCULO = VALOR DA OPERAÇÃO (ALÍQUOTA DIFERENCIADA));"}));
       // 245 seeded items plus the user's own item in list 12. The other two old rows have keys
       // that the seeds also use.
       EXPECT_EQ(d.count("TABGENERICAI"), 246);
     }},
    {"Mix Fiscal on: an empty staging table is made anew, one with rows gains its columns",
     {"CREATE TABLE MXF_TMP_PIS_COFINS (CODIGO_PRODUTO BIGINT NOT NULL, EAN BIGINT NOT NULL, VELHA INTEGER)",
      "CREATE TABLE MXF_TMP_ICMS_SAIDA (CODIGO_PRODUTO BIGINT NOT NULL, EAN BIGINT NOT NULL)",
      "INSERT INTO MXF_TMP_ICMS_SAIDA VALUES (1, 2)"},
     {"MXF_TMP_PIS_COFINS", "MXF_TMP_ICMS_SAIDA", "MXF_TMP_ICMS_ENTRADA"},
     [](Database& d) {
       // The old column is gone, so the empty table was created again and not just extended.
       EXPECT_FALSE(d.catalog().columnExists("MXF_TMP_PIS_COFINS", "VELHA"));
       EXPECT_EQ(d.type("MXF_TMP_PIS_COFINS", "FUNDAMENTO_LEGAL"), "VARCHAR(500)");
       EXPECT_EQ(d.count("MXF_TMP_ICMS_SAIDA"), 1);
       EXPECT_EQ(d.catalog().columns("MXF_TMP_ICMS_SAIDA").size(), 23);
       // The third table was not in the setup at all and is created from its definition.
       EXPECT_TRUE(d.catalog().tableExists("MXF_TMP_ICMS_ENTRADA"));
     },
     true},
    {"Mix Fiscal off: the staging tables are left alone",
     {"CREATE TABLE MXF_TMP_PIS_COFINS (CODIGO_PRODUTO BIGINT NOT NULL, EAN BIGINT NOT NULL, VELHA INTEGER)"},
     {"MXF_TMP_PIS_COFINS", "MXF_TMP_ICMS_ENTRADA"},
     [](Database& d) {
       // With the option off the block must neither rebuild an existing staging table, though this
       // one is empty, nor create a missing one.
       EXPECT_TRUE(d.catalog().columnExists("MXF_TMP_PIS_COFINS", "VELHA"));
       EXPECT_FALSE(d.catalog().tableExists("MXF_TMP_ICMS_ENTRADA"));
     }},
};

class RegisterUpgrade : public ::testing::TestWithParam<UpgradeCase> {};

}  // namespace

// Each case gets a database of its own, so cases neither depend on their order nor see each
// other's rows.
TEST_P(RegisterUpgrade, KeepsRowsAndRepairs) {
  const UpgradeCase& c = GetParam();
  Database d(c.mixFiscal);
  // The old layout is laid down before any block runs, because the blocks decide what to do from
  // the tables and rows they find.
  for (const char* sql : c.setup) d.exec(s(sql));
  for (const char* t : c.tables) d.run(t);
  // Has to come before the second run, so that it judges the result of a single upgrade. The log
  // is cleared after it, which keeps the first run's DDL out of the last check.
  c.check(d);
  // A second run over the upgraded tables issues no further DDL.
  d.statements.clear();
  for (const char* t : c.tables) d.run(t);
  static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
  for (const QString& sql : d.statements) EXPECT_FALSE(ddl.match(sql).hasMatch()) << sql.toStdString();
}

// Turns a sentence into a valid test name: "CODECF is rewritten with the 74 models", the case with
// index 11, becomes CODECFIsRewrittenWithThe74Models_11.
INSTANTIATE_TEST_SUITE_P(Register, RegisterUpgrade, ::testing::ValuesIn(kCases), [](const auto& info) {
  // The case's description in CamelCase, as test names allow letters and digits only.
  std::string name;
  bool upper = true;
  // Stops at 60 characters to keep the names manageable, so long descriptions may be cut in the
  // middle of a word.
  for (const char* p = info.param.name; *p && name.size() < 60; ++p) {
    const char ch = *p;
    // Plain ranges and not isalnum(), whose answer depends on the locale and which must not be
    // given a negative char.
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      name += upper && ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
      upper = false;
    } else {
      // Any other character is dropped and makes the next letter a capital, so several in a row
      // act like one.
      upper = true;
    }
  }
  // GoogleTest needs unique names within a suite. The index guarantees that even if two
  // descriptions are equal after shortening.
  return name + "_" + std::to_string(info.index);
});

// Checks when and how often the hook runs: once per run of the TABGENERICAI block, and after the
// items have been written.
TEST(RegisterRepairs, GenericList11WriterIsCalledWithTheItemsInPlace) {
  Database d;
  // Static, so that the lambda below can use both variables without capturing anything.
  static int calls = 0;
  static qint64 itemsSeen = 0;
  setGenericList11Writer([](RepairContext& ctx) {
    ++calls;
    itemsSeen = ctx.rowCount(QStringLiteral("TABGENERICAI"));
  });
  d.run("TABGENERICAI");
  // The writer is shared by the whole process. Taking it out again keeps later tests that run this
  // block from calling it.
  setGenericList11Writer(nullptr);
  EXPECT_EQ(calls, 1);
  // The full number of seeded items, which shows that the hook did not run before or in the middle
  // of the seeding.
  EXPECT_EQ(itemsSeen, 245);
}
