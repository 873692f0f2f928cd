#pragma once
// An invoice handed to a branch: when the customer's CNPJ is one of the installation's companies, the operator
// may have the invoice imported at once as that branch's purchase by the installation's import program.
#include <QString>

#include "platform/data/connection.h"

namespace nfevendrino {

struct NotaFilial {
  QString empresa, tipoBanco, usuario, tipo, numero, cnpjCliente;
};

// Asks when the customer is a company of the installation and, on Yes, starts "NfeImportTool" of the program
// folder with its eight arguments (an argument list, no shell) without waiting. True when it started: the
// issuing program then ends. Nothing is told when it could not start.
bool ImportaNotaFilial(vd::Connection& c, const QString& pastaPrograma, const NotaFilial& nota);

}  // namespace nfevendrino
