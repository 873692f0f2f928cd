#pragma once
// The common routines the sale program calls, kept here until the suite's shared library offers them.
#include <QString>

namespace riziza {

class Database;
struct WorkstationSettings;
struct LoginSession;

namespace funcoes {

// The suite's reversible password scramble (the common routines' own, so every program agrees).
QString EmbaralhaTexto(const QString& text);

// PARG_STATUS of a general parameter; empty when the row does not exist.
QString LeParametroG(const Database& db, const QString& codigo);

// True when PRODUTOUSUARIO holds a row for the company and the user.
bool ExisteProdutoUsuario(const Database& db, const QString& empresa, const QString& usuario);

// Reads "IMPFIS.TXT" from the program folder into the workstation settings and the session (company
// and register). A missing file leaves every field as it was. Company codes are checked against
// EMPRESA when a database is given.
void LeIMPFIS(WorkstationSettings& ws, LoginSession& session, const Database* db);

}  // namespace funcoes
}  // namespace riziza
