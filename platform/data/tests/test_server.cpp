// Firebird over TCP with an SRP user: a private server instance on 127.0.0.1, started per
// connection the way inetd starts it, with its own configuration and security database.
#include <gtest/gtest.h>

#include "platform/data/connection.h"
#include "platform/data/table.h"
#include "tests/support/firebird_server.h"
#include "tests/support/fixtures.h"

using namespace vd;

// Goes through one server from first login to a refused one: create the database, write and read,
// provoke a lock conflict, then try a wrong password. Later steps use the table and rows of
// earlier ones, so their order matters.
TEST(FirebirdServer, SrpUserOverTcp) {
  test::ensureFirebirdLockFolder();
  test::LocalFirebirdServer server;
  QString why;
  // Where the server cannot be started the test is skipped with the reason, not failed.
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  // The suite's own character set, from the server package's intl module.
  createFirebirdDatabase(server.params("srv.fdb"), 4096, "WIN1252");
  {
    auto c = openFirebird(server.params("srv.fdb"));
    EXPECT_EQ(c->databaseName(), server.params("srv.fdb").database);
    c->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(10), CONSTRAINT T PRIMARY KEY (K))");
    // The accented text starts as UTF-8, is stored in a WIN1252 database and must come back equal.
    c->execSQL("INSERT INTO T (K, S) VALUES (:K, :S)", {{"K", 1}, {"S", QString::fromUtf8("ação")}});
    c->execSQL("INSERT INTO T (K, S) VALUES (:K, :S)", {{"K", 2}, {"S", "b"}});
    EXPECT_EQ(c->selectValue("SELECT S FROM T WHERE K = 1").toString(), QString::fromUtf8("ação"));
    EXPECT_EQ(
        c->selectValue("SELECT MON$USER FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").toString(),
        "VDTEST");
    // The server's own record of this attachment shows that the connection really came in over the
    // network address.
    EXPECT_TRUE(c->selectValue("SELECT MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                               "CURRENT_CONNECTION")
                    .toString()
                    .startsWith("127.0.0.1"));
    Table t(*c, "T");
    t.open();
    EXPECT_TRUE(t.findKey({2}));
    EXPECT_EQ(t.fieldByName("S").asString(), "b");

    auto other = openFirebird(server.params("srv.fdb"));
    // This transaction stays open with row 2 changed, so the update through c must fail, and the
    // error has to name the holder as user@address.
    other->startTransaction();
    other->execSQL("UPDATE T SET S = 'z' WHERE K = 2");
    try {
      c->execSQL("UPDATE T SET S = 'y' WHERE K = 2");
      ADD_FAILURE() << "no lock conflict";
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
      EXPECT_TRUE(e.lockedBy().startsWith("VDTEST@127.0.0.1")) << e.lockedBy().toStdString();
    }
    other->rollback();
  }
  // Host and database stay the same, so the refusal comes down to the password, which must not be
  // repeated in the error text.
  FirebirdParams wrong = server.params("srv.fdb");
  wrong.password = "not-the-password";
  try {
    openFirebird(wrong);
    ADD_FAILURE() << "wrong password accepted";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), DbErrorCode::Connection) << e.what();
    EXPECT_FALSE(e.engineText().contains("not-the-password"));
  }
}
