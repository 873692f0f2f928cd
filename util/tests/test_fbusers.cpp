// Firebird users and grants through SQL on a private server.
#include <gtest/gtest.h>

#include "util/fbusers.h"
#include "util/tests/adminserver.h"

namespace vd::util {
namespace {

// Takes one account through its whole life, so the order matters: created, given a new password,
// granted rights, stripped of them and dropped. Where no private server can be started, the test
// is skipped.
TEST(FirebirdUsers, UsersAndGrantsGoThroughTheServersOwnStatements) {
  testing::AdminServer fb;
  QString why;
  if (!fb.start(&why)) GTEST_SKIP() << why.toStdString();
  auto& server = fb.server;
  auto db = fb.db;
  auto admin = fb.admin;
  db->execSQL("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY)");
  db->execSQL("INSERT INTO T VALUES (1)");

  saveFirebirdUser(*admin, "caixa", "it's 1");  // a quote in the password stays a quote
  EXPECT_TRUE(firebirdUsers(*admin).contains("CAIXA"));
  FirebirdParams cashier = server.params("V.FDB");
  // Saved as "caixa" but stored in upper case, which is how the account is listed and logs in.
  cashier.user = "CAIXA";
  cashier.password = "it's 1";
  EXPECT_NO_THROW(openFirebird(cashier));
  saveFirebirdUser(*admin, "CAIXA", "nova");  // an existing user gets the new password
  // The parameters still hold the old password, so this login must fail.
  EXPECT_THROW(openFirebird(cashier), DbError);
  cashier.password = "nova";

  setGrants(*db, "CAIXA", "T", {.select = true, .insert = true});
  EXPECT_EQ(grantsOf(*db, "CAIXA", "T"), (TableGrants{.select = true, .insert = true}));
  {
    auto c = openFirebird(cashier);
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM T").toInt(), 1);
    // DELETE was not among the rights granted above.
    EXPECT_THROW(c->execSQL("DELETE FROM T"), DbError);
  }
  // The set given replaces the earlier one, so an empty set revokes SELECT and INSERT.
  setGrants(*db, "CAIXA", "T", {});
  EXPECT_EQ(grantsOf(*db, "CAIXA", "T"), TableGrants{});

  for (const char* refused : {"SYSDBA", "X; DROP TABLE T", ""}) {
    EXPECT_THROW(saveFirebirdUser(*admin, refused, "x"), std::runtime_error) << refused;
    EXPECT_THROW(setGrants(*db, refused, "T", {}), std::runtime_error) << refused;
  }
  EXPECT_THROW(setGrants(*db, "CAIXA", "T\" TO PUBLIC --", {.select = true}), std::runtime_error);

  dropFirebirdUser(*admin, "caixa");
  EXPECT_FALSE(firebirdUsers(*admin).contains("CAIXA"));
}

}  // namespace
}  // namespace vd::util
