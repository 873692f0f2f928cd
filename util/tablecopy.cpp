/*
 * Reads the whole source table into memory and inserts its rows one by one into the destination,
 * looking up each key first. Column names come from the destination's catalogue while values come
 * from the source by position, so both tables must keep their columns in the same order. In
 * batched mode the written rows stay pending until a commit decides whether they count as copied
 * or refused. Errors of a single row or commit are logged and the copy goes on; any other
 * exception rolls back the open batch and reaches the caller.
 */
#include "util/tablecopy.h"

#include <stdexcept>

#include "platform/data/catalog.h"

namespace vd::util {

namespace {

// Doubles inner quotes, so A"B becomes "A""B" and stays one identifier.
QString quoted(const QString& identifier) {
  QString q = identifier;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// Text of blanks alone counts as empty; a number 0 does not, since it reads as "0".
bool isEmpty(const QVariant& v) {
  return v.isNull() || v.toString().trimmed().isEmpty();
}

// What a required column takes when the source leaves it empty.
QVariant requiredDefault(const ColumnDef& c) {
  if (isTextType(c.type)) return QStringLiteral(" ");
  if (isIntegerType(c.type) || c.type == FieldType::Float) return 0;
  if (c.type == FieldType::Date) return QDate(1890, 1, 1);
  if (c.type == FieldType::DateTime) return QDateTime(QDate(1890, 1, 1), QTime(0, 0));
  return {};
}

}  // namespace

QStringList copyableTables(Connection& source) {
  return source.catalog().tables();
}

TableCopyResult copyTable(Connection& source, Connection& target, const QString& table, const CopyLog& log,
                          const QDateTime& now, const CopyOptions& options) {
  // The name reaches SQL only as one of the catalogues' own table names.
  if (!source.catalog().tables().contains(table) || !target.catalog().tables().contains(table))
    throw std::runtime_error(("Tabela não encontrada nos dois bancos: " + table).toStdString());
  const QString stamp = now.toString(QStringLiteral("dd/MM/yyyy - HH:mm"));
  const QList<ColumnDef> columns = target.catalog().columns(table);
  const QList<IndexDef> indices = target.catalog().indices(table);
  // Without any index the key is empty, no duplicate lookup is made and every row goes straight to
  // the insert.
  const QStringList key = indices.isEmpty() ? QStringList() : indices.first().fields;

  QStringList where, names, marks;
  QList<int> keyPositions;
  // Positions are gathered in key order, the same order as the markers in `where`, so the key
  // values bind to the right columns.
  for (const QString& k : key) {
    where << quoted(k) + QStringLiteral(" = ?");
    for (int i = 0; i < columns.size(); ++i)
      if (columns[i].name == k) keyPositions << i;
  }
  const ResultSet rows = source.select(QStringLiteral("SELECT * FROM ") + quoted(table));
  // Only the columns both sides have by position take part: with 5 in the destination and 3 in the
  // source, the insert names the first 3.
  const int width = qMin(int(columns.size()), int(rows.columns.size()));
  for (int i = 0; i < width; ++i) {
    names << quoted(columns[i].name);
    marks << QStringLiteral("?");
  }
  const QString exists = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quoted(table), where.join(" AND "));
  const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

  log(stamp + QStringLiteral(" - Copiando Tabela: ") + table);
  TableCopyResult r;
  const bool batched = options.applyEvery > 0;
  qint64 ownCounter = 0;
  // A caller's counter carries over from earlier tables, so the first commit here may come after
  // fewer rows than `applyEvery`.
  qint64& counter = options.batchCounter ? *options.batchCounter : ownCounter;
  qint64 pending = 0;  // rows written in the open transaction
  auto apply = [&] {
    if (!target.inTransaction()) return;
    try {
      target.commit();
      r.copied += pending;
    } catch (const std::exception& e) {
      if (target.inTransaction()) target.rollback();
      r.refused += pending;
      log(stamp + QStringLiteral(" -> Erro: ") + QString::fromUtf8(e.what()));
    }
    pending = 0;
  };
  auto begin = [&] {
    if (batched && !target.inTransaction()) target.startTransaction();
  };
  begin();
  try {
    for (const QVariantList& row : rows.rows) {
      ++r.total;
      if (options.progress) options.progress(r.total - 1, qint64(rows.rows.size()));
      QVariantList values;
      for (int i = 0; i < width; ++i) {
        const QVariant v = row.value(i);
        values << ((!columns[i].nullable && isEmpty(v)) ? requiredDefault(columns[i]) : v);
      }
      // The sizes differ when a key field is missing from the column list; the lookup is then
      // skipped, because its markers would outnumber the values.
      if (!keyPositions.isEmpty() && keyPositions.size() == key.size()) {
        QVariantList keyValues;
        QStringList shown;
        for (int p : keyPositions) {
          keyValues << values.value(p);
          if (shown.size() < 2) shown << values.value(p).toString();
        }
        if (!target.selectPositional(exists, keyValues).rows.isEmpty()) {
          ++r.duplicates;
          log(stamp + QStringLiteral(" -> ") + shown.join(QStringLiteral(" - ")) +
              QStringLiteral(" - não Importado, registro duplicado."));
          // Skips the increment at the end of the loop too, so duplicates do not bring the next
          // commit closer.
          continue;
        }
      }
      bool written = false;
      try {
        target.execPositional(insert, values);
        written = true;
      } catch (const std::exception& e) {
        ++r.refused;
        log(stamp + QStringLiteral(" -> Erro: ") + QString::fromUtf8(e.what()));
      }
      if (written && !batched) ++r.copied;
      if (written && batched) {
        ++pending;
        // Tested before this row is counted. With `applyEvery` 2 and a counter at 0, rows 1 and 2
        // raise it to 2 and row 3 triggers the commit of three rows; row 3 then counts as 1, so
        // the next commit comes at row 5.
        if (counter >= options.applyEvery) {
          apply();
          counter = 0;
          begin();
        }
      }
      if (batched) ++counter;
    }
    if (options.progress) options.progress(r.total, qint64(rows.rows.size()));
    if (batched) {
      if (options.status) options.status(QStringLiteral("Confirmando dados na tabela, aguarde..."));
      // Commits the rows left since the last full batch; the totals logged below depend on it.
      apply();
    }
  } catch (...) {
    // The rows of the open batch go with it; what was committed before stays.
    if (batched && target.inTransaction()) target.rollback();
    throw;
  }
  log(stamp +
      (r.refused ? QStringLiteral(" -> Erro ao Importar Tabela...") : QStringLiteral(" -> Tabela Concluida...")));
  log(stamp + QStringLiteral(" -> Importados %1 registros de %2").arg(r.copied).arg(r.total) +
      (r.refused ? QStringLiteral(" (%1 recusados pelo banco de destino)").arg(r.refused) : QString()));
  log(QString(67, QLatin1Char('_')));
  return r;
}

}  // namespace vd::util
