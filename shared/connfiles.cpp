/*
 * Writes and reads the ini files that tell the programs which database to open and with which
 * login. The same FirebirdSettings feed ConfigBanco.ini and dbxconnections.ini, and databaseText
 * builds the location for both, so the two agree when written from one settings object. The
 * readers return plain structures, and databaseLocation then turns a stored location into one
 * usable on this computer. No state is kept between calls: each one opens its file anew from the
 * folder given.
 */
#include "shared/connfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "platform/core/inifile.h"
#include "platform/core/paths.h"

namespace vd::connfiles {

namespace {
QString file(const QString& folder, const char* name) {
  return QDir(folder).filePath(QString::fromLatin1(name));
}
const QString kPlaceKey = QStringLiteral("Servidor/Estação");
}  // namespace

// "srv" and "C:\Dados\VENDRINO.FDB" give "srv:C:\Dados\VENDRINO.FDB". A computer name of blanks
// counts as none, so no stray colon is written.
QString databaseText(const QString& computador, const QString& caminhoBanco) {
  if (computador.trimmed().isEmpty()) return caminhoBanco;
  return computador + QLatin1Char(':') + caminhoBanco;
}

void writeConfigBancoFirebird(const QString& folder, const FirebirdSettings& s) {
  IniFile ini(file(folder, kConfigBanco));
  const QString sec = QString::fromLatin1(kKindFirebird);
  // This value decides which kind readConfigBanco reports, and the Firebird fields are read only
  // when it names that kind.
  ini.writeString("BANCO", "Nome", sec);
  ini.writeString(sec, "Computador", s.computador);
  ini.writeString(sec, "CaminhoBanco", s.caminhoBanco);
  // Repeats the two keys above as one joined text, so a change to either must go through here to
  // keep DataBase in step.
  ini.writeString(sec, "DataBase", databaseText(s.computador, s.caminhoBanco));
  ini.writeString(sec, "User_Name", s.user);
  ini.writeString(sec, "Password", s.password);
  // With another place, or none, the key is not touched, so a value already in the file stays.
  if (s.place == QStringLiteral("Servidor") || s.place == QStringLiteral("Estação"))
    ini.writeString(sec, kPlaceKey, s.place);
  if (s.aliasBoxShown) ini.writeString("Alias", "Name", s.aliasName);
  ini.writeString(sec, "CaminhoApp", s.caminhoApp);
}

void writeConfigBancoParadox(const QString& folder, const ParadoxSettings& s) {
  IniFile ini(file(folder, kConfigBanco));
  const QString sec = QString::fromLatin1(kKindParadox);
  ini.writeString("BANCO", "Nome", sec);
  ini.writeString(sec, "Caminho", s.caminho);
  ini.writeString(sec, "NetDir", s.netDir);
  if (s.place == QStringLiteral("Servidor") || s.place == QStringLiteral("Estação"))
    ini.writeString(sec, kPlaceKey, s.place);
  if (s.aliasBoxShown) ini.writeString("Alias", "Name", s.aliasName);
  ini.writeString(sec, QStringLiteral("MemóriaBDE"), s.memoria);
  ini.writeString(sec, "SharedMemLocation", s.sharedMemLocation);
}

// DriverName must match the section that writeDbxDrivers registers, "Interbase". The location and
// login come from the settings; the remaining values are fixed.
void writeDbxConnections(const QString& folder, const FirebirdSettings& s) {
  IniFile ini(file(folder, kDbxConnections));
  const QString sec = QLatin1String(kDbxMain);
  ini.writeString(sec, "Database", databaseText(s.computador, s.caminhoBanco));
  ini.writeString(sec, "User_Name", s.user);
  ini.writeString(sec, "Password", s.password);
  ini.writeString(sec, "SQLDialect", "3");
  ini.writeString(sec, "DriverName", "Interbase");
  ini.writeString(sec, "BlobSize", "-1");
  ini.writeString(sec, "CommitRetain", "False");
  ini.writeString(sec, "WaitOnLocks", "True");
  ini.writeString(sec, "LocaleCode", "0000");
  ini.writeString(sec, "Interbase TransIsolation", "ReadCommited");
  ini.writeString(sec, "Trim Char", "True");
}

QString driverAdminPassword(const QString& folder) {
  return IniFile(file(folder, kUtilSettings)).readString("DBXDRIVERS", "Password", QStringLiteral("tollbrick"));
}

// The name listed under "Installed Drivers" is also the section holding the driver's settings. The
// password is looked up in the same folder, so a custom one must be in Util.ini before this runs.
void writeDbxDrivers(const QString& folder) {
  IniFile ini(file(folder, kDbxDrivers));
  ini.writeString("Installed Drivers", "Interbase", "1");
  const QString sec = QStringLiteral("Interbase");
  ini.writeString(sec, "GetDriverFunc", "getSQLDriverINTERBASE");
  ini.writeString(sec, "LibraryName", "dbexpint.dll");
  ini.writeString(sec, "VendorLib", "gds32.dll");
  ini.writeString(sec, "Database", "database.gdb");
  ini.writeString(sec, "RoleName", "RoleName");
  ini.writeString(sec, "User_Name", "SYSDBA");
  ini.writeString(sec, "Password", driverAdminPassword(folder));
  ini.writeString(sec, "ServerCharSet", "");
  ini.writeString(sec, "SQLDialect", "3");
  ini.writeString(sec, "BlobSize", "-1");
  ini.writeString(sec, "CommitRetain", "False");
  ini.writeString(sec, "WaitOnLocks", "True");
  ini.writeString(sec, "ErrorResourceFile", "");
  ini.writeString(sec, "LocaleCode", "0000");
  ini.writeString(sec, "Interbase TransIsolation", "ReadCommited");
  ini.writeString(sec, "Trim Char", "False");
}

UtilConfig readConfigBanco(const QString& folder, const QString& previousKind) {
  UtilConfig c;
  IniFile ini(file(folder, kConfigBanco));
  c.nomeBanco = ini.valueExists("BANCO", "Nome") ? ini.readString("BANCO", "Nome") : previousKind;
  // For another kind, including kKindFirebirdNoMsg, only nomeBanco is filled and the other fields
  // stay empty.
  if (c.nomeBanco == QLatin1String(kKindFirebird)) {
    const QString sec = QString::fromLatin1(kKindFirebird);
    c.usuario = ini.readString(sec, "User_Name");
    c.senha = ini.readString(sec, "Password");
    c.caminhoApp = ini.readString(sec, "CaminhoApp");
    c.database = ini.readString(sec, "DataBase");
    c.mixFiscal = ini.readString("SCRIPT", "MIXFISCAL");
  }
  return c;
}

// Unlike readConfigBanco, this reads the Firebird section whatever kind [BANCO] Nome selects. The
// braces fill FirebirdLogin by position, so their order must follow its fields.
FirebirdLogin readFirebirdLogin(const QString& folder) {
  const IniFile ini(file(folder, kConfigBanco));
  const QString sec = QString::fromLatin1(kKindFirebird);
  return {ini.readString(sec, "User_Name"), ini.readString(sec, "Password"), ini.readString(sec, "CaminhoApp")};
}

std::optional<DbxConnection> readDbxConnections(const QString& folder, const QString& section) {
  const QString path = file(folder, kDbxConnections);
  // Tested first so that a missing file can be told from a file that lacks the section or its
  // keys, which still yields a DbxConnection.
  if (!QFile::exists(path)) return std::nullopt;
  const IniFile ini(path);
  DbxConnection c;
  c.database = ini.readString(section, "Database");
  c.user = ini.readString(section, "User_Name");
  c.password = ini.readString(section, "Password");
  return c;
}

// The drive test comes first because "C:\Dados\VENDRINO.FDB" also contains a colon.
// "srv:C:\Dados\VENDRINO.FDB" fails it, since the pattern wants one letter before the first colon,
// and is returned unchanged. "VENDRINO.FDB" is joined to the folder; an empty value stays empty.
QString databaseLocation(const QString& value, const QString& folder) {
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
  if (drive.match(value).hasMatch()) return mapWindowsPath(value);
  if (!value.isEmpty() && !value.contains(u':') && QDir::isRelativePath(value)) return QDir(folder).filePath(value);
  return value;
}

QStringList connectionParameterValues(const QString& folder) {
  QStringList out;
  IniFile ini(file(folder, kDbxConnections));
  for (const QString& key : ini.readSection(QLatin1String(kDbxMain))) {
    QString v = ini.readString(QLatin1String(kDbxMain), key);
    // The mask has a fixed length, so it does not reveal how long the password is. An empty
    // password stays empty, which shows that none is set.
    if (key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 && !v.isEmpty())
      v = QStringLiteral("********");
    out << v;
  }
  return out;
}

// The empty computer makes databaseText return the path alone. That path is made absolute, so it
// does not depend on the working directory of the program that reads it.
FirebirdSettings embeddedDefaults(const QString& folder) {
  FirebirdSettings s;
  s.computador.clear();
  s.caminhoBanco = QDir(folder).absoluteFilePath(QStringLiteral("VENDRINO.FDB"));
  s.user = QStringLiteral("SYSDBA");
  s.place = QStringLiteral("Servidor");
  return s;
}

// The folder is created before the files are written into it. One settings object serves both
// connection files, so they name the same database.
void configureEmbedded(const QString& folder) {
  QDir().mkpath(folder);
  const FirebirdSettings s = embeddedDefaults(folder);
  writeConfigBancoFirebird(folder, s);
  writeDbxDrivers(folder);
  writeDbxConnections(folder, s);
}

}  // namespace vd::connfiles
