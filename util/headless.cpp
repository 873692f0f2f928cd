/*
 * Gives two setup jobs a form a script can call: text goes line by line to the sinks and the
 * result is an exit code. The first job writes the connection settings and creates the database,
 * the second reads the settings back from the folder and runs the table update with them. Both use
 * the "Admin" alias, which the first registers and the second resolves to the data folder.
 */
#include "util/headless.h"

#include <QDir>
#include <QFile>

#include "platform/core/clock.h"
#include "platform/data/connection.h"
#include "shared/connfiles.h"
#include "util/aliases.h"
#include "util/updatedriver.h"

namespace vd::util {

// Files and alias come before the database, so an error while creating it leaves both written. An
// existing database file is only reported, which makes a second run leave its data alone.
int configureEmbeddedCommand(const QString& folder, const LineSink& out, const LineSink& err) {
  try {
    connfiles::configureEmbedded(folder);
    const connfiles::FirebirdSettings s = connfiles::embeddedDefaults(folder);
    AliasRegistry().add(firebirdAlias(QStringLiteral("Admin"), connfiles::databaseText(s.computador, s.caminhoBanco)));
    out(QStringLiteral("Arquivos de conexão gravados em ") + folder);
    if (!QFile::exists(s.caminhoBanco)) {
      vd::FirebirdParams p;
      p.database = s.caminhoBanco;
      p.user = s.user;
      vd::createFirebirdDatabase(p);
      out(QStringLiteral("Banco de dados criado: ") + s.caminhoBanco);
    } else {
      out(QStringLiteral("Banco de dados existente: ") + s.caminhoBanco);
    }
    return 0;
  } catch (const std::exception& e) {
    err(QString::fromUtf8(e.what()));
    return 1;
  }
}

int updateCommand(const QString& folder, const LineSink& out, const LineSink& err) {
  const connfiles::UtilConfig cfg = connfiles::readConfigBanco(folder, QLatin1String(connfiles::kKindParadox));
  ConsolePrompts prompts(out, err);
  DriverEnvironment env;
  env.folder = folder;
  // The name is taken over only when the file itself exists; an empty name is what the test below
  // turns into exit code 2.
  env.nomeBanco =
      QFile::exists(QDir(folder).filePath(QLatin1String(connfiles::kConfigBanco))) ? cfg.nomeBanco : QString();
  env.mixFiscal = cfg.mixFiscal;
  const AliasLookup data = caminhoDoAlias(AliasRegistry(), QStringLiteral("Admin"), cfg.nomeBanco, cfg.caminhoApp);
  env.caminhoDados = data.folder;
  env.erroCaminho = data.error;
  env.today = vd::clock().now().date();
  // env holds a bare pointer to the local prompts object, which lives until runAtualizar() has
  // returned.
  env.prompts = &prompts;
  env.builders = &schema::allBuilders();
  env.memo = out;
  env.makeProgress = [out]() -> std::unique_ptr<Progress> { return std::make_unique<LineProgress>(out); };
  if (env.nomeBanco.isEmpty()) {
    err(
        QStringLiteral("Arquivo ConfigBanco.ini não localizado! Entre no menu Configurar --> Banco de Dados, "
                       "configure os parâmetros da tela e clique em Gravar Parâmetros!"));
    return 2;
  }
  const DriverOutcome o = runAtualizar(env);
  if (o.failed) {
    if (!o.statement.isEmpty()) err(QStringLiteral("Comando: ") + o.statement);
    return 1;
  }
  // An update that did not fail but did not run either also answers 1, so 0 means it really ran.
  return o.ran ? 0 : 1;
}

}  // namespace vd::util
