/*
 * Translates between Qt key values and the numeric codes in keys.h, in both directions and without
 * keeping state. The forward path tries the keypad meanings when asked, then the contiguous digit,
 * letter and function-key ranges, then a table of single keys. The reverse path computes the
 * ranges itself and finds the other keys by running the forward translation over a list of
 * candidates, so the single-key table is written once.
 */
#include "platform/ui/keys.h"

#include <QKeyEvent>

namespace vd {

int virtualKey(int k, bool keypad) {
  if (keypad) {
    // Has to come before the plain digit range below, or keypad digits would get the main row's
    // codes: Key_5 gives 96 + 5 = 101 here and 53 there.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vk::Numpad0 + (k - Qt::Key_0);
    switch (k) {
      case Qt::Key_Asterisk:
        return vk::Multiply;
      case Qt::Key_Plus:
        return vk::Add;
      case Qt::Key_Minus:
        return vk::Subtract;
      case Qt::Key_Comma:
      case Qt::Key_Period:
        return vk::Decimal;
      case Qt::Key_Slash:
        return vk::Divide;
      case Qt::Key_Enter:
        return vk::Return;
      // Keypad keys without a case here, such as the arrows, go on to the general table and get
      // the same codes as the main keys.
      default:
        break;
    }
  }
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; both give 9, so a handler tells them apart by the
    // Shift modifier.
    case Qt::Key_Backtab:
      return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::Return;
    case Qt::Key_Shift:
      return vk::Shift;
    case Qt::Key_Control:
      return vk::Control;
    case Qt::Key_Alt:
      return vk::Menu;
    case Qt::Key_Pause:
      return vk::Pause;
    case Qt::Key_CapsLock:
      return vk::Capital;
    case Qt::Key_Escape:
      return vk::Escape;
    case Qt::Key_Space:
      return vk::Space;
    case Qt::Key_PageUp:
      return vk::Prior;
    case Qt::Key_PageDown:
      return vk::Next;
    case Qt::Key_End:
      return vk::End;
    case Qt::Key_Home:
      return vk::Home;
    case Qt::Key_Left:
      return vk::Left;
    case Qt::Key_Up:
      return vk::Up;
    case Qt::Key_Right:
      return vk::Right;
    case Qt::Key_Down:
      return vk::Down;
    case Qt::Key_Insert:
      return vk::Insert;
    case Qt::Key_Delete:
      return vk::Delete;
    case Qt::Key_NumLock:
      return vk::NumLock;
    case Qt::Key_ScrollLock:
      return vk::Scroll;
    case Qt::Key_Semicolon:
      return vk::OemSemicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return vk::OemPlus;
    case Qt::Key_Comma:
      return vk::OemComma;
    case Qt::Key_Minus:
      return vk::OemMinus;
    case Qt::Key_Period:
      return vk::OemPeriod;
    case Qt::Key_Slash:
      return vk::OemSlash;
    case Qt::Key_QuoteLeft:
      return vk::OemTilde;
    case Qt::Key_BracketLeft:
      return vk::OemOpenBracket;
    case Qt::Key_Backslash:
      return vk::OemBackslash;
    case Qt::Key_BracketRight:
      return vk::OemCloseBracket;
    case Qt::Key_Apostrophe:
      return vk::OemQuote;
    case Qt::Key_Asterisk:
      return vk::Multiply;
    default:
      return 0;
  }
}

int virtualKey(const QKeyEvent& e) {
  return virtualKey(e.key(), e.modifiers().testFlag(Qt::KeypadModifier));
}

int qtKeyOf(int v) {
  if (v >= '0' && v <= '9') return Qt::Key_0 + (v - '0');
  if (v >= 'A' && v <= 'Z') return Qt::Key_A + (v - 'A');
  if (v >= vk::F1 && v <= vk::F(24)) return Qt::Key_F1 + (v - vk::F1);
  // The keypad origin is lost: 101 gives Key_5, which turns back into 101 only when virtualKey is
  // called with keypad set.
  if (v >= vk::Numpad0 && v <= vk::Numpad0 + 9) return Qt::Key_0 + (v - vk::Numpad0);
  // Where keys share a code, this list settles which one comes back: 187 gives Key_Equal because
  // Key_Plus is not listed, and 9 gives Key_Tab.
  for (int k : {Qt::Key_Backspace, Qt::Key_Tab,          Qt::Key_Return,     Qt::Key_Shift,     Qt::Key_Control,
                Qt::Key_Alt,       Qt::Key_Pause,        Qt::Key_CapsLock,   Qt::Key_Escape,    Qt::Key_Space,
                Qt::Key_PageUp,    Qt::Key_PageDown,     Qt::Key_End,        Qt::Key_Home,      Qt::Key_Left,
                Qt::Key_Up,        Qt::Key_Right,        Qt::Key_Down,       Qt::Key_Insert,    Qt::Key_Delete,
                Qt::Key_NumLock,   Qt::Key_ScrollLock,   Qt::Key_Semicolon,  Qt::Key_Equal,     Qt::Key_Comma,
                Qt::Key_Minus,     Qt::Key_Period,       Qt::Key_Slash,      Qt::Key_QuoteLeft, Qt::Key_BracketLeft,
                Qt::Key_Backslash, Qt::Key_BracketRight, Qt::Key_Apostrophe, Qt::Key_Asterisk})
    if (virtualKey(k) == v) return k;
  return Qt::Key_unknown;
}

}  // namespace vd
