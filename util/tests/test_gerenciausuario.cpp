// The user manager window offscreen against a private Firebird server: users added and deleted, SYSDBA
// protected, and the grants of a user on a table shown and applied.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "util/fbusers.h"
#include "util/gerenciausuario.h"
#include "util/tests/adminserver.h"
#include "util/tests/qtapp.h"

namespace vd::util {
namespace {

TEST(GerenciaUsuario, AddsAndDeletesUsersKeepsSysdbaAndAppliesGrants) {
  test::app();
  testing::AdminServer fb;
  QString why;
  if (!fb.start(&why)) GTEST_SKIP() << why.toStdString();
  auto db = fb.db;
  auto admin = fb.admin;
  db->execSQL("CREATE TABLE CLIENTE (K INTEGER NOT NULL PRIMARY KEY)");
  db->execSQL("CREATE TABLE PRODUTO (K INTEGER NOT NULL PRIMARY KEY)");

  ScriptedPrompts prompts;
  TFGerenciaUsuario w(admin, db, prompts);

  // Missing fields are refused before any question.
  w.BtnGravarClick();
  EXPECT_EQ(prompts.errors.value(0), "Atenção!\rCampo Usuário está não está preenchido. Por favor verifique!");
  w.EdtUsuario->setText("caixa");
  w.BtnGravarClick();
  EXPECT_EQ(prompts.errors.value(1), "Atenção!\rCampo Senha está não está preenchido. Por favor verifique!");

  w.Edt_Password->setText("segredo");
  prompts.answers = {true};
  w.BtnGravarClick();
  ASSERT_TRUE(firebirdUsers(*admin).contains("CAIXA"));
  EXPECT_FALSE(w.DBUsuario->findItems("CAIXA", Qt::MatchExactly).isEmpty());
  EXPECT_EQ(w.usuarioAtual(), "CAIXA");

  // SYSDBA: not loaded into the fields, not deleted, no grants page.
  const auto sysdba = w.DBUsuario->findItems("SYSDBA", Qt::MatchExactly);
  if (!sysdba.isEmpty()) {
    w.DBUsuario->setCurrentItem(sysdba.first());
    w.EdtUsuario->clear();
    w.DBUsuarioDblClick();
    EXPECT_TRUE(w.EdtUsuario->text().isEmpty());
    w.EdtUsuario->setText("SYSDBA");
    w.BtnExcluirClick();  // refused without a question
    EXPECT_TRUE(firebirdUsers(*admin).contains("SYSDBA"));
    prompts.errors.clear();
    w.PGerenciaUsuario->setCurrentIndex(1);
    EXPECT_EQ(w.PGerenciaUsuario->currentIndex(), 0);
    EXPECT_EQ(prompts.errors, QStringList{"Atenção!\rOperação não permitida para esse usuário."});
  }

  // Grants of CAIXA on CLIENTE: SELECT and INSERT.
  w.DBUsuario->setCurrentItem(w.DBUsuario->findItems("CAIXA", Qt::MatchExactly).first());
  w.PGerenciaUsuario->setCurrentIndex(1);
  ASSERT_EQ(w.PGerenciaUsuario->currentIndex(), 1);
  ASSERT_GE(w.lstTabelas->count(), 2);
  EXPECT_EQ(w.lstTabelas->currentItem()->text(), "CLIENTE");
  EXPECT_EQ(w.GrantSelect->currentText(), "Não");
  w.GrantSelect->setCurrentText("Sim");
  w.GrantInsert->setCurrentText("Sim");
  prompts.answers = {true};
  w.BtnCommitClick();
  EXPECT_EQ(grantsOf(*db, "CAIXA", "CLIENTE"), (TableGrants{.select = true, .insert = true}));
  EXPECT_EQ(grantsOf(*db, "CAIXA", "PRODUTO"), TableGrants{});
  w.lstTabelas->setCurrentRow(1);  // PRODUTO shows its own (none)
  EXPECT_EQ(w.GrantSelect->currentText(), "Não");
  w.lstTabelas->setCurrentRow(0);
  EXPECT_EQ(w.GrantInsert->currentText(), "Sim");

  // Deleting asks first.
  w.PGerenciaUsuario->setCurrentIndex(0);
  w.DBUsuarioDblClick();
  EXPECT_EQ(w.EdtUsuario->text(), "CAIXA");
  prompts.answers = {false};
  w.BtnExcluirClick();
  EXPECT_TRUE(firebirdUsers(*admin).contains("CAIXA"));
  prompts.answers = {true};
  w.BtnExcluirClick();
  EXPECT_FALSE(firebirdUsers(*admin).contains("CAIXA"));
}

}  // namespace
}  // namespace vd::util
