#include "net/httpclient.h"
#include "net/loopbackhttps.h"
#include "net/testing/testpki.h"

#include <QFile>
#include <gtest/gtest.h>

#include <mutex>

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

  struct Case { int status; QByteArray body; };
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
    EXPECT_EQ(resp.httpCode, 0);
  }
  {
    LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
    ASSERT_TRUE(server.start());
    HttpRequest req = clientRequest(pki, server.url("/"));
    req.clientCertPem.clear();
    req.clientKeyPem.clear();
    const auto resp = HttpClient().send(req);
    EXPECT_FALSE(resp.transferred && resp.httpCode == 200);
  }
  EXPECT_TRUE(rec.seen.isEmpty());
}

TEST(HttpClient, TimesOutOnAServerThatNeverAnswers) {
  const TestPki& pki = TestPki::shared();
  Recorder rec;
  rec.reply.hold = true;
  LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, rec.handler());
  ASSERT_TRUE(server.start());
  HttpRequest req = clientRequest(pki, server.url("/"));
  req.timeoutMs = 300;
  const auto resp = HttpClient().send(req);
  EXPECT_FALSE(resp.transferred);
  EXPECT_EQ(resp.errorCode, 28);  // operation timed out
  server.stop();
}
