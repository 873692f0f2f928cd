/*
 * Turns numbers into text and text into numbers, rounding on decimal digits instead of binary
 * fractions. For masked output a double or a Currency becomes a Dec, roundDec cuts it to the
 * places the chosen mask section has, and render lays its digits out along that section.
 * Fixed-decimals output builds a mask and takes the same path, while floatToStr writes its digits
 * without one. The parsing functions give nullopt for text that does not fit.
 */
#include "platform/core/format.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace vd {
namespace {

// A decimal number as 0.DIGITS x 10^exp; digits carry no leading or trailing zeros, empty means zero.
struct Dec {
  bool negative = false;
  std::string digits;
  // 12.5 is digits "125" with exp 2, and 0.05 is digits "5" with exp -1.
  int exp = 0;
  bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Dec& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
}

// 15 significant digits: the precision the suite's number texts were always made with.
Dec decFromDouble(double v) {
  Dec d;
  if (v == 0 || !std::isfinite(v)) return d;
  d.negative = v < 0;
  // "d.dddddddddddddde+XX" as printf's "%.14e" writes it in the C locale, whatever the process's locale.
  char buf[64];
  const char* fim = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14).ptr;
  const char* e = std::find(static_cast<const char*>(buf), fim, 'e');
  d.digits.reserve(15);
  for (const char* c = buf; c < e; ++c)
    if (*c != '.') d.digits.push_back(*c);
  const char* x = e + 1;
  if (x < fim && *x == '+') ++x;
  int ex = 0;
  std::from_chars(x, fim, ex);
  // The scientific form has one digit before the point and Dec has none, so 1.5e+03 becomes 0.15
  // with exp 4.
  d.exp = ex + 1;
  size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  d.exp -= static_cast<int>(lead);
  stripTrailingZeros(d);
  return d;
}

Dec decFromCurrency(Currency c) {
  Dec d;
  int64_t raw = c.raw();
  if (raw == 0) return d;
  d.negative = raw < 0;
  // Negating as unsigned also gives the right magnitude for INT64_MIN, where -raw would overflow.
  const uint64_t mag = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
  d.digits = std::to_string(mag);
  // The last four digits of the raw count are decimals: 12.5 is 125000, six digits, so exp is 2.
  d.exp = static_cast<int>(d.digits.size()) - 4;
  stripTrailingZeros(d);
  return d;
}

// Half away from zero on the decimal digits, keeping `decimals` places after the point.
Dec roundDec(Dec d, int decimals) {
  if (d.isZero()) return d;
  // keep counts the leading digits that stay. For 1.005 at two decimals the digits are "1005" and
  // exp is 1, so keep is 3 and the 5 after them turns "100" into "101", giving 1.01.
  const int keep = d.exp + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return d;
  // Below zero the value is too small to round up. Zero has to go on: 0.006 at two decimals has
  // keep 0 and still becomes 0.01.
  if (keep < 0) return Dec{};
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    // No digit is left to raise, because keep was 0 or all were nines: 9.99 at one decimal loses
    // both nines and becomes "1" with exp 2, which is 10.
    if (d.digits.empty()) {
      d.digits.assign(1, '1');
      d.exp += 1;
    } else {
      d.digits.back() = static_cast<char>(d.digits.back() + 1);
    }
  }
  stripTrailingZeros(d);
  return d;
}

Dec truncDec(Dec d, int decimals) {
  if (d.isZero()) return d;
  const int keep = d.exp + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return d;
  if (keep <= 0) return Dec{};
  d.digits.resize(keep);
  stripTrailingZeros(d);
  return d;
}

// Empty for values below one. The zeros that Dec strips come back through resize: 1200 is digits
// "12" with exp 4.
std::string integerDigits(const Dec& d) {
  if (d.exp <= 0) return {};
  std::string s = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.exp));
  s.resize(d.exp, '0');
  return s;
}

char fractionDigit(const Dec& d, int i) {
  const int idx = d.exp + i;
  if (idx < 0 || idx >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[idx];
}

double decToDouble(const Dec& d) {
  if (d.isZero()) return 0.0;
  // The nearest double of the decimal text, read without the locale; a text beyond the doubles' range takes
  // the general reader's answer.
  std::string t = d.negative ? "-0." : "0.";
  t += d.digits;
  t += 'e';
  t += std::to_string(d.exp);
  double r = 0;
  if (const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), r);
      erro == std::errc() && fim == t.data() + t.size())
    return r;
  QString s = QStringLiteral("%1.%2e%3")
                  .arg(d.negative ? QStringLiteral("-0") : QStringLiteral("0"))
                  .arg(QString::fromStdString(d.digits))
                  .arg(d.exp);
  return s.toDouble();
}

// Quotes stay in the sections because analyse and render have to recognise quoted text again.
std::vector<QString> splitSections(QStringView mask) {
  std::vector<QString> out(1);
  QChar quote;
  for (QChar c : mask) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      out.back().append(c);
    } else if (c == u'"' || c == u'\'') {
      quote = c;
      out.back().append(c);
    } else if (c == u';') {
      out.emplace_back();
    } else {
      out.back().append(c);
    }
  }
  return out;
}

