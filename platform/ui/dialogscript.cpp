/*
 * Plays a prepared list of answers against the dialogs a program opens. expect() adds a step to
 * the queue and the calls after it append actions to the last step, so expect() has to come first.
 * exec() takes the front step, compares title and text, runs the actions in order and hands back
 * the dialog's result. Mismatches go to the fail_ callback and the program carries on;
 * verifyDone() at the end reports the steps that no dialog used up.
 */
#include "platform/ui/dialogscript.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vd {

// The callback is called without a test for an empty function, so it has to be a real one.
DialogScript::DialogScript(std::function<void(const QString&)> onFailure) : fail_(std::move(onFailure)) {}

DialogScript::~DialogScript() = default;

DialogScript& DialogScript::expect(std::optional<QString> title, std::optional<QString> text) {
  // An empty optional skips the comparison, but an empty QString is still compared and demands an
  // empty title or text.
  steps_.push_back(Step{std::move(title), std::move(text), {}});
  return *this;
}

DialogScript& DialogScript::type(const QString& objectName, const QString& value) {
  // Name and value are captured by copy because the action runs later, inside exec(), when the
  // caller's strings may be gone.
  steps_.back().actions.push_back([objectName, value](QDialog& d, QString& err) {
    auto* e = d.findChild<QLineEdit*>(objectName);
    if (!e) {
      err = QStringLiteral("no edit named %1").arg(objectName);
      return false;
    }
    e->setFocus();
    // With everything selected, insert() replaces the old content. Unlike setText() it also goes
    // through the edit's validator, as typing does.
    e->selectAll();
    e->insert(value);
    return true;
  });
  return *this;
}

DialogScript& DialogScript::choose(const QString& objectName, const QString& item) {
  steps_.back().actions.push_back([objectName, item](QDialog& d, QString& err) {
    auto* c = d.findChild<QComboBox*>(objectName);
    if (!c) {
      err = QStringLiteral("no list named %1").arg(objectName);
      return false;
    }
    const int i = c->findText(item, Qt::MatchExactly);
    if (i < 0) {
      err = QStringLiteral("list %1 has no item %2").arg(objectName, item);
      return false;
    }
    // This emits currentIndexChanged when the index changes, but not activated(), which Qt keeps
    // for a choice made by the user.
    c->setCurrentIndex(i);
    return true;
  });
  return *this;
}

DialogScript& DialogScript::press(const QString& caption) {
  steps_.back().actions.push_back([caption](QDialog& d, QString& err) {
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
      // The raw text is compared, so a '&' shortcut mark is part of the caption. The first button
      // that matches decides, even if it is disabled.
      if (b->text() == caption) {
        // isVisibleTo() asks whether the button would show if the dialog did, so the test also
        // works with setShowing(false), where isVisible() would be false.
        if (!b->isEnabled() || !b->isVisibleTo(&d)) {
          err = QStringLiteral("button %1 is not available").arg(caption);
          return false;
        }
        b->click();
        return true;
      }
    }
    err = QStringLiteral("no button %1 (buttons: %2)").arg(caption, buttonCaptions(d).join(u", "));
    return false;
  });
  return *this;
}

DialogScript& DialogScript::closeBox() {
  steps_.back().actions.push_back([](QDialog& d, QString&) {
    d.reject();
    return true;
  });
  return *this;
}

namespace {
MessageDialog* messageDialog(QDialog& d, QString& err) {
  // On a dialog of another class this fills err and gives null; the callers then return false and
  // exec() reports the text.
  auto* m = qobject_cast<MessageDialog*>(&d);
  if (!m) err = QStringLiteral("not a message dialog");
  return m;
}
}  // namespace

DialogScript& DialogScript::answer(MsgDlgBtn button) {
  steps_.back().actions.push_back([button](QDialog& d, QString& err) {
    MessageDialog* m = messageDialog(d, err);
    if (!m) return false;
    QPushButton* b = m->button(button);
    if (!b) {
      err = QStringLiteral("no button %1 (buttons: %2)").arg(defaultCaption(button), buttonCaptions(d).join(u", "));
      return false;
    }
    b->click();
    return true;
  });
  return *this;
}

