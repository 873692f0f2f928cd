// Firebird over TCP with an SRP user: a private server instance on 127.0.0.1, started per
// connection the way inetd starts it, with its own configuration and security database.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/data/connection.h"
#include "platform/data/table.h"
#include "tests/support/fixtures.h"

extern char** environ;

using namespace vd;

namespace {

const char* const kServer = "/usr/sbin/firebird";
const char* const kLibRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const kSecurityDb = "/var/lib/firebird/3.0/system/security3.fdb";

class LocalServer {
 public:
  bool start(QString* why) {
    if (!QFile::exists(kServer) || !QFile::exists(kSecurityDb)) {
      *why = "firebird3.0-server is not installed";
      return false;
    }
    const QString root = dir_.path();
    QDir().mkpath(root + "/lock");
    QFile::link(QString(kLibRoot) + "/plugins", root + "/plugins");
    QFile::link(QString(kLibRoot) + "/firebird.msg", root + "/firebird.msg");
    QFile::copy(QString(kLibRoot) + "/plugins.conf", root + "/plugins.conf");
    QFile::copy(kSecurityDb, root + "/security3.fdb");
    QFile::setPermissions(root + "/security3.fdb", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    write("firebird.conf", "RemoteBindAddress = 127.0.0.1\nSecurityDatabase = " + root +
                               "/security3.fdb\nAuthServer = Srp\nUserManager = Srp\nServerMode = Classic\n");
    write("databases.conf", "security.db = " + root + "/security3.fdb\n{\n  RemoteAccess = false\n}\n");
    password_ = QString::number(QRandomGenerator::system()->generate64(), 36);
    write("user.sql", "CONNECT '" + root + "/security3.fdb' USER SYSDBA;\nCREATE USER VDTEST PASSWORD '" + password_ +
                          "' USING PLUGIN Srp;\nGRANT CREATE DATABASE TO USER VDTEST;\nCOMMIT;\n");
    QProcess isql;
    isql.setProcessEnvironment(environment());
    isql.start("isql-fb", {"-q", "-i", root + "/user.sql"});
    if (!isql.waitForFinished(120000) || isql.exitCode() != 0) {
      *why = "cannot create the server user: " + QString::fromUtf8(isql.readAllStandardError());
      return false;
    }
    QFile::remove(root + "/user.sql");

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      *why = "cannot listen on 127.0.0.1";
      return false;
    }
    port_ = ntohs(addr.sin_port);
    for (const QString& kv : environment().toStringList()) envStore_.push_back(kv.toLocal8Bit());
    for (QByteArray& b : envStore_) envp_.push_back(b.data());
    envp_.push_back(nullptr);
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
  }

  ~LocalServer() {
    if (listener_ >= 0) {
      ::shutdown(listener_, SHUT_RDWR);
      ::close(listener_);
    }
    if (acceptor_.joinable()) acceptor_.join();
    for (pid_t p : children_) ::waitpid(p, nullptr, 0);  // each ends with its client's detach
  }

  FirebirdParams params(const QString& file) const {
    FirebirdParams p;
    p.database = QString("127.0.0.1/%1:%2").arg(port_).arg(dir_.filePath(file));
    p.user = "VDTEST";
    p.password = password_;
    return p;
  }

 private:
  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", dir_.path());
    env.insert("FIREBIRD_LOCK", dir_.path() + "/lock");
    return env;
  }

  void write(const QString& name, const QString& text) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }

  void acceptLoop() {
    while (true) {
      int c = ::accept(listener_, nullptr, nullptr);
      if (c < 0) return;
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_adddup2(&fa, c, 0);
      posix_spawn_file_actions_adddup2(&fa, c, 1);
      char arg0[] = "firebird";
      char arg1[] = "-i";
      char* argv[] = {arg0, arg1, nullptr};
      pid_t pid = 0;
      if (posix_spawn(&pid, kServer, &fa, nullptr, argv, envp_.data()) == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        children_.push_back(pid);
      }
      posix_spawn_file_actions_destroy(&fa);
      ::close(c);
    }
  }

  QTemporaryDir dir_;
  QString password_;
  int listener_ = -1;
  int port_ = 0;
  std::vector<QByteArray> envStore_;
  std::vector<char*> envp_;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<pid_t> children_;
};

}  // namespace

TEST(FirebirdServer, SrpUserOverTcp) {
  test::ensureFirebirdLockFolder();
  LocalServer server;
  QString why;
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  // The private server carries no WIN1252 module, so this database uses UTF8; the client side is
  // the same as for the suite's WIN1252 databases.
  createFirebirdDatabase(server.params("srv.fdb"), 4096, "UTF8");
  {
    auto c = openFirebird(server.params("srv.fdb"));
    EXPECT_EQ(c->databaseName(), server.params("srv.fdb").database);
    c->execSQL("CREATE TABLE T (K INTEGER NOT NULL, S VARCHAR(10), CONSTRAINT T PRIMARY KEY (K))");
    c->execSQL("INSERT INTO T (K, S) VALUES (:K, :S)", {{"K", 1}, {"S", QString::fromUtf8("ação")}});
    c->execSQL("INSERT INTO T (K, S) VALUES (:K, :S)", {{"K", 2}, {"S", "b"}});
    EXPECT_EQ(c->selectValue("SELECT S FROM T WHERE K = 1").toString(), QString::fromUtf8("ação"));
    EXPECT_EQ(
        c->selectValue("SELECT MON$USER FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").toString(),
        "VDTEST");
    EXPECT_TRUE(c->selectValue("SELECT MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                               "CURRENT_CONNECTION")
                    .toString()
                    .startsWith("127.0.0.1"));
    Table t(*c, "T");
    t.open();
    EXPECT_TRUE(t.findKey({2}));
    EXPECT_EQ(t.fieldByName("S").asString(), "b");

    auto other = openFirebird(server.params("srv.fdb"));
    other->startTransaction();
    other->execSQL("UPDATE T SET S = 'z' WHERE K = 2");
    try {
      c->execSQL("UPDATE T SET S = 'y' WHERE K = 2");
      ADD_FAILURE() << "no lock conflict";
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
      EXPECT_TRUE(e.lockedBy().startsWith("VDTEST@127.0.0.1")) << e.lockedBy().toStdString();
    }
    other->rollback();
  }
  FirebirdParams wrong = server.params("srv.fdb");
  wrong.password = "not-the-password";
  try {
    openFirebird(wrong);
    ADD_FAILURE() << "wrong password accepted";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), DbErrorCode::Connection) << e.what();
    EXPECT_FALSE(e.engineText().contains("not-the-password"));
  }
}
