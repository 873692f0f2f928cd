/*
 * Exercises a PKCS#11 token end to end: listing its certificate, logging in with a PIN, loading
 * the private key and using it for TLS client authentication against a loopback HTTPS server. The
 * first test is a chain in which later stages use earlier results, from certs[0] to the key handle
 * to the request. The second test covers module paths that cannot be loaded. Both reach their
 * modules through Pkcs11Module::instance().
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QFile>
#include <mutex>

#include "platform/net/httpclient.h"
#include "platform/net/loopbackhttps.h"
#include "platform/net/pkcs11token.h"
#include "platform/net/testing/softtoken.h"
#include "platform/net/testing/testpki.h"

using vd::HttpClient;
using vd::HttpRequest;
using vd::LoopbackHttpsServer;
using vd::LoopbackReply;
using vd::LoopbackRequest;
using vd::Pkcs11Certificate;
using vd::Pkcs11Module;
using vd::testing::SoftToken;
using vd::testing::TestPki;

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Gives the bare certificate bytes, to be compared with what the token stores. i2d_X509 allocates
// the buffer because der starts null, so it is freed here once QByteArray has copied it. Text that
// holds no certificate leaves cert null, n 0 and the result empty.
QByteArray pemToDer(const QByteArray& pem) {
  BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  unsigned char* der = nullptr;
  const int n = cert ? i2d_X509(cert, &der) : 0;
  QByteArray r(reinterpret_cast<const char*>(der), n);
  OPENSSL_free(der);
  X509_free(cert);
  return r;
}

}  // namespace

// One sequence on purpose: a token's login lasts for the process, so a refused PIN has to be
// tried before the right one.
TEST(Pkcs11Token, PinLoginOnceAndTlsClientAuthenticationWithTheTokenKey) {
  const SoftToken& token = SoftToken::shared();
  ASSERT_TRUE(token.error.isEmpty()) << token.error.toStdString();
  const TestPki& pki = TestPki::shared();
  Pkcs11Module& module = Pkcs11Module::instance(token.module);

  QList<Pkcs11Certificate> certs;
  QString error;
  ASSERT_TRUE(module.certificates(certs, error)) << error.toStdString();
  ASSERT_EQ(certs.size(), 1);
  EXPECT_EQ(certs[0].der, pemToDer(readFile(pki.clientCertPem)));
  EXPECT_EQ(certs[0].id, QByteArray("\x01", 1));
  EXPECT_EQ(certs[0].tokenLabel, token.tokenLabel);
  EXPECT_TRUE(certs[0].keyUri().startsWith("pkcs11:token=VENDRINO%20TESTE;serial="));
  EXPECT_TRUE(certs[0].keyUri().endsWith(";id=%01;type=private"));

  // Without a PIN on a token nobody logged in to: no key, and nobody is prompted.
  EXPECT_EQ(module.privateKey(certs[0], nullptr, error), nullptr);
  EXPECT_FALSE(error.isEmpty());
  const QByteArray wrong = "9999";
  // Without a PIN there is no attempt to refuse, so the flag must stay false; it must turn true
  // once a PIN was given and rejected.
  bool refused = false;
  EXPECT_EQ(module.privateKey(certs[0], nullptr, error, &refused), nullptr);
  EXPECT_FALSE(refused);
  EXPECT_EQ(module.privateKey(certs[0], &wrong, error, &refused), nullptr);
  EXPECT_TRUE(error.contains("PIN incorrect")) << error.toStdString();
  EXPECT_TRUE(refused);

  const QByteArray pin = token.pin.toUtf8();
  EVP_PKEY* key = module.privateKey(certs[0], &pin, error);
  ASSERT_NE(key, nullptr) << error.toStdString();
  // The rejected 9999 and the accepted PIN make two logins; the calls with a null PIN add none.
  EXPECT_EQ(module.logins(), 2);
  // The token stays logged in: the next load needs no PIN.
  EVP_PKEY* again = module.privateKey(certs[0], nullptr, error);
  ASSERT_NE(again, nullptr) << error.toStdString();
  EXPECT_EQ(module.logins(), 2);

  // The handler and the test body share seen, so both take m. The two are declared before the
  // server because its handler captures them by reference and must not outlive them.
  std::mutex m;
  QList<LoopbackRequest> seen;
  LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, [&](const LoopbackRequest& r) {
    std::lock_guard lock(m);
    seen.append(r);
    LoopbackReply reply;
    reply.body = "<ok/>";
    return reply;
  });
  ASSERT_TRUE(server.start()) << server.errorText().toStdString();
  HttpRequest req;
  req.url = server.url("/ws");
  req.body = "<a/>";
  req.clientCertPem = readFile(pki.clientCertPem);
  req.clientKey = again;
  req.caFile = pki.caCert;
  const auto resp = HttpClient().send(req);
  EXPECT_TRUE(resp.transferred) << resp.errorText.toStdString();
  EXPECT_EQ(resp.httpCode, 200);
  EXPECT_EQ(resp.body, "<ok/>");
  {
    std::lock_guard lock(m);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].clientSerial, pki.clientSerial.toLatin1());
  }

  // A certificate that is not the key's is refused before anything is sent.
  req.clientCertPem = readFile(pki.serverCert);
  const auto mismatch = HttpClient().send(req);
  EXPECT_FALSE(mismatch.transferred);
  EXPECT_NE(mismatch.errorCode, 0);
  {
    std::lock_guard lock(m);
    // The count is still 1, so the mismatched request did not reach the handler.
    EXPECT_EQ(seen.size(), 1);
  }
  server.stop();
  EVP_PKEY_free(key);
  EVP_PKEY_free(again);
}

TEST(Pkcs11Token, ModuleThatCannotBeLoadedIsReported) {
  QList<Pkcs11Certificate> certs;
  QString error;
  // The relative path is rejected for its form, the absolute one because no file is there; the
  // list must stay empty after both.
  EXPECT_FALSE(Pkcs11Module::instance("relative/libmodule.so").certificates(certs, error));
  EXPECT_TRUE(error.contains("not an absolute path")) << error.toStdString();
  EXPECT_FALSE(Pkcs11Module::instance("/nonexistent/libmodule.so").certificates(certs, error));
  EXPECT_TRUE(error.contains("no such file")) << error.toStdString();
  EXPECT_TRUE(certs.isEmpty());
}
