#pragma once
// "[0994] VENDRINO - Tira Teima": the name and the current price of a product, found by its bar code (F2)
// or its code (F3), settling a price doubt at the counter without touching the sale. It only reads: the
// products it shows keep their state.
#include <QDate>
#include <QString>

#include "platform/ui/dialogs.h"

class QLabel;
class QLineEdit;
class QFrame;

namespace riziza {

class TFVendaRiziza;

class TFTiraTeima : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFTiraTeima(TFVendaRiziza& venda);
  QFrame* Panel1;
  QLineEdit* VProduto;    // the bar code (F2 mode, at start)
  QLineEdit* edt_codigo;  // the product code, seven digits (F3 mode)
  QLabel* PProduto;
  QLabel* PPreco;
  // Enter in each field.
  void VProdutoEnter();
  void edt_codigoEnter();
  // F2 and F3: the bar-code or the product-code mode, both fields cleared.
  void ModoCodigoBarra();
  void ModoCodigoProduto();

 private:
  void mostra(const QString& nome, double preco);
  void naoCadastrado();
  TFVendaRiziza& venda_;
  QString empresa_;
  QDate dataVenda_;
};

}  // namespace riziza
