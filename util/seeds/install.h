// Hands util's seed fills to the schema builders that call them (the permission catalogue, the parameter
// help texts, the bank payment-file code tables and generic list 11).
#pragma once

namespace vd::seeds {

void installSeeds();

}  // namespace vd::seeds
