#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>

#include "platform/core/process.h"
#include "platform/core/singleinstance.h"
#include "platform/core/terminationsignals.h"

namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char arg0[] = "test_process";
  static char* argv[] = {arg0, nullptr};
  static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

TEST(Process, RunsWithArgumentsAndWaits) {
  QTemporaryDir dir;
  // The argument holds shell syntax: it must reach the program as one literal argument.
  const QString out = dir.filePath("out.txt");
  auto r =
      vd::runAndWait("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"; exit 3", "sh", "a; touch pwned", out}, dir.path());
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 3);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("a; touch pwned"));
  EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

TEST(Process, MissingProgramDoesNotStart) {
  auto r = vd::runAndWait("/nonexistent/FdbBackup.exe", {"True"});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_FALSE(vd::startDetached("/nonexistent/x", {}));
}

// Points the runtime and temporary folders at fresh ones for one test and puts them back after.
class SocketFolders {
 public:
  SocketFolders() : oldRuntime_(qgetenv("XDG_RUNTIME_DIR")), oldTmp_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    qunsetenv("XDG_RUNTIME_DIR");
  }
  ~SocketFolders() {
    restore("XDG_RUNTIME_DIR", oldRuntime_);
    restore("TMPDIR", oldTmp_);
  }
  QString tmp() const { return tmp_.path(); }
  QString ownFolder() const { return tmp_.path() + "/vendrino-" + QString::number(::getuid()); }

 private:
  static void restore(const char* name, const QByteArray& value) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  QByteArray oldRuntime_, oldTmp_;
  QTemporaryDir tmp_;
};

int modeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward) {
  app();
  SocketFolders folders;
  QTemporaryDir runtime;
  ASSERT_TRUE(
      QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  const QString name = QStringLiteral("test-%1").arg(QCoreApplication::applicationPid());
  vd::SingleInstance first(name);
  EXPECT_TRUE(first.serverName().startsWith(runtime.path() + "/")) << first.serverName().toStdString();
  ASSERT_TRUE(first.tryBecomeFirst());
  int raised = 0;
  QObject::connect(&first, &vd::SingleInstance::activationRequested, [&] { ++raised; });

  vd::SingleInstance second(name);
  EXPECT_FALSE(second.tryBecomeFirst());
  for (int i = 0; i < 1000 && raised == 0; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  EXPECT_EQ(raised, 1);

  vd::SingleInstance other(name + "-other");
  EXPECT_TRUE(other.tryBecomeFirst());
}

// Without a runtime folder (or with one open to others) the socket goes to a folder of the user's own in
// the temporary folder, made closed to everyone else.
TEST(SingleInstance, WithoutARuntimeFolderMakesAClosedOneOfItsOwn) {
  app();
  SocketFolders folders;
  QTemporaryDir openRuntime;
  ASSERT_TRUE(QFile::setPermissions(openRuntime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                            QFileDevice::WriteOther | QFileDevice::ExeOther));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(openRuntime.path()));
  vd::SingleInstance first(QStringLiteral("test-own-folder"));
  EXPECT_EQ(QFileInfo(first.serverName()).path(), folders.ownFolder());
  EXPECT_EQ(modeOf(folders.ownFolder()), 0700);
  ASSERT_TRUE(first.tryBecomeFirst());
  EXPECT_FALSE(vd::SingleInstance(QStringLiteral("test-own-folder")).tryBecomeFirst());
}

// Another local user who made the folder first, or opened it, and listens there cannot stop the program
// from starting: the program runs unguarded and never talks to that socket.
TEST(SingleInstance, AFolderOthersCanWriteIsNotTrusted) {
  app();
  SocketFolders folders;
  QString path;
  {
    vd::SingleInstance trusted(QStringLiteral("test-squatted"));
    path = trusted.serverName();
  }
  ASSERT_FALSE(path.isEmpty());
  QLocalServer squatter;
  squatter.setSocketOptions(QLocalServer::WorldAccessOption);
  ASSERT_TRUE(squatter.listen(path));
  ASSERT_TRUE(QFile::setPermissions(folders.ownFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                                             QFileDevice::ExeOther));
  vd::SingleInstance victim(QStringLiteral("test-squatted"));
  EXPECT_TRUE(victim.serverName().isEmpty());
  EXPECT_TRUE(victim.tryBecomeFirst());
  QCoreApplication::processEvents();
  EXPECT_FALSE(squatter.hasPendingConnections());
  EXPECT_TRUE(QFile::exists(path));  // nothing removed in a folder the program does not trust
}

// A real SIGTERM and SIGINT, raised while no event loop runs, reach the program through its event loop.
TEST(TerminationSignals, ArriveThroughTheEventLoop) {
  app();
  for (int sig : {SIGTERM, SIGINT}) {
    vd::TerminationSignals watcher;
    QList<int> seen;
    QEventLoop loop;
    QObject::connect(&watcher, &vd::TerminationSignals::terminationRequested, &loop, [&](int s) {
      seen << s;
      loop.quit();
    });
    ASSERT_EQ(::raise(sig), 0);  // the process goes on: the handler only queues it
    loop.exec();
    EXPECT_EQ(seen, QList<int>{sig});
  }
}

}  // namespace
