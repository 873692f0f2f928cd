/*
 * Translates edit masks to Qt's input-mask notation and converts between stored and displayed
 * text. The parser builds slots_, with one entry per visible position, alongside qtMask_; the two
 * must agree on positions, because the conversions match slots_ by index with the text Qt shows.
 * MaskEdit joins these to a line edit. NumericEdit keeps no number of its own: its value is parsed
 * from the shown text each time.
 */
#include "platform/ui/editmask.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/core/format.h"

namespace vd {

namespace {
bool isPlaceholder(QChar c) {
  static const QString p = QStringLiteral("LlAaCc09#");
  return p.contains(c);
}
QChar qtPlaceholder(QChar c) {
  // Capital letters are required positions in both notations, lower-case ones optional.
  switch (c.unicode()) {
    case u'L':
      return u'A';
    case u'l':
      return u'a';
    case u'A':
      return u'N';
    case u'a':
      return u'n';
    case u'C':
      return u'X';
    case u'c':
      return u'x';
    case u'0':
      // Qt's digits mean the reverse: 9 is required and 0 optional. So "99/99" becomes "00/00".
      return u'9';
    case u'9':
      return u'0';
    default:
      return u'#';
  }
}
bool required(QChar c) {
  return c == u'L' || c == u'A' || c == u'C' || c == u'0';
}
}  // namespace

EditMask::EditMask(const QString& mask) {
  // Split off the two trailing fields; a ';' escaped by '\' belongs to the mask.
  QString body = mask;
  QStringList fields;
  for (int k = 0; k < 2; ++k) {
    const int i = body.lastIndexOf(u';');
    if (i < 0 || (i > 0 && body[i - 1] == u'\\')) break;
    // The fields are cut off from the right, and prepending restores their written order: "99;0;_"
    // gives "0", "_" and the body "99".
    fields.prepend(body.mid(i + 1));
    body.truncate(i);
  }
  // An empty field keeps the default, and any save field other than "0" keeps the literals.
  if (fields.size() >= 1 && !fields[0].isEmpty()) saveLiterals_ = fields[0] != u"0";
  if (fields.size() >= 2 && !fields[1].isEmpty()) blank_ = fields[1].at(0);
  if (fields.size() == 1 && fields[0].size() == 1 && !fields[0][0].isDigit()) {
    // "mask;_" (no save field): the single field is the blank.
    blank_ = fields[0][0];
    saveLiterals_ = true;
  }
  // Characters with a meaning in Qt's notation; as literals they need a backslash there.
  static const QString qtMeta = QStringLiteral("AaNnXx90DdHhBb#><!\\;[]{}");
  for (int i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    if (c == u'\\' && i + 1 < body.size()) {
      const QChar lit = body[++i];
      slots_.push_back({true, lit});
      if (qtMeta.contains(lit)) qtMask_ += u'\\';
      qtMask_ += lit;
    } else if (c == u'!') {
      // It takes no position, and it must not be copied: in Qt's notation '!' switches case
      // conversion off.
      continue;
    } else if (c == u'<' && i + 1 < body.size() && body[i + 1] == u'>') {
      // This pair has to be tested before the single '<' and '>' below, or it would become two
      // case switches.
      qtMask_ += u'!';
      ++i;
    } else if (c == u'>' || c == u'<') {
      qtMask_ += c;
    } else if (isPlaceholder(c)) {
      slots_.push_back({false, c});
      qtMask_ += qtPlaceholder(c);
    } else {
      // An unescaped '_' in the mask stands for a literal space.
      const QChar lit = c == u'_' ? QChar(u' ') : c;
      slots_.push_back({true, lit});
      if (qtMeta.contains(lit)) qtMask_ += u'\\';
      qtMask_ += lit;
    }
  }
  if (!slots_.empty()) qtMask_ += u';' + QString(blank_);
}

QString EditMask::textFromDisplay(const QString& display) const {
  if (slots_.empty()) return display;
  QString out;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const QChar c = i < size_t(display.size()) ? display[int(i)] : blank_;
    if (slots_[i].literal) {
      if (saveLiterals_) out += slots_[i].ch;
    } else {
      // Empty places are stored as spaces so that later characters keep their position. With
      // "(99)999999999;0;_", the display "(11)98765432_" is stored as "1198765432" plus one space.
      out += (c == blank_) ? QChar(u' ') : c;
    }
  }
  return out;
}

