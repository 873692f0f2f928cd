#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <mutex>

#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/dfessl.h"
#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "platform/net/loopbackhttps.h"
#include "platform/net/testing/softtoken.h"
#include "platform/net/testing/testpki.h"

using namespace vd::nfe;
using vd::testing::SoftToken;
using vd::testing::TestPki;

namespace {

// A facade of the store back-end on the test token, with an empty file store beside it.
struct TokenFacade {
  QTemporaryDir dir;
  TDFeSSL ssl;
  TokenFacade(const SoftToken& token, const QString& serial, const QString& pin) {
    ssl.SetSSLLib(libCapicomDelphiSoap);
    ssl.PastaCertificados = dir.filePath("certs");
    ssl.ModuloPKCS11 = token.module;
    ssl.SetNumeroSerie(serial);
    ssl.SetSenha(pin);
  }
  QString sign(const QString& xml) { return ssl.Assinar(xml, "NFe", "infNFe"); }
};

}  // namespace

TEST(TokenCertificates, ListedBySerialWithFiles) {
  const SoftToken& token = SoftToken::shared();
  ASSERT_TRUE(token.error.isEmpty()) << token.error.toStdString();
  const TestPki& pki = TestPki::shared();
  QTemporaryDir dir;
  RepositorioCertificados repo(dir.filePath("certs"), token.module);
  QFile other(pki.otherPfx);
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  repo.ImportarPFX(other.readAll(), pki.password);

  const QList<InfoCertificado> all = repo.Listar();
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0].serie, pki.otherSerial);
  EXPECT_FALSE(all[0].emHardware);
  EXPECT_EQ(all[1].serie, pki.clientSerial);
  EXPECT_TRUE(all[1].emHardware);
  EXPECT_EQ(all[1].token, token.tokenLabel);
  EXPECT_EQ(all[1].cnpj, "12345678000195");
  EXPECT_TRUE(repo.ErroToken().isEmpty());

  // Found by serial with the store's normalisation: lower case, blanks, a leading "00".
  QString lower = "00" + pki.clientSerial.toLower();
  for (int i = 2; i < lower.size(); i += 3) lower.insert(i, ' ');
  const auto found = repo.Encontrar(lower);
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->emHardware);
  EXPECT_TRUE(repo.LerCertificadoPem(*found).startsWith("-----BEGIN CERTIFICATE-----"));
  EXPECT_FALSE(repo.Remover(pki.clientSerial));
  EXPECT_EQ(repo.Listar().size(), 2);

  // A module that cannot be loaded leaves the files usable and says why a token serial is missing.
  TDFeSSL broken;
  broken.SetSSLLib(libCapicom);
  broken.PastaCertificados = dir.filePath("certs");
  broken.ModuloPKCS11 = dir.filePath("nenhum.so");
  broken.SetNumeroSerie(pki.clientSerial);
  const QString msg = fixtures::erroDe([&] { broken.LerCertificado(); });
  EXPECT_TRUE(
      msg.startsWith("Certificado Digital não encontrado!\r\nMódulo PKCS#11 " + dir.filePath("nenhum.so") + ": "))
      << msg.toStdString();
  broken.SetNumeroSerie(pki.otherSerial);
  broken.SetSenha(pki.password);
  EXPECT_EQ(broken.CNPJCertificado(), "98765432000110");
  EXPECT_FALSE(broken.Backend().CertificadoEmHardware());
}

// One sequence on purpose: the token's login and the list of serials whose PIN was given last
// as long as the process, so the refused PIN comes first.
TEST(TokenCertificates, PinGivenOncePerSerialSignsAndAuthenticatesTls) {
  const SoftToken& token = SoftToken::shared();
  ASSERT_TRUE(token.error.isEmpty()) << token.error.toStdString();
  const TestPki& pki = TestPki::shared();
  const QString xml = fixtures::nfe(2, false);
  const int before = TDFeRepositorio::PINsInformados();

  {
    TokenFacade wrong(token, pki.clientSerial, "9999");
    QString signedXml;
    const QString msg = fixtures::erroDe([&] { signedXml = wrong.sign(xml); });
    EXPECT_TRUE(msg.startsWith("Erro ao ler Chave do certificado: " + pki.clientSerial + "\r\nPIN incorrect"))
        << msg.toStdString();
    EXPECT_TRUE(signedXml.isEmpty());
    EXPECT_EQ(TDFeRepositorio::PINsInformados(), before + 1);
    // The same refused PIN is not tried on the token again.
    EXPECT_EQ(fixtures::erroDe([&] { wrong.sign(xml); }), msg);
    EXPECT_EQ(TDFeRepositorio::PINsInformados(), before + 1);
    TokenFacade none(token, pki.clientSerial, "");
    EXPECT_TRUE(
        fixtures::erroDe([&] { none.sign(xml); }).startsWith("Erro ao ler Chave do certificado: " + pki.clientSerial));
    EXPECT_EQ(TDFeRepositorio::PINsInformados(), before + 1);
  }

  TokenFacade first(token, pki.clientSerial, token.pin);
  const QString signedXml = first.sign(xml);
  EXPECT_EQ(TDFeRepositorio::PINsInformados(), before + 2);
  EXPECT_TRUE(first.ssl.Backend().CertificadoEmHardware());
  EXPECT_EQ(first.ssl.CNPJCertificado(), "12345678000195");
  EXPECT_EQ(signedXml.count("<Signature xmlns"), 1);
  EXPECT_TRUE(fixtures::xmlsecVerify(signedXml, pki.caCert)) << "xmlsec1 --verify";
  QString msg;
  EXPECT_TRUE(first.ssl.ValidarAssinatura(signedXml, msg)) << msg.toStdString();

  // A second signing in the process, by another component, does not give the PIN again.
  TokenFacade second(token, pki.clientSerial, token.pin);
  const QString again = second.sign(fixtures::nfe(1, true));
  EXPECT_TRUE(fixtures::xmlsecVerify(again, pki.caCert));
  EXPECT_EQ(TDFeRepositorio::PINsInformados(), before + 2);

  // The TLS client identity is the token's key.
  std::mutex m;
  QList<vd::LoopbackRequest> seen;
  vd::LoopbackHttpsServer server(pki.serverCert, pki.serverKey, pki.caCert, [&](const vd::LoopbackRequest& r) {
    std::lock_guard lock(m);
    seen.append(r);
    vd::LoopbackReply reply;
    reply.body = "<retorno><cStat>107</cStat></retorno>";
    return reply;
  });
  ASSERT_TRUE(server.start()) << server.errorText().toStdString();
  second.ssl.ArquivoCA = pki.caCert;
  const QString reply = second.ssl.Enviar("<env/>", server.url("/ws/NfeStatusServico2"), "urn:status");
  EXPECT_EQ(reply, "<retorno><cStat>107</cStat></retorno>");
  {
    std::lock_guard lock(m);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].clientSerial, pki.clientSerial.toLatin1());
  }
  server.stop();
  EXPECT_EQ(TDFeRepositorio::PINsInformados(), before + 2);
}
