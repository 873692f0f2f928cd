#pragma once
// One column of a dataset's current record, with the conversions the forms use (AsString,
// AsInteger, AsFloat, AsBoolean, AsDateTime, AsCurrency). Numbers shown as text use the comma.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/data/types.h"

namespace vd {

// What a field reads from and writes to: the dataset that owns the record buffer.
class FieldOwner {
 public:
  virtual ~FieldOwner() = default;
  virtual QVariant fieldValue(int index) const = 0;
  virtual void setFieldValue(int index, const QVariant& value) = 0;
};

class Field {
 public:
  Field(FieldOwner* owner, int index, ColumnInfo info) : owner_(owner), index_(index), info_(std::move(info)) {}

  const QString& fieldName() const { return info_.name; }
  FieldType dataType() const { return info_.type; }
  int size() const { return info_.size; }
  bool required() const { return info_.required; }
  const ColumnInfo& info() const { return info_; }
  int index() const { return index_; }

  QVariant value() const { return owner_->fieldValue(index_); }
  // Stores the value converted to the column's type (text cut to the column's width).
  void setValue(const QVariant& v);
  bool isNull() const;
  void clear() { setValue(QVariant()); }

  QString asString() const;
  qint64 asInteger() const;
  double asFloat() const;
  bool asBoolean() const;        // text columns: "True"/"False" (and T/F, Y/N by their first letter)
  QDateTime asDateTime() const;  // invalid when null
  QDate asDate() const { return asDateTime().date(); }
  QTime asTime() const;
  TDateTime asTDateTime() const;
  Currency asCurrency() const;

  void setAsString(const QString& v);
  void setAsInteger(qint64 v) { setValue(QVariant(qlonglong(v))); }
  void setAsFloat(double v) { setValue(QVariant(v)); }
  void setAsBoolean(bool v) { setValue(QVariant(v)); }
  void setAsDateTime(const QDateTime& v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
  void setAsDate(QDate v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
  void setAsTDateTime(TDateTime v);
  void setAsCurrency(Currency v) { setValue(QVariant(v.toDouble())); }

  // Converts a value to what a column of this description stores; throws DbError Conversion.
  static QVariant normalize(const ColumnInfo& info, const QVariant& v);
  // The text a value shows as (dates dd/mm/yyyy, decimals with a comma, booleans "True"/"False").
  static QString displayText(FieldType type, const QVariant& v);

 private:
  FieldOwner* owner_;
  int index_;
  ColumnInfo info_;
};

}  // namespace vd
