/*
 * Tests each table by reading it from first to last record in natural order and again under every
 * index, where an exception means damage. A damaged table gets a line in the report and loses its
 * leftover index files, while the table file itself stays. The report is opened before the first
 * table is read, so a folder that cannot be written ends the check early with a message.
 */
#include "util/tablecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/cp1252.h"
#include "platform/data/connection.h"
#include "platform/data/table.h"

namespace vd::util {

namespace {

QFileInfoList tableFiles(const QDir& dir) {
  return dir.entryInfoList({QStringLiteral("*.DB")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The empty loop is the test: moving over every record makes the data layer read it, and a failure
// leaves as an exception for tabelaIntegra to catch.
void readThrough(Table& t) {
  t.open();
  for (t.first(); !t.eof(); t.next()) {
  }
}

// The index files a table of the older format kept beside it (base name with ".*g*" and ".px").
void apagaIndices(QDir dir, const QString& tableFile) {
  // Cuts the three characters of ".DB": COBRA.DB gives COBRA, so COBRA.XG1 and COBRA.px match the
  // masks.
  const QString base = tableFile.chopped(3);
  for (const QString& mask : {base + QStringLiteral(".*g*"), base + QStringLiteral(".px")})
    for (const QString& f : dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System)) dir.remove(f);
}

}  // namespace

bool tabelaIntegra(const QString& dataFolder, const QString& tableFile) {
  try {
    auto conn = openLocal(dataFolder);
    Table t(*conn, QFileInfo(tableFile).completeBaseName());
    readThrough(t);
    const QStringList indices = t.indexNames();
    for (const QString& index : indices) {
      // The table is closed before each change of index, so the next readThrough opens it in the
      // new order.
      t.close();
      t.setIndexName(index);
      readThrough(t);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TableCheck verificaTabelas(const QString& dataFolder, const QDateTime& now, Progress& progress) {
  TableCheck r;
  QDir dir(dataFolder);
  dir.remove(QStringLiteral("Thumbs.db"));  // a picture cache, not a table
  // A missing folder yields an empty list, and the report that cannot be created there then sets
  // the message.
  const QFileInfoList tables = dir.exists() ? tableFiles(dir) : QFileInfoList();
  r.report =
      dir.filePath(QStringLiteral("ErrorLog") + now.toString(QStringLiteral("ddMMyyyyhhmm")) + QStringLiteral(".TXT"));
  QFile report(r.report);
  if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    r.message = QStringLiteral("Não foi possível localizar se há tabelas corrompidas!");
    return r;
  }
  progress.setPosition(0);
  progress.setRange(int(tables.size()));
  for (const QFileInfo& table : tables) {
    progress.chama(QStringLiteral("Verificando tabela : ") + table.fileName());
    if (!tabelaIntegra(dataFolder, table.fileName())) {
      r.damaged << table.fileName();
      report.write(cp1252::encode(now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                                  now.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") + table.fileName() +
                                  QStringLiteral("\r\n")));
      apagaIndices(dir, table.fileName());
    }
    progress.step();
  }
  if (!report.flush()) r.message = QStringLiteral("Não foi possível localizar se há tabelas corrompidas!");
  return r;
}

}  // namespace vd::util
