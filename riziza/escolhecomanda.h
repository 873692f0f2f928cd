#pragma once
// "[1025] VENDRINO - Escolher comanda a ser impressa": a tab number opened more than once on one day; the
// operator picks which opening the sale takes. The tabs are listed in order of opening, any type, with the
// items of the one under the cursor.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QTableWidget;
class QPushButton;

namespace riziza {

class TFEscolheComanda : public vd::SuiteDialog {
  Q_OBJECT
 public:
  // The company's tabs of this number (six digits) opened on this date.
  TFEscolheComanda(Database& db, const QString& empresa, const QString& comanda, QDate data, QWidget* parent = nullptr);
  QTableWidget* DBGrid2;  // the tabs
  QTableWidget* DBGrid3;  // the items of the tab under the cursor
  QPushButton* BitBtn1;   // "OK"
  // The sequence chosen by "OK" or a double click; nothing when the dialog was closed by its close box.
  std::optional<int> Sequencia;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void mostraItens(int linha);
  void escolhe();
  Database& db_;
  std::vector<Row> comandas_;
};

// The tabs of this type and number opened on this date: how many there are.
int ContaComandas(Database& db, const QString& empresa, const QString& tipo, const QString& comanda, QDate data);

}  // namespace riziza
