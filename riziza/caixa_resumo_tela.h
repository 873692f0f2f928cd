#pragma once
// TFGerResumoVendas: "[1032] VENDRINO - Resumo de Vendas", the sales summary of a period printed as a
// managerial report on the fiscal printer, or as a block of text on the receipt printer of an NFC-e or SAT
// workstation.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

#include "platform/ui/dialogs.h"
#include "platform/ui/editmask.h"

namespace riziza {

class TFVendaRiziza;

class TFGerResumoVendas : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFGerResumoVendas(TFVendaRiziza& venda);
  static QString titulo() { return QStringLiteral("[1032] VENDRINO - Resumo de Vendas"); }

  vd::MaskEdit* edtDataInicial;
  vd::MaskEdit* edtDataFinal;
  QProgressBar* Progresso;
  QPushButton* BtImprimir;
  QPushButton* BtSair;

  void BtImprimirClick();
  void edtDataInicialExit();
  void edtDataFinalExit();

  // Where the lines go on an NFC-e (`modoSat` false) or SAT workstation: the receipt printer of its settings.
  std::function<void(const QStringList& linhas, bool modoSat)> imprimePosPrinter;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Prints on the sale form's printer model (any other model prints nothing); a failure aborts the run.
  void imprime(const QStringList& linhas);
  TFVendaRiziza& venda_;
  bool mudarCampo_ = true;
};

}  // namespace riziza
