#pragma once
// TFSenhaRiziza: a supervisor at the counter releases an operation the logged-in user has no right to,
// by typing a user and password that hold the permission asked.
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "shared/acesso.h"
#include "shared/parametros.h"

namespace riziza {

class TFVendaRiziza;

class TFSenhaRiziza : public QDialog {
  Q_OBJECT
 public:
  // The caption that puts the supervisor in the place of the logged-in user while the caller checks.
  static inline const QString kRestricaoCliente = QStringLiteral("Supervisor - RESTRIÇÃO AO CLIENTE");

  explicit TFSenhaRiziza(TFVendaRiziza& venda);

  QComboBox* VEnt_Usuario;
  QLineEdit* VEnt_Senha;
  QPushButton* Sair;
  QTimer* Timer1;

  QString CodigoPermissao;     // set by the caller; may be blank
  bool Liberado = false;       // right user, right password and the permission held
  QString UsuarioAutorizador;  // the typed user when released, else blank
  int TempoAlerta = 0;         // milliseconds beeped since the activation

  void FormShow();
  void FormActivate();
  void Timer1Timer();
  void SairClick();
  // Shows the form and runs the activation, as the modal run does before waiting.
  void prepara();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void confirma();
  // The mini keyboard's exit key closes the dialog refused; true when it was that key.
  bool teclaSair(QKeyEvent* e);
  TFVendaRiziza& venda_;
  bool mudarCampo_ = true;
};

// The supervisor's release for a permission through TFSenhaRiziza, shown modally over the sale form
// (or through the form's `mostraSenha` hook): the sale program's answer to the common routines' request.
::funcoes::Liberacao PedeSenhaRiziza(TFVendaRiziza& venda, const QString& codigoPermissao, const QString& titulo);

}  // namespace riziza
