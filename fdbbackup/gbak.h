// The database server's backup tool, run by argument list: the password reaches it through the
// environment (ISC_PASSWORD), never through its command line, where any user of the machine could read it.
#pragma once

#include <QString>

namespace vd::fdbbackup {

struct ToolResult {
  bool ok = false;
  QString message;  // the tool's own output when it failed, or why it could not run
};

class Gbak {
 public:
  // `binFolder`: the server's BIN folder; the tool is taken from there when it holds one, else from PATH.
  Gbak(QString binFolder, QString user, QString password);

  QString program() const;
  // gbak -b (-ig: checksum errors do not stop it): the database (a file path, or "host:path" / "host/port:path" on a
  // server) into a backup file.
  ToolResult backup(const QString& database, const QString& backupFile) const;
  // gbak -c: a new database from a backup file; fails when the target exists.
  ToolResult restore(const QString& backupFile, const QString& database) const;

 private:
  ToolResult run(const QStringList& args) const;
  QString binFolder_;
  QString user_;
  QString password_;
};

}  // namespace vd::fdbbackup
