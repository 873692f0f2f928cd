// Table definitions of the Firebird schema, as plain data.
//
// util's update engine (vd_util) reads these definitions and brings a database to them: it creates what is
// missing, adds missing columns, keeps or rebuilds keys and indices, runs the named repair steps and writes
// the seed rows. Nothing in this header talks to a database; the catalogue files of util/schema/ hold only
// data built from these structs plus small repair functions written against RepairContext.
//
// HOW THE CATALOGUE IS ASSEMBLED
// ------------------------------
//  * Each table is one `const vd::schema::TableDef` object with static storage, defined in a .cpp of
//    util/schema/register/ or util/schema/system/ (one .cpp per group of tables).
//  * Each builder has one function returning its tables in the builder's fixed order (a function-local
//    static, so that no static initialisation order matters), declared in register/register_tables.h or
//    system/system_tables.h:
//        const std::vector<const vd::schema::TableDef*>& cadastro1Tables();   // and so on, see Builder
//  * registry.cpp defines `vd::schema::allBuilders()` (declared below): one BuilderDef per Builder value,
//    in the order of the enum, each pointing at its list (AtualizaTabelasModulos has an empty one).
//    allTables() (inline, below) flattens it.
//  * The engine uses nothing of this library but these two functions and the TableDef data.
//
// CONVENTIONS FOR THE DATA
//  * Names (tables, columns, indices, domains) are upper case ASCII, exactly as the catalogue stores them.
//    The Mix Fiscal staging tables are the only lower-case columns; write them as they are given.
//  * Type texts are written without the leading blank and without a trailing ';':
//        "VARCHAR(4) NOT NULL", "INTEGER", "VALOR", "BOLEANO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80".
//    The engine adds the blanks and semicolons of its statements itself.
//  * Texts with accents are UTF-8 in the source; the engine converts at the database boundary.
//  * Seed values are texts bound as statement parameters (never pasted into SQL): decimal numbers with a
//    dot ("12.50"), dates as "YYYY-MM-DD", times as "HH:MM:SS", booleans "True"/"False"; nullptr is NULL.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace vd::schema {

// The update's builders, in the fixed order in which the update runs them. The connection is reopened
// before each builder from the second on, except Tabela4 which runs straight after Tabela3 on the same
// connection.
enum class Builder {
  Cadastro1,  // TFFBUtilCadastro.AtualizaTabelasCadastro1
  Cadastro2,
  Cadastro3,
  Cadastro4,
  Auxiliar,    // TFFBUtilAuxiliar.AtualizaTabelasAuxiliar (the Mix Fiscal tables carry Condition::MixFiscal)
  Operacoes1,  // TFFBOperacoes.AtualizaTabelasOperacoes1 .. 8
  Operacoes2,
  Operacoes3,
  Operacoes4,
  Operacoes5,
  Operacoes6,
  Operacoes7,
  Operacoes8,
  Utilitario1,  // TFFBUtilUtilitario.AtualizaTabelasUtilitario1, 2 (system tables: VERSAO, PARAMG, LOG, ...)
  Utilitario2,
  Tabela1,  // TFFBUtilTabela.AtualizaTabelasTabela1 .. 4
  Tabela2,
  Tabela3,
  Tabela4,   // runs at the end of Tabela3, no reopening in between
  Producao,  // TFFBUtilProducao.AtualizaTabelasProducao
  Modulos,   // TFFBGeradorModulosPersonalizados (user-defined module tables)
};

// What happens to an existing primary key or secondary index.
enum class KeyMode {
  Rebuilt,  // the usual variant: the object is made to match the definition (dropped and created again
            // when its columns differ)
  Kept,     // an existing object is left alone, whatever its columns; a missing one is created
};

// What happens to an existing column found in the add list.
enum class ExistingColumns {
  Asked,       // the usual variant: an existing column keeps its stored type
  Redeclared,  // every existing column of the add list (type not starting with "BLOB") is given its
               // add-list type; the engine compares the stored type first and changes only what differs
};

// A column of a table, in CREATE order. Columns that only the add list holds come last with
// create == nullptr.
struct ColumnDef {
  const char* name = nullptr;
  // Declaration in the CREATE TABLE statement, e.g. "VARCHAR(4) NOT NULL"; nullptr: not created (add-only).
  const char* createType = nullptr;
  // Type text used when the column is added to an existing table:
  //   nullptr  -> the create type without NOT NULL (the sheet's "=")
  //   kNeverAdd -> not in the add list, or beyond the loop bound (the sheet's "—"; "—" itself works too)
  //   other    -> used unchanged (it may carry NOT NULL; the engine then fills existing rows first)
  const char* addType = nullptr;
};

