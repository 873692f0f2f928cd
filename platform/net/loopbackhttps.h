#pragma once
// A small HTTPS server on 127.0.0.1 for tests of outside services: one connection at a time,
// optional client-certificate requirement, replies produced by a handler on the server's thread.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>

#include "platform/net/loopbacklistener.h"

namespace vd {

struct LoopbackRequest {
  QByteArray method;
  QByteArray path;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QByteArray clientSerial;  // upper-case hex serial of the client certificate, empty when none
  QByteArray clientCertPem;
  QByteArray header(const QByteArray& name) const;
};

struct LoopbackReply {
  int status = 200;
  QByteArray contentType = "application/soap+xml; charset=utf-8";
  QByteArray body;
  bool hold = false;           // answer nothing and keep the connection until the server stops
  bool withoutLength = false;  // no Content-Length: the body ends when the connection closes
};

class LoopbackHttpsServer {
 public:
  using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

  // certFile/keyFile: the server's PEM identity; clientCaFile: when set, a client certificate
  // issued by that CA is required.
  LoopbackHttpsServer(QString certFile, QString keyFile, QString clientCaFile, Handler handler);
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  bool start();  // false with errorText() set when the socket or TLS set-up fails
  void stop();
  quint16 port() const { return listener_.port(); }
  QString url(const QString& path) const;
  QString errorText() const { return error_; }
  int handshakeFailures() const { return handshakeFailures_.load(); }

 private:
  void serve(int fd, int wake);

  QString certFile_, keyFile_, clientCaFile_;
  Handler handler_;
  QString error_;
  void* ctx_ = nullptr;  // SSL_CTX
  std::atomic<int> handshakeFailures_{0};
  LoopbackListener listener_;  // last: its thread stops before the members it serves with go
};

}  // namespace vd
