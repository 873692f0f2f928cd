#pragma once
// Pieces of the local engine the table cursor shares.
#include "platform/data/catalog.h"
#include "platform/data/connection.h"

namespace vd {

// Counts the cursors of this process that hold a table file open (DROP TABLE refuses those).
void markTableInUse(const QString& file, bool inUse);
bool tableInUse(const QString& file);
// The column a declared SQLite type stands for ("VARCHAR(40)", "BOLEANO", "MEMO"...).
ColumnDef parseDeclaredType(const QString& name, const QString& decl);
// The table file of a local connection, empty for other engines.
QString localTableFile(Connection& c, const QString& table);

}  // namespace vd