// Marker for ColumnDef::addType: the column is never added to an existing table.
inline constexpr const char* kNeverAdd = "\x01never";

struct IndexDef {
  const char* name = nullptr;        // e.g. "CLIPLACAA": the name the index has in the database
  std::vector<const char*> columns;  // ordered segments
  bool descending = false;           // CREATE DESC INDEX
  KeyMode mode = KeyMode::Rebuilt;
  // "Two index definitions": columns used when the index is created again after a drop (empty: same as
  // `columns`, which then serve a missing index only).
  std::vector<const char*> recreateColumns;
};

// Seed rows written after the table's keys and indices.
enum class SeedRule {
  InsertMissing,  // look each row up by its key; insert it when missing; an existing row is not touched
  Upsert,         // as InsertMissing, and an existing row gets `updateColumns` rewritten
  ReplaceAll,     // every row of the table is deleted, then all rows inserted (one transaction)
};

struct SeedDef {
  SeedRule rule = SeedRule::InsertMissing;
  std::vector<const char*> columns;            // the columns each row gives, in order
  int keyCount = 1;                            // the first keyCount columns identify a row
  std::vector<const char*> updateColumns;      // SeedRule::Upsert: the columns rewritten on an existing row
  std::vector<std::vector<const char*>> rows;  // one value per column; nullptr = NULL
};

class RepairContext;
struct TableDef;

// A small imperative step that a table needs beyond the common path (layout repairs, column drops,
// retypes by stored definition, computed seed rows). It throws (vd_data's error or std::runtime_error)
// to stop the update; a guarded step catches what it means to swallow itself.
using RepairFn = void (*)(RepairContext& ctx, const TableDef& table);

enum class RepairPlace {
  BeforeBlock,   // before the create-or-complete step (e.g. empty-table rebuild, drop when empty)
  AfterColumn,   // inside the add-list walk, right after the entry at `position` was handled
  AfterColumns,  // after the add-list walk (or the CREATE), before the primary key
  AfterKey,      // after the primary key, before the indices
  AfterIndices,  // after the indices, before the seed rows
  AfterSeeds,    // the very end of the block
};

struct RepairStep {
  const char* name = nullptr;  // a short name shown in the statement log, e.g. "TABPRECOS layout"
  RepairPlace place = RepairPlace::AfterIndices;
  int position = -1;  // add-list position for RepairPlace::AfterColumn
  RepairFn run = nullptr;
  bool onlyWhenTableExisted = false;  // skip on a table that this run has just created
};

// A condition on which a block runs at all; the progress bar advances either way.
enum class Condition {
  Always,
  MixFiscal,  // only while the Mix Fiscal switch, trimmed, equals "True"
};

struct TableDef {
  const char* name = nullptr;           // upper case
  std::vector<ColumnDef> columns;       // CREATE order, add-only rows last
  std::vector<const char*> primaryKey;  // empty: no primary key; the constraint is named like the table
  KeyMode keyMode = KeyMode::Rebuilt;
  std::vector<IndexDef> indices;  // in creation order
  ExistingColumns existing = ExistingColumns::Asked;
  // Add-list position re-declared on every run ("retype one position"); -1 for none.
  int redeclarePosition = -1;
  // Loop bound: only the first addLimit add-list entries are walked; -1 walks them all.
  int addLimit = -1;
  // The add list in another order than the rows (column names); empty: rows order.
  std::vector<const char*> addOrder;
  bool announce = true;          // false: the bar advances but the window keeps the last name
  bool reopenBeforeKey = false;  // reopen the connection between dropping and adding the key
  Condition condition = Condition::Always;
  std::vector<RepairStep> repairs;
  std::vector<SeedDef> seeds;
  // Name of the primary-key constraint when it cannot bear the table's name (PRODUTOG's key is PRODUTOG0,
  // as PRODUTOG already names an index of PRODUTO); nullptr: the table's name.
  const char* primaryKeyName = nullptr;
};

