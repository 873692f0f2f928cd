#pragma once
// The stock of one product, by its bar code, in every company of the installation (branches kept in one
// database): free, consigned and physical stock and the prices per company, and the totals. Opened from the
// configurable product lookup without waiting; it closes with that lookup at the latest.
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace riziza {

class Database;
class TFVendaRiziza;

struct EstoqueEmpresa {
  QString codigo, descricao, cidade;
  double livre = 0, atender = 0, atual = 0;  // to three decimals
  std::optional<double> compra, venda;       // none when the company has no product with the bar code
};
// Every company in code order with the stock of the bar code: the product row of that company, else its
// grade row; nothing for a blank bar code.
QList<EstoqueEmpresa> EstoquePorEmpresa(Database& db, const QString& codigoBarra);

class TFEstoqueFilial : public QWidget {
  Q_OBJECT
 public:
  TFEstoqueFilial(TFVendaRiziza& venda, const QString& codigoBarra, QWidget* owner);
  QTableWidget* DBGrid1;
  QLabel *LBLivre, *LBConsignado, *LBFisico;
  QPushButton* sair;
  QString CodigoBarra;
  const QList<EstoqueEmpresa>& empresas() const { return empresas_; }

 private:
  QList<EstoqueEmpresa> empresas_;
};

}  // namespace riziza
