#pragma once
// The choice of the delivery address an order's print carries: the customer's main address, its delivery
// address, or another one typed or picked from the customer's additional addresses. The choice is kept on the
// order, so that a reprint offers it again.
#include <QString>

#include "platform/ui/dialogs.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace riziza {

class TFVendaRiziza;

class TFConsEndVelmo : public vd::SuiteDialog {
  Q_OBJECT
 public:
  // The order of the current company being printed.
  TFConsEndVelmo(TFVendaRiziza& venda, const QString& pedido, QWidget* parent = nullptr);

  QRadioButton *rbPrincipal, *rbEntrega, *rbOutros;
  QPlainTextEdit *Memo1, *Memo2;
  QGroupBox* GrupoObs;
  QPushButton *Btn_ConsEndereco, *Imprimir;

  const QString& cliente() const { return cliente_; }
  void escolhePrincipal();
  void escolheEntrega();
  void escolheOutros();
  // The customer's additional addresses; the row the list was left on gives the address line.
  void ConsultaEnderecos();
  // Keeps the choice on the order, then closes.
  void ImprimirClick();

 private:
  void fixo(bool somenteLeitura);

  TFVendaRiziza& venda_;
  QString pedido_;
  QString cliente_;
};

// What the print receives: the address line and the observation typed with another address.
struct EnderecoImpressao {
  QString endereco;
  QString observacao;
};
// Shows the chooser for the order; the print takes the texts it was left with, whatever closed it.
EnderecoImpressao EscolheEnderecoEntrega(TFVendaRiziza& venda, const QString& pedido);

}  // namespace riziza
