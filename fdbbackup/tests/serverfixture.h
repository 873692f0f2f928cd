// A private Firebird server on 127.0.0.1 holding the two databases of an installation (the aliases "Admin"
// and "Bancos"), each with a small table T of two rows, and a program folder whose connection files name them.
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "fdbbackup/settings.h"
#include "platform/core/inifile.h"
#include "shared/connfiles.h"
#include "tests/support/firebird_server.h"
#include "tests/support/fixtures.h"
#include "util/aliases.h"

namespace vd::fdbbackup {

class ServerBackup : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ensureFirebirdLockFolder();
    QString why;
    if (!server_.start(&why)) GTEST_SKIP() << why.toStdString();
    for (const char* name : {"VENDRINO.FDB", "BANCOS.FDB"}) {
      // The private server carries no WIN1252 module; the tool handles any character set alike.
      createFirebirdDatabase(server_.params(name), 4096, "UTF8");
      auto c = openFirebird(server_.params(name));
      c->execSQL("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, S VARCHAR(20))");
      c->execSQL("INSERT INTO T VALUES (1, 'ação')");
      c->execSQL("INSERT INTO T VALUES (2, 'b')");
    }
    util::AliasRegistry aliases(folder_.filePath("Aliases.ini"));
    aliases.add(util::firebirdAlias("Admin", server_.params("VENDRINO.FDB").database));
    aliases.add(util::firebirdAlias("Bancos", server_.params("BANCOS.FDB").database));
    qputenv("VENDRINO_ALIASES", folder_.filePath("Aliases.ini").toLocal8Bit());
    IniFile config(folder_.filePath("ConfigBanco.ini"));
    config.writeString("VENDRINOfb", "User_Name", server_.user());
    config.writeString("VENDRINOfb", "Password", server_.password());
    connfiles::FirebirdSettings dbx;
    const QString database = server_.params("VENDRINO.FDB").database;
    dbx.computador = database.section(QLatin1Char(':'), 0, 0);
    dbx.caminhoBanco = database.section(QLatin1Char(':'), 1);
    dbx.user = server_.user();
    dbx.password = server_.password();
    connfiles::writeDbxConnections(folder_.path(), dbx);
  }
  void TearDown() override { qunsetenv("VENDRINO_ALIASES"); }

  QString serverFile(const char* name) const { return server_.params(name).database; }
  qint64 rowsOf(const char* name) {
    return openFirebird(server_.params(name))->selectValue("SELECT COUNT(*) FROM T").toLongLong();
  }
  QStringList filesIn(const QString& sub) const {
    return QDir(folder_.filePath(sub)).entryList(QDir::Files, QDir::Name);
  }
  Settings settings() const { return readSettings(folder_.path()); }

  test::LocalFirebirdServer server_;
  test::TempProgramFolder folder_;
  const QDateTime now_{QDate(2026, 12, 17), QTime(3, 5)};
};

}  // namespace vd::fdbbackup
