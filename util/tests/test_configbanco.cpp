// The configuration window's labels per database kind, its network search, the firewall step of a save and
// the user manager's refusal away from the server, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>

#include "platform/core/clock.h"
#include "platform/core/inifile.h"
#include "shared/connfiles.h"
#include "tests/support/fixtures.h"
#include "util/configbanco.h"
#include "util/firewall.h"
#include "util/netsearch.h"
#include "util/tests/qtapp.h"
#include "util/utilitario.h"

namespace vd::util {
namespace {

// Builds the window without showing it, over a temporary program folder, with scripted answers and
// a sleeper that records pauses. Tests call the handlers directly, in the order a user would
// trigger them.
class ConfigBanco : public ::testing::Test {
 protected:
  // Widgets need the application object first. The variable points the aliases file into the
  // temporary folder, so that a test does not depend on the machine's own settings.
  void SetUp() override {
    util::test::app();
    qputenv("VENDRINO_ALIASES", folder_.filePath("Aliases.ini").toLocal8Bit());
    setSleeper(sleeper_);
  }
  // The environment and the sleeper belong to the whole process, so both are put back for the
  // tests that follow.
  void TearDown() override {
    setSleeper(nullptr);
    qunsetenv("VENDRINO_ALIASES");
  }
  // The kind must be in place before the configuration window is built, since its constructor
  // works from the main window. The result refers to main_, and each call replaces main_, so a
  // former window has to be gone by then; the loops ensure this by destroying theirs at the end of
  // each pass.
  std::unique_ptr<TFConfigBanco> window(const QString& kind) {
    main_ = std::make_unique<TFUtilitario>(&prompts_);
    main_->NomeBanco = kind;
    return std::make_unique<TFConfigBanco>(*main_, prompts_);
  }

