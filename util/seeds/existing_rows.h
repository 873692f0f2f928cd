// The rows a seed finds in its table, read once before it writes, so that each of its rows is looked up
// in memory instead of by one query per row.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "util/schema/tabledef.h"

namespace vd::seeds {

class ExistingRows {
 public:
  // Reads `columns` of every row of `table` whose first key columns match `filter` (column = value pairs
  // fixed by the seed; empty: the whole table). The first `keyCount` columns identify a row.
  ExistingRows(schema::RepairContext& ctx, const QString& table, const QStringList& columns, int keyCount,
               const QList<QPair<QString, QVariant>>& filter = {});

  bool contains(const QStringList& key) const { return rows_.contains(joined(key)); }
  // The non-key columns of a row, in the order given; empty when the row is missing.
  QVariantList values(const QStringList& key) const { return rows_.value(joined(key)); }
  void put(const QStringList& key, const QVariantList& values) { rows_.insert(joined(key), values); }
  void remove(const QStringList& key) { rows_.remove(joined(key)); }
  qsizetype size() const { return rows_.size(); }

 private:
  static QString joined(const QStringList& key) { return key.join(QChar(0x1F)); }
  QHash<QString, QVariantList> rows_;
};

// True when a stored value already holds `text` (a null value holds no text, not even an empty one).
inline bool holds(const QVariant& stored, const QString& text) {
  return !stored.isNull() && stored.toString() == text;
}

}  // namespace vd::seeds
