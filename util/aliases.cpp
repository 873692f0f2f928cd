/*
 * Keeps named database connections in an ini file, works out the data folder behind a name and
 * makes dated backup copies. An alias is an entry in the section "Aliases", holding its driver,
 * plus a section of its own for the parameters. The registry methods open the file anew on each
 * call, so no alias is cached. caminhoDoAlias depends on the registry, while backupCopy works from
 * a folder it is given.
 */
#include "util/aliases.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/data/connection.h"
#include "shared/connfiles.h"

namespace vd::util {

namespace {
const QString kDrivers = QStringLiteral("Aliases");
}

AliasRegistry::AliasRegistry(QString path) : path_(std::move(path)) {}

QString AliasRegistry::defaultPath() {
  const QByteArray env = qgetenv("VENDRINO_ALIASES");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return vd::programFile(QStringLiteral("Aliases.ini"));
}

QStringList AliasRegistry::names() const {
  return IniFile(path_).readSection(kDrivers);
}

// Case is ignored in the search, but the stored spelling is returned and is used to find the
// parameter section.
std::optional<Alias> AliasRegistry::find(const QString& name) const {
  IniFile ini(path_);
  for (const QString& n : ini.readSection(kDrivers)) {
    if (n.compare(name, Qt::CaseInsensitive) != 0) continue;
    Alias a;
    a.name = n;
    a.driver = ini.readString(kDrivers, n);
    const QString sec = QStringLiteral("Alias ") + n;
    for (const QString& key : ini.readSection(sec)) a.params.emplace_back(key, ini.readString(sec, key));
    return a;
  }
  return std::nullopt;
}

void AliasRegistry::remove(const QString& name) {
  IniFile ini(path_);
  for (const QString& n : ini.readSection(kDrivers))
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      ini.deleteKey(kDrivers, n);
      ini.eraseSection(QStringLiteral("Alias ") + n);
    }
}

void AliasRegistry::add(const Alias& alias) {
  // Clears parameters the new alias no longer has and an entry spelled in another case, before the
  // file is opened for writing.
  remove(alias.name);
  IniFile ini(path_);
  const QString sec = QStringLiteral("Alias ") + alias.name;
  for (const auto& [k, v] : alias.params) ini.writeString(sec, k, v);
  ini.writeString(kDrivers, alias.name, alias.driver);
}

// SERVER NAME must stay first: caminhoDoAlias reads the first parameter alone.
Alias firebirdAlias(const QString& name, const QString& serverName) {
  return {name,
          QStringLiteral("INTRBASE"),
          {{QStringLiteral("SERVER NAME"), serverName},
           {QStringLiteral("USER NAME"), QStringLiteral("SYSDBA")},
           {QStringLiteral("COMMIT RETAIN"), QStringLiteral("TRUE")},
           {QStringLiteral("SQLQRYMODE"), QStringLiteral("SERVER")}}};
}

Alias paradoxAlias(const QString& name, const QString& folder) {
  return {name, QStringLiteral("STANDARD"), {{QStringLiteral("PATH"), folder}}};
}

// A backslash or a drive letter marks a Windows path: "C:\Dados" gets "\", while "/srv/dados" gets
// "/".
QString incluiBarra(const QString& folder) {
  if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) return folder;
  const bool windows = folder.contains(QLatin1Char('\\')) || (folder.size() >= 2 && folder[1] == QLatin1Char(':'));
  return folder + (windows ? QLatin1Char('\\') : QLatin1Char('/'));
}

static bool folderExists(const QString& f) {
  return QFileInfo(vd::mapWindowsPath(f)).isDir();
}

