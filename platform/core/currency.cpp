/*
 * Does decimal arithmetic on a 64-bit integer that holds a value to four decimals. Doubles are
 * turned into text and go through parse, so both inputs round alike. Rounding, products and
 * quotients are computed in 128 bits by divRound and narrowed by checked, which throws when the
 * result does not fit.
 */
#include "platform/core/currency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace vd {
namespace {

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// Rounds n / d half away from zero, with d > 0.
__int128 divRound(__int128 n, __int128 d) {
  // Division truncates toward zero: -25 / 10 gives q = -2 and r = -5, and since 2 * 5 >= 10 the
  // result moves to -3.
  __int128 q = n / d, r = n % d;
  if (r < 0) r = -r;
  if (2 * r >= d) q += (n < 0 ? -1 : 1);
  return q;
}

int64_t checked(__int128 v) {
  if (v > INT64_MAX || v < INT64_MIN) throw std::overflow_error("Currency overflow");
  return static_cast<int64_t>(v);
}

}  // namespace

std::optional<Currency> Currency::parse(QStringView text) {
  QStringView t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool neg = false;
  qsizetype i = 0;
  if (t[0] == u'-' || t[0] == u'+') {
    neg = t[0] == u'-';
    ++i;
  }
  __int128 units = 0;
  int64_t frac = 0;
  int fracDigits = 0;
  int nextDigit = -1;  // first digit past the fourth decimal, for rounding
  bool sep = false, any = false;
  for (; i < t.size(); ++i) {
    QChar c = t[i];
    if (c == u'.' || c == u',') {
      if (sep) return std::nullopt;
      sep = true;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    any = true;
    int d = c.unicode() - u'0';
    if (!sep) {
      units = units * 10 + d;
      // Tested after each digit, so a long run of digits cannot overflow the 128-bit accumulator.
      if (units > INT64_MAX / kScale) return std::nullopt;
    } else if (fracDigits < 4) {
      frac = frac * 10 + d;
      ++fracDigits;
    } else if (nextDigit < 0) {
      nextDigit = d;
    }
  }
  if (!any) return std::nullopt;
  // Scales a short fraction up to four digits: "1,5" leaves frac = 5 after one digit, and 5 * 1000
  // gives 5000.
  __int128 raw = units * kScale + frac * kPow10[4 - fracDigits];
  if (nextDigit >= 5) raw += 1;
  if (raw > INT64_MAX) return std::nullopt;
  return fromRaw(static_cast<int64_t>(neg ? -raw : raw));
}

Currency Currency::fromDouble(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 9.2e14) throw std::overflow_error("Currency overflow");
  // The shortest decimal text of the double is what the user saw; round that, not the binary value.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  // Tiny values print with an exponent, which parse rejects: 0.00005 gives "5e-05", is reprinted
  // as "0.000050" and rounds up to 0.0001.
  if (std::strchr(buf, 'e') || std::strchr(buf, 'E')) std::snprintf(buf, sizeof buf, "%.6f", value);
  auto c = parse(QString::fromLatin1(buf));
  return c ? *c : Currency();
}

QString Currency::toPlain(int decimals) const {
  decimals = std::clamp(decimals, 0, 4);
  int64_t r = rounded(decimals).raw_;
  // The sign is taken after rounding, so -0.004 at two decimals prints "0.00" without a minus.
  bool neg = r < 0;
  // Unsigned negation also covers INT64_MIN, whose magnitude does not fit int64_t.
  uint64_t a = neg ? uint64_t(0) - uint64_t(r) : uint64_t(r);
  QString s = QString::number(a / kScale);
  if (decimals > 0) {
    uint64_t f = (a % kScale) / kPow10[4 - decimals];
    s += u'.' + QString::number(f).rightJustified(decimals, u'0');
  }
  return neg && r != 0 ? u'-' + s : s;
}

Currency Currency::rounded(int decimals) const {
  decimals = std::clamp(decimals, 0, 4);
  int64_t step = kPow10[4 - decimals];
  return fromRaw(checked(divRound(raw_, step) * step));
}

Currency Currency::truncated(int decimals) const {
  decimals = std::clamp(decimals, 0, 4);
  int64_t step = kPow10[4 - decimals];
  // Integer division drops digits toward zero, so the result never grows in magnitude and needs no
  // overflow check.
  return fromRaw(raw_ / step * step);
}

Currency operator*(Currency a, Currency b) {
  return Currency::fromRaw(checked(divRound(__int128(a.raw_) * b.raw_, Currency::kScale)));
}

Currency operator/(Currency a, Currency b) {
  if (b.raw_ == 0) throw std::domain_error("Currency division by zero");
  // Scaling before dividing keeps the four decimals of the quotient.
  __int128 n = __int128(a.raw_) * Currency::kScale;
  __int128 d = b.raw_;
  // divRound needs a positive divisor, so the sign moves to the numerator.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return Currency::fromRaw(checked(divRound(n, d)));
}

}  // namespace vd
