/*
 * Keeps rows in memory and finds a column through an index of upper-cased names, so lookups ignore
 * case.
 */
#include "platform/report/datasource.h"

namespace vd::report {

TableData::TableData(QStringList fields) : fields_(std::move(fields)) {
  for (int i = 0; i < fields_.size(); ++i) index_.insert(fields_[i].toUpper(), i);
}

void TableData::addRow(const QVariantList& values) {
  // Short rows are padded with invalid values, because value() indexes by column without checking
  // the row's length.
  QVariantList row = values;
  while (row.size() < fields_.size()) row.push_back(QVariant());
  rows_.push_back(std::move(row));
}

QVariant TableData::value(int row, const QString& field) const {
  const auto it = index_.constFind(field.toUpper());
  if (it == index_.cend() || row < 0 || row >= int(rows_.size())) return {};
  return rows_[size_t(row)][*it];
}

bool TableData::hasField(const QString& field) const {
  return index_.contains(field.toUpper());
}

}  // namespace vd::report
