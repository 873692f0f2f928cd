// The lookup dialog over its keyset cursor: paging a big table without reading it, rows that tie on the
// order, the search modes, and what each way of leaving the dialog answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "platform/data/keysetcursor.h"
#include "platform/ui/lookupdialog.h"
#include "tests/support/fixtures.h"
#include "uitest.h"

namespace {

using vd::KeysetCursor;
using vd::LookupDescription;
using vd::LookupDialog;
using vd::LookupSearch;

constexpr int kMillion = 1000000;

LookupSearch busca(const char* edit, const char* label, const char* field, LookupSearch::Mode mode) {
  LookupSearch s;
  s.edit = edit;
  s.label = label;
  s.field = field;
  s.mode = mode;
  return s;
}

// One Firebird database per run with a million items "ITEM 0000000".."ITEM 0999999" of company "01"
// and a few of company "02", indexed as a lookup's table is.
class BigTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new vd::test::TempFirebirdDatabase;
    conn_ = db_->connect();
    conn_->execSQL(
        "CREATE TABLE ITEM (EMP VARCHAR(2) NOT NULL, COD INTEGER NOT NULL, DESCR VARCHAR(50) NOT NULL, "
        "PRIMARY KEY (EMP, COD))");
    conn_->execSQL("CREATE INDEX ITEMA ON ITEM (EMP, DESCR)");
    conn_->execSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO ITEM VALUES ('01', :I, 'ITEM ' || LPAD(:I, 7, '0')); I = I + 1; "
                                  "END END")
                       .arg(kMillion));
    conn_->execSQL("INSERT INTO ITEM VALUES ('02', 1, 'AAA OTHER COMPANY')");
  }
  static void TearDownTestSuite() {
    conn_.reset();
    delete db_;
  }
  static LookupDescription description() {
    LookupDescription d;
    d.objectName = "TFCons_Item";
    d.caption = "Consulta de Itens";
    d.table = "ITEM";
    d.columns = {{"COD", "Código", {}}, {"DESCR", "Descrição", {}}};
    d.keyFields = {"EMP", "COD"};
    d.equalFields = {"EMP"};
    d.equalValues = {"01"};
    d.order = {"DESCR"};
    d.answerField = "COD";
    LookupSearch s;
    s.edit = "Descricao";
    s.label = "Descrição";
    s.field = "DESCR";
    s.mode = LookupSearch::Mode::NearestOrContains;
    d.searches = {s};
    return d;
  }
  static vd::test::TempFirebirdDatabase* db_;
  static std::shared_ptr<vd::Connection> conn_;
};
vd::test::TempFirebirdDatabase* BigTable::db_ = nullptr;
std::shared_ptr<vd::Connection> BigTable::conn_;

TEST_F(BigTable, OpensSearchesAndScrollsAMillionRowsAWindowAtATime) {
  vdtest::ScriptedDialogs dialogs;
  LookupDialog d(*conn_, description());
  d.resize(600, 400);
  d.show();
  QApplication::processEvents();
  KeysetCursor& c = d.cursor();
  // Opening read the first window (and what the view asked for to fill itself), not the table.
  EXPECT_LE(c.fetches(), 3);
  EXPECT_LE(c.rowsFetched(), 3 * c.windowSize());
  EXPECT_EQ(d.value("DESCR").toString(), "ITEM 0000000");

  // Scrolling to the bottom of what is held brings one more window each time.
  for (int i = 0; i < 5; ++i) {
    const int held = c.rowCount();
    d.grid()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(c.rowCount(), held);
  }
  EXPECT_LE(c.rowsFetched(), 10 * c.windowSize());
  for (int i = 1; i < c.rowCount(); ++i)
    ASSERT_EQ(c.value(i, "COD").toInt(), c.value(i - 1, "COD").toInt() + 1) << "row " << i;

  // A search in the middle goes there at once, and the rows before it come when the user goes up.
  const int before = c.fetches();
  d.edit("Descricao")->setText("ITEM 0500000");
  EXPECT_EQ(d.value("COD").toInt(), 500000);
  EXPECT_LE(c.fetches() - before, 3);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(d.grid(), &up);
  EXPECT_EQ(d.value("COD").toInt(), 499999);
  EXPECT_EQ(c.value(0, "COD").toInt() + c.rowCount() - 1, c.value(c.rowCount() - 1, "COD").toInt());
  EXPECT_LE(c.rowsFetched(), 20 * c.windowSize());

  // The other company's row is never part of the answer.
  d.edit("Descricao")->setText("AAA");
  EXPECT_EQ(d.value("DESCR").toString(), "ITEM 0000000");
  d.edit("Descricao")->setText("%OTHER");
  EXPECT_EQ(c.rowCount(), 0);
  d.edit("Descricao")->setText("%0999998");
  EXPECT_EQ(c.rowCount(), 1);
  EXPECT_EQ(d.value("COD").toInt(), 999998);
}

