/*
 * Answers questions about a Firebird database's structure from its RDB$ system tables, and brings
 * declared type texts to the spelling used for the catalog's columns. Queries go through queryRows
 * on db_ with names bound as parameters; only the two methods that read a table's own rows put the
 * name into the statement, by way of quotedUpper. Names come back padded with blanks and are
 * trimmed. Outside tableExists and those two methods a name is compared exactly as given, so
 * callers must pass it in its stored case.
 */
#include "util/catalog.h"

#include <QRegularExpression>
#include <stdexcept>

namespace vd::util {

// What the query selects does not matter: one row is enough for true.
bool Catalog::any(const QString& sql, const QVariantList& params) {
  return !queryRows(db_, sql, params).isEmpty();
}

bool Catalog::tableExists(const QString& table) {
  // The name compared as stored (the column pads with blanks, so '=' matches the bare name) keeps the
  // question on the name's index; the upper-case form and the form given cover the names in use.
  const QString given = table.trimmed();
  // "pedido" is looked up as "PEDIDO" and "pedido". The last condition leaves out views, which
  // carry a definition in that column.
  return any(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (?, ?) AND RDB$SYSTEM_FLAG = 0 "
                            "AND RDB$VIEW_BLR IS NULL"),
             {given.toUpper(), given});
}

// Unlike tableExists, also true for views and system tables, and only for the exact case.
bool Catalog::relationExists(const QString& name) {
  return any(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {name});
}

bool Catalog::columnExists(const QString& table, const QString& column) {
  return any(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
             {table, column});
}

bool Catalog::indexExists(const QString& name) {
  return any(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {name});
}

bool Catalog::triggerExists(const QString& name) {
  return any(QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {name});
}

