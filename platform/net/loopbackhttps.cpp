#include "platform/net/loopbackhttps.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vd {

QByteArray LoopbackRequest::header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

LoopbackHttpsServer::LoopbackHttpsServer(QString certFile, QString keyFile, QString clientCaFile, Handler handler)
    : certFile_(std::move(certFile)),
      keyFile_(std::move(keyFile)),
      clientCaFile_(std::move(clientCaFile)),
      handler_(std::move(handler)) {}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  stop();
}

QString LoopbackHttpsServer::url(const QString& path) const {
  return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(path);
}

bool LoopbackHttpsServer::start() {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) {
    error_ = QStringLiteral("SSL_CTX_new");
    return false;
  }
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
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) {
    error_ = QStringLiteral("socket");
    return false;
  }
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0) {
    error_ = QStringLiteral("bind/listen");
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe(wakePipe_) != 0) {
    error_ = QStringLiteral("pipe");
    return false;
  }
  thread_ = std::thread([this] { run(); });
  return true;
}

void LoopbackHttpsServer::stop() {
  if (thread_.joinable()) {
    const char c = 'x';
    [[maybe_unused]] auto n = ::write(wakePipe_[1], &c, 1);
    thread_.join();
  }
  for (int* fd : {&listenFd_, &wakePipe_[0], &wakePipe_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
  ctx_ = nullptr;
}

void LoopbackHttpsServer::run() {
  // A client that hangs up early (a bounded body, a time-out) makes the next write fail with EPIPE here
  // instead of ending the whole test process by SIGPIPE.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd >= 0) {
        serve(fd);
        ::close(fd);
      }
    }
  }
}

namespace {

// Waits for the socket or the stop pipe; false when stopping.
bool waitReadable(int fd, int wake) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, 10000) <= 0) return false;
    if (fds[1].revents) return false;
    if (fds[0].revents) return true;
  }
}

}  // namespace

void LoopbackHttpsServer::serve(int fd) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
  SSL_set_fd(ssl, fd);
  int rc;
  while ((rc = SSL_accept(ssl)) != 1) {
    const int err = SSL_get_error(ssl, rc);
    if ((err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) && waitReadable(fd, wakePipe_[0])) continue;
    ++handshakeFailures_;
    SSL_free(ssl);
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
    req.clientCertPem = QByteArray(data, n);
    BIO_free(bio);
    X509_free(peer);
  }
  QByteArray raw;
  qsizetype headerEnd = -1;
  qsizetype contentLength = 0;
  char buf[16384];
  for (;;) {
    if (headerEnd >= 0 && raw.size() >= headerEnd + 4 + contentLength) break;
    const int n = SSL_read(ssl, buf, sizeof buf);
    if (n <= 0) break;
    raw.append(buf, n);
    if (headerEnd < 0 && (headerEnd = raw.indexOf("\r\n\r\n")) >= 0) {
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
      pollfd wake{wakePipe_[0], POLLIN, 0};
      ::poll(&wake, 1, -1);  // until stop(); the pipe stays readable so run() ends too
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
