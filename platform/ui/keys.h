#pragma once
// The virtual-key codes the suite's key handlers test, and the translation from Qt's keys.
#include <Qt>

class QKeyEvent;

namespace vd::vk {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20,
                     Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38,
                     Right = 39, Down = 40, Insert = 45, Delete = 46, Numpad0 = 96, Multiply = 106, Add = 107,
                     Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F12 = 123, NumLock = 144, Scroll = 145,
                     OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190, OemSlash = 191,
                     OemTilde = 192, OemOpenBracket = 219, OemBackslash = 220, OemCloseBracket = 221, OemQuote = 222;
// F1..F24: F1 + n - 1.
inline constexpr int F(int n) {
  return F1 + n - 1;
}
}  // namespace vd::vk

namespace vd {

// The virtual-key code of a Qt key; keypad digits and operators get their keypad codes when `keypad`.
// 0 for keys with no code.
int virtualKey(int qtKey, bool keypad = false);
int virtualKey(const QKeyEvent& e);
// The reverse, for synthesising keys in tests and mini-keyboards; Qt::Key_unknown when none.
int qtKeyOf(int virtualKey);

}  // namespace vd
