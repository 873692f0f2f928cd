/*
 * Answers the repair context's calls by passing them to one borrowed connection, which must
 * outlive this object. Statements and queries go straight through, while the checks on tables,
 * columns, indexes, triggers and generators ask the connection's catalogue at each call. The
 * column checks share one private lookup, and dropTableIfEmpty() builds on the other methods here.
 */
#include "util/seeds/connection_context.h"

#include <stdexcept>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"

namespace vd::seeds {

void ConnectionContext::exec(const QString& sql, const QVariantList& params) {
  // Counted before it runs, so a statement that throws is counted too; query() leaves the counter
  // alone.
  ++statements;
  c_.execPositional(sql, params);
}

QList<QVariantList> ConnectionContext::query(const QString& sql, const QVariantList& params) {
  return c_.selectPositional(sql, params).rows;
}

void ConnectionContext::begin() {
  c_.startTransaction();
}

void ConnectionContext::commit() {
  c_.commit();
}

void ConnectionContext::rollback() {
  // Without an open transaction this does nothing, so a fill's catch block can call it after a
  // failed commit and still pass on the first error.
  if (c_.inTransaction()) c_.rollback();
}

bool ConnectionContext::tableExists(const QString& table) {
  return c_.catalog().tables().contains(table, Qt::CaseInsensitive);
}

// The column name must match in case, unlike the table name in tableExists().
std::optional<vd::ColumnDef> ConnectionContext::column(const QString& table, const QString& name) {
  for (const vd::ColumnDef& c : c_.catalog().columns(table))
    if (c.name == name) return c;
  return std::nullopt;
}

bool ConnectionContext::columnExists(const QString& table, const QString& column) {
  return this->column(table, column).has_value();
}

bool ConnectionContext::indexExists(const QString& name) {
  return c_.catalog().index(name).has_value();
}

bool ConnectionContext::triggerExists(const QString& name) {
  for (const TriggerDef& t : c_.catalog().triggers())
    if (t.name == name) return true;
  return false;
}

bool ConnectionContext::generatorExists(const QString& name) {
  return c_.catalog().generators().contains(name);
}

// 0 stands for a missing column as well as for one whose recorded length is 0.
int ConnectionContext::fieldLength(const QString& table, const QString& column) {
  const auto c = this->column(table, column);
  return c ? c->length : 0;
}

// A domain name wins over the base type. Otherwise VARCHAR with length 60 gives "VARCHAR(60)", a
// type with length 0 gives its bare name, and a missing column gives an empty string.
QString ConnectionContext::storedType(const QString& table, const QString& column) {
  const auto c = this->column(table, column);
  if (!c) return {};
  if (!c->domain.isEmpty()) return c->domain;
  return c->length > 0 ? QStringLiteral("%1(%2)").arg(c->typeName).arg(c->length) : c->typeName;
}

qint64 ConnectionContext::rowCount(const QString& table) {
  // A missing table counts as 0 rows, so the result alone does not show that the table exists.
  if (!tableExists(table)) return 0;
  return c_.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table.toUpper())).toLongLong();
}

// True only when the table was really dropped. The drop goes through exec() and so adds to the
// statement counter.
bool ConnectionContext::dropTableIfEmpty(const QString& table) {
  if (!tableExists(table) || rowCount(table) != 0) return false;
  exec(QStringLiteral("DROP TABLE ") + table.toUpper());  // a name from the catalogue
  return true;
}

void ConnectionContext::dropConstraints(const QString&) {
  throw std::logic_error("the seed fills drop no constraints");
}

void ConnectionContext::reopen() {
  throw std::logic_error("the seed fills need no new connection");
}

}  // namespace vd::seeds
