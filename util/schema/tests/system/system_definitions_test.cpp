// Consistency of the operations and system table definitions, without a database: builder contents and
// order, keys and index segments that name real columns, identifier lengths, seed rows that fit.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <cstring>
#include <map>

#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

using namespace vd::schema;

namespace {

QString s(const char* t) {
  return QString::fromUtf8(t);
}

// The lists are gathered by address, so no vector is copied. Tables held only by modulosTables()
// are not searched. An unknown name gives nullptr.
const TableDef* find(const char* name) {
  for (const auto* list :
       {&operacoes1Tables(), &operacoes2Tables(), &operacoes3Tables(), &operacoes4Tables(), &operacoes5Tables(),
        &operacoes6Tables(), &operacoes7Tables(), &operacoes8Tables(), &utilitario1Tables(), &utilitario2Tables()})
    for (const TableDef* t : *list)
      if (std::strcmp(t->name, name) == 0) return t;
  return nullptr;
}

// Goes through the same ten builders as find(), in the same order. A new builder has to be entered
// in both functions, or the checks over all tables and the lookups by name would cover different
// sets.
std::vector<const TableDef*> everyTable() {
  std::vector<const TableDef*> out;
  for (const auto* list :
       {&operacoes1Tables(), &operacoes2Tables(), &operacoes3Tables(), &operacoes4Tables(), &operacoes5Tables(),
        &operacoes6Tables(), &operacoes7Tables(), &operacoes8Tables(), &utilitario1Tables(), &utilitario2Tables()})
    out.insert(out.end(), list->begin(), list->end());
  return out;
}

const ColumnDef* column(const TableDef& t, const char* name) {
  for (const ColumnDef& c : t.columns)
    if (std::strcmp(c.name, name) == 0) return &c;
  return nullptr;
}

// A list of names gives the tests indexOf, with which they check that one table comes directly
// after another.
QStringList names(const std::vector<const TableDef*>& tables) {
  QStringList out;
  for (const TableDef* t : tables) out << s(t->name);
  return out;
}

}  // namespace

TEST(SystemDefinitions, BuildersHoldTheirTablesInOrder) {
  struct Case {
    // A reference to the builder's own vector, so the table lists are not copied into the cases.
    const std::vector<const TableDef*>& tables;
    int count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {operacoes1Tables(), 36, "CONTAS", "ORDSERVOTICA"},
      {operacoes2Tables(), 4, "EQUIPAMENTOS", "TRANSACAO"},
      {operacoes3Tables(), 14, "CHEQUES", "COBRADES"},
      {operacoes4Tables(), 39, "NFITENSAUTOMOVEL", "CONSIGNACAORESUMO"},
      {operacoes5Tables(), 6, "SELFCOLOR", "CAT52E21"},
      {operacoes6Tables(), 46, "PEDIVE", "NFCARTACORRECAO"},
      {operacoes7Tables(), 17, "CUPOMPDV", "PEDIVEABAST"},
      {operacoes8Tables(), 41, "NFITENSCUPOM", "SPGOCORRENCIA"},
      {utilitario1Tables(), 5, "PARAMP", "NIVEIS"},
      {utilitario2Tables(), 25, "PARAMG", "LOGLANCACARTAO"},
      {modulosTables(), 12, "TABELA", "TABELABOTOESACESSO"},
  };
  for (const Case& c : cases) {
    // Has to pass before front() and back() are used. The expected counts are all above zero, so
    // equal sizes mean a vector that is not empty.
    ASSERT_EQ(int(c.tables.size()), c.count) << c.first;
    EXPECT_STREQ(c.tables.front()->name, c.first);
    EXPECT_STREQ(c.tables.back()->name, c.last);
  }
  // Anchors inside the orders that callers rely on.
  EXPECT_EQ(names(operacoes6Tables()).indexOf("EFDPISCOFINSVENC"),
            names(operacoes6Tables()).indexOf("EFDPISCOFINSITENS") + 1);
  // Second in its list, directly after CHEQUES at position 0.
  EXPECT_EQ(names(operacoes3Tables()).indexOf("ATENDIMG"), 1);
  EXPECT_EQ(names(utilitario2Tables()).indexOf("RELATORIOSSQLPARAM"),
            names(utilitario2Tables()).indexOf("PARAMGMODULOS") + 1);
  // The + 1 asks for direct succession: with LOG at position n, CONFIGBO has to be at n + 1, and a
  // table put between them fails the test.
  EXPECT_EQ(names(utilitario2Tables()).indexOf("CONFIGBO"), names(utilitario2Tables()).indexOf("LOG") + 1);
}

