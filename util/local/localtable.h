#pragma once
// Table definitions of the local (file table) schema, as plain data.
//
// One LocalTable per table, grouped by the builder groups of the update and kept in the update's order.
// The builder (util/local/builder.h) creates a missing table from its definition, or completes an existing
// one: missing fields added by "ALTER TABLE T ADD <field><type text>", missing index files rebuilt, then the
// table's later steps.
//
// Fields are written as "NAME KIND" pairs joined by ", ", the kind being one of the file tables' kinds
// (A15, N, I, L, D, T, @, M240, +; see vd::localFieldType). Index field lists are joined by "; ".

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "util/schema/tabledef.h"

namespace vd::util::local {

struct LocalIndex {
  const char* name = nullptr;
  const char* fields = nullptr;  // "A; B"
  bool descending = false;
};

// A field whose upgrade type text is not its kind's standard one (" CHAR(7)" for a field created as N).
struct LocalTypeText {
  const char* field = nullptr;
  const char* typeText = nullptr;  // with its leading blank, as it follows the name in the statement
};

// Later steps a table's builder takes after it created or completed the table.
enum LocalStep : unsigned {
  kBooleanPass = 1u << 0,        // every logical field becomes a 5-character text holding "True"/"False"
  kRebuildEveryRun = 1u << 1,    // the table's files are deleted first: it is created empty on every run
  kRecreateWhenEmpty = 1u << 2,  // an existing table without rows is deleted and created anew
  kParameterSeed = 1u << 3,      // the general parameters (PARAMG)
  kPermissionSeed = 1u << 4,     // the rights tree (NIVEIS)
  kNotInUpdate = 1u << 5,        // defined, but the update does not build it
  kRestoreFromBackup = 1u << 6,  // rows of the run's backup copy whose key the table lacks are appended again
};

// A one-time change of layout that adding fields cannot make (a key that gained a field, fields renamed at
// fixed places): the table is rebuilt in the catalogue's layout with its rows carried over by field name.
// The old layout is told by one of the three tests.
struct LocalRebuild {
  const char* missingField = nullptr;   // the table lacks this field
  int position = -1;                    // the field at this place (from 0) is not named `nameAt`; a table
  const char* nameAt = nullptr;         // with fewer fields is not of the old layout
  const char* leadingFields = nullptr;  // the first fields are not these, in this order ("A; B; C")
  bool needsRunBackup = false;          // only when the run's backup holds a copy of the table
  bool skipDuplicateKeys = true;        // rows that fall on one new key: the first is kept; false: an error
  std::vector<LocalTypeText> defaults;  // values of the fields the old layout lacks ({"COMB_EMPRESA", "01"})
};

struct LocalTable {
  const char* name = nullptr;
  const char* fields = nullptr;
  const char* primary = nullptr;  // nullptr: the table has no index at all
  std::vector<LocalIndex> indices;
  std::vector<LocalTypeText> upgradeTypes;  // type texts that differ from the standard ones
  std::vector<LocalTypeText> upgradeOnly;   // fields only the upgrade adds, after the created ones
  int expectedCount = -1;                   // field count that marks a complete table; -1: the upgrade list's
  unsigned steps = 0;
  std::optional<LocalRebuild> rebuild;
  // Tables created anew with this one when kRecreateWhenEmpty finds it without rows.
  std::vector<const char*> recreatedWith;
  // Rows written on every run after the table is built, by the rules of the Firebird catalogue's seeds
  // (one list for both engines), then a fill of its own.
  std::vector<vd::schema::SeedDef> (*seeds)() = nullptr;
  void (*fill)(vd::schema::RepairContext& ctx) = nullptr;
};

// One field of a definition, parsed.
struct LocalField {
  QString name;
  QString kind;  // "A15", "N", ...
};
QList<LocalField> fieldsOf(const LocalTable& t);
QStringList indexFields(const char* list);
// The upgrade list: every created field with its type text, then the upgrade-only fields.
QList<QPair<QString, QString>> upgradeList(const LocalTable& t);
int expectedFieldCount(const LocalTable& t);
// The standard type text of a kind: " CHAR(15)" for A15, " NUMERIC(12)" for N, " BLOB(240)" for M240...
QString standardTypeText(const QString& kind);

// The groups, each in its builders' order.
const std::vector<LocalTable>& workTables();
const std::vector<LocalTable>& productionTables();
const std::vector<LocalTable>& taxTables();
const std::vector<LocalTable>& registerTables();
const std::vector<LocalTable>& operationTables();
const std::vector<LocalTable>& systemTables();

// Every table the update builds, in the update's order.
const std::vector<const LocalTable*>& localCatalogue();
// A table of any group by name (also those the update does not build); nullptr when unknown.
const LocalTable* findLocalTable(const QString& name);

}  // namespace vd::util::local
