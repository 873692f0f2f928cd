// The issuing program's road of one stored 50-item NF-e, against the document layer's own work on the same
// document.
//
// Measured side: the stored invoice validated field by field and written as the government TXT file, the
// file read back into the document model and written as XML, then signed and checked against the layout's
// schema by the NF-e component (certificate and schema already loaded, as in a running program).
// Baseline: the same document's model written as XML, signed and checked against the schema by the
// document layer directly.
// The two sides run in turns, several rounds; minimum and median of each are printed.
// Arguments: documents per round (20), rounds (5).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdio>
#include <map>

#include "bench/medida.h"
#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/dfessl.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"
#include "nfevendrino/geracaoxml.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/tests/notanfe.h"
#include "platform/core/paths.h"
#include "platform/net/testing/testpki.h"
#include "shared/contexto.h"
#include "tests/support/fixtures.h"

using namespace vd::nfe;

namespace {

QString u(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int documentos = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  setFusoHorario(QTimeZone(-3 * 3600));
  const vd::testing::TestPki& pki = vd::testing::TestPki::shared();
  if (!pki.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(pki.error));
    return 1;
  }
  vd::test::TempProgramFolder pasta;
  vd::setProgramFolder(pasta.path());
  vd::test::TempFirebirdDatabase banco(vd::test::fullSchemaTemplate());
  const auto c = banco.connect();
  funcoes::contexto().conexao = c;
  c->execSQL(
      u("UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.462', 'Sim') MATCHING "
        "(PARG_CODIGO)"));
  c->execSQL(
      u("UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.381', 'Não') MATCHING "
        "(PARG_CODIGO)"));
  nfetest::InsereNotaNFe(*c, 50);
  const auto argumentos = nfevendrino::Argumentos::deLista({"01", "000088", "NF", "1", "CAIXA01"});

  // The component as a running program holds it: the company's certificate in its store, the schemas.
  TOrbeNFe componente;
  auto& cfg = componente.Configuracoes();
  RepositorioCertificados repo(pasta.filePath(u("certs")));
  QFile pfx(pki.clientPfx);
  if (!pfx.open(QIODevice::ReadOnly)) return 1;
  const auto info = repo.ImportarPFX(pfx.readAll(), pki.password);
  cfg.Certificados().SetPastaCertificados(pasta.filePath(u("certs")));
  cfg.Certificados().SetNumeroSerie(info.serie);
  cfg.Certificados().SetSenha(pki.password);
  cfg.Arquivos().SetPathSchemas(fixtures::schemaFolder());
  cfg.WebServices().SetUF(u("SP"));
  cfg.WebServices().SetAmbiente(taHomologacao);
  const QString pastaTXT = pasta.filePath(u("NFE"));
  const QString pastaXML = pasta.filePath(u("Arquivos Emissor NFe"));
  QDir().mkpath(pastaTXT);
  QDir().mkpath(pastaXML);
  nfevendrino::ContextoLeitura contexto = nfevendrino::ContextoDaNota(*c, argumentos, 2);
  contexto.verProc = u("3.10");

  bool falhou = false;
  QString xml;
  auto programa = [&] {
    nfevendrino::GeradorTXT g(*c, argumentos, funcoes::kBancoFirebird, pasta.path());
    g.opcoes.pastaTXT = pastaTXT;
    g.opcoes.versao = u("3.10");
    g.opcoes.producao = false;
    g.GerarNFe();
    if (g.QtdeErrosValidacao != 0) {
      falhou = true;
      return;
    }
    const auto x = nfevendrino::GeraXML(componente, vd::mapWindowsPath(g.CaminhoArquivoTXT), contexto, pastaXML);
    nfevendrino::AssinaEValidaXML(componente, x.caminho);
    xml = x.caminho;
  };
  if (qEnvironmentVariableIsSet("BENCH_ETAPAS")) {
    // Each step of the program's side, a first time (certificate and schema read then) and once more, to see
    // where its time goes; the statements of the first TXT step.
    for (int passe = 1; passe <= 2; ++passe) {
      std::printf("passe %d\n", passe);
      long comandos = 0;
      std::map<QString, int> porTexto;
      c->setStatementLog([&](const QString& sql) {
        ++comandos;
        ++porTexto[sql.left(90)];
      });
      QElapsedTimer t;
      t.start();
      nfevendrino::GeradorTXT g(*c, argumentos, funcoes::kBancoFirebird, pasta.path());
      g.opcoes.pastaTXT = pastaTXT;
      g.opcoes.versao = u("3.10");
      g.opcoes.producao = false;
      g.GerarNFe();
      std::printf("validar + TXT %lld ms, %ld comandos\n", static_cast<long long>(t.restart()), comandos);
      std::vector<std::pair<int, QString>> mais;
      for (const auto& [texto, n] : porTexto) mais.push_back({n, texto});
      std::sort(mais.rbegin(), mais.rend());
      for (size_t i = 0; passe == 1 && i < mais.size() && i < 25; ++i)
        std::printf("%6d %s\n", mais[i].first, qPrintable(mais[i].second));
      c->setStatementLog({});
      t.restart();
      const auto x = nfevendrino::GeraXML(componente, vd::mapWindowsPath(g.CaminhoArquivoTXT), contexto, pastaXML);
      std::printf("TXT -> XML %lld ms\n", static_cast<long long>(t.restart()));
      nfevendrino::AssinaEValidaXML(componente, x.caminho);
      std::printf("XML lido + assinar + validar %lld ms\n", static_cast<long long>(t.restart()));
    }
  }
  try {
    programa();  // certificate read and schema parsed; not part of the steady state
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  if (falhou) {
    std::fprintf(stderr, "a nota não passou na validação\n");
    return 1;
  }
  // The baseline's model: the document the program wrote, read once.
  TNFe modelo;
  {
    QFile f(xml);
    f.open(QIODevice::ReadOnly);
    TNFeR r(modelo);
    r.Leitor.setArquivo(QString::fromUtf8(f.readAll()));
    if (!r.LerXML()) return 1;
  }
  TDFeSSL ssl;
  ssl.SetSSLLib(libOpenSSL);
  ssl.SetArquivoPFX(pki.clientPfx);
  ssl.SetSenha(pki.password);
  const QString schema = fixtures::schemaFolder() + u("/nfe_v3.10.xsd");
  auto camada = [&] {
    TNFeW w(modelo);
    w.GerarXML();
    QString msg;
    const QString s = ssl.Assinar(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + w.Gerador.ArquivoFormatoXML, "NFe", "infNFe");
    if (!ssl.Validar(s, schema, msg)) {
      std::fprintf(stderr, "%s\n", qPrintable(msg));
      falhou = true;
    }
  };
  camada();

  std::vector<bench::Lado> lados{
      {"programa: validar + TXT + XML + assinar + validar",
       [&] { return bench::cronometrar(documentos, programa) / documentos; }},
      {"camada: escrever + assinar + validar", [&] { return bench::cronometrar(documentos, camada) / documentos; }},
  };
  bench::intercalar(lados, rodadas);
  if (falhou) {
    std::fprintf(stderr, "uma rodada falhou\n");
    return 1;
  }
  std::printf("NF-e de 50 itens, %d documentos por rodada, %d rodadas, ms por documento\n", documentos, rodadas);
  bench::comparar(lados[0], lados[1], 2.0);
  return 0;
}