TEST(SystemDefinitions, NamesAreUniqueAndFitFirebird) {
  QSet<QString> tables;
  // Only index names are collected here. They are compared with the table names after the loop,
  // when both sets are complete, because an index could bear the name of a table that comes later.
  QSet<QString> objects;  // tables, keys and indices share one name space in RDB$INDICES / RDB$RELATIONS
  for (const TableDef* t : everyTable()) {
    EXPECT_FALSE(tables.contains(s(t->name))) << t->name;
    tables.insert(s(t->name));
    EXPECT_LE(std::strlen(t->name), 31u) << t->name;
    EXPECT_EQ(s(t->name), s(t->name).toUpper());
    QSet<QString> cols;
    for (const ColumnDef& c : t->columns) {
      EXPECT_LE(std::strlen(c.name), 31u) << t->name << "." << c.name;
      EXPECT_FALSE(cols.contains(s(c.name))) << t->name << "." << c.name;
      cols.insert(s(c.name));
      // An assertion, since later checks build a string from the type and rely on it being there.
      ASSERT_NE(c.createType, nullptr) << t->name << "." << c.name;
    }
    for (const IndexDef& ix : t->indices) {
      EXPECT_LE(std::strlen(ix.name), 31u) << ix.name;
      EXPECT_FALSE(objects.contains(s(ix.name))) << ix.name;
      objects.insert(s(ix.name));
    }
  }
  // An index never bears the name of a table (the key constraint of that table would clash with it).
  for (const QString& ix : objects) EXPECT_FALSE(tables.contains(ix)) << ix.toStdString();
}

TEST(SystemDefinitions, KeysAndIndicesNameColumnsOfTheirTable) {
  for (const TableDef* t : everyTable()) {
    for (const char* k : t->primaryKey) {
      // The key column has to be found before its type is read. Firebird accepts only NOT NULL
      // columns in a primary key, so a column without it would make the creation of the key fail.
      const ColumnDef* c = column(*t, k);
      ASSERT_NE(c, nullptr) << t->name << " key " << k;
      EXPECT_TRUE(s(c->createType).contains("NOT NULL")) << t->name << "." << k;
    }
    for (const IndexDef& ix : t->indices) {
      EXPECT_FALSE(ix.columns.empty()) << ix.name;
      for (const char* c : ix.columns) EXPECT_NE(column(*t, c), nullptr) << ix.name << " " << c;
      // A second column list that an index may carry. When it is empty this loop has nothing to
      // check, whereas the main list above must not be empty.
      for (const char* c : ix.recreateColumns) EXPECT_NE(column(*t, c), nullptr) << ix.name << " " << c;
    }
    for (const char* c : t->addOrder) EXPECT_NE(column(*t, c), nullptr) << t->name << " add order " << c;
    if (!t->addOrder.empty()) {
      // A given add order has to cover the whole table. A shorter list would leave out a column
      // when an older table is brought up to date.
      EXPECT_EQ(t->addOrder.size(), t->columns.size()) << t->name;
    }
  }
}

