// Measures util's schema update against the bare work it does, both in this process through the same
// client library (process start excluded on both sides):
//  - update of an empty database: the engine with its catalogue questions against a replay of exactly
//    the statements that change the database (DDL and DML with their values), committed where the
//    engine committed, on a fresh empty database each round;
//  - re-run: the update over an up-to-date database whose order-item and invoice-item tables hold
//    `linhas` rows each, against the same re-run over an up-to-date database without those rows.
// Both on a disk folder (forced writes on, as the engine leaves a new database) and on a RAM disk
// (/dev/shm), where the engine's own work shows. The sides run in turns (bench/medida.h); each prints
// its minimum and median. The machine may be busy: compare the figures of one run only.
//
//   bench_update [--rodadas=N] [--linhas=N] [--disco=FOLDER|-] [--ram=FOLDER|-] [--so-reexecucao]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/medida.h"
#include "platform/data/connection.h"
#include "util/engine.h"
#include "util/seeds/install.h"

using namespace vd::util;

namespace {

struct Event {
  bool commit = false;
  QString sql;
  QVariantList args;
};

// The update of one database; returns its milliseconds. `events`, when given, receives what changed
// the database and each commit, in order.
double update(const QString& path, std::vector<Event>* events = nullptr) {
  vd::FirebirdParams p;
  p.database = path;
  p.statementCache = 128;  // as util opens it
  auto db = vd::openFirebird(p);
  if (events)
    db->setStatementKindLog([events](vd::StatementKind k, const QString& sql, const QVariantList& args) {
      if (k == vd::StatementKind::Commit)
        events->push_back({true, {}, {}});
      else if (k == vd::StatementKind::Write || k == vd::StatementKind::Ddl || k == vd::StatementKind::Other)
        events->push_back({false, sql, args});
    });
  SilentProgress progress;
  UpdateRun run;
  run.db = db.get();
  run.progress = &progress;
  run.builders = &vd::schema::allBuilders();
  QElapsedTimer t;
  t.start();
  const UpdateResult r = runFirebirdUpdate(run);
  const double ms = t.nsecsElapsed() / 1e6;
  if (!r.ok) {
    std::fprintf(stderr, "update failed: %s\n%s\n", qPrintable(r.message), qPrintable(r.statement));
    std::exit(1);
  }
  return ms;
}

// The recorded statements, with a commit wherever the engine committed work.
double replay(const QString& path, const std::vector<Event>& events) {
  vd::FirebirdParams p;
  p.database = path;
  auto db = vd::openFirebird(p);
  QElapsedTimer t;
  t.start();
  for (const Event& e : events) {
    if (e.commit) {
      if (db->inTransaction()) db->commit();
      continue;
    }
    if (!db->inTransaction()) db->startTransaction();
    db->execPositional(e.sql, e.args);
  }
  if (db->inTransaction()) db->commit();
  return t.nsecsElapsed() / 1e6;
}

QString freshDatabase(const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  QFile::remove(path);
  vd::FirebirdParams p;
  p.database = path;
  vd::createFirebirdDatabase(p);
  return path;
}

// Rows in the order-item and invoice-item tables, written by the engine itself in one statement each.
void fill(const QString& path, int rows) {
  vd::FirebirdParams p;
  p.database = path;
  p.forcedWrites = false;  // the fill is set-up, not measured
  {
    auto db = vd::openFirebird(p);
    const QString loop =
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN %2; I = I + 1; END END");
    db->execPositional(loop.arg(rows).arg(QStringLiteral(
                           "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA) "
                           "VALUES ('01', :I / 10, '0000001', :I)")),
                       {});
    db->execPositional(loop.arg(rows).arg(QStringLiteral(
                           "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, "
                           "NFI_VLRUNIT) VALUES ('01', :I / 10, 'S', :I, '0000001', 1)")),
                       {});
    std::printf("  rows: %lld order items, %lld invoice items\n",
                db->selectValue(QStringLiteral("SELECT COUNT(*) FROM PEDIVEI")).toLongLong(),
                db->selectValue(QStringLiteral("SELECT COUNT(*) FROM NFITENS")).toLongLong());
  }
  p.forcedWrites = true;
  vd::openFirebird(p).reset();
}

QString option(int argc, char** argv, const char* name, const QString& fallback) {
  const QByteArray prefix = QByteArray("--") + name + '=';
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]).startsWith(prefix)) return QString::fromLocal8Bit(argv[i] + prefix.size());
  return fallback;
}

