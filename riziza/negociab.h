#pragma once
// The negotiation and price type of a sale: the negotiations of kind "C" and the price types the user's
// salesperson may use (every price type when none is set). A deferred price type is refused to a customer
// whose type blocks credit sales; "FUNCIONAL CARD" checks the workstation and the settings first.
#include <QString>

#include "platform/ui/dialogs.h"

class QComboBox;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFNegociaB : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFNegociaB(TFVendaRiziza& venda);

  QComboBox* Lk_Negocia;
  QComboBox* cmbTipoPreco;
  QPushButton* BtnOK;

  // Fills both lists anew; a choice still offered is kept.
  void FormActivate();
  void btnOKClick();

 protected:
  bool event(QEvent* e) override;

 private:
  void negociacoes();
  void tiposPreco();
  bool bloqueiaPrazo();
  bool funcionalCard();

  TFVendaRiziza& venda_;
};

// Shows the dialog and hands the choices to the sale: its negotiation and price type.
void AbreNegociaB(TFVendaRiziza& venda);

}  // namespace riziza
