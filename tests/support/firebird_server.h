#pragma once
// A private Firebird server on 127.0.0.1 and a port of its own, started per connection the way inetd starts
// it, with its own configuration, lock folder and security database holding one SRP user (VDTEST) with a
// random password; it may manage users when it connects with the role RDB$ADMIN. SYSDBA has the same
// password. Tests that need a real server (TCP clients, the server's backup tool) use it; start() answers
// false with the reason when the server package is not installed. Its databases may use any character set
// of the server package's intl module (the suite's WIN1252).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/data/connection.h"

extern char** environ;

namespace vd::test {

inline const char* const kServer = "/usr/sbin/firebird";
inline const char* const kLibRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
inline const char* const kSecurityDb = "/var/lib/firebird/3.0/system/security3.fdb";

class LocalFirebirdServer {
 public:
  bool start(QString* why) {
    if (!QFile::exists(kServer) || !QFile::exists(kSecurityDb)) {
      *why = "firebird3.0-server is not installed";
      return false;
    }
    const QString root = dir_.path();
    QDir().mkpath(root + "/lock");
    QFile::link(QString(kLibRoot) + "/plugins", root + "/plugins");
    // The character sets other than UTF8 and ASCII (WIN1252, the suite's) live in the intl module. The
    // engine refuses a module reached through a link to a file outside its root, so the module is copied.
    QDir().mkpath(root + "/intl");
    QFile::copy(QString(kLibRoot) + "/intl/libfbintl.so", root + "/intl/libfbintl.so");
    QFile::copy(QString(kLibRoot) + "/intl/fbintl.conf", root + "/intl/fbintl.conf");
    QFile::link(QString(kLibRoot) + "/firebird.msg", root + "/firebird.msg");
    QFile::copy(QString(kLibRoot) + "/plugins.conf", root + "/plugins.conf");
    QFile::copy(kSecurityDb, root + "/security3.fdb");
    QFile::setPermissions(root + "/security3.fdb", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    write("firebird.conf", "RemoteBindAddress = 127.0.0.1\nSecurityDatabase = " + root +
                               "/security3.fdb\nAuthServer = Srp\nUserManager = Srp\nServerMode = Classic\n");
    write("databases.conf", "security.db = " + root + "/security3.fdb\n{\n  RemoteAccess = false\n}\n");
    password_ = QString::number(QRandomGenerator::system()->generate64(), 36);
    write("user.sql", "CONNECT '" + root + "/security3.fdb' USER SYSDBA;\nCREATE USER VDTEST PASSWORD '" + password_ +
                          "' GRANT ADMIN ROLE USING PLUGIN Srp;\nGRANT CREATE DATABASE TO USER VDTEST;\n"
                          // SYSDBA gets the same password: clients log in as a shop's do.
                          "CREATE OR ALTER USER SYSDBA PASSWORD '" +
                          password_ + "' USING PLUGIN Srp;\nCOMMIT;\n");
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

  ~LocalFirebirdServer() {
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

  // The user and password of the server's one user, the folder its databases may live in and its port.
  QString user() const { return QStringLiteral("VDTEST"); }
  QString password() const { return password_; }
  QString folder() const { return dir_.path(); }
  int port() const { return port_; }
  // The environment a client tool of the package (isql-fb, gbak) needs to reach this server.
  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", dir_.path());
    env.insert("FIREBIRD_LOCK", dir_.path() + "/lock");
    return env;
  }

 private:
  void write(const QString& name, const QString& text) {
    QFile f(dir_.filePath(name));
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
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

}  // namespace vd::test
