#pragma once
// "[1034] VENDRINO - Dependentes": which of the people allowed to buy on the customer's account is buying.
// The list follows the name typed (anywhere in the name); "Ok" takes the dependant under the cursor for the
// sale, "Cancelar" and Esc take none.
#include <QString>
#include <vector>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace riziza {

class TFVendaRiziza;

class TFDependente : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFDependente(TFVendaRiziza& venda);

  QLabel *Label1, *Label2;
  QLineEdit* Edt_Pesquisa;
  QTableWidget* DBGrid1;
  QPushButton *BitBtn1, *BitBtn2;
  // The dependant code "Ok" chose; empty until then.
  QString DependenteSelecionado;

  void FormActivate();
  void Edt_PesquisaChange();
  void BitBtn1Click();

 protected:
  bool event(QEvent* e) override;

 private:
  TFVendaRiziza& venda_;
  std::vector<Row> linhas_;
};

// Shows the dialog for the sale's customer and keeps the choice (code and name) with the sale.
void AbreDependente(TFVendaRiziza& venda);

}  // namespace riziza
