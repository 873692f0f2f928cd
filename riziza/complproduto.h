#pragma once
// "[1023] VENDRINO - Dados Complementares Prod.": the product's complementary text a Transaction Centre card
// operator asks for (see complport.h).
#include <QString>

#include "platform/ui/dialogs.h"
#include "riziza/complport.h"

namespace riziza {

class TFComplProduto : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFComplProduto(TFVendaRiziza& venda, const QString& linhaOperador);
  TFComplProduto(TFVendaRiziza& venda, const ComplementoOperador& c);

  QLabel* Label1;
  QLineEdit* Edt_Compl;
  QPushButton* BtnSair;
  // The product's complement handed to the Transaction Centre.
  QString Complemento;

  void done(int r) override;

 private:
  ComplementoOperador c_;
};

}  // namespace riziza
