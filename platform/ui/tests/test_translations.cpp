/*
 * Runs one translator through its whole life: it is installed on the running application, the
 * button texts of a QMessageBox and of a vd::MessageDialog are compared, then it is removed and a
 * new dialog must read in English. An application object has to exist before the test starts,
 * because its instance is dereferenced at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "platform/ui/translations.h"

// With Qt's translation loaded, Qt's standard buttons and the suite's message dialogs read in Portuguese;
// taken away, they read as before.
TEST(QtPortuguese, StandardButtonsReadInPortuguese) {
  QTranslator* t = vd::installQtPortuguese(*QCoreApplication::instance());
  ASSERT_NE(t, nullptr) << "Qt's pt_BR translation is not installed";
  {
    // Both dialogs live in this scope, so they are destroyed before the translator goes.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    vd::MessageDialog ours(QStringLiteral("Gravar?"), vd::MsgDlgType::Confirmation,
                           {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No, vd::MsgDlgBtn::Cancel});
    EXPECT_EQ(ours.button(vd::MsgDlgBtn::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(ours.button(vd::MsgDlgBtn::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(ours.button(vd::MsgDlgBtn::Cancel)->text(), QStringLiteral("Cancelar"));
  }
  // Deleting the translator also takes it off the application's list of children, so it is not
  // deleted again at exit.
  QCoreApplication::removeTranslator(t);
  delete t;
  vd::MessageDialog plain(QStringLiteral("Gravar?"), vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes});
  EXPECT_EQ(plain.button(vd::MsgDlgBtn::Yes)->text(), QStringLiteral("&Yes"));
}
