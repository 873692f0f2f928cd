// The user-defined module tables on a real database: made whole on an empty one, completed on an older one.
#include <gtest/gtest.h>

#include "util/engine.h"
#include "util/progress.h"
#include "util/schema/tabledef.h"
#include "util/tests/fbfixture.h"

namespace vd::util::testing {
namespace {

// These tests run only the Modulos builder against a database that starts empty, then inspect the
// tables through the Firebird catalogue. One test starts from nothing and runs the builder twice,
// the other first creates cut-down tables by hand. Progress and statements build up over the runs
// of a test, so checks on progress come before a second run and the statement list is cleared
// ahead of it.
struct ModuleTables : ::testing::Test {
  void run() {
    EngineOptions options;
    options.statementLog = [this](const QString& sql) { statements << sql; };
    SchemaEngine engine(*db.conn, progress, options);
    // The builder is picked by its id, so its place in the list does not matter.
    for (const schema::BuilderDef& b : schema::allBuilders())
      if (b.id == schema::Builder::Modulos) engine.runBuilder(b);
  }
  QString type(const char* table, const char* column) {
    // A new Catalog is opened for each question, so the answer cannot come from one that was read
    // before the builder ran.
    Catalog cat(*db.conn);
    return cat.columnType(table, column).type;
  }
  TempDatabase db;
  SilentProgress progress;
  QStringList statements;
};

TEST_F(ModuleTables, AnEmptyDatabaseGetsAllTwelveWithKeysAndTheBarCountsThirteenSteps) {
  run();
  const std::vector<QString> steps = {"TABELA",
                                      "TABELAPALETAS",
                                      "TABELACAMPOS",
                                      "TABELACAMPOLISTA",
                                      "TABELACAMPOCONSULTA",
                                      "TABELACAMPOCONSULTACOLUNAS",
                                      "TABELADETALHE",
                                      "TABELADETALHEREGRAS",
                                      "TABELADETALHERELACAO",
                                      "TABELADETALHERELACAOCAMPOS",
                                      "TABELABOTOES",
                                      "TABELABOTOESPARAMETROS",
                                      "TABELABOTOESACESSO"};
  // The order counts as well as the names, since the two lists are compared whole.
  EXPECT_EQ(progress.shown, steps);
  EXPECT_EQ(progress.position(), 13);
  for (const QString& t : steps) {
    // This step is shown and counted but creates no table, which is why thirteen steps yield
    // twelve tables.
    if (t == "TABELADETALHEREGRAS") {
      EXPECT_FALSE(Catalog(*db.conn).tableExists(t));
      continue;
    }
    // The key constraint bears the name of its table, hence the same value bound twice. The
    // catalogue pads names and types with blanks, so the result is trimmed before comparing.
    EXPECT_EQ(db.value("SELECT RDB$CONSTRAINT_TYPE FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? AND "
                       "RDB$CONSTRAINT_NAME = ?",
                       {t, t})
                  .toString()
                  .trimmed(),
              "PRIMARY KEY")
        << t.toStdString();
  }
  EXPECT_EQ(type("TABELABOTOESPARAMETROS", "TABBP_PARAMETROFUNCAO"), "VARCHAR(50)");
  // A row keyed as the module tables are keys it.
  db.exec(
      "INSERT INTO TABELACAMPOS (TABC_EMPRESA, TABC_IDTABELA, TABC_IDTABELAPALETAS, TABC_ID) VALUES ('01', 1, 1, 1)");
  EXPECT_ANY_THROW(db.exec(
      "INSERT INTO TABELACAMPOS (TABC_EMPRESA, TABC_IDTABELA, TABC_IDTABELAPALETAS, TABC_ID) VALUES ('01', 1, 1, 1)"));

  statements.clear();
  run();
  // The second run finds everything in place, so it may issue other statements but must not add a
  // column or key or create anything.
  for (const QString& sql : statements)
    EXPECT_FALSE(sql.contains(" ADD ") || sql.startsWith("CREATE")) << sql.toStdString();
}

TEST_F(ModuleTables, OlderTablesGainTheirMissingColumnsAndKeepTheirRows) {
  db.exec("CREATE TABLE TABELA (TAB_EMPRESA VARCHAR(2) NOT NULL, TAB_ID INTEGER NOT NULL, TAB_DESCRICAO VARCHAR(50))");
  db.exec("INSERT INTO TABELA (TAB_EMPRESA, TAB_ID, TAB_DESCRICAO) VALUES ('01', 7, 'MEU MODULO')");
  // Only the key columns are present, so TABBP_PARAMETROFUNCAO has to be added by the run.
  db.exec(
      "CREATE TABLE TABELABOTOESPARAMETROS (TABBP_EMPRESA VARCHAR(2) NOT NULL, TABBP_IDTABELA INTEGER NOT NULL, "
      "TABBP_IDTABELABOTOES INTEGER NOT NULL, TABBP_ID INTEGER NOT NULL)");
  run();
  EXPECT_EQ(type("TABELA", "TAB_CAMINHOMENU"), "VARCHAR(250)");
  // The width depends on the path taken: a column added to an existing table gets VARCHAR(3),
  // while a table created whole gets VARCHAR(50).
  EXPECT_EQ(type("TABELABOTOESPARAMETROS", "TABBP_PARAMETROFUNCAO"), "VARCHAR(3)");
  EXPECT_EQ(db.rows("SELECT TAB_ID, TAB_DESCRICAO FROM TABELA"), (QList<QVariantList>{{7, "MEU MODULO"}}));
}

}  // namespace
}  // namespace vd::util::testing
