#pragma once
// The XML export dialog: the XML files of the invoices listed on the operations page copied to a folder the
// operator chooses (an existing file there is kept), with the audit row of the copy.
#include <QDialog>
#include <QStringList>

#include "nfevendrino/emissornfe.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace nfevendrino {

class TFExportaXML : public QDialog {
  Q_OBJECT
 public:
  // `origem`: the issuer folder; `chaves`: the access keys of the listed invoices; the period as the operations
  // page shows it ("  /  /    " when empty).
  TFExportaXML(EmissorNFe& emissor, QString origem, QStringList chaves, QString dataInicial, QString dataFinal,
               QWidget* parent = nullptr);

  void BTCopiarClick();

  QLineEdit* Edt_Destino = nullptr;
  QPushButton* BTCopiar = nullptr;
  QLabel* LBOrigem = nullptr;
  QLabel* LBDestino = nullptr;
  QProgressBar* Gauge1 = nullptr;

 private:
  EmissorNFe& e_;
  QString origem_;
  QStringList chaves_;
  QString dataInicial_, dataFinal_;
};

}  // namespace nfevendrino
