#pragma once
// The cancellation dialog: the selected invoice cancelled with the options chosen, or a document this database
// does not hold cancelled by its access key.
#include <QDialog>

#include "nfevendrino/cancelamento.h"

class QPushButton;

namespace nfevendrino {

class TFCancelamentoNFe : public QDialog {
  Q_OBJECT
 public:
  // `numeroNota`: NF_NUMERO of the invoice selected in the list; `opcoes`: the form's option flags.
  TFCancelamentoNFe(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, const QString& numeroNota,
                    OpcoesCancelamento& opcoes, QWidget* parent = nullptr);

  void btnCancelamentoClick();
  void btnCancelarSemChaveClick();

  QPushButton* btnCancelamento = nullptr;
  QPushButton* btnCancelarSemChave = nullptr;
  QPushButton* btnSair = nullptr;

 private:
  EmissorNFe& e_;
  vd::nfe::TOrbeNFe& nfe_;
  QString numero_;
  OpcoesCancelamento& opcoes_;
};

}  // namespace nfevendrino
