#pragma once
// Cancellation of a document this database does not hold, by its access key and authorisation protocol.
#include <QDialog>

#include "nfevendrino/cancelamento.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nfevendrino {

class TFCANCELAMENTOCHAVEACESSO : public QDialog {
  Q_OBJECT
 public:
  TFCANCELAMENTOCHAVEACESSO(EmissorNFe& emissor, CancelamentoNFe& cancelamento, QWidget* parent = nullptr);

  void HabilitaEnvio();
  // Leaving the key: a key of the wrong length is refused; one this database holds closes the dialog.
  void VChaveAcessoExit();
  void btnEnviarClick();

  QLineEdit* VChaveAcesso = nullptr;
  QLineEdit* VProtocolo = nullptr;
  QPlainTextEdit* rJustificativa = nullptr;
  QPushButton* btnEnviar = nullptr;
  QPushButton* btnSair = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override;

 private:
  EmissorNFe& e_;
  CancelamentoNFe& canc_;
};

}  // namespace nfevendrino
