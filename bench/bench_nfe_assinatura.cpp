// Signing plus schema validation of a 50-item NF-e through the document layer, against the command
// line tools on the same document: xmlsec1 --sign followed by xmllint --schema. Prints both times
// and their ratio (goal: the layer takes at most 1.3 times what the tools take).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "nfe/document/signing/dfessl.h"
#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "platform/net/testing/testpki.h"

using namespace vd::nfe;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  const vd::testing::TestPki& pki = vd::testing::TestPki::shared();
  if (!pki.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(pki.error));
    return 1;
  }
  const QString schema = QStringLiteral(VD_SCHEMA_DIR) + "/PL_008i2/nfe_v3.10.xsd";
  const QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + fixtures::nfe(50, false);

  TDFeSSL ssl;
  ssl.SetSSLLib(libOpenSSL);
  ssl.SetArquivoPFX(pki.clientPfx);
  ssl.SetSenha(pki.password);
  QString msg;
  QElapsedTimer t;
  t.start();
  const QString primeiro = ssl.Assinar(doc, "NFe", "infNFe");
  if (!ssl.Validar(primeiro, schema, msg)) {
    std::fprintf(stderr, "documento inválido: %s\n", qPrintable(msg));
    return 1;
  }
  const double frio = t.nsecsElapsed() / 1e6;
  t.restart();
  for (int i = 0; i < rodadas; ++i) {
    const QString s = ssl.Assinar(doc, "NFe", "infNFe");
    ssl.Validar(s, schema, msg);
  }
  const double nosso = t.nsecsElapsed() / 1e6 / rodadas;

  // The same document with an empty signature template, for xmlsec1.
  QTemporaryDir dir;
  QString modelo = doc;
  modelo.replace("</NFe>", ssl.Backend().ModeloAssinatura(OrbeDFeUtil::ExtraiURI(doc), true) + "</NFe>");
  const QString entrada = fixtures::writeTemp(dir, "modelo.xml", modelo);
  const QString saida = dir.filePath("assinado.xml");
  auto rodar = [](const QString& prog, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(prog, args);
    p.waitForFinished(60000);
    if (p.exitCode() != 0) std::fprintf(stderr, "%s: %s\n", qPrintable(prog), p.readAll().constData());
    return p.exitCode() == 0;
  };
  t.restart();
  for (int i = 0; i < rodadas; ++i) {
    const bool ok =
        rodar("xmlsec1", {"--sign", "--privkey-pem", pki.clientKeyPem + "," + pki.clientCertPem, "--id-attr:Id",
                          "http://www.portalfiscal.inf.br/nfe:infNFe", "--output", saida, entrada}) &&
        rodar("xmllint", {"--noout", "--nonet", "--schema", schema, saida});
    if (!ok) {
      std::fprintf(stderr, "xmlsec1/xmllint falharam\n");
      return 1;
    }
  }
  const double ferramentas = t.nsecsElapsed() / 1e6 / rodadas;
  std::printf("NF-e de 50 itens, %d rodadas\n", rodadas);
  std::printf("camada (assinar + validar): %.2f ms por documento (primeira vez, com leitura do schema: %.2f ms)\n",
              nosso, frio);
  std::printf("xmlsec1 --sign + xmllint --schema: %.2f ms por documento\n", ferramentas);
  std::printf("razão camada/ferramentas: %.3f (meta: <= 1.3) %s\n", nosso / ferramentas,
              nosso / ferramentas <= 1.3 ? "OK" : "ACIMA DA META");
  return 0;
}
