/*
 * Converts record values between the forms a column stores, the types callers ask for and the text
 * shown on screen. A write goes through setValue(), which has normalize() fit the value to the
 * column and then hands it to the owner. A read fetches the value from the owner anew, and the
 * conversion is picked by the type of the value found, not by the column's declared type. Null
 * reads as zero, false or an empty value, while text that cannot be parsed throws a Conversion
 * error.
 */
#include "platform/data/field.h"

#include <cmath>

#include "platform/data/dberror.h"

namespace vd {

namespace {

[[noreturn]] void conversionError(const QString& text, const QString& what) {
  throw DbError(DbErrorCode::Conversion, QStringLiteral("'%1' is not a valid %2").arg(text, what));
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0,3. Very large or
// small numbers come out in exponent form.
QString floatText(double d) {
  QString s = QString::number(d, 'g', 15);
  s.replace(u'.', u',');
  return s;
}

// Takes a comma or a point as the decimal mark, so "1,5" gives 1.5. There are no thousands
// separators: "1.234,5" turns into "1.234.5" and fails. Blank and malformed text both give
// nullopt, so callers that treat blank as null test for it first.
std::optional<double> parseFloat(QString s) {
  s = s.trimmed();
  if (s.isEmpty()) return std::nullopt;
  s.replace(u',', u'.');
  bool ok = false;
  double d = s.toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

std::optional<qint64> parseInteger(const QString& text) {
  bool ok = false;
  qint64 v = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// The whole text must match one of the formats, and slashed dates are day first: 5/3/2024 is 5
// March. A format without a time gives midnight. No match returns an invalid QDateTime, and the
// caller decides whether that is an error.
QDateTime parseDateTime(const QString& text) {
  const QString s = text.trimmed();
  static const char* const formats[] = {
      "dd/MM/yyyy HH:mm:ss.zzz", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm",    "dd/MM/yyyy", "d/M/yyyy",
      "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"};
  for (const char* f : formats) {
    QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return {};
}

QTime parseTime(const QString& text) {
  const QString s = text.trimmed();
  for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
    QTime t = QTime::fromString(s, QLatin1String(f));
    if (t.isValid()) return t;
  }
  return {};
}

// Only the first letter counts, so "Yes" and "t" are true. Blank text is false rather than an
// error, and digits such as "1" give nullopt.
std::optional<bool> parseBool(const QString& text) {
  const QString s = text.trimmed();
  if (s.isEmpty()) return false;
  const QChar c = s[0].toUpper();
  if (c == u'T' || c == u'Y') return true;
  if (c == u'F' || c == u'N') return false;
  return std::nullopt;
}

}  // namespace

QString Field::displayText(FieldType type, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return floatText(v.toDouble());
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
      QDateTime dt = v.toDateTime();
      // A midnight time is left out even for a DateTime value, so 5 March 2024 00:00:00 shows as
      // 05/03/2024.
      if (type == FieldType::Date || dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
      return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QByteArray:
      // Latin-1 maps each byte to one character, so no byte sequence is refused here.
      return QString::fromLatin1(v.toByteArray());
    default:
      return v.toString();
  }
}

// Null always becomes an invalid QVariant. Blank text becomes null in number, date and time
// columns, but stays text in text columns and means false in a boolean column.
QVariant Field::normalize(const ColumnInfo& info, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (info.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
      QString s = v.typeId() == QMetaType::QString ? v.toString() : displayText(info.type, v);
      // Trailing spaces of a fixed-width column are padding and are dropped; text made only of
      // spaces ends up empty, not null.
      if (info.type == FieldType::FixedChar) {
        int n = int(s.size());
        while (n > 0 && s[n - 1] == u' ') --n;
        s.truncate(n);
      }
      // A size of 0 means no limit, which the filter compiler uses to keep search values whole.
      // Memo text is not cut whatever its size.
      if (info.size > 0 && info.type != FieldType::Memo && s.size() > info.size) s.truncate(info.size);
      return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
      if (v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty()) return {};
        auto i = parseInteger(v.toString());
        if (!i) conversionError(v.toString(), QStringLiteral("integer value"));
        return qlonglong(*i);
      }
      // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
      // The text "2,5" does not get here; it fails in parseInteger() above.
      if (v.typeId() == QMetaType::Double) return qlonglong(std::nearbyint(v.toDouble()));
      if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
      bool ok = false;
      qlonglong i = v.toLongLong(&ok);
      if (!ok) conversionError(v.toString(), QStringLiteral("integer value"));
      return i;
    }
    case FieldType::Float: {
      if (v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty()) return {};
        auto d = parseFloat(v.toString());
        if (!d) conversionError(v.toString(), QStringLiteral("floating point value"));
        return *d;
      }
      bool ok = false;
      double d = v.toDouble(&ok);
      if (!ok) conversionError(v.toString(), QStringLiteral("floating point value"));
      return d;
    }
    case FieldType::Date: {
      if (v.typeId() == QMetaType::QDate) return v;
      // The time of day is dropped, so a date column holds pure dates.
      if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
      if (v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty()) return {};
        QDateTime dt = parseDateTime(v.toString());
        if (!dt.isValid()) conversionError(v.toString(), QStringLiteral("date"));
        return dt.date();
      }
      // conversionError() never returns, which is why this case needs no break before the next
      // one.
      conversionError(v.toString(), QStringLiteral("date"));
    }
    case FieldType::Time: {
      if (v.typeId() == QMetaType::QTime) return v;
      if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
      if (v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty()) return {};
        QTime t = parseTime(v.toString());
        // Text holding a full date and time is accepted as well: "05/03/2024 14:30" gives 14:30,
        // and a date alone gives 00:00.
        if (!t.isValid()) {
          QDateTime dt = parseDateTime(v.toString());
          if (!dt.isValid()) conversionError(v.toString(), QStringLiteral("time"));
          t = dt.time();
        }
        return t;
      }
      conversionError(v.toString(), QStringLiteral("time"));
    }
    case FieldType::DateTime: {
      if (v.typeId() == QMetaType::QDateTime) return v;
      if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
      if (v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty()) return {};
        QDateTime dt = parseDateTime(v.toString());
        if (!dt.isValid()) conversionError(v.toString(), QStringLiteral("date and time"));
        return dt;
      }
      conversionError(v.toString(), QStringLiteral("date and time"));
    }
    case FieldType::Boolean: {
      if (v.typeId() == QMetaType::QString) {
        auto b = parseBool(v.toString());
        if (!b) conversionError(v.toString(), QStringLiteral("boolean value"));
        return *b;
      }
      return v.toBool();
    }
    case FieldType::Blob:
      // Anything that is not already bytes is stored as the UTF-8 form of its text.
      return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    case FieldType::Unknown:
      return v;
  }
  return v;
}

