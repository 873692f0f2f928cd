#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <stdexcept>

#include "tests/support/fixtures.h"

namespace vd::test {

namespace {

#ifdef VD_UTIL_EXE
// Runs util with the arguments; throws with the tail of its output when it fails.
void runUtil(const QString& exe, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Everything util writes stays inside the folder given by --pasta.
  env.remove(QStringLiteral("VENDRINO_ALIASES"));
  env.remove(QStringLiteral("VENDRINO_HOME"));
  env.remove(QStringLiteral("VENDRINO_DRIVES"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(exe, args);
  if (!p.waitForStarted(-1)) throw std::runtime_error("cannot start " + exe.toStdString());
  p.waitForFinished(-1);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    const QString out = QString::fromUtf8(p.readAll());
    throw std::runtime_error(QStringLiteral("util %1 failed (exit %2):\n%3")
                                 .arg(args.join(u' '))
                                 .arg(p.exitCode())
                                 .arg(out.right(4000))
                                 .toStdString());
  }
}

// Builds the template at `target` through a private folder, published by rename so that a reader never
// sees a half-made file.
void makeTemplate(const QDir& dir, const QString& exe, const QString& target) {
  const QString work = dir.filePath(QStringLiteral("making-%1").arg(::getpid()));
  QDir(work).removeRecursively();
  if (!QDir().mkpath(work)) throw std::runtime_error("cannot create " + work.toStdString());
  const QString folderArg = QStringLiteral("--pasta=") + work;
  try {
    runUtil(exe, {folderArg, QStringLiteral("--configurar-embutido")});
    const QString db = QDir(work).filePath(QStringLiteral("VENDRINO.FDB"));
    {
      // Test copies need no flush to disk at every commit; the engine behaves the same otherwise.
      FirebirdParams p;
      p.database = db;
      p.forcedWrites = false;
      openFirebird(p).reset();
    }
    runUtil(exe, {folderArg, QStringLiteral("--atualizar")});
    if (::rename(QFile::encodeName(db).constData(), QFile::encodeName(target).constData()) != 0)
      throw std::runtime_error("cannot publish " + target.toStdString());
  } catch (...) {
    QDir(work).removeRecursively();
    throw;
  }
  QDir(work).removeRecursively();
}
#endif

}  // namespace

QString fullSchemaTemplate() {
#ifndef VD_UTIL_EXE
  throw std::runtime_error("util is not part of this build: the whole-schema template cannot be made");
#else
  static QString made;
  if (!made.isEmpty()) return made;
  ensureFirebirdLockFolder();
  const QString exe = QStringLiteral(VD_UTIL_EXE);
  const QFileInfo exeInfo(exe);
  if (!exeInfo.isFile()) throw std::runtime_error(exe.toStdString() + " is not built");
  // A rebuilt util may build another schema: its size and time name the template.
  const QByteArray stamp =
      QByteArray::number(exeInfo.size()) + ':' + QByteArray::number(exeInfo.lastModified().toMSecsSinceEpoch());
  const QString key = QString::fromLatin1(QCryptographicHash::hash(stamp, QCryptographicHash::Sha1).toHex().left(16));

  QDir dir(QStringLiteral(VD_TEST_TEMPLATE_DIR));
  if (!dir.mkpath(QStringLiteral("."))) throw std::runtime_error("cannot create " + dir.path().toStdString());
  const QString target = dir.filePath(QStringLiteral("full-schema-%1.fdb").arg(key));
  if (!QFileInfo(target).isFile()) {
    // Parallel test processes wait here for the one that makes it. The lock counts as stale only when
    // its holder has died, however long the update takes.
    QLockFile lock(dir.filePath(QStringLiteral("full-schema.lock")));
    lock.setStaleLockTime(0);
    if (!lock.lock()) throw std::runtime_error("cannot lock " + dir.path().toStdString());
    if (!QFileInfo(target).isFile()) {
      for (const QString& old : dir.entryList({QStringLiteral("full-schema-*.fdb")}, QDir::Files))
        QFile::remove(dir.filePath(old));  // made by an earlier util
      makeTemplate(dir, exe, target);
    }
  }
  made = target;
  return made;
#endif
}

}  // namespace vd::test
