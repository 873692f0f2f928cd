/*
 * Checks Currency as a fixed-point amount: an int64_t counting ten-thousandths, so 12,5 is raw
 * 125000. Parsing, rounding, conversion from double and arithmetic are compared through raw, which
 * keeps the expectations exact.
 */
#include <gtest/gtest.h>

#include "platform/core/currency.h"

using vd::Currency;

// The fifth decimal decides the last kept one: 0.00005 gives 1 and 0.00004 gives 0. Comma and
// point both serve as the decimal separator, but only one may appear, so 1.000,00 is refused and
// not read as a thousand. Values beyond the int64_t range give nullopt.
TEST(Currency, ParsesDecimalTextExactly) {
  struct Case {
    const char* text;
    std::optional<int64_t> raw;
  } cases[] = {
      {"0", 0},
      {"12,5", 125000},
      {"12.5", 125000},
      {"-0,01", -100},
      {"1234.5678", 12345678},
      {"0.00005", 1},
      {"0.00004", 0},
      {"-0.00005", -1},
      {"+3", 30000},
      {" 7,10 ", 71000},
      {"", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1.000,00", std::nullopt},
      {"abc", std::nullopt},
      {"-", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = Currency::parse(QString::fromLatin1(c.text));
    // Presence is compared first and ends the test on a mismatch, so c.raw is dereferenced only
    // when it holds a value.
    ASSERT_EQ(got.has_value(), c.raw.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->raw(), *c.raw) << c.text;
    }
  }
}

// The result of rounded keeps the four-decimal scale: 12350 is 1.2350 and becomes 12400, shown as
// 1.24. An amount that rounds to zero loses its sign, so -49 prints 0.00.
TEST(Currency, RoundsHalfAwayFromZero) {
  struct Case {
    int64_t raw;
    int decimals;
    int64_t rounded;
    const char* plain;
  } cases[] = {
      {12345, 2, 12300, "1.23"},    {12350, 2, 12400, "1.24"},
      {-12350, 2, -12400, "-1.24"}, {5000, 0, 10000, "1"},
      {-5000, 0, -10000, "-1"},     {49, 2, 0, "0.00"},
      {-49, 2, 0, "0.00"},          {12345678, 4, 12345678, "1234.5678"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Currency::fromRaw(c.raw).rounded(c.decimals).raw(), c.rounded);
    EXPECT_EQ(Currency::fromRaw(c.raw).toPlain(c.decimals), QString::fromLatin1(c.plain));
  }
  // Truncation goes toward zero: -1.2399 becomes -1.23, where rounding would give -1.24.
  EXPECT_EQ(Currency::fromRaw(-12399).truncated(2).raw(), -12300);
}

TEST(Currency, FromDoubleUsesTheDecimalTextNotTheBinaryValue) {
  // 0.285 is 0.28499999... in binary; a cashier typed 0.285.
  EXPECT_EQ(Currency::fromDouble(0.285).rounded(2).raw(), 2900);
  EXPECT_EQ(Currency::fromDouble(1.005).rounded(2).raw(), 10100);
  EXPECT_EQ(Currency::fromDouble(-2.5).raw(), -25000);
  EXPECT_EQ(Currency::fromDouble(1e-7).raw(), 0);
  EXPECT_THROW(Currency::fromDouble(1e300), std::overflow_error);
}

TEST(Currency, ArithmeticRoundsProductsAndQuotients) {
  auto price = *Currency::parse(u"3,33");
  auto qty = *Currency::parse(u"0,125");
  EXPECT_EQ((price * qty).raw(), 4163);  // 0.41625 -> 0.4163
  // Quotients are rounded to four decimals: 10/3 ends at 3.3333, while 2/3 goes up to 0.6667.
  EXPECT_EQ((Currency::fromUnits(10) / Currency::fromUnits(3)).raw(), 33333);
  EXPECT_EQ((Currency::fromUnits(-10) / Currency::fromUnits(3)).raw(), -33333);
  EXPECT_EQ((Currency::fromUnits(2) / Currency::fromUnits(3)).raw(), 6667);
  EXPECT_THROW(Currency::fromUnits(1) / Currency(), std::domain_error);
  EXPECT_LT(Currency::fromRaw(1), Currency::fromRaw(2));
}