bool Catalog::generatorExists(const QString& name) {
  return any(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"), {name});
}

// RDB$FIELDS also holds the unnamed domains Firebird creates for columns declared with a plain
// type, so their RDB$ names are found as well.
bool Catalog::domainExists(const QString& name) {
  return any(QStringLiteral("SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = ?"), {name});
}

// Length in bytes, not characters: a VARCHAR(10) in UTF8 gives 40. A missing column gives 0.
int Catalog::fieldLength(const QString& table, const QString& column) {
  const ColumnType t = columnType(table, column);
  return t.exists ? t.length : 0;
}

// The catalog keeps the scale negative: precision 15 and scale -2 give "NUMERIC(15,2)".
static QString numericText(const char* kind, int precision, int scale) {
  return QStringLiteral("%1(%2,%3)").arg(QLatin1String(kind)).arg(precision).arg(-scale);
}

// The column questions' common select list; columnFromRow reads it.
static const char kColumnSelect[] =
    "SELECT rf.RDB$FIELD_NAME, rf.RDB$FIELD_SOURCE, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_LENGTH, "
    "f.RDB$FIELD_SCALE, f.RDB$FIELD_PRECISION, f.RDB$CHARACTER_LENGTH, rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, "
    "rf.RDB$RELATION_NAME FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE ";

// Reads by position, so a change to kColumnSelect's order must be repeated here.
static ColumnType columnFromRow(const QVariantList& r) {
  ColumnType c;
  c.exists = true;
  c.name = r.value(0).toString().trimmed();
  const QString source = r.value(1).toString().trimmed();
  c.fieldType = r.value(2).toInt();
  const int sub = r.value(3).toInt();
  c.length = r.value(4).toInt();
  const int scale = r.value(5).toInt();
  const int precision = r.value(6).toInt();
  // Only text columns have a character length; for others the byte length stands in.
  c.charLength = r.value(7).isNull() ? c.length : r.value(7).toInt();
  // The column or its domain may forbid nulls, and either is enough.
  c.notNull = r.value(8).toInt() == 1 || r.value(9).toInt() == 1;
  // Names starting with RDB$ are the automatic domains; only one that was named on purpose is
  // reported.
  if (!source.startsWith(QLatin1String("RDB$"))) c.domain = source;
  // Firebird's numeric type codes. Fixed-point numbers are stored as integers and told apart by
  // sub-type, so NUMERIC(9,2) arrives as code 8 with sub-type 1.
  switch (c.fieldType) {
    case 7:
      c.type = sub == 1   ? numericText("NUMERIC", precision, scale)
               : sub == 2 ? numericText("DECIMAL", precision, scale)
                          : QStringLiteral("SMALLINT");
      break;
    case 8:
      c.type = sub == 1   ? numericText("NUMERIC", precision, scale)
               : sub == 2 ? numericText("DECIMAL", precision, scale)
                          : QStringLiteral("INTEGER");
      break;
    case 16:
      c.type = sub == 1   ? numericText("NUMERIC", precision, scale)
               : sub == 2 ? numericText("DECIMAL", precision, scale)
                          : QStringLiteral("BIGINT");
      break;
    case 10:
      c.type = QStringLiteral("FLOAT");
      break;
    case 27:
      c.type = QStringLiteral("DOUBLE PRECISION");
      break;
    case 12:
      c.type = QStringLiteral("DATE");
      break;
    case 13:
      c.type = QStringLiteral("TIME");
      break;
    case 35:
      c.type = QStringLiteral("TIMESTAMP");
      break;
    case 23:
      c.type = QStringLiteral("BOOLEAN");
      break;
    case 14:
      c.type = QStringLiteral("CHAR(%1)").arg(c.charLength);
      break;
    case 37:
      c.type = QStringLiteral("VARCHAR(%1)").arg(c.charLength);
      break;
    case 261:
      // Every sub-type but 1 is reported as 0, the same folding that normaliseType applies.
      c.type = QStringLiteral("BLOB SUB_TYPE %1").arg(sub == 1 ? 1 : 0);
      break;
    default:
      // An unlisted code stays visible in the text rather than passing for a known type.
      c.type = QStringLiteral("TYPE%1").arg(c.fieldType);
      break;
  }
  // Comes last so that the domain's name replaces the base type in `type`, while fieldType and the
  // lengths still describe the base type.
  if (!c.domain.isEmpty()) c.type = c.domain;
  return c;
}

ColumnType Catalog::columnType(const QString& table, const QString& column) {
  const auto rows = queryRows(
      db_, QLatin1String(kColumnSelect) + QStringLiteral("WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"),
      {table, column});
  return rows.isEmpty() ? ColumnType() : columnFromRow(rows.first());
}

QList<ColumnType> Catalog::describeColumns(const QString& table) {
  QList<ColumnType> out;
  for (const auto& r : queryRows(db_,
                                 QLatin1String(kColumnSelect) +
                                     QStringLiteral("WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"),
                                 {table}))
    out << columnFromRow(r);
  return out;
}

// One query for the whole database instead of one per table. Rows arrive sorted by table and
// position, so each list keeps its column order; views are included, and a null system flag counts
// as a user relation.
QHash<QString, QList<ColumnType>> Catalog::describeAllColumns() {
  QHash<QString, QList<ColumnType>> out;
  for (const auto& r : queryRows(
           db_, QLatin1String(kColumnSelect) + QStringLiteral("WHERE COALESCE(rf.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY "
                                                              "rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION")))
    out[r.value(10).toString().trimmed()] << columnFromRow(r);
  return out;
}

IndexInfo Catalog::index(const QString& name) {
  IndexInfo info;
  const auto head = queryRows(
      db_,
      QStringLiteral(
          "SELECT RDB$RELATION_NAME, RDB$INDEX_TYPE, RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
      {name});
  if (head.isEmpty()) return info;
  info.exists = true;
  info.table = head.first().value(0).toString().trimmed();
  // A null type reads as 0 and so as ascending.
  info.descending = head.first().value(1).toInt() == 1;
  info.unique = head.first().value(2).toInt() == 1;
  // Ordered by position, because the order of the columns is part of the key. An index on an
  // expression has no segments and leaves the list empty.
  const auto segs = queryRows(db_,
                              QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                             "ORDER BY RDB$FIELD_POSITION"),
                              {name});
  for (const auto& s : segs) info.segments << s.value(0).toString().trimmed();
  return info;
}

// This is the constraint's name, which need not be the name of the index behind it.
QString Catalog::primaryKeyName(const QString& table) {
  const auto rows = queryRows(db_,
                              QStringLiteral("SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS WHERE "
                                             "RDB$RELATION_NAME = ? AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                              {table});
  return rows.isEmpty() ? QString() : rows.first().value(0).toString().trimmed();
}

// Returned untrimmed, as stored. An empty text can mean a missing trigger or one without source;
// triggerExists tells them apart.
QString Catalog::triggerSource(const QString& name) {
  const auto rows =
      queryRows(db_, QStringLiteral("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {name});
  return rows.isEmpty() ? QString() : rows.first().value(0).toString();
}

qint64 Catalog::rowCount(const QString& table) {
  // Asking first gives 0 for a missing table instead of a failing statement. Views are answered
  // with 0 as well.
  if (!tableExists(table)) return 0;
  const auto rows = queryRows(db_, QStringLiteral("SELECT COUNT(*) FROM ") + quotedUpper(table));
  return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

bool Catalog::hasRows(const QString& table) {
  if (!tableExists(table)) return false;
  // Stops at the first row, whereas COUNT(*) has to visit the whole table; the cheaper choice when
  // only emptiness matters.
  return !queryRows(db_, QStringLiteral("SELECT FIRST 1 1 FROM ") + quotedUpper(table)).isEmpty();
}

// Views are included, since nothing here tests for a view definition.
QStringList Catalog::userRelations() {
  QStringList out;
  for (const auto& r : queryRows(
           db_,
           QStringLiteral(
               "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME")))
    out << r.value(0).toString().trimmed();
  return out;
}

QStringList Catalog::columns(const QString& table) {
  QStringList out;
  for (const auto& r : queryRows(db_,
                                 QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                                "RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                                 {table}))
    out << r.value(0).toString().trimmed();
  return out;
}

// From the indices to their segments, so that both tables are read through their name indices.
static const char kIndexedSelect[] =
    "SELECT DISTINCT i.RDB$RELATION_NAME, s.RDB$FIELD_NAME FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON "
    "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME ";

// A column used by several indices appears once, and the order is not defined.
QStringList Catalog::indexedColumns(const QString& table) {
  QStringList out;
  for (const auto& r :
       queryRows(db_, QLatin1String(kIndexedSelect) + QStringLiteral("WHERE i.RDB$RELATION_NAME = ?"), {table}))
    out << r.value(1).toString().trimmed();
  return out;
}

// The same answer for all tables in one query; without a filter the system tables are in it too.
QHash<QString, QStringList> Catalog::allIndexedColumns() {
  QHash<QString, QStringList> out;
  for (const auto& r : queryRows(db_, QLatin1String(kIndexedSelect)))
    out[r.value(0).toString().trimmed()] << r.value(1).toString().trimmed();
  return out;
}

QHash<QString, QString> Catalog::triggerSources() {
  QHash<QString, QString> out;
  for (const auto& r : queryRows(
           db_,
           QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0")))
    out.insert(r.value(0).toString().trimmed(), r.value(1).toString());
  return out;
}

QString Catalog::firstColumn(const QString& table) {
  const QStringList c = columns(table);
  return c.isEmpty() ? QString() : c.first();
}

// "numeric (15, 2) not null" becomes "NUMERIC(15,2)", the form columnFromRow builds, so that a
// declared type and a stored one can be compared as plain text.
QString normaliseType(const QString& typeText) {
  QString t = typeText.toUpper().simplified();
  static const QRegularExpression notNull(QStringLiteral("\\s*NOT\\s+NULL\\b"));
  static const QRegularExpression charset(QStringLiteral("\\s*CHARACTER\\s+SET\\s+\\S+"));
  static const QRegularExpression collate(QStringLiteral("\\s*COLLATE\\s+\\S+"));
  t.remove(notNull);
  t.remove(charset);
  t.remove(collate);
  // Removing the clauses can leave stray blanks. With single blanks assured, the two replacements
  // below need to handle just one each.
  t = t.simplified();
  t.replace(QStringLiteral(" ("), QStringLiteral("("));
  t.replace(QStringLiteral(", "), QStringLiteral(","));
  // Segment sizes and other additions are dropped; a BLOB without a sub-type is sub-type 0.
  if (t.startsWith(QLatin1String("BLOB"))) {
    const bool text = t.contains(QLatin1String("SUB_TYPE 1")) || t.contains(QLatin1String("SUB_TYPE TEXT"));
    return text ? QStringLiteral("BLOB SUB_TYPE 1") : QStringLiteral("BLOB SUB_TYPE 0");
  }
  // The catalog text always has a scale, so "DECIMAL(10)" becomes "DECIMAL(10,0)".
  static const QRegularExpression numeric(QStringLiteral("^(NUMERIC|DECIMAL)\\((\\d+)\\)$"));
  if (auto m = numeric.match(t); m.hasMatch()) return QStringLiteral("%1(%2,0)").arg(m.captured(1), m.captured(2));
  // Position 9 is the opening bracket, which is kept: "CHARACTER(5)" becomes "CHAR(5)".
  if (t.startsWith(QLatin1String("CHARACTER("))) t = QStringLiteral("CHAR") + t.mid(9);
  if (t == QLatin1String("INT")) t = QStringLiteral("INTEGER");
  if (t == QLatin1String("DOUBLE")) t = QStringLiteral("DOUBLE PRECISION");
  return t;
}

// Needs the text as declared, because normaliseType removes this clause.
bool declaresNotNull(const QString& typeText) {
  static const QRegularExpression notNull(QStringLiteral("\\bNOT\\s+NULL\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  return notNull.match(typeText).hasMatch();
}

// Expects a normalised text: "VARCHAR(40)" gives 40, while a lower-case text, a domain name or
// another type gives 0.
int textLength(const QString& t) {
  static const QRegularExpression re(QStringLiteral("^(VARCHAR|CHAR)\\((\\d+)\\)$"));
  auto m = re.match(t);
  return m.hasMatch() ? m.captured(2).toInt() : 0;
}

// For names that go into a statement's text, where no parameter can stand: a letter, then up to 30
// letters, digits, underscores or dollar signs. A name such as "A B" throws.
QString checkedIdentifier(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
  if (!re.match(name).hasMatch()) throw std::invalid_argument("not a plain identifier: " + name.toStdString());
  return name;
}

// A quoted name is matched by exact case, and Firebird stores unquoted names in upper case, hence
// the conversion before quoting.
QString quotedUpper(const QString& name) {
  return QLatin1Char('"') + checkedIdentifier(name).toUpper() + QLatin1Char('"');
}

}  // namespace vd::util
