/*
 * Builds a fixed-size window, a label beside a progress bar inside a sunken frame, and moves it
 * over its parent's centre whenever it is shown.
 */
#include "riziza/processaimagens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace riziza {

// CustomizeWindowHint drops the default title bar buttons, so the title hint leaves a caption
// without a close button.
TFProcessaImagens::TFProcessaImagens(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FProcessaImagens"));
  setWindowTitle(QStringLiteral("[1018] VENDRINO - Capturando Imagens, aguarde..."));
  auto* moldura = new QFrame(this);
  moldura->setFrameShape(QFrame::Panel);
  moldura->setFrameShadow(QFrame::Sunken);
  auto* linha = new QHBoxLayout(moldura);
  linha->setContentsMargins(4, 2, 4, 2);
  LImagem = new QLabel(QStringLiteral("Imagens"), moldura);
  LImagem->setObjectName(QStringLiteral("LImagem"));
  Gauge1 = new QProgressBar(moldura);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
  Gauge1->setValue(0);
  linha->addWidget(LImagem);
  linha->addWidget(Gauge1, 1);
  auto* fora = new QHBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->addWidget(moldura);
  setFixedSize(361, 40);
}

void TFProcessaImagens::showEvent(QShowEvent* e) {
  // Without a parent the default placement stands; rect() carries the window's own size, so moving
  // its centre changes only the position.
  if (QWidget* dono = parentWidget()) {
    QRect r = rect();
    r.moveCenter(dono->geometry().center());
    setGeometry(r);
  }
  QDialog::showEvent(e);
}

}  // namespace riziza
