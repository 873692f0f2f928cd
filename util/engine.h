#pragma once
// The schema-upgrade engine: brings a Firebird database to the table definitions of util/schema/ —
// generators and domains first, then every builder's tables, the change-queue triggers and the
// validation pass — and stamps the version rows after a run that went through.
//
// Compared with a blind "drop and create again" the engine asks the catalogue first and changes only
// what differs, so a second run over an up-to-date database issues no DDL at all. Work that must not be
// left half done (dropping and re-adding a key, an index or a trigger) runs in one transaction, so a
// failure leaves the old object in place.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/data/connection.h"
#include "util/catalog.h"
#include "util/progress.h"
#include "util/schema/tabledef.h"

namespace vd::util {

// A statement the database refused (or a step that cannot go on): the update stops here.
class UpdateError : public std::runtime_error {
 public:
  UpdateError(const QString& message, const QString& statement = {}, DbErrorCode code = DbErrorCode::Other)
      : std::runtime_error(message.toStdString()), message_(message), statement_(statement), code_(code) {}
  QString message() const { return message_; }
  QString statement() const { return statement_; }
  // The data layer's code when the database refused the statement.
  DbErrorCode code() const { return code_; }

 private:
  QString message_;
  QString statement_;
  DbErrorCode code_;
};

struct EngineOptions {
  bool mixFiscal = false;
  // Every statement that changes the database (DDL and DML of the engine, not catalogue questions).
  std::function<void(const QString&)> statementLog;
  // Notes for the user (the main window's memo): skipped changes, trigger errors.
  std::function<void(const QString&)> memo;
};

class SchemaEngine {
 public:
  SchemaEngine(Connection& db, Progress& progress, EngineOptions options = {});

  // The generator step and the domain step.
  void createGenerators();
  void createDomains();
  // One table block.
  void runTable(const schema::TableDef& table);
  // The builder's tables, then its extra step.
  void runBuilder(const schema::BuilderDef& builder);
  // The change-queue triggers (and the small triggers that go with them).
  void createTriggers();
  // Indexed columns NOT NULL with their NULLs replaced, and the "_BI0" default triggers.
  void validate();

  // Runs a statement that changes the database, logging it; a refusal becomes UpdateError.
  void exec(const QString& sql, const QVariantList& params = {});
  Catalog& catalog() { return catalog_; }
  Connection& db() { return db_; }
  Progress& progress() { return progress_; }
  const EngineOptions& options() const { return options_; }
  void note(const QString& text);
  // Commits; a refusal at commit time (DDL takes effect there) becomes UpdateError naming `what`.
  void commit(Transaction& tx, const QString& what);
  // Commits the work so far (when a transaction is open) and goes on in a new one.
  void checkpoint();
  // Starts afresh where the update used to reconnect: what was done so far is committed, and an open
  // transaction goes on in a new one.
  void reopen();

  // Text of the "_BI0" trigger the validation pass gives a table; empty when it gets none.
  QString defaultTriggerText(const QString& table);
  // The same from the table's columns (position order) and its indexed columns, as already read.
  static QString defaultTriggerText(const QString& table, const QList<ColumnType>& columns, const QStringList& indexed);

 private:
  struct AddEntry {
    const schema::ColumnDef* column;
    QString type;
  };
  std::vector<AddEntry> addList(const schema::TableDef& t) const;
  void completeColumns(const schema::TableDef& t, schema::RepairContext& ctx);
  void addColumn(const QString& table, const QString& column, const QString& type);
  void ensurePrimaryKey(const schema::TableDef& t, bool existed);
  void ensureIndices(const schema::TableDef& t);
  void writeSeeds(const schema::TableDef& t, const schema::SeedDef& seed);
  bool tableHoldsExactly(const QString& table, const QStringList& cols, const schema::SeedDef& seed,
                         const std::function<QVariantList(const std::vector<const char*>&)>& valuesOf);
  void makeNotNull(const QString& table, const QString& column);
  void makeNotNull(const QString& table, const QString& column, const ColumnType& current);
  // True when a step ran.
  bool runRepairs(const schema::TableDef& t, schema::RepairContext& ctx, schema::RepairPlace place, bool existed,
                  int position = -1);

  Connection& db_;
  Progress& progress_;
  EngineOptions options_;
  Catalog catalog_;
};

// The default a column gets from the validation pass, as SQL literal text; empty when its type has none.
QString defaultLiteral(const ColumnType& type);

// One row of the version table.
struct VersionRow {
  const char* numero;
  QDate data;
  const char* atualizacoes;
};
const std::vector<VersionRow>& versionRows();

// Inserts the missing version rows (one transaction) and answers the caption suffix built from the
// greatest VER_NUMERO, e.g. " [Versão 4.3.4.0 - 21/12/2015]"; empty when there is no version table.
QString stampVersion(Connection& db, const std::function<void(const QString&)>& log = {});
// The caption suffix from the rows already there; empty when none.
QString versionCaption(Connection& db);

struct UpdateResult {
  bool ok = false;
  QString message;    // the error text, or the success message
  QString statement;  // the refused statement, when one was
};

// The Paradox side of the update (the local engine's builders) plugs in here.
class ParadoxUpdater {
 public:
  virtual ~ParadoxUpdater() = default;
  virtual void run(Progress& progress) = 0;
};

struct UpdateRun {
  Connection* db = nullptr;
  Progress* progress = nullptr;
  EngineOptions options;
  // The builders in update order (normally schema::allBuilders()).
  const std::vector<schema::BuilderDef>* builders = nullptr;
  // The version rows are written after a run that went through, unless the data folder's alias could
  // not be read (first run).
  bool stampVersion = true;
};

// The Firebird path from the progress window on: generators, domains, builders (the connection reopened
// before each from the second on, except the fourth tax builder), triggers, validation pass. Then, only
// after everything went through, the version stamp. Never throws: the result says what happened.
UpdateResult runFirebirdUpdate(const UpdateRun& run);

inline constexpr const char* kSuccessMessage = "Atualização Concluída com Sucesso.";

}  // namespace vd::util
