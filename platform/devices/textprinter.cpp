/*
 * Builds printer output in one byte buffer: the PrinterText calls append in call order and return
 * the object, so they chain, and the free functions pad a QString to a column width beforehand.
 */
#include "platform/devices/textprinter.h"

#include "platform/core/cp1252.h"

namespace vd::devices {

PrinterText& PrinterText::line(QStringView t) {
  bytes_ += cp1252::encode(t);
  bytes_ += "\r\n";
  return *this;
}

PrinterText& PrinterText::text(QStringView t) {
  bytes_ += cp1252::encode(t);
  return *this;
}

PrinterText& PrinterText::raw(QByteArrayView b) {
  bytes_ += b;
  return *this;
}

PrinterText& PrinterText::feed(int n) {
  for (int i = 0; i < n; ++i) bytes_ += '\n';
  return *this;
}

QString centring(int width, qsizetype length) {
  const qsizetype twice = width - length;
  if (twice <= 0) return {};
  // Halves go to the even neighbour: 11 / 2 = 5.5 -> 6, 9 / 2 = 4.5 -> 4.
  qsizetype b = twice / 2;
  // Width 40 and 5 characters leave 35 blanks: b is 17 with remainder 1, and 17 is odd, so 18 go
  // in front.
  if (twice % 2 != 0 && b % 2 != 0) ++b;
  return QString(b, u' ');
}

QString centred(int width, const QString& text) {
  return centring(width, text.size()) + text;
}

QString leftAligned(int width, const QString& text) {
  return text.leftJustified(width, u' ', true);
}

QString paddedRight(int width, const QString& text) {
  return text.leftJustified(width, u' ', false);
}

}  // namespace vd::devices
