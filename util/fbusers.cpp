/*
 * Manages Firebird accounts and table privileges by building SQL text, since names and passwords
 * cannot be bound as parameters in these statements. Input that ends up in a statement first
 * passes through checkedUser, checkedTable or literal, which reject or quote it. Grants are read
 * from the system tables and written as REVOKE and GRANT, both driven by the same privilege table.
 */
#include "util/fbusers.h"

#include <QRegularExpression>
#include <stdexcept>

#include "platform/data/catalog.h"

namespace vd::util {

namespace {

// Trims and upper-cases before testing, so " maria " gives MARIA. The pattern takes one letter
// plus up to 30 more characters, which makes the limit of 31; an empty name throws.
QString checkedUser(const QString& user) {
  const QString name = user.trimmed().toUpper();
  static const QRegularExpression valid(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
  if (!valid.match(name).hasMatch()) throw std::runtime_error(("Nome de usuário inválido: " + user).toStdString());
  if (name == QLatin1String("SYSDBA")) throw std::runtime_error("Operação não permitida para esse usuário.");
  return name;
}

// The name must match the catalogue exactly, case included, and comes back in double quotes with
// inner quotes doubled.
QString checkedTable(Connection& db, const QString& table) {
  if (!db.catalog().tables().contains(table))
    throw std::runtime_error(("Tabela não encontrada: " + table).toStdString());
  QString q = table;
  return QLatin1Char('"') + q.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Doubles inner quotes: O'Neil becomes 'O''Neil'.
QString literal(const QString& text) {
  QString t = text;
  return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

struct Privilege {
  const char* code;  // RDB$PRIVILEGE
  const char* word;  // in GRANT/REVOKE
  bool TableGrants::*member;
};
const Privilege kPrivileges[] = {
    {"S", "SELECT", &TableGrants::select},
    {"U", "UPDATE", &TableGrants::update},
    {"D", "DELETE", &TableGrants::del},
    {"I", "INSERT", &TableGrants::insert},
    {"R", "REFERENCES", &TableGrants::references},
};

}  // namespace

QStringList firebirdUsers(Connection& admin) {
  QStringList out;
  for (const QVariantList& r : admin.select(QStringLiteral("SELECT SEC$USER_NAME FROM SEC$USERS ORDER BY 1")).rows)
    out << r.value(0).toString().trimmed();
  return out;
}

void saveFirebirdUser(Connection& admin, const QString& user, const QString& password) {
  const QString name = checkedUser(user);
  if (password.isEmpty()) throw std::runtime_error("Campo Senha está não está preenchido. Por favor verifique!");
  // Works because checkedUser and firebirdUsers both trim, and the former upper-cases.
  const bool exists = firebirdUsers(admin).contains(name);
  admin.execSQL(QStringLiteral("%1 USER %2 PASSWORD %3")
                    .arg(exists ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), name, literal(password)));
}

void dropFirebirdUser(Connection& admin, const QString& user) {
  admin.execSQL(QStringLiteral("DROP USER ") + checkedUser(user));
}

TableGrants grantsOf(Connection& db, const QString& user, const QString& table) {
  TableGrants g;
  // Rows with a field name are column-level grants and are left out. Codes are trimmed before
  // comparing, as the catalogue may pad them.
  const ResultSet rows = db.selectPositional(
      QStringLiteral("SELECT DISTINCT RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND "
                     "RDB$RELATION_NAME = ? AND RDB$FIELD_NAME IS NULL"),
      {user.trimmed().toUpper(), table});
  for (const QVariantList& r : rows.rows)
    for (const Privilege& p : kPrivileges)
      if (r.value(0).toString().trimmed() == QLatin1String(p.code)) g.*p.member = true;
  return g;
}

void setGrants(Connection& db, const QString& user, const QString& table, const TableGrants& grants) {
  const QString name = checkedUser(user);
  const QString t = checkedTable(db, table);
  QStringList granted, revoked;
  // Each privilege lands in exactly one list: with select and insert set, UPDATE, DELETE and
  // REFERENCES are revoked, then SELECT and INSERT granted. An empty list skips its statement,
  // which would be invalid SQL.
  for (const Privilege& p : kPrivileges) (grants.*p.member ? granted : revoked) << QLatin1String(p.word);
  Transaction tx(db);
  if (!revoked.isEmpty())
    db.execSQL(QStringLiteral("REVOKE %1 ON %2 FROM USER %3").arg(revoked.join(QStringLiteral(", ")), t, name));
  if (!granted.isEmpty())
    db.execSQL(QStringLiteral("GRANT %1 ON %2 TO USER %3").arg(granted.join(QStringLiteral(", ")), t, name));
  tx.commit();
}

}  // namespace vd::util