  vd::test::TempProgramFolder folder_;
  ScriptedPrompts prompts_;
  std::shared_ptr<FakeSleeper> sleeper_ = std::make_shared<FakeSleeper>();
  // Declared after prompts_, to which it holds a pointer, and therefore destroyed before it.
  std::unique_ptr<TFUtilitario> main_;
};

// The labels depend on how the window came to the kind, not only on the kind itself: Firebird read
// at creation shows an example path in the label, Firebird chosen afterwards does not, and Paradox
// has two wordings as well.
TEST_F(ConfigBanco, LabelsAndFieldsFollowTheKind) {
  struct Case {
    const char* kind;    // read at creation
    const char* choose;  // then chosen in the window, or nullptr
    const char *path, *second;
    bool firebirdFields;
  };
  const Case cases[] = {
      {"VENDRINOfb", nullptr, "Caminho do Banco de Dados (Ex.: C:\\Dravo\\Ruvirozor\\VENDRINO.FDB)", "Usuário", true},
      {"VENDRINOpdx", nullptr, "Caminho do Banco de Dados", "Net Dir", false},
      {"VENDRINOpdx", "Firebird", "Caminho do Banco de Dados", "Usuário", true},
      {"VENDRINOfb", "Paradox", "Caminho do Path do Bancos", "Net Dir", false},
      {"", nullptr, "Caminho do Banco de Dados", "Usuário", true},  // never configured: Firebird, chosen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + (c.choose ? c.choose : ""));
    auto w = window(c.kind);
    if (c.choose) {
      w->CbBancos->setCurrentText(c.choose);
      w->CbBancosChange();
    }
    EXPECT_EQ(w->LblCaminho->text(), QString::fromUtf8(c.path));
    EXPECT_EQ(w->LblSegundo->text(), QString::fromUtf8(c.second));
    // The window is never shown, so isVisible() would be false for every field. isVisibleTo()
    // tells whether a field would appear if the window did.
    const QWidget* top = w.get();
    EXPECT_EQ(w->Edt_DataBase->isVisibleTo(top), c.firebirdFields);
    EXPECT_EQ(w->Edt_Password->isVisibleTo(top), c.firebirdFields);
    EXPECT_EQ(w->LblSenha->isVisibleTo(top), c.firebirdFields);
    EXPECT_EQ(w->Edt_CaminhoApp->isVisibleTo(top), c.firebirdFields);
    EXPECT_EQ(w->Edt_Caminho->isVisibleTo(top), !c.firebirdFields);
    EXPECT_EQ(w->Edt_NetDir->isVisibleTo(top), !c.firebirdFields);
    EXPECT_EQ(w->CmbMemoria->isVisibleTo(top), !c.firebirdFields);
    EXPECT_EQ(w->CmbMemoria->isEnabled(), !c.firebirdFields);
    EXPECT_EQ(w->BtnGerenciarUsuarios->isEnabled(), c.firebirdFields);
  }
}

// A network of groups, computers and shares as the enumeration hands them.
class FakeNetwork : public NetworkEnumerator {
 public:
  // A null container asks for the root, kept under the empty key. A key missing from the tree
  // gives nullopt, meaning the container cannot be opened, which is different from an opened
  // container with nothing in it.
  std::optional<QList<NetResource>> entries(const NetResource* container) override {
    const QString key = container ? container->remoteName : QString();
    if (!tree.contains(key)) return std::nullopt;
    return tree.value(key);
  }
  QMap<QString, QList<NetResource>> tree;
};

// The tree goes from the root through the network to groups, computers and shares. CAIXA1 and
// SERVIDOR come from LOJA, one as a plain entry and one as a container whose share must not be
// listed.
TEST_F(ConfigBanco, NetworkSearchListsComputersOfEveryGroupAndSkipsShares) {
  auto net = std::make_unique<FakeNetwork>();
  net->tree[""] = {{"Rede Microsoft Windows", true}};
  net->tree["Rede Microsoft Windows"] = {{"LOJA", true}, {"ESCRITORIO", true}, {"FECHADO", true}};
  net->tree["LOJA"] = {{"\\\\CAIXA1", false}, {"\\\\SERVIDOR", true}};
  net->tree["\\\\SERVIDOR"] = {{"\\\\SERVIDOR\\DADOS", false}};
  QList<NetResource> many;
  // More entries than one batch holds: of PC000 to PC299 the first 255 are taken, so the last name
  // found is PC254. With the two from LOJA that makes 257.
  for (int i = 0; i < 300; ++i) many << NetResource{QStringLiteral("\\\\PC%1").arg(i, 3, 10, QLatin1Char('0')), false};
  net->tree["ESCRITORIO"] = many;  // FECHADO cannot be opened: left out
  QStringList found;
  QStringList statuses;
  enumeraComputador(
      *net, nullptr, found, [&](const QString& s) { statuses << s; }, [] {});
  ASSERT_EQ(found.size(), 2 + 255) << "one batch of 255 entries per container";
  // The leading backslashes are removed from the names, and the order follows the groups.
  EXPECT_EQ(found.mid(0, 3), (QStringList{"CAIXA1", "SERVIDOR", "PC000"}));
  EXPECT_EQ(found.last(), "PC254");
  EXPECT_TRUE(statuses.contains(QString::fromUtf8("Aguarde... Localizando Computador na rede... Grupo.: LOJA")));
  EXPECT_TRUE(statuses.contains(
      QString::fromUtf8("Aguarde... Localizando Computador na rede... Grupo.: LOJA / Computador.: CAIXA1")));
}

TEST_F(ConfigBanco, StationOffersTheSearchAndFillsTheComputerList) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    auto w = window("VENDRINOfb");
    auto net = std::make_unique<FakeNetwork>();
    net->tree[""] = {{"LOJA", true}};
    net->tree["LOJA"] = {{"\\\\SERVIDOR", false}, {"\\\\CAIXA2", false}};
    w->network = std::move(net);
    // Prompts and pauses belong to the fixture and would carry over from the first pass, so both
    // are cleared before the second.
    prompts_ = {};
    prompts_.answers = {yes};
    sleeper_->pauses.clear();
    w->CbTipoBanco->setCurrentText(QString::fromUtf8("Estação"));
    w->CbTipoBancoChange();
    EXPECT_EQ(prompts_.asked,
              QStringList{QString::fromUtf8("Deseja procurar automaticamente os computadores da rede?")});
    // Choosing a station fills in the default database path whether or not the search is accepted.
    EXPECT_EQ(w->Edt_DataBase->text(), "C:\\Dravo\\Ruvirozor\\VENDRINO.FDB");
    QStringList items;
    for (int i = 0; i < w->CBComputador->count(); ++i) items << w->CBComputador->itemText(i);
    items.sort();
    // With No the list keeps its single localhost; with Yes the computers found take its place.
    // Both sides are sorted, so the order of discovery does not matter.
    EXPECT_EQ(items, yes ? QStringList({"CAIXA2", "SERVIDOR"}) : QStringList{"localhost"});
    if (yes) {
      EXPECT_EQ(w->StatusBar1->currentMessage(), QString::fromUtf8("Operação concluída com sucesso!"));
      EXPECT_EQ(sleeper_->pauses, std::vector<int>{1000});
    }
    // After the search, or without one, the controls must be usable again.
    for (QWidget* c : {static_cast<QWidget*>(w->CbBancos), static_cast<QWidget*>(w->CBComputador),
                       static_cast<QWidget*>(w->BtnGravar), static_cast<QWidget*>(w->BtnTestar)})
      EXPECT_TRUE(c->isEnabled());
  }
}

