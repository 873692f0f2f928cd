#pragma once
// The sale program's access to its database: Firebird (embedded on a file or over TCP) or the local
// engine, through the data layer's sessions, with named, bound parameters. Column names come back in upper
// case; CHAR values are right-trimmed; dates come back as QDate on both engines.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vd {
class Connection;
}

namespace riziza {

class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Row = QVariantMap;

class Database {
 public:
  enum class Engine { Firebird, Local };

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Creates an empty Firebird database file (dialect 3, WIN1252). Throws DbError.
  static void createFirebird(const QString& path, const QString& user, const QString& password);
  // Opens a Firebird database: a file path (embedded) or "host:path". Throws DbError.
  static std::unique_ptr<Database> openFirebird(const QString& database, const QString& user, const QString& password);
  // Opens the local engine on a data folder (created when missing). Throws DbError.
  static std::unique_ptr<Database> openLocal(const QString& folder);

  Engine engine() const { return engine_; }
  bool isFirebird() const { return engine_ == Engine::Firebird; }

  std::vector<Row> select(const QString& sql, const QVariantMap& params = {}) const;
  // The first row of the statement only ("FIRST 1" / "LIMIT 1" added here), or nothing.
  std::optional<Row> selectFirst(const QString& sql, const QVariantMap& params = {}) const;
  // Runs a statement; answers the number of rows it touched.
  int exec(const QString& sql, const QVariantMap& params = {});
  // Runs the work as one transaction: committed when it returns, rolled back when it throws.
  void transaction(const std::function<void()>& work);
  bool tableExists(const QString& table) const;
  // The data layer's session underneath, for code that works with its cursors directly.
  vd::Connection& conexao() const { return *conn_; }
  std::shared_ptr<vd::Connection> conexaoCompartilhada() const { return conn_; }

 private:
  Database(Engine engine, std::shared_ptr<vd::Connection> conn);
  Engine engine_;
  std::shared_ptr<vd::Connection> conn_;
};

// Helpers for values read from either engine.
QDate asDate(const QVariant& v);
QString asText(const QVariant& v);

}  // namespace riziza
