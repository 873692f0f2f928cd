/*
 * Writes the rows of one seed definition into a table by the rule that the definition names. Both
 * statements are prepared as text from its columns, the stored rows are read once, and each seed
 * row is then inserted, updated or left inside one transaction. ReplaceAll empties the table first
 * and inserts everything.
 */
#include "util/seeds/seed_rows.h"

#include "util/seeds/existing_rows.h"

namespace vd::seeds {

void writeSeedRows(schema::RepairContext& ctx, const QString& table, const schema::SeedDef& seed) {
  QStringList columns;
  for (const char* c : seed.columns) columns << QString::fromLatin1(c);
  // The first columns form the key; clamping keeps the count within the column list.
  const int keys = std::clamp(seed.keyCount, 0, int(columns.size()));
  QList<int> updated;
  // Positions in the column list, used below to pick the value to bind and the stored value to
  // compare.
  for (const char* uc : seed.updateColumns) updated << int(columns.indexOf(QString::fromLatin1(uc), 0));
  QStringList marks, where, sets;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  for (int i = 0; i < keys; ++i) where << columns[i] + QStringLiteral(" = ?");
  for (int i : updated) sets << columns[i] + QStringLiteral(" = ?");
  const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
  const bool replaceAll = seed.rule == schema::SeedRule::ReplaceAll;
  ExistingRows existing(ctx, table, columns, keys);
  ctx.begin();
  try {
    if (replaceAll) ctx.exec(QStringLiteral("DELETE FROM ") + table);
    for (const auto& row : seed.rows) {
      QVariantList values;
      QStringList key;
      for (int i = 0; i < columns.size(); ++i) {
        // A row may be shorter than the column list; the columns it lacks become NULL, as a null
        // pointer does.
        const char* v = i < int(row.size()) ? row[i] : nullptr;
        values << (v ? QVariant(QString::fromUtf8(v)) : QVariant());
        // Trimmed in the same way as the keys in ExistingRows, or padded keys would not be found.
        if (i < keys) key << values.last().toString().trimmed();
      }
      // Without key columns no row can be recognised, so each run inserts them all.
      if (replaceAll || keys == 0 || !existing.contains(key)) {
        ctx.exec(insert, values);
        continue;
      }
      // Under a rule other than Upsert, a row that already exists is left as it is.
      if (seed.rule != schema::SeedRule::Upsert || updated.isEmpty()) continue;
      const QVariantList stored = existing.values(key);
      QVariantList params;
      bool differs = false;
      for (int i : updated) {
        params << values[i];
        // The stored list leaves out the key columns: with 2 keys, column 3 is found at position
        // 1.
        const QVariant& s = stored.value(i - keys);
        // A wanted NULL differs only from a stored value; a wanted text differs from NULL and from
        // other text.
        if (values[i].isNull() ? !s.isNull() : !holds(s, values[i].toString())) differs = true;
      }
      // The key values come last, as the WHERE clause follows the SET list.
      if (differs) ctx.exec(update, params + values.mid(0, keys));
    }
    ctx.commit();
  } catch (...) {
    ctx.rollback();
    throw;
  }
}

}  // namespace vd::seeds
