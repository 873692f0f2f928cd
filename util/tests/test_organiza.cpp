// The index reorganisation window, offscreen: its topics, Enter, and a run's closing message or error.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QToolButton>

#include "tests/support/fixtures.h"
#include "util/local/builder.h"
#include "util/local/reorganise.h"
#include "util/organiza.h"
#include "util/tests/qtapp.h"

namespace vd::util {
namespace {

class Organiza : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    auto db = data_.connect();
    local::LocalBuilder builder(*db);
    for (const char* t : local::reorgTopics()[7].tables) builder.build(*local::findLocalTable(t));  // "OS"
  }
  vd::test::TempLocalDataFolder data_;
  ScriptedPrompts prompts_;
  SilentProgress* progress_ = nullptr;
};

TEST_F(Organiza, ShowsTheTopicsInTwoColumnsAllUnticked) {
  TFOrganiza w(data_.path(), prompts_);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("VENDRINO - Reorganização de Índices"));
  QStringList names, captions;
  for (QCheckBox* b : w.topicBoxes) {
    names << b->objectName();
    captions << b->text();
    EXPECT_FALSE(b->isChecked());
  }
  EXPECT_EQ(names, (QStringList{"Cadastros", "Tabelas", "Estoque", "Precos", "Pedidos", "Producao", "EntradaProdutos",
                                "OS", "Geracao", "VBomba", "ContasPagar", "ContasReceber", "Cobranca", "Relatorios",
                                "Utilitarios"}));
  EXPECT_EQ(captions[3], QStringLiteral("Preços"));
  EXPECT_EQ(w.Todos->text(), QStringLiteral("Todos"));
  EXPECT_EQ(w.Reorganizar->toolTip(), QStringLiteral("Reorganiza os Índices dos Tópicos Selecionados"));
}

TEST_F(Organiza, ARunOfTheTickedTopicEndsWithItsMessageAndEnterDoesNothing) {
  TFOrganiza w(data_.path(), prompts_, [this] {
    auto p = std::make_unique<SilentProgress>();
    progress_ = p.get();
    return p;
  });
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(prompts_.shown.isEmpty());
  // No box ticked: nothing to do, and the run says it is done.
  w.Reorganizar->click();
  EXPECT_EQ(prompts_.shown, QStringList{"Reorganização Concluída com Sucesso."});
  QFile::remove(data_.filePath("ORDSERV.PX"));
  w.topicBoxes[7]->setChecked(true);
  w.Reorganizar->click();
  EXPECT_EQ(prompts_.shown.size(), 2);
  EXPECT_TRUE(QFile::exists(data_.filePath("ORDSERV.PX")));
  // A table of a topic that is not there ends the run with the error and without the message.
  w.topicBoxes[7]->setChecked(false);
  w.topicBoxes[0]->setChecked(true);
  w.Reorganizar->click();
  EXPECT_EQ(prompts_.shown.size(), 2);
  EXPECT_EQ(prompts_.errors, QStringList{"Tabela Convenio.DB não encontrada"});
}

}  // namespace
}  // namespace vd::util