// What a section asks for: "#,##0.00" gives four integer placeholders, at least one integer digit,
// two decimal placeholders, at least two decimals, and grouping.
struct MaskInfo {
  int intPlaceholders = 0;
  int minIntDigits = 0;
  int decPlaceholders = 0;
  int minDecimals = 0;
  bool grouping = false;
};

MaskInfo analyse(const QString& sec) {
  MaskInfo m;
  QChar quote;
  bool afterPoint = false;
  bool zeroSeen = false;
  for (QChar c : sec) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      m.grouping = true;
    } else if (c == u'0' || c == u'#') {
      if (afterPoint) {
        ++m.decPlaceholders;
        // A '0' makes the decimals before it required as well: "0.0#0#" needs three.
        if (c == u'0') m.minDecimals = m.decPlaceholders;
      } else {
        ++m.intPlaceholders;
        if (c == u'0') zeroSeen = true;
        if (zeroSeen) ++m.minIntDigits;
      }
    }
  }
  return m;
}

// Expects a value already rounded to the section's decimal placeholders, since digits past them
// are not printed.
QString render(const QString& sec, const Dec& value, bool showSign, NumberSeparators seps) {
  const MaskInfo m = analyse(sec);
  std::string ints = integerDigits(value);
  if (static_cast<int>(ints.size()) < m.minIntDigits) ints.insert(0, m.minIntDigits - ints.size(), '0');
  const int total = static_cast<int>(ints.size());
  int lastNonZero = 0;
  for (int i = 0; i < m.decPlaceholders; ++i)
    if (fractionDigit(value, i) != '0') lastNonZero = i + 1;
  const int decimalsShown = std::max(m.minDecimals, lastNonZero);

  QString out;
  if (showSign) out.append(u'-');
  auto emitInt = [&](int j) {
    out.append(QChar(ints[j]));
    const int remaining = total - 1 - j;
    if (m.grouping && remaining > 0 && remaining % 3 == 0) out.append(seps.thousands);
  };
  QChar quote;
  bool afterPoint = false;
  bool intsStarted = false;
  int intIndex = 0;
  int decIndex = 0;
  // For a mask such as ".00" with no integer placeholder before the point: 12.5 still prints as
  // "12,50".
  auto emitAllInts = [&]() {
    for (int j = 0; j < total; ++j) emitInt(j);
    intsStarted = true;
    intIndex = m.intPlaceholders;
  };
  for (QChar c : sec) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out.append(c);
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'.') {
      if (afterPoint) continue;
      if (!intsStarted) emitAllInts();
      afterPoint = true;
      if (decimalsShown > 0) out.append(seps.decimal);
    } else if (c == u',') {
      // grouping switch only
    } else if (c == u'0' || c == u'#') {
      if (afterPoint) {
        if (decIndex < decimalsShown) out.append(QChar(fractionDigit(value, decIndex)));
        ++decIndex;
      } else {
        if (!intsStarted) {
          intsStarted = true;
          // Digits without a placeholder of their own all go out at the first one: 12345 with
          // "00-00" gives "123-45".
          for (int j = 0; j < total - m.intPlaceholders; ++j) emitInt(j);
        }
        const int j = total - m.intPlaceholders + intIndex;
        // A negative j is a '#' with no digit for it, and prints nothing.
        if (j >= 0) emitInt(j);
        ++intIndex;
      }
    } else {
      out.append(c);
    }
  }
  return out;
}

QString formatDec(QStringView mask, Dec value, NumberSeparators seps) {
  const std::vector<QString> secs = splitSections(mask);
  auto section = [&](size_t i) -> QString { return i < secs.size() ? secs[i] : QString(); };
  size_t idx = value.isZero() ? 2 : (value.negative ? 1 : 0);
  // An empty or absent section falls back to the first, and only there does a negative value get a
  // minus sign.
  if (section(idx).isEmpty()) idx = 0;
  bool sign = value.negative && idx == 0;
  QString sec = section(idx);
  Dec rounded = roundDec(value, analyse(sec).decPlaceholders);
  // Rounding can turn a negative value into zero after its section was chosen: -0.001 with
  // "0.00;(0.00);-" moves on to the third section and prints "-", but with no third section it
  // prints "(0,00)".
  if (rounded.isZero()) {
    sign = false;
    if (idx != 2 && !section(2).isEmpty()) {
      idx = 2;
      sec = section(2);
    }
  }
  return render(sec, rounded, sign, seps);
}

QString nonFinite(double v) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString fixedText(const Dec& d, int decimals, bool grouped, NumberSeparators seps) {
  QString mask = grouped ? QStringLiteral(",0") : QStringLiteral("0");
  if (decimals > 0) mask += u'.' + QString(decimals, u'0');
  return formatDec(mask, d, seps);
}

}  // namespace

QString formatFloat(QStringView mask, double value, NumberSeparators seps) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (mask.trimmed().isEmpty()) return floatToStr(value, seps);
  return formatDec(mask, decFromDouble(value), seps);
}

