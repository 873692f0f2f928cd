// Seed rows of the register and tax tables, kept apart from the table definitions because of their size.
#pragma once

#include <vector>

#include "util/schema/tabledef.h"

namespace vd::schema::reg {

SeedDef paisSeed();                        // 245 countries, inserted when missing
SeedDef estadosSeed();                     // 28 states, region and NF-e version rewritten
SeedDef codecfSeed();                      // 74 fiscal printer models, the table rewritten
SeedDef sittribSeed();                     // 189 ICMS tax situations, inserted when missing
SeedDef tabGenericaSeed();                 // 11 headers of the generic code lists
std::vector<SeedDef> tabGenericaiSeeds();  // items of lists 1 to 10, each list by its own rule

}  // namespace vd::schema::reg
