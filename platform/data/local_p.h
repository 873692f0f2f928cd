#pragma once
// Pieces of the local engine the table cursor shares.
#include "platform/data/catalog.h"
#include "platform/data/connection.h"

namespace vd {

// Cursors hold a shared lock on their table file while open (DROP TABLE refuses those, from any
// process).
void markTableInUse(const QString& file, bool inUse);
// An exclusive lock on a table file: its descriptor, -1 when a cursor holds the file, -2 when the
// file does not exist.
int lockTableExclusive(const QString& file);
// The column a declared SQLite type stands for ("VARCHAR(40)", "BOLEANO", "MEMO"...).
ColumnDef parseDeclaredType(const QString& name, const QString& decl);
// The table file of a local connection, empty for other engines.
QString localTableFile(Connection& c, const QString& table);

}  // namespace vd
