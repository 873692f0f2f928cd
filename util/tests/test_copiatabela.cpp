// The table-copy window offscreen over real databases: listing, checking, the refusals before a copy, and
// a copy whose duplicates and refused rows are told apart from the rows copied.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "tests/support/fixtures.h"
#include "util/copiatabela.h"
#include "util/tests/qtapp.h"

namespace vd::util {
namespace {

// Two real databases whose tables T differ on purpose, so that each source row meets another fate:
// 1 fits, 2 is already present, 3 has a NULL where the destination forbids it, and 4 has 8
// characters for a column of 3.
class CopiaTabela : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    destination_->execSQL("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, S VARCHAR(3) NOT NULL)");
    destination_->execSQL("INSERT INTO T VALUES (2, 'dst')");
    source_->execSQL("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, S VARCHAR(10))");
    for (const char* row : {"(1, 'um')", "(2, 'dois')", "(3, NULL)", "(4, 'comprido')"})
      source_->execSQL(QStringLiteral("INSERT INTO T VALUES %1").arg(QLatin1String(row)));
    source_->execSQL("CREATE TABLE SO_NA_ORIGEM (A INTEGER)");
  }
  // The firebird switch decides which opener the window uses. The Firebird one also checks what it
  // receives, so a wrong path or user fails the test at the moment of connecting.
  std::unique_ptr<TFCopiaTabela> window(bool firebird) {
    auto firebirdOpener = [this](const QString& path, const QString& user, const QString&) {
      EXPECT_EQ(path, sourceDb_.path());
      EXPECT_EQ(user, "SYSDBA");
      return sourceDb_.connect();
    };
    auto localOpener = [](const QString& path, const QString&, const QString&) { return openLocal(path); };
    return std::make_unique<TFCopiaTabela>(destination_, prompts_, firebird, firebirdOpener, localOpener,
                                           QStringLiteral("segredo"));
  }
  qint64 destinationRows() { return destination_->selectValue("SELECT COUNT(*) FROM T").toLongLong(); }

  // The databases are declared before the connections made from them, so on destruction the
  // connections are released first.
  vd::test::TempFirebirdDatabase destinationDb_, sourceDb_;
  std::shared_ptr<Connection> destination_ = destinationDb_.connect();
  std::shared_ptr<Connection> source_ = sourceDb_.connect();
  ScriptedPrompts prompts_;
};

TEST_F(CopiaTabela, CopiesTheCheckedTablesAndTellsDuplicatesAndRefusedRowsApart) {
  auto w = window(true);
  EXPECT_EQ(w->Edt_Password->text(), "segredo");
  // The path is entered in quotes, while the opener expects it without them, so the window has to
  // strip them.
  w->EdtBancoFirebird->setText('"' + sourceDb_.path() + '"');
  w->EdtBancoFirebirdChange();
  ASSERT_EQ(w->ChLstTabelas->count(), 2);
  // List entries start with a blank, which checkedTables() leaves out again when it returns the
  // names.
  EXPECT_EQ(w->ChLstTabelas->item(1)->text(), " T");
  w->marcar(true);
  // The destination has no such table; unchecked, it must stay out of the copy.
  w->ChLstTabelas->item(0)->setCheckState(Qt::Unchecked);  // SO_NA_ORIGEM
  EXPECT_EQ(w->checkedTables(), QStringList{"T"});
  // The four rows are fewer than one confirmation batch, so the refused row 4 shares it with good
  // rows and must not take them down with it.
  w->EdtApply->setText("1000");
  prompts_.answers = {true};
  w->btn1Click();

  EXPECT_EQ(destinationRows(), 3);  // 1 and 3 copied, 2 kept as it was, 4 refused
  EXPECT_EQ(destination_->selectValue("SELECT S FROM T WHERE K = 2").toString(), "dst");
  // The NULL arrives as a single blank, because the destination column is NOT NULL.
  EXPECT_EQ(destination_->selectValue("SELECT S FROM T WHERE K = 3").toString(), " ");
  const QString log = w->MmoLog->toPlainText();
  EXPECT_TRUE(log.contains("não Importado, registro duplicado.")) << log.toStdString();
  EXPECT_TRUE(log.contains("Erro: ")) << log.toStdString();
  EXPECT_TRUE(prompts_.shown.contains("Falha na Cópia da Tabela!"));
  EXPECT_FALSE(prompts_.shown.contains("Cópia Concluida com Sucesso!")) << "a copy with refused rows is no success";
}

