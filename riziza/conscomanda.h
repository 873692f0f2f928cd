#pragma once
// "[1030] VENDRINO - Consulta de Comanda": the company's open tabs that have a customer, of every tab type,
// with their cash and instalment totals and their items, filtered by one customer when asked. The
// pre-sale picks its number here.
#include <QString>
#include <optional>
#include <vector>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFCons_Comanda : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFCons_Comanda(TFVendaRiziza& venda, QWidget* parent = nullptr);
  QTableWidget* DBGrid1;  // the tabs
  QTableWidget* DBGrid2;  // the items of the tab under the cursor
  QLineEdit* Edt_Cliente;
  QLabel* PNomeCliente;
  QPushButton* BitBtn1;  // "&Sair"
  // The number of the tab the dialog was left on by "&Sair" or a double click; nothing by the close box.
  std::optional<QString> Comanda;
  // Leaving the customer filter: a registered code, or blank for every customer ("Todos").
  void Edt_ClienteExit();

 private:
  void lista();
  void mostraItens(int linha);
  void escolhe();
  TFVendaRiziza& venda_;
  Database& db_;
  QString empresa_;
  std::vector<Row> comandas_;
};

// Shows the lookup for the pre-sale; the number chosen, if any.
std::optional<QString> ConsultaPreVenda(TFVendaRiziza& venda, QWidget* parent);

}  // namespace riziza
