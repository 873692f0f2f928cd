// Copying the rows of chosen tables from another Firebird database into the installation's database: a
// row whose key the destination already holds is reported as a duplicate, a row the destination refuses
// is reported as refused, and only the rows written are counted as copied.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/data/connection.h"

namespace vd::util {

struct TableCopyResult {
  qint64 total = 0;       // rows read from the source
  qint64 copied = 0;      // rows written into the destination
  qint64 duplicates = 0;  // rows whose key the destination held already
  qint64 refused = 0;     // rows the destination refused (a check, a width, a missing reference)
};

using CopyLog = std::function<void(const QString& line)>;

// How the rows go in. With `applyEvery` 0 each row is written on its own. Otherwise the rows go in one
// transaction that is committed right after a row is written while `batchCounter` (the window's, kept
// across tables and copies) has reached `applyEvery`, and at the end of the table; the counter grows by one
// for every row tried and starts again at 0 with each commit.
struct CopyOptions {
  qint64 applyEvery = 0;
  qint64* batchCounter = nullptr;
  std::function<void(const QString& text)> status;          // "Confirmando dados na tabela, aguarde..."
  std::function<void(qint64 done, qint64 total)> progress;  // after each source row
};

// The tables a source offers, sorted (user tables, no views).
QStringList copyableTables(Connection& source);

// Copies `table` (a table both databases hold) row by row: the key is the destination's primary key (or
// its first index); values go by column position; a required destination column that the source leaves
// empty gets a blank, 0 or 01/01/1890 by its kind. A row the destination refuses is undone alone and the
// others go on; rows count as copied only once committed (a commit that fails counts its rows as refused).
TableCopyResult copyTable(Connection& source, Connection& target, const QString& table, const CopyLog& log,
                          const QDateTime& now, const CopyOptions& options = {});

}  // namespace vd::util
