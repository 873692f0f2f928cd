#pragma once
// Named datasets a report reads: rows of named fields. The report layer knows no table; the
// programs fill these from their queries.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vd::report {

class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual int rowCount() const = 0;
  // The value of a field in a row; an unknown field is an invalid QVariant.
  virtual QVariant value(int row, const QString& field) const = 0;
  virtual bool hasField(const QString& field) const = 0;
};

// Rows kept in memory; field names compared without regard to case, as the database reports them.
class TableData : public DataSource {
 public:
  TableData() = default;
  explicit TableData(QStringList fields);
  void addRow(const QVariantList& values);
  int rowCount() const override { return int(rows_.size()); }
  QVariant value(int row, const QString& field) const override;
  bool hasField(const QString& field) const override;
  const QStringList& fields() const { return fields_; }

 private:
  QStringList fields_;
  QHash<QString, int> index_;
  std::vector<QVariantList> rows_;
};

}  // namespace vd::report
