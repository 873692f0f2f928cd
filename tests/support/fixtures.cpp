/*
 * Gives tests throwaway places to work in, each fixture owning a temporary folder that is deleted
 * with it. An empty Firebird database is made once, kept in a per-user folder and copied by each
 * fixture that names no other template, so each works on a file of its own.
 */
#include "tests/support/fixtures.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <stdexcept>

#include "platform/core/paths.h"

namespace vd::test {

// Works through the process environment, so a second call finds the variable set and only makes
// sure the folder exists.
void ensureFirebirdLockFolder() {
  if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));
    return;
  }
  const QString dir = QDir::temp().filePath(QStringLiteral("vendrino-fblock-%1").arg(::getuid()));
  QDir().mkpath(dir);
  qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

TempProgramFolder::TempProgramFolder() : previous_(programFolder()) {
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary program folder");
  setProgramFolder(dir_.path());
}

// dir_ is deleted after this body, so the program folder is switched back first. Nested fixtures
// must end in reverse order to restore the right one.
TempProgramFolder::~TempProgramFolder() {
  setProgramFolder(previous_);
}

QString TempProgramFolder::write(const QString& name, const QByteArray& bytes) const {
  const QString p = dir_.filePath(name);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + p.toStdString());
  return p;
}

namespace {
// Creating a database takes the engine about a second; one empty database is kept per user in the
// temporary folder (made once, published by rename) and every fixture copies it.
QString emptyTemplate() {
  ensureFirebirdLockFolder();
  static QString path;
  if (!path.isEmpty()) return path;
  const QString dir = QDir::temp().filePath(QStringLiteral("vendrino-fbtemplate-%1").arg(::getuid()));
  QDir().mkpath(dir);
  const QString target = QDir(dir).filePath(QStringLiteral("empty-ods12-4096-win1252.fdb"));
  if (!QFileInfo(target).isFile() || QFileInfo(target).size() == 0) {
    FirebirdParams p;
    // The process id keeps parallel test processes from building the same file; the rename then
    // puts a finished one in place.
    p.database = QDir(dir).filePath(QStringLiteral("making-%1.fdb").arg(::getpid()));
    QFile::remove(p.database);
    createFirebirdDatabase(p);
    p.forcedWrites = false;  // test files need no flush to disk after every write
    // The connection is dropped at once so that it is gone before the file is renamed.
    openFirebird(p).reset();
    if (::rename(QFile::encodeName(p.database).constData(), QFile::encodeName(target).constData()) != 0)
      QFile::remove(p.database);
  }
  path = target;
  return path;
}
}  // namespace

TempFirebirdDatabase::TempFirebirdDatabase() : TempFirebirdDatabase(emptyTemplate()) {}

TempFirebirdDatabase::TempFirebirdDatabase(const QString& templateFile) {
  // Needed here too, since a caller's own template doesn't pass through emptyTemplate().
  ensureFirebirdLockFolder();
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
  path_ = dir_.filePath(QStringLiteral("test.fdb"));
  if (!QFile::copy(templateFile, path_)) throw std::runtime_error("cannot copy " + templateFile.toStdString());
  // QFile::copy carries over the template's permissions, so a read-only template would give a
  // database that can't be written.
  QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

FirebirdParams TempFirebirdDatabase::params() const {
  FirebirdParams p;
  p.database = path_;
  return p;
}

// Each call opens a connection; release it before the fixture ends, as the database file is
// deleted then.
std::shared_ptr<Connection> TempFirebirdDatabase::connect() const {
  return openFirebird(params());
}

TempLocalDataFolder::TempLocalDataFolder() {
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

std::shared_ptr<Connection> TempLocalDataFolder::connect() const {
  return openLocal(dir_.path());
}

}  // namespace vd::test
