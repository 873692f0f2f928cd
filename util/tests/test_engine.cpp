/*
 * Runs the schema updater against temporary Firebird databases and checks the catalogue, rows and
 * logged statements it leaves behind. Table definitions are grouped into lists, builders() wraps
 * the lists, update() hands them to runFirebirdUpdate, and the tests read the outcome back through
 * Catalog or plain SQL. Other tests drive SchemaEngine one step at a time to pin down a single
 * rule. The trigger tests share QueueDb, which updates a database first and then counts queue rows
 * after ordinary inserts, updates and deletes. Builders point to lists and lists point to tables,
 * so these must outlive the update that reads them.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "util/engine.h"
#include "util/tests/fbfixture.h"
#include "util/triggers.h"

using namespace vd::util;
using namespace vd::util::testing;
namespace sc = vd::schema;

namespace {

// A small catalogue of our own that exercises every variant of the definitions.
const sc::TableDef kVersao{
    .name = "VERSAO",
    .columns = {{"VER_NUMERO", "VARCHAR(5) NOT NULL"},
                {"VER_DATA", "DATE"},
                {"VER_ATUALIZACOES", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"}},
    .primaryKey = {"VER_NUMERO"},
};

// Mixes plain SQL types with the domains BOLEANO, VALOR and HORA, so the domains have to exist
// before this table is created. The kNeverAdd mark matters only for a table that is already there:
// a fresh CLIENTE gets CLI_ANTIGO, an older one stays without it. CLI_NOME is declared nullable
// here but ends up NOT NULL, because CLIENTEA indexes it.
const sc::TableDef kCliente{
    .name = "CLIENTE",
    .columns = {{"CLI_CODIGO", "VARCHAR(6) NOT NULL"},
                {"CLI_NOME", "VARCHAR(40)"},
                {"CLI_ATIVO", "BOLEANO"},
                {"CLI_LIMITE", "VALOR"},
                {"CLI_DATA", "DATE"},
                {"CLI_HORA", "HORA"},
                {"CLI_OBS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
                {"CLI_ANTIGO", "VARCHAR(10)", sc::kNeverAdd}},
    .primaryKey = {"CLI_CODIGO"},
    .indices = {{.name = "CLIENTEA", .columns = {"CLI_NOME"}},
                {.name = "CLIENTEB", .columns = {"CLI_DATA"}, .descending = true}},
};

// The two seed blocks never share a code: 1 and 2 are inserted when missing, 3 is upserted, so a
// complete table holds three rows. Redeclared makes the updater compare stored column types with
// these, which it does not do for CLIENTE. The nullptr abbreviation of row 2 must reach the table
// as NULL, not as empty text.
const sc::TableDef kTipo{
    .name = "TIPOENDERECO",
    .columns = {{"TPEN_CODIGO", "INTEGER NOT NULL"},
                {"TPEN_DESCRICAO", "VARCHAR(50)"},
                {"TPEN_ABREVIATURA", "VARCHAR(10)"}},
    .primaryKey = {"TPEN_CODIGO"},
    .keyMode = sc::KeyMode::Kept,
    .existing = sc::ExistingColumns::Redeclared,
    .seeds = {{.rule = sc::SeedRule::InsertMissing,
               .columns = {"TPEN_CODIGO", "TPEN_DESCRICAO", "TPEN_ABREVIATURA"},
               .rows = {{"1", "Residencial", "RES"}, {"2", "Comercial", nullptr}}},
              {.rule = sc::SeedRule::Upsert,
               .columns = {"TPEN_CODIGO", "TPEN_DESCRICAO"},
               .updateColumns = {"TPEN_DESCRICAO"},
               .rows = {{"3", "Cobrança"}}}},
};

// The condition ties this table to the mixFiscal option: a run with the option off must not create
// it, which is why update() takes that flag.
const sc::TableDef kMix{
    .name = "MXF_TMP_PIS_COFINS",
    .columns = {{"CODIGO_PRODUTO", "VARCHAR(20) NOT NULL"}, {"EAN", "VARCHAR(20) NOT NULL"}},
    .primaryKey = {"CODIGO_PRODUTO", "EAN"},
    .condition = sc::Condition::MixFiscal,
};

// CLIENTE and TIPOENDERECO go through the first builder and VERSAO through the second, so a test
// can swap the second list for a failing one and leave the first untouched.
const std::vector<const sc::TableDef*> kFirst{&kCliente, &kTipo, &kMix};
const std::vector<const sc::TableDef*> kSecond{&kVersao};

// The returned definitions keep the address of the list, not a copy, so a list passed as second
// must still be alive when update() runs. Tests that bring their own list declare it static.
std::vector<sc::BuilderDef> builders(const std::vector<const sc::TableDef*>* second = &kSecond) {
  return {{sc::Builder::Cadastro1, "AtualizaTabelasCadastro1", &kFirst, nullptr},
          {sc::Builder::Utilitario1, "AtualizaTabelasUtilitario1", second, nullptr}};
}

// Gathers what one run leaves outside the database. The progress object sits here because the
// tests read its shown texts after the run has ended.
struct UpdateOutcome {
  QStringList log;
  QStringList memo;
  SilentProgress progress;
  UpdateResult result;
};

// Runs the complete update on the test's own connection. The two callbacks write into r by
// reference and run.progress points into it, so r is declared before run and is still alive
// whenever the updater calls back.
UpdateOutcome update(TempDatabase& db, const std::vector<sc::BuilderDef>& b, bool mixFiscal = false) {
  UpdateOutcome r;
  UpdateRun run;
  run.db = db.conn.get();
  run.progress = &r.progress;
  run.builders = &b;
  run.options.mixFiscal = mixFiscal;
  run.options.statementLog = [&](const QString& s) { r.log << s; };
  run.options.memo = [&](const QString& s) { r.memo << s; };
  r.result = runFirebirdUpdate(run);
  return r;
}

// The pattern may match anywhere in a statement, so callers anchor it with ^ when the first word
// counts. Without the anchor, a search for UPDATE would also find a statement that merely mentions
// the word in a name or text.
QStringList matching(const QStringList& log, const QString& re) {
  return log.filter(QRegularExpression(re, QRegularExpression::CaseInsensitiveOption));
}

// Starts from an empty database and follows the update through to its last stages. The mixFiscal
// flag is left off, so the definition with a condition has to be passed over while its neighbours
// in the same list are created.
TEST(Engine, FreshUpdateCreatesDomainsGeneratorsTablesKeysIndicesSeedsAndVersions) {
  TempDatabase db;
  const auto b = builders();
  UpdateOutcome r = update(db, b);
  ASSERT_TRUE(r.result.ok) << r.result.message.toStdString() << " / " << r.result.statement.toStdString();
  EXPECT_EQ(r.result.message, QStringLiteral("Atualização Concluída com Sucesso."));

  Catalog cat(*db.conn);
  for (const char* d : {"BOLEANO", "VALOR", "HORA"}) EXPECT_TRUE(cat.domainExists(d)) << d;
  for (const char* g :
       {"GN_LOGOPERACAO", "GN_SELFPRECOS", "GN_TRANSACAO", "GN_TERMINAIS", "GN_TABELASRECENVREPLICADOR"})
    EXPECT_TRUE(cat.generatorExists(g)) << g;
  EXPECT_EQ(cat.columns("CLIENTE"), QStringList({"CLI_CODIGO", "CLI_NOME", "CLI_ATIVO", "CLI_LIMITE", "CLI_DATA",
                                                 "CLI_HORA", "CLI_OBS", "CLI_ANTIGO"}));
  // The column must report the domain's name rather than the base type behind it; otherwise a
  // comparison with the definition would see a difference where there is none.
  EXPECT_EQ(cat.columnType("CLIENTE", "CLI_ATIVO").type, "BOLEANO");
  EXPECT_EQ(cat.columnType("CLIENTE", "CLI_NOME").type, "VARCHAR(40)");
  EXPECT_EQ(cat.primaryKeyName("CLIENTE"), "CLIENTE");
  EXPECT_EQ(cat.index("CLIENTEA").segments, QStringList{"CLI_NOME"});
  EXPECT_TRUE(cat.index("CLIENTEB").descending);
  EXPECT_FALSE(cat.tableExists("MXF_TMP_PIS_COFINS")) << "Mix Fiscal tables only with the switch on";

  // Seeds: inserted with NULL kept as NULL.
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM TIPOENDERECO").toInt(), 3);
  EXPECT_TRUE(db.value("SELECT TPEN_ABREVIATURA FROM TIPOENDERECO WHERE TPEN_CODIGO = 2").isNull());
  EXPECT_EQ(db.value("SELECT TPEN_DESCRICAO FROM TIPOENDERECO WHERE TPEN_CODIGO = 3").toString(), "Cobrança");

  // Version rows and the caption built from the last one.
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM VERSAO").toInt(), 26);
  EXPECT_EQ(versionCaption(*db.conn), QStringLiteral(" [Versão 4.3.4.0 - 21/12/2015]"));

  // Validation pass: key columns NOT NULL and a default trigger.
  EXPECT_TRUE(cat.columnType("CLIENTE", "CLI_NOME").notNull);
  EXPECT_TRUE(cat.triggerExists("CLIENTE_BI0"));
  // Names only the key, so the other columns arrive as NULL. CLI_NOME is NOT NULL by now, and the
  // insert succeeds only because the before-insert trigger fills it with empty text first;
  // CLI_DATA gets 1 January 1900 in the same way.
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO) VALUES ('000001')");
  EXPECT_EQ(db.value("SELECT CLI_NOME FROM CLIENTE").toString(), QString(""));
  EXPECT_EQ(db.value("SELECT CLI_DATA FROM CLIENTE").toDate(), QDate(1900, 1, 1));

  // The progress names every object it works on.
  EXPECT_NE(std::find(r.progress.shown.begin(), r.progress.shown.end(), QStringLiteral("Generator GN_TRANSACAO")),
            r.progress.shown.end());
  EXPECT_NE(std::find(r.progress.shown.begin(), r.progress.shown.end(), QStringLiteral("Dominio BOLEANO")),
            r.progress.shown.end());
  EXPECT_NE(std::find(r.progress.shown.begin(), r.progress.shown.end(), QStringLiteral("CLIENTE")),
            r.progress.shown.end());
}

// Guards the rule that an up-to-date database is left alone. The Mix Fiscal switch is on in both
// runs so that the conditional table is held to the rule too.
TEST(Engine, SecondRunChangesNothing) {
  TempDatabase db;
  const auto b = builders();
  ASSERT_TRUE(update(db, b, true).result.ok);
  const QStringList before = catalogueSnapshot(*db.conn);
  UpdateOutcome again = update(db, b, true);
  ASSERT_TRUE(again.result.ok) << again.result.message.toStdString();
  EXPECT_EQ(catalogueSnapshot(*db.conn), before);
  // Only statements that begin with a changing verb count, so logged reads would not fail the
  // test. UPDATE and INSERT are on the list as well, which means the upsert of TIPOENDERECO row 3
  // must notice that the description already matches and write nothing.
  EXPECT_TRUE(matching(again.log, "^(CREATE|ALTER|DROP|INSERT|UPDATE|DELETE)").isEmpty())
      << again.log.join("\n").toStdString();
}

// Each difference planted below triggers one upgrade rule: a missing key, missing columns, an
// index on the wrong column, a NULL in a column about to become NOT NULL, and types both shorter
// and longer than declared.
TEST(Engine, OlderLayoutIsUpgradedWithItsRowsKept) {
  TempDatabase db;
  db.exec("CREATE DOMAIN BOLEANO AS CHAR(5) CHARACTER SET WIN1252 CHECK (value = 'True' OR Value = 'False')");
  db.exec("CREATE DOMAIN VALOR AS DOUBLE PRECISION");
  db.exec("CREATE TABLE CLIENTE (CLI_CODIGO VARCHAR(6) NOT NULL, CLI_NOME VARCHAR(20), CLI_EXTRA INTEGER)");
  // Same name as the declared index but on another column, so a check by name alone would wrongly
  // accept it.
  db.exec("CREATE INDEX CLIENTEA ON CLIENTE (CLI_EXTRA)");
  db.exec(
      "CREATE TABLE TIPOENDERECO (TPEN_CODIGO INTEGER NOT NULL, TPEN_DESCRICAO VARCHAR(30), TPEN_ABREVIATURA "
      "VARCHAR(20))");
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_NOME, CLI_EXTRA) VALUES ('000001', 'Ana', 7)");
  // This NULL is what would block turning CLI_NOME into NOT NULL; the updater has to replace it
  // with empty text before it changes the column.
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_NOME, CLI_EXTRA) VALUES ('000002', NULL, 8)");
  // Occupies code 3, the one the Upsert seed writes, so the run has to change an existing row
  // instead of inserting a fourth.
  db.exec("INSERT INTO TIPOENDERECO (TPEN_CODIGO, TPEN_DESCRICAO) VALUES (3, 'Minha')");

  const auto b = builders();
  UpdateOutcome r = update(db, b);
  ASSERT_TRUE(r.result.ok) << r.result.message.toStdString() << " / " << r.result.statement.toStdString();
  Catalog cat(*db.conn);
  // Rows kept; missing columns added, the never-added one not; an asked column keeps its stored type.
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM CLIENTE").toInt(), 2);
  // CLI_EXTRA is absent from the definition, yet the column and its value 7 survive: the updater
  // does not drop columns it does not know.
  EXPECT_EQ(db.value("SELECT CLI_EXTRA FROM CLIENTE WHERE CLI_CODIGO = '000001'").toInt(), 7);
  EXPECT_TRUE(cat.columnExists("CLIENTE", "CLI_LIMITE"));
  EXPECT_FALSE(cat.columnExists("CLIENTE", "CLI_ANTIGO"));
  // CLIENTE is declared with VARCHAR(40) but keeps its 20, since its definition does not ask for
  // redeclared columns. TIPOENDERECO does ask, and there the description grows from 30 to 50.
  EXPECT_EQ(cat.columnType("CLIENTE", "CLI_NOME").type, "VARCHAR(20)");
  EXPECT_FALSE(matching(r.log, "^ALTER TABLE CLIENTE ADD CLI_LIMITE VALOR;$").isEmpty());
  // The index of the right name with other columns is rebuilt; the missing key is added.
  EXPECT_EQ(cat.index("CLIENTEA").segments, QStringList{"CLI_NOME"});
  EXPECT_EQ(cat.primaryKeyName("CLIENTE"), "CLIENTE");
  // The NULL in an indexed column was replaced before the column became NOT NULL.
  EXPECT_EQ(db.value("SELECT CLI_NOME FROM CLIENTE WHERE CLI_CODIGO = '000002'").toString(), QString(""));
  EXPECT_TRUE(cat.columnType("CLIENTE", "CLI_NOME").notNull);
  // Re-declared: widened where the stored type differs, never shortened.
  EXPECT_EQ(cat.columnType("TIPOENDERECO", "TPEN_DESCRICAO").type, "VARCHAR(50)");
  // Stored with 20 characters and declared with 10: shortening could cut existing text, so the
  // longer type stays and the memo receives a line naming the column.
  EXPECT_EQ(cat.columnType("TIPOENDERECO", "TPEN_ABREVIATURA").type, "VARCHAR(20)");
  EXPECT_FALSE(r.memo.filter("TPEN_ABREVIATURA").isEmpty());
  // Upsert rewrote the description of an existing row; insert-missing added the others.
  EXPECT_EQ(db.value("SELECT TPEN_DESCRICAO FROM TIPOENDERECO WHERE TPEN_CODIGO = 3").toString(), "Cobrança");
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM TIPOENDERECO").toInt(), 3);
}

// A NOT NULL column added to a table with rows leaves those rows without a value, so the updater
// has to supply one, here 0. The table holds a single row, which keeps that 0 unique and lets
// TER_ID become the primary key in the same run.
TEST(Engine, NotNullColumnJoinsATableWithRows) {
  TempDatabase db;
  db.exec("CREATE TABLE TERMINAIS (TER_NOME VARCHAR(20))");
  db.exec("INSERT INTO TERMINAIS (TER_NOME) VALUES ('CAIXA1')");
  static const sc::TableDef t{
      .name = "TERMINAIS",
      .columns = {{"TER_NOME", "VARCHAR(20)"}, {"TER_ID", "INTEGER NOT NULL", "INTEGER NOT NULL"}},
      .primaryKey = {"TER_ID"},
      .keyMode = sc::KeyMode::Kept};
  SilentProgress p;
  SchemaEngine e(*db.conn, p);
  // Runs this table alone, without createDomains, so its definition may use only built-in SQL
  // types.
  e.runTable(t);
  EXPECT_EQ(db.value("SELECT TER_ID FROM TERMINAIS").toInt(), 0);
  EXPECT_TRUE(e.catalog().columnType("TERMINAIS", "TER_ID").notNull);
  EXPECT_EQ(e.catalog().primaryKeyName("TERMINAIS"), "TERMINAIS");
}

// VARCHAR(x) is a syntax error that only the server detects, so the run breaks in the middle of
// the second list, with one table before the failure and one after it.
TEST(Engine, FailingStatementStopsTheRunWithoutVersionStamp) {
  TempDatabase db;
  static const sc::TableDef bad{.name = "QUEBRADA", .columns = {{"Q_A", "VARCHAR(x)"}}};
  static const sc::TableDef after{.name = "DEPOIS", .columns = {{"D_A", "INTEGER"}}};
  // The order carries the test: VERSAO is created before the failure and stays, DEPOIS comes after
  // it and must not appear.
  static const std::vector<const sc::TableDef*> second{&kVersao, &bad, &after};
  const auto b = builders(&second);
  UpdateOutcome r = update(db, b);
  EXPECT_FALSE(r.result.ok);
  EXPECT_TRUE(r.result.statement.startsWith("CREATE TABLE QUEBRADA")) << r.result.statement.toStdString();
  EXPECT_FALSE(r.result.message.isEmpty());
  EXPECT_NE(r.result.message, QStringLiteral("Atualização Concluída com Sucesso."));
  Catalog cat(*db.conn);
  EXPECT_TRUE(cat.tableExists("VERSAO"));
  // The table exists but is empty, because the version rows are written at a later stage. A
  // stopped update therefore does not claim a version it never reached.
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM VERSAO").toInt(), 0);
  EXPECT_FALSE(cat.tableExists("DEPOIS"));
  EXPECT_FALSE(cat.triggerExists("CLIENTE_BI0")) << "nothing after the failure ran";
}

// The declared key is P_B, but both rows hold 5 there, so the new key cannot be created. The old
// key on P_A must be in place after the error, or the table would be left without any key.
TEST(Engine, KeyThatCannotBeRebuiltStaysAsItWas) {
  TempDatabase db;
  db.exec("CREATE TABLE PAR (P_A INTEGER NOT NULL, P_B INTEGER NOT NULL)");
  db.exec("ALTER TABLE PAR ADD CONSTRAINT PAR PRIMARY KEY (P_A)");
  db.exec("INSERT INTO PAR VALUES (1, 5)");
  db.exec("INSERT INTO PAR VALUES (2, 5)");
  static const sc::TableDef t{
      .name = "PAR", .columns = {{"P_A", "INTEGER NOT NULL"}, {"P_B", "INTEGER NOT NULL"}}, .primaryKey = {"P_B"}};
  SilentProgress p;
  SchemaEngine e(*db.conn, p);
  EXPECT_THROW(e.runTable(t), UpdateError);
  Catalog cat(*db.conn);
  EXPECT_EQ(cat.primaryKeyName("PAR"), "PAR");
  // Firebird names the index behind a named constraint after the constraint, so the key's columns
  // can be read through an index called PAR.
  EXPECT_EQ(cat.index("PAR").segments, QStringList{"P_A"});
}

// A register that is selling keeps its sale's statements prepared, and with them the indices they read: an update
// that must rebuild such an index stops there with the engine's text naming the index in use, the index left as it
// was; run again once the register has let its statements go, it completes.
TEST(Engine, AnIndexARegisterKeepsInUseStopsTheRunUntilTheRegisterLetsItGo) {
  TempDatabase db;
  db.exec("CREATE TABLE CLIENTE (CLI_CODIGO VARCHAR(6) NOT NULL, CLI_NOME VARCHAR(40), CLI_EXTRA INTEGER)");
  db.exec("CREATE INDEX CLIENTEA ON CLIENTE (CLI_EXTRA)");
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_NOME, CLI_EXTRA) VALUES ('000001', 'Ana', 7)");
  // A second connection to the same database file plays the register; sharing db.conn would not
  // show a conflict between two users of the index.
  auto caixa = db.file.connect();
  // With a cache, the statement stays prepared after its rows have been read, and that is what
  // keeps CLIENTEA in use. Without it, the first update below would find nothing to stop it.
  caixa->setStatementCache(8);
  const QString leitura = "SELECT CLI_CODIGO FROM CLIENTE WHERE CLI_EXTRA = ?";
  EXPECT_EQ(caixa->selectPositional(leitura, {7}).rows.size(), 1);
  const auto b = builders();
  UpdateOutcome r = update(db, b);
  EXPECT_FALSE(r.result.ok);
  EXPECT_TRUE(r.result.message.contains("INDEX \"CLIENTEA\" is in use")) << r.result.message.toStdString();
  EXPECT_EQ(Catalog(*db.conn).index("CLIENTEA").segments, QStringList{"CLI_EXTRA"});
  // The register can go on selling after the failed update: its cached statement still finds the
  // row through the untouched index.
  EXPECT_EQ(caixa->selectPositional(leitura, {7}).rows.size(), 1);

  // A cache size of 0 makes the connection give up its prepared statements, which frees the index.
  // The second update then starts from whatever the first one had finished and completes the rest.
  caixa->setStatementCache(0);
  r = update(db, b);
  ASSERT_TRUE(r.result.ok) << r.result.message.toStdString();
  EXPECT_EQ(Catalog(*db.conn).index("CLIENTEA").segments, QStringList{"CLI_NOME"});
  // CLIENTEA no longer covers CLI_EXTRA, so the same query now has to work without that index and
  // still return its one row.
  EXPECT_EQ(caixa->selectPositional(leitura, {7}).rows.size(), 1);
}

// The generator numbers new TRANSACAO rows, so it has to start at the highest number already
// stored: with 1 and 41 in the table it is set to 41 and the next draw gives 42. Starting from
// zero would hand out numbers that are already taken.
TEST(Engine, TransacaoKeepsItsRowsWhenItsGeneratorIsCreated) {
  {
    TempDatabase fresh;  // no TRANSACAO yet: the generator starts at zero
    SilentProgress p;
    SchemaEngine e(*fresh.conn, p);
    EXPECT_NO_THROW(e.createGenerators());
    EXPECT_EQ(p.position(), 5);
    // GEN_ID adds the step before it returns, so a result of 1 shows that the generator stood at
    // 0. The same call also uses the number up.
    EXPECT_EQ(fresh.value("SELECT GEN_ID(GN_TRANSACAO, 1) FROM RDB$DATABASE").toLongLong(), 1);
  }
  TempDatabase db;
  db.exec("CREATE TABLE TRANSACAO (TRA_EMPRESA VARCHAR(2) NOT NULL, TRA_NUMERO INTEGER NOT NULL)");
  db.exec("INSERT INTO TRANSACAO VALUES ('01', 1)");
  db.exec("INSERT INTO TRANSACAO VALUES ('01', 41)");
  SilentProgress p;
  QStringList log;
  SchemaEngine e(*db.conn, p, {.statementLog = [&](const QString& s) { log << s; }});
  e.createGenerators();
  e.createDomains();
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM TRANSACAO").toInt(), 2);
  EXPECT_EQ(log.first(), QStringLiteral("CREATE GENERATOR \"GN_LOGOPERACAO\""));
  // The next movement is numbered after the highest one already there.
  EXPECT_EQ(db.value("SELECT GEN_ID(GN_TRANSACAO, 1) FROM RDB$DATABASE").toLongLong(), 42);
  db.exec("INSERT INTO TRANSACAO VALUES ('01', 42)");
  log.clear();
  // The second pass finds its generators and domains in place and must log no statement at all.
  // Setting GN_TRANSACAO again here would show up in the log.
  e.createGenerators();
  e.createDomains();
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM TRANSACAO").toInt(), 3);
  // Progress advances even for objects that already exist: five generators and three domains make
  // 8 steps, and two passes make 16.
  EXPECT_EQ(p.position(), 16);
}

// Type 37 is Firebird's code for VARCHAR, the type given to the domain above. Tables may already
// depend on an existing domain, so createDomains checks for the name and leaves the definition as
// it is.
TEST(Engine, ExistingDomainIsNotReplaced) {
  TempDatabase db;
  db.exec("CREATE DOMAIN BOLEANO AS VARCHAR(5)");
  SilentProgress p;
  SchemaEngine e(*db.conn, p);
  e.createDomains();
  EXPECT_EQ(db.value("SELECT RDB$FIELD_TYPE FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'BOLEANO'").toInt(), 37);
}

// Table names are matched without regard to case, column names exactly: t1 finds T1, but a does
// not find A. Unknown tables and columns give 0 or an empty string instead of an error, so callers
// need no check beforehand.
TEST(Catalog, ChecksAndTypeNormalisation) {
  TempDatabase db;
  db.exec("CREATE TABLE T1 (A VARCHAR(40), B NUMERIC(12), C CHAR(3))");
  Catalog cat(*db.conn);
  EXPECT_TRUE(cat.tableExists("t1"));
  // The quote is treated as part of the name, so the text matches no table instead of turning the
  // condition true.
  EXPECT_FALSE(cat.tableExists("T1' OR '1'='1"));
  EXPECT_TRUE(cat.columnExists("T1", "A"));
  EXPECT_FALSE(cat.columnExists("T1", "a"));
  EXPECT_EQ(cat.fieldLength("T1", "A"), 40);
  EXPECT_EQ(cat.fieldLength("T1", "Z"), 0);
  EXPECT_EQ(cat.fieldLength("NADA", "A"), 0);
  // Both sides pass through the same normalisation, so the test does not depend on how a NUMERIC
  // without a scale is written out.
  EXPECT_EQ(cat.columnType("T1", "B").type, normaliseType(" NUMERIC(12)"));
  EXPECT_EQ(cat.columnType("T1", "C").type, "CHAR(3)");
  EXPECT_EQ(cat.firstColumn("T1"), "A");
  EXPECT_EQ(cat.firstColumn("NADA"), QString());
  EXPECT_EQ(normaliseType(" varchar (10) not null"), "VARCHAR(10)");
  // TEXT and 1 name the same BLOB subtype, and the segment size is dropped, so two spellings of
  // one type do not count as a difference.
  EXPECT_EQ(normaliseType("BLOB SUB_TYPE TEXT SEGMENT SIZE 80"), "BLOB SUB_TYPE 1");
  EXPECT_THROW(checkedIdentifier("X; DROP TABLE Y"), std::invalid_argument);
  // The 26 letters and 7 digits make 33 characters, so this name is refused for its length and the
  // one above for its characters.
  EXPECT_THROW(checkedIdentifier("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"), std::invalid_argument);
}

// Tables the change-queue triggers of these tests need.
const sc::TableDef kParamg{.name = "PARAMG",
                           .columns = {{"PARG_CODIGO", "VARCHAR(10) NOT NULL"}, {"PARG_STATUS", "VARCHAR(60)"}},
                           .primaryKey = {"PARG_CODIGO"}};
// The key spans every column, so the same change for the same point of sale can be pending only
// once. A trigger that queued it again without looking would make the user's own statement fail.
const sc::TableDef kCargaPdv{.name = "CARGAPDV",
                             .columns = {{"CPDV_PDV", "INTEGER NOT NULL"},
                                         {"CPDV_TABELA", "VARCHAR(30) NOT NULL"},
                                         {"CPDV_CHAVE1", "VARCHAR(20) NOT NULL"},
                                         {"CPDV_CHAVE2", "VARCHAR(20) NOT NULL"},
                                         {"CPDV_CHAVE3", "VARCHAR(20) NOT NULL"},
                                         {"CPDV_CHAVE4", "VARCHAR(20) NOT NULL"},
                                         {"CPDV_CHAVE5", "VARCHAR(20) NOT NULL"},
                                         {"CPDV_CHAVE6", "VARCHAR(20) NOT NULL"},
                                         {"CPDV_OPERACAO", "INTEGER NOT NULL"}},
                             .primaryKey = {"CPDV_PDV", "CPDV_TABELA", "CPDV_CHAVE1", "CPDV_CHAVE2", "CPDV_CHAVE3",
                                            "CPDV_CHAVE4", "CPDV_CHAVE5", "CPDV_CHAVE6", "CPDV_OPERACAO"}};
// Has no point-of-sale column, so a change gives one row here where CARGAPDV gets one per point of
// sale. The operation is a letter, I, U or D, instead of a number.
const sc::TableDef kCargaWeb{.name = "CARGAWEB",
                             .columns = {{"CWEB_TABELA", "VARCHAR(30) NOT NULL"},
                                         {"CWEB_CHAVE1", "VARCHAR(20) NOT NULL"},
                                         {"CWEB_CHAVE2", "VARCHAR(20) NOT NULL"},
                                         {"CWEB_CHAVE3", "VARCHAR(20) NOT NULL"},
                                         {"CWEB_CHAVE4", "VARCHAR(20) NOT NULL"},
                                         {"CWEB_CHAVE5", "VARCHAR(20) NOT NULL"},
                                         {"CWEB_CHAVE6", "VARCHAR(20) NOT NULL"},
                                         {"CWEB_OPERACAO", "VARCHAR(1) NOT NULL"},
                                         {"CWEB_CHAVE7", "VARCHAR(20) NOT NULL"}},
                             .primaryKey = {"CWEB_TABELA", "CWEB_CHAVE1", "CWEB_CHAVE2", "CWEB_CHAVE3", "CWEB_CHAVE4",
                                            "CWEB_CHAVE5", "CWEB_CHAVE6", "CWEB_OPERACAO", "CWEB_CHAVE7"}};
const sc::TableDef kTransacao{.name = "TRANSACAO",
                              .columns = {{"TRA_EMPRESA", "VARCHAR(2) NOT NULL"},
                                          {"TRA_NUMERO", "INTEGER NOT NULL"},
                                          {"TRA_DATA", "DATE"},
                                          {"TRA_PRODUTO", "VARCHAR(7)"},
                                          {"TRA_CODIGOBARRA", "VARCHAR(13)"},
                                          {"TRA_ORIGEM", "VARCHAR(2)"},
                                          {"TRA_QTDE", "VALOR"},
                                          {"TRA_PROCESSADO", "BOLEANO"}},
                              .primaryKey = {"TRA_EMPRESA", "TRA_NUMERO"}};
const sc::TableDef kProduto{.name = "PRODUTO",
                            .columns = {{"PRO_EMPRESA", "VARCHAR(2) NOT NULL"},
                                        {"PRO_CODIGO", "VARCHAR(7) NOT NULL"},
                                        {"PRO_ESTOQUEATUAL", "VALOR"},
                                        {"PRO_NOME", "VARCHAR(40)"}},
                            .primaryKey = {"PRO_EMPRESA", "PRO_CODIGO"}};
const sc::TableDef kPedivei{.name = "PEDIVEI",
                            .columns = {{"PEDVI_EMPRESA", "VARCHAR(2) NOT NULL"},
                                        {"PEDVI_NUMERO", "INTEGER NOT NULL"},
                                        {"PEDVI_PRODUTO", "VARCHAR(7)"},
                                        {"PEDVI_CODIGOBARRA", "VARCHAR(13)"},
                                        {"PEDVI_QTDE", "VALOR"}},
                            .primaryKey = {"PEDVI_EMPRESA", "PEDVI_NUMERO"}};
const sc::TableDef kEmpresa{.name = "EMPRESA",
                            .columns = {{"EMP_CODIGO", "VARCHAR(2) NOT NULL"}, {"EMP_NOME", "VARCHAR(40)"}},
                            .primaryKey = {"EMP_CODIGO"}};
const sc::TableDef kTerminais{.name = "TERMINAIS",
                              .columns = {{"TER_ID", "INTEGER NOT NULL"}, {"TER_NOME", "VARCHAR(20)"}},
                              .primaryKey = {"TER_ID"}};
// VERSAO is not in this list, and QueueDb still expects the update to succeed without it.
const std::vector<const sc::TableDef*> kQueued{&kParamg,  &kCargaPdv, &kCargaWeb, &kTransacao, &kCliente,
                                               &kProduto, &kPedivei,  &kEmpresa,  &kTerminais};

// A database already updated with the queue tables and their triggers, with both queues empty. The
// member b is initialised before the constructor body, so update() can use it there. EXPECT is
// used because the ASSERT macros return from the function and cannot stand in a constructor.
struct QueueDb : TempDatabase {
  std::vector<sc::BuilderDef> b{{sc::Builder::Cadastro1, "x", &kQueued, nullptr}};
  QueueDb() {
    UpdateOutcome r = update(*this, b);
    EXPECT_TRUE(r.result.ok) << r.result.message.toStdString() << " / " << r.result.statement.toStdString();
    // Status 3 gives three points of sale, which is why a queued change counts as 3 rows in the
    // tests. The queues are emptied only afterwards, so nothing queued during the setup can
    // disturb the counts.
    exec("INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.001', '3')");
    exec("DELETE FROM CARGAPDV");
    exec("DELETE FROM CARGAWEB");
  }
  // The condition is pasted into the SQL as it stands; "1 = 1" counts the whole queue.
  int pdv(const QString& where) { return value("SELECT COUNT(*) FROM CARGAPDV WHERE " + where).toInt(); }
  int web(const QString& where) { return value("SELECT COUNT(*) FROM CARGAWEB WHERE " + where).toInt(); }
};

// Follows one customer through insert, two updates and delete. The updates add nothing to the 3
// rows waiting for the points of sale, while the delete adds 3 more with operation 3. The web
// queue keeps one row for each letter, however often the change repeats.
TEST(Triggers, CustomerChangesAreQueuedOncePerPointOfSaleAndForTheWebShop) {
  QueueDb db;
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_NOME) VALUES ('000010', 'Bia')");
  EXPECT_EQ(db.pdv("CPDV_TABELA = 'CLIENTE' AND CPDV_CHAVE1 = '000010' AND CPDV_OPERACAO = 1"), 3);
  EXPECT_EQ(db.web("CWEB_TABELA = 'CLIENTE' AND CWEB_CHAVE1 = '000010' AND CWEB_OPERACAO = 'I'"), 1);
  db.exec("UPDATE CLIENTE SET CLI_NOME = 'Bea'");
  db.exec("UPDATE CLIENTE SET CLI_NOME = 'Bela'");
  EXPECT_EQ(db.pdv("1 = 1"), 3) << "a pending change is not queued twice";
  EXPECT_EQ(db.web("CWEB_OPERACAO = 'U'"), 1);
  db.exec("DELETE FROM CLIENTE");
  EXPECT_EQ(db.pdv("CPDV_OPERACAO = 3"), 3);
  EXPECT_EQ(db.web("CWEB_OPERACAO = 'D'"), 1);
  // Unused key columns hold the empty text.
  EXPECT_EQ(db.value("SELECT FIRST 1 CPDV_CHAVE6 FROM CARGAPDV").toString(), QString(""));

  // With no points of sale configured, CARGAPDV must stay empty while the web queue still receives
  // its row.
  db.exec("UPDATE PARAMG SET PARG_STATUS = '0'");
  db.exec("DELETE FROM CARGAPDV");
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO) VALUES ('000011')");
  EXPECT_EQ(db.pdv("1 = 1"), 0);
  EXPECT_EQ(db.web("CWEB_CHAVE1 = '000011'"), 1);
}

// A change of stock keeps the product away from the points of sale even when the name changes in
// the same statement; the web shop is told either way. Once only the name changes, the 3 rows
// appear, with the product code in the second key because the company is in the first.
TEST(Triggers, StockChangeOfAProductIsNotSentToThePointsOfSale) {
  QueueDb db;
  db.exec("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_ESTOQUEATUAL) VALUES ('01', '0000001', 5)");
  EXPECT_EQ(db.pdv("1 = 1"), 0) << "insert with a stock value: the old value is absent";
  db.exec("UPDATE PRODUTO SET PRO_ESTOQUEATUAL = 4, PRO_NOME = 'X'");
  EXPECT_EQ(db.pdv("1 = 1"), 0);
  EXPECT_EQ(db.web("CWEB_OPERACAO = 'U' AND CWEB_CHAVE1 = '01' AND CWEB_CHAVE2 = '0000001'"), 1);
  db.exec("UPDATE PRODUTO SET PRO_NOME = 'Y'");
  EXPECT_EQ(db.pdv("CPDV_TABELA = 'PRODUTO' AND CPDV_CHAVE2 = '0000001'"), 3);
}

// One sale item sets off a chain: its trigger writes a TRANSACAO row numbered by the generator,
// and a web queue row for the product follows. No PRODUTO row is ever inserted, so that queue row
// cannot come from a change to the product itself.
TEST(Triggers, SaleItemsWriteNumberedStockMovementsThatReachTheWebShop) {
  QueueDb db;
  db.exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMERO, PEDVI_PRODUTO, PEDVI_CODIGOBARRA, PEDVI_QTDE) "
      "VALUES ('01', 1, '0000002', '789', 2.5)");
  const auto rows = db.rows("SELECT TRA_NUMERO, TRA_ORIGEM, TRA_QTDE, TRA_PROCESSADO, TRA_DATA FROM TRANSACAO");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0].toInt(), 1);
  EXPECT_EQ(rows[0][1].toString(), "PE");
  EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 2.5);
  EXPECT_EQ(rows[0][3].toString().trimmed(), "False");
  EXPECT_EQ(db.web("CWEB_TABELA = 'PRODUTO' AND CWEB_CHAVE1 = '01' AND CWEB_CHAVE2 = '0000002'"), 1);
  // Deleting the item does not remove the first movement but writes another one, numbered 2.
  db.exec("DELETE FROM PEDIVEI");
  EXPECT_EQ(db.value("SELECT MAX(TRA_NUMERO) FROM TRANSACAO").toInt(), 2);
}

// After the clean-up only point of sale 2 still has its insert row. The delete is queued for the
// other two and skipped for 2, whose single row remains. CLIENTE behaves differently: there a
// delete is queued beside a pending insert.
TEST(Triggers, CompanyBeforeTriggerSkipsPointsOfSaleWithAnyPendingRow) {
  QueueDb db;
  db.exec("INSERT INTO EMPRESA (EMP_CODIGO) VALUES ('01')");
  db.exec("DELETE FROM CARGAPDV WHERE CPDV_PDV <> 2");
  db.exec("DELETE FROM EMPRESA");
  EXPECT_EQ(db.pdv("CPDV_OPERACAO = 3"), 2);
  EXPECT_EQ(db.pdv("CPDV_PDV = 2"), 1);
}

// The 0 given for TER_ID is replaced by the generator's first number, 1, and the queue must carry
// the replaced value, converted to text for its VARCHAR key column.
TEST(Triggers, IntegerKeysAreQueuedAsText) {
  QueueDb db;
  db.exec("INSERT INTO TERMINAIS (TER_ID, TER_NOME) VALUES (0, 'CX')");
  EXPECT_EQ(db.web("CWEB_TABELA = 'TERMINAIS' AND CWEB_CHAVE1 = '1'"), 1) << "TER_ID drawn from its generator";
}

// PARAMP is the only table present, so createTriggers has to drop its outdated trigger and get
// past the missing tables with a memo line instead of an error. The progress still reaches 46, so
// skipped triggers count as steps.
TEST(Triggers, OldTriggersAreRemovedAndMissingTablesReported) {
  TempDatabase db;
  db.exec("CREATE TABLE PARAMP (A INTEGER)");
  db.exec("CREATE TRIGGER PARAMP_AIUDO FOR PARAMP AFTER INSERT AS BEGIN END");
  SilentProgress p;
  QStringList memo;
  SchemaEngine e(*db.conn, p, {.memo = [&](const QString& s) { memo << s; }});
  e.createTriggers();
  EXPECT_FALSE(e.catalog().triggerExists("PARAMP_AIUDO"));
  EXPECT_FALSE(memo.filter("CLIENTE_AIUDO").isEmpty());
  EXPECT_EQ(p.position(), 46);
}

}  // namespace
