#pragma once
// TFEntradaPersonalizada: the customised login (user, password and register; the company is the
// user's own).
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "riziza/telaentrada.h"

namespace riziza {

class TFVendaRiziza;

class TFEntradaPersonalizada : public TelaEntrada {
  Q_OBJECT
 public:
  explicit TFEntradaPersonalizada(TFVendaRiziza& venda);
  QLineEdit* VEnt_Usuario;
  QLineEdit* VEnt_Senha;
  QComboBox* edtcaixa;
  QPushButton* btnAtivar;
  QPushButton* btnSair;

  QString EmpresaLogin, VendedorLogin, PDVLogin;
  QDate DataLogin;

  void FormShow();
  void FormActivate();
  void pcdHabilitaBtnAtivar();
  void btnAtivarClick();
  void btnSairClick();
  void prepara();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // What the user check leaves for the session once every other check has passed.
  struct UsuarioValidado {
    QString usuario;
    QString empresa;
    QString senhaArmazenada;
  };
  void confirma();
  QString confereVendedor();
  UsuarioValidado fncValidaUsuario();
  void pcdValidaAberturaCaixa(const QString& empresa);
  void pcdCarregaParametros();
};

}  // namespace riziza
