#pragma once
// Edit masks in the suite's notation ("(99)999999999;0;_", "99/99/9999;1;_", "!999999;1;_"): '0' digit
// required, '9' digit optional, '#' digit or sign optional, 'L'/'l' letter, 'A'/'a' letter or digit,
// 'C'/'c' any character (capital = required), '>' '<' case, "<>" case off, '\' next character literal,
// '!' trims leading blanks, any other character literal. Second field: "1" keeps the literals in the
// text, "0" keeps only what was typed. Third field: the character shown in empty positions.
#include <QLineEdit>
#include <QString>
#include <vector>

namespace vd {

class EditMask {
 public:
  EditMask() = default;
  explicit EditMask(const QString& mask);

  bool isEmpty() const { return slots_.empty(); }
  bool saveLiterals() const { return saveLiterals_; }
  QChar blank() const { return blank_; }
  // The same mask in Qt's input-mask notation.
  QString qtInputMask() const { return qtMask_; }
  // The stored text for what the edit shows (one character per position, blanks in empty places).
  QString textFromDisplay(const QString& display) const;
  // What the edit shows for a stored text (literals placed, the rest filled in order).
  QString displayFromText(const QString& text) const;
  // True when every required position holds a character.
  bool isComplete(const QString& display) const;

 private:
  struct Slot {
    bool literal = false;
    QChar ch;  // the literal, or the mask letter
  };
  std::vector<Slot> slots_;
  bool saveLiterals_ = true;
  QChar blank_ = u'_';
  QString qtMask_;
};

// A line edit with an edit mask; text() answers the stored text of the mask.
class MaskEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit MaskEdit(QWidget* parent = nullptr);
  void setEditMask(const QString& mask);
  QString editMask() const { return maskText_; }
  // The stored text (literals kept or not by the mask); the whole text without a mask.
  QString maskedText() const;
  void setMaskedText(const QString& text);

 private:
  QString maskText_;
  EditMask mask_;
};

// A number input: comma decimals, a fixed number of decimals, the value read back exactly as shown.
class NumericEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumericEdit(QWidget* parent = nullptr);
  void setDecimals(int d);
  int decimals() const { return decimals_; }
  // Display mask used when the edit is not being typed in (",0.00" style); default by decimals.
  void setDisplayFormat(const QString& mask);
  double value() const;
  void setValue(double v);

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void reformat();
  int decimals_ = 2;
  QString displayFormat_;
};

// Forces capitals in a plain edit as the operator types, the cursor kept where it was.
void forceUpperCase(QLineEdit* edit);

}  // namespace vd
