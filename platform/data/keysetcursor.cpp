/*
 * Turns an ordered row source into SQL statements that carry on from the rows at either end of a
 * deque. A source must be set first, which resolves the order and key fields to column positions;
 * one of the opens then empties the deque, and the forward and backward fetches extend it. These
 * build their condition through fetch, which also reads whole the group of ties at the window's
 * far end and sorts ties by key. The two end flags are shared state: a set flag stops fetching in
 * that direction without a statement.
 */
#include "platform/data/keysetcursor.h"

#include <algorithm>

namespace vd {

namespace {

bool isNull(const QVariant& v) {
  return !v.isValid() || v.isNull();
}

// Two NULLs match, unlike SQL's "=", so rows with a NULL order field can tie. Values that QVariant
// cannot order against each other count as different.
bool sameValue(const QVariant& a, const QVariant& b) {
  if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
  return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

}  // namespace

KeysetCursor::KeysetCursor(Connection& connection, int window) : conn_(&connection), window_(qMax(2, window)) {}

void KeysetCursor::setSource(KeysetSource source) {
  src_ = std::move(source);
  orderCols_.clear();
  keyCols_.clear();
  for (const QString& f : src_.order) {
    const int c = columnIndex(f);
    if (c < 0) throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(f));
    orderCols_ << c;
  }
  for (const QString& f : src_.keyFields) {
    const int c = columnIndex(f);
    if (c < 0) throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(f));
    keyCols_ << c;
  }
  openEmpty();
  fetches_ = 0;
  rowsFetched_ = 0;
}

