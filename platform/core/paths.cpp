/*
 * Finds the program's folder, resolves names and Windows-style paths against it, and replaces
 * files whole. A folder given to setProgramFolder wins over the environment variable, which wins
 * over the application's directory; the current directory serves when there is no
 * QCoreApplication. The chosen folder is shared by the whole process, so it has to be set before
 * paths are built.
 */
#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace vd {
namespace {
QString& folderSlot() {
  static QString f;
  return f;
}
QString clean(const QString& p) {
  return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
}
}  // namespace

QString programFolder() {
  if (!folderSlot().isEmpty()) return folderSlot();
  QString env = qEnvironmentVariable("VENDRINO_HOME");
  if (!env.isEmpty()) return clean(env);
  if (QCoreApplication::instance()) return clean(QCoreApplication::applicationDirPath());
  return clean(QDir::currentPath());
}

void setProgramFolder(const QString& folder) {
  // An empty folder clears the choice and brings back the environment and default lookup.
  folderSlot() = folder.isEmpty() ? QString() : clean(folder);
}

void takeProgramFolderOption(QStringList& args) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i].startsWith(QLatin1String("--pasta="))) {
      setProgramFolder(args[i].mid(8));
      args.removeAt(i);
      // Leaves at once, so a second such option stays in args.
      return;
    }
  }
}

QString programFile(const QString& name) {
  return programFolder() + u'/' + name;
}

QString mapWindowsPath(const QString& path) {
  QString p = path.trimmed();
  p.replace(u'\\', u'/');
  // With a drive letter, "c:\dados\a.ini" becomes "C/dados/a.ini" under the drives root. The
  // letter is made upper case so both spellings reach one folder on a case-sensitive disk.
  if (p.size() >= 2 && p[1] == u':' && p[0].isLetter()) {
    QString root = qEnvironmentVariable("VENDRINO_DRIVES");
    if (root.isEmpty()) root = programFolder() + QStringLiteral("/drives");
    QString rest = p.mid(2);
    while (rest.startsWith(u'/')) rest.remove(0, 1);
    return QDir::cleanPath(root + u'/' + p[0].toUpper() + (rest.isEmpty() ? QString() : u'/' + rest));
  }
  if (!p.isEmpty() && QFileInfo(p).isRelative()) return QDir::cleanPath(programFolder() + u'/' + p);
  return p;
}

void writeFileAtomic(const QString& path, const QByteArray& bytes, FileAccess access) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    throw std::runtime_error(("Não foi possível gravar " + path + ": " + f.errorString()).toStdString());
  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // Access is narrowed before the first byte is written, so the contents are not exposed under
  // wider permissions.
  const bool restricted = access == FileAccess::Owner ? f.setPermissions(owner)
                          : access == FileAccess::Group
                              ? f.setPermissions(owner | QFileDevice::ReadGroup | QFileDevice::WriteGroup)
                              : true;
  if (!restricted)
    throw std::runtime_error(("Não foi possível restringir o acesso a " + path + ": " + f.errorString()).toStdString());
  // Until commit succeeds the bytes are in a temporary file and the old file stays as it was.
  if (f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error(("Não foi possível gravar " + path + ": " + f.errorString()).toStdString());
}

void replaceFile(const QString& path, const QByteArray& bytes) {
  // The temporary file sits beside the target so that rename stays within one folder.
  const QString temporary = path + QStringLiteral(".novo");
  QFile f(temporary);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
    const QString reason = f.errorString();
    f.remove();
    throw std::runtime_error(("Não foi possível gravar " + path + ": " + reason).toStdString());
  }
  f.close();
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
    // errno is read before the removal, which could change it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(temporary);
    throw std::runtime_error(("Não foi possível gravar " + path + ": " + reason).toStdString());
  }
}

}  // namespace vd