QString formatCurr(QStringView mask, Currency value, NumberSeparators seps) {
  // Currency holds four decimals, so this mask rounds nothing away.
  if (mask.trimmed().isEmpty()) return formatDec(u"0.####", decFromCurrency(value), seps);
  return formatDec(mask, decFromCurrency(value), seps);
}

QString floatToStr(double value, NumberSeparators seps) {
  if (!std::isfinite(value)) return nonFinite(value);
  const Dec d = decFromDouble(value);
  if (d.isZero()) return QStringLiteral("0");
  QString out;
  if (d.negative) out.append(u'-');
  // exp is the number of integer digits when positive. 0.0001 has exp -3 and stays plain; 0.00001
  // has exp -4 and becomes "1E-5".
  if (d.exp > 15 || d.exp < -3) {
    out.append(QChar(d.digits[0]));
    if (d.digits.size() > 1) {
      out.append(seps.decimal);
      out.append(QString::fromStdString(d.digits.substr(1)));
    }
    out.append(u'E');
    out.append(QString::number(d.exp - 1));
    return out;
  }
  std::string ints = integerDigits(d);
  out.append(ints.empty() ? QStringLiteral("0") : QString::fromStdString(ints));
  const int fracLen = static_cast<int>(d.digits.size()) - d.exp;
  if (fracLen > 0) {
    out.append(seps.decimal);
    for (int i = 0; i < fracLen; ++i) out.append(QChar(fractionDigit(d, i)));
  }
  return out;
}

QString floatToStrF(double value, int decimals, bool grouped, NumberSeparators seps) {
  if (!std::isfinite(value)) return nonFinite(value);
  return fixedText(decFromDouble(value), decimals, grouped, seps);
}

QString currToStrF(Currency value, int decimals, bool grouped, NumberSeparators seps) {
  return fixedText(decFromCurrency(value), decimals, grouped, seps);
}

std::optional<double> strToFloat(QStringView text, QChar decimalSeparator) {
  QStringView t = text.trimmed();
  QString plain;
  int i = 0;
  const int n = static_cast<int>(t.size());
  if (i < n && (t[i] == u'+' || t[i] == u'-')) plain.append(t[i++]);
  int digits = 0;
  // isDigit also accepts digits of other scripts, so the code point is held to ASCII.
  while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
    plain.append(t[i++]);
    ++digits;
  }
  if (i < n && t[i] == decimalSeparator) {
    plain.append(u'.');
    ++i;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
      plain.append(t[i++]);
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (t[i] == u'e' || t[i] == u'E')) {
    plain.append(u'e');
    ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) plain.append(t[i++]);
    int expDigits = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
      plain.append(t[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
  }
  // Anything left over refuses the whole text, so with a comma separator "1.234,50" fails at its
  // dot.
  if (i != n) return std::nullopt;
  bool ok = false;
  const double v = QLocale::c().toDouble(plain, &ok);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<int64_t> strToInt64(QStringView text) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n && text[i] == u' ') ++i;
  bool neg = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) neg = text[i++] == u'-';
  int base = 10;
  if (i < n && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return std::nullopt;
  unsigned __int128 acc = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    int dv;
    if (c >= u'0' && c <= u'9')
      dv = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      dv = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      dv = c - u'A' + 10;
    else
      return std::nullopt;
    acc = acc * base + dv;
    // Tested at each digit, so acc stays far below the 128-bit limit. One more than INT64_MAX
    // passes here because it is valid after a minus sign.
    if (acc > (static_cast<unsigned __int128>(INT64_MAX) + 1)) return std::nullopt;
  }
  if (!neg && acc > static_cast<unsigned __int128>(INT64_MAX)) return std::nullopt;
  // Subtracting one first lets 2^63 reach INT64_MIN without overflow. For "-0" the unsigned acc -
  // 1 wraps and casts to -1, and the result is still 0.
  return neg ? -static_cast<int64_t>(acc - 1) - 1 : static_cast<int64_t>(acc);
}

// Hexadecimal does not wrap to negative: "$FFFFFFFF" is 4294967295 and gives nullopt.
std::optional<int32_t> strToInt(QStringView text) {
  const auto v = strToInt64(text);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*v);
}

// Starting from floor makes ties work below zero too: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
// The value has to be finite and fit int64_t.
int64_t roundHalfEven(double value) {
  const double f = std::floor(value);
  const double diff = value - f;
  double r;
  if (diff > 0.5)
    r = f + 1;
  else if (diff < 0.5)
    r = f;
  else
    r = std::fmod(f, 2.0) == 0 ? f : f + 1;
  return static_cast<int64_t>(r);
}

// A negative count rounds left of the point: 1250 at -2 gives 1300. NaN and infinities come back
// unchanged.
double roundDecimalText(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  return decToDouble(roundDec(decFromDouble(value), decimals));
}

// Works on the text because 0.29 * 100 is slightly under 29 in binary, where a plain cut would
// give 0.28.
double truncateDecimalText(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  return decToDouble(truncDec(decFromDouble(value), decimals));
}

}  // namespace vd
