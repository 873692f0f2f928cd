/*
 * Checks that a database session still answers, and turns the configured application folder or
 * alias line into the folder holding the database. CaminhoServidorArquivo feeds the settings in
 * contexto() to CaminhoBancoDados and appends a file name. When no folder is found, the user is
 * told and the caller's current value is kept.
 */
#include "shared/conexoes.h"

#include <QDir>
#include <stdexcept>

#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace funcoes {

vd::Connection& ValidaConexaoFB(const std::shared_ptr<vd::Connection>& conexao, const QString& nome) {
  // The null test must come first, because ConexaoAberta takes a reference. The return below
  // relies on abortSilently not coming back.
  if (!conexao || !ConexaoAberta(*conexao)) {
    MensagemSistema(QStringLiteral("A conexão com o banco de dados através do objeto \"") + nome +
                    QStringLiteral("\" está fechada, não será possível continuar!"));
    vd::abortSilently();
  }
  return *conexao;
}

bool ConexaoAberta(vd::Connection& conexao) {
  // The session answers a statement that touches no table only while the engine still holds it.
  try {
    // Firebird requires a FROM clause, and RDB$DATABASE is its one-row system table. Only a
    // DbError means closed; other exceptions pass through.
    conexao.select(conexao.engine() == vd::Engine::Firebird ? QStringLiteral("SELECT 1 FROM RDB$DATABASE")
                                                            : QStringLiteral("SELECT 1"));
    return true;
  } catch (const vd::DbError&) {
    return false;
  }
}

QString CaminhoBancoDados(const QStringList& linhasAlias, const QString& tipoBanco, const QString& caminhoApp,
                          const QString& atual, const std::function<bool(const QString&)>& existe) {
  auto existePasta = [&](const QString& p) { return existe ? existe(p) : QDir(vd::mapWindowsPath(p)).exists(); };
  if (tipoBanco == kBancoFirebird && !caminhoApp.isEmpty()) {
    if (existePasta(caminhoApp)) return IncluiBarraFinal(caminhoApp);
    MensagemSistema(
        QStringLiteral("Não foi possível encontrar o diretório do servidor de aplicativos, por favor verifique as "
                       "configurações no Util!"));
    return atual;
  }
  if (linhasAlias.isEmpty()) throw std::runtime_error("Alias do banco de dados sem parâmetros");
  const QString L = linhasAlias.first();
  if (L.startsWith(QStringLiteral("PATH"))) return L.mid(5);
  if (L.size() < 24) return atual;
  // Drops the 12 characters of "SERVER NAME=" and the 12 of "VENDRINO.FDB"; the length test above
  // keeps the count from going negative. With "srv:C:\Dados\" left, the loop builds
  // "\\srv\C\Dados\" in primeiro and "\\srv\Dados\" in segundo, which skips the drive between the
  // two colons.
  const QString S = L.mid(12, L.size() - 24);
  if (S.startsWith(QStringLiteral("localhost"))) return S.mid(10);
  QString primeiro = QStringLiteral("\\\\"), segundo = QStringLiteral("\\\\");
  int doisPontos = 0;
  for (QChar c : S) {
    if (c == u':') {
      ++doisPontos;
      if (doisPontos % 2 == 1) primeiro += u'\\';
      continue;
    }
    primeiro += c;
    if (doisPontos % 2 == 0) segundo += c;
  }
  if (existePasta(primeiro)) return primeiro;
  if (existePasta(segundo)) return segundo;
  MensagemSistema(
      QStringLiteral("Não foi possível encontrar o Diretório do arquivo VENDRINO.FDB nas configurações do BDE!"));
  return atual;
}

// With no alias lines this works only for Firebird with CaminhoApp set; otherwise
// CaminhoBancoDados throws.
QString CaminhoServidorArquivo(const QString& nomeArquivo, const QStringList& linhasAlias) {
  const Contexto& c = contexto();
  QString pasta = CaminhoBancoDados(linhasAlias, c.TipoBancoDados, c.CaminhoApp);
  if (!pasta.endsWith(u'\\')) pasta += u'\\';
  return pasta + nomeArquivo;
}

}  // namespace funcoes
