// The text and number routines every script has. None of them reaches a file, a process, the network
// or a database.
#include <cmath>

#include "platform/core/format.h"
#include "platform/script/script_p.h"

namespace vd::script::detail {

// Scripts know two kinds of number, LongLong and Double. A QVariant holding a plain int is
// neither, which is why the routines below cast their results to qlonglong.
bool isNumber(const QVariant& v) {
  return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
}
bool isText(const QVariant& v) {
  return v.typeId() == QMetaType::QString;
}

// Takes integers too, while asInt refuses every Double, even 2.0.
double asFloat(const QVariant& v) {
  if (!isNumber(v)) throw HostError(QStringLiteral("Esperado um número"));
  return v.toDouble();
}
qlonglong asInt(const QVariant& v) {
  if (v.typeId() != QMetaType::LongLong) throw HostError(QStringLiteral("Esperado um número inteiro"));
  return v.toLongLong();
}
QString asText(const QVariant& v) {
  if (!isText(v)) throw HostError(QStringLiteral("Esperado um texto"));
  return v.toString();
}
bool asBool(const QVariant& v) {
  if (v.typeId() != QMetaType::Bool) throw HostError(QStringLiteral("Esperado um valor Boolean"));
  return v.toBool();
}

// A text of exactly textLength characters still passes.
QVariant checkedText(QString s, const Limits& limits) {
  if (s.size() > limits.textLength) throw HostError(QStringLiteral("Texto longo demais"));
  return s;
}

// A Variant starts as an empty text rather than as a null QVariant, so asText accepts it before
// the first assignment.
QVariant defaultValue(Type t) {
  switch (t) {
    case Type::Int:
      return qlonglong(0);
    case Type::Float:
      return 0.0;
    case Type::Str:
      return QString();
    case Type::Bool:
      return false;
    case Type::Variant:
      return QString();
  }
  return {};
}

// The only conversion is from integer to Float: 3 becomes 3.0, but 3.0 is refused for an Int.
// Variant takes the value with the type it has, and text is never turned into a number or back.
QVariant coerce(Type t, const QVariant& v) {
  switch (t) {
    case Type::Variant:
      return v;
    case Type::Int:
      if (v.typeId() == QMetaType::LongLong) return v;
      break;
    case Type::Float:
      if (isNumber(v)) return v.toDouble();
      break;
    case Type::Str:
      if (isText(v)) return v;
      break;
    case Type::Bool:
      if (v.typeId() == QMetaType::Bool) return v;
      break;
  }
  throw HostError(QStringLiteral("Tipos incompatíveis"));
}

namespace {

using Args = QVariantList;

QVariant length(const Args& a, const Limits&) {
  return qlonglong(asText(a[0]).size());
}
QVariant copy(const Args& a, const Limits&) {
  const QString s = asText(a[0]);
  // Positions count from 1, and a start below 1 is raised to 1 without shortening n, so
  // copy('abc', 0, 2) gives 'ab'. A count past the end is cut: copy('abcd', 3, 10) gives 'cd'.
  const qlonglong inicio = std::max<qlonglong>(asInt(a[1]), 1), n = asInt(a[2]);
  if (n <= 0 || inicio > s.size()) return QString();
  return s.mid(inicio - 1, std::min<qlonglong>(n, s.size()));
}
QVariant pos(const Args& a, const Limits&) {
  // The first argument is sought in the second. indexOf counts from 0 and gives -1 for no match,
  // so adding 1 yields positions from 1, and 0 for not found.
  return qlonglong(asText(a[1]).indexOf(asText(a[0])) + 1);
}
QVariant upperCase(const Args& a, const Limits&) {
  return asText(a[0]).toUpper();
}
QVariant lowerCase(const Args& a, const Limits&) {
  return asText(a[0]).toLower();
}
QVariant trim(const Args& a, const Limits&) {
  return asText(a[0]).trimmed();
}
QVariant trimLeft(const Args& a, const Limits&) {
  QString s = asText(a[0]);
  qsizetype i = 0;
  while (i < s.size() && s[i].isSpace()) ++i;
  return s.mid(i);
}
QVariant trimRight(const Args& a, const Limits&) {
  QString s = asText(a[0]);
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].isSpace()) --n;
  return s.left(n);
}
QVariant intToStr(const Args& a, const Limits&) {
  return QString::number(asInt(a[0]));
}
QVariant floatToStr(const Args& a, const Limits&) {
  return vd::floatToStr(asFloat(a[0]));
}
QVariant strToInt(const Args& a, const Limits&) {
  const auto v = vd::strToInt64(asText(a[0]));
  if (v) return qlonglong(*v);
  // Serves both strtoint and strtointdef: the second argument is present only for the latter. It
  // is looked at only when the text can't be read, so a default of the wrong type goes unnoticed
  // until then.
  if (a.size() > 1) return asInt(a[1]);
  throw HostError(u'\'' + asText(a[0]) + QStringLiteral("' não é um número inteiro"));
}
QVariant strToFloat(const Args& a, const Limits&) {
  const auto v = vd::strToFloat(asText(a[0]));
  if (v) return *v;
  // As in strToInt, but the default passes through asFloat, so an integer default of 1 comes back
  // as 1.0.
  if (a.size() > 1) return asFloat(a[1]);
  throw HostError(u'\'' + asText(a[0]) + QStringLiteral("' não é um número"));
}
QVariant formatFloat(const Args& a, const Limits&) {
  return vd::formatFloat(asText(a[0]), asFloat(a[1]));
}
QVariant chr(const Args& a, const Limits&) {
  const qlonglong c = asInt(a[0]);
  if (c < 0 || c > 255) throw HostError(QStringLiteral("Código de caractere inválido"));
  // The code is taken as a Unicode value, so 0 to 255 cover U+0000 to U+00FF. ord can return more
  // than chr accepts: it gives 8364 for the euro sign.
  return QString(QChar(char16_t(c)));
}
QVariant ord(const Args& a, const Limits&) {
  const QString s = asText(a[0]);
  // size() counts UTF-16 units, so a character that needs two of them, such as an emoji, is
  // refused.
  if (s.size() != 1) throw HostError(QStringLiteral("Ord espera um caractere"));
  return qlonglong(s[0].unicode());
}
QVariant stringOfChar(const Args& a, const Limits& limits) {
  const QString c = asText(a[0]);
  const qlonglong n = asInt(a[1]);
  if (c.size() != 1) throw HostError(QStringLiteral("StringOfChar espera um caractere"));
  // Checked before the text is built, so a huge n costs no memory.
  if (n > limits.textLength) throw HostError(QStringLiteral("Texto longo demais"));
  return n <= 0 ? QString() : QString(n, c[0]);
}
QVariant roundFn(const Args& a, const Limits&) {
  const double x = asFloat(a[0]);
  // The limit lies just under 2^63, about 9.22e18, because casting a larger double to qlonglong is
  // undefined.
  if (std::fabs(x) > 9e18) throw HostError(QStringLiteral("Estouro de número inteiro"));
  return qlonglong(vd::roundHalfEven(x));
}
QVariant truncFn(const Args& a, const Limits&) {
  const double x = asFloat(a[0]);
  if (std::fabs(x) > 9e18) throw HostError(QStringLiteral("Estouro de número inteiro"));
  // Cuts toward zero, so -2.7 gives -2.
  return qlonglong(std::trunc(x));
}
QVariant absFn(const Args& a, const Limits&) {
  // An integer stays an integer: abs(-3) is 3, not 3.0, and can still be passed where asInt is
  // used.
  if (a[0].typeId() == QMetaType::LongLong) return std::abs(a[0].toLongLong());
  return std::fabs(asFloat(a[0]));
}
// Text padded with blanks on the right (or cut) to exactly n characters.
QVariant padRight(const Args& a, const Limits& limits) {
  const qlonglong n = asInt(a[1]);
  if (n > limits.textLength) throw HostError(QStringLiteral("Texto longo demais"));
  // With n = 4, 'ab' gains two blanks and 'abcdef' becomes 'abcd'. A negative n counts as 0 and
  // gives an empty text.
  return asText(a[0]).leftJustified(std::max<qlonglong>(n, 0), u' ', true);
}
// Text preceded by blanks up to n characters; a longer text is kept whole.
QVariant padLeft(const Args& a, const Limits& limits) {
  const qlonglong n = asInt(a[1]);
  if (n > limits.textLength) throw HostError(QStringLiteral("Texto longo demais"));
  // The last argument turns cutting off, unlike in padRight, so n = 4 leaves 'abcdef' as it is.
  return asText(a[0]).rightJustified(std::max<qlonglong>(n, 0), u' ', false);
}