// Rows tie on the order across window boundaries, NULLs included: paging forwards from the start and
// backwards from the end both give every row once, in order of (value, key), on both engines.
void pagesEveryRowOnce(vd::Connection& c) {
  c.execSQL("CREATE TABLE TIES (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))");
  QList<std::pair<QVariant, int>> expected;
  int k = 0;
  for (const char* v : {"", "A", "B", "C"}) {
    const int n = v[0] == 'B' ? 23 : 4;  // a group longer than a window
    for (int i = 0; i < n; ++i, ++k) {
      const QVariant value = v[0] ? QVariant(QString::fromLatin1(v)) : QVariant();
      c.execSQL("INSERT INTO TIES (K, V) VALUES (:K, :V)", {{"K", 1000 - k}, {"V", value}});
      expected.append({value, 1000 - k});
    }
  }
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    if (a.first.isNull() != b.first.isNull()) return a.first.isNull();
    if (a.first.toString() != b.first.toString()) return a.first.toString() < b.first.toString();
    return a.second < b.second;
  });
  KeysetCursor cur(c, 5);
  vd::KeysetSource src;
  src.table = "TIES";
  src.columns = {"K", "V"};
  src.order = {"V"};
  src.keyFields = {"K"};
  cur.setSource(src);
  cur.openAtStart();
  while (cur.fetchForward() > 0) {
  }
  ASSERT_EQ(cur.rowCount(), expected.size());
  for (int i = 0; i < cur.rowCount(); ++i) EXPECT_EQ(cur.value(i, "K").toInt(), expected[i].second) << i;

  // From the first "C" backwards to the start.
  cur.openAt({"C"});
  EXPECT_EQ(cur.value(0, "K").toInt(), expected[31].second);
  while (cur.fetchBackward() > 0) {
  }
  EXPECT_TRUE(cur.atStart());
  while (cur.fetchForward() > 0) {
  }
  ASSERT_EQ(cur.rowCount(), expected.size());
  for (int i = 0; i < cur.rowCount(); ++i) EXPECT_EQ(cur.value(i, "K").toInt(), expected[i].second) << i;
}

TEST(KeysetCursor, PagesRowsThatTieOnTheOrderOnceFirebird) {
  vd::test::TempFirebirdDatabase db;
  pagesEveryRowOnce(*db.connect());
}

TEST(KeysetCursor, PagesRowsThatTieOnTheOrderOnceLocal) {
  vd::test::TempLocalDataFolder folder;
  pagesEveryRowOnce(*folder.connect());
}

