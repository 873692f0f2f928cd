#include "util/local/reorganise.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/localtables.h"
#include "util/local/localtable.h"
#include "util/progress.h"

namespace vd::util::local {

QStringList globalIndexPatterns() {
  return {"*.px", "*.yg*", "*.xg*", "*.tv", "*.fam", "*.val"};
}

QStringList indexPatterns(const QString& table) {
  // The size-grid fulfilment loses only its primary index file.
  if (table.compare(QLatin1String("AtendimG"), Qt::CaseInsensitive) == 0) return {table + ".px"};
  return {table + ".px", table + ".yg*", table + ".xg*"};
}

namespace {

// Deletes the files of the data folder that match a pattern, whatever their case; folders are left, and
// a file that cannot be deleted stays.
void deleteMatchingAnyCase(const QDir& folder, const QString& pattern) {
  QDir dir(folder);
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
  dir.setNameFilters({pattern});
  for (const QString& f : dir.entryList()) QFile::remove(dir.filePath(f));
}

QString quotedFields(const char* list) {
  QStringList out;
  for (const QString& f : indexFields(list)) out << quoteIdentifier(f.toUpper());
  return out.join(QStringLiteral(", "));
}

// The table's indices added again. One the table holds keeps its own definition (the catalogue may list
// an older one) and gets its file back; a missing one is created from the catalogue.
void addIndices(Connection& db, const ReorgTable& t) {
  const QString table = QString::fromLatin1(t.name).toUpper();
  if (db.catalog().columns(table).isEmpty())
    throw std::runtime_error(QStringLiteral("Tabela %1.DB não encontrada").arg(QLatin1String(t.name)).toStdString());
  bool hasKey = false;
  QStringList present;
  for (const IndexDef& i : db.catalog().indices(table)) {
    hasKey = hasKey || i.primary;
    present << i.name.toUpper();
  }
  if (!hasKey) restructureLocalTable(db, table, {}, indexFields(t.primary));
  for (const ReorgIndex& i : t.secondary) {
    if (present.contains(QString::fromLatin1(i.name).toUpper())) continue;
    db.execSQL(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(i.descending ? QStringLiteral("DESC ") : QString(), QString::fromLatin1(i.name).toUpper(),
                        table, quotedFields(i.fields)));
  }
  refreshLocalIndexFiles(db, table);
}

}  // namespace

void reorganise(Connection& db, const QList<int>& topics, bool all, Progress& progress) {
  const QDir folder(db.databaseName());
  if (all) {
    progress.setPosition(0);
    progress.setRange(int(globalIndexPatterns().size()));
    for (const QString& p : globalIndexPatterns()) {
      deleteMatchingAnyCase(folder, p);
      progress.step();
    }
  }
  for (int k = 0; k < int(reorgTopics().size()); ++k) {
    if (!all && !topics.contains(k)) continue;
    const ReorgTopic& topic = reorgTopics()[size_t(k)];
    QStringList patterns;
    for (const char* t : topic.tables) patterns << indexPatterns(QString::fromLatin1(t));
    progress.setPosition(0);
    progress.setRange(int(patterns.size()));
    for (const QString& p : patterns) {
      deleteMatchingAnyCase(folder, p);
      progress.step();
    }
    progress.setPosition(0);
    progress.setRange(int(topic.tables.size()));
    for (const char* name : topic.tables) {
      progress.chama(QString::fromLatin1(name) + QStringLiteral(".DB"));
      addIndices(db, *findReorgTable(QString::fromLatin1(name)));
      progress.step();
    }
  }
  // The global patterns took the index files of the tables no topic lists as well: theirs are written
  // back from the indices the tables hold.
  if (all)
    for (const QString& table : db.catalog().tables()) refreshLocalIndexFiles(db, table);
}

}  // namespace vd::util::local
