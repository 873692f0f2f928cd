#pragma once
// Questions to the Firebird catalogue (the RDB$ tables). Every name is bound as a parameter, never
// pasted into the statement text.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/data/connection.h"

namespace vd::util {

struct IndexInfo {
  bool exists = false;
  QString table;
  QStringList segments;  // in order
  bool descending = false;
  bool unique = false;
};

struct ColumnType {
  bool exists = false;
  QString name;        // the column's name
  QString type;        // normalised type text: "VARCHAR(40)", "INTEGER", "NUMERIC(12,0)", or the domain name
  QString domain;      // user domain, empty for a system one
  int fieldType = 0;   // RDB$FIELD_TYPE
  int length = 0;      // RDB$FIELD_LENGTH (bytes)
  int charLength = 0;  // declared characters of text columns
  bool notNull = false;
};

class Catalog {
 public:
  explicit Catalog(Connection& db) : db_(db) {}

  bool tableExists(const QString& table);    // ignores case
  bool relationExists(const QString& name);  // exact
  bool columnExists(const QString& table, const QString& column);
  bool indexExists(const QString& name);
  bool triggerExists(const QString& name);
  bool generatorExists(const QString& name);
  bool domainExists(const QString& name);
  int fieldLength(const QString& table, const QString& column);  // 0 when missing
  ColumnType columnType(const QString& table, const QString& column);
  // Every column of a table with its type, in position order: one question for the whole table.
  QList<ColumnType> describeColumns(const QString& table);
  // The same for every user relation at once, by relation name.
  QHash<QString, QList<ColumnType>> describeAllColumns();
  IndexInfo index(const QString& name);
  // The name of the table's primary-key constraint, empty when none.
  QString primaryKeyName(const QString& table);
  QString triggerSource(const QString& name);
  qint64 rowCount(const QString& table);
  bool hasRows(const QString& table);
  // User relations (tables and views), in name order.
  QStringList userRelations();
  // Columns of a table in position order.
  QStringList columns(const QString& table);
  // Columns of the table named by any of its indices.
  QStringList indexedColumns(const QString& table);
  // The same for every relation that has indices, by relation name.
  QHash<QString, QStringList> allIndexedColumns();
  // Source of every user trigger, by trigger name.
  QHash<QString, QString> triggerSources();
  // First column by position; empty for a missing table.
  QString firstColumn(const QString& table);

  Connection& db() { return db_; }

 private:
  bool any(const QString& sql, const QVariantList& params);
  Connection& db_;
};

// The rows of a statement with positional '?' values: how util's own questions read the database.
inline QList<QVariantList> queryRows(Connection& db, const QString& sql, const QVariantList& params = {}) {
  return db.selectPositional(sql, params).rows;
}

// Type text normalised for comparison: upper case, single blanks, without NOT NULL, character set and
// collation; NUMERIC(p) -> NUMERIC(p,0); text blobs -> "BLOB SUB_TYPE 1"; other blobs "BLOB SUB_TYPE 0".
QString normaliseType(const QString& typeText);
// True when the type text declares NOT NULL.
bool declaresNotNull(const QString& typeText);
// Characters of a VARCHAR/CHAR type text, 0 for other types.
int textLength(const QString& normalisedType);

// An identifier from the definitions or the catalogue, checked before it goes into statement text.
// Throws std::invalid_argument for anything but a plain identifier.
QString checkedIdentifier(const QString& name);
// Quoted upper-case form for generated DML.
QString quotedUpper(const QString& name);

}  // namespace vd::util
