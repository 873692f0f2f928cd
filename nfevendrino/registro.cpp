#include "nfevendrino/registro.h"

namespace nfevendrino {

Linha::Linha(const vd::ResultSet& rs, int linha) {
  for (int i = 0; i < rs.columns.size(); ++i) valores_.insert(rs.columns[i].name.toUpper(), rs.rows[linha][i]);
}

std::optional<Linha> umaLinha(vd::Connection& c, const QString& sql, const vd::Params& params) {
  const vd::ResultSet rs = c.select(sql, params);
  if (rs.rows.isEmpty()) return std::nullopt;
  return Linha(rs, 0);
}

}  // namespace nfevendrino