bool flag(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == QByteArray("--") + name) return true;
  return false;
}

void firstUpdate(const QString& folder, int rounds) {
  std::vector<Event> events;
  update(freshDatabase(folder, "gravar.fdb"), &events);
  int statements = 0, commits = 0;
  for (const Event& e : events) (e.commit ? commits : statements)++;
  std::printf("  %d statements that change the database, %d commits\n", statements, commits);
  int n = 0;
  std::vector<bench::Lado> lados{
      {"update of an empty database (util)",
       [&] { return update(freshDatabase(folder, QStringLiteral("u%1.fdb").arg(n++))); }},
      {"the same statements and commits, bare",
       [&] { return replay(freshDatabase(folder, QStringLiteral("r%1.fdb").arg(n++)), events); }},
  };
  bench::intercalar(lados, rounds);
  bench::comparar(lados[0], lados[1], 1.5);
  for (const QString& f : QDir(folder).entryList({"*.fdb"}, QDir::Files)) QFile::remove(QDir(folder).filePath(f));
}

void rerun(const QString& folder, int rounds, int rows) {
  const QString empty = freshDatabase(folder, "vazio.fdb");
  update(empty);
  const QString full = freshDatabase(folder, "cheio.fdb");
  update(full);
  fill(full, rows);
  update(empty);  // the second run still settles a few rows; from the third on nothing changes
  update(full);
  std::vector<bench::Lado> lados{
      {"re-run with the item rows", [&] { return update(full); }},
      {"re-run without them", [&] { return update(empty); }},
  };
  bench::intercalar(lados, rounds);
  bench::comparar(lados[0], lados[1], 1.2);
  // Nothing changed since the last run, so a further one must neither write rows nor touch the schema.
  std::vector<Event> events;
  update(full, &events);
  const auto writes = std::count_if(events.begin(), events.end(), [](const Event& e) { return !e.commit; });
  std::printf("  statements that change the database in a further re-run: %lld; meta = 0: %s\n",
              static_cast<long long>(writes), writes == 0 ? "OK" : "ACIMA DA META");
  QFile::remove(empty);
  QFile::remove(full);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = option(argc, argv, "rodadas", "3").toInt();
  const int rows = option(argc, argv, "linhas", "1000000").toInt();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // "-" leaves a place out.
  const QString disk = option(argc, argv, "disco", QDir::tempPath());
  const QString ram = option(argc, argv, "ram", "/dev/shm");
  QTemporaryDir diskDir(disk == "-" ? QStringLiteral("/nonexistent/x-XXXXXX") : disk + "/bench_update-XXXXXX");
  QTemporaryDir ramDir(ram == "-" ? QStringLiteral("/nonexistent/x-XXXXXX") : ram + "/bench_update-XXXXXX");
  vd::seeds::installSeeds();
  std::printf("catalogue: %zu tables; %d interleaved rounds\n", vd::schema::allTables().size(), rounds);
  const std::pair<const char*, const QTemporaryDir*> places[] = {{"disk", &diskDir}, {"RAM disk", &ramDir}};
  for (const auto& [label, dir] : places) {
    if (!dir->isValid()) {
      std::printf("%s: no folder, skipped\n", label);
      continue;
    }
    std::printf("%s (%s)\n", label, qPrintable(dir->path()));
    if (!flag(argc, argv, "so-reexecucao")) firstUpdate(dir->path(), rounds);
    rerun(dir->path(), rounds, rows);
    std::fflush(stdout);
  }
  return 0;
}
