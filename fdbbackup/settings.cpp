/*
 * Moves the backup settings between "config.ini" and the Settings struct. readSettings gathers
 * them from three sources: the ini file, the Firebird login and the two database aliases.
 * writeSettings stores only the part that the window edits, while the automatic request and the
 * time of the last restore have their own writers, so saving the boxes does not touch them.
 */
#include "fdbbackup/settings.h"

#include <QDir>

#include "platform/core/inifile.h"
#include "shared/connfiles.h"
#include "util/aliases.h"

namespace vd::fdbbackup {

namespace {

const QString kBanco = QStringLiteral("BANCO");
// The order is that of the horas list, which readSettings fills and writeSettings reads by index:
// "Hora3" belongs to index 2.
const char* const kHoraKeys[] = {"Hora", "Hora2", "Hora3", "Hora4"};

QString configPath(const QString& folder) {
  return QDir(folder).filePath(QLatin1String(kConfigIni));
}

}  // namespace

// Takes the value of the alias's first parameter as the database path, so the order of the
// parameters counts. An unknown alias, or one without parameters, gives kInvalidAlias instead of
// an empty text.
QString aliasDatabasePath(const QString& aliasName) {
  const auto alias = util::AliasRegistry().find(aliasName);
  if (!alias || alias->params.empty()) return QLatin1String(kInvalidAlias);
  return alias->params.front().second;
}

Settings readSettings(const QString& programFolder) {
  const IniFile ini(configPath(programFolder));
  Settings s;
  s.binFolder = ini.readString(kBanco, QStringLiteral("Firebird"));
  for (const char* key : kHoraKeys) s.horas << ini.readString(kBanco, QLatin1String(key));
  s.destinosVendrino = {ini.readString(kBanco, QStringLiteral("DestinoAlt1")),
                        ini.readString(kBanco, QStringLiteral("DestinoAlt2"))};
  s.destinosBancos = {ini.readString(kBanco, QStringLiteral("DestinoAltB1")),
                      ini.readString(kBanco, QStringLiteral("DestinoAltB2"))};
  // Only the exact text "TRUE" turns the further folders on; a missing key or "true" leaves them
  // off.
  s.caminhoAlternativo = ini.readString(kBanco, QStringLiteral("CaminhoAlternativo")) == QLatin1String("TRUE");
  s.automatico = ini.readString(kBanco, QStringLiteral("Automatico"));
  s.ultimaRestauracao = ini.readString(QStringLiteral("RESTAURACAO"), QStringLiteral("UltimaRest"));
  // The Firebird section, whichever kind of database the installation is set to.
  const connfiles::FirebirdLogin login = connfiles::readFirebirdLogin(programFolder);
  s.usuario = login.user;
  s.senha = login.password;
  s.bancoVendrino = aliasDatabasePath(QStringLiteral("Admin"));
  s.bancoBancos = aliasDatabasePath(QStringLiteral("Bancos"));
  return s;
}

// The password is not written here, nor are the database paths, which come from the aliases. A
// list shorter than expected stores empty text for its missing entries.
void writeSettings(const QString& programFolder, const Settings& s) {
  IniFile ini(configPath(programFolder));
  ini.writeString(kBanco, QStringLiteral("Firebird"), s.binFolder);
  ini.writeString(kBanco, QStringLiteral("Usuario"), s.usuario);
  for (int i = 0; i < 4; ++i) ini.writeString(kBanco, QLatin1String(kHoraKeys[i]), s.horas.value(i));
  ini.writeString(kBanco, QStringLiteral("DestinoAltB1"), s.destinosBancos.value(0));
  ini.writeString(kBanco, QStringLiteral("DestinoAltB2"), s.destinosBancos.value(1));
  ini.writeString(kBanco, QStringLiteral("DestinoAlt1"), s.destinosVendrino.value(0));
  ini.writeString(kBanco, QStringLiteral("DestinoAlt2"), s.destinosVendrino.value(1));
  ini.writeString(kBanco, QStringLiteral("CaminhoAlternativo"),
                  s.caminhoAlternativo ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// Empties the value and leaves the key in place, which is enough because the request is tested
// with isEmpty.
void clearAutomatico(const QString& programFolder) {
  IniFile(configPath(programFolder)).writeString(kBanco, QStringLiteral("Automatico"), QString());
}

void writeUltimaRestauracao(const QString& programFolder, const QString& stamp) {
  IniFile(configPath(programFolder)).writeString(QStringLiteral("RESTAURACAO"), QStringLiteral("UltimaRest"), stamp);
}

}  // namespace vd::fdbbackup
