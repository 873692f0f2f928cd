#pragma once
// A session on one database: statements with named ":params", transactions, generators.
// Both engines (Firebird, the local SQLite tables) answer through this one interface.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

#include "platform/data/dberror.h"
#include "platform/data/types.h"

namespace vd {

class Catalog;

class Connection {
 public:
  virtual ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  virtual Engine engine() const = 0;
  // The database path (Firebird, with "host:" in server mode) or the local data folder.
  virtual QString databaseName() const = 0;

  // Runs a statement that returns rows and fetches all of them; the read transaction (when no
  // explicit one is active) ends before this returns, so nothing stays open while rows are shown.
  ResultSet select(const QString& sql, const Params& params = {});
  // First column of the first row, a null QVariant when there is no row.
  QVariant selectValue(const QString& sql, const Params& params = {});
  // Runs any other statement (DML, DDL). Outside an explicit transaction it commits at once,
  // so DDL takes effect before the next statement. Returns the rows affected (0 for DDL).
  int execSQL(const QString& sql, const Params& params = {});

  // The same with positional "?" markers.
  virtual ResultSet selectPositional(const QString& sql, const QVariantList& args) = 0;
  virtual int execPositional(const QString& sql, const QVariantList& args) = 0;

  // One explicit transaction at a time; statements run inside it until commit or rollback.
  virtual void startTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool inTransaction() const = 0;

  // Next value of a generator (sequence); the name is checked and quoted.
  virtual qint64 genId(const QString& generator, qint64 increment = 1) = 0;

  // Tables, columns, indices, constraints, triggers, generators and domains of this database.
  Catalog& catalog();

  // Every SQL text handed to the engine is passed here first (tests, traces).
  void setStatementLog(StatementLog log) { log_ = std::move(log); }
  // Every statement a Firebird connection runs, with what the engine made of it and its values, and
  // every commit (tests count the writes of a run; the update benchmark replays them).
  void setStatementKindLog(StatementKindLog log) { kindLog_ = std::move(log); }

  // Keeps up to n statements that read or write rows prepared, reused when the same text runs again; 0
  // prepares every statement afresh and drops the kept ones. A kept statement holds the indices it reads
  // (other connections cannot drop them or the key they serve) and runs with the triggers and columns of the
  // moment it was prepared; one that fails is prepared afresh at its next run. The local engine prepares
  // nothing ahead and ignores it.
  virtual void setStatementCache(int n) { (void)n; }
  virtual int statementCache() const { return 0; }

  // Dialect pieces the table cursor builds its statements with.
  virtual QString rowIdExpression() const = 0;  // a per-row identity when a table has no key
  // "SELECT <columns> FROM ..." limited to n rows.
  virtual QString selectFirst(int n, const QString& columns, const QString& fromAndRest) const = 0;

 protected:
  Connection() = default;
  virtual std::unique_ptr<Catalog> createCatalog() = 0;
  void logStatement(const QString& sql) const {
    if (log_) log_(sql);
  }
  void logStatementKind(StatementKind kind, const QString& sql, const QVariantList& args = {}) const {
    if (kindLog_) kindLog_(kind, sql, args);
  }

 private:
  StatementLog log_;
  StatementKindLog kindLog_;
  std::unique_ptr<Catalog> catalog_;
};

// Runs the statements of one unit of work in one transaction: rolls back on destruction unless
// committed. Inside an already active transaction it joins it and leaves the outcome to its owner.
class Transaction {
 public:
  explicit Transaction(Connection& c);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();
  void rollback();

 private:
  Connection& c_;
  bool owner_ = false;
  bool done_ = false;
};

// Firebird connection settings. database: a local path (embedded engine, no server, no password),
// "host:path" or "host/port:path" (server over TCP, port 3050 by default).
struct FirebirdParams {
  QString database;
  QString user;      // empty: "SYSDBA"
  QString password;  // never logged
  QString role;
  // When set, changes the database's forced-writes mode (stored in the file) at attach. Test
  // databases turn it off; production files keep the engine's default (on).
  std::optional<bool> forcedWrites;
  // Statements that read or write rows are kept prepared, up to this many, and reused when the same
  // text runs again; 0 prepares every statement afresh. A kept statement holds its tables in use, so
  // other connections cannot drop them meanwhile: programs that run many small statements in a row
  // (the schema update) turn it on.
  int statementCache = 0;
};

std::shared_ptr<Connection> openFirebird(const FirebirdParams& params);

// For a program that ends itself on SIGTERM/SIGINT: the client library would otherwise shut every
// attachment down from its own thread on the same signal, and that shutdown and the program's own close
// can wait on each other for ever. The program then ends its attachments with closeEveryFirebirdAttachment
// (a detach of the last one from a signal's path was seen to spin for ever in the embedded engine), which
// gives up after timeoutMs and says whether all closed.
void leaveTerminationSignalsToTheProgram();
bool closeEveryFirebirdAttachment(int timeoutMs);
// Both of the above for a program's main: on SIGTERM/SIGINT `beforeClosing` runs (a form's own exit
// without questions), then every attachment is closed (at most 5 s), output is flushed and the process ends
// there, even from inside a box's own event loop. The handler lives as a child of `owner`.
void endOnTerminationSignals(QObject* owner, std::function<void()> beforeClosing = {});

// Creates an empty Firebird database (dialect 3) with the given page size and default charset.
// Fails with DbError when the file exists or the server refuses.
void createFirebirdDatabase(const FirebirdParams& params, int pageSize = 4096,
                            const QString& charset = QStringLiteral("WIN1252"));

// The local engine: one SQLite file per table ("PRODUTO.DB") in the data folder. Refuses a folder
// on a network filesystem (DbError NetworkShare) and a folder that does not exist (Connection).
std::shared_ptr<Connection> openLocal(const QString& dataFolder);
// A private in-memory database of the local engine for datasets kept only while a form runs
// (the platform's client datasets): create its tables with SQL and walk them with vd::Table.
std::shared_ptr<Connection> openMemory();
// How long a local session waits for a table file another process is writing (default 1000 ms).
void setLocalBusyTimeout(int ms);

// Whether a path lies on a network filesystem, from a mount table in /proc/self/mounts form.
bool isOnNetworkFilesystem(const QString& path, const QString& mountTable);
bool isOnNetworkFilesystem(const QString& path);

}  // namespace vd