int KeysetCursor::columnIndex(const QString& field) const {
  for (int i = 0; i < src_.columns.size(); ++i)
    if (src_.columns[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant KeysetCursor::value(int row, const QString& field) const {
  const int c = columnIndex(field);
  if (row < 0 || row >= rowCount() || c < 0) return {};
  return rows_[size_t(row)].value(c);
}

void KeysetCursor::openEmpty() {
  rows_.clear();
  atEnd_ = atStart_ = true;
}

void KeysetCursor::openAtStart() {
  rows_.clear();
  atStart_ = true;
  // fetchForward returns at once while this flag is set, so it is cleared first; the empty deque
  // then makes that fetch run without a bound.
  atEnd_ = false;
  fetchForward();
}

void KeysetCursor::openAt(const QVariantList& orderValues) {
  rows_.clear();
  atEnd_ = false;
  const QList<QVariantList> got = fetch(orderValues, Side::AtOrAfter);
  for (const QVariantList& r : got) rows_.push_back(r);
  // A short window means nothing follows. A full one may still hold the last rows; then the next
  // forward fetch returns 0 and sets the flag.
  atEnd_ = got.size() < window_;
  // Whether rows lie before the first one is learnt by the first backward fetch.
  atStart_ = orderValues.isEmpty();
  if (rows_.empty()) {
    atEnd_ = true;
    atStart_ = false;
  }
}

int KeysetCursor::fetchForward(const std::function<void(int)>& adding) {
  if (atEnd_) return 0;
  QList<QVariantList> got =
      rows_.empty() ? fetch({}, Side::AtOrAfter) : fetch(orderValuesOf(rows_.back()), Side::After);
  atEnd_ = got.size() < window_;
  if (adding && !got.isEmpty()) adding(int(got.size()));
  for (const QVariantList& r : got) rows_.push_back(r);
  return int(got.size());
}

int KeysetCursor::fetchBackward(const std::function<void(int)>& adding) {
  if (atStart_) return 0;
  if (rows_.empty()) {
    atStart_ = true;
    return 0;
  }
  const QList<QVariantList> got = fetch(orderValuesOf(rows_.front()), Side::Before);
  atStart_ = got.size() < window_;
  if (adding && !got.isEmpty()) adding(int(got.size()));
  // The rows come in ascending order, so they are walked from the end: with 4, 5 held and 2, 3
  // fetched, 3 goes in front first, then 2.
  for (auto it = got.crbegin(); it != got.crend(); ++it) rows_.push_front(*it);
  return int(got.size());
}

QVariantList KeysetCursor::orderValuesOf(const QVariantList& row) const {
  QVariantList v;
  for (int c : orderCols_) v << row.value(c);
  return v;
}

// Values are appended in the order of their "?" in the text, so fetch and tieGroup must put this
// part first and their own values after it. An equal field without a matching value reads as NULL,
// because value(i) past the end gives an invalid QVariant.
QString KeysetCursor::baseWhere(QVariantList& args) const {
  QStringList parts;
  for (int i = 0; i < src_.equalFields.size(); ++i) {
    const QVariant v = src_.equalValues.value(i);
    if (isNull(v)) {
      parts << quoteIdentifier(src_.equalFields[i]) + QStringLiteral(" IS NULL");
    } else {
      parts << quoteIdentifier(src_.equalFields[i]) + QStringLiteral(" = ?");
      args << v;
    }
  }
  for (const QString& c : src_.conditions) parts << u'(' + c + u')';
  args += src_.conditionArgs;
  return parts.join(QStringLiteral(" AND "));
}

QString KeysetCursor::fromClause() const {
  return src_.from.isEmpty() ? quoteIdentifier(src_.table) : src_.from;
}

QString KeysetCursor::orderBy(bool descending) const {
  QStringList fields;
  // The equal fields lead so the engine can walk an index that starts with them.
  for (const QString& f : src_.equalFields + src_.order) {
    // An expression of the same type and value that no index can walk.
    const QString q = quoteIdentifier(f);
    fields << (src_.sortMatches ? QStringLiteral("COALESCE(%1, %1)").arg(q) : q) +
                  (descending ? QStringLiteral(" DESC") : QString());
  }
  return fields.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + fields.join(QStringLiteral(", "));
}

QList<QVariantList> KeysetCursor::fetch(const QVariantList& bound, Side side) {
  QVariantList args;
  QStringList where;
  if (const QString base = baseWhere(args); !base.isEmpty()) where << base;
  const int k = qMin(bound.size(), src_.order.size());
  if (k > 0) {
    // The rows past the bound, NULL sorting first as both engines sort it.
    QStringList ors;
    // One alternative per order field, with the fields before it held equal: for order (A, B) and
    // bound (1, 2), Side::After gives (A > 1) OR (A = 1 AND B > 2).
    for (int i = 0; i < k; ++i) {
      QStringList ands;
      for (int j = 0; j < i; ++j) {
        if (isNull(bound[j])) {
          ands << quoteIdentifier(src_.order[j]) + QStringLiteral(" IS NULL");
        } else {
          ands << quoteIdentifier(src_.order[j]) + QStringLiteral(" = ?");
          args << bound[j];
        }
      }
      const QString col = quoteIdentifier(src_.order[i]);
      const QVariant& v = bound[i];
      const bool last = i == k - 1;
      if (side == Side::Before) {
        if (isNull(v)) continue;  // nothing sorts before NULL
        ands << u'(' + col + QStringLiteral(" < ? OR ") + col + QStringLiteral(" IS NULL)");
        args << v;
      } else if (side == Side::AtOrAfter && last) {
        // NULL sorts first, so a NULL last value excludes nothing and adds no condition; with no
        // equal fields before it the alternative becomes "1 = 1".
        if (!isNull(v)) {
          ands << col + QStringLiteral(" >= ?");
          args << v;
        }
      } else if (isNull(v)) {
        ands << col + QStringLiteral(" IS NOT NULL");
      } else {
        ands << col + QStringLiteral(" > ?");
        args << v;
      }
      ors << (ands.isEmpty() ? QStringLiteral("1 = 1") : u'(' + ands.join(QStringLiteral(" AND ")) + u')');
    }
    where << (ors.isEmpty() ? QStringLiteral("1 = 0") : u'(' + ors.join(QStringLiteral(" OR ")) + u')');
  }
  QStringList cols;
  for (const QString& c : src_.columns) cols << quoteIdentifier(c);
  const QString rest = QStringLiteral("FROM ") + fromClause() +
                       (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))) +
                       orderBy(side == Side::Before);
  const ResultSet rs =
      conn_->selectPositional(conn_->selectFirst(window_, cols.join(QStringLiteral(", ")), rest), args);
  ++fetches_;
  rowsFetched_ += rs.rows.size();
  QList<QVariantList> got = rs.rows;
  // A backward fetch reads the nearest row first; reversing restores the ascending order that the
  // deque and the tie handling below expect.
  if (side == Side::Before) std::reverse(got.begin(), got.end());
  // Only a full window can have cut a group. With window 3 and order values 1, 2, 2 fetched while
  // the table holds a third 2, both 2s are removed and the group is read again, giving 1, 2, 2, 2.
  // Otherwise the next fetch, which asks for values past 2, would skip that row.
  if (got.size() == window_ && !src_.order.isEmpty()) {
    // Complete the group of rows that tie with the row at the window's far end.
    const QVariantList edge = orderValuesOf(side == Side::Before ? got.front() : got.back());
    auto ties = [&](const QVariantList& r) {
      const QVariantList o = orderValuesOf(r);
      for (int i = 0; i < o.size(); ++i)
        if (!sameValue(o[i], edge[i])) return false;
      return true;
    };
    got.removeIf(ties);
    const QList<QVariantList> group = tieGroup(edge);
    if (side == Side::Before)
      got = group + got;
    else
      got += group;
  }
  sortTies(got);
  return got;
}

// Has no limit and no ORDER BY: the group comes whole, however large, and fetch sorts it
// afterwards.
QList<QVariantList> KeysetCursor::tieGroup(const QVariantList& orderValues) {
  QVariantList args;
  QStringList where;
  if (const QString base = baseWhere(args); !base.isEmpty()) where << base;
  for (int i = 0; i < orderValues.size(); ++i) {
    if (isNull(orderValues[i])) {
      where << quoteIdentifier(src_.order[i]) + QStringLiteral(" IS NULL");
    } else {
      where << quoteIdentifier(src_.order[i]) + QStringLiteral(" = ?");
      args << orderValues[i];
    }
  }
  QStringList cols;
  for (const QString& c : src_.columns) cols << quoteIdentifier(c);
  const ResultSet rs =
      conn_->selectPositional(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                  fromClause() + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                              args);
  ++fetches_;
  rowsFetched_ += rs.rows.size();
  return rs.rows;
}

void KeysetCursor::sortTies(QList<QVariantList>& rows) const {
  // Only runs of rows equal on the order are reordered, by their identity; the engine's collation decides
  // the order itself.
  auto sameOrder = [&](const QVariantList& a, const QVariantList& b) {
    for (int c : orderCols_)
      if (!sameValue(a.value(c), b.value(c))) return false;
    return true;
  };
  // NULL keys sort first, and a pair that cannot be compared is decided by the next key field.
  // Rows equal on the whole key keep the order they came in, since the sort is stable.
  auto keyLess = [&](const QVariantList& a, const QVariantList& b) {
    for (int c : keyCols_) {
      const QVariant &x = a.value(c), &y = b.value(c);
      if (isNull(x) != isNull(y)) return isNull(x);
      if (isNull(x)) continue;
      const auto o = QVariant::compare(x, y);
      if (o == QPartialOrdering::Less) return true;
      if (o == QPartialOrdering::Greater) return false;
    }
    return false;
  };
  for (qsizetype i = 0; i < rows.size();) {
    qsizetype j = i + 1;
    while (j < rows.size() && sameOrder(rows[i], rows[j])) ++j;
    if (j - i > 1) std::stable_sort(rows.begin() + i, rows.begin() + j, keyLess);
    i = j;
  }
}

}  // namespace vd
