#pragma once
// A small SMTP server on 127.0.0.1 for tests: plain, TLS from the start, or STARTTLS (offered, and then
// required before authentication), AUTH PLAIN and LOGIN, one connection at a time. It keeps every message it
// accepted with its envelope and the credentials it was given.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

namespace vd::testing {

struct SmtpReceived {
  QString user, password;
  bool tlsAtAuth = false;  // the credentials came over TLS
  QString from;
  QStringList recipients;
  QByteArray data;  // the message as sent, dot-unstuffed, without the final "."
};

class LoopbackSmtpServer {
 public:
  enum class Mode { Plain, ImplicitTls, StartTls };
  // certFile/keyFile: the server's PEM identity (unused in plain mode).
  LoopbackSmtpServer(Mode mode, QString certFile = {}, QString keyFile = {});
  ~LoopbackSmtpServer();
  LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
  LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

  bool start();
  void stop();
  quint16 port() const { return port_; }
  // The password it accepts (any user); another one is refused with 535.
  void setPassword(const QString& p) { password_ = p; }
  QList<SmtpReceived> received();
  int handshakeFailures() const { return handshakeFailures_.load(); }
  // Credentials received, accepted or not.
  int authentications() const { return authentications_.load(); }

 private:
  void run();
  void serve(int fd);

  Mode mode_;
  QString certFile_, keyFile_, password_;
  quint16 port_ = 0;
  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  void* ctx_ = nullptr;
  std::thread thread_;
  std::mutex m_;
  QList<SmtpReceived> received_;
  std::atomic<int> handshakeFailures_{0};
  std::atomic<int> authentications_{0};
};

}  // namespace vd::testing
