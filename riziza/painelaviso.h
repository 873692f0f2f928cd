#pragma once
// The form's message panel shown while a device works: visible (and painted at once) for the life of
// the object, hidden and emptied when it ends, also when the work fails.
#include <QLabel>
#include <QString>

namespace riziza {

class PainelAviso {
 public:
  PainelAviso(QLabel* painel, const QString& texto) : painel_(painel) {
    painel_->setText(texto);
    painel_->show();
    painel_->repaint();
  }
  ~PainelAviso() {
    painel_->hide();
    painel_->clear();
  }
  PainelAviso(const PainelAviso&) = delete;
  PainelAviso& operator=(const PainelAviso&) = delete;

 private:
  QLabel* painel_;
};

}  // namespace riziza
