/*
 * Brings the tables of a local data folder to their definitions, creating those that are missing
 * and completing the others in place. buildCatalogue() sends each table of the catalogue through
 * LocalBuilder::build(), which first decides whether old files have to go, then creates or
 * completes, and last runs the table's later steps and seeds. Whether a table or an index exists
 * is told by its file in the folder, not by the catalog alone, so the file names worked out here
 * steer the whole path. Layout changes are collected and handed to restructureLocalTable() in one
 * call.
 */
#include "util/local/builder.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/localtables.h"
#include "util/local/seeds.h"
#include "util/progress.h"
#include "util/seeds/connection_context.h"
#include "util/seeds/seed_rows.h"

namespace vd::util::local {

namespace {

// The marker file of the k-th secondary index: ".XG0" to ".XGF", then ".XH0" onward.
QString secondaryFile(const QString& table, int k) {
  // The suffix is one upper-case hex digit: k = 10 gives ".XGA", 15 gives ".XGF" and 16 gives
  // ".XH0". The k is the index's place in the definition, so reordering the indices there changes
  // which file belongs to which.
  return table + (k < 16 ? QStringLiteral(".XG") : QStringLiteral(".XH")) +
         QString::number(k < 16 ? k : k - 16, 16).toUpper();
}

// Field names are quoted: the file tables allowed names SQL reserves ("INDEX").
QString joined(const QStringList& fields) {
  QStringList quoted;
  for (const QString& f : fields) quoted << quoteIdentifier(f);
  return quoted.join(QStringLiteral(", "));
}

}  // namespace

// The database name of this connection is the data folder, which is why files can be looked up
// under it. The time stamp is taken once, so it is the same for all tables this builder handles.
// progress may be null.
LocalBuilder::LocalBuilder(Connection& db, Progress* progress, QString runBackup)
    : db_(db),
      progress_(progress),
      folder_(db.databaseName()),
      runBackup_(std::move(runBackup)),
      runStamp_(vd::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"))) {}

bool LocalBuilder::fileExists(const QString& name) const {
  return QFileInfo::exists(QDir(folder_).filePath(name));
}

// The file is looked up again before each decision, because the step before may have dropped the
// table. One that was dropped takes the create() path; one that could not be dropped under
// kRebuildEveryRun is completed instead.
void LocalBuilder::build(const LocalTable& t) {
  const QString name = QString::fromLatin1(t.name);
  const QString dataFile = name + QStringLiteral(".DB");
  if ((t.steps & kRebuildEveryRun) && fileExists(dataFile)) {
    try {
      db_.execSQL(QStringLiteral("DROP TABLE ") + name);
    } catch (const DbError&) {
      // A table another program holds stays, and is completed below instead.
    }
  }
  if (t.steps & kRecreateWhenEmpty) recreateWhenEmpty(t);
  if (t.rebuild && fileExists(dataFile)) rebuildOldLayout(t);

  // create() already makes every field, the key and the indices, so the completing steps are for
  // tables that were there before.
  if (!fileExists(dataFile)) {
    create(t);
  } else {
    addMissingFields(t);
    addMissingIndices(t);
    widenShortTexts(t);
  }
  // The later steps run on both paths and in this order: restored rows are in place before the
  // logical fields are converted and before the seeds are written.
  if (t.steps & kRestoreFromBackup) restoreFromBackup(t);
  if (t.steps & kBooleanPass) booleanPass(name);
  if (t.steps & kParameterSeed) seedParameters(db_);
  if (t.steps & kPermissionSeed) seedPermissions(db_);
  if (t.seeds || t.fill) {
    vd::seeds::ConnectionContext ctx(db_);
    if (t.seeds)
      for (const vd::schema::SeedDef& s : t.seeds()) vd::seeds::writeSeedRows(ctx, name, s);
    if (t.fill) t.fill(ctx);
  }
}

// Without a primary key list the key clause is left out, and the result is the fields alone, such
// as "A" and "B" each with its type, separated by commas.
QString tableDefinitions(const LocalTable& t) {
  QStringList defs;
  for (const LocalField& f : fieldsOf(t)) defs << quoteIdentifier(f.name) + u' ' + localFieldType(f.kind);
  if (t.primary) defs << QStringLiteral("PRIMARY KEY (%1)").arg(joined(indexFields(t.primary)));
  return defs.join(QStringLiteral(", "));
}

void LocalBuilder::create(const LocalTable& t) {
  const QString name = QString::fromLatin1(t.name);
  db_.execSQL(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, tableDefinitions(t)));
  for (const LocalIndex& i : t.indices) createIndex(name, i);
}

// Only drops. build() then finds no data file and creates the table in the same call, while the
// companion tables are left to their own build() calls.
void LocalBuilder::recreateWhenEmpty(const LocalTable& t) {
  const QString name = QString::fromLatin1(t.name);
  // Decided on the table as it is now: one that holds rows, or cannot be read, keeps its own files and
  // those of the tables created with it.
  if (!fileExists(name + QStringLiteral(".DB"))) return;
  if (db_.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + name).toLongLong() != 0) return;
  for (const char* other : t.recreatedWith) {
    if (!fileExists(QLatin1String(other) + QStringLiteral(".DB"))) continue;
    try {
      db_.execSQL(QStringLiteral("DROP TABLE ") + QLatin1String(other));
    } catch (const DbError&) {
      // A table another program holds stays; its own builder completes it.
    }
  }
  // Unlike the companions, this drop is not guarded: its error leaves build().
  db_.execSQL(QStringLiteral("DROP TABLE ") + name);
}

