// The SQL console: the administrator only, SELECTs in the grid, other statements confirmed and logged.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "tests/support/fixtures.h"
#include "util/sqlconsole.h"
#include "util/tests/qtapp.h"

namespace vd::util {
namespace {

// Each test works on a temporary Firebird database with a two-row table T and drives the console
// through scripted prompts instead of real dialogs. A statement typed into VComandos is run by
// BitBtn1Click, and its effect is then read from the grid, the table, the prompts and the log
// file. The window and the checks share the administrator's connection, so row counts show what
// the console did.
class SqlConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    admin_ = db_.connect();
    admin_->execSQL("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, S VARCHAR(10))");
    admin_->execSQL("INSERT INTO T VALUES (1, 'um')");
    admin_->execSQL("INSERT INTO T VALUES (2, 'dois')");
  }
  // A log file that does not exist reads as empty text, so an empty result also covers the case
  // where nothing was ever written.
  QString logText() {
    QFile f(log_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  qint64 rows() { return admin_->selectValue("SELECT COUNT(*) FROM T").toLongLong(); }

  vd::test::TempFirebirdDatabase db_;
  vd::test::TempProgramFolder folder_;
  std::shared_ptr<Connection> admin_;
  ScriptedPrompts prompts_;
  // Members are initialised in the order they are declared, so folder_ has to stay above this
  // line.
  QString log_ = folder_.filePath(kSqlConsoleLog);
};

TEST_F(SqlConsole, RefusesAnyoneButTheAdministrator) {
  FirebirdParams p = db_.params();
  p.user = "CAIXA";
  auto cashier = openFirebird(p);
  EXPECT_FALSE(isDatabaseAdministrator(*cashier));
  EXPECT_TRUE(isDatabaseAdministrator(*admin_));
  // The refusal comes back as false together with one error prompt.
  EXPECT_FALSE(openSqlConsole(cashier, prompts_, "/dados", log_));
  EXPECT_EQ(prompts_.errors,
            QStringList{QString::fromUtf8("Somente o administrador do banco de dados pode executar comandos SQL.")});
}

TEST_F(SqlConsole, SelectFillsTheGridWithoutAQuestion) {
  TFSQL w(admin_, prompts_, "/dados", log_);
  w.VComandos->setPlainText("select K, S from T order by K");
  w.BitBtn1Click();
  ASSERT_EQ(w.DBGrid1->rowCount(), 2);
  // Row 1 is the second one, and ORDER BY K makes it the row with key 2.
  EXPECT_EQ(w.DBGrid1->item(1, 1)->text(), "dois");
  EXPECT_TRUE(prompts_.asked.isEmpty());
  EXPECT_TRUE(logText().isEmpty());
}

TEST_F(SqlConsole, OtherStatementsRunOnlyWhenConfirmedAndAreLogged) {
  TFSQL w(admin_, prompts_, "/dados", log_);
  w.VComandos->setPlainText("DELETE FROM T WHERE K = 1");
  // The answers are used up one per question: the first click is declined, the second accepted.
  prompts_.answers = {false, true};
  w.BitBtn1Click();  // declined
  EXPECT_EQ(rows(), 2);
  EXPECT_TRUE(logText().isEmpty());
  w.BitBtn1Click();  // confirmed
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(prompts_.asked.size(), 2);
  // The question ends with the full statement, so the user sees what is about to run.
  EXPECT_TRUE(prompts_.asked[1].endsWith("DELETE FROM T WHERE K = 1"));
  // The log fields are separated by tabs: user, outcome, then the statement.
  EXPECT_TRUE(logText().contains("\tSYSDBA\tOK\tDELETE FROM T WHERE K = 1\n")) << logText().toStdString();

  // A SELECT behind a blank is a statement like any other; a refused one is reported and logged too.
  w.VComandos->setPlainText(" SELECT * FROM NADA");
  prompts_.answers = {true};
  w.BitBtn1Click();
  // NADA does not exist, so the statement fails and the grid stays without rows.
  EXPECT_EQ(w.DBGrid1->rowCount(), 0);
  ASSERT_EQ(prompts_.errors.size(), 1);
  EXPECT_TRUE(prompts_.errors[0].startsWith(QString::fromUtf8("Algum dado digitado não é válido. Mensagem: ")));
  EXPECT_TRUE(logText().contains("\tSYSDBA\tERRO: ")) << logText().toStdString();
}

}  // namespace
}  // namespace vd::util