// Sets error when the alias is unknown or has no parameters, and message when a folder that had to
// exist wasn't found. A folder taken from PATH, a local path or a localhost value is returned
// without testing that it exists.
AliasLookup caminhoDoAlias(const AliasRegistry& reg, const QString& aliasName, const QString& kind,
                           const QString& caminhoApp) {
  AliasLookup r;
  const auto alias = reg.find(aliasName);
  if (!alias || alias->params.empty()) {
    r.error = true;
    return r;
  }
  if (kind == QLatin1String(connfiles::kKindFirebird) && !caminhoApp.isEmpty()) {
    if (folderExists(caminhoApp))
      r.folder = incluiBarra(caminhoApp);
    else
      r.message = QStringLiteral(
          "Não foi possível encontrar o diretório do servidor de aplicativos, por favor "
          "verifique as configurações!");
    return r;
  }
  const auto& [key, value] = alias->params.front();
  if (key.left(4).toUpper() == QLatin1String("PATH")) {
    r.folder = value;
    return r;
  }
  // A database alias: the value names the database file "VENDRINO.FDB"; its folder is wanted.
  const QString v = value.left(std::max<qsizetype>(0, value.size() - 12));
  if (v.startsWith(QLatin1Char('/'))) {
    r.folder = v;  // the embedded engine on this computer: a local path without a host
    return r;
  }
  // The host and its separator, ten characters, are dropped: "localhost:C:\Dados\" gives
  // "C:\Dados\".
  if (v.left(9) == QLatin1String("localhost")) {
    r.folder = v.mid(10);
    return r;
  }
  // Two guesses at the network share: "SRV:C:\Dados\" gives first "\\SRV\C\Dados\", with the drive
  // as share name, and second "\\SRV\Dados\", without it. collecting is off between the first and
  // the second colon, which keeps the drive letter out of second.
  QString first = QStringLiteral("\\\\"), second = QStringLiteral("\\\\");
  bool collecting = true;
  for (QChar ch : v) {
    if (ch != QLatin1Char(':')) {
      first += ch;
      if (collecting) second += ch;
    } else if (collecting) {
      first += QLatin1Char('\\');
      collecting = false;
    } else {
      collecting = true;
    }
  }
  // The guess with the drive wins when both exist. kKindFirebirdNoMsg gets it even when neither
  // does, in place of a message.
  if (folderExists(first))
    r.folder = first;
  else if (folderExists(second))
    r.folder = second;
  else if (kind == QLatin1String(connfiles::kKindFirebirdNoMsg))
    r.folder = first;
  else
    r.message =
        QStringLiteral("Não foi possível encontrar o Diretório do arquivo VENDRINO.FDB nas configurações do BDE!");
  return r;
}

// The order is year, day, month: 5 March 2024 has the digits "05032024" and gives "BCK20240503",
// so names don't sort by date within a year.
QString backupFolderName(const QDate& day) {
  const QString digits = day.toString(QStringLiteral("ddMMyyyy"));
  return QStringLiteral("BCK") + digits.right(4) + digits.left(4);
}

namespace {

// A database file may be copied as a file only while no engine has it open. The engine keeps an exclusive
// lock on every database it has open, so taking that lock proves the file unused, and holding it during the
// copy keeps any engine from opening it meanwhile. A share of another machine does not show that machine's
// locks here, so a database on a network file system is never taken as unused.
class ExclusiveUse {
 public:
  explicit ExclusiveUse(const QString& path) {
    if (isOnNetworkFilesystem(path)) return;
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would hold
    // the lock beyond the close here.
    fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) held_ = true;
  }
  ~ExclusiveUse() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor and release the lock while the other object still
  // counts on it.
  ExclusiveUse(const ExclusiveUse&) = delete;
  ExclusiveUse& operator=(const ExclusiveUse&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace

BackupResult backupCopy(const QString& dataFolder, const QDate& day, bool manual, bool withFirebirdFiles) {
  BackupResult r;
  const QString data = vd::mapWindowsPath(incluiBarra(dataFolder));
  QString base = data;
  const QString win = incluiBarra(dataFolder);
  // Data in "C:\Dravo\Dados" is backed up under "C:\Dravo\BACKUP"; otherwise the dated folder goes
  // inside the data folder itself.
  if (win.size() >= 8 && win.mid(3, 5) == QLatin1String("Dravo"))
    base = vd::mapWindowsPath(win.left(3) + QStringLiteral("Dravo\\BACKUP"));
  r.folder = QDir(base).filePath(backupFolderName(day));
  QDir dir(r.folder);
  // An existing folder marks the day as done: an automatic run stops here, while a manual one
  // copies over what is there.
  if (dir.exists()) {
    if (!manual) {
      r.skipped = true;
      return r;
    }
    QFile::remove(dir.filePath(QStringLiteral("RUVIROZOR.bck")));
  } else {
    QDir().mkpath(r.folder);
  }
  QDir src(data);
  QStringList files;
  QStringList patterns = {QStringLiteral("*.db"), QStringLiteral("*.mb")};
  if (withFirebirdFiles) patterns << QStringLiteral("*.FDB");
  for (const QString& pattern : patterns)
    for (const QString& f : src.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
      if (!files.contains(f)) files << f;
  for (const QString& f : files) {
    const QString source = src.filePath(f);
    // Lives until the end of the iteration, so the lock covers both the copy and the rename; for
    // other file types it stays empty.
    std::optional<ExclusiveUse> database;
    if (f.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive)) {
      database.emplace(source);
      if (!database->held()) {
        r.inUse << f;
        continue;
      }
    }
    const QString target = dir.filePath(f);
    const QString tmp = target + QStringLiteral(".tmp");
    // QFile::copy and QFile::rename refuse an existing target, so a leftover .tmp is removed here
    // and the older copy just before the rename below.
    QFile::remove(tmp);
    // Through a temporary name, so that a copy cut short never replaces a good older one.
    if (QFile::copy(source, tmp)) {
      QFile::remove(target);
      if (QFile::rename(tmp, target)) r.copied << f;
    } else {
      QFile::remove(tmp);
    }
  }
  return r;
}

}  // namespace vd::util
