#pragma once
// What the local schema tests share: the update run on a data folder, and a snapshot of everything a
// run can change.
#include <QDir>
#include <QString>
#include <QStringList>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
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

}  // namespace vd::util::local::test