// The routines read a[0], a[1] and so on without checking the size of the list, so the counts in a
// row must agree with what its function reads and must be enforced before the call. Names are in
// lower case because findBuiltin compares them exactly.
const Builtin kBuiltins[] = {
    {"length", 1, 1, length},
    {"copy", 3, 3, copy},
    {"pos", 2, 2, pos},
    {"uppercase", 1, 1, upperCase},
    {"lowercase", 1, 1, lowerCase},
    {"trim", 1, 1, trim},
    {"trimleft", 1, 1, trimLeft},
    {"trimright", 1, 1, trimRight},
    {"inttostr", 1, 1, intToStr},
    {"floattostr", 1, 1, floatToStr},
    {"strtoint", 1, 1, strToInt},
    {"strtointdef", 2, 2, strToInt},
    {"strtofloat", 1, 1, strToFloat},
    {"strtofloatdef", 2, 2, strToFloat},
    {"formatfloat", 2, 2, formatFloat},
    {"chr", 1, 1, chr},
    {"ord", 1, 1, ord},
    {"stringofchar", 2, 2, stringOfChar},
    {"round", 1, 1, roundFn},
    {"trunc", 1, 1, truncFn},
    {"abs", 1, 1, absFn},
    {"padright", 2, 2, padRight},
    {"padleft", 2, 2, padLeft},
};

}  // namespace

// The key must already be in lower case. The result points into the static table, so it stays
// valid and must not be deleted; an unknown name gives nullptr.
const Builtin* findBuiltin(const QString& key) {
  for (const Builtin& b : kBuiltins)
    if (key == QLatin1String(b.name)) return &b;
  return nullptr;
}

}  // namespace vd::script::detail
