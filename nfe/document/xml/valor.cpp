/*
 * Turns the one value a field holds into the form the caller asks for. Each method tests the
 * variant's alternatives in turn and its last line serves what is left, so a new alternative needs
 * a look at all five.
 */
#include "nfe/document/xml/valor.h"

#include "nfe/document/xml/auxiliar.h"

namespace vd::nfe {

QString Valor::toString() const {
  if (auto s = std::get_if<QString>(&v_)) return *s;
  if (auto i = std::get_if<qint64>(&v_)) return QString::number(*i);
  if (auto d = std::get_if<double>(&v_)) return QString::number(*d, 'g', 15);
  if (auto c = std::get_if<Currency>(&v_)) {
    // Four decimals are written and then trimmed: 12.5000 gives 12.5, and 100.0000 gives 100
    // because the point stops the loop before the zeros of the whole part.
    QString t = c->toPlain(4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t;
  }
  auto dt = std::get<TDateTime>(v_);
  return DateTimeTodh(dt);
}

qint64 Valor::toInt() const {
  if (auto i = std::get_if<qint64>(&v_)) return *i;
  if (auto d = std::get_if<double>(&v_)) return static_cast<qint64>(*d);
  // Integer division cuts toward zero: 12.99 gives 12.
  if (auto c = std::get_if<Currency>(&v_)) return c->raw() / Currency::kScale;
  if (auto s = std::get_if<QString>(&v_)) {
    bool ok = false;
    // Text must be a whole number: "12.5" fails here and gives 0, not 12.
    qint64 v = s->trimmed().toLongLong(&ok);
    return ok ? v : 0;
  }
  return static_cast<qint64>(std::get<TDateTime>(v_).value);
}

double Valor::toDouble() const {
  if (auto d = std::get_if<double>(&v_)) return *d;
  if (auto i = std::get_if<qint64>(&v_)) return static_cast<double>(*i);
  if (auto c = std::get_if<Currency>(&v_)) return c->toDouble();
  if (auto s = std::get_if<QString>(&v_)) return LerDouble(*s).value_or(0);
  return std::get<TDateTime>(v_).value;
}

Currency Valor::toCurrency() const {
  if (auto c = std::get_if<Currency>(&v_)) return *c;
  if (auto i = std::get_if<qint64>(&v_)) return Currency::fromUnits(*i);
  if (auto d = std::get_if<double>(&v_)) return Currency::fromDouble(*d);
  if (auto s = std::get_if<QString>(&v_)) return LerCurrency(*s).value_or(Currency());
  return Currency::fromDouble(std::get<TDateTime>(v_).value);
}

TDateTime Valor::toDateTime() const {
  if (auto d = std::get_if<TDateTime>(&v_)) return *d;
  if (auto f = std::get_if<double>(&v_)) return TDateTime{*f};
  if (auto i = std::get_if<qint64>(&v_)) return TDateTime{double(*i)};
  // Text and exact amounts have no date reading and give a default TDateTime.
  return {};
}

}  // namespace vd::nfe
