/*
 * Tables of inputs and expected results for formatting, parsing and rounding numbers with a
 * decimal comma and thousands points. One rule lies behind many of the cases: a double is first
 * taken as its decimal text of 15 significant digits, and halves in that text are rounded away
 * from zero. roundHalfEven is the exception.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

#include "platform/core/format.h"

using vd::Currency;

namespace {

// One row of the two mask tests below.
struct MaskCase {
  const char16_t* mask;
  double value;
  const char16_t* expected;
};

// A 0 forces a digit, a # shows one only where needed, and a comma turns grouping on wherever it
// stands. The mask never cuts whole digits: 000000 shows 1234567 in full. Literals between digits
// are placed counting from the right, so 00-000 splits 12345 into 12-345. Sections serve positive,
// negative and zero values, and the rounded value counts: 0.001 under 0.00 becomes zero and takes
// the third section, and -0.001 loses its minus.
TEST(FormatFloat, MasksOfTheSuite) {
  const MaskCase cases[] = {
      {u"0.00", 1234.5, u"1234,50"},
      {u",0.00", 1234.5, u"1.234,50"},
      {u",0.00", 1244.5, u"1.244,50"},
      {u",0.00", 1234567.891, u"1.234.567,89"},
      {u",0.00", 123.0, u"123,00"},
      {u",0.00", 0.0, u"0,00"},
      {u",0.00", -1234.5, u"-1.234,50"},
      {u"#0.000", 1.23456, u"1,235"},
      {u"#0.000", 0.5, u"0,500"},
      {u"#0.00", 7.0, u"7,00"},
      {u"#,#0.00", 98765.4, u"98.765,40"},
      {u"#,###,##0.00", 1000000, u"1.000.000,00"},
      {u"###,##0.0000", 12.5, u"12,5000"},
      {u"000000", 123, u"000123"},
      {u"000000", 1234567, u"1234567"},
      {u"000", 7.6, u"008"},
      {u"0000000000.00", 12.3, u"0000000012,30"},
      {u"000.000", 1.5, u"001,500"},
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"#0.", 12.7, u"13"},
      {u"0.##", 1.0, u"1"},
      {u"0.##", 1.5, u"1,5"},
      {u"#", 0.0, u""},
      {u"\"R$ \",0.00", 1234.5, u"R$ 1.234,50"},
      {u"0.00;(0.00)", -3.25, u"(3,25)"},
      {u"0.00;(0.00);\"zero\"", 0.0, u"zero"},
      {u"0.00;(0.00);\"zero\"", 0.001, u"zero"},
      {u"0.00", -0.001, u"0,00"},
      {u"00-000", 12345, u"12-345"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vd::formatFloat(QStringView(c.mask), c.value), QString::fromUtf16(c.expected))
        << "mask " << QString::fromUtf16(c.mask).toStdString() << " value " << c.value;
  }
}

// The carry may run through every digit, as 99.995 to 100,00, while 0.994999 stays below the half
// and gives 0,99.
TEST(FormatFloat, RoundsHalfAwayFromZeroOnTheDecimalText) {
  // Binary doubles that sit just below the half: the 15-digit text decides, not the binary value.
  const MaskCase cases[] = {
      {u"0.00", 1.005, u"1,01"},    {u"0.00", 0.285, u"0,29"},    {u"0.00", 2.675, u"2,68"},
      {u"0.00", -1.005, u"-1,01"},  {u"0.000", 1.0005, u"1,001"}, {u"0.00", 0.125, u"0,13"},
      {u"0.00", 99.995, u"100,00"}, {u"0.00", 0.994999, u"0,99"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vd::formatFloat(QStringView(c.mask), c.value), QString::fromUtf16(c.expected)) << c.value;
}

TEST(FormatFloat, IgnoresTheMachineLocale) {
  const QLocale saved;
  // The default locale belongs to the whole process, and US English swaps the two separators. The
  // checks are EXPECT, not ASSERT, so a failure still reaches the line that restores it.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(vd::formatFloat(u",0.00", 1234.5), QStringLiteral("1.234,50"));
  EXPECT_EQ(vd::floatToStr(0.5), QStringLiteral("0,5"));
  QLocale::setDefault(saved);
}

// Raw values count ten-thousandths: 10050 is 1.0050 and rounds to 1,01, while -10049 stops at
// -1,00. An empty mask drops trailing zeros. INT64_MAX must print all its digits, which a detour
// through double would lose.
TEST(FormatCurr, ExactAmounts) {
  EXPECT_EQ(vd::formatCurr(u",0.00", Currency::fromRaw(12345000)), QStringLiteral("1.234,50"));
  EXPECT_EQ(vd::formatCurr(u"0.00", Currency::fromRaw(10050)), QStringLiteral("1,01"));
  EXPECT_EQ(vd::formatCurr(u"0.00", Currency::fromRaw(-10049)), QStringLiteral("-1,00"));
  EXPECT_EQ(vd::formatCurr(u"", Currency::fromRaw(-12500)), QStringLiteral("-1,25"));
  EXPECT_EQ(vd::currToStrF(Currency::fromRaw(12344999999), 2, true), QStringLiteral("1.234.500,00"));
  const int64_t big = INT64_MAX;
  EXPECT_EQ(vd::formatCurr(u"0.0000", Currency::fromRaw(big)), QStringLiteral("922337203685477,5807"));
}

// The exponent form starts below 0.0001 and at 1e15: 0.0001 and the 15-digit 123456789012345 are
// still written out, 1e-5 and 1e15 are not.
TEST(FloatToStr, GeneralForm) {
  const struct {
    double v;
    const char16_t* s;
  } cases[] = {
      {0, u"0"},
      {3, u"3"},
      {-3, u"-3"},
      {1234.5, u"1234,5"},
      {0.1, u"0,1"},
      {0.0001, u"0,0001"},
      {1e-5, u"1E-5"},
      {1e15, u"1E15"},
      {2.789, u"2,789"},
      {1.0 / 3, u"0,333333333333333"},
      {123456789012345.0, u"123456789012345"},
  };
  for (const auto& c : cases) EXPECT_EQ(vd::floatToStr(c.v), QString::fromUtf16(c.s)) << c.v;
  EXPECT_EQ(vd::floatToStrF(1234.5, 2, true), QStringLiteral("1.234,50"));
  EXPECT_EQ(vd::floatToStrF(1234.5, 0), QStringLiteral("1235"));
}

// The 15-digit text of a double and the double of a rounded text, at the ends of the doubles' range too.
TEST(Rounding, DecimalTextAtTheEndsOfTheRange) {
  // texto is the expected floatToStr result and duasCasas the value rounded to two decimals. For
  // the largest double the 15-digit text rounds up past the range, so reading it back gives
  // infinity. 123456789012345678 comes back as 123456789012346000 because only 15 digits survive.
  const struct {
    double v;
    const char16_t* texto;
    double duasCasas;
  } cases[] = {
      {1e300, u"1E300", 1e300},
      {-1.5e-5, u"-1,5E-5", -0.0},
      {123456789012345678.0, u"1,23456789012346E17", 123456789012346000.0},
      {5e-324, u"4,94065645841247E-324", 0.0},
      {2.2250738585072014e-308, u"2,2250738585072E-308", 0.0},
      {1.7976931348623157e308, u"1,79769313486232E308", std::numeric_limits<double>::infinity()},
      {-1.7976931348623157e308, u"-1,79769313486232E308", -std::numeric_limits<double>::infinity()},
      {0.995, u"0,995", 1.0},
      {-999999999999999.5, u"-1E15", -1e15},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vd::floatToStr(c.v), QString::fromUtf16(c.texto)) << c.v;
    // Equality treats -0.0 and 0.0 as the same, so the sign of a zero is not checked here.
    EXPECT_EQ(vd::roundDecimalText(c.v, 2), c.duasCasas) << c.v;
  }
}

// Only the chosen separator is accepted: 1.5 fails with the default comma and passes when the
// point is given. Thousands points are refused, and so are a lone comma and an exponent without
// digits.
TEST(StrToFloat, CommaDecimals) {
  EXPECT_DOUBLE_EQ(*vd::strToFloat(u"1234,56"), 1234.56);
  EXPECT_DOUBLE_EQ(*vd::strToFloat(u" -12,5 "), -12.5);
  EXPECT_DOUBLE_EQ(*vd::strToFloat(u",5"), 0.5);
  EXPECT_DOUBLE_EQ(*vd::strToFloat(u"1E3"), 1000);
  EXPECT_DOUBLE_EQ(*vd::strToFloat(u"1.5", u'.'), 1.5);
  for (const char16_t* bad : {u"", u"1.234,56", u"1.5", u"abc", u"1,2,3", u"-", u",", u"1E"})
    EXPECT_FALSE(vd::strToFloat(QStringView(bad)).has_value()) << QString::fromUtf16(bad).toStdString();
}

// Leading spaces are accepted but a trailing one is not, unlike in strToFloat. Both $ and 0x
// introduce hexadecimal. The range is exact: -2147483648 passes and 2147483648 gives nullopt.
TEST(StrToInt, WholeNumbers) {
  EXPECT_EQ(*vd::strToInt(u"123"), 123);
  EXPECT_EQ(*vd::strToInt(u"  -42"), -42);
  EXPECT_EQ(*vd::strToInt(u"$FF"), 255);
  EXPECT_EQ(*vd::strToInt(u"0x10"), 16);
  EXPECT_EQ(*vd::strToInt(u"-2147483648"), INT32_MIN);
  EXPECT_EQ(*vd::strToInt64(u"-9223372036854775808"), INT64_MIN);
  for (const char16_t* bad : {u"", u"12 ", u"1,5", u"2147483648", u"abc", u"-", u"9223372036854775808"})
    EXPECT_FALSE(vd::strToInt(QStringView(bad)).has_value()) << QString::fromUtf16(bad).toStdString();
}

// Only exact ties go to the even neighbour: 2.5 gives 2, but 2.51 gives 3. truncateDecimalText
// cuts toward zero, so -2.789 to one decimal is -2.7.
TEST(Rounding, HalfEvenAndDecimalText) {
  const struct {
    double v;
    int64_t r;
  } even[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.51, 3}, {-0.4, 0}};
  for (const auto& c : even) EXPECT_EQ(vd::roundHalfEven(c.v), c.r) << c.v;
  EXPECT_DOUBLE_EQ(vd::roundDecimalText(1.23456, 2), 1.23);
  EXPECT_DOUBLE_EQ(vd::roundDecimalText(1.23456, 3), 1.235);
  EXPECT_DOUBLE_EQ(vd::roundDecimalText(1.005, 2), 1.01);
  EXPECT_DOUBLE_EQ(vd::roundDecimalText(-1.005, 2), -1.01);
  EXPECT_DOUBLE_EQ(vd::truncateDecimalText(2.789, 2), 2.78);
  EXPECT_DOUBLE_EQ(vd::truncateDecimalText(-2.789, 1), -2.7);
  EXPECT_DOUBLE_EQ(vd::truncateDecimalText(0.0099, 2), 0.0);
}

}  // namespace