TEST(SystemDefinitions, NamedOddCases) {
  // Tables without a key.
  for (const char* name : {"ULTCODPED", "CONCNB"}) {
    // Stops before the pointer is read if the table is not in any of the searched builders.
    ASSERT_NE(find(name), nullptr);
    EXPECT_TRUE(find(name)->primaryKey.empty()) << name;
    EXPECT_TRUE(find(name)->indices.empty()) << name;
  }
  // Index names that leave the plain letter sequence.
  EXPECT_STREQ(find("ATENDIM")->indices.back().name, "ATENDIMGG");
  // Position 8 is the ninth index, for which the plain letter would give PEDIVEI. That is the name
  // of a table, which an index must not bear, so the letter is doubled. ATENDIMGG above avoids the
  // table ATENDIMG in the same way.
  EXPECT_STREQ(find("PEDIVE")->indices[8].name, "PEDIVEII");
  EXPECT_EQ(find("PEDIVE")->indices.size(), 17u);
  EXPECT_EQ(find("PEDIVEV")->indices.size(), 18u);
  EXPECT_STREQ(find("PEDIVEV")->indices[10].name, "PEDIVEVL");
  EXPECT_STREQ(find("DUPLICATA")->indices[8].name, "DUPLICATAJ");
  EXPECT_STREQ(find("NFISCAL")->indices[10].name, "NFISCALL");
  // Sizes stated for the bigger tables.
  const std::map<const char*, size_t> widths{
      {"NFISCAL", 102},    {"ENTRAC", 48},   {"PEDIVEI", 58},     {"PEDIVEV", 55},  {"PEDIVE", 83},
      {"CTEENTRADA", 115}, {"PARAMP", 64},   {"INF_CLIENTE", 93}, {"CONFIGDP", 24}, {"CARGAWEB", 9},
      {"CARGAPDV", 9},     {"LEITURAB", 18}, {"NFITENSCUPOM", 12}};
  // The map is ordered by the address of the names and not by their text. It is fit for going
  // through all entries, as here, but a lookup with another pointer to the same text could miss.
  for (const auto& [name, width] : widths) EXPECT_EQ(find(name)->columns.size(), width) << name;
  // The change queues: every column in the key, in the order the triggers write them.
  EXPECT_EQ(find("CARGAWEB")->primaryKey.size(), 9u);
  EXPECT_STREQ(find("CARGAWEB")->primaryKey[7], "CWEB_OPERACAO");
  EXPECT_STREQ(find("CARGAWEB")->primaryKey[8], "CWEB_CHAVE7");
  EXPECT_TRUE(find("CARGAWEB")->reopenBeforeKey);
  // Progress of the second PIS/COFINS instalment table keeps the previous name.
  EXPECT_FALSE(find("EFDPISCOFINSVENC")->announce);
  EXPECT_EQ(find("LOGLANCACARTAO")->existing, ExistingColumns::Redeclared);
  EXPECT_EQ(find("CAIXALA")->redeclarePosition, 5);
  // redeclarePosition is an index into the columns. Comparing the name found there shows that it
  // still points at the intended column after others have been inserted before it.
  EXPECT_STREQ(find("NFISCAL")->columns[size_t(find("NFISCAL")->redeclarePosition)].name, "NF_INDPRES");
  // No column is left out of a new table.
  for (const TableDef* t : everyTable())
    for (const ColumnDef& c : t->columns) EXPECT_FALSE(isNeverAdd(c)) << t->name << "." << c.name;
}

TEST(SystemDefinitions, AddTypesAgreeWithCreateTypes) {
  // Upgraded databases get the types new ones get; the only differences left are spelling ones.
  for (const TableDef* t : everyTable())
    for (const ColumnDef& c : t->columns) {
      // A new table may demand NOT NULL while the add type leaves it out, so it is removed before
      // comparing: VARCHAR(50) NOT NULL has to be added as VARCHAR(50). Blanks go too, so VARCHAR
      // (10) and VARCHAR(10) count as equal.
      QString create = s(c.createType);
      create.remove(" NOT NULL");
      EXPECT_EQ(QString(addTypeOf(c)).remove(' '), create.remove(' ')) << t->name << "." << c.name;
    }
}

