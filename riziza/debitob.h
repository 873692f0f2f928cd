#pragma once
// "[0982] VENDRINO - Débito do Cliente": what the sale's customer still owes when the sale starts: the open
// balance, the first order with an open balance, the credit limit and what is left of it, the customer's
// observation and the open instalments. It changes nothing.
#include <QString>

#include "platform/ui/dialogs.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace riziza {

class TFVendaRiziza;

class TFDebitoB : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFDebitoB(TFVendaRiziza& venda);

  QLabel *pnlCliente, *PTotal, *PData, *PValor, *pnlLimiteCredito, *pnlSaldoDisponivel;
  QPlainTextEdit* PObservacao;
  QTableWidget* DBGrid1;
  QPushButton *Sair, *Ajuda;

  // Reads everything again for the customer of the sale form's customer field.
  void FormActivate();

 protected:
  bool event(QEvent* e) override;

 private:
  void limpa();
  TFVendaRiziza& venda_;
};

// Whether the start of this sale shows the customer's debts: the installation checks them (PAR_CHECADEBITO)
// and the customer is not the walk-in one.
bool MostraDebitoCliente(TFVendaRiziza& venda);
void AbreDebitoCliente(TFVendaRiziza& venda);

}  // namespace riziza
