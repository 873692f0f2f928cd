#pragma once
// The update's progress window: a bar with a fixed maximum and "Tabela :" with the object in work.
#include <QDialog>

#include "util/progress.h"

class QLabel;
class QProgressBar;

namespace vd::util {

class TFProcessaTabela : public QDialog, public Progress {
  Q_OBJECT
 public:
  explicit TFProcessaTabela(QWidget* parent = nullptr);
  ~TFProcessaTabela() override;

  void setRange(int maximum) override;
  void setPosition(int position) override;
  int position() const override { return position_; }
  void chama(const QString& text) override;

  QProgressBar* ProgressBar1;
  QLabel* Label1;
  QLabel* Label2;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  int position_ = 0;
};

}  // namespace vd::util
