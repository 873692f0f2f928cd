#pragma once
// The sale data for telephone follow-up: why the customer bought and for whom (reason, gift receiver, the
// receiver's birthday and sex), one TELEMAR row per company, order and customer. Asked when the operator
// leaves the customer field, before the order has its number: the answers then wait in the sale and are
// written with the order's header.
#include <QString>
#include <QVariantMap>

#include "platform/ui/dialogs.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace riziza {

class Database;
class TFVendaRiziza;

class TFDadosVenda : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFDadosVenda(TFVendaRiziza& venda);

  QComboBox* VTele_MotivoC;
  QComboBox* VTele_Presenteado;
  QComboBox* VTele_Dia;
  QComboBox* VTele_Mes;
  QGroupBox* VTele_Sexo;
  QRadioButton* Masculino;
  QRadioButton* Feminino;
  QPushButton* BitBtn1;  // &Ok
  QPushButton* BitBtn2;  // &Cancelar

  void BitBtn1Click();

 private:
  void mostra(const QVariantMap& linha);

  TFVendaRiziza& venda_;
};

// Writes the sale data that waited for the order's number (same customer only), inside the header's work.
void GravaDadosVendaPendentes(TFVendaRiziza& venda, Database& db, const QString& pedido, const QString& cliente);
// Forgets them: a new sale starts, or the header took them.
void DescartaDadosVendaPendentes(TFVendaRiziza& venda);

}  // namespace riziza
