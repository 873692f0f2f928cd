/*
 * Checks the helpers that work on text and values alone, without opening a database. Most cases
 * are tables of input and expected output, with the input added to the failure message so that the
 * failing row can be found. They pin down which colons count as parameter markers, which
 * statements are procedural, which names are plain identifiers, and how a path is matched against
 * a mount table. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/data/connection.h"
#include "platform/data/types.h"

using namespace vd;

TEST(NamedParams, MarkersBecomePositionalOutsideQuotesAndComments) {
  struct Case {
    const char* in;
    const char* sql;
    QStringList names;
  };
  // A name is listed once per marker, not once per statement: :V, :K, :V gives three question
  // marks and the names V, K, V, so values can be bound by position.
  const Case cases[] = {
      {"SELECT * FROM T WHERE A = :A AND B=:b_2", "SELECT * FROM T WHERE A = ? AND B=?", {"A", "b_2"}},
      {"SELECT ':X' FROM T WHERE C = :C", "SELECT ':X' FROM T WHERE C = ?", {"C"}},
      {"SELECT 'it''s :X' FROM T", "SELECT 'it''s :X' FROM T", {}},
      {"SELECT \"A:B\" FROM T -- :Y\nWHERE A=:A", "SELECT \"A:B\" FROM T -- :Y\nWHERE A=?", {"A"}},
      {"SELECT 1 /* :Z */ FROM T WHERE A=:A", "SELECT 1 /* :Z */ FROM T WHERE A=?", {"A"}},
      {"UPDATE T SET A = :V WHERE K = :K AND J = :V", "UPDATE T SET A = ? WHERE K = ? AND J = ?", {"V", "K", "V"}},
      {"SELECT CAST('10:30' AS TIME) FROM RDB$DATABASE", "SELECT CAST('10:30' AS TIME) FROM RDB$DATABASE", {}},
      {"SELECT A::B FROM T", "SELECT A::B FROM T", {}},
      {"SELECT A - B / 2, -C FROM T WHERE D = :D-1", "SELECT A - B / 2, -C FROM T WHERE D = ?-1", {"D"}},
      {"SELECT 1 FROM T WHERE A = 'x' AND B = :B /", "SELECT 1 FROM T WHERE A = 'x' AND B = ? /", {"B"}},
  };
  for (const Case& c : cases) {
    ParsedSql p = parseNamedParams(QString::fromUtf8(c.in));
    EXPECT_EQ(p.sql, QString::fromUtf8(c.sql)) << c.in;
    EXPECT_EQ(p.names, c.names) << c.in;
  }
}

TEST(NamedParams, ProceduralTextIsRecognised) {
  EXPECT_TRUE(isProceduralDdl("create trigger X_BI0 for X before insert as begin new.A = :x; end"));
  EXPECT_TRUE(isProceduralDdl("  EXECUTE BLOCK AS BEGIN END"));
  EXPECT_TRUE(isProceduralDdl("CREATE OR ALTER TRIGGER T FOR X AS BEGIN END"));
  EXPECT_TRUE(isProceduralDdl("\r\n create\n   or\talter procedure P AS BEGIN END"));
  EXPECT_TRUE(isProceduralDdl("SET TERM ^ ;"));
  EXPECT_TRUE(isProceduralDdl("recreate view V as select 1 from rdb$database"));
  EXPECT_FALSE(isProceduralDdl("CREATE TABLE X (A INTEGER)"));
  // The words sit inside a string further on; the test looks at how the statement begins, so a
  // SELECT that mentions a trigger is not procedural.
  EXPECT_FALSE(isProceduralDdl("SELECT 'CREATE TRIGGER' FROM X"));
  EXPECT_FALSE(isProceduralDdl(""));
  EXPECT_EQ(headWords("  insert\n into  T (A) VALUES (1)", 3), "INSERT INTO T");
  EXPECT_EQ(headWords("COMMIT", 3), "COMMIT");
  EXPECT_FALSE(isProceduralDdl("SELECT * FROM X WHERE A = :A"));
}

TEST(Identifiers, PlainNamesAndQuoting) {
  EXPECT_TRUE(isPlainIdentifier("GN_PRODUTO"));
  EXPECT_TRUE(isPlainIdentifier("RDB$DATABASE"));
  EXPECT_FALSE(isPlainIdentifier(""));
  EXPECT_FALSE(isPlainIdentifier("1ABC"));
  EXPECT_FALSE(isPlainIdentifier("A; DROP TABLE X"));
  EXPECT_FALSE(isPlainIdentifier("A\"B"));
  EXPECT_FALSE(isPlainIdentifier(QString(32, u'A')));  // identifiers hold at most 31 bytes
  EXPECT_TRUE(isPlainIdentifier(QString(31, u'A')));
  EXPECT_EQ(quoteIdentifier("A\"B"), "\"A\"\"B\"");
}

TEST(Params, NamesCompareWithoutCase) {
  Params p{{"Codigo", 1}};
  // Writes to the entry created as "Codigo" instead of adding a second one, so the size stays 1.
  p["CODIGO"] = 2;
  EXPECT_EQ(p.size(), 1);
  EXPECT_EQ(p.value("codigo").toInt(), 2);
  EXPECT_FALSE(p.contains("OUTRO"));
}

TEST(NetworkFilesystem, LongestMountPointDecides) {
  const QString mounts =
      "/dev/sda1 / ext4 rw 0 0\n"
      "server:/export /mnt/nfs nfs4 rw 0 0\n"
      "//srv/share /mnt/smb\\040dados cifs rw 0 0\n"
      "/dev/sdb1 /mnt/nfs/local ext4 rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n";
  struct Case {
    const char* path;
    bool network;
  };
  // /mnt/nfsX shows that a mount point must match whole path parts, and /mnt/nfs/local that a
  // local mount inside a network one wins. In the mount table \040 stands for a space, so /mnt/smb
  // dados must be found under it.
  const Case cases[] = {{"/home/x/dados", false},   {"/mnt/nfs/dados", true},   {"/mnt/nfs", true},
                        {"/mnt/nfsX/dados", false}, {"/mnt/smb dados/a", true}, {"/mnt/nfs/local/dados", false},
                        {"/tmp/dados", false}};
  for (const Case& c : cases) EXPECT_EQ(isOnNetworkFilesystem(c.path, mounts), c.network) << c.path;
}
