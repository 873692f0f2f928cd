/*
 * Checks how edit masks become Qt input masks, how text passes between its stored and displayed
 * forms, and how the masked and numeric edits apply this to what is typed or set.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/editmask.h"

namespace {

// A mask reads as pattern;save literals;blank. Leaving out the last two means literals are saved
// and the blank is '_', as "LLL-0000" shows. The digit codes swap meaning: an optional digit is 9
// here and 0 in Qt, a required one the reverse. A leading '!' is dropped, and escaped characters
// stay as they are.
TEST(EditMask, TranslatesToQtNotation) {
  const struct {
    const char* mask;
    const char* qt;
    bool save;
    char blank;
  } cases[] = {
      {"(99)999999999;0;_", "(00)000000000;_", false, '_'},
      {"(999)9999-9999;0;_", "(000)0000-0000;_", false, '_'},
      {"99/99/9999;1;_", "00/00/0000;_", true, '_'},
      {"!999999;1;_", "000000;_", true, '_'},
      {"9999;0;_", "0000;_", false, '_'},
      {"00000-000;1; ", "99999-999; ", true, ' '},
      {"LLL-0000", "AAA-9999;_", true, '_'},
      {">aaaa;0;*", ">nnnn;*", false, '*'},
      {"\\A\\9 0", "\\A\\9 9;_", true, '_'},
  };
  for (const auto& c : cases) {
    vd::EditMask m(QString::fromUtf8(c.mask));
    EXPECT_EQ(m.qtInputMask(), QString::fromUtf8(c.qt)) << c.mask;
    EXPECT_EQ(m.saveLiterals(), c.save) << c.mask;
    EXPECT_EQ(m.blank(), QChar(c.blank)) << c.mask;
  }
}

TEST(EditMask, StoredTextKeepsOrDropsLiterals) {
  vd::EditMask phone(QStringLiteral("(99)9999-9999;0;_"));
  EXPECT_EQ(phone.textFromDisplay(QStringLiteral("(11)3333-4444")), QStringLiteral("1133334444"));
  // Unfilled positions are stored as spaces, so the text keeps its 10 places: 4 digits and 6
  // spaces.
  EXPECT_EQ(phone.textFromDisplay(QStringLiteral("(11)33__-____")), QStringLiteral("1133      "));
  EXPECT_EQ(phone.displayFromText(QStringLiteral("1133334444")), QStringLiteral("(11)3333-4444"));
  vd::EditMask date(QStringLiteral("99/99/9999;1;_"));
  EXPECT_EQ(date.textFromDisplay(QStringLiteral("01/02/2026")), QStringLiteral("01/02/2026"));
  EXPECT_EQ(date.displayFromText(QStringLiteral("01/02/2026")), QStringLiteral("01/02/2026"));
  vd::EditMask req(QStringLiteral("0000;0;_"));
  EXPECT_FALSE(req.isComplete(QStringLiteral("12__")));
  EXPECT_TRUE(req.isComplete(QStringLiteral("1234")));
}

TEST(MaskEdit, TypingFillsThePositions) {
  vd::MaskEdit e;
  e.setEditMask(QStringLiteral("(99)999999999;0;_"));
  e.show();
  e.setFocus();
  QTest::keyClicks(&e, QStringLiteral("11987654321"));
  EXPECT_EQ(e.maskedText(), QStringLiteral("11987654321"));
  e.setMaskedText(QStringLiteral("1133334444"));
  // Ten digits in a mask of eleven leave the last place showing the blank.
  EXPECT_EQ(e.displayText(), QStringLiteral("(11)33334444_"));
  vd::MaskEdit plain;
  plain.setMaskedText(QStringLiteral("livre"));
  EXPECT_EQ(plain.maskedText(), QStringLiteral("livre"));
}

TEST(NumericEdit, CommaDecimalsWhateverTheLocale) {
  vd::NumericEdit e;
  e.setDecimals(2);
  e.setValue(1234.5);
  EXPECT_EQ(e.text(), QStringLiteral("1.234,50"));
  EXPECT_DOUBLE_EQ(e.value(), 1234.5);
  // Reformats the value already held, without a new setValue.
  e.setDecimals(3);
  EXPECT_EQ(e.text(), QStringLiteral("1.234,500"));
  // Text set directly is not cut to the 3 decimals, so value() reads all four. Setting that value
  // back is what rounds it, to 12,346.
  e.setText(QStringLiteral("12,3456"));
  EXPECT_DOUBLE_EQ(e.value(), 12.3456);
  e.setValue(e.value());
  EXPECT_EQ(e.text(), QStringLiteral("12,346"));
}

}  // namespace
