#pragma once
// TFEntradaB: the standard login of the sale program (date, salesperson, register, user, password).
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "riziza/telaentrada.h"

namespace riziza {

class TFVendaRiziza;
class TFCons_RepresentanteB;

class TFEntradaB : public TelaEntrada {
  Q_OBJECT
 public:
  explicit TFEntradaB(TFVendaRiziza& venda);

  QLineEdit* Edt_DataEntada;
  QLineEdit* VVendedor;
  QPushButton* Cons_Vendedor;
  QLabel* PNome;
  QLabel* pnlPDV;
  QComboBox* edtcaixa;
  QLabel* pnlEmpresa;
  QLabel* VEnt_Empresa;
  QComboBox* VEnt_Usuario;
  QLineEdit* VEnt_Senha;
  QPushButton* Ativar;
  QPushButton* CANCELAR;
  QTimer* Timer1;

  // Handlers (each runs under the silent-abort guard).
  void FormShow();
  void FormActivate();
  void VVendedorEnter();
  void VVendedorExit();
  void VEnt_UsuarioEnter();
  void AtivarClick();
  void CANCELARClick();
  // Opens the salesperson lookup and takes the code of the row it was left on.
  void Cons_VendedorClick();
  // How the lookup is shown: a modal run by default; tests drive the dialog instead.
  std::function<void(TFCons_RepresentanteB&)> mostraConsulta;
  // The mini keyboard's arrow keys move a list one entry; true when the key was one of them.
  bool teclaSeta(QComboBox* lista, const QString& tecla);
  // Shows the form and runs the activation, as the modal run does before waiting.
  void prepara();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The steps of a confirmation, in order; each refusal keeps the login open.
  void ativa();
  QDate confereData();
  void registraVersao();
  QString confereVendedor();
  QString confereCaixa(const QDate& data);
  void confereEmpresaDoUsuario(const QString& usuario);
  QString empresaDaSessao() const;
  void focaCaixa();
  void antesDeSair() override;
};

}  // namespace riziza
