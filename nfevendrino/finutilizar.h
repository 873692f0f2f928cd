#pragma once
// The number-voiding dialog: year, model, series, first and last number and the justification of a range voided
// at SEFAZ by Inutilizacao. In the automatic run it fills itself with the NFC-e number of the command line, voids
// it without a question and closes.
#include <QDialog>

#include "nfevendrino/inutilizacao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace nfevendrino {

class TFInutilizar : public QDialog {
  Q_OBJECT
 public:
  TFInutilizar(EmissorNFe& emissor, Inutilizacao& inutilizacao, QWidget* parent = nullptr);

  // "Automatico": the automatic run; empty: the operator's dialog.
  QString modo;
  void FormShow();
  void pcdInutilizaAutomatico();
  void BtnInutilizarClick();

  QLabel* LblAmbiente = nullptr;
  QComboBox* CBAno = nullptr;
  QLineEdit* EdtModelo = nullptr;
  QLineEdit* EdtSerie = nullptr;
  QLineEdit* EdtNumInicial = nullptr;
  QLineEdit* EdtNumFinal = nullptr;
  QPlainTextEdit* MJustificativa = nullptr;
  QPushButton* BtnInutilizar = nullptr;
  QLabel* PMensagem = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void showEvent(QShowEvent* ev) override;
  bool eventFilter(QObject* o, QEvent* ev) override;

 private:
  void limpa();
  EmissorNFe& e_;
  Inutilizacao& inut_;
  bool mostrado_ = false;
};

}  // namespace nfevendrino
