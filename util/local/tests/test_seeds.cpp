// The general parameters and the rights tree written by the update.
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "util/local/seeds.h"
#include "util/local/tests/helpers.h"
#include "util/schema/system/system_tables.h"

namespace vd::util::local::test {
namespace {

// Each test gets its own folder and connection, so any older rows or layout it needs it makes
// itself. A second build of the same table inside one test stands for a later run of the update.
class SeedTest : public ::testing::Test {
 protected:
  // The name has to be one findLocalTable knows, as its result is dereferenced at once.
  void build(const char* table) { LocalBuilder(*db_).build(*findLocalTable(table)); }
  QString value(const QString& sql, const Params& p = {}) { return db_->selectValue(sql, p).toString(); }
  qint64 count(const QString& sql) { return db_->selectValue(sql).toLongLong(); }
  // Returns caption and status, or an empty list when the code has no row. Callers that index the
  // result therefore count on the row being there. A null status reads as an empty string.
  QStringList parameter(const QString& code) {
    const ResultSet r = db_->select("SELECT PARG_NOME, PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :C", {{"C", code}});
    return r.rows.isEmpty() ? QStringList() : QStringList{r.rows[0][0].toString(), r.rows[0][1].toString()};
  }
  void put(const QString& code, const QString& caption, const QString& status) {
    db_->execSQL("INSERT INTO PARAMG (PARG_CODIGO, PARG_NOME, PARG_STATUS) VALUES (:C, :N, :S)",
                 {{"C", code}, {"N", caption}, {"S", status}});
  }
  // Declared before db_, because db_ is initialised from it and has to be destroyed before it.
  vd::test::TempLocalDataFolder folder_;
  std::shared_ptr<Connection> db_ = folder_.connect();
};

TEST_F(SeedTest, AnEmptyParameterTableGetsEveryParameterWithItsDefaultInCapitals) {
  build("PARAMG");
  EXPECT_EQ(count("SELECT COUNT(*) FROM PARAMG"), 583);
  // Counts captions that differ from their own upper-case form, so 0 means none was stored in
  // mixed case.
  EXPECT_EQ(count("SELECT COUNT(*) FROM PARAMG WHERE PARG_NOME <> UPPER(PARG_NOME)"), 0);
  EXPECT_EQ(parameter("1.01.005"), (QStringList{"BASE DO CÁLCULO DA COMISSÃO", "Representante"}));
  EXPECT_EQ(parameter("4.18.001")[0], QStringLiteral("PDV' ATIVOS"));
  EXPECT_EQ(parameter("4.18.004")[1], QString());
  // A new table has no rows for these codes. The next test shows that a row found under one of
  // them, 4.18.046, is removed.
  for (const char* absent :
       {"4.18.054", "4.18.369", "4.18.046", "4.18.067", "4.18.338", "4.18.394", "4.18.395", "4.18.533"})
    EXPECT_TRUE(parameter(absent).isEmpty()) << absent;
  EXPECT_EQ(parameter("4.18.339"), parameter("4.18.341"));
  EXPECT_EQ(parameter("4.18.454")[0], QStringLiteral("RELACIONA COD. BARRAS E DESCRIÇÃO NA IMPORTAÇÃO XML"));
  EXPECT_EQ(parameter("4.18.455"),
            (QStringList{"ATUALIZA VALORES DOS PRODUTOS EM TODAS FILIAIS NA ENTRADA DE PRODUTO", "Não"}));
}

// Three kinds of row meet a second run: a seeded code with a changed value, a code the update
// deletes, and a code it does not know.
TEST_F(SeedTest, StoredValuesStayDeletedCodesGoAndUnknownRowsAreOnlyCapitalised) {
  build("PARAMG");
  db_->execSQL("UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.063'");
  put("4.18.046", "VELHO", "Sim");
  put("9.99.999", "Próprio da loja", "x");
  build("PARAMG");
  EXPECT_EQ(parameter("4.18.063")[1], QStringLiteral("Sim"));
  EXPECT_TRUE(parameter("4.18.046").isEmpty());
  // Capitals reach the accented letter too, while the status keeps its lower-case x.
  EXPECT_EQ(parameter("9.99.999"), (QStringList{"PRÓPRIO DA LOJA", "x"}));
  // The renamed captions replace those of the first run, and a third run changes nothing.
  EXPECT_EQ(parameter("1.01.005")[0], QStringLiteral("BASE DE CÁLCULO DA COMISSÃO"));
  EXPECT_EQ(parameter("4.18.556")[0], QStringLiteral("PERMITIR TRABALHAR COM MAIS DE UM CAIXA EM ABERTO ZELVANO"));
  // Taken after the second run, not the first: a new table starts with "BASE DO CÁLCULO" and gets
  // "BASE DE CÁLCULO" only when the update finds the row already there.
  const QStringList second = snapshot(*db_);
  build("PARAMG");
  EXPECT_EQ(snapshot(*db_), second);
}

// The caption found under 454 decides. With the old caption, its "Sim" moves to 455 and 454 starts
// again at "Não", even if 455 already held something else. With another caption, 454 is left alone
// and 455 is merely added with its default "Não".
TEST_F(SeedTest, TheOldMeaningOf454MovesTo455WithItsValue) {
  const QString old = "ATUALIZA VALORES DOS PRODUTOS EM TODAS FILIAIS NA ENTRADA DE PRODUTO";
  const QString now = "RELACIONA COD. BARRAS E DESCRIÇÃO NA IMPORTAÇÃO XML";
  struct Case {
    const char* name;
    QString caption454;
    bool with455;
    QStringList want454, want455;
  } cases[] = {
      {"old caption, no 455", old, false, {now, "Não"}, {old, "Sim"}},
      {"old caption, 455 there", old, true, {now, "Não"}, {old, "Sim"}},
      {"another caption", "OUTRA COISA", false, {"OUTRA COISA", "Sim"}, {old, "Não"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the table of the case before has to go; on the first pass
    // there is none.
    if (db_->catalog().tables().contains("PARAMG")) db_->execSQL("DROP TABLE PARAMG");
    build("PARAMG");
    // Both seeded rows are taken out so that put can insert the older state, and so that 455 is
    // really absent where the case says so.
    db_->execSQL("DELETE FROM PARAMG WHERE PARG_CODIGO IN ('4.18.454', '4.18.455')");
    put("4.18.454", c.caption454, "Sim");
    if (c.with455) put("4.18.455", "QUALQUER", "Não");
    build("PARAMG");
    EXPECT_EQ(parameter("4.18.454"), c.want454);
    EXPECT_EQ(parameter("4.18.455"), c.want455);
  }
}

// Caption and value are reset together, "Sim" back to "Não", but only when 562 carries the caption
// that belongs to 556. Any other caption, such as "OUTRA" below, keeps its value.
TEST_F(SeedTest, Parameter562HoldingTheRenamedCaptionOf556IsWrittenAgain) {
  build("PARAMG");
  db_->execSQL(
      "UPDATE PARAMG SET PARG_NOME = 'PERMITIR TRABALHAR COM MAIS DE UM CAIXA EM ABERTO ZELVANO', "
      "PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.562'");
  build("PARAMG");
  EXPECT_EQ(parameter("4.18.562"),
            (QStringList{"BLOQUEIA DESCONTO/ALTERAÇÃO PREÇO COM REP. INTERNO NO PEDIDO", "Não"}));
  db_->execSQL("UPDATE PARAMG SET PARG_NOME = 'OUTRA', PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.562'");
  build("PARAMG");
  EXPECT_EQ(parameter("4.18.562"), (QStringList{"OUTRA", "Sim"}));
}

// The old layout lacks PARG_STATUS and holds captions of 40 characters only.
TEST_F(SeedTest, AnOlderParameterTableGainsItsValueFieldAndItsCaptionIsWidened) {
  db_->execSQL("CREATE TABLE PARAMG (PARG_CODIGO CHAR(10), PARG_NOME CHAR(40), PRIMARY KEY (PARG_CODIGO))");
  db_->execSQL("INSERT INTO PARAMG (PARG_CODIGO, PARG_NOME) VALUES ('1.01.001', 'Altera valores')");
  build("PARAMG");
  const QList<ColumnDef> cols = db_->catalog().columns("PARAMG");
  ASSERT_EQ(cols.size(), 3);
  EXPECT_EQ(cols[1].length, 100);
  EXPECT_EQ(cols[2].name, QStringLiteral("PARG_STATUS"));
  // A row that was there before the field gets an empty status, not the parameter's default.
  EXPECT_EQ(parameter("1.01.001"), (QStringList{"ALTERA VALORES", ""}));
  // The longest caption measures 85, more than the old 40, so the field has to be widened before
  // the captions are written.
  EXPECT_EQ(count("SELECT MAX(LENGTH(PARG_NOME)) FROM PARAMG"), 85);
}

TEST_F(SeedTest, TheRightsTreeHoldsTheRowsOfEachMenuFamily) {
  build("NIVEIS");
  struct Family {
    const char* like;
    // menus is the part of rows whose NIV_MENU is 'True'. The pattern "1.0%" takes in 1.01 but not
    // 1.10.
    int rows, menus;
  } families[] = {{"1.0%", 241, 34}, {"5.%", 201, 13}, {"6.%", 108, 7}, {"7.%", 136, 19}};
  for (const Family& f : families) {
    SCOPED_TRACE(f.like);
    EXPECT_EQ(db_->selectValue("SELECT COUNT(*) FROM NIVEIS WHERE NIV_NIVEL LIKE :L", {{"L", f.like}}).toInt(), f.rows);
    EXPECT_EQ(
        db_->selectValue("SELECT COUNT(*) FROM NIVEIS WHERE NIV_NIVEL LIKE :L AND NIV_MENU = 'True'", {{"L", f.like}})
            .toInt(),
        f.menus);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM NIVEIS WHERE NIV_ATIVADO <> 'Sim' OR NIV_MENU NOT IN ('True', 'False')"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM NIVEIS WHERE NIV_NIVEL = '4.30.01.005'"), 0);
  // The leading blanks belong to the stored description, so trimming it on the way in or out would
  // break this and the next check.
  EXPECT_EQ(value("SELECT NIV_DESCRICAO FROM NIVEIS WHERE NIV_NIVEL = '4.28.01.007'"),
            QStringLiteral("   Habilita Seq."));
  EXPECT_EQ(value("SELECT NIV_DESCRICAO FROM NIVEIS WHERE NIV_NIVEL = '4.60.01.014.001'"),
            QString(12, ' ') + "Iniciar Separação");
}

TEST_F(SeedTest, ARunOnAnExistingRightsTreeRefreshesWhatTheStepsSayAndKeepsOtherRows) {
  build("NIVEIS");
  db_->execSQL("UPDATE NIVEIS SET NIV_MENU = 'False', NIV_ATIVADO = 'Não' WHERE NIV_NIVEL = '1.01'");
  db_->execSQL(
      "INSERT INTO NIVEIS (NIV_NIVEL, NIV_DESCRICAO, NIV_ATIVADO, NIV_MENU) VALUES "
      "('9.99', '   Da loja', 'Não', 'true')");
  // This code is one the update removes, unlike 9.99, which it keeps.
  db_->execSQL("INSERT INTO NIVEIS (NIV_NIVEL, NIV_DESCRICAO) VALUES ('1.10.04.200', 'x')");
  const qint64 rows = count("SELECT COUNT(*) FROM NIVEIS");
  build("NIVEIS");
  EXPECT_EQ(value("SELECT NIV_MENU FROM NIVEIS WHERE NIV_NIVEL = '1.01'"), QStringLiteral("True"));
  EXPECT_EQ(value("SELECT NIV_ATIVADO FROM NIVEIS WHERE NIV_NIVEL = '1.01'"), QStringLiteral("Sim"));
  // The unknown row keeps its description, blanks included, but is switched on, and its lower-case
  // 'true' ends as 'False'.
  EXPECT_EQ(value("SELECT NIV_DESCRICAO || '|' || NIV_ATIVADO || '|' || NIV_MENU FROM NIVEIS WHERE NIV_NIVEL = '9.99'"),
            QStringLiteral("   Da loja|Sim|False"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM NIVEIS WHERE NIV_NIVEL = '1.10.04.200'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM NIVEIS"), rows - 1);
}

// The local engine seeds the Firebird list; each stated difference names a code of it and changes something.
TEST(ParameterListTest, EveryLocalDifferenceNamesACodeOfTheSharedListAndChangesIt) {
  // Holds pointers into the shared list, which therefore has to outlive the loop that fills the
  // map.
  QHash<QString, const vd::schema::ParameterDefault*> shared;
  for (const vd::schema::ParameterDefault& p : vd::schema::parameterDefaults()) shared.insert(p.code, &p);
  for (const vd::schema::ParameterLocalDifference& d : vd::schema::parameterLocalDifferences()) {
    SCOPED_TRACE(d.code);
    const vd::schema::ParameterDefault* p = shared.value(d.code);
    ASSERT_NE(p, nullptr);
    // A null name states no difference. Both sides are compared in capitals because captions are
    // stored that way, so a change of case alone would have no effect.
    const bool otherName = d.name && QString::fromUtf8(d.name).toUpper() != QString::fromUtf8(p->name).toUpper();
    // A shared default of null counts as empty text, so stating "" against it is no change.
    const bool otherValue = d.value && QString::fromUtf8(d.value) != QString::fromUtf8(p->value ? p->value : "");
    EXPECT_TRUE(otherName || otherValue);
  }
  // The differences alter entries of the list; the local list keeps its length.
  EXPECT_EQ(parameterRows().size(), vd::schema::parameterDefaults().size());
}

}  // namespace
}  // namespace vd::util::local::test