TEST_F(CopiaTabela, MissingInputsStopBeforeAnythingIsCopied) {
  struct Case {
    const char *path, *user, *password, *apply;
    bool answer;
    const char* message;  // nullptr: the question was answered No
  };
  // Each row has just one thing wrong, so the message can be tied to it. The quantity must be a
  // whole number above zero: empty, 1.5 and 0 all fail. A user name of one blank counts as
  // missing. The last row is complete and is stopped only by the answer No.
  const Case cases[] = {
      {"x", "SYSDBA", "p", "", true, "Insira uma Qtd. de Reg. para Confirmação válida."},
      {"x", "SYSDBA", "p", "1.5", true, "Insira uma Qtd. de Reg. para Confirmação válida."},
      {"x", "SYSDBA", "p", "0", true, "Insira uma Qtd. de Reg. para Confirmação válida."},
      {"", "SYSDBA", "p", "10", true, "Informe o Caminho do Banco a ser copiado!"},
      {"x", " ", "p", "10", true, "Informe o UserName do Banco a ser copiado!"},
      {"x", "SYSDBA", "", "10", true, "Informe o Password do Banco a ser copiado!"},
      {"x", "SYSDBA", "p", "10", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "No");
    auto w = window(true);
    // This path is not the source database's, so a copy that got as far as connecting would also
    // fail the check inside the opener.
    w->EdtBancoFirebird->setText(c.path);
    w->Edt_UserName->setText(c.user);
    w->Edt_Password->setText(c.password);
    w->EdtApply->setText(c.apply);
    prompts_ = {};
    prompts_.answers = {c.answer};
    w->btn1Click();
    if (c.message) EXPECT_EQ(prompts_.shown, QStringList{c.message});
    // The one row put there by SetUp.
    EXPECT_EQ(destinationRows(), 1);
  }
  // A new window has an empty table list, so marking and unmarking each answer with their own
  // message.
  auto w = window(true);
  prompts_ = {};
  w->marcar(true);
  w->marcar(false);
  EXPECT_EQ(prompts_.shown,
            (QStringList{"Não há tabelas para serem marcadas!", "Não há tabelas para serem desmarcadas!"}));
}

TEST_F(CopiaTabela, AFolderOfLocalTablesListsEachTableFileOnceAndCopiesByTableName) {
  QTemporaryDir folder;
  auto local = openLocal(folder.path());
  local->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(10), CONSTRAINT T PRIMARY KEY (K))");
  local->execSQL("INSERT INTO T VALUES (7, 'set')");
  // Releases the connection before the window opens the same folder through its own.
  local.reset();
  auto w = window(false);
  w->EdtBancoParadox->setText(folder.path());
  w->EdtBancoParadoxChange();
  ASSERT_EQ(w->ChLstTabelas->count(), 1);
  // The list shows the file name with its extension, but the copy needs the table name, so
  // checkedTables() gives T without .DB.
  EXPECT_EQ(w->ChLstTabelas->item(0)->text(), " T.DB");
  w->marcar(true);
  EXPECT_EQ(w->checkedTables(), QStringList{"T"});
  prompts_.answers = {true};
  w->btn1Click();
  // Key 7 is new and the text has exactly the 3 characters the column allows, so no row is refused
  // and the success message is the only one shown.
  EXPECT_EQ(destination_->selectValue("SELECT S FROM T WHERE K = 7").toString(), "set");
  EXPECT_EQ(prompts_.shown, QStringList{"Cópia Concluida com Sucesso!"});
}

}  // namespace
}  // namespace vd::util
