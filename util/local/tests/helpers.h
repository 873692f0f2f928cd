#pragma once
// What the local schema tests share: the update run on a data folder, and a snapshot of everything a
// run can change.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "tests/support/fixtures.h"
#include "util/local/builder.h"
#include "util/local/localtable.h"
#include "util/progress.h"

namespace vd::util::local::test {

// Every table of the catalogue built, in order, as the update does.
inline void runUpdate(Connection& db, SilentProgress* progress = nullptr) {
  SilentProgress silent;
  buildCatalogue(db, progress ? *progress : silent);
}

// The folder's files, and every table's columns, indices and rows, as text.
inline QStringList snapshot(Connection& db) {
  QStringList out = QDir(db.databaseName()).entryList(QDir::Files, QDir::Name);
  for (const QString& t : db.catalog().tables()) {
    for (const ColumnDef& c : db.catalog().columns(t))
      out << QStringLiteral("%1.%2 %3(%4)").arg(t, c.name, c.typeName).arg(c.length);
    for (const IndexDef& i : db.catalog().indices(t))
      out << QStringLiteral("%1 index %2 %3%4").arg(t, i.name, i.fields.join(u','), i.primary ? " primary" : "");
    for (const QVariantList& row : db.select(QStringLiteral("SELECT * FROM ") + t).rows) {
      QStringList values;
      for (const QVariant& v : row) values << v.toString();
      out << t + QStringLiteral(" row ") + values.join(u'|');
    }
  }
  return out;
}

// A data folder of the local engine with the builder run table by table, and what the tests read back.
class LocalTableTest : public ::testing::Test {
 protected:
  void build(const char* table, const QString& runBackup = {}) {
    LocalBuilder(*db_, nullptr, runBackup).build(*findLocalTable(table));
  }
  QStringList columnNames(const QString& table) {
    QStringList out;
    for (const ColumnDef& c : db_->catalog().columns(table)) out << c.name;
    return out;
  }
  ColumnDef column(const QString& table, const QString& name) {
    for (const ColumnDef& c : db_->catalog().columns(table))
      if (c.name == name) return c;
    return {};
  }
  QStringList rows(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db_->select(sql).rows) {
      QStringList v;
      for (const QVariant& x : r) v << x.toString();
      out << v.join(u'|');
    }
    return out;
  }
  bool exists(const QString& file) const { return QFileInfo::exists(folder_.filePath(file)); }
  std::vector<QString> statements_;
  vd::test::TempLocalDataFolder folder_;
  std::shared_ptr<Connection> db_ = [this] {
    auto db = folder_.connect();
    db->setStatementLog([this](const QString& sql) { statements_.push_back(sql); });
    return db;
  }();
  QStringList alters() const {
    QStringList out;
    for (const QString& s : statements_)
      if (s.startsWith("ALTER TABLE")) out << s;
    return out;
  }
};

}  // namespace vd::util::local::test
