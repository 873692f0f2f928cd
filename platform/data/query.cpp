/*
 * Runs one SQL statement and walks a result held whole in memory. open() stores the rows, builds
 * one Field per column and calls first(); from then on navigation only moves pos_ and the two end
 * flags, without going back to the connection. fieldValue() answers for the row at pos_. Setting
 * the text or running execSQL() closes the query first, which destroys its Field objects, so
 * references to them must not be kept across those calls.
 */
#include "platform/data/query.h"

namespace vd {

Query::Query(Connection& connection) : conn_(&connection) {}

Query::Query(Connection& connection, const QString& sql) : conn_(&connection) {
  setSQL(sql);
}

Query::~Query() = default;

// Rebuilds the parameter set from the new text. If A and B were set and the new text names only B,
// B keeps its value and A is dropped.
void Query::setSQL(const QString& sql) {
  close();
  sql_ = sql;
  Params kept;
  for (const QString& n : paramNames())
    if (!kept.contains(n)) kept.set(n, params_.value(n));
  params_ = kept;
}

QStringList Query::paramNames() const {
  if (!paramCheck_ || isProceduralDdl(sql_)) return {};
  return parseNamedParams(sql_).names;
}

// A name already in params_ is accepted without parsing the text again. The reference points into
// params_, so use it before the next setSQL().
QVariant& Query::paramByName(const QString& name) {
  if (!params_.contains(name)) {
    bool inText = false;
    for (const QString& n : paramNames())
      if (n.compare(name, Qt::CaseInsensitive) == 0) inText = true;
    if (!inText) throw DbError(DbErrorCode::Other, QStringLiteral("Parameter '%1' not found").arg(name));
  }
  return params_[name];
}

void Query::open() {
  if (active_) return;
  // A failing statement throws here, before any member has changed, so the query stays closed.
  ResultSet rs = paramCheck_ ? conn_->select(sql_, params_) : conn_->selectPositional(sql_, {});
  rs_ = std::move(rs);
  fields_.clear();
  for (int i = 0; i < rs_.columns.size(); ++i) fields_.emplace_back(this, i, rs_.columns[i]);
  active_ = true;
  listeners_.notify(DataEvent::Opened);
  first();
}

void Query::close() {
  const bool was = active_;
  active_ = false;
  rs_ = ResultSet();
  fields_.clear();
  pos_ = -1;
  eof_ = bof_ = true;
  if (was) listeners_.notify(DataEvent::Closed);
}

int Query::execSQL() {
  close();
  return paramCheck_ ? conn_->execSQL(sql_, params_) : conn_->execPositional(sql_, {});
}

void Query::requireActive() const {
  if (!active_) throw DbError(DbErrorCode::State, QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::first() {
  requireActive();
  pos_ = rs_.rows.isEmpty() ? -1 : 0;
  bof_ = true;
  eof_ = rs_.rows.isEmpty();
  listeners_.notify(DataEvent::Scrolled);
}

void Query::last() {
  requireActive();
  pos_ = int(rs_.rows.size()) - 1;
  eof_ = true;
  bof_ = rs_.rows.isEmpty();
  listeners_.notify(DataEvent::Scrolled);
}

// The end flag is set by the call that cannot move, not by reaching the last row. With three rows,
// two calls reach the third and another sets eof_ while pos_ stays there, so a loop testing eof()
// still handles the last row.
void Query::next() {
  requireActive();
  bof_ = false;
  if (pos_ + 1 < rs_.rows.size()) {
    ++pos_;
    listeners_.notify(DataEvent::Scrolled);
  } else {
    eof_ = true;
  }
}

void Query::prior() {
  requireActive();
  eof_ = false;
  if (pos_ > 0) {
    --pos_;
    listeners_.notify(DataEvent::Scrolled);
  } else {
    bof_ = true;
  }
}

void Query::moveBy(int n) {
  for (; n > 0 && !eof_; --n) next();
  for (; n < 0 && !bof_; ++n) prior();
}

Field& Query::field(int i) {
  requireActive();
  if (i < 0 || i >= int(fields_.size()))
    throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field index out of range"));
  return fields_[size_t(i)];
}

Field* Query::findField(const QString& name) {
  for (Field& f : fields_)
    if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

Field& Query::fieldByName(const QString& name) {
  Field* f = findField(name);
  if (!f) throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(name));
  return *f;
}

QStringList Query::fieldNames() const {
  QStringList out;
  for (const Field& f : fields_) out << f.fieldName();
  return out;
}

// Without a current row the result is an invalid QVariant, not an exception.
QVariant Query::fieldValue(int index) const {
  if (pos_ < 0 || pos_ >= rs_.rows.size()) return {};
  return rs_.rows[pos_].value(index);
}

void Query::setFieldValue(int, const QVariant&) {
  throw DbError(DbErrorCode::State, QStringLiteral("Cannot modify a read-only dataset"));
}

}  // namespace vd
