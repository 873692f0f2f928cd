/*
 * Converts between Windows-1252 bytes and UTF-16 through one table, indexed when decoding and
 * searched when encoding. Decoding cannot fail, and encoding its result gives the original bytes
 * back. Other text may hold characters without a byte, which encode replaces and representable
 * reports.
 */
#include "platform/core/cp1252.h"

namespace vd::cp1252 {
namespace {

// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined (decoded as the C1 control of that value).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int toByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return 0x80 + i;
    // An undefined byte maps to itself, so U+0081 gives 0x81, but U+0080 gives -1 because byte
    // 0x80 is the euro sign.
    if (kHigh[i] == 0 && c == 0x80 + i) return c;
  }
  return -1;
}

}  // namespace

QString decode(QByteArrayView bytes) {
  QString out;
  out.resize(bytes.size());
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    char16_t c = b;
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) c = kHigh[b - 0x80];
    d[i] = QChar(c);
  }
  return out;
}

QByteArray encode(QStringView text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar ch : text) {
    int b = toByte(ch.unicode());
    // A character beyond U+FFFF arrives as two surrogates and yields two question marks.
    out.append(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

bool representable(QStringView text) {
  for (QChar ch : text)
    if (toByte(ch.unicode()) < 0) return false;
  return true;
}

}  // namespace vd::cp1252