DialogScript& DialogScript::icon(MsgDlgType type) {
  steps_.back().actions.push_back([type](QDialog& d, QString& err) {
    MessageDialog* m = messageDialog(d, err);
    if (!m) return false;
    const int actual = d.property(kDialogTypeProperty).toInt();
    // The property holds the type as a number, and a missing property reads as 0.
    if (actual != static_cast<int>(type)) {
      err = QStringLiteral("icon %1, expected %2").arg(actual).arg(static_cast<int>(type));
      return false;
    }
    return true;
  });
  return *this;
}

DialogScript& DialogScript::activeButton(MsgDlgBtn button) {
  steps_.back().actions.push_back([button](QDialog& d, QString& err) {
    MessageDialog* m = messageDialog(d, err);
    if (!m) return false;
    // The first test matters: with no such button and no active button, both sides of the
    // comparison would be null and count as equal.
    if (!m->button(button) || m->activeButton() != m->button(button)) {
      err = QStringLiteral("the active button is not %1").arg(defaultCaption(button));
      return false;
    }
    return true;
  });
  return *this;
}

DialogScript& DialogScript::check(std::function<void(QDialog&)> fn) {
  // The action itself reports success whatever fn finds, so fn has to raise its own test failures.
  steps_.back().actions.push_back([fn](QDialog& d, QString&) {
    fn(d);
    return true;
  });
  return *this;
}

DialogScript& DialogScript::act(std::function<void(QDialog&)> fn) {
  return check(std::move(fn));
}

void DialogScript::verifyDone() {
  for (const Step& s : steps_)
    fail_(QStringLiteral("dialog expected but never shown: %1 / %2")
              .arg(s.title.value_or(QStringLiteral("*")), s.text.value_or(QStringLiteral("*"))));
  // After the report the queue is empty, so done() is true and a second call reports nothing.
  steps_.clear();
}

QString DialogScript::textOf(const QDialog& dialog) {
  const QVariant v = dialog.property(kDialogTextProperty);
  // A property that is set wins even when its text is empty; the widgets are read only when it is
  // absent.
  if (v.isValid()) return v.toString();
  QStringList parts;
  // Parts are grouped by widget class, not by place on the screen. Empty labels are skipped but
  // empty text boxes still add a line: a label "Code" and an empty box give "Code" followed by a
  // line break.
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (!l->text().isEmpty()) parts << l->text();
  for (QPlainTextEdit* t : dialog.findChildren<QPlainTextEdit*>()) parts << t->toPlainText();
  for (QTextEdit* t : dialog.findChildren<QTextEdit*>()) parts << t->toPlainText();
  return parts.join(u'\n');
}

QStringList DialogScript::buttonCaptions(const QDialog& dialog) {
  QStringList out;
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) out << b->text();
  return out;
}

int DialogScript::exec(QDialog& dialog) {
  ++seen_;
  // Title and text are read before the actions run, since an action may change them.
  const QString title = dialog.windowTitle();
  const QString text = textOf(dialog);
  if (steps_.empty()) {
    fail_(QStringLiteral("unexpected dialog \"%1\": %2").arg(title, text));
    // An unexpected dialog is cancelled without being shown, so the program under test does not
    // wait for an answer.
    return mrCancel;
  }
  // The step leaves the queue before its actions run. A pressed button may open another dialog,
  // which enters exec() again and must meet the next step, not this one.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  // A wrong title or text is reported, yet the step still answers the dialog.
  if (step.title && *step.title != title)
    fail_(QStringLiteral("dialog title \"%1\", expected \"%2\" (text: %3)").arg(title, *step.title, text));
  if (step.text && *step.text != text)
    fail_(QStringLiteral("dialog text \"%1\", expected \"%2\"").arg(text, *step.text));
  // The dialog is answered as if shown: make it visible offscreen so focus and defaults behave.
  dialog.setResult(mrNone);
  if (showing_) dialog.show();
  // The first action that fails ends the step. If nothing has closed the dialog by then, the
  // result is still the mrNone set above.
  for (auto& action : step.actions) {
    QString err;
    if (!action(dialog, err)) {
      fail_(QStringLiteral("dialog \"%1\": %2").arg(title, err));
      break;
    }
  }
  const int result = dialog.result();
  if (showing_) dialog.hide();
  return result;
}

void DialogScript::showModeless(QWidget& window) {
  // Windows shown without waiting use up no step; only their titles are recorded.
  modeless_ << window.windowTitle();
  window.show();
}

}  // namespace vd
