#pragma once
// The options of a cancellation: what is done besides cancelling the invoice at SEFAZ, confirmed and recorded in
// an audit row. The chosen options go back to the form's flags.
#include <QDialog>

#include "nfevendrino/cancelamento.h"

class QCheckBox;
class QPushButton;

namespace nfevendrino {

class TFOpcoesCancelamento : public QDialog {
  Q_OBJECT
 public:
  // `opcoes` are the form's flags: cleared when the dialog opens, set by "OK".
  TFOpcoesCancelamento(EmissorNFe& emissor, const QString& numeroNota, OpcoesCancelamento& opcoes,
                       QWidget* parent = nullptr);

  void BtnOKClick();
  void BtnSairClick();

  QCheckBox* ChkCancelarNFe = nullptr;
  QCheckBox* ChkExcluirINFNFe = nullptr;
  QCheckBox* ChkEstornarDuplicatas = nullptr;
  QCheckBox* ChkEstornarPedidos = nullptr;
  QCheckBox* ChkExcluirCR = nullptr;
  QCheckBox* ChkExcluirAtendim = nullptr;
  QCheckBox* ChkEstornarPagarNFe = nullptr;
  QPushButton* BtnSelTodos = nullptr;
  QPushButton* BtnLimparSel = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnSair = nullptr;

 private:
  QList<QCheckBox*> caixas() const;
  EmissorNFe& e_;
  QString numero_;
  OpcoesCancelamento& opcoes_;
};

}  // namespace nfevendrino
