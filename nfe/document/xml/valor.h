#pragma once
// A field value as the writer takes it and the reader gives it back: text, whole number, floating
// value, exact amount or date-time.
#include <QString>
#include <variant>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"

namespace vd::nfe {

// Kinds of simple XML value; the ordinals are fixed.
enum TTipoDadoCampo {
  tdcTexto = 0,
  tdcInteiro = 1,
  tdcData = 2,
  tdcDataHora = 3,
  tdcDigitos = 4,
  tdcDecimal2 = 5,
  tdcDecimal3 = 6,
  tdcDecimal4 = 7,
  tdcDecimal10 = 8,
  tdcHora = 9,
  tdcDecimal6 = 10,
  tdcDataCompacta = 11,
  tdcHoraCompacta = 12,
  tdcDataDMA = 13
};

class Valor {
 public:
  Valor() : v_(QString()) {}
  Valor(const QString& s) : v_(s) {}
  Valor(const char* s) : v_(QString::fromUtf8(s)) {}
  Valor(int i) : v_(qint64(i)) {}
  Valor(qint64 i) : v_(i) {}
  Valor(double d) : v_(d) {}
  Valor(Currency c) : v_(c) {}
  Valor(TDateTime d) : v_(d) {}

  bool ehTexto() const { return std::holds_alternative<QString>(v_); }
  bool ehInteiro() const { return std::holds_alternative<qint64>(v_); }
  bool ehDouble() const { return std::holds_alternative<double>(v_); }
  bool ehCurrency() const { return std::holds_alternative<Currency>(v_); }
  bool ehData() const { return std::holds_alternative<TDateTime>(v_); }

  QString toString() const;
  qint64 toInt() const;
  double toDouble() const;
  Currency toCurrency() const;
  TDateTime toDateTime() const;

 private:
  std::variant<QString, qint64, double, Currency, TDateTime> v_;
};

}  // namespace vd::nfe