TEST(SystemDefinitions, RepairPositionsPointAtTheirColumns) {
  struct Case {
    const char* table;
    const char* column;
  };
  // Repairs store a number, not a column name. Inserting a column in front of one of these shifts
  // it, and the repair would then run after a different column unless its position is raised as
  // well.
  const Case cases[] = {{"NFISCAL", "NF_CLIBAIRRO"},
                        {"ENTRAC", "ENTC_REPRESE"},
                        {"ENTRAC", "ENTC_RATEIAFRETEEMITENTE"},
                        {"PEDIVEV", "PEDVV_COBRANCA"},
                        {"LEITURAB", "LB_HORA"}};
  for (const Case& c : cases) {
    const TableDef* t = find(c.table);
    // A table can have several repairs, as ENTRAC does with two of the cases, so it is enough that
    // one of them points at the column.
    bool found = false;
    for (const RepairStep& r : t->repairs)
      if (r.place == RepairPlace::AfterColumn && std::strcmp(t->columns[size_t(r.position)].name, c.column) == 0)
        found = true;
    EXPECT_TRUE(found) << c.table << "." << c.column;
  }
  for (const TableDef* t : everyTable())
    for (const RepairStep& r : t->repairs) {
      EXPECT_NE(r.run, nullptr) << r.name;
      if (r.place == RepairPlace::AfterColumn) {
        // Both ends matter, because the cases above and any other user of the position index the
        // columns with it: a negative number cast to size_t would become a huge index.
        EXPECT_TRUE(r.position >= 0 && r.position < int(t->columns.size())) << r.name;
      }
      // The wording of the step's name selects this check. Such a step needs a column from
      // signColumnOf() for its table, so the phrase has to be kept when a step is renamed.
      if (s(r.name).contains("layout without")) {
        EXPECT_NE(repair::signColumnOf(t->name), nullptr) << t->name;
      }
    }
  // For these nine tables the column has to exist in the definition too, not merely be returned by
  // signColumnOf().
  for (const char* name :
       {"LHH", "LMC", "LFISICA", "LEITURAE", "LEITURAB", "AFERIR", "NFITENSCUPOM", "CTEENTRADA", "COBRADESCO"})
    EXPECT_NE(column(*find(name), repair::signColumnOf(name)), nullptr) << name;
}

TEST(SystemDefinitions, SeedRowsFitTheirColumns) {
  const TableDef* modulos = find("MODULOS");
  ASSERT_EQ(modulos->seeds.size(), 1u);
  EXPECT_EQ(modulos->seeds[0].rule, SeedRule::Upsert);
  // Makes sure there is a row before its second value is read on the next line.
  ASSERT_EQ(modulos->seeds[0].rows.size(), 1u);
  EXPECT_STREQ(modulos->seeds[0].rows[0][1], "SERVIÇO SOCIAL");

  const auto& defaults = parameterDefaults();
  EXPECT_EQ(defaults.size(), 583u);
  QSet<QString> codes;
  // Counts the codes with the prefix 4.18.; of the 583 defaults 574 have it, which leaves 9 with
  // another one.
  int family418 = 0;
  for (const ParameterDefault& d : defaults) {
    EXPECT_FALSE(codes.contains(s(d.code))) << d.code;
    codes.insert(s(d.code));
    if (s(d.code).startsWith("4.18.")) ++family418;
    // At most 10 characters for the code, 100 for the name and 20 for the value. Sizes are taken
    // from the QString, so an accented letter counts as one.
    EXPECT_LE(s(d.code).size(), 10) << d.code;
    EXPECT_LE(s(d.name).size(), 100) << d.code;
    // A default may come without a value and is then stored as NULL, so there is no length to
    // check.
    if (d.value) {
      EXPECT_LE(s(d.value).size(), 20) << d.code;
    }
  }
  EXPECT_EQ(family418, 574);
  // A retired code is removed from the rows while a default is put in when missing. A code on both
  // lists would be asked to go and to stay at once.
  for (const char* c : retiredParameterCodes()) EXPECT_FALSE(codes.contains(s(c))) << c;
  for (const char* c : {"4.18.054", "4.18.067", "4.18.369"}) EXPECT_FALSE(codes.contains(s(c))) << c;
  // Refreshing takes the new name from the default list, so each of these 28 codes needs an entry
  // there.
  for (const char* c : parameterCodesWithRefreshedName()) EXPECT_TRUE(codes.contains(s(c))) << c;
  EXPECT_EQ(parameterCodesWithRefreshedName().size(), 28u);
}
