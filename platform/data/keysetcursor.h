#pragma once
// A read-only window over the rows of one table in the order of an index, for screens that let the user
// scroll a table of any size: rows are fetched a window at a time, forwards or backwards from the rows
// already held, each window one bound "FIRST n" statement whose condition starts where the last one ended
// (keyset paging), so opening or searching a table of millions of rows reads a window, not the table.
// Rows that tie on the order are fetched as a whole group, so no window boundary splits them.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>

#include "platform/data/connection.h"

namespace vd {

struct KeysetSource {
  QString table;
  // The FROM clause when rows come from joined tables, written by the program (never operator text);
  // empty: the table. Columns are then named unqualified, so they must be unique among the tables.
  QString from;
  QStringList columns;  // selected; the order and key fields must be among them
  // Leading order fields held equal to these values (the index's first segments, e.g. the company), so the
  // engine can walk the index from the first row of that range.
  QStringList equalFields;
  QVariantList equalValues;
  QStringList order;      // the order after the equal fields
  QStringList keyFields;  // the row's identity; orders rows that tie on the order
  // Further condition written by the program with positional "?" markers and its bound values.
  QStringList conditions;
  QVariantList conditionArgs;
  // The engine sorts the rows that pass instead of walking the order's index: for conditions no index
  // serves (a text contained anywhere), where walking the index would read the table in index order.
  bool sortMatches = false;
};

class KeysetCursor {
 public:
  explicit KeysetCursor(Connection& connection, int window = 50);
  // A new source: drops the rows held; nothing is fetched until one of the opens.
  void setSource(KeysetSource source);
  const KeysetSource& source() const { return src_; }
  // The first window from the start of the order.
  void openAtStart();
  // The first window from the first row whose order is at or after the values (a prefix of the order).
  void openAt(const QVariantList& orderValues);
  // No rows and nothing more to fetch (a search that must not show the table until the user types).
  void openEmpty();
  // One more window after the last row held / before the first; the number of rows added. `adding` is
  // told how many rows come just before they are added (a view model announces them).
  int fetchForward(const std::function<void(int)>& adding = {});
  int fetchBackward(const std::function<void(int)>& adding = {});
  bool atEnd() const { return atEnd_; }
  bool atStart() const { return atStart_; }

  int rowCount() const { return int(rows_.size()); }
  const QVariantList& row(int i) const { return rows_[size_t(i)]; }
  int columnIndex(const QString& field) const;  // -1 when not selected
  QVariant value(int row, const QString& field) const;

  // What the cursor cost: statements run and rows received since the source was set.
  int fetches() const { return fetches_; }
  qint64 rowsFetched() const { return rowsFetched_; }
  int windowSize() const { return window_; }

 private:
  enum class Side { After, AtOrAfter, Before };
  QList<QVariantList> fetch(const QVariantList& bound, Side side);
  QList<QVariantList> tieGroup(const QVariantList& orderValues);
  QVariantList orderValuesOf(const QVariantList& row) const;
  QString baseWhere(QVariantList& args) const;
  QString orderBy(bool descending) const;
  QString fromClause() const;
  void sortTies(QList<QVariantList>& rows) const;

  Connection* conn_;
  int window_;
  KeysetSource src_;
  QList<int> orderCols_, keyCols_;
  std::deque<QVariantList> rows_;
  bool atEnd_ = true;
  bool atStart_ = true;
  int fetches_ = 0;
  qint64 rowsFetched_ = 0;
};

}  // namespace vd
