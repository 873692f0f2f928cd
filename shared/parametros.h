#pragma once
// General parameters, rights with the supervisor's release, and the small data-access helpers.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/data/connection.h"

namespace funcoes {

// Whether general parameter `codigo` holds exactly `valor` (case and accents count).
bool ParametroIgual(const QString& codigo, const QString& valor);
// The parameter's text, empty when there is no row.
QString LeParametroG(const QString& codigo);
// The parameter's value in the column's own type, the empty text when there is no row.
QVariant LeParametro(const QString& codigo);
// One "0" per price decimal of the installation (empty for 0 or less).
QString MascaraDecimaisPreco();
// The unit price rounded to the installation's price decimals (2 -> "0.00", 3 and 4 -> "0.000").
double ArredondaPrecoMascara(double preco);

// Whether `usuario` holds right `codigo` in LOG.
bool TemPermissao(const QString& usuario, const QString& codigo);

// What the supervisor dialog answers.
struct Liberacao {
  bool Liberado = false;
  QString UsuarioSupervisor;
};
inline const QString kTituloSenhaSupervisor = QStringLiteral("[1002] VENDRINO - Senha de Supervisor");
// Shows the supervisor password dialog for a right. The sale program may put its own dialog in place.
Liberacao PedeSenhaSupervisor(const QString& codigoPermissao, const QString& titulo = kTituloSenhaSupervisor);
void DefineDialogoSupervisor(std::function<Liberacao(const QString& codigo, const QString& titulo)> dialogo);

// The logged-in user's right, or a supervisor's release: returns the user who holds the right (the
// logged-in one or the supervisor). Refused: an error box "Venda Balcão" with `textoRecusa`, then the
// silent abort.
QString VerificaPermissaoSupervisor(const QString& codigo, const QString& textoRecusa,
                                    const QString& titulo = kTituloSenhaSupervisor);
// The plain check without a supervisor: "Operação Bloqueada." and the silent abort when the logged-in
// user lacks the right.
void ExigePermissao(const QString& codigo);

// Refuses a closed connection: message naming it, silent abort.
vd::Connection& ValidaConexaoFB(const std::shared_ptr<vd::Connection>& conexao, const QString& nome);
// Whether the Firebird catalogue lists columns of the table (name as stored: upper case).
bool ExisteTabelaFB(const QString& tabela);

QString IncluiBarraFinal(const QString& pasta);
// The database folder on the server: from the application-server folder (Firebird with CaminhoApp),
// else from the alias's first parameter line ("PATH=..." or "SERVER NAME=host:folder\VENDRINO.FDB").
// `existe` tells whether a folder exists (the file system by default). Throws std::runtime_error for an
// alias with no parameter lines.
QString CaminhoBancoDados(const QStringList& linhasAlias, const QString& tipoBanco, const QString& caminhoApp,
                          const QString& atual = {}, const std::function<bool(const QString&)>& existe = {});
// The path of a file in the installation's shared folder (folder + "\" + name).
QString CaminhoServidorArquivo(const QString& nomeArquivo, const QStringList& linhasAlias = {});

}  // namespace funcoes