// The conversion runs before the owner is called, so a value that does not fit throws and the
// record keeps its old content.
void Field::setValue(const QVariant& v) {
  owner_->setFieldValue(index_, normalize(info_, v));
}

bool Field::isNull() const {
  QVariant v = value();
  return !v.isValid() || v.isNull();
}

QString Field::asString() const {
  return displayText(info_.type, value());
}

qint64 Field::asInteger() const {
  QVariant v = value();
  if (!v.isValid() || v.isNull()) return 0;
  switch (v.typeId()) {
    case QMetaType::QString: {
      if (v.toString().trimmed().isEmpty()) return 0;
      auto i = parseInteger(v.toString());
      if (!i) conversionError(v.toString(), QStringLiteral("integer value"));
      return *i;
    }
    case QMetaType::Double:
      return qint64(std::nearbyint(v.toDouble()));
    case QMetaType::Bool:
      return v.toBool() ? 1 : 0;
    default:
      return v.toLongLong();
  }
}

double Field::asFloat() const {
  QVariant v = value();
  if (!v.isValid() || v.isNull()) return 0;
  switch (v.typeId()) {
    case QMetaType::QString: {
      if (v.toString().trimmed().isEmpty()) return 0;
      auto d = parseFloat(v.toString());
      if (!d) conversionError(v.toString(), QStringLiteral("floating point value"));
      return *d;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
      // Dates and times read as the number inside TDateTime, so they can take part in arithmetic.
      return asTDateTime().value;
    default:
      return v.toDouble();
  }
}

bool Field::asBoolean() const {
  QVariant v = value();
  if (!v.isValid() || v.isNull()) return false;
  if (v.typeId() == QMetaType::QString) {
    auto b = parseBool(v.toString());
    if (!b) conversionError(v.toString(), QStringLiteral("boolean value"));
    return *b;
  }
  return v.toBool();
}

// Blank text counts as null and gives an invalid result. A double is read as a TDateTime number,
// whereas an integer falls to the default case and throws.
QDateTime Field::asDateTime() const {
  QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QDate:
      return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
      return v.toDateTime();
    case QMetaType::QTime:
      // A time alone is placed on 30 December 1899, day zero of the classic TDateTime count.
      return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
      if (v.toString().trimmed().isEmpty()) return {};
      QDateTime dt = parseDateTime(v.toString());
      if (!dt.isValid()) conversionError(v.toString(), QStringLiteral("date and time"));
      return dt;
    }
    case QMetaType::Double:
      return TDateTime{v.toDouble()}.toDateTime();
    default:
      conversionError(v.toString(), QStringLiteral("date and time"));
  }
}

