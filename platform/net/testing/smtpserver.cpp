/*
 * Plays the server's side of an SMTP conversation and keeps each message for received(). The
 * listener's thread calls serve(), which wraps the socket in a Conexao and answers one command
 * line at a time, switching to TLS before the greeting or after STARTTLS as the mode says. The
 * message being built lives in a local variable and is appended to the shared list under the mutex
 * once its data has ended. The TLS context is created before the listener starts and freed after
 * it has stopped, because serve() uses it.
 */
#include "platform/net/testing/smtpserver.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <unistd.h>

namespace vd::testing {

namespace {

// One client connection, plain until TLS starts.
class Conexao {
 public:
  // Borrows the descriptor: the listener closes it after serve() returns, when the destructor has
  // already freed the TLS state.
  Conexao(int fd, int wake) : fd_(fd), wake_(wake) {}
  ~Conexao() {
    if (ssl_) SSL_free(ssl_);
  }
  bool tls() const { return ssl_ != nullptr; }
  // ssl_ is set before the handshake, so tls() is true even after a failed one; callers give up
  // the connection when this returns false. A time-out or a stopping server ends the wait and
  // counts as failure.
  bool iniciaTls(SSL_CTX* ctx) {
    ssl_ = SSL_new(ctx);
    SSL_set_fd(ssl_, fd_);
    int rc;
    while ((rc = SSL_accept(ssl_)) != 1) {
      const int err = SSL_get_error(ssl_, rc);
      if ((err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) && espera()) continue;
      ERR_clear_error();
      return false;
    }
    return true;
  }
  void envia(const QByteArray& linha) {
    const QByteArray l = linha + "\r\n";
    if (ssl_)
      SSL_write(ssl_, l.constData(), int(l.size()));
    else [[maybe_unused]]
      auto n = ::write(fd_, l.constData(), size_t(l.size()));
  }
  // The next line without its CR LF; false when the client left or the server stops.
  bool linha(QByteArray& out) {
    for (;;) {
      // Bytes after the line stay in buf_, so when two commands arrive in one read, the second is
      // returned by the next call without touching the socket.
      const qsizetype fim = buf_.indexOf("\r\n");
      if (fim >= 0) {
        out = buf_.left(fim);
        buf_.remove(0, fim + 2);
        return true;
      }
      char b[4096];
      // OpenSSL may already hold decrypted bytes that poll() cannot see on the socket; waiting
      // then could run into the time-out although data is there.
      if (!ssl_ || SSL_pending(ssl_) == 0)
        if (!espera()) return false;
      const int n = ssl_ ? SSL_read(ssl_, b, sizeof b) : int(::read(fd_, b, sizeof b));
      if (n <= 0) return false;
      buf_.append(b, n);
    }
  }

 private:
  bool espera() { return loopbackWaitReadable(fd_, wake_); }
  int fd_, wake_;
  SSL* ssl_ = nullptr;
  QByteArray buf_;
};

}  // namespace

LoopbackSmtpServer::LoopbackSmtpServer(Mode mode, QString certFile, QString keyFile)
    : mode_(mode),
      certFile_(std::move(certFile)),
      keyFile_(std::move(keyFile)),
      listener_([this](int fd, int wake) { serve(fd, wake); }) {}

LoopbackSmtpServer::~LoopbackSmtpServer() {
  stop();
}

// Returns a copy made under the lock, as the server's thread may be appending at the same time.
QList<SmtpReceived> LoopbackSmtpServer::received() {
  std::lock_guard l(m_);
  return received_;
}

bool LoopbackSmtpServer::start() {
  if (mode_ != Mode::Plain) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Stored before the files are loaded, so stop() frees it after a failure too.
    ctx_ = ctx;
    if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, certFile_.toLocal8Bit().constData()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile_.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1)
      return false;
  }
  return listener_.start();
}

void LoopbackSmtpServer::stop() {
  listener_.stop();
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
  ctx_ = nullptr;
}

