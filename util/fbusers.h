// Firebird users and table grants, through the server's own SQL (CREATE/ALTER/DROP USER, GRANT, REVOKE) on
// a connection of the server's administrator; the security database is never written as a file.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/data/connection.h"

namespace vd::util {

// The users of the server, sorted.
QStringList firebirdUsers(Connection& admin);

// Creates the user, or gives an existing one the new password. SYSDBA is refused; a name is letters,
// digits, "_" and "$" (at most 31), so it can stand in the statement; the password is written as a
// quoted literal (the statement takes no parameters).
void saveFirebirdUser(Connection& admin, const QString& user, const QString& password);
void dropFirebirdUser(Connection& admin, const QString& user);

struct TableGrants {
  bool select = false, update = false, del = false, insert = false, references = false;
  bool operator==(const TableGrants&) const = default;
};

TableGrants grantsOf(Connection& db, const QString& user, const QString& table);
// Grants what `grants` holds and revokes the rest, in one transaction. The table must be one of the
// database's own tables.
void setGrants(Connection& db, const QString& user, const QString& table, const TableGrants& grants);

}  // namespace vd::util
