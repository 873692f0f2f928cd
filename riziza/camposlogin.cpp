/*
 * Builds the user and password inputs of the login dialogs, each owned by the parent passed in.
 */
#include "riziza/camposlogin.h"

#include <QComboBox>
#include <QLineEdit>

namespace riziza {

QComboBox* campoUsuario(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("VEnt_Usuario"));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QLineEdit* campoSenha(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QStringLiteral("VEnt_Senha"));
  e->setMaxLength(10);
  e->setEchoMode(QLineEdit::Password);
  // This only picks the masking character; the Password echo mode above does the masking.
  e->setStyleSheet(kEstiloSenha);
  return e;
}

}  // namespace riziza
