#pragma once
// TFEntradaPersonalizada: the customised login (user, password and register; the company is the
// user's own).
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace riziza {

class TFVendaRiziza;

class TFEntradaPersonalizada : public QDialog {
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
  bool SaidaPedida = false;
  int RetornoOperador = 0;

  void FormShow();
  void FormActivate();
  void pcdHabilitaBtnAtivar();
  void btnAtivarClick();
  void btnSairClick();
  void prepara();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void confirma();
  bool fncValidaUsuario();
  void pcdValidaAberturaCaixa();
  void pcdCarregaParametros();
  [[noreturn]] void recusa(const QString& mensagem, QWidget* foco);
  TFVendaRiziza& venda_;
  bool mudarCampo_ = true;
  bool logado_ = false;  // a confirmation passed every check
  bool saiu_ = false;    // the operator confirmed leaving the program
};

}  // namespace riziza
