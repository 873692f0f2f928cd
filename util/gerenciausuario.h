// The user manager: the server administrator adds and deletes Firebird users and sets, table by table,
// which of SELECT, UPDATE, DELETE, INSERT and REFERENCES a user holds in the suite's database. Everything
// goes through the server's own statements; SYSDBA is never edited, deleted or given grants here.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/data/connection.h"
#include "util/prompts.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vd::util {

class TFGerenciaUsuario : public QDialog {
 public:
  // `admin`: a connection of the server's administrator (users); `database`: the suite's database (grants).
  TFGerenciaUsuario(std::shared_ptr<Connection> admin, std::shared_ptr<Connection> database, Prompts& prompts,
                    QWidget* parent = nullptr);

  QTabWidget* PGerenciaUsuario;
  QLineEdit* EdtUsuario;
  QLineEdit* Edt_Password;
  QPushButton* BtnGravar;
  QPushButton* BtnExcluir;
  QListWidget* DBUsuario;
  QListWidget* lstTabelas;
  QComboBox *GrantSelect, *GrantUpdate, *GrantDelete, *GrantInsert, *GrantReference;
  QPushButton* BtnCommit;
  QPushButton* Bsair;

  void BtnGravarClick();
  void BtnExcluirClick();
  void DBUsuarioDblClick();
  // Shows the grants page for the current user; false (with the message) for SYSDBA or no user.
  bool abrePermissoes();
  void carregaPermissoes();
  void BtnCommitClick();
  QString usuarioAtual() const;

 private:
  void recarregaUsuarios(const QString& current = {});
  std::shared_ptr<Connection> admin_, database_;
  Prompts& prompts_;
};

}  // namespace vd::util
