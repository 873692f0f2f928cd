// The general-parameter seed as a function of the rows found: defaults, kept values, refreshed names,
// retired codes, the moved parameter, the misnamed row and the upper-casing of every name.
#include <gtest/gtest.h>

#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

using namespace vd::schema;
using repair::ParameterRows;
using repair::seededParameters;

namespace {

// Values are QVariant because a parameter may hold NULL, which the tests write as QVariant(). This
// helper builds only values that are present, including the empty text.
QVariant v(const char* text) {
  return QVariant(QString::fromUtf8(text));
}

QString n(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

TEST(GeneralParameters, NewDatabaseGetsEveryDefaultUpperCased) {
  // The function takes the rows found in the table and returns the rows that should be there, so
  // an empty map plays the part of a new database and no connection is needed.
  const ParameterRows rows = seededParameters({});
  ASSERT_EQ(rows.size(), 583u);
  EXPECT_EQ(rows.at("4.18.025").name, n("CÁLCULO DE RENTABILIDADE"));
  EXPECT_EQ(rows.at("4.18.025").value, v("Composto"));
  EXPECT_EQ(rows.at("4.18.001").name, n("PDV' ATIVOS"));
  EXPECT_EQ(rows.at("4.18.001").value, v("5"));
  // Blanks are data.
  EXPECT_EQ(rows.at("4.18.052").name, n("DATA REL. PEDIDO RESUMIDO "));
  EXPECT_EQ(rows.at("4.18.326").name, n(" IMPRIME PLACA E MOTORISTA NO CUPOM"));
  // Without a value, and with an empty one.
  for (const char* code : {"4.18.011", "4.18.069"}) EXPECT_TRUE(rows.at(code).value.isNull()) << code;
  for (const char* code : {"4.18.004", "4.18.129", "4.18.221", "4.18.264"}) {
    // toString() gives an empty text for NULL as well, so the next check alone could not tell an
    // empty value from a missing one. This line makes the difference.
    EXPECT_FALSE(rows.at(code).value.isNull()) << code;
    EXPECT_EQ(rows.at(code).value.toString(), QString()) << code;
  }
  for (const char* code :
       {"4.18.046", "4.18.338", "4.18.394", "4.18.395", "4.18.533", "4.18.054", "4.18.067", "4.18.369"})
    EXPECT_EQ(rows.count(code), 0u) << code;
  // Two codes may bear the same name. The code identifies a parameter, so names must not be used
  // as a key.
  EXPECT_EQ(rows.at("4.18.339").name, rows.at("4.18.341").name);
  // Upper-casing a stored name once more has to leave it unchanged; otherwise each update would
  // find a difference and write the row again.
  for (const auto& [code, row] : rows) EXPECT_EQ(row.name, repair::upperCaseAnsi(row.name)) << code.toStdString();
  // A second run over the result changes nothing.
  EXPECT_EQ(seededParameters(rows), rows);
}

TEST(GeneralParameters, ExistingRowsKeepTheirValues) {
  // One row for each way an existing parameter is treated. The codes 063, 010 and 012 are also in
  // the default list, 046 is retired and 9.99.999 is unknown to the list.
  ParameterRows before;
  before["4.18.063"] = {n("whatever name"), v("Sim")};         // set by the installation
  before["4.18.010"] = {n("Cancelar item antigo"), v("Sim")};  // name refreshed, value kept
  before["4.18.046"] = {n("RETIRADO"), v("Sim")};              // retired
  before["9.99.999"] = {n("parâmetro próprio"), v("x")};       // not in the list
  before["4.18.012"] = {n("nome antigo"), QVariant()};         // plain insert-when-missing: untouched
  const ParameterRows after = seededParameters(before);
  EXPECT_EQ(after.at("4.18.063").value, v("Sim"));
  EXPECT_EQ(after.at("4.18.063").name, n("WHATEVER NAME"));
  // The whole name is replaced here, while 063 above only had its own name put in upper case. In
  // both cases the value of the installation survives.
  EXPECT_EQ(after.at("4.18.010").name, n("CANCELAR ÍTEM COM IF DESCONECTADA"));
  EXPECT_EQ(after.at("4.18.010").value, v("Sim"));
  EXPECT_EQ(after.count("4.18.046"), 0u);
  EXPECT_EQ(after.at("9.99.999").name, n("PARÂMETRO PRÓPRIO"));
  EXPECT_EQ(after.at("4.18.012").name, n("NOME ANTIGO"));
  EXPECT_TRUE(after.at("4.18.012").value.isNull());
  // The 583 defaults plus the unknown 9.99.999 make 584. The retired 046 is dropped, and the other
  // three rows take the place of their defaults instead of adding to them.
  EXPECT_EQ(after.size(), 584u);
  EXPECT_EQ(seededParameters(after), after);
}

TEST(GeneralParameters, MovedAndMisnamedParameters) {
  struct Case {
    const char* label;
    ParameterRows before;
    const char* name454;
    const char* value454;
    const char* name455;
    const char* value455;
  };
  // The name stored at 454 decides whether the value moves. With this name and Sim at 454, 455
  // receives both, and 454 starts again with the new name and Não. Any other name at 454 leaves
  // that row alone, and 455 gets its default.
  const char* oldName = "ATUALIZA VALORES DOS PRODUTOS EM TODAS FILIAIS NA ENTRADA DE PRODUTO";
  const char* newName = "RELACIONA COD. BARRAS E DESCRIÇÃO NA IMPORTAÇÃO XML";
  const Case cases[] = {
      {"old meaning at 454 moves to 455", {{"4.18.454", {n(oldName), v("Sim")}}}, newName, "Não", oldName, "Sim"},
      {"455 already there takes the value",
       {{"4.18.454", {n(oldName), v("Sim")}}, {"4.18.455", {n("X"), v("Não")}}},
       newName,
       "Não",
       oldName,
       "Sim"},
      {"454 with another name stays", {{"4.18.454", {n("OUTRO"), v("Sim")}}}, "OUTRO", "Sim", oldName, "Não"},
      {"nothing there", {}, newName, "Não", oldName, "Não"},
  };
  for (const Case& c : cases) {
    const ParameterRows after = seededParameters(c.before);
    EXPECT_EQ(after.at("4.18.454").name, n(c.name454)) << c.label;
    EXPECT_EQ(after.at("4.18.454").value, v(c.value454)) << c.label;
    EXPECT_EQ(after.at("4.18.455").name, n(c.name455)) << c.label;
    EXPECT_EQ(after.at("4.18.455").value, v(c.value455)) << c.label;
    // After a move 454 bears the new name, so a second run no longer recognises the old meaning.
    // Otherwise the fresh Não would be carried over to 455 and overwrite the Sim there.
    EXPECT_EQ(seededParameters(after), after) << c.label;
  }

  // With this wrong name at 562 the value is reset along with the name: Sim becomes Não. That
  // differs from a refreshed name, where the value is kept.
  ParameterRows misnamed;
  misnamed["4.18.562"] = {n("PERMITIR TRABALHAR COM MAIS DE UM CAIXA EM ABERTO TORQUIM"), v("Sim")};
  const ParameterRows fixed = seededParameters(misnamed);
  EXPECT_EQ(fixed.at("4.18.562").name, n("BLOQUEIA DESCONTO/ALTERAÇÃO PREÇO COM REP. INTERNO NO PEDIDO"));
  EXPECT_EQ(fixed.at("4.18.562").value, v("Não"));
}

TEST(GeneralParameters, AnsiUpperCaseAndTypeWidths) {
  EXPECT_EQ(repair::upperCaseAnsi(n("ação ÿ š œ ž")), n("AÇÃO Ÿ Š Œ Ž"));
  // No single upper-case letter in the code page: left as they are.
  EXPECT_EQ(repair::upperCaseAnsi(n("straße µ")), n("STRAßE µ"));
  // Unlike textTypeLength, this gives 0 for a type without a length. A blank before the bracket is
  // accepted, and the 80 of a BLOB segment is not taken for a length.
  EXPECT_EQ(repair::declaredLength("VARCHAR(40)"), 40);
  EXPECT_EQ(repair::declaredLength("VARCHAR (10) NOT NULL"), 10);
  EXPECT_EQ(repair::declaredLength("CHAR(2)"), 2);
  EXPECT_EQ(repair::declaredLength("VALOR"), 0);
  EXPECT_EQ(repair::declaredLength("BLOB SUB_TYPE 1 SEGMENT SIZE 80"), 0);
}

namespace {

// A context over rows held in memory: enough for the seed, which reads the table once and then writes.
class MemoryContext : public RepairContext {
 public:
  // The answer to any query, as rows of code, name and value. exec() does not change it, so a test
  // sees only what the seed tried to write.
  QList<QVariantList> stored;
  // The first word of each accepted statement, mixed with the transaction marks in the order they
  // happened.
  QStringList calls;
  int failAt = -1;  // the exec that the "database" refuses, counted from 0
  int execs = 0;

  bool tableExists(const QString&) override { return true; }
  bool columnExists(const QString&, const QString&) override { return true; }
  bool indexExists(const QString&) override { return true; }
  bool triggerExists(const QString&) override { return false; }
  bool generatorExists(const QString&) override { return false; }
  int fieldLength(const QString&, const QString&) override { return 0; }
  QString storedType(const QString&, const QString&) override { return {}; }
  qint64 rowCount(const QString&) override { return stored.size(); }
  void exec(const QString& sql, const QVariantList&) override {
    // The counter is compared before it goes up, so failAt = 10 lets ten statements through and
    // refuses the eleventh; -1 matches none. The throw comes before the recording, so a refused
    // statement does not appear in calls.
    if (execs++ == failAt) throw std::runtime_error("refused");
    calls << sql.section(' ', 0, 0);
  }
  QList<QVariantList> query(const QString&, const QVariantList&) override { return stored; }
  void dropConstraints(const QString&) override {}
  bool dropTableIfEmpty(const QString&) override { return false; }
  void reopen() override {}
  bool mixFiscal() const override { return false; }
  void announce(const QString&) override {}
  void begin() override { calls << "BEGIN"; }
  void commit() override { calls << "COMMIT"; }
  void rollback() override { calls << "ROLLBACK"; }
};

const TableDef& paramg() {
  return *generalParametersTable().front();
}

}  // namespace

TEST(GeneralParameters, SeedIsOneTransactionAndWritesOnlyWhatDiffers) {
  MemoryContext fresh;
  seedGeneralParameters(fresh, paramg());
  // One INSERT for each of the 583 defaults, and the two marks BEGIN and COMMIT around them: 585
  // entries.
  ASSERT_EQ(fresh.calls.size(), 583 + 2);
  EXPECT_EQ(fresh.calls.first(), "BEGIN");
  EXPECT_EQ(fresh.calls.last(), "COMMIT");
  EXPECT_EQ(fresh.calls.count("INSERT"), 583);

  // An up-to-date table: nothing written.
  MemoryContext current;
  // Stores exactly what the pure function returns for a new database. The seed then compares equal
  // rows and has nothing to write, but it still opens and closes its transaction.
  for (const auto& [code, row] : seededParameters({})) current.stored << QVariantList{code, row.name, row.value};
  seedGeneralParameters(current, paramg());
  EXPECT_EQ(current.calls, QStringList({"BEGIN", "COMMIT"}));

  // A refused write rolls everything back and stops the update.
  MemoryContext refused;
  refused.failAt = 10;
  // The error has to reach the caller after the rollback. If the seed swallowed it, the update
  // would go on with a table that was not filled.
  EXPECT_THROW(seedGeneralParameters(refused, paramg()), std::runtime_error);
  EXPECT_EQ(refused.calls.last(), "ROLLBACK");
  EXPECT_EQ(refused.calls.count("COMMIT"), 0);
}
