/*
 * Keeps the connection parameters beside the connection, so that the link can open it again by
 * itself.
 */
#pragma once
// SqlLink over the data layer's Firebird connection.
#include <memory>

#include "platform/data/connection.h"
#include "util/sqllink.h"

namespace vd::util {

class FbLink : public SqlLink {
 public:
  explicit FbLink(FirebirdParams params);
  void exec(const QString& sql, const QVariantList& params = {}) override;
  QList<QVariantList> query(const QString& sql, const QVariantList& params = {}) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  bool inTransaction() const override;
  void reopen() override;
  Connection& connection();

 private:
  // Must stay declared before conn_: members are initialised in declaration order, and the
  // constructor opens conn_ from this one.
  FirebirdParams params_;
  std::shared_ptr<Connection> conn_;
};

}  // namespace vd::util
