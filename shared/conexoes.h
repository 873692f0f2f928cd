#pragma once
// Where the installation's database lies, and whether a session on it is still open.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/data/connection.h"

namespace funcoes {

// Refuses a missing or closed connection: message naming it, silent abort.
vd::Connection& ValidaConexaoFB(const std::shared_ptr<vd::Connection>& conexao, const QString& nome);
// Whether the engine still answers on the session (a session shut down from outside does not).
bool ConexaoAberta(vd::Connection& conexao);

// The database folder on the server: from the application-server folder (Firebird with CaminhoApp),
// else from the alias's first parameter line ("PATH=..." or "SERVER NAME=host:folder\VENDRINO.FDB").
// `existe` tells whether a folder exists (the file system by default). Throws std::runtime_error for an
// alias with no parameter lines.
QString CaminhoBancoDados(const QStringList& linhasAlias, const QString& tipoBanco, const QString& caminhoApp,
                          const QString& atual = {}, const std::function<bool(const QString&)>& existe = {});
// The path of a file in the installation's shared folder (folder + "\" + name).
QString CaminhoServidorArquivo(const QString& nomeArquivo, const QStringList& linhasAlias = {});

}  // namespace funcoes
