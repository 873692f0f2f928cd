#pragma once
// The screen saver of the sale screen: the shop's pictures shown one after another until a key is
// pressed.
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace riziza {

class TFDescanso : public QDialog {
  Q_OBJECT
 public:
  // `pasta`: the folder of the pictures; `segundos`: time each picture stays (0 or less: the first
  // one stays).
  TFDescanso(const QString& pasta, int segundos, QWidget* parent = nullptr);
  QLabel* Image1;
  QTimer* Timer1;
  QStringList Imagens;  // full paths, in name order
  int Atual = -1;       // index of the picture shown; -1 when the folder has none
  // Shows the next picture, back to the first after the last.
  void ProximaImagem();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace riziza
