#pragma once
// The progress window of the off-line exchange work (load import, on-line unload, day export): the table or
// step in hand, the file's name and the progress, shown without waiting and closed by whoever opened it.
#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace riziza {

class TFProcessaCarga : public QDialog {
  Q_OBJECT
 public:
  explicit TFProcessaCarga(QWidget* parent = nullptr);

  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
  QLabel *Label3, *Tabela, *Label1, *Arquivo;
  QProgressBar *Gauge1, *Gauge2;

  // The overall progress under the step's: shown with the window enlarged, or hidden again.
  void ExibeProgressoGeral(bool exibe);

 protected:
  void reject() override {}  // the operator cannot close it
};

}  // namespace riziza
