/*
 * Runs HttpClient against a loopback HTTPS server that uses the certificates of TestPki. A
 * Recorder supplies the server's handler: the test sets the reply beforehand and afterwards looks
 * at the requests that arrived. clientRequest() builds a request that should succeed, and each
 * test changes the one or two fields it is about. The last test puts ProxyConnect between client
 * and server to see what the client tells a proxy.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <mutex>
#include <thread>

#include "platform/net/httpclient.h"
#include "platform/net/loopbackhttps.h"
#include "platform/net/testing/testpki.h"

using vd::HttpClient;
using vd::HttpRequest;
using vd::LoopbackHttpsServer;
using vd::LoopbackReply;
using vd::LoopbackRequest;
using vd::testing::TestPki;

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// The handler captures this, so a Recorder has to be declared before the server that uses it:
// locals are destroyed in reverse order, and the server is then gone first. The reply is read at
// each request, so changing it between two sends is enough to change the next answer.
struct Recorder {
  std::mutex m;
  QList<LoopbackRequest> seen;
  LoopbackReply reply;
  LoopbackHttpsServer::Handler handler() {
    return [this](const LoopbackRequest& r) {
      std::lock_guard lock(m);
      seen.append(r);
      return reply;
    };
  }
};

// A complete request with the client's certificate and key, and the test CA as the authority to
// trust.
HttpRequest clientRequest(const TestPki& pki, const QString& url) {
  HttpRequest req;
  req.url = url;
  req.body = "<a/>";
  req.headers = {"Content-Type: application/soap+xml; charset=utf-8", "SOAPAction: \"x\""};
  req.clientCertPem = readFile(pki.clientCertPem);
  req.clientKeyPem = readFile(pki.clientKeyPem);
  req.caFile = pki.caCert;
  req.timeoutMs = 5000;
  return req;
}

}  // namespace

TEST(HttpClient, PostsWithClientCertificateAndReportsStatus) {
  const TestPki& pki = TestPki::shared();
  ASSERT_TRUE(pki.error.isEmpty()) << pki.error.toStdString();
  Recorder rec;
  LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
  ASSERT_TRUE(server.start()) << server.errorText().toStdString();

  struct Case {
    int status;
    QByteArray body;
  };
  // A 500 still counts as transferred: transferred tells that an HTTP answer arrived, not that the
  // answer was good. The empty body checks that no content is not mistaken for a failure.
  for (const Case& c : {Case{200, "<ok/>"}, Case{500, "<fault/>"}, Case{200, ""}}) {
    rec.reply.status = c.status;
    rec.reply.body = c.body;
    const auto resp = HttpClient().send(clientRequest(pki, server.url("/ws/x.asmx?wsdl")));
    EXPECT_TRUE(resp.transferred) << resp.errorText.toStdString();
    EXPECT_EQ(resp.httpCode, c.status);
    EXPECT_EQ(resp.body, c.body);
  }
  ASSERT_EQ(rec.seen.size(), 3);
  EXPECT_EQ(rec.seen[0].method, "POST");
  EXPECT_EQ(rec.seen[0].path, "/ws/x.asmx?wsdl");
  EXPECT_EQ(rec.seen[0].header("SOAPAction"), "\"x\"");
  EXPECT_EQ(rec.seen[0].body, "<a/>");
  // Shows that the client really presented its certificate: the server reports the serial it saw,
  // in the same upper-case hex that TestPki stores.
  EXPECT_EQ(rec.seen[0].clientSerial, pki.clientSerial.toLatin1());
}

TEST(HttpClient, RefusesUntrustedServerAndMissingClientCertificate) {
  const TestPki& pki = TestPki::shared();
  Recorder rec;
  {
    LoopbackHttpsServer untrusted(pki.untrustedCert, pki.untrustedKey, QString(), rec.handler());
    ASSERT_TRUE(untrusted.start());
    const auto resp = HttpClient().send(clientRequest(pki, untrusted.url("/")));
    EXPECT_FALSE(resp.transferred);
    EXPECT_NE(resp.errorCode, 0);
    // The connection ends before any HTTP answer, so there is no status to report.
    EXPECT_EQ(resp.httpCode, 0);
    EXPECT_TRUE(resp.peerNotTrusted);
  }
  {
    LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
    ASSERT_TRUE(server.start());
    HttpRequest req = clientRequest(pki, server.url("/"));
    req.clientCertPem.clear();
    req.clientKeyPem.clear();
    const auto resp = HttpClient().send(req);
    // The refusal may show as a broken transfer or as an HTTP status other than 200, so only a
    // successful answer is ruled out.
    EXPECT_FALSE(resp.transferred && resp.httpCode == 200);
  }
  // Neither attempt may reach the handler.
  EXPECT_TRUE(rec.seen.isEmpty());
}

TEST(HttpClient, AResponseOverTheLimitIsCutOffAndReported) {
  const TestPki& pki = TestPki::shared();
  Recorder rec;
  LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
  ASSERT_TRUE(server.start());
  rec.reply.body = QByteArray(200000, 'x');
  // With a body of 200000 bytes, a limit of 0 means no limit, 200000 is just enough, and 199999 is
  // one byte short and cuts the transfer.
  for (const auto& [limite, inteira] : {std::pair{qint64(0), true}, {qint64(200000), true}, {qint64(199999), false}}) {
    HttpRequest req = clientRequest(pki, server.url("/"));
    req.maxResponseBytes = limite;
    const auto resp = HttpClient().send(req);
    EXPECT_EQ(resp.transferred, inteira) << limite;
    EXPECT_EQ(resp.tooLarge, !inteira) << limite;
    EXPECT_FALSE(resp.peerNotTrusted);
    if (inteira) {
      EXPECT_EQ(resp.body.size(), 200000);
    } else {
      EXPECT_LE(resp.body.size(), limite);
    }
  }
}

// A configured time-out of 0 used to mean "wait for ever": it now takes the default one.
TEST(HttpClient, TimesOutOnAServerThatNeverAnswers) {
  const TestPki& pki = TestPki::shared();
  Recorder rec;
  rec.reply.hold = true;
  // The run with 0 lasts as long as the client's default time-out, so it sets the duration of this
  // test.
  for (int timeoutMs : {300, 0}) {
    LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
    ASSERT_TRUE(server.start());
    HttpRequest req = clientRequest(pki, server.url("/"));
    req.timeoutMs = timeoutMs;
    const auto resp = HttpClient().send(req);
    EXPECT_FALSE(resp.transferred) << timeoutMs;
    EXPECT_EQ(resp.errorCode, 28) << timeoutMs;  // operation timed out
    server.stop();
  }
}

// A body over the limit ends the transfer with nothing kept, whether its length was announced or not; a
// body of exactly the limit arrives whole.
TEST(HttpClient, ResponseBodiesAreBounded) {
  const TestPki& pki = TestPki::shared();
  Recorder rec;
  LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
  ASSERT_TRUE(server.start());
  struct Case {
    int size;
    bool withoutLength;
    bool tooLarge;
  };
  // With a limit of 4096, the first pair sits on both sides of the boundary with the length
  // announced: 4096 passes and 4097 is too large. The second pair repeats this without a length,
  // where the client can only find the excess by counting what arrives.
  for (const Case& k :
       {Case{4096, false, false}, Case{4097, false, true}, Case{4096, true, false}, Case{200000, true, true}}) {
    rec.reply.body = QByteArray(k.size, 'x');
    rec.reply.withoutLength = k.withoutLength;
    HttpRequest req = clientRequest(pki, server.url("/"));
    req.maxResponseBytes = 4096;
    const auto resp = HttpClient().send(req);
    const std::string what = std::to_string(k.size) + (k.withoutLength ? " unannounced" : " announced");
    EXPECT_EQ(resp.tooLarge, k.tooLarge) << what;
    EXPECT_EQ(resp.transferred, !k.tooLarge) << what;
    EXPECT_EQ(resp.body.size(), k.tooLarge ? 0 : k.size) << what;
    if (k.tooLarge) {
      // The message must name the limit that was exceeded.
      EXPECT_TRUE(resp.errorText.contains("4096")) << resp.errorText.toStdString();
    }
  }
  server.stop();
}

namespace {

// A CONNECT proxy on 127.0.0.1 that records the request head and then relays bytes both ways.
class ProxyConnect {
 public:
  // Binding to port 0 lets the system choose a free port, which getsockname() then reads back. The
  // socket already listens when the constructor returns, so a client can connect at once, even
  // before the thread reaches accept().
  ProxyConnect() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { servir(); });
  }
  ~ProxyConnect() {
    // Waits for servir() to end, and that begins with a blocking accept(): every instance must
    // therefore get a connection, or the destructor never returns.
    thread_.join();
    ::close(fd_);
  }
  quint16 port() const { return port_; }
  // Complete before the relaying starts, so a test reads it after send() has succeeded.
  QByteArray cabecalho;

 private:
  // Serves a single connection and returns; another request through a proxy needs another
  // instance.
  void servir() {
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    char buf[8192];
    // The head may arrive in several pieces, so it is collected up to the blank line that ends it.
    while (!cabecalho.contains("\r\n\r\n")) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      cabecalho.append(buf, n);
    }
    const QByteArray alvo = cabecalho.split(' ').value(1);
    const int d = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(alvo.split(':').value(1).toUShort());
    ::connect(d, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // sizeof counts the closing zero byte; sending it would put a stray byte in front of the
    // server's TLS data.
    const char ok[] = "HTTP/1.1 200 Connection established\r\n\r\n";
    ::send(c, ok, sizeof ok - 1, 0);
    // With the client at index 0 and the server at 1, 1 - i is the opposite side of the one that
    // has data.
    pollfd fds[2] = {{c, POLLIN, 0}, {d, POLLIN, 0}};
    for (;;) {
      // Five seconds without traffic, or an error, end the relay.
      if (::poll(fds, 2, 5000) <= 0) break;
      bool fim = false;
      for (int i = 0; i < 2; ++i) {
        // Any event leads to recv(), including a hang-up, which then shows as 0 or -1 and closes
        // both sides.
        if (!fds[i].revents) continue;
        const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
        if (n <= 0) {
          fim = true;
          break;
        }
        ::send(fds[1 - i].fd, buf, size_t(n), 0);
      }
      if (fim) break;
    }
    ::close(d);
    ::close(c);
  }
  int fd_ = -1;
  quint16 port_ = 0;
  std::thread thread_;
};

}  // namespace

TEST(HttpClient, GoesThroughTheConfiguredProxyWithItsCredentials) {
  const TestPki& pki = TestPki::shared();
  Recorder rec;
  rec.reply.body = "<ok/>";
  LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
  ASSERT_TRUE(server.start());
  ProxyConnect proxy;
  HttpRequest req = clientRequest(pki, server.url("/ws"));
  req.proxyHost = "127.0.0.1";
  req.proxyPort = QString::number(proxy.port());
  req.proxyUser = "usuario";
  req.proxyPass = "s3nha";
  const auto resp = HttpClient().send(req);
  EXPECT_TRUE(resp.transferred) << resp.errorText.toStdString();
  EXPECT_EQ(resp.body, "<ok/>");
  // The request for the tunnel names the real server, not the proxy's own port.
  EXPECT_TRUE(proxy.cabecalho.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(server.port())));
  EXPECT_TRUE(proxy.cabecalho.contains("Proxy-Authorization: Basic " + QByteArray("usuario:s3nha").toBase64()));
  EXPECT_EQ(rec.seen.size(), 1);

  // Without a user name no credentials go to the proxy, even with a password set.
  ProxyConnect semUsuario;
  req.proxyPort = QString::number(semUsuario.port());
  // A name of blanks counts as no name; the password set above stays in the request on purpose.
  req.proxyUser = "  ";
  const auto resp2 = HttpClient().send(req);
  EXPECT_TRUE(resp2.transferred) << resp2.errorText.toStdString();
  EXPECT_TRUE(semUsuario.cabecalho.startsWith("CONNECT 127.0.0.1:"));
  EXPECT_FALSE(semUsuario.cabecalho.contains("Proxy-Authorization"));
  EXPECT_EQ(rec.seen.size(), 2);
}
