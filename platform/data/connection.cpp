/*
 * Turns named parameters into positional ones and hands the statement to the engine's own
 * selectPositional or execPositional. Transaction adds scoped rollback on top, using only the
 * connection's virtual transaction calls.
 */
#include "platform/data/connection.h"

#include "platform/data/catalog.h"

namespace vd {

Connection::~Connection() = default;

Catalog& Connection::catalog() {
  if (!catalog_) catalog_ = createCatalog();
  return *catalog_;
}

// Builds the values in the order of the parsed names. A name without a value throws before
// anything reaches the engine.
static QVariantList bindNamed(const ParsedSql& p, const Params& params) {
  QVariantList args;
  args.reserve(p.names.size());
  for (const QString& n : p.names) {
    if (!params.contains(n)) throw DbError(DbErrorCode::Other, QStringLiteral("No value for parameter '%1'").arg(n));
    args.append(params.value(n));
  }
  return args;
}

ResultSet Connection::select(const QString& sql, const Params& params) {
  // A procedural body can hold colons before its own variables, so it goes to the engine unparsed
  // and the params are ignored.
  if (isProceduralDdl(sql)) return selectPositional(sql, {});
  ParsedSql p = parseNamedParams(sql);
  return selectPositional(p.sql, bindNamed(p, params));
}

QVariant Connection::selectValue(const QString& sql, const Params& params) {
  ResultSet r = select(sql, params);
  if (r.rows.isEmpty() || r.rows.first().isEmpty()) return {};
  return r.rows.first().first();
}

// "COMMIT" and "ROLLBACK" typed as statements (an SQL console) end this session's own
// transaction instead of pulling it from under the session.
static int transactionStatement(Connection& c, const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  // Most statements stop at this cheap first-letter test. Others are normalised, so "commit work;"
  // becomes COMMIT WORK.
  if (i == sql.size() || !QStringLiteral("CcRr").contains(sql[i])) return 0;
  const QString s = sql.simplified().toUpper().remove(u';');
  if (s == QLatin1String("COMMIT") || s == QLatin1String("COMMIT WORK")) {
    if (c.inTransaction()) c.commit();
    return 1;
  }
  if (s == QLatin1String("ROLLBACK") || s == QLatin1String("ROLLBACK WORK")) {
    if (c.inTransaction()) c.rollback();
    return 1;
  }
  return 0;
}

int Connection::execSQL(const QString& sql, const Params& params) {
  if (transactionStatement(*this, sql)) return 0;
  if (isProceduralDdl(sql)) return execPositional(sql, {});
  ParsedSql p = parseNamedParams(sql);
  return execPositional(p.sql, bindNamed(p, params));
}

Transaction::Transaction(Connection& c) : c_(c) {
  if (!c_.inTransaction()) {
    c_.startTransaction();
    owner_ = true;
  }
}

Transaction::~Transaction() {
  if (owner_ && !done_ && c_.inTransaction()) {
    // An exception leaving a destructor would end the program, so a failed rollback is swallowed.
    try {
      c_.rollback();
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  // If the commit throws, done_ stays false and the destructor still tries to roll back. A joined
  // transaction only marks itself done.
  if (owner_ && !done_) c_.commit();
  done_ = true;
}

void Transaction::rollback() {
  if (owner_ && !done_) c_.rollback();
  done_ = true;
}

}  // namespace vd
