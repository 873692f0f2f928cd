/*
 * Pins the cp1252 codec in both directions, including the 0x80 to 0x9F range, and what happens to
 * characters outside the code page.
 */
#include <gtest/gtest.h>

#include "platform/core/cp1252.h"

using namespace vd;

// All 256 values go through, so bytes without a Windows-1252 character, such as 0x81, must survive
// too.
TEST(Cp1252, RoundTripsEveryDefinedByte) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
}

TEST(Cp1252, MapsTheWindowsRangeAndAccents) {
  struct Case {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"\x80", QStringLiteral("€")},
      {"\x93Sim\x94", QStringLiteral("“Sim”")},
      {"Configura\xe7\xe3o", QStringLiteral("Configuração")},
      {"Mem\xf3riaBDE", QStringLiteral("MemóriaBDE")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252::decode(c.bytes), c.text);
    EXPECT_EQ(cp1252::encode(c.text), c.bytes);
  }
}

// The check mark is replaced, not dropped, so the text keeps its three positions.
TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(cp1252::encode(QStringLiteral("a✓b")), QByteArray("a?b"));
  EXPECT_FALSE(cp1252::representable(QStringLiteral("a✓b")));
  EXPECT_TRUE(cp1252::representable(QStringLiteral("São Paulo €")));
}
