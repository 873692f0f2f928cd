#pragma once
// "[1016] VENDRINO - Cancelamento de Item": which of the order's lines of one product the item cancellation
// takes, when the typed code names two or more. The dialog writes nothing; the cancellation that follows
// is the recording's.
#include <QString>
#include <vector>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QTableWidget;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

// The order's lines the typed code names that can still be cancelled (not cancelled, quantity above 0), in
// sequence order, each with its product's description as "PRODUTO": for a weighed product every line
// whose bar code is the code or a scale label carrying the product's number; otherwise the lines sold
// under the code. An empty code names the lines of `produto`.
std::vector<Row> ItensParaCancelar(Database& db, const QString& empresa, const QString& pedido, const QString& digitado,
                                   const QString& produto = {});

class TFCancelaItem : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFCancelaItem(TFVendaRiziza& venda, std::vector<Row> itens);
  QTableWidget* DBGrid1;
  QPushButton* BitBtn1;
  // The line under the cursor when the dialog closed: an empty product and 0 when there was none.
  QString Produto;
  int Sequencia = 0;
  void done(int r) override;

 private:
  std::vector<Row> itens_;
};

// Shows the dialog over the lines and leaves the chosen line in the sale's item state (`ProdutoCancelar`,
// `SequenciaCancelar`).
void EscolheItemCancelar(TFVendaRiziza& venda, const std::vector<Row>& itens);

}  // namespace riziza