// A small table for the dialog's behaviours.
class SmallLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    conn = db.connect();
    conn->execSQL("CREATE TABLE CLI (COD VARCHAR(6) NOT NULL PRIMARY KEY, NOME VARCHAR(30), FONE VARCHAR(12))");
    for (const auto& [cod, nome, fone] :
         {std::tuple{"000001", "ANA SOUZA", "1133445566"}, std::tuple{"000002", "BRUNO O'HARA", "2199887766"},
          std::tuple{"000012", "CARLA 100% SILVA", "1133440000"}, std::tuple{"000020", "ANABELA", "3100000000"}})
      conn->execSQL("INSERT INTO CLI VALUES (:C, :N, :F)", {{"C", cod}, {"N", nome}, {"F", fone}});
  }
  LookupDescription description() const {
    LookupDescription d;
    d.objectName = "TFCons_Cli";
    d.caption = "Clientes";
    d.table = "CLI";
    d.columns = {{"COD", "Código", {}}, {"NOME", "Nome", {}}};
    d.otherFields = {"FONE"};
    d.keyFields = {"COD"};
    d.order = {"NOME"};
    d.answerField = "COD";
    d.startEmpty = true;
    LookupSearch cod = busca("edtCodigo", "Código", "COD", LookupSearch::Mode::Exact);
    cod.accepts = "[0-9]*";
    cod.onLeave = [](const QString& t) { return t.isEmpty() ? t : t.rightJustified(6, u'0'); };
    LookupSearch nome = busca("Nome", "Nome", "NOME", LookupSearch::Mode::Prefix);
    LookupSearch fone = busca("Fone", "Telefone", "FONE", LookupSearch::Mode::Contains);
    d.searches = {cod, nome, fone};
    return d;
  }
  QStringList codes(LookupDialog& d) {
    QStringList out;
    for (int i = 0; i < d.cursor().rowCount(); ++i) out << d.cursor().value(i, "COD").toString();
    return out;
  }
  vdtest::ScriptedDialogs dialogs;
  vd::test::TempFirebirdDatabase db;
  std::shared_ptr<vd::Connection> conn;
};

TEST_F(SmallLookup, EachSearchFieldFindsByItsRule) {
  struct Case {
    const char* edit;
    QString text;
    QStringList found;
  };
  const Case cases[] = {
      {"Nome", "ANA", {"000001", "000020"}},   // prefix, ordered by name
      {"Nome", "ana", {"000001", "000020"}},   // typed letters become capitals
      {"Nome", "SOUZA", {}},                   // a prefix search is no contains search
      {"Nome", "BRUNO O'HARA", {"000002"}},    // a quote is a value like any other
      {"Nome", "CARLA 100%", {"000012"}},      //
      {"Nome", "' OR 1=1 --", {}},             // operator text never becomes SQL
      {"Fone", "3344", {"000001", "000012"}},  // contains anywhere
      {"edtCodigo", "000012", {"000012"}},     // exact code
      {"edtCodigo", "12", {}},                 // exact: no match while typing
      {"edtCodigo", "12a", {}},                // letters are refused by the edit
      {"Nome", "", {}},                        // nothing shown until something is typed
  };
  LookupDialog d(*conn, description());
  for (const Case& c : cases) {
    QLineEdit* e = d.edit(c.edit);
    ASSERT_TRUE(e) << c.edit;
    e->setFocus();
    e->selectAll();
    e->del();
    e->insert(c.text);
    EXPECT_EQ(codes(d), c.found) << c.edit << " " << c.text.toStdString();
  }
  // Leaving the code fills it with zeros and searches again.
  d.edit("edtCodigo")->insert("12");
  EXPECT_EQ(codes(d), QStringList{});
  emit d.edit("edtCodigo")->editingFinished();
  EXPECT_EQ(d.edit("edtCodigo")->text(), "000012");
  EXPECT_EQ(codes(d), QStringList{"000012"});
}

// A search that names its order lists its matches, and every row when blank, by that column instead of the
// lookup's own.
TEST_F(SmallLookup, ASearchMayListItsRowsInItsOwnOrder) {
  LookupDescription desc = description();
  desc.startEmpty = false;
  desc.searches[2].order = {"FONE"};
  LookupDialog d(*conn, desc);
  QLineEdit* fone = d.edit("Fone");
  fone->insert("3344");
  EXPECT_EQ(codes(d), QStringList({"000012", "000001"}));
  fone->clear();
  EXPECT_EQ(codes(d), QStringList({"000012", "000001", "000002", "000020"}));
  d.edit("Nome")->insert("ANA");
  EXPECT_EQ(codes(d), QStringList({"000001", "000020"}));  // the others keep the lookup's order
}

