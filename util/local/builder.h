#pragma once
// Creates or completes one local table from its definition, as the update runs it for every table.
#include <QString>
#include <functional>

#include "util/local/localtable.h"

namespace vd {
class Connection;
}

namespace vd::util {
class Progress;
}

namespace vd::util::local {

class LocalBuilder {
 public:
  // `db` is the local engine's connection on the data folder; `runBackup` the folder of the copy that this
  // run's backup step made of it (empty when it made none: a copy of an earlier run is never read).
  LocalBuilder(Connection& db, Progress* progress = nullptr, QString runBackup = {});

  // Missing table: created with its fields, key and indices. Existing table: rebuilt first when it has
  // an old layout (see LocalRebuild); the missing fields of the upgrade list appended (only when its field
  // count is not the expected one), the indices whose files are missing added again, the text fields
  // shorter than the definition widened; then, on either path, the table's later steps. Throws on the first error;
  // what was done before it stays.
  void build(const LocalTable& t);

  // Every logical field of the table becomes a 5-character text holding "True" or "False".
  void booleanPass(const QString& table);

 private:
  bool fileExists(const QString& name) const;
  void create(const LocalTable& t);
  void addMissingFields(const LocalTable& t);
  void addMissingIndices(const LocalTable& t);
  void createIndex(const QString& table, const LocalIndex& index);
  void recreateWhenEmpty(const LocalTable& t);
  // Text fields stored shorter than the definition's width are widened to it, their values kept.
  void widenShortTexts(const LocalTable& t);
  // The rebuild of an old layout (see LocalRebuild); false when the table is not of it or is kept as it is.
  bool rebuildOldLayout(const LocalTable& t);
  // Where the rebuild keeps its copy of the table: a folder of its own per run under "BCK_UTIL".
  QString keepCopy(const QString& table);
  void restoreFromBackup(const LocalTable& t);

  Connection& db_;
  Progress* progress_;
  QString folder_;
  QString runBackup_;
  QString runStamp_;
};

// The fields and key of a table as CREATE TABLE takes them.
QString tableDefinitions(const LocalTable& t);

// Every table of the catalogue built in the update's order, each announced by its file name ("COBRA.DB")
// and followed by one step of the progress bar. The first error ends the run with a message naming the
// table; the tables built before it stay built.
void buildCatalogue(Connection& db, Progress& progress, const QString& runBackup = {});

}  // namespace vd::util::local
