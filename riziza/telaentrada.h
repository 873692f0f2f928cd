#pragma once
// What the two login screens of the sale program share: the user and password checked by the common
// routine, leaving through the exit question (No preselected, so a stray Enter stays), Enter and
// Alt+F4, a refusal that keeps the login open, and the end of a successful login.
#include <QDialog>
#include <QString>

#include "shared/acesso.h"

class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TelaEntrada : public QDialog {
  Q_OBJECT
 public:
  bool SaidaPedida = false;
  int RetornoOperador = 0;
  // Set when the operator confirmed leaving the program.
  bool saiuDoSistema() const { return saiu_; }

 protected:
  explicit TelaEntrada(TFVendaRiziza& venda);
  // The confirmation and exit buttons the keys press.
  void defineBotoes(QPushButton* ativar, QPushButton* sair);
  // Whether Enter confirms (INF_CLIENTE.MUDARCAMPO other than "False") or moves to the next field.
  void leMudarCampo();
  [[noreturn]] void recusa(const QString& mensagem, QWidget* foco);
  // The typed user and password through the common routine; a refusal names the fault and focuses the
  // field to correct.
  ::funcoes::Conferencia confereUsuario(const QString& usuario, const QString& senha, QWidget* campoUsuario,
                                        QWidget* campoSenha);
  // The counter-sale right of the user who is logging in ("Operação Bloqueada." without it).
  void exigeDireitoVenda(const QString& usuario);
  // Tells the fiscal printer who operates it, when the workstation asks for it at the login.
  void informaOperadorImpressora(const QString& nome);
  // Every check passed: the form closes accepted and the screen saver starts counting.
  void concluiLogin();
  // Leaves the program: asked to terminate, the form closes refused.
  void saiDoSistema();
  // Runs just before the program is left from the exit question.
  virtual void antesDeSair() {}

  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  TFVendaRiziza& venda_;
  bool mudarCampo_ = true;

 private:
  QPushButton* ativar_ = nullptr;
  QPushButton* sair_ = nullptr;
  bool logado_ = false;  // a confirmation passed every check
  bool saiu_ = false;
};

}  // namespace riziza
