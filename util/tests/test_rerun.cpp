// The update run again over a database it has just brought up to date, with the whole catalogue: it
// may read as much as it needs but writes nothing, neither rows nor schema.
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "util/engine.h"
#include "util/seeds/install.h"
#include "util/tests/fbfixture.h"

using namespace vd::util;
using namespace vd::util::testing;

TEST(Rerun, UpToDateDatabaseGetsNoDmlAndNoDdl) {
  vd::test::TempFirebirdDatabase file(vd::test::fullSchemaTemplate());
  vd::FirebirdParams p = file.params();
  p.statementCache = 128;
  auto db = vd::openFirebird(p);
  vd::seeds::installSeeds();
  SilentProgress progress;
  UpdateRun run;
  run.db = db.get();
  run.progress = &progress;
  run.builders = &vd::schema::allBuilders();
  // A second run still renames a few permission rows the first one appended under their former
  // captions (an existing row gets the new caption, a new row the old one); from then on nothing changes.
  ASSERT_TRUE(runFirebirdUpdate(run).ok);
  const QStringList before = catalogueSnapshot(*db);

  QStringList writes;
  int reads = 0;
  db->setStatementKindLog([&](vd::StatementKind kind, const QString& sql, const QVariantList&) {
    if (kind == vd::StatementKind::Read)
      ++reads;
    else if (kind != vd::StatementKind::Commit)
      writes << sql.left(200);
  });
  const UpdateResult r = runFirebirdUpdate(run);
  ASSERT_TRUE(r.ok) << r.message.toStdString() << " / " << r.statement.toStdString();

  EXPECT_TRUE(writes.isEmpty()) << writes.size() << " statements that write:\n"
                                << writes.mid(0, 40).join('\n').toStdString();
  EXPECT_GT(reads, 0);  // the hook saw the run
  db->setStatementKindLog({});
  EXPECT_EQ(catalogueSnapshot(*db), before);
}
