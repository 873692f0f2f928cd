/*
 * Shows the state of a run through a bar and a label, driven by the Progress calls of the code
 * doing the work. The run holds the GUI thread, so the window repaints when chama lets events
 * through. The wait cursor lasts exactly as long as the object.
 */
#include "util/processatabela.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vd::util {

TFProcessaTabela::TFProcessaTabela(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFProcessaTabela"));
  setWindowTitle(QStringLiteral("[1204] VENDRINO - Posição de Processamento...."));
  setFixedSize(616, 38 + 24);
  auto* v = new QVBoxLayout(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  auto* h = new QHBoxLayout;
  Label2 = new QLabel(QStringLiteral("Tabela:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  h->addWidget(Label2);
  h->addWidget(Label1, 1);
  v->addWidget(ProgressBar1);
  v->addLayout(h);
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

TFProcessaTabela::~TFProcessaTabela() {
  // Override cursors form a stack, so this call must pair one to one with the constructor's.
  QApplication::restoreOverrideCursor();
}

void TFProcessaTabela::setRange(int maximum) {
  ProgressBar1->setRange(0, maximum);
}

// QProgressBar ignores a value outside its range, hence the cap. position_ keeps the raw number so
// that step() goes on counting: with a maximum of 10, position 12 draws 10 and the next step gives
// 13.
void TFProcessaTabela::setPosition(int p) {
  position_ = p;
  // A position beyond the maximum shows as a full bar.
  ProgressBar1->setValue(std::min(p, ProgressBar1->maximum()));
}

void TFProcessaTabela::chama(const QString& text) {
  Label2->setText(QStringLiteral("Tabela :"));
  Label1->setText(text);
  QApplication::processEvents();
}

// Skips QDialog's own handling. Closing hides the window without stopping the run, and the object
// lives on until its owner deletes it.
void TFProcessaTabela::closeEvent(QCloseEvent* e) {
  e->accept();
}

}  // namespace vd::util
