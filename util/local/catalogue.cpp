/*
 * Turns the compact text of the table definitions into lists the builder can use, and puts the
 * table groups into one sequence. The field list is parsed by fieldsOf(), which upgradeList()
 * extends with type texts and expectedFieldCount() in turn counts. The sequence and the name
 * lookup are built on first use and hold pointers into the groups' own vectors, which therefore
 * must not change afterwards.
 */
#include <QHash>

#include "platform/data/localtables.h"
#include "util/local/localtable.h"

namespace vd::util::local {

// Each pair is cut at its last blank, so "NOME A15" gives the name NOME and the kind A15.
QList<LocalField> fieldsOf(const LocalTable& t) {
  QList<LocalField> out;
  for (const QString& pair : QString::fromLatin1(t.fields).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
    const int blank = int(pair.lastIndexOf(u' '));
    out.append({pair.left(blank).trimmed(), pair.mid(blank + 1).trimmed()});
  }
  return out;
}

// The split is at the semicolon alone, so the blank in "A; B" has to be trimmed off. The list must
// not be null.
QStringList indexFields(const char* list) {
  QStringList out;
  for (const QString& f : QString::fromLatin1(list).split(u';', Qt::SkipEmptyParts)) out << f.trimmed();
  return out;
}

// The first letter picks the type and the rest is its size, which only A and M use. An empty or
// unknown kind gives an empty text, without an error.
QString standardTypeText(const QString& kind) {
  const QString size = kind.mid(1);
  switch (kind.isEmpty() ? 0 : kind[0].unicode()) {
    case u'A':
      return QStringLiteral(" CHAR(%1)").arg(size);
    case u'N':
      return QStringLiteral(" NUMERIC(12)");
    case u'I':
      return QStringLiteral(" INTEGER");
    case u'L':
      return QStringLiteral(" BOOLEAN");
    case u'D':
      return QStringLiteral(" DATE");
    case u'T':
      return QStringLiteral(" TIME");
    case u'@':
      return QStringLiteral(" TIMESTAMP");
    case u'M':
      return QStringLiteral(" BLOB(%1)").arg(size);
    case u'+':
      return QStringLiteral(" AUTOINC");
    default:
      return {};
  }
}

// A type text of the table's own replaces the standard one when the field names match exactly,
// case included. The created fields keep their order, and the upgrade-only ones follow at the end.
QList<QPair<QString, QString>> upgradeList(const LocalTable& t) {
  QList<QPair<QString, QString>> out;
  for (const LocalField& f : fieldsOf(t)) {
    QString text = standardTypeText(f.kind);
    for (const LocalTypeText& u : t.upgradeTypes)
      if (f.name == QLatin1String(u.field)) text = QString::fromLatin1(u.typeText);
    out.append({f.name, text});
  }
  for (const LocalTypeText& u : t.upgradeOnly)
    out.append({QString::fromLatin1(u.field), QString::fromLatin1(u.typeText)});
  return out;
}

// Only a negative number means "count the upgrade list"; 0 would be taken as a real count.
int expectedFieldCount(const LocalTable& t) {
  return t.expectedCount >= 0 ? t.expectedCount : int(upgradeList(t).size());
}

namespace {
const std::vector<const std::vector<LocalTable>*>& groups() {
  // The update's order: work and production tables, the tax and code registers, the main registers,
  // then the operations and the system tables.
  static const std::vector<const std::vector<LocalTable>*> all = {
      &workTables(), &productionTables(), &taxTables(), &registerTables(), &operationTables(), &systemTables(),
  };
  return all;
}
}  // namespace

// Tables marked kNotInUpdate are left out here but can still be found by findLocalTable().
const std::vector<const LocalTable*>& localCatalogue() {
  static const std::vector<const LocalTable*> all = [] {
    std::vector<const LocalTable*> out;
    for (const auto* g : groups())
      for (const LocalTable& t : *g)
        if (!(t.steps & kNotInUpdate)) out.push_back(&t);
    return out;
  }();
  return all;
}

// The name asked for is upper-cased but the keys are stored as written, so a definition is found
// only if its own name is in upper case.
const LocalTable* findLocalTable(const QString& name) {
  static const QHash<QString, const LocalTable*> byName = [] {
    QHash<QString, const LocalTable*> out;
    for (const auto* g : groups())
      for (const LocalTable& t : *g) out.insert(QString::fromLatin1(t.name), &t);
    return out;
  }();
  return byName.value(name.toUpper(), nullptr);
}

}  // namespace vd::util::local
