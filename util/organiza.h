// The index reorganisation window of the local tables: the user ticks topics and starts a run.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "util/progress.h"
#include "util/prompts.h"

class QCheckBox;
class QGroupBox;
class QToolButton;
class QFrame;

namespace vd::util {

class TFOrganiza : public QDialog {
 public:
  using ProgressFactory = std::function<std::unique_ptr<Progress>()>;
  // `dataFolder`: the local tables' folder. `makeProgress`: the progress window of a run (the window's
  // own when empty).
  TFOrganiza(QString dataFolder, Prompts& prompts, ProgressFactory makeProgress = {}, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;
  // The topic boxes in the order a run takes them, then Todos.
  QList<QCheckBox*> topicBoxes;
  QCheckBox* Todos;
  QFrame* Panel1;
  QToolButton* Reorganizar;
  QToolButton* Sair;
  QToolButton* Ajuda;

  void ReorganizarClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString dataFolder_;
  Prompts& prompts_;
  ProgressFactory makeProgress_;
};

}  // namespace vd::util
