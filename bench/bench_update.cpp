// Measures the schema update of an empty database against the bare DDL it issues, run once as a plain
// script through isql-fb and once as a loop of single statements through the client. Prints the ratios
// (the goal: the engine costs at most 1.5 times the bare DDL).
//
//   bench_update [tables] [--sem-ddl-puro]
//   (the catalogue of util/schema when it has tables, else `tables` synthetic ones; the second option stops
//   after the engine's two runs)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/data/connection.h"
#include "util/engine.h"

using namespace vd::util;
namespace sc = vd::schema;

namespace {

std::deque<std::string> storage;
const char* keep(const std::string& s) {
  storage.push_back(s);
  return storage.back().c_str();
}

std::vector<sc::TableDef> synthetic(int count) {
  std::vector<sc::TableDef> out;
  const char* types[] = {"VARCHAR(20)", "INTEGER", "VALOR", "DATE", "BOLEANO", "VARCHAR(60)"};
  for (int t = 0; t < count; ++t) {
    sc::TableDef d;
    const std::string name = "BENCH" + std::to_string(t);
    d.name = keep(name);
    for (int c = 0; c < 20; ++c) {
      const std::string col = "B" + std::to_string(t) + "_C" + std::to_string(c);
      d.columns.push_back(
          {keep(col), c < 2 ? keep(std::string(c == 0 ? "VARCHAR(2)" : "INTEGER") + " NOT NULL") : types[c % 6]});
    }
    d.primaryKey = {d.columns[0].name, d.columns[1].name};
    d.indices.push_back({.name = keep(name + "A"), .columns = {d.columns[2].name}});
    d.indices.push_back({.name = keep(name + "B"), .columns = {d.columns[0].name, d.columns[5].name}});
    out.push_back(std::move(d));
  }
  return out;
}

QString newDatabase(const QTemporaryDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  vd::FirebirdParams p;
  p.database = path;
  vd::createFirebirdDatabase(p);
  return path;
}

bool isDdl(const QString& s) {
  return s.startsWith(QLatin1String("CREATE")) || s.startsWith(QLatin1String("ALTER")) ||
         s.startsWith(QLatin1String("DROP"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 150;
  QTemporaryDir dir;

  std::vector<sc::TableDef> own;
  std::vector<const sc::TableDef*> ownPtrs;
  std::vector<sc::BuilderDef> ownBuilders;
  const std::vector<sc::BuilderDef>* builders = &sc::allBuilders();
  if (sc::allTables().empty()) {
    own = synthetic(count);
    for (const auto& t : own) ownPtrs.push_back(&t);
    ownBuilders.push_back({sc::Builder::Cadastro1, "bench", &ownPtrs, nullptr});
    builders = &ownBuilders;
    std::printf("catalogue: %d synthetic tables\n", count);
  } else {
    std::printf("catalogue: %zu tables of util/schema\n", sc::allTables().size());
  }

  // 1. The engine on an empty database.
  QStringList statements;
  const QString engineDb = newDatabase(dir, "engine.fdb");
  qint64 engineMs = 0;
  {
    auto db = vd::openFirebird({engineDb, {}, {}, {}});
    SilentProgress progress;
    UpdateRun run;
    run.db = db.get();
    run.progress = &progress;
    run.builders = builders;
    run.options.statementLog = [&](const QString& s) { statements << s; };
    QElapsedTimer t;
    t.start();
    const UpdateResult r = runFirebirdUpdate(run);
    engineMs = t.elapsed();
    if (!r.ok) {
      std::fprintf(stderr, "update failed: %s\n%s\n", qPrintable(r.message), qPrintable(r.statement));
      return 1;
    }
  }
  {
    // A second run over the up-to-date database: nothing should be issued.
    auto db = vd::openFirebird({engineDb, {}, {}, {}});
    SilentProgress progress;
    QStringList again;
    UpdateRun run;
    run.db = db.get();
    run.progress = &progress;
    run.builders = builders;
    run.options.statementLog = [&](const QString& s) { again << s; };
    QElapsedTimer t;
    t.start();
    const UpdateResult r = runFirebirdUpdate(run);
    QStringList issued;
    for (const QString& s : again)
      if (!s.startsWith(QLatin1String("--")))  // repair step markers, not statements
        issued << s;
    QStringList secondDdl;
    for (const QString& s : issued)
      if (isDdl(s)) secondDdl << s;
    std::printf("second run: %lld ms, %lld statements, %lld DDL%s\n", (long long)t.elapsed(), (long long)issued.size(),
                (long long)secondDdl.size(), r.ok ? "" : " (failed)");
    for (int i = 0; i < secondDdl.size() && i < 10; ++i) std::printf("  %s\n", qPrintable(secondDdl[i].left(160)));
    std::fflush(stdout);
    if (argc > 2 && QByteArray(argv[2]) == "--sem-ddl-puro") return 0;
  }
  QStringList ddl;
  for (const QString& s : statements)
    if (isDdl(s)) ddl << s;
  std::printf("engine update: %lld ms, %lld statements (%lld DDL)\n", (long long)engineMs, (long long)statements.size(),
              (long long)ddl.size());

  // 2. The same DDL as a loop of single statements through the client, each committed.
  const QString loopDb = newDatabase(dir, "loop.fdb");
  qint64 loopMs = 0;
  {
    auto db = vd::openFirebird({loopDb, {}, {}, {}});
    QElapsedTimer t;
    t.start();
    for (const QString& s : ddl) db->execPositional(s, {});
    loopMs = t.elapsed();
  }
  std::printf("bare DDL loop: %lld ms -> ratio %.2f\n", (long long)loopMs, loopMs ? double(engineMs) / loopMs : 0.0);

  // 3. The same DDL as one script through isql-fb (auto-commit of DDL, as the engine does).
  const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
  if (!isql.isEmpty()) {
    const QString scriptDb = newDatabase(dir, "script.fdb");
    QFile script(dir.filePath("ddl.sql"));
    script.open(QIODevice::WriteOnly);
    script.write("SET TERM ^ ;\n");
    for (const QString& s : ddl) {
      QString x = s.trimmed();
      if (x.endsWith(QLatin1Char(';'))) x.chop(1);
      script.write((x + QStringLiteral("^\n")).toUtf8());
    }
    script.write("SET TERM ; ^\nCOMMIT;\n");
    script.close();
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(isql, {"-q", "-i", script.fileName(), scriptDb});
    p.waitForFinished(-1);
    const qint64 scriptMs = t.elapsed();
    if (p.exitCode() != 0) std::fprintf(stderr, "isql-fb: %s\n", p.readAllStandardError().constData());
    std::printf("bare DDL script (isql-fb): %lld ms -> ratio %.2f\n", (long long)scriptMs,
                scriptMs ? double(engineMs) / scriptMs : 0.0);
  }
  return 0;
}
