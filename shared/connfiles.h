#pragma once
// The connection files of an installation folder: "ConfigBanco.ini" (which database kind and where),
// "dbxconnections.ini" and "dbxdrivers.ini" (the Firebird connection and driver settings). All three are
// updated key by key in Windows-1252 so that the other programs of the suite keep reading them. Every
// program reads and writes them through this file alone.
#include <QString>
#include <QStringList>
#include <optional>

namespace vd::connfiles {

// The connection name of the Firebird kind: [BANCO] Nome of "ConfigBanco.ini" and that file's section.
inline constexpr const char* kKindFirebird = "VENDRINOfb";
inline constexpr const char* kKindParadox = "VENDRINOpdx";
inline constexpr const char* kKindFirebirdNoMsg = "VENDRINOfb_SemMSG";

inline constexpr const char* kConfigBanco = "ConfigBanco.ini";
inline constexpr const char* kDbxConnections = "dbxconnections.ini";
inline constexpr const char* kDbxDrivers = "dbxdrivers.ini";
// util's own settings (the driver-default administrator password lives here, not in the code).
inline constexpr const char* kUtilSettings = "Util.ini";

struct FirebirdSettings {
  QString computador;    // server computer; empty for the embedded engine on this computer
  QString caminhoBanco;  // database file as seen on the server
  QString user;
  QString password;
  QString place;  // "Servidor", "Estação" or empty (then not written)
  bool aliasBoxShown = false;
  QString aliasName;   // written as [Alias] Name only while the alias box is shown
  QString caminhoApp;  // application-server folder
};

struct ParadoxSettings {
  QString caminho;
  QString netDir;
  QString place;
  bool aliasBoxShown = false;
  QString aliasName;
  QString memoria;            // "1024" .. "32768" or empty
  QString sharedMemLocation;  // empty or one of the list entries
};

// What util's start reads from "ConfigBanco.ini".
struct UtilConfig {
  QString nomeBanco;
  QString usuario;
  QString senha;
  QString caminhoApp;
  QString mixFiscal;
  QString database;  // [VENDRINOfb] DataBase
};

// Computador, ":" and the path; the path alone for the embedded engine (no computer).
QString databaseText(const QString& computador, const QString& caminhoBanco);

// Writes the Firebird keys of "ConfigBanco.ini" in the order the readers expect.
void writeConfigBancoFirebird(const QString& folder, const FirebirdSettings& s);
void writeConfigBancoParadox(const QString& folder, const ParadoxSettings& s);
// Writes section [VENDRINO] of "dbxconnections.ini".
void writeDbxConnections(const QString& folder, const FirebirdSettings& s);
// Writes "dbxdrivers.ini"; the administrator password comes from util's settings.
void writeDbxDrivers(const QString& folder);

// The driver-default administrator password for "dbxdrivers.ini": [DBXDRIVERS] Password of "Util.ini"
// in the folder, "tollbrick" when not set.
QString driverAdminPassword(const QString& folder);

// Reads "ConfigBanco.ini" as util's start does; keys of the Firebird sections only for "VENDRINOfb".
// `previousKind` is kept when [BANCO] Nome is missing.
UtilConfig readConfigBanco(const QString& folder, const QString& previousKind = {});

// The Firebird user and password of "ConfigBanco.ini" (section "VENDRINOfb"), empty when missing.
struct FirebirdLogin {
  QString user;
  QString password;
  QString caminhoApp;
};
FirebirdLogin readFirebirdLogin(const QString& folder);

// The sections of "dbxconnections.ini": the main database and the banks' database.
inline constexpr const char* kDbxMain = "VENDRINO";
inline constexpr const char* kDbxBanks = "VendrinoBancos";

struct DbxConnection {
  QString database;  // as written in the file
  QString user;
  QString password;
};
// One section of "dbxconnections.ini"; nullopt when the file is missing.
std::optional<DbxConnection> readDbxConnections(const QString& folder, const QString& section = kDbxMain);

// Where a database named in the connection files lies, for this computer: a Windows drive path is mapped,
// a bare relative name is in the installation folder, "host:path" goes to a server as written.
QString databaseLocation(const QString& value, const QString& folder);

// The value part of each parameter line, passwords masked, for showing to the user.
QStringList connectionParameterValues(const QString& folder);

// Settings of the embedded default: the database "VENDRINO.FDB" in the installation folder, no computer,
// user "SYSDBA" (embedded access needs no password), place "Servidor".
FirebirdSettings embeddedDefaults(const QString& folder);

// Writes all three files for the embedded default of an installation folder.
void configureEmbedded(const QString& folder);

}  // namespace vd::connfiles
