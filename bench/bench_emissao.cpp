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
#include "platform/core/paths.h"
#include "platform/net/testing/testpki.h"
#include "shared/contexto.h"
#include "tests/support/fixtures.h"

using namespace vd::nfe;

namespace {

QString u(const char* s) {
  return QString::fromUtf8(s);
}

// The company, its registers and one invoice of 50 items, as the issuing program's tests store them.
void notaDe50Itens(vd::Connection& c) {
  for (const char* sql :
       {"UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.462', 'Sim') MATCHING (PARG_CODIGO)",
        "UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES ('4.18.381', 'Não') MATCHING (PARG_CODIGO)",
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ENDERECO, EMP_NUMERO, EMP_BAIRRO, "
        "EMP_CIDADE, EMP_ESTADO, EMP_CEP, EMP_CGC, EMP_INSCRICAO, EMP_CNAE, EMP_CRT, EMP_TELEFONE, EMP_SERIENF, "
        "EMP_OCULTARICMS) VALUES ('01', 'EMPRESA TESTE', 'Empresa Teste Ltda', 'Rua das Flores', '10', 'Centro', "
        "'SAO PAULO', 'SP', '01310100', '12345678000195', '110042490114', '4711302', '3', '1132845566', '1', "
        "'False')",
        "INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('SAO PAULO', '35', '3550308')",
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_UTILCFOP_PRODUTO) VALUES ('5102', "
        "'VENDA DE MERCADORIA', 'S', 'True')",
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_NUMERO, CLI_ESTADO, CLI_TIPOCGCCPF, CLI_INDIEDEST) VALUES "
        "('000321', 'Padaria Trigo Bom Ltda', '45', 'SP', 'J', 1)",
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_CODIGOFABRICA, PRO_STPIS, "
        "PRO_STCOFINS, PRO_MODBCICMS) VALUES ('01', '0000001', 'ARROZ TIPO 1', 'False', 'ARZ-1', '07', '07', '3')",
        "UPDATE OR INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('000') MATCHING (STRI_CODIGO)",
        "UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO) VALUES ('A1', '10063021') MATCHING (CFIS_CODIGO)",
        "UPDATE OR INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO) VALUES (9001, '10063021') MATCHING (NCM_ID)",
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_DATASAIDA, NF_HORAEMISSAO, "
        "NF_NATUREZA, NF_CLIENTE, NF_CLIRAZAO, NF_CLIENDERECO, NF_CLIBAIRRO, NF_CLICEP, NF_CLICIDADE, NF_CLIUF, "
        "NF_CLIIE, NF_CLICGC, NF_CLITELEFONE, NF_NUMNFE, NF_INDPAG, NF_INDPRES, NF_VALOR, NF_TIPOFRETE) VALUES "
        "('01', '000088', 'NF', '2026-12-16', '2026-12-16', '11:45:00', '5102', '000321', 'Padaria Trigo Bom "
        "Ltda', 'Rua Barao de Jaguara, 45', 'Centro', '01310100', 'SAO PAULO', 'SP', '244009180116', "
        "'98765432000110', '1932334455', 88, '0', 'Operação presencial', 1855.00, '9')"})
    c.execSQL(u(sql));
  for (int i = 1; i <= 50; ++i)
    c.execSQL(u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
                "NFI_QTDE, NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, "
                "NFI_CODIGOBARRA, NFI_SITUACAO, NFI_ALIQUOTAICMS, NFI_CLASFIS) VALUES ('01', '000088', 'NF', :S, "
                "'0000001', 'ARROZ TIPO 1', 2, 18.55, 37.10, '5102', 'P', 'PC', '7891000100103', '000', 18, 'A1')"),
              {{"S", i}});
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
  notaDe50Itens(*c);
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
    auto& notas = componente.NotasFiscais();
    notas.Clear();
    notas.CarregarArquivo(x.caminho, true);
    notas.Validar();
    xml = x.caminho;
  };
  if (qEnvironmentVariableIsSet("BENCH_ETAPAS")) {
    // Each step of the program's side once, to see where its time goes.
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
    for (size_t i = 0; i < mais.size() && i < 25; ++i) std::printf("%6d %s\n", mais[i].first, qPrintable(mais[i].second));
    c->setStatementLog({});
    const auto x = nfevendrino::GeraXML(componente, vd::mapWindowsPath(g.CaminhoArquivoTXT), contexto, pastaXML);
    std::printf("TXT -> XML %lld ms\n", static_cast<long long>(t.restart()));
    componente.NotasFiscais().Clear();
    componente.NotasFiscais().CarregarArquivo(x.caminho, true);
    componente.NotasFiscais().Validar();
    std::printf("assinar + validar %lld ms\n", static_cast<long long>(t.restart()));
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
    const QString s = ssl.Assinar(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + w.Gerador.ArquivoFormatoXML,
                                  "NFe", "infNFe");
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
