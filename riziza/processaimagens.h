#pragma once
// The progress window of the picture copy from the server: the pictures of the screen saver and the product
// photos. Passive: whoever copies sets the gauge's maximum and progress, shows it without waiting and closes it.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace riziza {

class TFProcessaImagens : public QDialog {
  Q_OBJECT
 public:
  // Centred on `owner` (the sale form) when it is shown.
  explicit TFProcessaImagens(QWidget* owner = nullptr);

  QLabel* LImagem;
  QProgressBar* Gauge1;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override {}  // the operator cannot close it
};

}  // namespace riziza