QString EditMask::displayFromText(const QString& text) const {
  if (slots_.empty()) return text;
  QString out;
  int j = 0;
  for (const Slot& s : slots_) {
    if (s.literal) {
      out += s.ch;
      // A literal is skipped in the text only if it is there, so with "99/99/9999;1;_" both
      // "01/02/2024" and "01022024" show as "01/02/2024".
      if (saveLiterals_ && j < text.size() && text[j] == s.ch) ++j;
    } else {
      // Text that is too short is filled up with blanks, and characters beyond the last position
      // are dropped.
      out += j < text.size() ? (text[j] == u' ' ? blank_ : text[j]) : blank_;
      ++j;
    }
  }
  return out;
}

bool EditMask::isComplete(const QString& display) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].literal && required(slots_[i].ch) &&
        (i >= size_t(display.size()) || display[int(i)] == blank_ || display[int(i)] == u' '))
      return false;
  return true;
}

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskEdit::setEditMask(const QString& mask) {
  maskText_ = mask;
  mask_ = EditMask(mask);
  setInputMask(mask_.qtInputMask());
}

QString MaskEdit::maskedText() const {
  if (mask_.isEmpty()) return QLineEdit::text();
  // displayText() keeps the blanks; text() would drop them and shift the positions that
  // textFromDisplay() counts on.
  return mask_.textFromDisplay(displayText());
}

void MaskEdit::setMaskedText(const QString& text) {
  if (mask_.isEmpty()) {
    setText(text);
    return;
  }
  setText(mask_.displayFromText(text));
}

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight);
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]*)?")), this));
  setValue(0);
}

void NumericEdit::setDecimals(int d) {
  decimals_ = d;
  // The value is read back from the shown text, so decimals already rounded away do not return
  // when the number of decimals grows.
  reformat();
}

void NumericEdit::setDisplayFormat(const QString& mask) {
  displayFormat_ = mask;
  reformat();
}

double NumericEdit::value() const {
  QString t = text();
  // Dots are taken as thousands separators: "1.234,50" is parsed as "1234,50".
  t.remove(u'.');
  t = t.trimmed();
  // The validator lets a lone "-" stand while typing; it counts as 0, as does text that cannot be
  // parsed.
  if (t.isEmpty() || t == u"-") return 0;
  return strToFloat(t).value_or(0);
}

void NumericEdit::setValue(double v) {
  // Without a format of its own, 2 decimals give the mask ",0.00" and 0 decimals give ",0".
  // Rounding follows decimals_ in either case.
  const QString mask = displayFormat_.isEmpty()
                           ? (decimals_ > 0 ? QStringLiteral(",0.") + QString(decimals_, u'0') : QStringLiteral(",0"))
                           : displayFormat_;
  setText(formatFloat(mask, roundDecimalText(v, decimals_)));
}

void NumericEdit::reformat() {
  setValue(value());
}

void NumericEdit::focusOutEvent(QFocusEvent* e) {
  // This comes before the base call, which can emit editingFinished, so that its listeners see the
  // formatted text.
  reformat();
  QLineEdit::focusOutEvent(e);
}

void forceUpperCase(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    if (t == t.toUpper()) return;
    const int pos = e->cursorPosition();
    // setText() moves the cursor to the end, hence the saved position. It does not emit
    // textEdited, so this handler is not entered again.
    e->setText(t.toUpper());
    e->setCursorPosition(pos);
  });
}

}  // namespace vd
