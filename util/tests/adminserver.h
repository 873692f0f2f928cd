#pragma once
// A private Firebird server with one database and two connections to it: the database's owner and the
// server's administrator (through the role RDB$ADMIN), for the tests of users and grants.
#include <QString>
#include <memory>

#include "tests/support/firebird_server.h"
#include "tests/support/fixtures.h"

namespace vd::util::testing {

struct AdminServer {
  // False, with the reason, when no server can be started here.
  bool start(QString* why) {
    vd::test::ensureFirebirdLockFolder();
    if (!server.start(why)) return false;
    createFirebirdDatabase(server.params("V.FDB"), 4096, "UTF8");
    db = openFirebird(server.params("V.FDB"));
    // The server's administrator manages users through the role RDB$ADMIN of the database it works in.
    db->execSQL("GRANT RDB$ADMIN TO VDTEST");
    FirebirdParams asAdmin = server.params("V.FDB");
    asAdmin.role = "RDB$ADMIN";
    admin = openFirebird(asAdmin);
    return true;
  }

  vd::test::LocalFirebirdServer server;
  std::shared_ptr<Connection> db, admin;
};

}  // namespace vd::util::testing
