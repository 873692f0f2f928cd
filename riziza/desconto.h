#pragma once
// "[0985] VENDRINO - Desconto": the discount of the next item, as a percentage or, when the program
// parameters say "V", as an amount. It has no cancel: every way of closing keeps the value shown (none
// typed is 0), except a percentage above 99,99, which keeps the dialog open.
#include <QString>

#include "platform/ui/dialogs.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFDesconto : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFDesconto(TFVendaRiziza& venda);
  QGroupBox* GroupBox1;  // "Porcentagem" or "Valor"
  QLineEdit* VDesconto;
  QPushButton* Sair;
  double Desconto = 0;  // the value the dialog closed with
  bool percentual() const;
  void done(int r) override;

 private:
  TFVendaRiziza& venda_;
};

// Opens the dialog and keeps its value as the next item's discount.
void AbreDescontoItem(TFVendaRiziza& venda);

}  // namespace riziza
