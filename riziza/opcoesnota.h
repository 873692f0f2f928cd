#pragma once
// "VENDRINO - Opções de Notas Fiscais": the invoice of a finished order ("NF Integral", with its additional
// texts) or the invoice generation screen ("NF Outros"). Neither starts while an invoice of the company still
// waits to be printed.
#include <QString>

#include "platform/ui/dialogs.h"

class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFOpcoesNota : public vd::SuiteDialog {
  Q_OBJECT
 public:
  // `pedido`: the order the integral invoice is made of.
  TFOpcoesNota(TFVendaRiziza& venda, const QString& pedido);

  QPushButton *BtnNFint, *BtnNFOutros, *Sair;

  void BtnNFintClick();
  void BtnNFOutrosClick();

 private:
  bool notaPendente();
  TFVendaRiziza& venda_;
  QString pedido_;
};

}  // namespace riziza
