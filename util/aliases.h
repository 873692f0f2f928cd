#pragma once
// Our own alias registry in place of the old database engine's configuration: named aliases with their
// driver and parameter lines, kept in one INI file that every program of the installation reads
// ("Aliases.ini" in the program folder, or the file VENDRINO_ALIASES names). Plus the data-folder lookup
// through the "Admin" alias and the dated backup copy.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vd::util {

struct Alias {
  QString name;
  QString driver;                                   // "INTRBASE" or "STANDARD"
  std::vector<std::pair<QString, QString>> params;  // in the driver's order
};

class AliasRegistry {
 public:
  explicit AliasRegistry(QString path = defaultPath());
  static QString defaultPath();

  QStringList names() const;
  std::optional<Alias> find(const QString& name) const;  // ignores case
  void remove(const QString& name);
  void add(const Alias& alias);
  bool exists(const QString& name) const { return find(name).has_value(); }

 private:
  QString path_;
};

// The alias of a Firebird database ("SERVER NAME" = host, ':' and path, or the path alone).
Alias firebirdAlias(const QString& name, const QString& serverName);
Alias paradoxAlias(const QString& name, const QString& folder);

// The folder with a trailing separator (a backslash for Windows-style texts, else '/').
QString incluiBarra(const QString& folder);

struct AliasLookup {
  QString folder;
  bool error = false;  // the alias could not be read (ErroCaminho)
  QString message;     // a message for the user, empty when none
};

// Data folder of a lookup kind ("VENDRINOfb", "VENDRINOpdx", "VENDRINOfb_SemMSG") from an alias and the
// application-server folder.
AliasLookup caminhoDoAlias(const AliasRegistry& reg, const QString& aliasName, const QString& kind,
                           const QString& caminhoApp);

// "BCK" and the date code of the day (15/12/2026 -> "BCK20261512").
QString backupFolderName(const QDate& day);

struct BackupResult {
  QString folder;
  QStringList copied;
  bool skipped = false;  // the day's copy existed and the update asked
  QStringList inUse;     // database files left out because an engine may hold them open
};
// Copies the data folder's "*.db", "*.mb" and "*.FDB" files into the day's backup folder (see
// backupFolderName; under "Dravo/BACKUP" of the drive for the old install root). `manual`: asked for
// by the user, so an existing folder is copied into again. A "*.FDB" file is copied only while no engine
// holds it open (else it is listed in `inUse`); `withFirebirdFiles` false leaves them out altogether, as
// the Firebird update backs the database up with the server's own tool.
BackupResult backupCopy(const QString& dataFolder, const QDate& day, bool manual, bool withFirebirdFiles = true);

}  // namespace vd::util
