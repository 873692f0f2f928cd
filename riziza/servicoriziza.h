#pragma once
// The services of an order: the operator describes the service performed and lists the products it consumed,
// each saved at once as a material row of the order; the description and the materials' sum go back to the
// service item.
#include <QString>

#include "platform/ui/dialogs.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vd {
class NumericEdit;
}

namespace riziza {

class TFVendaRiziza;

class TFServicoRiziza : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFServicoRiziza(TFVendaRiziza& venda, const QString& produto, const QString& descricao);

  QPlainTextEdit* Edt_Servico;
  QLineEdit* Edt_Produto;
  QPushButton* BCodigo;
  QLabel* PDescricao;
  vd::NumericEdit* Edt_Quantidade;
  vd::NumericEdit* Edt_Valor;
  QLabel* PTotal;
  QPushButton* Gravar;
  QPushButton* Excluir;
  QTableWidget* DBGrid1;
  QPushButton* BOk;
  QPushButton* BCancelar;

  // The handlers, also reached by the controls' focus moves and clicks.
  void Edt_ProdutoEnter();
  void Edt_ProdutoExit();
  void Edt_QuantidadeEnter();
  void GravarClick();
  void ExcluirClick();
  void OkClick();
  void PesquisaProduto();
  double total() const { return total_; }

  void done(int resultado) override;

 private:
  bool doPedido() const;
  QVariantMap chaveMaterial() const;
  void atualizaTotal();
  void auditoria(const QString& inicio);

  TFVendaRiziza& venda_;
  QString produto_, descricao_;
  double total_ = 0;
};

// Opens the services of the service product being entered; the sale's item takes back the description and,
// when the materials sum to something, the price. The order's header is written first when the service is
// the sale's first item, so that its materials belong to the order the item goes into.
void AbreServicoItem(TFVendaRiziza& venda, const QString& produto, const QString& descricao);

}  // namespace riziza
