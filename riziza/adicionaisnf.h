#pragma once
// "[1019] VENDRINO - Adicionais da NF": the body and footer texts of the invoice about to be made of an order.
// The footer starts with the company's invoice message; however the dialog is closed, the texts go as they
// stand.
#include "platform/ui/dialogs.h"
#include "riziza/printouts/notapedido.h"

class QPlainTextEdit;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFAdicionaisNF : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFAdicionaisNF(TFVendaRiziza& venda);

  QPlainTextEdit *Mem_AdiCorpo, *Mem_RodapeNF;
  QPushButton* Btn_OK;

  impressao::AdicionaisNF textos() const;
};

}  // namespace riziza