// The name of a table's primary-key constraint.
inline QString primaryKeyNameOf(const TableDef& t) {
  return QString::fromLatin1(t.primaryKeyName ? t.primaryKeyName : t.name);
}

// An imperative builder part that is not a table (e.g. the Mix Fiscal views or the user-defined module
// tables); runs after the builder's tables.
using BuilderFn = void (*)(RepairContext& ctx);

struct BuilderDef {
  Builder id = Builder::Cadastro1;
  const char* name = nullptr;  // e.g. "AtualizaTabelasCadastro1", for messages
  const std::vector<const TableDef*>* tables = nullptr;
  BuilderFn after = nullptr;  // optional, runs after the tables
};

// What a repair step may do. The engine implements it over its open connection; a test can implement it
// over anything. Names given to the check functions are catalogue names (upper case, exact), except
// tableExists, which ignores case. Every statement runs and is committed on its own unless the step opens
// a transaction with begin()/commit().
class RepairContext {
 public:
  virtual ~RepairContext() = default;

  virtual bool tableExists(const QString& table) = 0;
  virtual bool columnExists(const QString& table, const QString& column) = 0;
  virtual bool indexExists(const QString& name) = 0;
  virtual bool triggerExists(const QString& name) = 0;
  virtual bool generatorExists(const QString& name) = 0;
  // Stored length in bytes of a column (VARCHAR(n) -> n); 0 when the table or the column is missing.
  virtual int fieldLength(const QString& table, const QString& column) = 0;
  // The stored type of a column written like a type text ("VARCHAR(40)", "INTEGER", "VALOR" for a domain
  // column); empty when missing.
  virtual QString storedType(const QString& table, const QString& column) = 0;
  // Number of rows of a table (0 for a missing table).
  virtual qint64 rowCount(const QString& table) = 0;
  // Whether a table has any row (false for a missing table); a context over a database asks for one row.
  virtual bool hasRows(const QString& table) { return rowCount(table) > 0; }

  // Runs one statement; values are bound to its '?' or :name parameters in order.
  virtual void exec(const QString& sql, const QVariantList& params = {}) = 0;
  // Runs a query and returns its rows.
  virtual QList<QVariantList> query(const QString& sql, const QVariantList& params = {}) = 0;

  virtual void dropConstraints(const QString& name) = 0;    // the key and the foreign keys that refer to it
  virtual bool dropTableIfEmpty(const QString& table) = 0;  // true when dropped
  virtual void reopen() = 0;                                // close and open the connection again
  virtual bool mixFiscal() const = 0;
  virtual void announce(const QString& text) = 0;  // progress: advance by one and show the text

  // One transaction around several statements of a step (a seed that must not be left half written).
  // The defaults run each statement on its own; a context over a real connection overrides them. When
  // the context already runs the whole block in one transaction, the step's work simply joins it.
  virtual void begin() {}
  virtual void commit() {}
  virtual void rollback() {}
  // Makes what the step changed so far visible to the statements that follow (a column just added before
  // the rows are filled, a table just dropped before it is created again). A context that runs the block
  // in one transaction commits the work done and goes on in a new one; the default does nothing, as
  // every statement is then committed on its own.
  virtual void checkpoint() {}
};

// The whole catalogue, defined in registry.cpp (see the top of this file).
const std::vector<BuilderDef>& allBuilders();

// Every table of the catalogue, in update order.
inline const std::vector<const TableDef*>& allTables() {
  static const std::vector<const TableDef*> all = [] {
    std::vector<const TableDef*> out;
    for (const BuilderDef& b : allBuilders())
      if (b.tables) out.insert(out.end(), b.tables->begin(), b.tables->end());
    return out;
  }();
  return all;
}

// True when the column is not in the add list (kNeverAdd, or the sheet's "—" written as is).
inline bool isNeverAdd(const ColumnDef& c) {
  return c.addType && (c.addType[0] == '\x01' || QString::fromUtf8(c.addType) == QStringLiteral("\u2014"));
}

// The add-list type of a column: empty when the column is never added.
inline QString addTypeOf(const ColumnDef& c) {
  if (isNeverAdd(c)) return {};
  if (c.addType) return QString::fromUtf8(c.addType);
  QString t = QString::fromUtf8(c.createType ? c.createType : "");
  t.replace(QLatin1String(" NOT NULL"), QString(), Qt::CaseInsensitive);
  return t.trimmed();
}

}  // namespace vd::schema
