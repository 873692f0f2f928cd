#pragma once
// The table update as the "Atualizar" button runs it, and as the headless command runs it: the opening
// questions, the connection-file checks, the backup, the Firebird update with its progress, the success
// message and the version stamp.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/connection.h"
#include "util/engine.h"
#include "util/progress.h"
#include "util/prompts.h"
#include "util/schema/tabledef.h"

namespace vd::util {

struct DriverEnvironment {
  QString folder;            // util's own folder
  QString nomeBanco;         // database kind
  QString mixFiscal;         // [SCRIPT] MIXFISCAL
  QString caminhoDados;      // data folder (for the backup copy)
  bool erroCaminho = false;  // no version stamp while the alias cannot be read
  bool windows = false;      // someone is at the screen: FdbBackup shows its window and asks
  QDate today;
  Prompts* prompts = nullptr;
  // Creates the progress display for one run (the window, or lines on standard output).
  std::function<std::unique_ptr<Progress>()> makeProgress;
  const std::vector<schema::BuilderDef>* builders = nullptr;
  ParadoxUpdater* paradox = nullptr;
  std::function<void(const QString&)> statementLog;
  std::function<void(const QString&)> memo;
};

struct DriverOutcome {
  bool ran = false;     // the update itself ran to its end
  bool failed = false;  // it stopped at an error
  QString error;
  QString statement;
  QString caption;  // the version caption suffix after the stamp, empty when none
};

DriverOutcome runAtualizar(const DriverEnvironment& env);

// The Firebird connection settings of "dbxconnections.ini"; throws when the file is missing.
FirebirdParams configuredFirebirdParams(const QString& folder);
// Opens the Firebird connection of "dbxconnections.ini" (AbreConexaoFB); throws with the reason.
std::shared_ptr<Connection> openConfiguredConnection(const QString& folder);

}  // namespace vd::util
