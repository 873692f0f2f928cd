// The rebuild of a table of an old layout, and the restore of rows from the run's backup copy.
#include <QDir>
#include <QFile>
#include <QSet>
#include <stdexcept>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/localtables.h"
#include "util/local/builder.h"

namespace vd::util::local {

namespace {

bool isOldLayout(const LocalRebuild& r, const QStringList& present) {
  if (r.missingField && !present.contains(QLatin1String(r.missingField), Qt::CaseInsensitive)) return true;
  if (r.nameAt && present.size() > r.position && present[r.position] != QLatin1String(r.nameAt)) return true;
  if (r.leadingFields) {
    const QStringList leading = indexFields(r.leadingFields);
    if (present.mid(0, leading.size()) != leading) return true;
  }
  return false;
}

// A value of the old table as the new field takes it. A text that is no number, bound for a number
// field, is an error: the rebuild stops before anything changed.
QVariant converted(const QVariant& v, const LocalField& f, const QString& table) {
  if (v.isNull()) return v;
  const QChar kind = f.kind.isEmpty() ? QChar() : f.kind[0];
  const bool numeric = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                       v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Float;
  if (kind == u'A') {
    if (!numeric) return v.toString();
    const double d = v.toDouble();
    // A whole number becomes its digits ("1", not "1.0").
    return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
  }
  if (kind == u'N' || kind == u'I' || kind == u'+') {
    if (numeric) return kind == u'N' ? QVariant(v.toDouble()) : QVariant(qint64(v.toDouble()));
    const QString text = v.toString().trimmed();
    if (text.isEmpty()) return {};
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
      throw std::runtime_error(
          QStringLiteral("%1: o valor '%2' do campo %3 não é um número").arg(table, text, f.name).toStdString());
    return kind == u'N' ? QVariant(d) : QVariant(qint64(d));
  }
  return v;
}

}  // namespace

bool LocalBuilder::rebuildOldLayout(const LocalTable& t) {
  const LocalRebuild& r = *t.rebuild;
  const QString name = QString::fromLatin1(t.name);
  QStringList present;
  for (const ColumnDef& c : db_.catalog().columns(name)) present << c.name;
  if (!isOldLayout(r, present)) return false;
  if (r.needsRunBackup && (runBackup_.isEmpty() || !QFile::exists(QDir(runBackup_).filePath(name + ".DB"))))
    return false;

  const ResultSet old = db_.select(QStringLiteral("SELECT * FROM ") + name);
  if (old.rows.isEmpty()) {
    db_.execSQL(QStringLiteral("DROP TABLE ") + name);  // created anew in the present layout
    return true;
  }
  // Without its copy the table is not rebuilt: it keeps its rows and gains the missing fields.
  if (keepCopy(name).isEmpty()) return false;

  // Every row carried over by field name, the fields the old layout lacks given their defaults; of the
  // rows that fall on one new key the first is kept, unless the table's rebuild forbids it.
  QHash<QString, int> at;
  for (int i = 0; i < old.columns.size(); ++i) at.insert(old.columns[i].name.toUpper(), i);
  const QList<LocalField> fields = fieldsOf(t);
  QStringList columns;
  QList<int> keyAt;
  const QStringList key = t.primary ? indexFields(t.primary) : QStringList();
  for (const LocalField& f : fields) {
    if (key.contains(f.name)) keyAt << int(columns.size());
    columns << f.name;
  }
  QList<QVariantList> rows;
  QSet<QString> keys;
  for (const QVariantList& source : old.rows) {
    QVariantList row;
    for (const LocalField& f : fields) {
      QVariant v;
      if (at.contains(f.name.toUpper())) {
        v = source[at.value(f.name.toUpper())];
      } else {
        for (const LocalTypeText& d : r.defaults)
          if (f.name == QLatin1String(d.field)) v = QString::fromUtf8(d.typeText);
      }
      row << converted(v, f, name);
    }
    QStringList keyText;
    for (int k : keyAt) {
      QString text = row[k].toString();
      while (text.endsWith(u' ')) text.chop(1);
      keyText << text;
    }
    const QString joinedKey = keyText.join(QChar(0x1f));
    if (keys.contains(joinedKey)) {
      if (r.skipDuplicateKeys) continue;
      throw std::runtime_error(QStringLiteral("%1: chave duplicada (%2) na reconstrução da tabela")
                                   .arg(name, keyText.join(QStringLiteral(", ")))
                                   .toStdString());
    }
    keys.insert(joinedKey);
    rows << row;
  }
  replaceLocalTable(db_, name, tableDefinitions(t), columns, rows);
  return true;
}

QString LocalBuilder::keepCopy(const QString& table) {
  // A folder per run, so that no copy replaces another and none is taken for a later run's.
  const QDir root(QDir(folder_).filePath(QStringLiteral("BCK_UTIL")));
  QString target;
  for (int n = 1; target.isEmpty() || QFile::exists(target); ++n) {
    const QString folder = runStamp_ + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
    target = root.filePath(folder + u'/' + table + QStringLiteral(".DB"));
  }
  if (!QDir().mkpath(QFileInfo(target).path())) return {};
  const QString tmp = target + QStringLiteral(".tmp");
  if (!QFile::copy(QDir(folder_).filePath(table + QStringLiteral(".DB")), tmp) || !QFile::rename(tmp, target)) {
    QFile::remove(tmp);
    return {};
  }
  return target;
}

void LocalBuilder::restoreFromBackup(const LocalTable& t) {
  const QString name = QString::fromLatin1(t.name);
  if (runBackup_.isEmpty() || !t.primary || !QFile::exists(QDir(runBackup_).filePath(name + QStringLiteral(".DB"))))
    return;
  const ResultSet copy = openLocal(runBackup_)->select(QStringLiteral("SELECT * FROM ") + name);
  const QStringList key = indexFields(t.primary);
  QHash<QString, int> at;
  for (int i = 0; i < copy.columns.size(); ++i) at.insert(copy.columns[i].name.toUpper(), i);
  for (const QString& k : key)
    if (!at.contains(k.toUpper())) return;  // a copy without the key cannot say which rows are missing

  QStringList where, targets, marks;
  for (const QString& k : key) where << quoteIdentifier(k) + QStringLiteral(" = ?");
  const QList<LocalField> fields = fieldsOf(t);
  QList<const LocalField*> carried;
  for (const LocalField& f : fields)
    if (at.contains(f.name.toUpper())) {
      carried << &f;
      targets << quoteIdentifier(f.name);
      marks << QStringLiteral("?");
    }
  Transaction tx(db_);
  for (const QVariantList& source : copy.rows) {
    QVariantList keyValues;
    for (const QString& k : key) keyValues << source[at.value(k.toUpper())];
    if (db_.selectPositional(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(name, where.join(" AND ")),
                             keyValues)
            .rows[0][0]
            .toLongLong() > 0)
      continue;
    QVariantList row;
    for (const LocalField* f : carried) row << converted(source[at.value(f->name.toUpper())], *f, name);
    db_.execPositional(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(name, targets.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       row);
  }
  tx.commit();
}

}  // namespace vd::util::local
