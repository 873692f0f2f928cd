/*
 * Exercises message dialogs, the scripted host that answers them, the guard around handlers, the
 * input gate and the mapping from Qt keys to virtual keys. Dialogs run through the host that
 * dialogHost() returns, so a test queues its expected steps first and then executes the dialogs,
 * which use up the steps in order. The host and the input gate are shared by the whole process: a
 * test that installs its own host puts the previous one back, and the gate is left open for the
 * next test.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "platform/ui/tests/uitest.h"

namespace {

// Buttons come out in the library's order, not the caller's: No, Yes, Cancel is shown as &Yes,
// &No, Cancel. A Custom dialog has no library caption, so its title falls back to the application
// name.
TEST(MessageDialog, LibraryCaptionsOrderAndResults) {
  const struct {
    vd::MsgDlgType type;
    const char* title;
  } kinds[] = {{vd::MsgDlgType::Warning, "Warning"},
               {vd::MsgDlgType::Error, "Error"},
               {vd::MsgDlgType::Information, "Information"},
               {vd::MsgDlgType::Confirmation, "Confirm"},
               {vd::MsgDlgType::Custom, "VENDRINO"}};
  for (const auto& k : kinds) {
    vd::MessageDialog d(QStringLiteral("texto"), k.type,
                        {vd::MsgDlgBtn::No, vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::Cancel});
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.title));
    EXPECT_EQ(vd::DialogScript::buttonCaptions(d), (QStringList{"&Yes", "&No", "Cancel"}));
  }
  vdtest::ScriptedDialogs script;
  script->expect(QStringLiteral("Confirm"), QStringLiteral("Apagar?\rTem certeza?")).press(QStringLiteral("&No"));
  // Answers the second dialog, whatever its title and text. Its only button is OK, yet the close
  // box must give mrCancel and not mrOk.
  script->expect(std::nullopt, std::nullopt).closeBox();
  vd::MessageDialog a(QStringLiteral("Apagar?\rTem certeza?"), vd::MsgDlgType::Confirmation,
                      {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No});
  EXPECT_EQ(vd::dialogHost().exec(a), vd::mrNo);
  vd::MessageDialog b(QStringLiteral("x"), vd::MsgDlgType::Information, {vd::MsgDlgBtn::OK});
  EXPECT_EQ(vd::dialogHost().exec(b), vd::mrCancel);
}

// Failures go to a list instead of failing the test, so that the script's own reports can be
// checked. Four are provoked in turn: a dialog with no step, a wrong text, a button that does not
// exist and a step left unused. The indexes below depend on that order.
TEST(DialogScript, ReportsUnexpectedMismatchedAndMissingDialogs) {
  QStringList failures;
  auto script = std::make_shared<vd::DialogScript>([&](const QString& m) { failures << m; });
  auto prev = vd::setDialogHost(script);
  vd::messageBox(QStringLiteral("nada esperado"), QStringLiteral("T"), vd::BoxIcon::Error);
  script->expect(QStringLiteral("T"), QStringLiteral("certo")).press(QStringLiteral("OK"));
  vd::messageBox(QStringLiteral("errado"), QStringLiteral("T"), vd::BoxIcon::Error);
  // The nullopt leaves the text unchecked, so the missing button is the one thing left to report.
  script->expect(QStringLiteral("T"), std::nullopt).press(QStringLiteral("Inexistente"));
  vd::messageBox(QStringLiteral("x"), QStringLiteral("T"), vd::BoxIcon::Error);
  script->expect(QStringLiteral("nunca"), std::nullopt);
  script->verifyDone();
  // Restored before the ASSERT, which returns from the test when it fails and would otherwise
  // leave a host installed whose callback refers to the local list.
  vd::setDialogHost(prev);
  ASSERT_EQ(failures.size(), 4);
  EXPECT_TRUE(failures[0].startsWith("unexpected dialog \"T\": nada esperado"));
  EXPECT_TRUE(failures[1].contains("expected \"certo\""));
  EXPECT_TRUE(failures[2].contains("no button Inexistente"));
  EXPECT_TRUE(failures[3].contains("never shown"));
}

TEST(DialogScript, AnswersMessageDialogsByButtonAndChecksIconAndActiveButton) {
  QStringList failures;
  auto script = std::make_shared<vd::DialogScript>([&](const QString& m) { failures << m; });
  auto prev = vd::setDialogHost(script);
  // Builds a new dialog on each call with No as the active button, so that the steps below can
  // match or contradict the same icon and button.
  auto pergunta = [] {
    vd::MessageDialog d(QStringLiteral("Sair?"), vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No});
    d.setActiveButton(d.button(vd::MsgDlgBtn::No));
    return vd::dialogHost().exec(d);
  };
  // Whatever the captions read, the button of each kind answers.
  script->expect(std::nullopt, QStringLiteral("Sair?"))
      .icon(vd::MsgDlgType::Confirmation)
      .activeButton(vd::MsgDlgBtn::No)
      .answer(vd::MsgDlgBtn::Yes);
  script->expect(std::nullopt, std::nullopt).answer(vd::MsgDlgBtn::No);
  EXPECT_EQ(pergunta(), vd::mrYes);
  EXPECT_EQ(pergunta(), vd::mrNo);
  EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
  // Each mismatch is reported and stops the step's answers.
  script->expect(std::nullopt, std::nullopt).icon(vd::MsgDlgType::Error).answer(vd::MsgDlgBtn::Yes);
  script->expect(std::nullopt, std::nullopt).activeButton(vd::MsgDlgBtn::Yes);
  script->expect(std::nullopt, std::nullopt).answer(vd::MsgDlgBtn::OK);
  // The wrong icon keeps the queued Yes from being pressed, so the result is mrNone and not mrYes.
  EXPECT_EQ(pergunta(), vd::mrNone);
  EXPECT_EQ(pergunta(), vd::mrNone);
  EXPECT_EQ(pergunta(), vd::mrNone);
  // Not a MessageDialog, so it has no button kinds to answer by: the step is reported as the
  // fourth failure and exec still returns.
  vd::SuiteDialog propria;
  script->expect(std::nullopt, std::nullopt).answer(vd::MsgDlgBtn::OK);
  vd::dialogHost().exec(propria);
  // Answered unshown when asked so; shown (offscreen) otherwise.
  script->expect(std::nullopt, std::nullopt).check([](QDialog& d) { EXPECT_TRUE(d.isVisible()); }).closeBox();
  vd::dialogHost().exec(propria);
  // Affects the dialogs executed from here on. The check callback runs in both modes; only the
  // visibility it sees differs.
  script->setShowing(false);
  script->expect(std::nullopt, std::nullopt).check([](QDialog& d) { EXPECT_FALSE(d.isVisible()); }).closeBox();
  vd::dialogHost().exec(propria);
  vd::setDialogHost(prev);
  ASSERT_EQ(failures.size(), 4) << failures.join(" | ").toStdString();
  // The numbers are positions in MsgDlgType, counted from 0: the dialog has Confirmation (3) where
  // the step wanted Error (1).
  EXPECT_TRUE(failures[0].contains("icon 3, expected 1"));
  EXPECT_TRUE(failures[1].contains("the active button is not &Yes"));
  EXPECT_TRUE(failures[2].contains("no button OK"));
  EXPECT_TRUE(failures[3].contains("not a message dialog"));
}

// The gate is closed by hand before each run, so finding it open afterwards shows that runGuarded
// opened it. The result tells whether the handler reached its end: false after the abort, true for
// the empty handler.
TEST(Guard, SilentAbortReleasesTheGateAndShowsNothing) {
  vdtest::ScriptedDialogs script;  // no step: any dialog would fail the test
  vd::inputGate().block();
  EXPECT_FALSE(vd::runGuarded([] { vd::abortSilently(); }));
  EXPECT_FALSE(vd::inputGate().isBlocked());
  vd::inputGate().block();
  EXPECT_TRUE(vd::runGuarded([] {}));  // a handler that ends normally frees the input too
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(script->dialogsSeen(), 0);
}

// The exception's what() text becomes the message, under the application name as title. The result
// is false and the gate opens, just as after a silent abort.
TEST(Guard, OtherErrorsAreShownInTheErrorBox) {
  vdtest::ScriptedDialogs script;
  script->expect(QStringLiteral("VENDRINO"), QStringLiteral("falhou a leitura")).press(QStringLiteral("OK"));
  vd::inputGate().block();
  EXPECT_FALSE(vd::runGuarded([] { throw std::runtime_error("falhou a leitura"); }));
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

TEST(InputGate, DropsKeysAndClicksWhileBlocked) {
  QWidget w;
  auto* edit = new QLineEdit(&w);
  auto* button = new QPushButton(QStringLiteral("B"), &w);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  w.show();
  vd::inputGate().block();
  QTest::keyClicks(edit, QStringLiteral("abc"));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(edit->text(), QString());
  EXPECT_EQ(clicks, 0);
  // Input refused while blocked is dropped, not kept for later: the same keys and click repeated
  // after this give "abc" and 1, not "abcabc" and 2.
  vd::inputGate().unblock();
  QTest::keyClicks(edit, QStringLiteral("abc"));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
  EXPECT_EQ(clicks, 1);
}

// Keys and clicks queued while the gate is closed are thrown away when it opens, never delivered late; with the gate
// open they arrive as usual.
TEST(InputGate, QueuedInputIsThrownAwayWhenTheGateOpens) {
  QWidget w;
  auto* edit = new QLineEdit(&w);
  w.show();
  edit->setFocus();
  // Allocates a new event for each call because postEvent takes ownership and deletes it after
  // delivery.
  auto tecla = [&](QEvent::Type tipo) { return new QKeyEvent(tipo, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); };
  vd::inputGate().block();
  // Posted rather than sent through QTest, which would deliver at once. The events must still be
  // waiting in the queue when the gate opens.
  QCoreApplication::postEvent(edit, tecla(QEvent::KeyPress));
  QCoreApplication::postEvent(edit, tecla(QEvent::KeyRelease));
  vd::inputGate().unblock();
  // Would deliver the "x" now if unblock() had left it in the queue.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(edit->text(), QString());
  QCoreApplication::postEvent(edit, tecla(QEvent::KeyPress));
  vd::inputGate().unblock();  // already open: nothing is thrown away
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(edit->text(), QStringLiteral("x"));
}

// The keypad flag can change the code of the same Qt key: 7 gives '7' from the main keys and 103
// from the keypad, and comma gives 188 or Decimal. Both Return and the keypad's Enter give Return,
// and an unknown key gives 0.
TEST(Keys, QtKeysToVirtualKeys) {
  const struct {
    int qt;
    bool keypad;
    int vk;
  } cases[] = {
      {Qt::Key_Return, false, vd::vk::Return},
      {Qt::Key_Enter, true, vd::vk::Return},
      {Qt::Key_Escape, false, 27},
      {Qt::Key_F2, false, 113},
      {Qt::Key_F12, false, 123},
      {Qt::Key_A, false, 'A'},
      {Qt::Key_7, false, '7'},
      {Qt::Key_7, true, 103},
      {Qt::Key_Comma, true, vd::vk::Decimal},
      {Qt::Key_Comma, false, 188},
      {Qt::Key_Delete, false, 46},
      {Qt::Key_Down, false, 40},
      {Qt::Key_Plus, true, vd::vk::Add},
      {Qt::Key_Minus, false, 189},
      {Qt::Key_PageDown, false, 34},
      {Qt::Key_Tab, false, 9},
      {Qt::Key_unknown, false, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(vd::virtualKey(c.qt, c.keypad), c.vk) << c.qt;
  // Round trip for codes of keys off the keypad, with the keypad argument left at its default.
  for (int v : {13, 27, 113, int('A'), int('7'), 46, 188}) EXPECT_EQ(vd::virtualKey(vd::qtKeyOf(v)), v) << v;
}

}  // namespace
