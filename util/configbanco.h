#pragma once
// The database configuration window: which engine, where the database lies, the Firebird user; saving
// writes the connection files, creates a missing database on the server and the "Admin" alias.
#include <QDialog>
#include <functional>
#include <memory>

#include "util/firewall.h"
#include "util/netsearch.h"
#include "util/prompts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace vd::util {

class TFUtilitario;

class TFConfigBanco : public QDialog {
  Q_OBJECT
 public:
  TFConfigBanco(TFUtilitario& main, Prompts& prompts, QWidget* parent = nullptr);

  QComboBox *CbBancos, *CbTipoBanco, *CBComputador, *CbmAlias, *CmbMemoria, *CmbSharedMemLocation;
  QLineEdit *Edt_DataBase, *Edt_Caminho, *Edt_CaminhoApp, *Edt_NetDir, *Edt_UserName, *Edt_Password;
  QPushButton *BtnGravar, *BtnTestar, *BtnGerenciarUsuarios;
  QStatusBar* StatusBar1;
  QLabel *LblCaminho, *LblSegundo, *LblSenha, *LblCaminhoApp, *LblMemoria, *LblSharedMem;

  // Where the network search looks (this machine's networks unless a test puts another) and how the
  // Firebird port is opened in the firewall.
  std::unique_ptr<NetworkEnumerator> network = std::make_unique<LanEnumerator>();
  std::function<FirewallOutcome()> liberarPorta = openFirebirdPort;

  void CbBancosChange();
  void CbTipoBancoChange();
  void AjustaLayout(bool chosen);
  void EnumeraComputador(const NetResource* container);
  void CarregaParametros();
  bool GravarINI();
  void BtnGravarClick();
  void BtnTestarClick();
  void BtnGerenciarUsuariosClick();  // the user manager, on the server only
  void FormActivate();
  bool aliasBoxShown() const { return aliasBox_; }
  // Set when a save of the first run asks the program to end.
  bool endProgram = false;

 private:
  void stripQuotes(QLineEdit* e);
  TFUtilitario& main_;
  Prompts& prompts_;
  QString folder_;
  bool aliasBox_ = false;
};

}  // namespace vd::util
