// FdbBackup's settings: "config.ini" in the program folder ([BANCO], [RESTAURACAO]), the database user
// and password of "ConfigBanco.ini" and the database paths of the aliases "Admin" and "Bancos".
#pragma once

#include <QString>
#include <QStringList>

namespace vd::fdbbackup {

struct Settings {
  QString binFolder;                // [BANCO] Firebird
  QString usuario;                  // ConfigBanco.ini [VENDRINOfb] User_Name
  QString senha;                    // ConfigBanco.ini [VENDRINOfb] Password; never written by FdbBackup
  QStringList horas;                // [BANCO] Hora, Hora2, Hora3, Hora4 ("  :  " for an empty box)
  QStringList destinosVendrino;     // [BANCO] DestinoAlt1, DestinoAlt2
  QStringList destinosBancos;       // [BANCO] DestinoAltB1, DestinoAltB2
  bool caminhoAlternativo = false;  // [BANCO] CaminhoAlternativo, only the exact "TRUE"
  QString automatico;               // [BANCO] Automatico, written by util before an update
  QString ultimaRestauracao;        // [RESTAURACAO] UltimaRest
  QString bancoVendrino;            // the "Admin" alias's database ("Alias invalido" when missing)
  QString bancoBancos;              // the "Bancos" alias's database
};

inline constexpr const char* kConfigIni = "config.ini";
inline constexpr const char* kInvalidAlias = "Alias invalido";

Settings readSettings(const QString& programFolder);
// Writes what the window's boxes hold ([BANCO] keys; the password is never written).
void writeSettings(const QString& programFolder, const Settings& s);
// Empties [BANCO] Automatico once the automatic backup it asked for has been acted on.
void clearAutomatico(const QString& programFolder);
void writeUltimaRestauracao(const QString& programFolder, const QString& stamp);

// The database path of an alias: the value of its first parameter ("SERVER NAME" or "PATH").
QString aliasDatabasePath(const QString& aliasName);

}  // namespace vd::fdbbackup
