// A copy of the whole-schema database as util's update leaves a new installation, with the seed fills
// runnable again on it through a repair context over the same connection.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/data/connection.h"
#include "tests/support/fixtures.h"
#include "util/schema/tabledef.h"

namespace vd::seeds::test {

// What a seed fill needs of the update: statements and queries on the database, with a transaction the
// fill may open; the catalogue checks are not used by the fills.
class ConnectionContext : public schema::RepairContext {
 public:
  explicit ConnectionContext(Connection& c) : c_(c) {}
  int statements = 0;  // data-changing statements run

  void exec(const QString& sql, const QVariantList& params = {}) override {
    ++statements;
    c_.execPositional(sql, params);
  }
  QList<QVariantList> query(const QString& sql, const QVariantList& params = {}) override {
    return c_.selectPositional(sql, params).rows;
  }
  void begin() override { c_.startTransaction(); }
  void commit() override { c_.commit(); }
  void rollback() override {
    if (c_.inTransaction()) c_.rollback();
  }

  bool tableExists(const QString&) override { return unused(); }
  bool columnExists(const QString&, const QString&) override { return unused(); }
  bool indexExists(const QString&) override { return unused(); }
  bool triggerExists(const QString&) override { return unused(); }
  bool generatorExists(const QString&) override { return unused(); }
  int fieldLength(const QString&, const QString&) override { return unused(); }
  QString storedType(const QString&, const QString&) override { return unused() ? QString() : QString(); }
  qint64 rowCount(const QString&) override { return unused(); }
  void dropConstraints(const QString&) override { unused(); }
  bool dropTableIfEmpty(const QString&) override { return unused(); }
  void reopen() override { unused(); }
  bool mixFiscal() const override { return false; }
  void announce(const QString&) override {}

 private:
  static bool unused() { throw std::logic_error("not used by the seed fills"); }
  Connection& c_;
};

// A fresh copy of the template per test.
class SeedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<vd::test::TempFirebirdDatabase>(vd::test::fullSchemaTemplate());
    conn_ = db_->connect();
  }
  Connection& conn() { return *conn_; }
  QVariant value(const QString& sql, const QVariantList& args = {}) {
    const auto rows = conn_->selectPositional(sql, args).rows;
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
  }
  qint64 count(const QString& sql, const QVariantList& args = {}) { return value(sql, args).toLongLong(); }
  QList<QVariantList> rows(const QString& sql, const QVariantList& args = {}) {
    return conn_->selectPositional(sql, args).rows;
  }

  std::unique_ptr<vd::test::TempFirebirdDatabase> db_;
  std::shared_ptr<Connection> conn_;
};

inline QString u(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace vd::seeds::test
