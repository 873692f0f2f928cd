#pragma once
// A dialog host for tests: each dialog that appears must match the next step of the script, which
// checks its title and text and then answers it (typing into fields, picking a list item, pressing a
// button by caption, or closing it by its close box). An unexpected dialog is a failure.
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "platform/ui/dialogs.h"

namespace vd {

class DialogScript : public DialogHost {
 public:
  // Called with a description of every mismatch (tests pass ADD_FAILURE here).
  explicit DialogScript(std::function<void(const QString&)> onFailure);
  ~DialogScript() override;

  // A new step: the next dialog must carry this title and text (text compared with the dialog's
  // logical text, CR kept; an empty optional skips that check).
  DialogScript& expect(std::optional<QString> title, std::optional<QString> text);
  // Answers of the current step, applied in order.
  DialogScript& type(const QString& objectName, const QString& value);
  DialogScript& choose(const QString& objectName, const QString& item);
  DialogScript& press(const QString& caption);
  DialogScript& closeBox();
  // For the library's message dialog: presses the button of that kind, whatever its caption.
  DialogScript& answer(MsgDlgBtn button);
  // For the library's message dialog: its icon, and the button Enter presses.
  DialogScript& icon(MsgDlgType type);
  DialogScript& activeButton(MsgDlgBtn button);
  // Any further look at the dialog before it is answered.
  DialogScript& check(std::function<void(QDialog&)> fn);
  // Lets the step compute its answer from the dialog (e.g. read a code shown in it).
  DialogScript& act(std::function<void(QDialog&)> fn);

  // Dialogs are shown (offscreen) while answered, unless turned off here: the offscreen platform takes
  // the activation from the window under a shown dialog and gives it to nobody on closing, so a screen
  // whose work follows its activation (focus moves, an activation event) is tested with them unshown.
  void setShowing(bool showing) { showing_ = showing; }

  bool done() const { return steps_.empty(); }
  // Reports every step left unanswered.
  void verifyDone();
  int dialogsSeen() const { return seen_; }
  // Titles of the windows shown without waiting (wait windows), in order.
  QStringList modelessShown() const { return modeless_; }

  int exec(QDialog& dialog) override;
  void showModeless(QWidget& window) override;
  void processEvents() override {}

  // What a dialog shows: its logical text when it has one, else its labels and text boxes.
  static QString textOf(const QDialog& dialog);
  // Captions of its buttons, in creation order.
  static QStringList buttonCaptions(const QDialog& dialog);

 private:
  struct Step {
    std::optional<QString> title;
    std::optional<QString> text;
    std::vector<std::function<bool(QDialog&, QString&)>> actions;
  };
  std::function<void(const QString&)> fail_;
  std::deque<Step> steps_;
  QStringList modeless_;
  int seen_ = 0;
  bool showing_ = true;
};

}  // namespace vd
