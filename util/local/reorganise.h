#pragma once
// The index reorganisation of the local tables: topics, each a fixed group of tables of one area of the
// business, whose index files are deleted and whose indices are then added again from the index catalogue.
// A run changes no table's layout and no row.
#include <QString>
#include <QStringList>
#include <vector>

namespace vd {
class Connection;
}

namespace vd::util {
class Progress;
}

namespace vd::util::local {

struct ReorgIndex {
  const char* name = nullptr;
  const char* fields = nullptr;  // "A; B"
  bool descending = false;
};

// One table of the index catalogue: its primary index (named like the table unless `primaryName` says
// otherwise) and its secondary indices in the order they are added.
struct ReorgTable {
  const char* name = nullptr;
  const char* primaryName = nullptr;
  const char* primary = nullptr;
  std::vector<ReorgIndex> secondary;
};

struct ReorgTopic {
  const char* box = nullptr;      // the check box's name ("Cadastros")
  const char* caption = nullptr;  // its caption
  std::vector<const char*> tables;
};

// The index catalogue, by name ("Cliente"); nullptr when unknown.
const ReorgTable* findReorgTable(const QString& name);
const std::vector<ReorgTable>& reorgTables();
// The fifteen topics in the order a run takes them.
const std::vector<ReorgTopic>& reorgTopics();

// Index-file patterns deleted before the topics when every topic is chosen.
QStringList globalIndexPatterns();
// The patterns of one table's index files ("Cliente.px", "Cliente.yg*", "Cliente.xg*").
QStringList indexPatterns(const QString& table);

// Runs the chosen topics (positions in reorgTopics(); `all` takes every topic after deleting the global
// patterns). Per topic: the index files of its tables deleted, then each table announced ("Cliente.DB")
// and its indices added again: an index the table holds keeps its definition and gets its file back, a
// missing one is created from the catalogue, a table without key gets the catalogue's. The files are
// those of the data folder the connection works on; after the global patterns every other table of the
// folder gets its index files back too. The first error ends the run (thrown).
void reorganise(Connection& db, const QList<int>& topics, bool all, Progress& progress);

}  // namespace vd::util::local
