#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/focuscontroller.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "platform/ui/tests/uitest.h"

namespace {

// A small entry form: code, quantity, price and a confirming button.
struct EntryForm {
  QWidget form;
  QLineEdit* code;
  QLineEdit* qty;
  QLineEdit* price;
  QPushButton* ok;
  QPushButton* cancel;
  vd::FocusController* fc;
  int okClicks = 0;
  int cancelClicks = 0;

  EntryForm() {
    auto* lay = new QVBoxLayout(&form);
    code = new QLineEdit(&form);
    code->setObjectName("VPedvi_Produto");
    qty = new QLineEdit(&form);
    qty->setObjectName("VPedvi_Qtde");
    price = new QLineEdit(&form);
    price->setObjectName("VPedvi_ValorUnit");
    ok = new QPushButton("&Confirmar", &form);
    cancel = new QPushButton("&Sair", &form);
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(qty), static_cast<QWidget*>(price),
                       static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
      lay->addWidget(w);
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancelClicks; });
    fc = new vd::FocusController(&form);
    fc->setDefaultButton(ok);
    fc->setCancelButton(cancel);
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    code->setFocus();
  }
  QWidget* focus() const { return QApplication::focusWidget(); }
};

TEST(FocusController, EnterFollowsTheInstallationSwitch) {
  const struct {
    const char* mudarCampo;
    bool moves;
  } cases[] = {{"False", true}, {"True", false}, {"", false}};
  for (const auto& c : cases) {
    EntryForm f;
    f.fc->setEnterMovesFocus(vd::FocusController::enterMovesFocusFor(QString::fromUtf8(c.mudarCampo)));
    ASSERT_EQ(f.focus(), f.code);
    QTest::keyClick(f.code, Qt::Key_Return);
    if (c.moves) {
      EXPECT_EQ(f.focus(), f.qty) << c.mudarCampo;
      QTest::keyClick(f.qty, Qt::Key_Enter, Qt::KeypadModifier);
      EXPECT_EQ(f.focus(), f.price);
      EXPECT_EQ(f.okClicks, 0);
    } else {
      EXPECT_EQ(f.focus(), f.code) << c.mudarCampo;
      EXPECT_EQ(f.okClicks, 1) << c.mudarCampo;
    }
    QTest::keyClick(f.focus(), Qt::Key_Escape);
    EXPECT_EQ(f.cancelClicks, 1);
  }
}

TEST(FocusController, ExitThatAbortsKeepsTheFocusAndEnterRuns) {
  EntryForm f;
  f.fc->setEnterMovesFocus(true);
  QStringList log;
  f.fc->onExit(f.code, [&] {
    log << "exit code";
    if (f.code->text().trimmed().isEmpty()) {
      vd::inputGate().block();  // as a device operation would, before it gives up
      vd::abortSilently();
    }
  });
  f.fc->onEnter(f.qty, [&] { log << "enter qty"; });
  vdtest::ScriptedDialogs script;  // the silent abort shows nothing
  QTest::keyClick(f.code, Qt::Key_Return);
  EXPECT_EQ(f.focus(), f.code);
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(log, QStringList{"exit code"});

  QTest::keyClicks(f.code, "123");
  QTest::keyClick(f.code, Qt::Key_Tab);
  EXPECT_EQ(f.focus(), f.qty);
  EXPECT_EQ(log, (QStringList{"exit code", "exit code", "enter qty"}));
  // A click elsewhere runs the same Exit: an aborting one keeps the focus even then.
  f.code->setFocus();
  f.code->clear();
  f.price->setFocus();
  EXPECT_EQ(f.focus(), f.code);
}

