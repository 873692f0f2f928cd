/*
 * Builds message dialogs and shows them through one replaceable host. The message functions make a
 * MessageDialog, which picks its title, icon, captions and results from the type and buttons, lays
 * itself out and then goes to dialogHost() to be run. The host in use and the application title
 * are shared by the whole process and kept in function-local statics. A button closes its dialog
 * with a modal result, while Esc and the close box go through reject().
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace vd {

ModalResult modalResultOf(MsgDlgBtn b) {
  switch (b) {
    case MsgDlgBtn::Yes:
      return mrYes;
    case MsgDlgBtn::No:
      return mrNo;
    case MsgDlgBtn::OK:
      return mrOk;
    case MsgDlgBtn::Cancel:
      return mrCancel;
    case MsgDlgBtn::Abort:
      return mrAbort;
    case MsgDlgBtn::Retry:
      return mrRetry;
    case MsgDlgBtn::Ignore:
      return mrIgnore;
    case MsgDlgBtn::All:
      return mrAll;
    case MsgDlgBtn::NoToAll:
      return mrNoToAll;
    case MsgDlgBtn::YesToAll:
      return mrYesToAll;
    // Help has no result of its own, so the constructor leaves its button unconnected and a click
    // does not close the dialog.
    case MsgDlgBtn::Help:
      return mrNone;
  }
  return mrNone;
}

// The captions Qt's standard buttons share, in Qt's words: Qt's installed translation gives them in the
// user's language; without one they read as the library wrote them.
QString qtCaption(const char* text) {
  // The lookup goes by context and exact source text, ampersand included; a caption spelled
  // differently from Qt's stays untranslated.
  return QCoreApplication::translate("QPlatformTheme", text);
}

QString defaultCaption(MsgDlgBtn b) {
  switch (b) {
    case MsgDlgBtn::Yes:
      return qtCaption("&Yes");
    case MsgDlgBtn::No:
      return qtCaption("&No");
    case MsgDlgBtn::OK:
      return qtCaption("OK");
    case MsgDlgBtn::Cancel:
      return qtCaption("Cancel");
    case MsgDlgBtn::Abort:
      return QStringLiteral("&Abort");
    case MsgDlgBtn::Retry:
      return QStringLiteral("&Retry");
    case MsgDlgBtn::Ignore:
      return QStringLiteral("&Ignore");
    case MsgDlgBtn::All:
      return QStringLiteral("&All");
    case MsgDlgBtn::NoToAll:
      return qtCaption("N&o to All");
    case MsgDlgBtn::YesToAll:
      return qtCaption("Yes to &All");
    case MsgDlgBtn::Help:
      return QStringLiteral("&Help");
  }
  return {};
}

QString defaultTitle(MsgDlgType t) {
  switch (t) {
    case MsgDlgType::Warning:
      return QStringLiteral("Warning");
    case MsgDlgType::Error:
      return QStringLiteral("Error");
    case MsgDlgType::Information:
      return QStringLiteral("Information");
    case MsgDlgType::Confirmation:
      return QStringLiteral("Confirm");
    case MsgDlgType::Custom:
      return {};
  }
  return {};
}

namespace {

class RealDialogHost : public DialogHost {
 public:
  int exec(QDialog& dialog) override {
    // The window the dialog came from gets the keyboard back even where no window manager hands it over
    // (a terminal running a bare X session), as a modal form returns to the form that opened it.
    QPointer<QWidget> origem = dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    // Other events run while exec waits and may destroy the origin window; the QPointer then turns
    // null and the check below skips it.
    const int resultado = dialog.exec();
    // Activates the origin only when no window of the application is active, so one that already
    // has the focus keeps it.
    if (origem && origem->isVisible() && !QApplication::activeWindow()) origem->activateWindow();
    return resultado;
  }
  void showModeless(QWidget& window) override {
    window.show();
    window.raise();
  }
  void processEvents() override { QCoreApplication::processEvents(); }
};

// An empty pointer means the real host is in use.
std::shared_ptr<DialogHost>& hostSlot() {
  static std::shared_ptr<DialogHost> host;
  return host;
}

QString& titleSlot() {
  static QString title = QStringLiteral("VENDRINO");
  return title;
}

QPixmap iconPixmap(BoxIcon icon) {
  QStyle* st = QApplication::style();
  QStyle::StandardPixmap sp;
  switch (icon) {
    case BoxIcon::Error:
      sp = QStyle::SP_MessageBoxCritical;
      break;
    case BoxIcon::Information:
      sp = QStyle::SP_MessageBoxInformation;
      break;
    case BoxIcon::Warning:
      sp = QStyle::SP_MessageBoxWarning;
      break;
    case BoxIcon::Question:
      sp = QStyle::SP_MessageBoxQuestion;
      break;
    // The null pixmap tells the constructor to create no icon label, and leaving here keeps sp
    // from being read unset.
    default:
      return {};
  }
  return st->standardIcon(sp).pixmap(32, 32);
}

BoxIcon iconOf(MsgDlgType t) {
  switch (t) {
    case MsgDlgType::Warning:
      return BoxIcon::Warning;
    case MsgDlgType::Error:
      return BoxIcon::Error;
    case MsgDlgType::Information:
      return BoxIcon::Information;
    case MsgDlgType::Confirmation:
      return BoxIcon::Question;
    case MsgDlgType::Custom:
      return BoxIcon::None;
  }
  return BoxIcon::None;
}

// Uses the widget's current size, so it must come after the layout. The available area leaves out
// space reserved by the desktop, such as a task bar.
void centreOnScreen(QWidget& w) {
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    w.move(r.center() - QPoint(w.width() / 2, w.height() / 2));
  }
}

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 4;

}  // namespace

DialogHost& dialogHost() {
  static RealDialogHost real;
  auto& slot = hostSlot();
  return slot ? *slot : static_cast<DialogHost&>(real);
}

// The returned pointer keeps the previous host alive and lets the caller put it back later.
// References obtained earlier from dialogHost() do not follow the change.
std::shared_ptr<DialogHost> setDialogHost(std::shared_ptr<DialogHost> host) {
  auto old = hostSlot();
  hostSlot() = std::move(host);
  return old;
}

QString applicationTitle() {
  return titleSlot();
}
void setApplicationTitle(const QString& title) {
  titleSlot() = title;
}

QString displayText(const QString& text) {
  QString t = text;
  // Pairs go first: replacing single CRs first would turn one CR LF into two line breaks.
  // "a\r\nb\rc" becomes three lines.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t;
}

MessageDialog::MessageDialog(const QString& text, MsgDlgType type, const MsgDlgButtons& buttons, QWidget* parent)
    : QDialog(parent) {
  // Stores the text before displayText changes its line breaks, so a comparison sees what the
  // caller composed.
  setProperty(kDialogTextProperty, text);
  setWindowTitle(type == MsgDlgType::Custom ? applicationTitle() : defaultTitle(type));
  setProperty(kDialogTypeProperty, static_cast<int>(type));
  const QPixmap pm = iconPixmap(iconOf(type));
  if (!pm.isNull()) {
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("Image"));
    icon_->setPixmap(pm);
  }
  label_ = new QLabel(displayText(text), this);
  label_->setObjectName(QStringLiteral("Message"));
  label_->setWordWrap(true);
  // The library's order, whatever order the caller listed them in.
  static const MsgDlgBtn order[] = {MsgDlgBtn::Yes,     MsgDlgBtn::No,       MsgDlgBtn::OK,     MsgDlgBtn::Cancel,
                                    MsgDlgBtn::Abort,   MsgDlgBtn::Retry,    MsgDlgBtn::Ignore, MsgDlgBtn::All,
                                    MsgDlgBtn::NoToAll, MsgDlgBtn::YesToAll, MsgDlgBtn::Help};
  for (MsgDlgBtn b : order) {
    // Walking the fixed order and looking each button up also means that one listed twice appears
    // once.
    if (std::find(buttons.begin(), buttons.end(), b) == buttons.end()) continue;
    auto* pb = new QPushButton(defaultCaption(b), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over Enter
    // on gaining focus; setActiveButton alone is to choose the default.
    pb->setAutoDefault(false);
    const int mr = modalResultOf(b);
    if (mr != mrNone) connect(pb, &QPushButton::clicked, this, [this, mr] { done(mr); });
    buttons_.emplace_back(b, pb);
  }
  // The first button starts as the active one, as in the library.
  if (!buttons_.empty()) setActiveButton(buttons_.front().second);
  // Two buttons need 2 * 79 + 40 = 198, so the minimum of 260 holds; three need 277 and widen the
  // dialog.
  setDialogWidth(std::max(260, int(buttons_.size()) * (kButtonWidth + kButtonSpacing) + 40));
}

// The order matters: the wrapped label's height depends on its width, the buttons go below the
// label, and centring needs the final height. With an icon the text starts at 52, that is 10 of
// margin, 32 of icon and 10 of gap.
void MessageDialog::setDialogWidth(int width) {
  setFixedWidth(width);
  const int textLeft = icon_ ? 52 : 10;
  if (icon_) icon_->setGeometry(10, 10, 32, 32);
  label_->setFixedWidth(width - textLeft - 10);
  label_->adjustSize();
  label_->move(textLeft, 10);
  layoutButtons();
  centreOnScreen(*this);
}

// Places the row under the lower of text and icon, then fixes the height to fit. For two buttons
// in a width of 260 the row is 154 wide, so they start at 53 and 132.
void MessageDialog::layoutButtons() {
  const int n = static_cast<int>(buttons_.size());
  const int rowWidth = n * kButtonWidth + std::max(0, n - 1) * kButtonSpacing;
  int left = (width() - rowWidth) / 2;
  const int top = std::max(label_->geometry().bottom(), icon_ ? icon_->geometry().bottom() : 0) + 16;
  for (auto& [b, pb] : buttons_) {
    pb->setGeometry(left, top, kButtonWidth, kButtonHeight);
    left += kButtonWidth + kButtonSpacing;
  }
  setFixedHeight(top + kButtonHeight + 10);
}

// Gives null for a button the dialog was not created with.
QPushButton* MessageDialog::button(MsgDlgBtn b) const {
  for (const auto& [k, pb] : buttons_)
    if (k == b) return pb;
  return nullptr;
}

// Clears the default mark on the other buttons, so Enter has one target. Null leaves no button as
// default and does not move the focus.
void MessageDialog::setActiveButton(QPushButton* b) {
  for (auto& [k, pb] : buttons_) pb->setDefault(pb == b);
  active_ = b;
  if (b) b->setFocus();
}

// Applies even when no Cancel button was asked for, so a caller offering only Yes and No can still
// receive mrCancel.
void MessageDialog::reject() {
  // Esc and the close box answer Cancel, as the library does.
  done(mrCancel);
}

SuiteDialog::SuiteDialog(QWidget* parent) : QDialog(parent) {}

// Reads closeResult at the moment of closing, so it may still be changed while the dialog is open.
void SuiteDialog::reject() {
  done(closeResult);
}

void showMessage(const QString& text) {
  messageBox(text, applicationTitle(), BoxIcon::None);
}

void messageBox(const QString& text, const QString& caption, BoxIcon icon) {
  // The dialog takes a type and not an icon, so the icon is mapped back to the type that shows it;
  // None stays Custom, which has no icon.
  MsgDlgType type = MsgDlgType::Custom;
  switch (icon) {
    case BoxIcon::Error:
      type = MsgDlgType::Error;
      break;
    case BoxIcon::Information:
      type = MsgDlgType::Information;
      break;
    case BoxIcon::Warning:
      type = MsgDlgType::Warning;
      break;
    case BoxIcon::Question:
      type = MsgDlgType::Confirmation;
      break;
    case BoxIcon::None:
      break;
  }
  MessageDialog dlg(text, type, {MsgDlgBtn::OK});
  // Replaces the title the constructor derived from the type, so it must follow construction.
  dlg.setWindowTitle(caption);
  dialogHost().exec(dlg);
}

}  // namespace vd
