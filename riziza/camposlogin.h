#pragma once
// The user and password fields every login-like dialog of the sale program shares: the user list is
// typed into but never grows, the password is masked and as long as the stored one can be.
class QComboBox;
class QLineEdit;
class QWidget;

namespace riziza {

QComboBox* campoUsuario(QWidget* parent);
QLineEdit* campoSenha(QWidget* parent);

}  // namespace riziza
