// The general parameters every installation holds: the one list both engines seed, with the local
// engine's own captions and defaults where they differ.
#include <QHash>

#include "util/local/seeds.h"
#include "util/schema/system/system_tables.h"

namespace vd::util::local {

const std::vector<ParameterRow>& parameterRows() {
  static const std::vector<ParameterRow> rows = [] {
    QHash<QString, const vd::schema::ParameterLocalDifference*> local;
    for (const vd::schema::ParameterLocalDifference& d : vd::schema::parameterLocalDifferences())
      local.insert(QLatin1String(d.code), &d);
    std::vector<ParameterRow> out;
    for (const vd::schema::ParameterDefault& p : vd::schema::parameterDefaults()) {
      const vd::schema::ParameterLocalDifference* d = local.value(QLatin1String(p.code));
      out.push_back({p.code, d && d->name ? d->name : p.name, d && d->value ? d->value : (p.value ? p.value : "")});
    }
    return out;
  }();
  return rows;
}

}  // namespace vd::util::local
