#pragma once
// Money as the suite keeps it: a 64-bit count of ten-thousandths, parsed from text exactly.
#include <QString>
#include <cstdint>
#include <optional>

namespace vd {

class Currency {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency fromRaw(int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  static constexpr Currency fromUnits(int64_t units) { return fromRaw(units * kScale); }
  // Accepts an optional sign, digits and one '.' or ',' decimal separator (no grouping). Digits past
  // the fourth decimal round half away from zero. Empty or malformed text, or overflow, gives nullopt.
  static std::optional<Currency> parse(QStringView text);
  // Rounds half away from zero at four places; the decimal text of the double decides, so 0.285 stays 0.285.
  static Currency fromDouble(double value);

  constexpr int64_t raw() const { return raw_; }
  double toDouble() const { return static_cast<double>(raw_) / kScale; }
  // Plain text with a dot and the given decimals (0..4), rounded half away from zero: "-1234.50".
  QString toPlain(int decimals = 2) const;
  // Rounded half away from zero to the given decimals (0..4).
  Currency rounded(int decimals) const;
  // Cut (not rounded) to the given decimals (0..4).
  Currency truncated(int decimals) const;

  friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(a.raw_ + b.raw_); }
  friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(a.raw_ - b.raw_); }
  friend constexpr Currency operator-(Currency a) { return fromRaw(-a.raw_); }
  // Product rounded half away from zero to four places.
  friend Currency operator*(Currency a, Currency b);
  friend Currency operator*(Currency a, int64_t n) { return fromRaw(a.raw_ * n); }
  // Quotient rounded half away from zero to four places; division by zero throws std::domain_error.
  friend Currency operator/(Currency a, Currency b);
  Currency& operator+=(Currency o) {
    raw_ += o.raw_;
    return *this;
  }
  Currency& operator-=(Currency o) {
    raw_ -= o.raw_;
    return *this;
  }
  friend constexpr auto operator<=>(Currency, Currency) = default;
  friend constexpr bool operator==(Currency, Currency) = default;

 private:
  int64_t raw_ = 0;
};

}  // namespace vd
