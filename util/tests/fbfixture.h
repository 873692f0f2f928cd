/*
 * Gives a test a throwaway database with short helpers for reading and writing, and turns a
 * database's catalogue into a sorted list of text lines. Comparing two such lists shows what an
 * update added, dropped or altered, or that a repeated update changed nothing.
 */
#pragma once
// A real embedded Firebird database on a temporary file, and a snapshot of its catalogue.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "platform/data/connection.h"
#include "tests/support/fixtures.h"
#include "util/catalog.h"

namespace vd::util::testing {

struct TempDatabase {
  TempDatabase() = default;
  explicit TempDatabase(const QString& templateFile) : file(templateFile) {}

  vd::test::TempFirebirdDatabase file;
  // Must stay declared after `file`: it is initialised from it, and members are destroyed in
  // reverse order, so this reference to the connection goes before the file.
  std::shared_ptr<Connection> conn = file.connect();

  QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}) {
    return queryRows(*conn, sql, params);
  }
  // First column of the first row; a null result means either no row or a null value.
  QVariant value(const QString& sql, const QVariantList& params = {}) {
    const auto r = rows(sql, params);
    return r.isEmpty() ? QVariant() : r.first().value(0);
  }
  void exec(const QString& sql, const QVariantList& params = {}) { conn->execPositional(sql, params); }
};

// Everything the update may change in the catalogue, one line per fact, sorted.
inline QStringList catalogueSnapshot(Connection& db) {
  QStringList out;
  auto add = [&](const QString& prefix, const QString& sql) {
    // Names in the system tables may come padded with blanks, hence the trimming. A null becomes
    // an empty part, so the later parts keep their places.
    for (const auto& r : queryRows(db, sql)) {
      QStringList parts;
      for (const QVariant& v : r) parts << v.toString().trimmed();
      out << prefix + parts.join(QLatin1Char('|'));
    }
  };
  // Columns declared without a domain get a generated RDB$ name that differs between databases, so
  // it is blanked; named domains are kept.
  add("col ",
      "SELECT rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, rf.RDB$FIELD_POSITION, rf.RDB$NULL_FLAG, "
      "f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, f.RDB$FIELD_SCALE, f.RDB$FIELD_SUB_TYPE, "
      "CASE WHEN rf.RDB$FIELD_SOURCE STARTING WITH 'RDB$' THEN '' ELSE rf.RDB$FIELD_SOURCE END "
      "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
      "WHERE rf.RDB$SYSTEM_FLAG = 0");
  // An index over two fields gives two lines, one for each segment with its position.
  add("idx ",
      "SELECT i.RDB$INDEX_NAME, i.RDB$RELATION_NAME, i.RDB$INDEX_TYPE, i.RDB$UNIQUE_FLAG, s.RDB$FIELD_NAME, "
      "s.RDB$FIELD_POSITION FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
      "WHERE i.RDB$SYSTEM_FLAG = 0");
  add("con ",
      "SELECT RDB$CONSTRAINT_NAME, RDB$RELATION_NAME, RDB$CONSTRAINT_TYPE, RDB$INDEX_NAME FROM "
      "RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')");
  add("trg ",
      "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
      "RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0");
  add("gen ", "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0");
  add("dom ",
      "SELECT RDB$FIELD_NAME, RDB$FIELD_TYPE, RDB$FIELD_LENGTH FROM RDB$FIELDS WHERE RDB$SYSTEM_FLAG = 0 "
      "AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'");
  // Firebird stores a new format when a table's structure is altered, so this count reveals a
  // needless ALTER that leaves the columns looking the same.
  add("fmt ",
      "SELECT r.RDB$RELATION_NAME, COUNT(*) FROM RDB$FORMATS f JOIN RDB$RELATIONS r ON r.RDB$RELATION_ID = "
      "f.RDB$RELATION_ID WHERE r.RDB$SYSTEM_FLAG = 0 GROUP BY r.RDB$RELATION_NAME");
  // The queries have no ORDER BY, so sorting is what makes two snapshots comparable.
  out.sort();
  return out;
}

}  // namespace vd::util::testing
