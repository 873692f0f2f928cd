// The As* conversions of a field, independent of the engine.
#include <gtest/gtest.h>

#include "platform/data/dberror.h"
#include "platform/data/field.h"

using namespace vd;

namespace {

// Stands in for a dataset by holding one value and ignoring the field index. A test can plant a
// stored value and read it through a Field, or write through the Field and inspect what arrived
// here.
class Buffer : public FieldOwner {
 public:
  QVariant value;
  QVariant fieldValue(int) const override { return value; }
  void setFieldValue(int, const QVariant& v) override { value = v; }
};

ColumnInfo col(FieldType t, int size = 0) {
  ColumnInfo c;
  c.name = "C";
  c.type = t;
  c.size = size;
  return c;
}

}  // namespace

TEST(Field, WritesConvertToTheColumnType) {
  struct Case {
    ColumnInfo column;
    QVariant in;
    QVariant stored;
  };
  // Decimal text is accepted with a comma or a dot, but a number turned into text gets a comma.
  // Dates read day first, so 01/02/2024 is 1 February. Blank text for an integer column becomes
  // null, not zero or an error.
  const Case cases[] = {
      {col(FieldType::String, 3), "abcdef", "abc"},  // cut to the column's width
      {col(FieldType::FixedChar, 5), "ab   ", "ab"},
      {col(FieldType::FixedChar, 5), true, "True"},
      {col(FieldType::FixedChar, 1), false, "F"},
      {col(FieldType::String, 10), 12.5, "12,5"},
      {col(FieldType::Memo), QString(300, u'm'), QString(300, u'm')},
      {col(FieldType::Integer), "12", qlonglong(12)},
      {col(FieldType::Integer), " ", QVariant()},
      {col(FieldType::Integer), 2.5, qlonglong(2)},  // rounds half to even, as the platform did
      {col(FieldType::Float), "1,5", 1.5},
      {col(FieldType::Float), "2.25", 2.25},
      {col(FieldType::Date), "31/12/2023", QDate(2023, 12, 31)},
      {col(FieldType::Date), QDateTime(QDate(2024, 1, 2), QTime(10, 0)), QDate(2024, 1, 2)},
      {col(FieldType::DateTime), "01/02/2024 10:20:30", QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30))},
      {col(FieldType::Time), "08:15", QTime(8, 15)},
      {col(FieldType::Boolean), "False", false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Field::normalize(k.column, k.in), k.stored) << k.in.toString().toStdString();
  }
  // Text with no reading in the column's type must throw: 31/02/2023 has the right shape but names
  // no real day, and "1,2,3" has two decimal commas.
  for (auto [type, text] : {std::pair{FieldType::Integer, "doze"}, std::pair{FieldType::Float, "1,2,3"},
                            std::pair{FieldType::Date, "31/02/2023"}, std::pair{FieldType::Boolean, "Sim"}}) {
    try {
      Field::normalize(col(type), QString(text));
      // Reached only when normalize returned without throwing; the failure is recorded and the
      // remaining cases still run.
      ADD_FAILURE() << text;
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), DbErrorCode::Conversion) << text;
    }
  }
}

TEST(Field, ReadsAsTheFormsExpect) {
  Buffer b;
  Field f(&b, 0, col(FieldType::FixedChar, 5));
  struct Case {
    QVariant stored;
    bool boolean;
  };
  // Empty text and null both read as false, without an error.
  for (const Case& k : {Case{"True", true}, Case{"False", false}, Case{"T", true}, Case{"", false}, Case{{}, false}}) {
    b.value = k.stored;
    EXPECT_EQ(f.asBoolean(), k.boolean) << k.stored.toString().toStdString();
  }
  b.value = "10,255";
  // The raw value counts ten-thousandths: 10.255 * 10000 = 102550.
  EXPECT_EQ(f.asCurrency(), Currency::fromRaw(102550));
  EXPECT_DOUBLE_EQ(f.asFloat(), 10.255);
  b.value = "abc";
  EXPECT_THROW(f.asInteger(), DbError);
  // Null reads as an empty or zero value in each conversion below, whereas the unreadable "abc"
  // above throws.
  b.value = QVariant();
  EXPECT_TRUE(f.isNull());
  EXPECT_EQ(f.asString(), "");
  EXPECT_EQ(f.asInteger(), 0);
  EXPECT_FALSE(f.asDateTime().isValid());
  EXPECT_TRUE(f.asTDateTime().isEmpty());

  Field d(&b, 0, col(FieldType::DateTime));
  // A time of exactly midnight is left out of the text.
  b.value = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
  EXPECT_EQ(d.asString(), "05/03/2024");
  b.value = QDateTime(QDate(2024, 3, 5), QTime(14, 2, 9));
  EXPECT_EQ(d.asString(), "05/03/2024 14:02:09");
  EXPECT_EQ(d.asTDateTime(), TDateTime::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 2, 9))));

  Field n(&b, 0, col(FieldType::Float));
  // Day zero is 30 December 1899, so 1 January 1900 is stored as 2.0.
  n.setAsTDateTime(TDateTime::fromDate(QDate(1900, 1, 1)));
  EXPECT_DOUBLE_EQ(b.value.toDouble(), 2.0);
  n.setAsCurrency(Currency::fromRaw(12345));
  EXPECT_EQ(n.asString(), "1,2345");
  // Empty text clears a numeric field to null.
  n.setAsString("");
  EXPECT_TRUE(n.isNull());
}
