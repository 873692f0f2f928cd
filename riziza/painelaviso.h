#pragma once
// The form's message panel shown while a device works: visible, in front (and painted at once) for the life of
// the object, hidden and emptied when it ends, also when the work fails. A null panel shows nothing.
#include <QLabel>
#include <QString>

namespace riziza {

class PainelAviso {
 public:
  PainelAviso(QLabel* painel, const QString& texto) : painel_(painel) {
    if (!painel_) return;
    painel_->setText(texto);
    painel_->show();
    painel_->raise();
    painel_->repaint();
  }
  ~PainelAviso() { esconde(); }
  PainelAviso(const PainelAviso&) = delete;
  PainelAviso& operator=(const PainelAviso&) = delete;

  // Hidden before the work ends (a step after which the operator must see the screen again).
  void esconde() {
    if (!painel_) return;
    painel_->hide();
    painel_->clear();
    painel_ = nullptr;
  }

 private:
  QLabel* painel_;
};

}  // namespace riziza