QTime Field::asTime() const {
  QVariant v = value();
  if (v.typeId() == QMetaType::QTime) return v.toTime();
  if (v.typeId() == QMetaType::QString) {
    // Time formats must be tried first because parseDateTime() knows no time without a date;
    // "14:30" would otherwise throw in asDateTime(). Null and blank text end as an invalid QTime.
    QTime t = parseTime(v.toString());
    if (t.isValid()) return t;
  }
  return asDateTime().time();
}

// Times, dates and doubles convert directly, which keeps a stored double exactly as it is. The
// rest, text included, goes through asDateTime() and can throw there.
TDateTime Field::asTDateTime() const {
  QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QTime) return TDateTime::fromTime(v.toTime());
  if (v.typeId() == QMetaType::QDate) return TDateTime::fromDate(v.toDate());
  if (v.typeId() == QMetaType::Double) return TDateTime{v.toDouble()};
  return TDateTime::fromDateTime(asDateTime());
}

Currency Field::asCurrency() const {
  QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QString: {
      if (v.toString().trimmed().isEmpty()) return {};
      auto c = Currency::parse(v.toString().trimmed());
      if (!c) conversionError(v.toString(), QStringLiteral("currency value"));
      return *c;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
      // Integers avoid the detour through double, which is exact for every whole number only up to
      // 2 to the power 53.
      return Currency::fromUnits(v.toLongLong());
    default:
      return Currency::fromDouble(v.toDouble());
  }
}

// The column's type decides how the text is parsed: "12,5" is stored as 12.5 in a Float column and
// throws in an Integer one.
void Field::setAsString(const QString& v) {
  setValue(QVariant(v));
}

void Field::setAsTDateTime(TDateTime v) {
  // An empty value is written as null rather than as a date.
  if (v.isEmpty()) {
    clear();
    return;
  }
  // A Float column gets the bare number, since normalize() cannot turn a QDateTime into a double
  // and would throw.
  if (info_.type == FieldType::Float) {
    setValue(v.value);
    return;
  }
  if (info_.type == FieldType::Time) {
    setValue(v.toTime());
    return;
  }
  // For a Date column normalize() then strips the time.
  setValue(v.toDateTime());
}

}  // namespace vd
