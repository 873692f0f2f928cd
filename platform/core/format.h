#pragma once
// Number formatting and parsing with the rules the suite's stored texts and printouts were made with:
// comma decimals and dot grouping whatever the machine's locale, masks of the form ",0.00", "#0.000",
// "000000", rounding half away from zero on the number's decimal text.
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/core/currency.h"

namespace vd {

struct NumberSeparators {
  QChar decimal = u',';
  QChar thousands = u'.';
};

// Formats a value with a mask: '0' digit (always shown), '#' digit (shown when significant), '.' marks
// the decimal point, a ',' anywhere before it turns grouping on, text in '"' or '\'' quotes and every
// other character is copied. Up to three sections separated by ';': positive, negative (shown without
// a sign), zero. The double is taken as its 15-significant-digit decimal text and rounded half away
// from zero on that text, so 1.005 with "0.00" gives "1,01". A value that rounds to zero shows no sign.
QString formatFloat(QStringView mask, double value, NumberSeparators seps = {});
// The same for an exact amount: no binary fraction ever enters the rounding.
QString formatCurr(QStringView mask, Currency value, NumberSeparators seps = {});

// General number text: up to 15 significant digits, no trailing zeros, comma decimals ("1234,5", "0,1",
// "-3"); exponent form ("1E15", "1E-5") only for very large or very small values.
QString floatToStr(double value, NumberSeparators seps = {});
// Fixed text with the given decimals (rounded half away from zero on the decimal text), optionally
// grouped: floatToStrF(1234.5, 2, true) -> "1.234,50".
QString floatToStrF(double value, int decimals, bool grouped = false, NumberSeparators seps = {});
QString currToStrF(Currency value, int decimals, bool grouped = false, NumberSeparators seps = {});

// Reads a decimal number with the given decimal separator (comma by default): optional blanks around,
// sign, digits, one separator, an optional exponent. No grouping. nullopt when not a number.
std::optional<double> strToFloat(QStringView text, QChar decimalSeparator = u',');
// Reads a 32-bit whole number: leading blanks, sign, decimal digits or "$"/"0x" hexadecimal.
// nullopt when not a number or out of range.
std::optional<int32_t> strToInt(QStringView text);
std::optional<int64_t> strToInt64(QStringView text);

// Rounds to a whole number with ties to even (the classic Round of the suite's language).
int64_t roundHalfEven(double value);
// Rounds to the given decimals half away from zero on the 15-digit decimal text of the value:
// what formatting with "0.00" and reading the text back gives.
double roundDecimalText(double value, int decimals);
// Cuts (no rounding) after the given decimals on the 15-digit decimal text of the value.
double truncateDecimalText(double value, int decimals);

}  // namespace vd
