// Writing, signing and schema validation of a 50-item NF-e through the document layer, against the
// command-line tools' own work on the same document at steady state.
//
// Measured side: in one process, for each document, the writer builds the XML from the model, the
// signing facade signs it and validates it against the layout's schema (schema and certificate
// already loaded, as in a running program).
// Baseline: xmlsec1 signing the same document (parse, sign) and xmllint validating the signed
// file. Their per-document work is taken at steady state: "xmlsec1 --sign --repeat N" less
// "--repeat 1", and "xmllint --schema" over N files less over one, divided by N-1, so process start,
// key loading and schema parsing fall out on their side as they do on ours.
// xmlsec1 writes its output once whatever the repeat count, so its per-document work has no
// serialising, while ours returns the signed text; xmllint parses the document again, while ours
// validates the tree just signed.
// The two sides run in turns, several rounds; minimum and median of each are printed, and the same
// for the processor time each side used in those rounds.
// Arguments: documents per round (100), rounds (7).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdio>

#include "bench/medida.h"
#include "nfe/document/signing/dfessl.h"
#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"
#include "platform/net/testing/testpki.h"

using namespace vd::nfe;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int documentos = argc > 1 ? std::max(2, atoi(argv[1])) : 100;
  const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  setFusoHorario(QTimeZone(-3 * 3600));
  const vd::testing::TestPki& pki = vd::testing::TestPki::shared();
  if (!pki.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(pki.error));
    return 1;
  }
  const QString schema = QStringLiteral(VD_SCHEMA_DIR) + "/PL_008i2/nfe_v3.10.xsd";

  // The model of a 50-item document, read once from its text.
  TNFe modelo;
  {
    TNFeR r(modelo);
    r.Leitor.setArquivo(fixtures::nfe(50, false));
    if (!r.LerXML()) {
      std::fprintf(stderr, "documento de partida ilegível\n");
      return 1;
    }
  }
  auto escrever = [&modelo] {
    TNFeW w(modelo);
    w.GerarXML();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + w.Gerador.ArquivoFormatoXML;
  };
  const QString doc = escrever();

  TDFeSSL ssl;
  ssl.SetSSLLib(libOpenSSL);
  ssl.SetArquivoPFX(pki.clientPfx);
  ssl.SetSenha(pki.password);
  QString msg;
  // First document: certificate read and schema parsed; not part of the steady state.
  if (!ssl.Validar(ssl.Assinar(doc, "NFe", "infNFe"), schema, msg)) {
    std::fprintf(stderr, "documento inválido: %s\n", qPrintable(msg));
    return 1;
  }

  // The same document with an empty signature template for xmlsec1, and N signed copies for xmllint.
  QTemporaryDir dir;
  QString comModelo = doc;
  comModelo.replace("</NFe>", ssl.Backend().ModeloAssinatura(OrbeDFeUtil::ExtraiURI(doc), true) + "</NFe>");
  const QString entrada = fixtures::writeTemp(dir, "modelo.xml", comModelo);
  const QString saida = dir.filePath("assinado.xml");
  const QStringList assinar{"--privkey-pem", pki.clientKeyPem + "," + pki.clientCertPem,
                            "--id-attr:Id",  "http://www.portalfiscal.inf.br/nfe:infNFe",
                            "--output",      saida,
                            entrada};
  auto xmlsec = [&](int vezes) {
    return bench::cronometrarProcesso("xmlsec1", QStringList{"--sign", "--repeat", QString::number(vezes)} + assinar);
  };
  if (xmlsec(1) < 0) return 1;
  QStringList copias;
  for (int i = 0; i < documentos; ++i) {
    copias << dir.filePath(QStringLiteral("assinado%1.xml").arg(i));
    QFile::copy(saida, copias.last());
  }
  const QStringList validar{"--noout", "--nonet", "--schema", schema};
  if (bench::cronometrarProcesso("xmllint", validar + copias) < 0) return 1;

  bool falhou = false;
  // Processor time of each side in the same rounds: on a busy machine the elapsed time also counts
  // the waits for a processor, which fall unevenly on one process and on short-lived ones.
  bench::Lado cpuCamada("camada (tempo de processador)", nullptr),
      cpuFerramentas("ferramentas (tempo de processador)", nullptr);
  std::vector<bench::Lado> lados{
      {"camada: escrever + assinar + validar",
       [&] {
         const double cpu = bench::cpuProprio();
         const double ms = bench::cronometrar(documentos, [&] {
           const QString s = ssl.Assinar(escrever(), "NFe", "infNFe");
           if (!ssl.Validar(s, schema, msg)) falhou = true;
         });
         cpuCamada.ms.push_back((bench::cpuProprio() - cpu) / documentos);
         return ms / documentos;
       }},
      {"xmlsec1 --sign + xmllint --schema, em regime",
       [&] {
         // The same differences as the elapsed times: N documents less one, for each tool.
         const auto rodar = [&](auto&& f, double& cpu) {
           const double antes = bench::cpuFilhos();
           const double ms = f();
           cpu = bench::cpuFilhos() - antes;
           return ms;
         };
         double cSN = 0, cS1 = 0, cVN = 0, cV1 = 0;
         const double sN = rodar([&] { return xmlsec(documentos); }, cSN);
         const double s1 = rodar([&] { return xmlsec(1); }, cS1);
         const double vN = rodar([&] { return bench::cronometrarProcesso("xmllint", validar + copias); }, cVN);
         const double v1 =
             rodar([&] { return bench::cronometrarProcesso("xmllint", validar + copias.mid(0, 1)); }, cV1);
         if (sN < 0 || s1 < 0 || vN < 0 || v1 < 0) falhou = true;
         cpuFerramentas.ms.push_back(((cSN - cS1) + (cVN - cV1)) / (documentos - 1));
         return ((sN - s1) + (vN - v1)) / (documentos - 1);
       }},
  };
  bench::intercalar(lados, rodadas);
  if (falhou) {
    std::fprintf(stderr, "uma rodada falhou\n");
    return 1;
  }
  std::printf("NF-e de 50 itens (%lld caracteres), %d documentos por rodada, %d rodadas, ms por documento\n",
              static_cast<long long>(doc.size()), documentos, rodadas);
  bench::comparar(lados[0], lados[1], 1.3);
  std::printf("tempo de processador, ms por documento\n");
  bench::comparar(cpuCamada, cpuFerramentas);
  return 0;
}