TEST_F(SmallLookup, WhatEachWayOfLeavingAnswers) {
  struct Case {
    bool closeBoxAnswers, escapeCancels;
    QString typed;
    enum { Sair, CloseBox, Escape, DoubleClick } how;
    std::optional<QString> answer;
  };
  const Case cases[] = {
      {true, false, "BRUNO", Case::Sair, "000002"},
      {true, false, "BRUNO", Case::CloseBox, "000002"},
      {false, false, "BRUNO", Case::CloseBox, std::nullopt},  // only a pick answers
      {true, false, "BRUNO", Case::DoubleClick, "000002"},
      {true, true, "BRUNO", Case::Escape, std::nullopt},  // Esc is a cancel
      {true, false, "ZZZ", Case::Sair, std::nullopt},     // no row, no answer
  };
  for (const Case& c : cases) {
    LookupDescription desc = description();
    desc.closeBoxAnswers = c.closeBoxAnswers;
    desc.escapeCancels = c.escapeCancels;
    LookupDialog d(*conn, desc);
    dialogs->expect("Clientes", std::nullopt).type("Nome", c.typed).act([&](QDialog& dlg) {
      auto& l = static_cast<LookupDialog&>(dlg);
      switch (c.how) {
        case Case::Sair:
          for (auto* b : l.findChildren<QPushButton*>())
            if (b->text() == "&Sair") b->click();
          break;
        case Case::CloseBox:
          l.reject();
          break;
        case Case::Escape: {
          QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(l.edit("Nome"), &esc);
          break;
        }
        case Case::DoubleClick:
          emit l.grid()->doubleClicked(l.grid()->model()->index(0, 1));
          break;
      }
    });
    vd::dialogHost().exec(d);
    const auto a = d.answer();
    EXPECT_EQ(a.has_value(), c.answer.has_value()) << c.typed.toStdString() << " " << int(c.how);
    if (a && c.answer) {
      EXPECT_EQ(a->toString(), *c.answer);
    }
  }
}

TEST_F(SmallLookup, OptionsSwitchTheSearchAndItsEdit) {
  LookupDescription d = description();
  d.startEmpty = false;
  LookupSearch porNome = busca("Edit1", "Descrição", "NOME", LookupSearch::Mode::Nearest);
  porNome.option = "&Descrição";
  porNome.optionName = "RDescricao";
  porNome.maxLength = 20;
  LookupSearch porCodigo = busca("Edit1", "Cód.", "COD", LookupSearch::Mode::Nearest);
  porCodigo.option = "Código";
  porCodigo.optionName = "RCodigo";
  porCodigo.maxLength = 6;
  porCodigo.accepts = "[0-9]*";
  d.searches = {porNome, porCodigo};
  d.optionsTitle = "Tipo";
  LookupDialog dlg(*conn, d);
  auto* edit = dlg.edit("Edit1");
  EXPECT_TRUE(dlg.findChild<QRadioButton*>("RDescricao")->isChecked());
  edit->insert("B");
  EXPECT_EQ(dlg.value("COD").toString(), "000002");  // nearest name at or after "B"
  dlg.findChild<QRadioButton*>("RCodigo")->click();
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(edit->maxLength(), 6);
  edit->insert("x");
  EXPECT_EQ(edit->text(), "");  // refused under "Código"
  edit->insert("000013");
  EXPECT_EQ(dlg.value("COD").toString(), "000020");
}

}  // namespace

