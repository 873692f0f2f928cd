// The seed fills run on a plain connection: what they need of the update's repair context (statements,
// queries, one transaction around a fill, the catalogue checks) answered by the connection itself, so
// that both engines' builders call the same fills.
#pragma once

#include <optional>

#include "platform/data/catalog.h"
#include "util/schema/tabledef.h"

namespace vd {
class Connection;
}

namespace vd::seeds {

class ConnectionContext : public schema::RepairContext {
 public:
  explicit ConnectionContext(Connection& c) : c_(c) {}
  int statements = 0;  // data-changing statements run

  void exec(const QString& sql, const QVariantList& params = {}) override;
  QList<QVariantList> query(const QString& sql, const QVariantList& params = {}) override;
  void begin() override;
  void commit() override;
  void rollback() override;

  bool tableExists(const QString& table) override;
  bool columnExists(const QString& table, const QString& column) override;
  bool indexExists(const QString& name) override;
  bool triggerExists(const QString& name) override;
  bool generatorExists(const QString& name) override;
  int fieldLength(const QString& table, const QString& column) override;
  QString storedType(const QString& table, const QString& column) override;
  qint64 rowCount(const QString& table) override;
  bool dropTableIfEmpty(const QString& table) override;
  // The fills change no keys and need no fresh connection: these throw.
  void dropConstraints(const QString& name) override;
  void reopen() override;
  bool mixFiscal() const override { return false; }
  void announce(const QString&) override {}

 private:
  std::optional<vd::ColumnDef> column(const QString& table, const QString& name);
  Connection& c_;
};

}  // namespace vd::seeds