// A group box's Enter runs when the focus comes into it from outside, before the control's own Enter; not
// when the focus moves inside it. One that sends the focus elsewhere skips the control's Enter.
TEST(FocusController, AGroupsEnterRunsOnlyWhenTheFocusComesFromOutside) {
  EntryForm f;
  auto* box = new QGroupBox("&Finalização", &f.form);
  auto* forma = new QLineEdit(box);
  auto* valor = new QLineEdit(box);
  auto* lay = new QVBoxLayout(box);
  lay->addWidget(forma);
  lay->addWidget(valor);
  f.form.layout()->addWidget(box);
  QCoreApplication::processEvents();
  QStringList log;
  bool recusa = false;
  f.fc->onGroupEnter(box, [&] {
    log << "enter box";
    if (recusa) f.code->setFocus();
  });
  f.fc->onEnter(forma, [&] { log << "enter forma"; });
  f.fc->onEnter(valor, [&] { log << "enter valor"; });
  forma->setFocus();
  valor->setFocus();
  EXPECT_EQ(log, (QStringList{"enter box", "enter forma", "enter valor"}));
  log.clear();
  f.qty->setFocus();
  valor->setFocus();
  EXPECT_EQ(log, (QStringList{"enter box", "enter valor"}));
  log.clear();
  f.qty->setFocus();
  recusa = true;
  forma->setFocus();
  EXPECT_EQ(log, QStringList{"enter box"});
  EXPECT_EQ(f.focus(), f.code);
}

TEST(FocusController, ExitErrorIsShownAndKeepsTheFocus) {
  EntryForm f;
  f.fc->setEnterMovesFocus(true);
  f.fc->onExit(f.code, [] { throw std::runtime_error("Produto não cadastrado"); });
  vdtest::ScriptedDialogs script;
  script->expect(QStringLiteral("VENDRINO"), QStringLiteral("Produto não cadastrado")).press("OK");
  QTest::keyClick(f.code, Qt::Key_Return);
  EXPECT_EQ(f.focus(), f.code);
}

TEST(FocusController, KeyPreviewSeesVirtualKeysFirst) {
  EntryForm f;
  QList<int> seen;
  f.fc->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
    seen << key;
    if (key == vd::vk::F(2)) key = 0;  // the form handles F2 itself
  };
  f.fc->onKeyPress = [](QChar& ch) {
    if (ch == u'x') ch = QChar();
  };
  QTest::keyClick(f.code, Qt::Key_F2);
  QTest::keyClicks(f.code, "axb");
  EXPECT_EQ(seen, (QList<int>{113, 'A', 'X', 'B'}));
  EXPECT_EQ(f.code->text(), QStringLiteral("ab"));
}

// A key that opens a screen can leave the form without a focused control when that screen closes (the window
// manager activates the form again later): the key travelling on to the parents must not run its command again.
TEST(FocusController, AKeyWhoseScreenTookTheFocusAwayRunsItsCommandOnce) {
  EntryForm f;
  int runs = 0;
  f.fc->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
    if (key != vd::vk::F(8)) return;
    ++runs;
    if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
  };
  QTest::keyClick(f.code, Qt::Key_F8);
  EXPECT_EQ(runs, 1);
  f.code->setFocus();
  QTest::keyClick(f.code, Qt::Key_F8);
  EXPECT_EQ(runs, 2);
}

TEST(FocusController, AChangedKeyOrCharacterReachesTheControlAndAnAbortEndsTheKeyPress) {
  EntryForm f;
  f.fc->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
    if (key == 'Q') key = vd::vk::Back;  // a mini keyboard's backspace
    if (key == 'W') key = vd::vk::Left;  // its left arrow
    if (key == 'Z') vd::abortSilently();
  };
  f.fc->onKeyPress = [](QChar& ch) {
    if (ch == u'k') ch = u',';
  };
  QTest::keyClicks(f.code, "12k3");
  EXPECT_EQ(f.code->text(), QStringLiteral("12,3"));
  QTest::keyClick(f.code, Qt::Key_Q);
  EXPECT_EQ(f.code->text(), QStringLiteral("12,"));
  QTest::keyClick(f.code, Qt::Key_W);
  QTest::keyClicks(f.code, "z5");
  EXPECT_EQ(f.code->text(), QStringLiteral("125,"));
}

}  // namespace
