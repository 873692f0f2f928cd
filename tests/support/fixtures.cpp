#include "tests/support/fixtures.h"
#include "platform/core/paths.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <unistd.h>

namespace vd::test {

void ensureFirebirdLockFolder() {
  if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
  const QString dir = QDir::temp().filePath(QStringLiteral("vendrino-fblock-%1").arg(::getuid()));
  QDir().mkpath(dir);
  qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

TempProgramFolder::TempProgramFolder() : previous_(programFolder()) {
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary program folder");
  setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder() { setProgramFolder(previous_); }

QString TempProgramFolder::write(const QString& name, const QByteArray& bytes) const {
  const QString p = dir_.filePath(name);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + p.toStdString());
  return p;
}

TempFirebirdDatabase::TempFirebirdDatabase() {
  ensureFirebirdLockFolder();
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
  path_ = dir_.filePath(QStringLiteral("test.fdb"));
  createFirebirdDatabase(params());
}

TempFirebirdDatabase::TempFirebirdDatabase(const QString& templateFile) {
  ensureFirebirdLockFolder();
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
  path_ = dir_.filePath(QStringLiteral("test.fdb"));
  if (!QFile::copy(templateFile, path_)) throw std::runtime_error("cannot copy " + templateFile.toStdString());
  QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

FirebirdParams TempFirebirdDatabase::params() const {
  FirebirdParams p;
  p.database = path_;
  return p;
}

std::shared_ptr<Connection> TempFirebirdDatabase::connect() const { return openFirebird(params()); }

TempLocalDataFolder::TempLocalDataFolder() {
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

std::shared_ptr<Connection> TempLocalDataFolder::connect() const { return openLocal(dir_.path()); }

}  // namespace vd::test
