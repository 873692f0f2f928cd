#pragma once
// The covenant card password: a covenant customer whose class asks for the card shows it before the order's
// first item is recorded; the sale goes on only with the customer's own password.
#include <QString>

#include "platform/ui/dialogs.h"

class QLineEdit;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFSenhaCartao : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFSenhaCartao(TFVendaRiziza& venda, QWidget* parent = nullptr);

  QLineEdit* Edt_Senha;
  QPushButton* BtnSair;

  // The password typed is the card's of the sale's customer (checked when the dialog closes).
  bool senhaValida() const { return valida_; }
  void done(int resultado) override;

 private:
  void confere();

  TFVendaRiziza& venda_;
  bool valida_ = true;
  bool conferida_ = false;
};

// Whether the sale's customer must show the card (a covenant, 4.18.278 "Sim" and a customer class that asks
// for it).
bool ExigeSenhaCartao(TFVendaRiziza& venda);
// Asks the password when the customer must show the card: false when the sale may not go on.
bool PedeSenhaCartao(TFVendaRiziza& venda);

}  // namespace riziza
