// Used only while util/schema/ has no registry of its own: the update then knows no tables.
#include "util/schema/tabledef.h"

namespace vd::schema {

const std::vector<BuilderDef>& allBuilders() {
  static const std::vector<BuilderDef> none;
  return none;
}

}  // namespace vd::schema
