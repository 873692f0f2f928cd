#pragma once
// What the database holds: tables, columns, indices with their segments, constraints, triggers,
// generators and domains. Firebird answers from its RDB$ tables, the local engine from the
// definitions kept inside each table file. Names come back in upper case, right-trimmed.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/data/types.h"

namespace vd {

class Connection;

struct ColumnDef {
  QString name;
  int position = 0;
  FieldType type = FieldType::Unknown;
  QString typeName;    // "VARCHAR", "CHAR", "INTEGER", "DOUBLE PRECISION", "TIMESTAMP", "BLOB"...
  int length = 0;      // characters for text columns
  int byteLength = 0;  // stored length in bytes (Firebird RDB$FIELD_LENGTH)
  int precision = 0;
  int scale = 0;
  int subType = 0;
  bool nullable = true;
  QString domain;  // user domain ("BOLEANO"), empty for a column with its own type
  QString defaultSource;
  ColumnInfo info() const;  // the description a dataset field gets
};

struct IndexDef {
  QString name;
  QString table;
  QStringList fields;  // segments in order
  bool unique = false;
  bool descending = false;
  bool primary = false;
  bool active = true;
  QString foreignKey;  // for a foreign-key index: the name of the referenced key's index
};

struct ConstraintDef {
  QString name;
  QString table;
  QString type;  // "PRIMARY KEY", "UNIQUE", "FOREIGN KEY", "CHECK", "NOT NULL"
  QString indexName;
};

struct TriggerDef {
  QString name;
  QString table;
  int type = 0;  // engine's trigger type code
  int sequence = 0;
  bool active = true;
  QString source;
};

class Catalog {
 public:
  virtual ~Catalog();

  virtual QStringList tables() = 0;  // user tables, sorted
  virtual QStringList views() = 0;
  virtual QList<ColumnDef> columns(const QString& table) = 0;  // in position order; empty when missing
  virtual QList<IndexDef> indices(const QString& table) = 0;   // the primary key first
  virtual std::optional<IndexDef> index(const QString& name) = 0;
  virtual QList<ConstraintDef> constraints(const QString& table) = 0;
  virtual QList<TriggerDef> triggers(const QString& table = {}) = 0;
  virtual QStringList generators() = 0;
  virtual QStringList domains() = 0;
  virtual std::optional<ColumnDef> domain(const QString& name) = 0;

  // Case-insensitive, as the table-list check of the schema update compares.
  bool tableExists(const QString& table);
  // The checks below take names as stored (upper case).
  bool columnExists(const QString& table, const QString& column);
  std::optional<ColumnDef> column(const QString& table, const QString& column);
  bool indexExists(const QString& name) { return index(name).has_value(); }
  bool generatorExists(const QString& name) { return generators().contains(name); }
  bool domainExists(const QString& name) { return domain(name).has_value(); }
  bool triggerExists(const QString& name);
  std::optional<IndexDef> primaryKey(const QString& table);
};

// The catalogue of a Firebird database, read through bound catalogue queries.
std::unique_ptr<Catalog> makeFirebirdCatalog(Connection& c);

QString fieldTypeName(FieldType t);

}  // namespace vd
