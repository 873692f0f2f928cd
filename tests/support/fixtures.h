#pragma once
// Temporary places for tests: a program folder, an embedded Firebird database file and a local
// engine data folder, each removed with its fixture.
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/data/connection.h"

namespace vd::test {

// Points FIREBIRD_LOCK at a per-user folder when the environment leaves it unset; call before the
// first Firebird use (the fixtures below do).
void ensureFirebirdLockFolder();

// A fresh program folder, made current through setProgramFolder; the previous one comes back after.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  // Writes a file in the folder (bytes as given) and returns its path.
  QString write(const QString& name, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// An empty embedded Firebird database (dialect 3, page size 4096, WIN1252) in a temporary folder,
// or a copy of a template database file.
class TempFirebirdDatabase {
 public:
  TempFirebirdDatabase();
  explicit TempFirebirdDatabase(const QString& templateFile);
  QString path() const { return path_; }
  FirebirdParams params() const;
  std::shared_ptr<Connection> connect() const;

 private:
  QTemporaryDir dir_;
  QString path_;
};

// A database file with the suite's whole schema and seed rows, as util's update leaves a new
// installation. It is made once per build folder by running util, shared by every test process (a lock
// file orders them) and made again when util changes. Never write to it: open a copy, e.g.
// TempFirebirdDatabase(fullSchemaTemplate()). Test binaries using it call vd_use_full_schema(target) in
// CMake. Throws std::runtime_error when util is not part of the build or its update fails.
QString fullSchemaTemplate();

// An empty data folder of the local engine.
class TempLocalDataFolder {
 public:
  TempLocalDataFolder();
  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  std::shared_ptr<Connection> connect() const;

 private:
  QTemporaryDir dir_;
};

}  // namespace vd::test
