// The operations and system builders against a real embedded Firebird database: a fresh update builds
// exactly the definitions, a second run changes nothing, and older layouts are upgraded with their rows.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <memory>

#include "util/engine.h"
#include "util/schema/system/system_tables.h"
#include "util/tests/fbfixture.h"

using namespace vd::util;
using vd::util::testing::catalogueSnapshot;
namespace sc = vd::schema;

namespace {

using vd::util::testing::TempDatabase;

// The order here is the order in which Updater::all runs the builders and in which def searches
// them. The list is a function-local static, so references to it, and the table pointers taken
// from it, stay valid for the whole test run. Operacoes8 is the one entry with a step to run after
// its tables.
const std::vector<sc::BuilderDef>& systemBuilders() {
  static const std::vector<sc::BuilderDef> builders{
      {sc::Builder::Operacoes1, "AtualizaTabelasOperacoes1", &sc::operacoes1Tables(), nullptr},
      {sc::Builder::Operacoes2, "AtualizaTabelasOperacoes2", &sc::operacoes2Tables(), nullptr},
      {sc::Builder::Operacoes3, "AtualizaTabelasOperacoes3", &sc::operacoes3Tables(), nullptr},
      {sc::Builder::Operacoes4, "AtualizaTabelasOperacoes4", &sc::operacoes4Tables(), nullptr},
      {sc::Builder::Operacoes5, "AtualizaTabelasOperacoes5", &sc::operacoes5Tables(), nullptr},
      {sc::Builder::Operacoes6, "AtualizaTabelasOperacoes6", &sc::operacoes6Tables(), nullptr},
      {sc::Builder::Operacoes7, "AtualizaTabelasOperacoes7", &sc::operacoes7Tables(), nullptr},
      {sc::Builder::Operacoes8, "AtualizaTabelasOperacoes8", &sc::operacoes8Tables(), &sc::operacoes8After},
      {sc::Builder::Utilitario1, "AtualizaTabelasUtilitario1", &sc::utilitario1Tables(), nullptr},
      {sc::Builder::Utilitario2, "AtualizaTabelasUtilitario2", &sc::utilitario2Tables(), nullptr},
  };
  return builders;
}

// Walks every builder's tables and compares names by content with strcmp, returning the first
// match. An unknown name throws with that name as the message, so a mistyped table in an upgrade
// case fails the test instead of being skipped.
const sc::TableDef& def(const char* name) {
  for (const sc::BuilderDef& b : systemBuilders())
    for (const sc::TableDef* t : *b.tables)
      if (std::strcmp(t->name, name) == 0) return *t;
  throw std::logic_error(name);
}

// Decodes as UTF-8, which matters for the setup statements that carry accented text such as
// 'FARMÁCIA' and 'Próprio'.
QString q(const char* s) {
  return QString::fromUtf8(s);
}

// Keeps the order of the input, so comparing the result with an index's segments also checks the
// position of each column, not just its presence.
QStringList list(const std::vector<const char*>& v) {
  QStringList out;
  for (const char* s : v) out << q(s);
  return out;
}

// Returns the log entries in which the pattern is found anywhere, ignoring case. Callers that mean
// the start or the whole of a statement must anchor the pattern themselves: "^DROP TABLE LMC$"
// matches that exact statement and not the drop of a table whose name merely begins with LMC.
QStringList matching(const QStringList& log, const QString& re) {
  return log.filter(QRegularExpression(re, QRegularExpression::CaseInsensitiveOption));
}

// The engine steps of an update that these tables need, on a database of their own.
struct Updater {
  // Held by reference, so the database must outlive the Updater. Several Updaters may work on one
  // database in turn, which is how the tests run an update a second time with an empty log.
  TempDatabase& db;
  // Collects the announced table names in its shown list, which the second-run test counts.
  SilentProgress progress;
  QStringList log;
  QStringList memo;
  // Declared last so that it is destroyed first, while the progress object and the lists its
  // callbacks write to still exist.
  std::unique_ptr<SchemaEngine> engine;

  explicit Updater(TempDatabase& d) : db(d) {
    EngineOptions o;
    // Both callbacks capture this, so an Updater has to stay at the address where it was built; a
    // copy or move would leave the engine writing to the old object.
    o.statementLog = [this](const QString& s) { log << s; };
    o.memo = [this](const QString& s) { memo << s; };
    engine = std::make_unique<SchemaEngine>(*db.conn, progress, o);
  }
  // Domains come before the builders because columns are declared with them, VALOR for example.
  // Running this on a database that is already up to date is expected to alter nothing.
  void all() {
    engine->createGenerators();
    engine->createDomains();
    for (const sc::BuilderDef& b : systemBuilders()) engine->runBuilder(b);
  }
};

// The ORDER BY makes two results comparable with ==, since without it the server may return the
// same rows in a different order.
QList<QVariantList> parameterRows(TempDatabase& db) {
  return db.rows("SELECT PARG_CODIGO, PARG_NOME, PARG_STATUS FROM PARAMG ORDER BY PARG_CODIGO");
}

// One fresh database shared by the tests that only read it or run the update over it again.
class SystemFreshDatabase : public ::testing::Test {
 protected:
  // Runs once for the suite, because building all the tables is far slower than reading them. The
  // tests share the result, so a test added here must leave the rows and the catalogue as it found
  // them.
  static void SetUpTestSuite() {
    db_ = new TempDatabase;
    // The seed code plugs its fills in here; each must find its table ready for rows.
    sc::SeedHooks& hooks = sc::seedHooks();
    // The hooks are one global object, so the previous set is kept and put back after the update.
    // Later Updaters, including the one for the second run, therefore work without the sample
    // inserts below.
    const sc::SeedHooks saved = hooks;
    // Inserting a row proves that NIVEIS and these three columns exist by the time the hook is
    // called; otherwise the statement would fail.
    hooks.insereNiveis = [](sc::RepairContext& ctx) {
      ctx.exec("INSERT INTO NIVEIS (NIV_NIVEL, NIV_DESCRICAO, NIV_ATIVADO) VALUES (?, ?, ?)",
               {QStringLiteral("4.27"), QStringLiteral("Teste"), QStringLiteral("Sim")});
    };
    // Changes the row that insereNiveis inserted. If this hook ran first, the UPDATE would match
    // no row and NIV_MENU would not read 'True' afterwards, so the seed test also checks the order
    // of the two.
    hooks.insereNiveis2 = [](sc::RepairContext& ctx) {
      ctx.exec("UPDATE NIVEIS SET NIV_MENU = 'True' WHERE NIV_NIVEL = '4.27'");
    };
    hooks.processaParamGModulo = [](sc::RepairContext& ctx) {
      ctx.exec("INSERT INTO PARAMGMODULOS (PARGM_PARAMETRO, PARGM_MODULO) VALUES ('4.18.001', '0055')");
    };
    hooks.insereTabelasSisPag = [](sc::RepairContext& ctx) {
      ctx.exec("INSERT INTO SPGTIPOPAG (SPGTP_CODBANCO, SPGTP_CODIGO) VALUES ('341', '20')");
    };
    // The Updater is local to this function, while the database lives on in db_ for the tests.
    Updater u(*db_);
    u.all();
    hooks = saved;
    // The log is copied to the heap because u, and the list inside it, end with this function.
    firstLog_ = new QStringList(u.log);
  }
  static void TearDownTestSuite() {
    delete firstLog_;
    delete db_;
    db_ = nullptr;
  }
  // Static because googletest creates a new fixture object for each test, while the database has
  // to last from the first test to the last.
  static TempDatabase* db_;
  static QStringList* firstLog_;
};
TempDatabase* SystemFreshDatabase::db_ = nullptr;
QStringList* SystemFreshDatabase::firstLog_ = nullptr;

}  // namespace

