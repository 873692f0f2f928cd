/*
 * Fills a fixed 1024 by 768 black window with the pictures of one folder, listed once when the
 * dialog is built. The constructor shows the first picture and then lets Timer1 call ProximaImagem
 * for the rest.
 */
#include "riziza/descanso.h"

#include <QDir>
#include <QKeyEvent>
#include <QPixmap>

namespace riziza {

TFDescanso::TFDescanso(const QString& pasta, int segundos, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FDescanso"));
  setWindowTitle(QStringLiteral("VENDRINO - Venda Balcão (Descanso de tela)"));
  setFixedSize(1024, 768);
  setStyleSheet(QStringLiteral("background:black"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 1024, 768);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setScaledContents(true);
  const QDir dir(pasta);
  // The picture kinds the shop is told to put there; the names are matched in any case.
  const QStringList filtros{QStringLiteral("*.gif"), QStringLiteral("*.png"), QStringLiteral("*.tif"),
                            QStringLiteral("*.ico"), QStringLiteral("*.emf"), QStringLiteral("*.wmf"),
                            QStringLiteral("*.bmp")};
  for (const QString& nome : dir.entryList(filtros, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    Imagens << dir.filePath(nome);
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &TFDescanso::ProximaImagem);
  ProximaImagem();
  // With a single picture or no positive time the timer stays stopped.
  if (segundos > 0 && Imagens.size() > 1) {
    Timer1->setInterval(segundos * 1000);
    Timer1->start();
  }
}

void TFDescanso::ProximaImagem() {
  if (Imagens.isEmpty()) return;
  // Atual starts at -1, so the first call shows index 0; with three pictures, 2 goes back to (2 +
  // 1) % 3 = 0.
  Atual = (Atual + 1) % Imagens.size();
  Image1->setPixmap(QPixmap(Imagens[Atual]));
}

void TFDescanso::keyPressEvent(QKeyEvent* e) {
  // Accepting the event keeps the key from passing on to the parent widget.
  e->accept();
  accept();
}

}  // namespace riziza
