#pragma once
// Every message box, question, input box and wait window goes through one replaceable host, so tests
// can answer dialogs from a script and assert their exact texts.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

#include "platform/ui/modalresult.h"

namespace vd {

// The dynamic property every dialog of ours carries with its message as composed (CR kept), so a
// script can compare it byte for byte whatever the layout does with the line breaks.
inline constexpr const char* kDialogTextProperty = "vdText";
// The property holding a MessageDialog's MsgDlgType (as an int), so a script can tell its icon.
inline constexpr const char* kDialogTypeProperty = "vdType";

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Shows the dialog modally; returns its result (a ModalResult value for our dialogs).
  virtual int exec(QDialog& dialog) = 0;
  // Shows a window without waiting for it (wait windows).
  virtual void showModeless(QWidget& window) = 0;
  // Lets pending window messages run once.
  virtual void processEvents() = 0;
};

// The host in use: the real one unless a test put another.
DialogHost& dialogHost();
// Replaces the host; nullptr goes back to the real one. Returns the previous one.
std::shared_ptr<DialogHost> setDialogHost(std::shared_ptr<DialogHost> host);

// The application's title, shown where the library's own dialogs show it ("VENDRINO" by default).
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The library's standard message dialog: icon, text, buttons in the library's order, each button
// carrying its modal result. Width and captions may be changed before it is shown.
class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  MessageDialog(const QString& text, MsgDlgType type, const MsgDlgButtons& buttons, QWidget* parent = nullptr);
  QPushButton* button(MsgDlgBtn b) const;
  const std::vector<std::pair<MsgDlgBtn, QPushButton*>>& buttons() const { return buttons_; }
  // Makes this button the active one (focus and Enter), as a dialog's active control.
  void setActiveButton(QPushButton* b);
  QPushButton* activeButton() const { return active_; }
  QLabel* messageLabel() const { return label_; }
  // Sets the width and lays text and buttons out again (buttons centred at the bottom).
  void setDialogWidth(int width);
  int helpContext = 0;

 protected:
  void reject() override;  // close box and Esc answer Cancel

 private:
  void layoutButtons();
  QLabel* label_ = nullptr;
  QLabel* icon_ = nullptr;
  std::vector<std::pair<MsgDlgBtn, QPushButton*>> buttons_;
  QPointer<QPushButton> active_;
};

// A plain box with one OK button: ShowMessage (application title) and the box with a caption and icon.
void showMessage(const QString& text);
void messageBox(const QString& text, const QString& caption, BoxIcon icon);

// Base of our own dialogs: keeps the logical text, maps the close box to a chosen result.
class SuiteDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SuiteDialog(QWidget* parent = nullptr);
  void setDialogText(const QString& text) { setProperty(kDialogTextProperty, text); }
  // Result given when the dialog is closed by its close box or Esc (mrCancel by default).
  int closeResult = mrCancel;

 protected:
  void reject() override;
};

// Text for display: CR and CR LF become line breaks.
QString displayText(const QString& text);

}  // namespace vd
