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

#include "platform/net/loopbacklistener.h"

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
  quint16 port() const { return listener_.port(); }
  // The password it accepts (any user); another one is refused with 535.
  void setPassword(const QString& p) { password_ = p; }
  QList<SmtpReceived> received();
  int handshakeFailures() const { return handshakeFailures_.load(); }
  // Credentials received, accepted or not.
  int authentications() const { return authentications_.load(); }

 private:
  void serve(int fd, int wake);

  Mode mode_;
  QString certFile_, keyFile_, password_;
  void* ctx_ = nullptr;
  std::mutex m_;
  QList<SmtpReceived> received_;
  std::atomic<int> handshakeFailures_{0};
  std::atomic<int> authentications_{0};
  LoopbackListener listener_;  // last: its thread stops before the members it serves with go
};

}  // namespace vd::testing
