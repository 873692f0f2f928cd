/*
 * Takes each accepted connection through a TLS handshake, reads one HTTP request from it, passes
 * that to the handler and writes back a single reply. start() builds the TLS context before it
 * starts the listener, because the accept thread uses the context from its first connection on;
 * stop() goes the other way and joins that thread before freeing it. serve() and the handler run
 * on the listener's thread, so a slow handler delays the next client. The count of failed
 * handshakes is atomic because other threads may read it meanwhile.
 */
#include "platform/net/loopbackhttps.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>

namespace vd {

// The first match wins, so a repeated header yields its earliest value. A missing header and one
// with an empty value look the same to the caller.
QByteArray LoopbackRequest::header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

LoopbackHttpsServer::LoopbackHttpsServer(QString certFile, QString keyFile, QString clientCaFile, Handler handler)
    : certFile_(std::move(certFile)),
      keyFile_(std::move(keyFile)),
      clientCaFile_(std::move(clientCaFile)),
      handler_(std::move(handler)),
      listener_([this](int fd, int wake) { serve(fd, wake); }) {}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  stop();
}

QString LoopbackHttpsServer::url(const QString& path) const {
  return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path);
}

bool LoopbackHttpsServer::start() {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) {
    error_ = QStringLiteral("SSL_CTX_new");
    return false;
  }
  // Stored before the remaining steps, so that stop() frees the context even when one of them
  // fails.
  ctx_ = ctx;
  if (SSL_CTX_use_certificate_chain_file(ctx, certFile_.toLocal8Bit().constData()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyFile_.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
    error_ = QStringLiteral("server certificate or key not loaded");
    return false;
  }
  if (!clientCaFile_.isEmpty()) {
    if (SSL_CTX_load_verify_locations(ctx, clientCaFile_.toLocal8Bit().constData(), nullptr) != 1) {
      error_ = QStringLiteral("client CA not loaded");
      return false;
    }
    // With SSL_VERIFY_PEER alone a server still accepts a client that sends no certificate; the
    // second flag makes that handshake fail.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  if (!listener_.start()) {
    error_ = listener_.errorText();
    return false;
  }
  return true;
}

void LoopbackHttpsServer::stop() {
  listener_.stop();
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
  ctx_ = nullptr;
}

void LoopbackHttpsServer::serve(int fd, int wake) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
  SSL_set_fd(ssl, fd);
  int rc;
  while ((rc = SSL_accept(ssl)) != 1) {
    const int err = SSL_get_error(ssl, rc);
    if ((err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) && loopbackWaitReadable(fd, wake)) continue;
    ++handshakeFailures_;
    SSL_free(ssl);
    // The error queue belongs to the thread and SSL_get_error() looks at it, so leftovers would
    // disturb the next connection served here.
    ERR_clear_error();
    return;
  }
  LoopbackRequest req;
  if (X509* peer = SSL_get1_peer_certificate(ssl)) {
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(peer), nullptr);
    char* hex = BN_bn2hex(bn);
    req.clientSerial = QByteArray(hex).toUpper();
    OPENSSL_free(hex);
    BN_free(bn);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, peer);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // Copied before BIO_free(), as data points into the BIO's own memory.
    req.clientCertPem = QByteArray(data, n);
    BIO_free(bio);
    X509_free(peer);
  }
  QByteArray raw;
  qsizetype headerEnd = -1;
  qsizetype contentLength = 0;
  char buf[16384];
  for (;;) {
    // With the blank line found at 60 and a Content-Length of 10, reading ends at 60 + 4 + 10 = 74
    // bytes. Without that header the length is 0 and the request ends with its headers.
    if (headerEnd >= 0 && raw.size() >= headerEnd + 4 + contentLength) break;
    const int n = SSL_read(ssl, buf, sizeof buf);
    if (n <= 0) break;
    raw.append(buf, n);
    if (headerEnd < 0 && (headerEnd = raw.indexOf("\r\n\r\n")) >= 0) {
      // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
      // below.
      const QList<QByteArray> lines = raw.left(headerEnd).split('\n');
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      req.method = first.value(0);
      req.path = first.value(1);
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) continue;
        req.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
      }
      contentLength = req.header("Content-Length").toLongLong();
    }
  }
  if (headerEnd >= 0) {
    req.body = raw.mid(headerEnd + 4, contentLength);
    const LoopbackReply reply = handler_(req);
    if (reply.hold) {
      pollfd stopping{wake, POLLIN, 0};
      ::poll(&stopping, 1, -1);  // until stop(); the pipe stays readable so run() ends too
    } else {
      QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
      if (!reply.contentType.isEmpty()) out += "Content-Type: " + reply.contentType + "\r\n";
      if (!reply.withoutLength) out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
      out += "Connection: close\r\n\r\n";
      out += reply.body;
      SSL_write(ssl, out.constData(), int(out.size()));
    }
  }
  SSL_shutdown(ssl);
  SSL_free(ssl);
}

}  // namespace vd
