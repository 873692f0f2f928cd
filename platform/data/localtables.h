#pragma once
// What the local engine offers beyond SQL for the file tables: the field kinds of the original file
// format and a change of column types that rewrites a table inside its own file.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vd {

class Connection;

// The declared type the local engine stores for a field kind of the file tables: "A15" (text of 15
// characters), "N" (number), "I" (long integer), "L" (logical), "D" (date), "T" (time), "@" (timestamp),
// "M240" (memo), "+" (autoincrement). Empty for a kind it does not know.
QString localFieldType(const QString& kind);

struct LocalColumnChange {
  QString column;
  QString declaredType;     // the new declared type, as "CHAR(5)"
  QString valueExpression;  // SQL over the old column giving the new value; empty keeps the value
};

// Rewrites a local table with the given columns changed (and, when primaryKey is not empty, that key),
// keeping every other column, every row and every secondary index. The new table is built beside the
// old one in the same file and replaces it in one transaction, only when it holds as many rows as the
// old one: on any failure the old table stays as it was. Throws DbError.
void restructureLocalTable(Connection& c, const QString& table, const QList<LocalColumnChange>& changes,
                           const QStringList& primaryKey = {});

// Replaces a local table by another layout inside its own file: `definitions` are the columns and key as
// CREATE TABLE takes them, `rows` the values in the order of `columns`. The new table is built beside the
// old one and replaces it in one transaction, only when it holds every row given: on any failure (a value
// the column refuses, a duplicate key) the old table stays as it was. The old table's secondary indices go
// with it; the caller creates the new layout's. Throws DbError.
void replaceLocalTable(Connection& c, const QString& table, const QString& definitions, const QStringList& columns,
                       const QList<QVariantList>& rows);

// Writes again the marker files that stand for a local table's index files (".PX", ".XGk"/".YGk").
void refreshLocalIndexFiles(Connection& c, const QString& table);

}  // namespace vd
