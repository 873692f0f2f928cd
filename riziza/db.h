#pragma once
// The sale program's thin helper over the data layer's session for its own queries: rows as maps keyed
// by upper-case column names, CHAR values right-trimmed, dates as QDate on both engines. Errors are the
// data layer's vd::DbError, codes and engine text untouched.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/data/connection.h"

namespace riziza {

using Row = QVariantMap;

class Database {
 public:
  explicit Database(std::shared_ptr<vd::Connection> conn);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens a Firebird database: a file path (embedded) or "host:path".
  static std::unique_ptr<Database> openFirebird(const QString& database, const QString& user, const QString& password);
  // Opens the local engine on a data folder (created when missing).
  static std::unique_ptr<Database> openLocal(const QString& folder);

  bool isFirebird() const { return conn_->engine() == vd::Engine::Firebird; }

  // colunas, when given, receives the result's column names (upper case), rows or not.
  std::vector<Row> select(const QString& sql, const QVariantMap& params = {}, QStringList* colunas = nullptr) const;
  // The first row of "SELECT <columns> <fromAndRest>", or nothing; the engine's own row limit.
  std::optional<Row> selectFirst(const QString& columns, const QString& fromAndRest,
                                 const QVariantMap& params = {}) const;
  // Runs a statement; answers the number of rows it touched.
  int exec(const QString& sql, const QVariantMap& params = {});
  // Inserts one row: column names written by the program (never outside input), values bound.
  void insere(const QString& tabela, const std::vector<std::pair<QString, QVariant>>& colunas);
  // Updates the rows whose key columns hold the key's values: column names written by the program (never
  // outside input), every value bound. Answers the number of rows touched.
  int atualiza(const QString& tabela, const std::vector<std::pair<QString, QVariant>>& colunas,
               const std::vector<std::pair<QString, QVariant>>& chave);
  // Runs the work as one transaction: committed when it returns, rolled back when it throws.
  void transaction(const std::function<void()>& work);
  bool tableExists(const QString& table) const;
  // The data layer's session underneath, for code that works with its cursors directly.
  vd::Connection& conexao() const { return *conn_; }
  std::shared_ptr<vd::Connection> conexaoCompartilhada() const { return conn_; }

 private:
  std::shared_ptr<vd::Connection> conn_;
};

// Helpers for values read from either engine.
QDate asDate(const QVariant& v);
QString asText(const QVariant& v);

}  // namespace riziza
