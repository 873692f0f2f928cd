// A copy of the whole-schema database as util's update leaves a new installation, with the seed fills
// runnable again on it through a repair context over the same connection.
#pragma once

#include <gtest/gtest.h>

#include "platform/data/connection.h"
#include "tests/support/fixtures.h"
#include "util/schema/tabledef.h"
#include "util/seeds/connection_context.h"

namespace vd::seeds::test {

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
