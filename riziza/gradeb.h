#pragma once
// "[0987] VENDRINO - Grade de Sapatos": the size rows of the current order with one column per size of the
// shoe-size table. Leaving it hands the quantity of the row under the cursor (the sum of its sizes) to the
// sale's quantity field.
#include <QString>
#include <vector>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QPushButton;
class QTableWidget;

namespace riziza {

class TFVendaRiziza;

class TFGradeB : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFGradeB(TFVendaRiziza& venda);

  QTableWidget* DBGrid1;
  QPushButton *Sair, *Ajuda;
  // The sizes, in the size table's order: column n shows PTA_TAMn.
  QStringList Tamanhos;

  // The quantity of the row under the cursor: the sum of its sizes; nothing without a row.
  std::optional<double> QuantidadeEscolhida() const;
  void done(int r) override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  TFVendaRiziza& venda_;
  std::vector<Row> linhas_;
};

// Whether entering the quantity field opens the size grid: the installation sells by size grid and does
// not read bar codes in the product field.
bool UsaGradeTamanhos(const TFVendaRiziza& venda);
void AbreGradeTamanhos(TFVendaRiziza& venda);

}  // namespace riziza