namespace {

// A second grid over a join: its option shows it in place of the main grid, empty until the text is
// left; the row under its cursor is what the dialog reads and answers.
TEST_F(SmallLookup, AnotherGridSearchesItsJoinWhenTheTextIsLeft) {
  conn->execSQL("CREATE TABLE DEP (DCLI VARCHAR(6) NOT NULL, DCOD VARCHAR(6) NOT NULL, DNOME VARCHAR(30))");
  for (const auto& [cli, cod, nome] : {std::tuple{"000001", "01", "PEDRO SOUZA"}, std::tuple{"000002", "01", "JOANA"},
                                       std::tuple{"000002", "02", "PEDRINHO"}})
    conn->execSQL("INSERT INTO DEP VALUES (:C, :D, :N)", {{"C", cli}, {"D", cod}, {"N", nome}});
  LookupDescription d = description();
  d.startEmpty = false;
  LookupSearch porNome = busca("Edit1", "Nome", "NOME", LookupSearch::Mode::Nearest);
  porNome.option = "Nome";
  porNome.optionName = "RNome";
  vd::LookupGrid g;
  g.objectName = "DbgDep";
  g.from = "DEP INNER JOIN CLI ON COD = DCLI";
  g.columns = {{"DNOME", "Dependente", {}}, {"NOME", "Cliente", {}}};
  g.keyFields = {"DCLI", "DCOD"};
  g.order = {"DNOME"};
  d.otherGrids = {g};
  LookupSearch porDependente = busca("Edit1", "Dependente", "DNOME", LookupSearch::Mode::Contains);
  porDependente.option = "Dependente";
  porDependente.optionName = "RDep";
  porDependente.grid = "DbgDep";
  porDependente.searchOnLeave = true;
  LookupSearch fechada = porDependente;
  fechada.option = "Fechada";
  fechada.optionName = "RFechada";
  fechada.enabled = false;
  d.searches = {porNome, porDependente, fechada};
  d.optionsTitle = "Tipo";
  LookupDialog dlg(*conn, d);
  auto* principal = dlg.findChild<QTableView*>("DBGrid1");
  auto* dependentes = dlg.findChild<QTableView*>("DbgDep");
  ASSERT_TRUE(principal && dependentes);
  EXPECT_FALSE(dlg.findChild<QRadioButton*>("RFechada")->isEnabled());
  EXPECT_EQ(dlg.grid(), principal);
  EXPECT_TRUE(principal->isVisibleTo(&dlg));
  EXPECT_FALSE(dependentes->isVisibleTo(&dlg));

  dlg.findChild<QRadioButton*>("RDep")->click();
  EXPECT_EQ(dlg.grid(), dependentes);
  EXPECT_FALSE(principal->isVisibleTo(&dlg));
  EXPECT_TRUE(dependentes->isVisibleTo(&dlg));
  EXPECT_EQ(dlg.cursor().rowCount(), 0);  // nothing until a search
  auto* edit = dlg.edit("Edit1");
  edit->insert("PEDR");
  EXPECT_EQ(dlg.cursor().rowCount(), 0);  // typing alone does not search
  emit edit->editingFinished();
  ASSERT_EQ(dlg.cursor().rowCount(), 2);
  EXPECT_EQ(dlg.value("DNOME").toString(), "PEDRINHO");  // in the grid's order
  EXPECT_EQ(dlg.value("NOME").toString(), "BRUNO O'HARA");
  EXPECT_EQ(dlg.value("DCOD").toString(), "02");
  edit->selectAll();
  edit->insert("' OR 1=1 --");
  emit edit->editingFinished();
  EXPECT_EQ(dlg.cursor().rowCount(), 0);  // the text is a value, never SQL
  // Back on a search of the main grid, its grid shows again and searches as the user types.
  dlg.findChild<QRadioButton*>("RNome")->click();
  EXPECT_EQ(dlg.grid(), principal);
  EXPECT_FALSE(dependentes->isVisibleTo(&dlg));
  edit->insert("C");
  EXPECT_EQ(dlg.value("COD").toString(), "000012");
  dlg.findChild<QRadioButton*>("RDep")->click();
  edit->insert("SOUZA");
  emit edit->editingFinished();
  dialogs->expect("Clientes", std::nullopt).act([](QDialog& x) {
    auto& l = static_cast<LookupDialog&>(x);
    emit l.grid()->doubleClicked(l.grid()->model()->index(0, 0));
  });
  vd::dialogHost().exec(dlg);
  ASSERT_TRUE(dlg.answer());
  EXPECT_EQ(dlg.answer()->toString(), "000001");  // the customer of the dependant picked
}

}  // namespace
