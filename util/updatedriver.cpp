#include "util/updatedriver.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/inifile.h"
#include "platform/core/process.h"
#include "shared/connfiles.h"
#include "util/aliases.h"
#include "util/local/updater.h"
#include "util/seeds/install.h"
#include "util/tablecheck.h"

namespace vd::util {

FirebirdParams configuredFirebirdParams(const QString& folder) {
  const auto c = connfiles::readDbxConnections(folder);
  if (!c) throw std::runtime_error("dbxconnections.ini não localizado");
  FirebirdParams p;
  p.database = connfiles::databaseLocation(c->database, folder);
  p.user = c->user;
  p.password = c->password;
  return p;
}

std::shared_ptr<Connection> openConfiguredConnection(const QString& folder) {
  return openFirebird(configuredFirebirdParams(folder));
}

static QString missingFileMessage(const char* file) {
  return QStringLiteral(
             "Arquivo %1 não localizado! Entre no menu Configurar --> Banco de Dados, configure os "
             "parâmetros da tela e clique em Gravar Parâmetros!")
      .arg(QLatin1String(file));
}

DriverOutcome runAtualizar(const DriverEnvironment& env) {
  DriverOutcome out;
  Prompts& prompts = *env.prompts;
  prompts.message(QStringLiteral("Finalize o Vendrino em todas as máquinas da rede !"));
  if (!prompts.confirm(QStringLiteral("Todas as máquinas estão com o Vendrino fechado ?"))) return out;

  const QDir dir(env.folder);
  bool stamp = true;
  if (env.nomeBanco == QLatin1String(connfiles::kKindFirebird)) {
    for (const char* f : {connfiles::kConfigBanco, connfiles::kDbxDrivers, connfiles::kDbxConnections})
      if (!QFile::exists(dir.filePath(QLatin1String(f)))) {
        prompts.message(missingFileMessage(f));
        return out;
      }
    if (prompts.confirm(QStringLiteral("Continuar a atualização do banco de dados FireBird ?"))) {
      const QString fdbBackup = dir.filePath(QStringLiteral("FdbBackup"));
      if (QFile::exists(fdbBackup)) {
        vd::IniFile(dir.filePath(QStringLiteral("config.ini"))).writeString("BANCO", "Automatico", "TRUE");
        QStringList args{QStringLiteral("True")};
        if (env.windows) args.prepend(QStringLiteral("--janela"));
        vd::runAndWait(fdbBackup, args, env.folder);
      } else if (!env.caminhoDados.isEmpty()) {
        backupCopy(env.caminhoDados, env.today, false, false);  // the live database is never copied as a file
      }
      std::unique_ptr<Progress> progress = env.makeProgress ? env.makeProgress() : std::make_unique<SilentProgress>();
      std::shared_ptr<Connection> db;
      try {
        FirebirdParams params = configuredFirebirdParams(env.folder);
        // The update runs the same few catalogue questions thousands of times; util is alone on the
        // database meanwhile (all machines were asked to close the suite).
        params.statementCache = 128;
        db = openFirebird(params);
      } catch (const std::exception& e) {
        prompts.error(QString::fromUtf8(e.what()));
        out.failed = true;
        out.error = QString::fromUtf8(e.what());
        return out;
      }
      // The builders call the seed fills at their places; a help-text row that fails is shown and skipped.
      seeds::installSeeds([&prompts](const QString& text) { prompts.message(text); });
      UpdateRun run;
      run.db = db.get();
      run.progress = progress.get();
      run.builders = env.builders;
      run.options.mixFiscal = env.mixFiscal.trimmed() == QLatin1String("True");
      run.options.statementLog = env.statementLog;
      run.options.memo = env.memo;
      run.stampVersion = !env.erroCaminho;
      const UpdateResult r = runFirebirdUpdate(run);
      seeds::installSeeds();  // the prompts are the caller's: no report reaches them after the run
      if (!r.ok) {
        // Stops here: no success message and no version stamp.
        out.failed = true;
        out.error = r.message;
        out.statement = r.statement;
        prompts.error(r.message);
        return out;
      }
      out.ran = true;
      prompts.message(QString::fromUtf8(kSuccessMessage));
      stamp = false;  // the run stamped the rows itself, right after the validation pass
      out.caption = versionCaption(*db);
    }
    if (stamp && !env.erroCaminho) {
      try {
        auto db = openConfiguredConnection(env.folder);
        out.caption = stampVersion(*db, env.statementLog);
      } catch (const std::exception&) {
        // The stamp's errors are ignored.
      }
    }
    return out;
  }

  if (!prompts.confirm(QStringLiteral("Antes de iniciar a Atualização de Tabelas, será efetuada a cópia de segurança "
                                      "de seus Arquivos.\nContinuar a atualização ?")))
    return out;
  // The builders that read the day's copy read only the one this run made, never an earlier run's.
  QString runBackup;
  if (!env.caminhoDados.isEmpty()) {
    const BackupResult copy = backupCopy(env.caminhoDados, env.today, false);
    if (!copy.skipped) runBackup = copy.folder;
  }
  local::LocalUpdater localTables(env.caminhoDados, runBackup);
  ParadoxUpdater& paradox = env.paradox ? *env.paradox : localTables;
  std::unique_ptr<Progress> progress = env.makeProgress ? env.makeProgress() : std::make_unique<SilentProgress>();
  if (!env.caminhoDados.isEmpty()) {
    const TableCheck check = verificaTabelas(env.caminhoDados, vd::clock().now(), *progress);
    if (!check.message.isEmpty()) prompts.message(check.message);
  }
  progress->setPosition(0);
  progress->setRange(515);
  try {
    paradox.run(*progress);
  } catch (const std::exception& e) {
    out.failed = true;
    out.error = QString::fromUtf8(e.what());
    prompts.error(out.error);
    return out;
  }
  out.ran = true;
  prompts.message(QString::fromUtf8(kSuccessMessage));
  return out;
}

}  // namespace vd::util
