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
  // `db` is the local engine's connection on the data folder.
  LocalBuilder(Connection& db, Progress* progress = nullptr);

  // Missing table: created with its fields, key and indices. Existing table: the missing fields of the
  // upgrade list appended (only when its field count is not the expected one), the indices whose files
  // are missing added again; then, on either path, the table's later steps. Throws on the first error;
  // what was done before it stays.
  void build(const LocalTable& t);

  // Every logical field of the table becomes a 5-character text holding "True" or "False".
  void booleanPass(const QString& table);
  // A text field shorter than `length` is widened to it, its values kept.
  void widen(const QString& table, const QString& field, int length);

 private:
  bool fileExists(const QString& name) const;
  void create(const LocalTable& t);
  void addMissingFields(const LocalTable& t);
  void addMissingIndices(const LocalTable& t);
  void createIndex(const QString& table, const LocalIndex& index);

  Connection& db_;
  Progress* progress_;
  QString folder_;
};

// Every table of the catalogue built in the update's order, each announced by its file name ("COBRA.DB")
// and followed by one step of the progress bar. The first error ends the run with a message naming the
// table; the tables built before it stay built.
void buildCatalogue(Connection& db, Progress& progress);

}  // namespace vd::util::local
