// A table's seed rows (the data form of the catalogue, see schema::SeedDef) written through a repair
// context, on either engine.
#pragma once

#include "util/schema/tabledef.h"

namespace vd::seeds {

// Missing rows appended; under SeedRule::Upsert an existing row gets its update columns rewritten when it
// holds other values; under SeedRule::ReplaceAll the table is emptied first. One transaction; a row that
// already holds its values is not written again.
void writeSeedRows(schema::RepairContext& ctx, const QString& table, const schema::SeedDef& seed);

}  // namespace vd::seeds