TEST_F(ConfigBanco, LanSearchFindsTheComputerWhoseFirebirdPortAnswers) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  LanEnumerator lan(server.serverPort(), 5000);
  lan.networks = {"127.0.0"};
  const auto groups = lan.entries(nullptr);
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 1);
  EXPECT_EQ(groups->first().remoteName, "127.0.0");
  EXPECT_TRUE(groups->first().container);
  // The group handed out by the first call is passed back as the container, the same two-step walk
  // that enumeraComputador makes.
  const auto computers = lan.entries(&groups->first());
  ASSERT_TRUE(computers);
  // The name of the loopback address differs between machines, so the expected value is looked up
  // here too, with the address itself standing in when there is no name.
  const QString name = QHostInfo::fromName("127.0.0.1").hostName();
  ASSERT_EQ(computers->size(), 1);
  EXPECT_EQ(computers->first().remoteName, "\\\\" + (name.isEmpty() ? QString("127.0.0.1") : name));
}

TEST_F(ConfigBanco, SavingOpensTheFirebirdPortAndSaysWhatHappened) {
  folder_.write("dados/VENDRINO.FDB", "x");  // present: nothing to create
  for (const bool opened : {true, false}) {
    SCOPED_TRACE(opened);
    auto w = window("VENDRINOfb");
    int calls = 0;
    // Stands in for the real firewall step, so the test changes nothing on the machine and can
    // count the calls: a save must make exactly one.
    w->liberarPorta = [&] {
      ++calls;
      return opened ? FirewallOutcome{true, {}} : FirewallOutcome{false, "sem firewall"};
    };
    w->CbTipoBanco->setCurrentText("Servidor");
    w->CbTipoBancoChange();
    // The path is entered after the change of type, because that handler can write to this field
    // itself, as it does for a station.
    w->Edt_DataBase->setText(folder_.filePath("dados/VENDRINO.FDB"));
    w->BtnGravarClick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w->StatusBar1->currentMessage(),
              opened ? QString::fromUtf8("Porta Liberada com Sucesso...") : "sem firewall");
    // The server's connection is stored with localhost: before the path typed in the window.
    EXPECT_EQ(connfiles::readDbxConnections(folder_.path())->database,
              "localhost:" + folder_.filePath("dados/VENDRINO.FDB"));
  }
}

TEST_F(ConfigBanco, FirewallToolIsRunAndItsFailureReported) {
  const QByteArray path = qgetenv("PATH");
  vd::test::TempProgramFolder bin;
  // The search path now holds a single empty folder, so no firewall tool can be found, not even
  // one installed on the machine.
  qputenv("PATH", bin.path().toLocal8Bit());
  const FirewallOutcome none = openFirebirdPort();
  EXPECT_FALSE(none.opened);
  EXPECT_TRUE(none.message.startsWith("Nenhum firewall")) << none.message.toStdString();
  struct Case {
    const char* exit;
    bool opened;
  };
  for (const Case c : {Case{"0", true}, Case{"1", false}}) {
    SCOPED_TRACE(c.exit);
    const QString tool = bin.write("ufw", QByteArray("#!/bin/sh\necho \"$@\" > \"${0%/*}/args\"\n"
                                                     "echo 'ERROR: You need to be root'\nexit ") +
                                              c.exit + "\n");
    // The script must be executable to be found and run, and stay writable so that the second pass
    // can replace it.
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const FirewallOutcome r = openFirebirdPort();
    EXPECT_EQ(r.opened, c.opened);
    if (!c.opened) EXPECT_TRUE(r.message.endsWith("ERROR: You need to be root")) << r.message.toStdString();
    QFile args(bin.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // Joined by single spaces, so this checks the words and their order.
    EXPECT_EQ(args.readAll().trimmed(), "allow 3050/tcp comment Firebird");
  }
  // The variable belongs to the process, and later tests need the real search path.
  qputenv("PATH", path);
}

TEST_F(ConfigBanco, UserManagerOnlyOnTheServer) {
  auto w = window("VENDRINOfb");
  w->CbTipoBanco->setCurrentText(QString::fromUtf8("Estação"));
  // The button is enabled here, so the refusal has to come from the click handler. The type's
  // change handler is not called, which keeps the network question out of this test.
  ASSERT_TRUE(w->BtnGerenciarUsuarios->isEnabled());
  w->BtnGerenciarUsuariosClick();
  EXPECT_EQ(prompts_.errors, QStringList{QString::fromUtf8("Configuração permitida apenas no servidor")});
}

}  // namespace
}  // namespace vd::util