void LocalBuilder::createIndex(const QString& table, const LocalIndex& index) {
  db_.execSQL(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                  .arg(index.descending ? QStringLiteral("DESC ") : QString(), QString::fromLatin1(index.name), table,
                       joined(indexFields(index.fields))));
}

void LocalBuilder::addMissingFields(const LocalTable& t) {
  const QString name = QString::fromLatin1(t.name);
  QSet<QString> present;
  for (const ColumnDef& c : db_.catalog().columns(name)) present.insert(c.name.toUpper());
  // A table with the expected number of fields counts as complete, whatever their names.
  if (present.size() == expectedFieldCount(t)) return;
  // The type text brings its own leading blank, so name and type are simply joined: NOME and "
  // CHAR(15)" give "ADD NOME CHAR(15)".
  for (const auto& [field, typeText] : upgradeList(t)) {
    if (present.contains(field.toUpper())) continue;
    db_.execSQL(QStringLiteral("ALTER TABLE ") + name + QStringLiteral(" ADD ") + field + typeText);
    // Recording the new field keeps a name that appears twice in the upgrade list from being added
    // twice.
    present.insert(field.toUpper());
  }
}

// A definition without a primary key has no index at all, so there is nothing to check. The names
// of the existing indices are read first, to tell an index that is missing from one that only lost
// its file.
void LocalBuilder::addMissingIndices(const LocalTable& t) {
  const QString name = QString::fromLatin1(t.name);
  if (!t.primary) return;
  QStringList known;
  for (const IndexDef& i : db_.catalog().indices(name)) known << i.name.toUpper();
  bool markersStale = false;
  if (!fileExists(name + QStringLiteral(".PX"))) {
    // Rebuilt with its key; a key the table already has only gets its file back.
    restructureLocalTable(db_, name, {}, indexFields(t.primary));
  }
  for (int k = 0; k < int(t.indices.size()); ++k) {
    if (fileExists(secondaryFile(name, k))) continue;
    const LocalIndex& index = t.indices[size_t(k)];
    if (known.contains(QString::fromLatin1(index.name).toUpper()))
      markersStale = true;  // the index is there, only its file went missing
    else
      createIndex(name, index);
  }
  // One refresh after the loop serves all the indices that lost their files; a CREATE INDEX for
  // them would meet a name already in use.
  if (markersStale) refreshLocalIndexFiles(db_, name);
}

// Only kinds that start with A count: A15 asks for 15, so a CHAR(10) column is widened to CHAR(15)
// and a CHAR(20) one keeps its length. A column the definition does not know gets width 0 and is
// never changed.
void LocalBuilder::widenShortTexts(const LocalTable& t) {
  const QString name = QString::fromLatin1(t.name);
  QHash<QString, int> widths;
  for (const LocalField& f : fieldsOf(t))
    if (f.kind.startsWith(u'A')) widths.insert(f.name.toUpper(), f.kind.mid(1).toInt());
  QList<LocalColumnChange> changes;
  for (const ColumnDef& c : db_.catalog().columns(name)) {
    const int width = widths.value(c.name.toUpper());
    if (c.type == FieldType::FixedChar && c.length < width)
      changes.append({c.name, QStringLiteral("CHAR(%1)").arg(width), {}});
  }
  if (!changes.isEmpty()) restructureLocalTable(db_, name, changes);
}

// Converted columns are no longer of the Boolean type, so a second pass finds nothing to do and
// does not rebuild the table.
void LocalBuilder::booleanPass(const QString& table) {
  QList<LocalColumnChange> changes;
  for (const ColumnDef& c : db_.catalog().columns(table)) {
    if (c.type != FieldType::Boolean) continue;
    if (progress_)
      progress_->chama(table + QStringLiteral(".DB (Corrigindo campo ") + c.name + QStringLiteral(" Registros: 0/") +
                       db_.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toString() + u')');
    // A true value reads "True" (or 1, as SQL may have written it); anything else, blank included, "False".
    const QString col = quoteIdentifier(c.name);
    // Five characters are what "False", the longer of the two values, needs.
    changes.append({c.name, QStringLiteral("CHAR(5)"),
                    QStringLiteral("CASE WHEN %1 IN ('True', 'T', 1) THEN 'True' ELSE 'False' END").arg(col)});
  }
  if (!changes.isEmpty()) restructureLocalTable(db_, table, changes);
}

// A single builder serves the whole run, so its tables share one time stamp. The step of the
// progress bar follows only a finished table; on an error the message gets the file name in front,
// as in "COBRA.DB: ...", and no later table is tried.
void buildCatalogue(Connection& db, Progress& progress, const QString& runBackup) {
  LocalBuilder builder(db, &progress, runBackup);
  for (const LocalTable* t : localCatalogue()) {
    const QString file = QString::fromLatin1(t->name) + QStringLiteral(".DB");
    progress.chama(file);
    try {
      builder.build(*t);
    } catch (const std::exception& e) {
      throw std::runtime_error(QStringLiteral("%1: %2").arg(file, QString::fromUtf8(e.what())).toStdString());
    }
    progress.step();
  }
}

}  // namespace vd::util::local