void LoopbackSmtpServer::serve(int fd, int wake) {
  Conexao c(fd, wake);
  if (mode_ == Mode::ImplicitTls && !c.iniciaTls(static_cast<SSL_CTX*>(ctx_))) {
    ++handshakeFailures_;
    return;
  }
  c.envia("220 127.0.0.1 ESMTP loopback");
  SmtpReceived atual;
  QByteArray l;
  // Notes the credentials whether or not they are accepted, along with whether TLS was active.
  // Just the password decides the reply, and a refused client may go on with the conversation.
  auto autentica = [&](const QByteArray& user, const QByteArray& pass) {
    ++authentications_;
    atual.user = QString::fromUtf8(user);
    atual.password = QString::fromUtf8(pass);
    atual.tlsAtAuth = c.tls();
    c.envia(pass == password_.toUtf8() ? "235 2.7.0 Authentication successful" : "535 5.7.8 Authentication failed");
  };
  while (c.linha(l)) {
    const QByteArray cmd = l.left(4).toUpper();
    if (cmd == "EHLO" || cmd == "HELO") {
      // A dash after the code announces another line and a blank marks the last, so the AUTH line
      // has to come at the end. STARTTLS is offered until TLS is active.
      c.envia("250-127.0.0.1");
      if (mode_ == Mode::StartTls && !c.tls()) c.envia("250-STARTTLS");
      c.envia("250 AUTH PLAIN LOGIN");
    } else if (l.toUpper() == "STARTTLS" && mode_ == Mode::StartTls && !c.tls()) {
      c.envia("220 2.0.0 Ready to start TLS");
      if (!c.iniciaTls(static_cast<SSL_CTX*>(ctx_))) {
        ++handshakeFailures_;
        return;
      }
    } else if (cmd == "AUTH") {
      if (mode_ == Mode::StartTls && !c.tls()) {
        c.envia("530 5.7.0 Must issue a STARTTLS command first");
        continue;
      }
      const QList<QByteArray> p = l.split(' ');
      if (p.value(1).toUpper() == "PLAIN") {
        // The credentials may follow on the command line or, after an empty 334 challenge, on a
        // line of their own.
        QByteArray dados = p.value(2);
        if (dados.isEmpty()) {
          c.envia("334 ");
          if (!c.linha(dados)) return;
        }
        // PLAIN packs three fields separated by zero bytes: "\0user\0pass" splits into "", "user"
        // and "pass", hence the indexes 1 and 2. Missing fields become empty.
        const QList<QByteArray> partes = QByteArray::fromBase64(dados).split('\0');
        autentica(partes.value(1), partes.value(2));
      } else {
        // Here user and password are separate base64 texts; the user may come with the command,
        // while the password is asked for in any case.
        QByteArray user = p.value(2), pass;
        if (user.isEmpty()) {
          c.envia("334 VXNlcm5hbWU6");
          if (!c.linha(user)) return;
        }
        c.envia("334 UGFzc3dvcmQ6");
        if (!c.linha(pass)) return;
        autentica(QByteArray::fromBase64(user), QByteArray::fromBase64(pass));
      }
    } else if (cmd == "MAIL") {
      atual.from = QString::fromUtf8(l.mid(l.indexOf(':') + 1)).trimmed().remove(u'<').remove(u'>');
      c.envia("250 2.1.0 Ok");
    } else if (cmd == "RCPT") {
      atual.recipients << QString::fromUtf8(l.mid(l.indexOf(':') + 1)).trimmed().remove(u'<').remove(u'>');
      c.envia("250 2.1.5 Ok");
    } else if (cmd == "DATA") {
      c.envia("354 End data with <CR><LF>.<CR><LF>");
      // A lone dot ends the data, so the client doubles a dot that begins a line; "..x" is stored
      // as ".x".
      QByteArray dados;
      while (c.linha(l) && l != ".") dados += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
      atual.data = dados;
      {
        // The block releases the lock before the reply is sent. As the message is stored first, a
        // client that has read the 250 will find it in received().
        std::lock_guard g(m_);
        received_ << atual;
      }
      // User and password are kept, so a second message on the same connection carries the same
      // login.
      atual.from.clear();
      atual.recipients.clear();
      c.envia("250 2.0.0 Ok: queued");
    } else if (cmd == "QUIT") {
      c.envia("221 2.0.0 Bye");
      return;
    } else {
      // Any other command is accepted without changing the message being built.
      c.envia("250 2.0.0 Ok");
    }
  }
}

}  // namespace vd::testing
