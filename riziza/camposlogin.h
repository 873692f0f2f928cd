#pragma once
// The user and password fields every login-like dialog of the sale program shares: the user list is
// typed into but never grows, the password is masked and as long as the stored one can be.
class QComboBox;
class QLineEdit;
class QWidget;

#include <QString>

namespace riziza {

// Typed passwords show as "#" (35), like every password field of the suite; a field that changes its
// colour keeps this rule in its style.
inline const QString kEstiloSenha = QStringLiteral("lineedit-password-character: 35;");

QComboBox* campoUsuario(QWidget* parent);
QLineEdit* campoSenha(QWidget* parent);

}  // namespace riziza