// Walks the definitions and asks the catalogue about each table, column, key and index in turn.
// The last check looks for ALTER TABLE ... ADD in the first run's log; the lookahead lets ADD
// CONSTRAINT through, because adding a key to a new table is legitimate while adding a column is
// not.
TEST_F(SystemFreshDatabase, CatalogueMatchesTheDefinitions) {
  Catalog cat(*db_->conn);
  int tables = 0;
  for (const sc::BuilderDef& b : systemBuilders()) {
    for (const sc::TableDef* t : *b.tables) {
      ++tables;
      const QString name = q(t->name);
      // Fatal, because without the table each of the checks below would fail as well and bury the
      // real cause.
      ASSERT_TRUE(cat.tableExists(name)) << t->name;
      QStringList columns;
      for (const sc::ColumnDef& c : t->columns) columns << q(c.name);
      // Compares whole lists, so a missing column, a surplus one and a wrong order all fail.
      EXPECT_EQ(cat.columns(name), columns) << t->name;
      for (const sc::ColumnDef& c : t->columns) {
        const ColumnType ct = cat.columnType(name, q(c.name));
        // The definition's text is brought to the catalogue's spelling before the comparison. The
        // same text also carries the NOT NULL clause, which the next check reads separately.
        EXPECT_EQ(ct.type, normaliseType(q(c.createType))) << t->name << "." << c.name;
        EXPECT_EQ(ct.notNull, declaresNotNull(q(c.createType))) << t->name << "." << c.name;
      }
      // An empty key list in the definition means the table must have no primary key at all, not
      // that the key goes unchecked.
      if (t->primaryKey.empty()) {
        EXPECT_TRUE(cat.primaryKeyName(name).isEmpty()) << t->name;
      } else {
        // The key constraint bears the table's own name, and so does the index behind it. That is
        // why the next line, and runCase too, can look up the key's columns with the table name as
        // index name.
        EXPECT_EQ(cat.primaryKeyName(name), name);
        EXPECT_EQ(cat.index(name).segments, list(t->primaryKey)) << t->name;
      }
      for (const sc::IndexDef& ix : t->indices) {
        const IndexInfo info = cat.index(q(ix.name));
        ASSERT_TRUE(info.exists) << ix.name;
        // Index names are unique across a whole Firebird database, so an index is found by name
        // alone and the table it belongs to has to be checked separately.
        EXPECT_EQ(info.table, name) << ix.name;
        EXPECT_EQ(info.segments, list(ix.columns)) << ix.name;
        EXPECT_EQ(info.descending, ix.descending) << ix.name;
        EXPECT_FALSE(info.unique) << ix.name;
      }
    }
  }
  // A fixed number that must be raised or lowered together with the definitions. It guards against
  // a table dropping out of a builder's list, which the loop above could not notice.
  EXPECT_EQ(tables, 233);
  // Counts from the database's side: system relations and views are left out, so just user tables
  // remain. A total above 233 would mean a table without a definition, and one below it a name
  // defined twice.
  EXPECT_EQ(db_->value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL").toInt(),
            233);
  // Anchors: the tables without a key, the doubled index letter, the change queues.
  for (const char* name : {"ULTCODPED", "CONCNB"}) EXPECT_TRUE(cat.primaryKeyName(name).isEmpty()) << name;
  // ATENDIMG is already the name of the key index of table ATENDIMG, so the index of ATENDIM that
  // would end in a single G has to double the letter. PEDIVEII on PEDIVE avoids the key index of
  // PEDIVEI in the same way.
  EXPECT_EQ(cat.index("ATENDIMGG").table, "ATENDIM");
  EXPECT_EQ(cat.index("ATENDIMG").table, "ATENDIMG");
  EXPECT_EQ(cat.index("PEDIVEII").table, "PEDIVE");
  EXPECT_EQ(cat.index("CARGAWEB").segments.size(), 9);
  EXPECT_EQ(cat.index("CARGAPDV").segments.size(), 9);
  // A new table must have the wide type from the start. The upgrade case for LEITURAB begins with
  // VARCHAR(8) and has to arrive at this same VARCHAR(9).
  EXPECT_EQ(cat.columnType("LEITURAB", "LB_HORA").type, "VARCHAR(9)");
  EXPECT_EQ(cat.columnType("MENURELATORIO", "MENREL_TIPO").type, "VARCHAR(20)");
  EXPECT_EQ(cat.columnType("PARAMGMODULOS", "PARGM_DESCPROCESSO").type, "BLOB SUB_TYPE 1");
  // A new table creates no column that an upgrade would add later.
  EXPECT_TRUE(matching(*firstLog_, "^ALTER TABLE \\S+ ADD (?!CONSTRAINT)").isEmpty())
      << matching(*firstLog_, "ADD").join("\n").toStdString();
}

