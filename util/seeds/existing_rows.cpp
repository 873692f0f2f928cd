/*
 * Builds one SELECT from the column list and the filter, binds the filter values as parameters and
 * stores the rows by key.
 */
#include "util/seeds/existing_rows.h"

namespace vd::seeds {

ExistingRows::ExistingRows(schema::RepairContext& ctx, const QString& table, const QStringList& columns, int keyCount,
                           const QList<QPair<QString, QVariant>>& filter) {
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table);
  QVariantList params;
  QStringList where;
  for (const auto& [column, value] : filter) {
    where << column + QStringLiteral(" = ?");
    params << value;
  }
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  for (const QVariantList& row : ctx.query(sql, params)) {
    QStringList key;
    // Trimmed so that padding in fixed-width columns does not hide a match; a null key part
    // becomes an empty string. Of two rows with equal keys, the later one read stays.
    for (int i = 0; i < keyCount; ++i) key << row.value(i).toString().trimmed();
    put(key, row.mid(keyCount));
  }
}

}  // namespace vd::seeds
