#include "util/organiza.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/data/connection.h"
#include "util/local/reorganise.h"
#include "util/processatabela.h"

namespace vd::util {

namespace {

// The parent owns the button, so no caller deletes it. The hint is read as UTF-8 because it
// carries accents, while the name goes through QLatin1String and should stay plain ASCII.
QToolButton* panelButton(QWidget* parent, const char* name, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(QLatin1String(name));
  b->setToolTip(QString::fromUtf8(hint));
  b->setFixedSize(60, 60);
  return b;
}

}  // namespace

TFOrganiza::TFOrganiza(QString dataFolder, Prompts& prompts, ProgressFactory makeProgress, QWidget* parent)
    : QDialog(parent), dataFolder_(std::move(dataFolder)), prompts_(prompts), makeProgress_(std::move(makeProgress)) {
  setObjectName(QStringLiteral("FOrganiza"));
  setWindowTitle(QStringLiteral("VENDRINO - Reorganização de Índices"));
  resize(448, 238);
  auto* layout = new QHBoxLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral("Tópicos"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; font-weight: bold }"));
  auto* grid = new QGridLayout(GroupBox1);
  const auto& topics = local::reorgTopics();
  auto addBox = [&](const char* name, const char* caption, int index) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), GroupBox1);
    box->setObjectName(QLatin1String(name));
    box->setStyleSheet(QStringLiteral("color: black; font-weight: bold"));
    // For example, index 9 lands in row 1 of the right column; index 16 would open a third column.
    grid->addWidget(box, index % 8, index / 8);  // two columns of eight, the left one first
    return box;
  };
  // A box's place in topicBoxes equals its topic's place in reorgTopics(), and ReorganizarClick
  // passes that number on, so skipping or sorting here would run the wrong topics.
  for (int i = 0; i < int(topics.size()); ++i)
    topicBoxes << addBox(topics[size_t(i)].box, topics[size_t(i)].caption, i);
  Todos = addBox("Todos", "Todos", int(topics.size()));
  layout->addWidget(GroupBox1, 1);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel = new QVBoxLayout(Panel1);
  Reorganizar = panelButton(Panel1, "Reorganizar", "Reorganiza os Índices dos Tópicos Selecionados");
  Sair = panelButton(Panel1, "Sair", "Sair");
  Ajuda = panelButton(Panel1, "Ajuda", "Ajuda");
  for (QToolButton* b : {Reorganizar, Sair, Ajuda}) panel->addWidget(b);
  panel->addStretch();
  layout->addWidget(Panel1);
  connect(Reorganizar, &QToolButton::clicked, this, [this] { ReorganizarClick(); });
  connect(Sair, &QToolButton::clicked, this, &QDialog::close);
}

// Enter does nothing in the window.
void TFOrganiza::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFOrganiza::ReorganizarClick() {
  QList<int> chosen;
  for (int i = 0; i < topicBoxes.size(); ++i)
    if (topicBoxes[i]->isChecked()) chosen << i;
  // Declared outside the try so that the catch block can close the progress window before the
  // error box opens.
  std::unique_ptr<Progress> progress;
  if (makeProgress_) {
    progress = makeProgress_();
  } else {
    // The unique_ptr deletes this window at the end of the run; Qt then takes it off the dialog's
    // child list, so the parent does not delete it again.
    auto* window = new TFProcessaTabela(this);
    window->show();
    progress.reset(window);
  }
  try {
    auto db = openLocal(dataFolder_);
    local::reorganise(*db, chosen, Todos->isChecked(), *progress);
  } catch (const std::exception& e) {
    // The indices added so far stay; another run completes the rest.
    progress.reset();
    prompts_.error(QString::fromUtf8(e.what()));
    return;
  }
  // Destroying a TFProcessaTabela also restores the cursor, so the notice does not open under the
  // wait cursor.
  progress.reset();
  prompts_.message(QStringLiteral("Reorganização Concluída com Sucesso."));
}

}  // namespace vd::util