TEST_F(SystemFreshDatabase, SeedRowsOfANewDatabase) {
  const auto rows = parameterRows(*db_);
  // The size of the parameter seed on an empty database. The upgrade case for PARAMG builds on it:
  // 583 seeded rows plus one of the installation's own make 584, so both numbers change together.
  ASSERT_EQ(rows.size(), 583);
  EXPECT_EQ(db_->value("SELECT PARG_NOME FROM PARAMG WHERE PARG_CODIGO = '4.18.025'").toString(),
            QStringLiteral("CÁLCULO DE RENTABILIDADE"));
  EXPECT_EQ(db_->value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.001'").toString(), "5");
  // The blank at the end belongs to the expected name. VARCHAR keeps trailing blanks, so trimming
  // it here would make the comparison fail.
  EXPECT_EQ(db_->value("SELECT PARG_NOME FROM PARAMG WHERE PARG_CODIGO = '4.18.052'").toString(),
            QStringLiteral("DATA REL. PEDIDO RESUMIDO "));
  // Some parameters are seeded with NULL and others with an empty text. Both turn into an empty
  // string through toString, so isNull is what tells 4.18.011 from 4.18.004.
  EXPECT_TRUE(db_->value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.011'").isNull());
  EXPECT_EQ(db_->value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.004'").toString(), QString(""));
  EXPECT_FALSE(db_->value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.004'").isNull());
  // This code is retired: a new database must not receive it, and the PARAMG upgrade case expects
  // an existing row with it to be deleted.
  EXPECT_EQ(db_->value("SELECT COUNT(*) FROM PARAMG WHERE PARG_CODIGO = '4.18.046'").toInt(), 0);
  // The fills of the permission catalogue, the help texts and the bank payment-file codes ran once each.
  EXPECT_EQ(db_->value("SELECT NIV_MENU FROM NIVEIS WHERE NIV_NIVEL = '4.27'").toString(), "True");
  EXPECT_EQ(db_->value("SELECT COUNT(*) FROM PARAMGMODULOS").toInt(), 1);
  EXPECT_EQ(db_->value("SELECT COUNT(*) FROM SPGTIPOPAG").toInt(), 1);
  // The one module seeded on a new database starts as 'Não'. The upgrade case relies on the
  // difference, because there an existing 'Sim' has to survive.
  const auto modulos = db_->rows("SELECT MOD_CODIGO, MOD_DESCRICAO, MOD_ATIVO FROM MODULOS");
  ASSERT_EQ(modulos.size(), 1);
  EXPECT_EQ(modulos[0][1].toString(), QStringLiteral("SERVIÇO SOCIAL"));
  EXPECT_EQ(modulos[0][2].toString(), QStringLiteral("Não"));
}

// Compares the state before and after, and also searches the statement log. The log is needed
// because an UPDATE that writes the values already present, or an index dropped and created again,
// would leave the state equal and still be unwanted work at each start.
TEST_F(SystemFreshDatabase, SecondRunChangesNothing) {
  const QStringList before = catalogueSnapshot(*db_->conn);
  const auto paramsBefore = parameterRows(*db_);
  // A new Updater starts with an empty log, so the statements found below belong to this run
  // alone.
  Updater again(*db_);
  again.all();
  EXPECT_EQ(catalogueSnapshot(*db_->conn), before);
  EXPECT_TRUE(matching(again.log, "^(CREATE|DROP|ALTER|INSERT|UPDATE|DELETE)").isEmpty())
      << matching(again.log, "^(CREATE|DROP|ALTER|INSERT|UPDATE|DELETE)").join("\n").toStdString();
  EXPECT_EQ(parameterRows(*db_), paramsBefore);
  EXPECT_EQ(db_->value("SELECT COUNT(*) FROM MODULOS").toInt(), 1);
  // Every table announced, but the second PIS/COFINS instalment table keeps the previous name.
  EXPECT_EQ(std::count(again.progress.shown.begin(), again.progress.shown.end(), QStringLiteral("EFDPISCOFINSITENS")),
            1);
  EXPECT_EQ(std::count(again.progress.shown.begin(), again.progress.shown.end(), QStringLiteral("EFDPISCOFINSVENC")),
            0);
}

namespace {

// One older layout and what must become of it. The setup statements run in order, so a table has
// to be created before its triggers, indices and rows. The check runs after all the listed tables
// have been upgraded and receives the statements of that upgrade alone.
struct UpgradeCase {
  const char* label;
  std::vector<const char*> tables;  // run in this order
  std::vector<const char*> setup;   // the older layout with its rows
  std::function<void(TempDatabase&, Catalog&, const QStringList& log)> check;
};

// Builds the old layout in a database of its own, upgrades the tables, compares columns and keys
// with the definitions, runs the case's own check and finally upgrades once more to see that
// nothing is left to do. New cases get these general checks for free and need to add just what is
// special to them.
void runCase(const UpgradeCase& c) {
  SCOPED_TRACE(c.label);
  TempDatabase db;
  Updater u(db);
  // Needed before the setup, whose CREATE TABLE statements already use the VALOR domain.
  u.engine->createDomains();
  for (const char* sql : c.setup) db.exec(q(sql));
  // Removes the statements of createDomains, so that the check sees nothing but the upgrade.
  u.log.clear();
  // ASSERT_NO_THROW also covers the lookup by def, and on failure leaves this function with the
  // table's name in the message.
  for (const char* t : c.tables) ASSERT_NO_THROW(u.engine->runTable(def(t))) << t;
  Catalog cat(*db.conn);
  for (const char* t : c.tables) {
    // Asks for each defined column by name instead of comparing the whole list, because a table
    // kept for its rows may hold its columns in a different order from a new one.
    for (const sc::ColumnDef& col : def(t).columns)
      EXPECT_TRUE(cat.columnExists(q(t), q(col.name))) << t << "." << col.name;
    if (!def(t).primaryKey.empty()) {
      EXPECT_EQ(cat.index(q(t)).segments, list(def(t).primaryKey)) << t;
    }
  }
  c.check(db, cat, u.log);
  // Upgraded once, the table is stable: nothing more is changed.
  Updater again(db);
  // The second pass catches repairs whose condition stays true after they have run, such as a fill
  // that matches its own result or a type that compares as different each time.
  for (const char* t : c.tables) again.engine->runTable(def(t));
  EXPECT_TRUE(matching(again.log, "^(CREATE|DROP|ALTER|INSERT|UPDATE|DELETE)").isEmpty())
      << again.log.join("\n").toStdString();
}

}  // namespace

// Each case has its own database, so the cases do not depend on one another and may stand in any
// order. The setups deliberately hold rows wherever data must survive and leave a table empty
// where a rebuild is expected.
TEST(SystemUpgrade, RepairsKeepRows) {
  const UpgradeCase cases[] = {
      {"NFISCAL: cancelled-key column moved, district widened under its trigger, presence type widened",
       {"NFISCAL"},
       {"CREATE TABLE NFISCAL (NF_EMPRESA VARCHAR(2) NOT NULL, NF_NUMERO VARCHAR(6) NOT NULL, NF_TIPO VARCHAR(2) "
        "NOT NULL, NF_CLIBAIRRO VARCHAR(20), NF_INDPRES VARCHAR(10), NF_CHAVEACESSONFECANCELADA VARCHAR(200))",
        "CREATE TRIGGER NFISCAL_BI0 FOR NFISCAL BEFORE INSERT AS BEGIN IF (NEW.NF_CLIBAIRRO IS NULL) THEN "
        "NEW.NF_CLIBAIRRO = ''; END",
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_CLIBAIRRO, NF_INDPRES, NF_CHAVEACESSONFECANCELADA) "
        "VALUES ('01', '000001', 'NF', 'CENTRO', '1', '3514')"},
       [](TempDatabase& db, Catalog& cat, const QStringList&) {
         EXPECT_EQ(cat.columnType("NFISCAL", "NF_CLIBAIRRO").type, "VARCHAR(40)");
         EXPECT_EQ(cat.columnType("NFISCAL", "NF_INDPRES").type, "VARCHAR(50)");
         EXPECT_FALSE(cat.columnExists("NFISCAL", "NF_CHAVEACESSONFECANCELADA"));
         // The trigger reads and writes NF_CLIBAIRRO, the column being widened from 20 to 40. It
         // is gone after the table's upgrade, and runTable does not put it back.
         EXPECT_FALSE(cat.triggerExists("NFISCAL_BI0"));
         // The value is read under the shorter column name: '3514' was stored in
         // NF_CHAVEACESSONFECANCELADA and must have been carried over before that column was
         // dropped.
         const auto r = db.rows("SELECT NF_CLIBAIRRO, NF_INDPRES, NF_CHAVEACESSONFECANC FROM NFISCAL");
         ASSERT_EQ(r.size(), 1);
         EXPECT_EQ(r[0][0].toString(), "CENTRO");
         EXPECT_EQ(r[0][1].toString(), "1");
         EXPECT_EQ(r[0][2].toString(), "3514");
       }},
      {"NFITENS, PEDIVEI, TERMOGARANTIAI, ENTRAP: narrow texts widened by name, wherever they stand",
       {"NFITENS", "PEDIVEI", "TERMOGARANTIAI", "ENTRAP"},
       {"CREATE TABLE NFITENS (NFI_SITUACAO VARCHAR(3), NFI_EMPRESA VARCHAR(2) NOT NULL, NFI_CODIGO VARCHAR(6) NOT "
        "NULL, NFI_TIPO VARCHAR(2) NOT NULL, NFI_SEQI VALOR NOT NULL, NFI_PRODUTO VARCHAR(7) NOT NULL, NFI_VLRUNIT "
        "VALOR NOT NULL)",
        "INSERT INTO NFITENS VALUES ('060', '01', '000001', 'NF', 1, '0000001', 2.5)",
        "CREATE TABLE PEDIVEI (PEDVI_EMPRESA VARCHAR(2) NOT NULL, PEDVI_NUMEROPED VARCHAR(6) NOT NULL, "
        "PEDVI_PRODUTO VARCHAR(7) NOT NULL, PEDVI_SEQUENCIA VALOR NOT NULL, PEDVI_TELEFONE VARCHAR(8), "
        "PEDVI_SITTRIB VARCHAR(3))",
        "INSERT INTO PEDIVEI VALUES ('01', '000001', '0000001', 1, '32221100', '000')",
        "CREATE TABLE TERMOGARANTIAI (TERI_CODIGO VARCHAR(6) NOT NULL, TERI_SEQUENCIA INTEGER NOT NULL, "
        "TERI_DESCRICAO VARCHAR(100))",
        "INSERT INTO TERMOGARANTIAI VALUES ('000001', 1, 'Garantia de seis meses')",
        "CREATE TABLE ENTRAP (ENTP_EMPRESA VARCHAR(2) NOT NULL, ENTP_FORNECEDOR VARCHAR(6) NOT NULL, "
        "ENTP_TIPODOCTO VARCHAR(2) NOT NULL, ENTP_NUMERODOCTO VARCHAR(10) NOT NULL, ENTP_PRODUTO VARCHAR(7) NOT "
        "NULL, ENTP_SEQUENCIA INTEGER NOT NULL, ENTP_QUANTIDADE VALOR, ENTP_SITTRIB VARCHAR(3), ENTP_QTDECONVERSAO "
        "VALOR)",
        "INSERT INTO ENTRAP (ENTP_EMPRESA, ENTP_FORNECEDOR, ENTP_TIPODOCTO, ENTP_NUMERODOCTO, ENTP_PRODUTO, "
        "ENTP_SEQUENCIA, ENTP_QUANTIDADE, ENTP_SITTRIB) VALUES ('01', '000001', 'NF', '123', '0000001', 1, 6, '000')",
        "INSERT INTO ENTRAP (ENTP_EMPRESA, ENTP_FORNECEDOR, ENTP_TIPODOCTO, ENTP_NUMERODOCTO, ENTP_PRODUTO, "
        "ENTP_SEQUENCIA, ENTP_QUANTIDADE, ENTP_QTDECONVERSAO) VALUES ('01', '000001', 'NF', '123', '0000001', 2, 6, "
        "0)"},
       [](TempDatabase& db, Catalog& cat, const QStringList&) {
         // In this layout NFI_SITUACAO is the first column, so a repair that went by position
         // would widen the wrong one.
         EXPECT_EQ(cat.columnType("NFITENS", "NFI_SITUACAO").type, "VARCHAR(4)");
         // The text must come through unchanged: '060' stays three characters long in the wider
         // column, with no padding or added zero.
         EXPECT_EQ(db.value("SELECT NFI_SITUACAO FROM NFITENS").toString(), "060");
         EXPECT_EQ(cat.columnType("PEDIVEI", "PEDVI_SITTRIB").type, "VARCHAR(4)");
         EXPECT_EQ(cat.columnType("PEDIVEI", "PEDVI_TELEFONE").type, "VARCHAR(11)");
         EXPECT_EQ(db.value("SELECT PEDVI_TELEFONE FROM PEDIVEI").toString(), "32221100");
         EXPECT_EQ(cat.columnType("TERMOGARANTIAI", "TERI_DESCRICAO").type, "VARCHAR(250)");
         EXPECT_EQ(db.value("SELECT TERI_DESCRICAO FROM TERMOGARANTIAI").toString(), "Garantia de seis meses");
         EXPECT_EQ(cat.columnType("ENTRAP", "ENTP_SITTRIB").type, "VARCHAR(4)");
         // Converted quantity filled where missing; an existing zero stays.
         EXPECT_EQ(db.value("SELECT ENTP_QTDECONVERSAO FROM ENTRAP WHERE ENTP_SEQUENCIA = 1").toDouble(), 6.0);
         // Both rows have a quantity of 6. Row 1 left the converted quantity NULL and receives 6;
         // row 2 holds 0, which counts as a value, so the fill has to test for NULL and not for
         // zero.
         EXPECT_EQ(db.value("SELECT ENTP_QTDECONVERSAO FROM ENTRAP WHERE ENTP_SEQUENCIA = 2").toDouble(), 0.0);
       }},
      {"PEDIVEV and ENTRAC: widened after their triggers are dropped",
       {"PEDIVEV", "ENTRAC"},
       {"CREATE TABLE PEDIVEV (PEDVV_EMPRESA VARCHAR(2) NOT NULL, PEDVV_NUMEROPED VARCHAR(6) NOT NULL, "
        "PEDVV_CLIENTE VARCHAR(6) NOT NULL, PEDVV_VENCDATA DATE NOT NULL, PEDVV_DOCTO VARCHAR(10) NOT NULL, "
        "PEDVV_COBRANCA VARCHAR(10))",
        "CREATE TRIGGER PEDIVEV_AIUDO FOR PEDIVEV AFTER INSERT OR UPDATE OR DELETE AS BEGIN END",
        "CREATE TRIGGER PEDIVEV_BI0 FOR PEDIVEV BEFORE INSERT AS BEGIN IF (NEW.PEDVV_COBRANCA IS NULL) THEN "
        "NEW.PEDVV_COBRANCA = ''; END",
        "INSERT INTO PEDIVEV VALUES ('01', '000001', '000001', '2026-01-10', '1/1', 'CARTEIRA')",
        "CREATE TABLE ENTRAC (ENTC_EMPRESA VARCHAR(2) NOT NULL, ENTC_FORNECEDOR VARCHAR(6) NOT NULL, "
        "ENTC_TIPODOCTO VARCHAR(2) NOT NULL, ENTC_NUMERODOCTO VARCHAR(10) NOT NULL, ENTC_REPRESE VARCHAR(10), "
        "ENTC_RATEIAFRETEEMITENTE VARCHAR(1))",
        "CREATE TRIGGER ENTRAC_BI0 FOR ENTRAC BEFORE INSERT AS BEGIN IF (NEW.ENTC_REPRESE IS NULL) THEN "
        "NEW.ENTC_REPRESE = ''; END",
        "INSERT INTO ENTRAC VALUES ('01', '000001', 'NF', '123', 'JOAO', 'S')"},
       [](TempDatabase& db, Catalog& cat, const QStringList&) {
         EXPECT_EQ(cat.columnType("PEDIVEV", "PEDVV_COBRANCA").type, "VARCHAR(15)");
         // This trigger has an empty body and so depends on no column, yet it must go as well; the
         // drop is not limited to triggers that touch the widened column.
         EXPECT_FALSE(cat.triggerExists("PEDIVEV_AIUDO"));
         EXPECT_FALSE(cat.triggerExists("PEDIVEV_BI0"));
         EXPECT_EQ(db.value("SELECT PEDVV_COBRANCA FROM PEDIVEV").toString(), "CARTEIRA");
         EXPECT_EQ(cat.columnType("ENTRAC", "ENTC_REPRESE").type, "VARCHAR(15)");
         EXPECT_EQ(cat.columnType("ENTRAC", "ENTC_RATEIAFRETEEMITENTE").type, "VARCHAR(5)");
         EXPECT_FALSE(cat.triggerExists("ENTRAC_BI0"));
         EXPECT_EQ(db.value("SELECT ENTC_RATEIAFRETEEMITENTE FROM ENTRAC").toString(), "S");
       }},
      {"LEITURAB: time widened under its key, text quantity filled once",
       {"LEITURAB"},
       {"CREATE TABLE LEITURAB (LB_EMPRESA VARCHAR(2) NOT NULL, LB_BICO VALOR NOT NULL, LB_DATA DATE NOT NULL, "
        "LB_HORA VARCHAR(8) NOT NULL, LB_QTDE VALOR NOT NULL, LB_REG VARCHAR(4) NOT NULL)",
        "ALTER TABLE LEITURAB ADD CONSTRAINT LEITURAB PRIMARY KEY (LB_EMPRESA, LB_BICO, LB_DATA, LB_HORA, LB_QTDE, "
        "LB_REG)",
        "CREATE INDEX LEITURABA ON LEITURAB (LB_EMPRESA, LB_DATA, LB_HORA)",
        "INSERT INTO LEITURAB VALUES ('01', 3, '2026-01-10', '10:15:00', 12.5, '0001')"},
       [](TempDatabase& db, Catalog& cat, const QStringList&) {
         EXPECT_EQ(cat.columnType("LEITURAB", "LB_HORA").type, "VARCHAR(9)");
         // LB_HORA belongs to the primary key and to this index, and both must be whole again
         // after the widening. The key is compared in runCase, the secondary index here.
         EXPECT_EQ(cat.index("LEITURABA").segments, QStringList({"LB_EMPRESA", "LB_DATA", "LB_HORA"}));
         const auto r = db.rows("SELECT LB_HORA, LB_QTDES FROM LEITURAB");
         ASSERT_EQ(r.size(), 1);
         EXPECT_EQ(r[0][0].toString(), "10:15:00");
         // LB_QTDES is missing from the old layout and is filled from the numeric quantity as text
         // with three decimals: 12.5 becomes "12.500". The second pass in runCase makes sure that
         // the fill is not repeated.
         EXPECT_EQ(r[0][1].toString(), "12.500");
       }},
      {"LMC with rows and LHH without: company column added to the kept one, the empty one rebuilt",
       {"LHH", "LMC", "AFERIR"},
       {"CREATE TABLE LHH (LHH_DATA DATE NOT NULL, LHH_HORA VARCHAR(2) NOT NULL, LHH_VOLUME VALOR)",
        "CREATE TABLE LMC (LMC_COMBUSTIVEL VARCHAR(2) NOT NULL, LMC_DATA DATE NOT NULL, LMC_VALORDIA VALOR)",
        "ALTER TABLE LMC ADD CONSTRAINT LMC PRIMARY KEY (LMC_COMBUSTIVEL, LMC_DATA)",
        "INSERT INTO LMC VALUES ('01', '2026-01-10', 100)", "INSERT INTO LMC VALUES ('02', '2026-01-10', 50)",
        "CREATE TABLE AFERIR (AFE_BICO VARCHAR(2) NOT NULL, AFE_DATA DATE NOT NULL, AFE_SEQUENCIA VALOR NOT NULL)",
        "INSERT INTO AFERIR VALUES ('01', '2026-01-10', 1)"},
       [](TempDatabase& db, Catalog& cat, const QStringList& log) {
         EXPECT_FALSE(matching(log, "^DROP TABLE LHH$").isEmpty());
         // A column added to an existing table goes to the end, so finding the company first shows
         // that the empty LHH was created anew.
         EXPECT_EQ(cat.columns("LHH").first(), "LHH_EMPRESA");
         EXPECT_TRUE(matching(log, "^DROP TABLE LMC$").isEmpty());
         EXPECT_EQ(db.value("SELECT COUNT(*) FROM LMC").toInt(), 2);
         // 100 for fuel '01' plus 50 for '02' gives 150, so neither row was lost or altered.
         EXPECT_EQ(db.value("SELECT SUM(LMC_VALORDIA) FROM LMC").toDouble(), 150.0);
         // The two old rows have no company, and the new column is NOT NULL, so they receive an
         // empty text instead of NULL.
         EXPECT_EQ(db.value("SELECT COUNT(*) FROM LMC WHERE LMC_EMPRESA = ''").toInt(), 2);
         EXPECT_TRUE(cat.columnType("LMC", "LMC_EMPRESA").notNull);
         EXPECT_EQ(db.value("SELECT COUNT(*) FROM AFERIR").toInt(), 1);
       }},
      {"CARGAWEB: old operation and key columns moved, seventh key made part of the key",
       {"CARGAWEB"},
       {"CREATE TABLE CARGAWEB (CWEB_TABELA VARCHAR(30) NOT NULL, CWEB_CHAVE1 VARCHAR(20) NOT NULL, CWEB_CHAVE2 "
        "VARCHAR(20) NOT NULL, CWEB_CHAVE3 VARCHAR(20) NOT NULL, CWEB_CHAVE4 VARCHAR(20) NOT NULL, CWEB_CHAVE5 "
        "VARCHAR(20) NOT NULL, CWEBCHAVE6 VARCHAR(20), CPDV_OPERACAO INTEGER NOT NULL)",
        "ALTER TABLE CARGAWEB ADD CONSTRAINT CARGAWEB PRIMARY KEY (CWEB_TABELA, CWEB_CHAVE1, CPDV_OPERACAO)",
        "CREATE INDEX CARGAWEBA ON CARGAWEB (CWEBCHAVE6)",
        "CREATE TRIGGER CARGAWEB_BI0 FOR CARGAWEB BEFORE INSERT AS BEGIN IF (NEW.CWEBCHAVE6 IS NULL) THEN "
        "NEW.CWEBCHAVE6 = ''; END",
        "INSERT INTO CARGAWEB VALUES ('PRODUTO', '0000001', '', '', '', '', 'X', 3)",
        "INSERT INTO CARGAWEB VALUES ('PRODUTO', '0000002', '', '', '', '', NULL, 1)"},
       [](TempDatabase& db, Catalog& cat, const QStringList&) {
         // Both old columns are tied up elsewhere: CWEBCHAVE6 in an index and a trigger,
         // CPDV_OPERACAO in the primary key. Those have to be removed before the columns can be
         // dropped.
         EXPECT_FALSE(cat.columnExists("CARGAWEB", "CWEBCHAVE6"));
         EXPECT_FALSE(cat.columnExists("CARGAWEB", "CPDV_OPERACAO"));
         const auto r = db.rows(
             "SELECT CWEB_CHAVE1, CWEB_CHAVE6, CWEB_OPERACAO, CWEB_CHAVE7 FROM CARGAWEB ORDER BY "
             "CWEB_CHAVE1");
         ASSERT_EQ(r.size(), 2);
         EXPECT_EQ(r[0][1].toString(), "X");
         // The operation changes from a number to a letter on the way: the first row held 3 and
         // becomes D, the second held 1 and becomes U.
         EXPECT_EQ(r[0][2].toString(), "D");
         EXPECT_EQ(r[1][2].toString(), "U");
         EXPECT_EQ(r[1][3].toString(), QString(""));
         // The comparison above would accept NULL too, because toString gives an empty string for
         // it. A key column cannot be NULL, so the distinction matters.
         EXPECT_FALSE(r[1][3].isNull());
         EXPECT_TRUE(cat.columnType("CARGAWEB", "CWEB_CHAVE7").notNull);
         EXPECT_FALSE(cat.indexExists("CARGAWEBA"));
       }},
      {"Empty tables of an older layout are rebuilt, those with rows completed",
       {"ATENDIMG", "NFITENSCUPOM", "CTEENTRADA", "EFDPISCOFINS", "COBRADESCO", "RELATORIOSSQLPARAM"},
       {"CREATE TABLE ATENDIMG (ATNDG_EMPRESA VARCHAR(2) NOT NULL, ATNDG_PEDIDO VARCHAR(6) NOT NULL)",
        "CREATE TABLE NFITENSCUPOM (NFC_EMPRESA VARCHAR(2) NOT NULL, NFC_NFISCAL VARCHAR(6) NOT NULL, NFC_PEDIDO "
        "VARCHAR(6) NOT NULL, NFC_PRODUTO VARCHAR(7) NOT NULL, NFC_QTDE VALOR)",
        "INSERT INTO NFITENSCUPOM VALUES ('01', '000001', '000002', '0000001', 3)",
        "CREATE TABLE CTEENTRADA (CTEE_EMPRESA VARCHAR(2) NOT NULL, CTEE_ID INTEGER NOT NULL)",
        "CREATE TABLE EFDPISCOFINS (EFD_EMPRESA VARCHAR(2) NOT NULL, EFD_NUMERO VARCHAR(4) NOT NULL)",
        "CREATE TABLE COBRADESCO (BRA_CCORRENTE VARCHAR(7) NOT NULL, BRA_DIGCCORRENTE VARCHAR(1) NOT NULL, "
        "BRA_CODAGENCIA VARCHAR(5) NOT NULL, BRA_REMESSA VARCHAR(7))",
        "INSERT INTO COBRADESCO VALUES ('1234567', '0', '12345', '0000001')",
        "CREATE TABLE RELATORIOSSQLPARAM (RSQLPR_IDRELATORIO INTEGER NOT NULL, RSQLPR_ID INTEGER NOT NULL)"},
       [](TempDatabase& db, Catalog& cat, const QStringList& log) {
         for (const char* t : {"ATENDIMG", "CTEENTRADA", "EFDPISCOFINS", "RELATORIOSSQLPARAM"}) {
           // Exactly one drop per table: none would mean the old layout was patched instead of
           // rebuilt, and two that the table was rebuilt twice in one run.
           EXPECT_EQ(matching(log, QStringLiteral("^DROP TABLE %1$").arg(t)).size(), 1) << t;
           QStringList created;
           for (const sc::ColumnDef& c : def(t).columns) created << q(c.name);
           // Unlike the general check in runCase, the full list with its order is compared, since
           // a rebuilt table must look just like one from a fresh database.
           EXPECT_EQ(cat.columns(t), created) << t;
         }
         EXPECT_EQ(cat.columnType("EFDPISCOFINS", "EFD_NUMERO").type, "VARCHAR(6)");
         // These two hold a row each, so dropping them would lose data. They are completed in
         // place, and the values read below must be the ones from the setup.
         for (const char* t : {"NFITENSCUPOM", "COBRADESCO"})
           EXPECT_TRUE(matching(log, QStringLiteral("^DROP TABLE %1$").arg(t)).isEmpty()) << t;
         EXPECT_EQ(db.value("SELECT NFC_NFTIPO FROM NFITENSCUPOM").toString(), QString(""));
         EXPECT_EQ(db.value("SELECT NFC_QTDE FROM NFITENSCUPOM").toDouble(), 3.0);
         EXPECT_EQ(db.value("SELECT BRA_REMESSA FROM COBRADESCO").toString(), "0000001");
       }},
      {"CONTAS, CAIXALA, LOGLANCACARTAO, METASVENDAS, NFITENSIMPORTACAO: indices and types brought to the definition",
       {"CONTAS", "CAIXALA", "LOGLANCACARTAO", "METASVENDAS", "NFITENSIMPORTACAO", "MENURELATORIO"},
       {"CREATE TABLE CONTAS (CON_EMPRESA VARCHAR(2) NOT NULL, CON_REPRESENTANTES VARCHAR(4) NOT NULL, CON_PEDIDO "
        "VARCHAR(6) NOT NULL, CON_DATAVECTO DATE NOT NULL, CON_DOCTO VARCHAR(10) NOT NULL, CON_DATAPAGTO DATE)",
        "CREATE INDEX CONTASD ON CONTAS (CON_EMPRESA, CON_PEDIDO, CON_DATAPAGTO)",
        "CREATE TABLE CAIXALA (CXLA_EMPRESA VARCHAR(2) NOT NULL, CXLA_CAIXA VARCHAR(3) NOT NULL, CXLA_DATA DATE NOT "
        "NULL, CXLA_ORDEM VALOR NOT NULL, CXLA_TIPO VARCHAR(1), CXLA_DESCRICAO VARCHAR(50))",
        "INSERT INTO CAIXALA VALUES ('01', '001', '2026-01-10', 1, 'E', 'Abertura')",
        "CREATE TABLE LOGLANCACARTAO (LOGC_EMPRESA VARCHAR(2) NOT NULL, LOGC_CODIGO INTEGER NOT NULL, LOGC_OBS "
        "VARCHAR(100))",
        "INSERT INTO LOGLANCACARTAO VALUES ('01', 1, 'estorno')",
        "CREATE TABLE METASVENDAS (MET_ID INTEGER NOT NULL, MET_DESCRICAO VARCHAR(100))",
        "CREATE TABLE NFITENSIMPORTACAO (NFII_EMPRESA VARCHAR(2) NOT NULL, NFII_CODIGO VARCHAR(6) NOT NULL, "
        "NFII_TIPO VARCHAR(2) NOT NULL, NFII_SEQUENCIA INTEGER NOT NULL, NFII_PRODUTO VARCHAR(7) NOT NULL, "
        "NFII_NUMDOCTOIMPORTACAO VARCHAR(10) NOT NULL)",
        "CREATE TABLE MENURELATORIO (MENREL_ID INTEGER NOT NULL, MENREL_NIVEL VARCHAR(30))",
        "INSERT INTO MENURELATORIO VALUES (1, '01')"},
       [](TempDatabase& db, Catalog& cat, const QStringList&) {
         // The old CONTASD has the right name but ends in CON_DATAPAGTO. The index therefore has
         // to be judged by its columns and replaced; finding the name is not enough.
         EXPECT_EQ(cat.index("CONTASD").segments, QStringList({"CON_EMPRESA", "CON_PEDIDO", "CON_DATAVECTO"}));
         EXPECT_EQ(cat.columnType("CAIXALA", "CXLA_DESCRICAO").type, "VARCHAR(100)");
         EXPECT_EQ(db.value("SELECT CXLA_DESCRICAO FROM CAIXALA").toString(), "Abertura");
         EXPECT_EQ(cat.columnType("LOGLANCACARTAO", "LOGC_OBS").type, "VARCHAR(255)");
         EXPECT_EQ(db.value("SELECT LOGC_OBS FROM LOGLANCACARTAO").toString(), "estorno");
         EXPECT_EQ(cat.columnType("METASVENDAS", "MET_FILIAL").type, "VARCHAR(2)");
         EXPECT_EQ(cat.columnType("NFITENSIMPORTACAO", "NFII_VLRIOF").type, "VALOR");
         EXPECT_EQ(cat.columnType("NFITENSIMPORTACAO", "NFII_CODFABRICANTE").type, "VARCHAR(60)");
         // The existing row had no type column, so the upgrade must both add it and give the row
         // this default.
         EXPECT_EQ(db.value("SELECT MENREL_TIPO FROM MENURELATORIO").toString(), "RELATORIO");
       }},
      {"PARAMG and MODULOS: installation values kept, names refreshed, codes retired and moved",
       {"PARAMG", "MODULOS"},
       {"CREATE TABLE PARAMG (PARG_CODIGO VARCHAR(10) NOT NULL, PARG_NOME VARCHAR(100), PARG_STATUS VARCHAR(20))",
        "INSERT INTO PARAMG VALUES ('4.18.063', 'Meu nome', 'Sim')",
        "INSERT INTO PARAMG VALUES ('4.18.046', 'Retirado', 'Sim')",
        "INSERT INTO PARAMG VALUES ('4.18.010', 'Nome antigo', 'Sim')",
        "INSERT INTO PARAMG VALUES ('4.18.454', 'ATUALIZA VALORES DOS PRODUTOS EM TODAS FILIAIS NA ENTRADA DE "
        "PRODUTO', 'Sim')",
        "INSERT INTO PARAMG VALUES ('9.99.001', 'Próprio', 'x')",
        "CREATE TABLE MODULOS (MOD_CODIGO INTEGER NOT NULL, MOD_DESCRICAO VARCHAR(50), MOD_ATIVO VARCHAR(3))",
        "INSERT INTO MODULOS VALUES (1, 'OUTRA', 'Sim')", "INSERT INTO MODULOS VALUES (2, 'FARMÁCIA', 'Não')"},
       [](TempDatabase& db, Catalog&, const QStringList&) {
         // The 583 seeded codes plus 9.99.001, which the seed does not know and must leave in
         // place. The other old codes either coincide with seeded ones or, like 4.18.046, are
         // removed.
         EXPECT_EQ(db.value("SELECT COUNT(*) FROM PARAMG").toInt(), 584);
         EXPECT_EQ(db.value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.063'").toString(), "Sim");
         // This code keeps the installation's own wording, merely put in upper case, whereas
         // 4.18.010 below gets its name from the seed. The status survives in both.
         EXPECT_EQ(db.value("SELECT PARG_NOME FROM PARAMG WHERE PARG_CODIGO = '4.18.063'").toString(), "MEU NOME");
         EXPECT_EQ(db.value("SELECT COUNT(*) FROM PARAMG WHERE PARG_CODIGO = '4.18.046'").toInt(), 0);
         EXPECT_EQ(db.value("SELECT PARG_NOME FROM PARAMG WHERE PARG_CODIGO = '4.18.010'").toString(),
                   QStringLiteral("CANCELAR ÍTEM COM IF DESCONECTADA"));
         EXPECT_EQ(db.value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.010'").toString(), "Sim");
         // The setting stored under 4.18.454 moves to 4.18.455: its 'Sim' arrives there and
         // 4.18.454 goes back to 'Não'. The move must happen once, since a repeat would carry the
         // 'Não' over and wipe out the installation's choice.
         EXPECT_EQ(db.value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.455'").toString(), "Sim");
         EXPECT_EQ(db.value("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.454'").toString(),
                   QStringLiteral("Não"));
         // Upper case has to work on accented letters too, so 'Próprio' becomes 'PRÓPRIO' with its
         // Ó.
         EXPECT_EQ(db.value("SELECT PARG_NOME FROM PARAMG WHERE PARG_CODIGO = '9.99.001'").toString(),
                   QStringLiteral("PRÓPRIO"));
         const auto m = db.rows("SELECT MOD_CODIGO, MOD_DESCRICAO, MOD_ATIVO FROM MODULOS ORDER BY MOD_CODIGO");
         ASSERT_EQ(m.size(), 2);
         // Module 1 existed as 'OUTRA' and takes the seeded description, but keeps its 'Sim'
         // although the seed says 'Não'. Module 2 is not in the seed and stays as it was.
         EXPECT_EQ(m[0][1].toString(), QStringLiteral("SERVIÇO SOCIAL"));
         EXPECT_EQ(m[0][2].toString(), "Sim");
         EXPECT_EQ(m[1][1].toString(), QStringLiteral("FARMÁCIA"));
       }},
  };
  // A fatal assertion leaves just the function it stands in, so a case that fails this way does
  // not keep the following ones from running.
  for (const UpgradeCase& c : cases) runCase(c);
}
