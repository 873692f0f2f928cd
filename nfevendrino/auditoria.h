#pragma once
// Audit rows (LOGOPERACAO) and rights (LOG) of the issuing program, for the user named on its command line.
#include <QString>

#include "platform/data/connection.h"

namespace nfevendrino {

// The module name every audit row of this program carries.
inline const QString kModuloAuditoria = QStringLiteral("NFeOld");

struct Auditoria {
  vd::Connection* conexao = nullptr;
  QString Empresa;
  QString Usuario;
  bool firebird = true;

  // Writes one audit row in its own transaction. A row that cannot be written is reported and the operation
  // that asked for it goes on.
  void LogOperacao(const QString& pedido, const QString& cliente, const QString& texto,
                   const QString& modulo = kModuloAuditoria) const;
  // The user's right; otherwise "Operação Bloqueada" (except for the codes refused silently) and false.
  bool TestaAcesso(const QString& codigo) const;
  // The same without any notice (LOG is read through the common routines' session).
  bool TestaAcessoSemMensagem(const QString& codigo) const;
};

}  // namespace nfevendrino
