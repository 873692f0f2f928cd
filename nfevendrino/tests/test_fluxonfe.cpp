// A stored NF-e through its road after the TXT file against a loopback SEFAZ: the XML made under the user's
// right, signed and checked against the official schemas, transmitted, and each outcome on the invoice row
// with its audit rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeZone>
#include <QTimer>

#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/nfewebservices.h"
#include "nfe/document/ws/tests/sefaz.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfevendrino/danfe.h"
#include "nfevendrino/fluxonfe.h"
#include "nfevendrino/fnfe.h"
#include "nfevendrino/paginaoperacoes.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tests/notanfe.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/report/tests/reporttest.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;
using namespace vd::nfe;
using fixtures::Chamada;
using fixtures::Resposta;
using fixtures::soap;

namespace {

using sharedtest::u;

QString retorno(const QString& raiz, const QString& corpo) {
  return nfetest::retorno(raiz, u("3.10"), corpo);
}

Resposta loteRecebido() {
  return {200, soap(u("nfeAutorizacaoLoteResult"), u("NfeAutorizacao"),
                    retorno(u("retEnviNFe"),
                            u("<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>103</cStat><xMotivo>Lote recebido com "
                              "sucesso</xMotivo><cUF>35</cUF><dhRecbto>2026-12-16T12:00:02-03:00</dhRecbto><infRec>"
                              "<nRec>351000000000123</nRec><tMed>1</tMed></infRec>")))};
}

// The receipt of the lot with the document's protocol of that status.
Resposta recibo(const Chamada& envio, int cStat, const QString& xMotivo) {
  const QString chave = ExtrairEntre(envio.mensagem, u("Id=\"NFe"), u("\""));
  const QString digest = ExtrairEntre(envio.mensagem, u("<DigestValue>"), u("</DigestValue>"));
  const QString prot = u("<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>%1</chNFe>"
                         "<dhRecbto>2026-12-16T12:00:05-03:00</dhRecbto><nProt>135260000000777</nProt><digVal>%2"
                         "</digVal><cStat>%3</cStat><xMotivo>%4</xMotivo></infProt></protNFe>")
                           .arg(chave, digest)
                           .arg(cStat)
                           .arg(xMotivo);
  return {200, soap(u("nfeRetAutorizacaoLoteResult"), u("NfeRetAutorizacao"),
                    retorno(u("retConsReciNFe"),
                            u("<tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000000000123</nRec><cStat>104</cStat>"
                              "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>") +
                                prot))};
}

class Fluxo : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    vd::setClock(relogio);
    pausas = std::make_shared<vd::FakeSleeper>(relogio);
    vd::setSleeper(pausas);
    setFusoHorario(QTimeZone(-3 * 3600));
    param("4.18.462", "Sim");
    param("4.18.381", "Não");
    nfetest::InsereNotaNFe(*c, 1);
    c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.01.001')"));
    auditoria.conexao = c.get();
    auditoria.Empresa = u("01");
    auditoria.Usuario = u("CAIXA01");

    sefaz = std::make_unique<fixtures::Sefaz>(pki);
    ASSERT_TRUE(sefaz->iniciar());
    nfetest::ligaSefaz(componente, *sefaz, pasta.path(), pki);
    componente.Configuracoes().WebServices().SetUF(u("SP"));
    componente.Configuracoes().WebServices().SetAmbiente(taHomologacao);

    // The generation in homologation, as the page leaves the TXT file for the XML.
    const QString pastaTXT = pasta.filePath(u("NFE"));
    QDir().mkpath(pastaTXT);
    GeradorTXT g(*c, argumentos, funcoes::kBancoFirebird, pasta.path());
    g.opcoes.pastaTXT = pastaTXT;
    g.opcoes.versao = u("3.10");
    g.opcoes.producao = false;
    g.GerarNFe();
    ASSERT_EQ(g.QtdeErrosValidacao, 0) << g.Merros.join(u'\n').toStdString();
    caminhoTXT = vd::mapWindowsPath(g.CaminhoArquivoTXT);
    contexto.verProc = u("3.10");
  }
  void TearDown() override {
    sefaz.reset();
    vd::setClock(nullptr);
    vd::setSleeper(nullptr);
    BancoNFe::TearDown();
  }
  std::optional<Linha> nota() {
    return umaLinha(*c, u("SELECT * FROM NFISCAL WHERE NF_EMPRESA = '01' AND NF_NUMERO = '000088' AND NF_TIPO = "
                          "'NF'"));
  }
  QStringList auditorias() {
    QStringList r;
    for (const QVariantList& l :
         c->select(u("SELECT LOG_OBSERVACAO FROM LOGOPERACAO WHERE LOG_EMPRESA = '01' ORDER BY LOG_CODIGO")).rows)
      r << l.value(0).toString();
    return r;
  }
  // The issuing program of the form over the test database, talking to the loopback SEFAZ in homologation.
  std::unique_ptr<EmissorNFe> emissor() {
    auto e = std::make_unique<EmissorNFe>(pasta.path());
    e->argumentos = argumentos;
    e->usaConexao(c, funcoes::kBancoFirebird);
    nfetest::ligaSefaz(e->componente, *sefaz, pasta.path(), pki);
    e->componente.Configuracoes().WebServices().SetUF(u("SP"));
    e->componente.Configuracoes().WebServices().SetAmbiente(taHomologacao);
    return e;
  }
  FluxoNFe fluxo() {
    FluxoNFe f(*c, argumentos, auditoria, componente);
    f.PastaArquivos = pasta.filePath(u("Arquivos Emissor NFe"));
    return f;
  }
  // SEFAZ takes the batch and authorises it at the receipt's query.
  void autorizaNaSefaz() {
    sefaz->roteiro(u("enviNFe"), {[](const Chamada&) { return loteRecebido(); }});
    fixtures::Sefaz* s = sefaz.get();
    sefaz->roteiro(u("consReciNFe"), {[s](const Chamada&) {
                     return recibo(s->chamadas(u("enviNFe")).value(0), 100, u("Autorizado o uso da NF-e"));
                   }});
  }
  // The invoice carries 5,25 of ICMS-ST, payable to SP's collector (due by the emission's date).
  void comICMSST() {
    c->execSQL(u("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO) VALUES ('000900', 'SECRETARIA DA FAZENDA SP')"));
    c->execSQL(
        u("UPDATE OR INSERT INTO ESTADOS (EST_SIGLA, EST_DESCRICAO, EST_FORNECEDORST, EST_PARAMDATA) VALUES "
          "('SP', 'SAO PAULO', '000900', 'EMISSÃO') MATCHING (EST_SIGLA)"));
    c->execSQL(u("UPDATE NFISCAL SET NF_ICMSSUBSTITUICAO = 5.25"));
  }

  std::shared_ptr<vd::FixedClock> relogio;
  std::shared_ptr<vd::FakeSleeper> pausas;
  vd::test::TempProgramFolder pasta;
  const vd::testing::TestPki& pki = vd::testing::TestPki::shared();
  std::unique_ptr<fixtures::Sefaz> sefaz;
  TOrbeNFe componente;
  Auditoria auditoria;
  Argumentos argumentos = Argumentos::deLista({"01", "000088", "NF", "1", "CAIXA01"});
  QString caminhoTXT;
  ContextoLeitura contexto;
};

TEST_F(Fluxo, AStoredNFeIsSignedTransmittedAndRecordedAuthorised) {
  FluxoNFe f = fluxo();
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  EXPECT_EQ(f.ArquivoXML, f.PastaArquivos + u("/") + f.ChaveAcesso + u("-NFe.xml"));
  EXPECT_TRUE(QFile::exists(f.ArquivoXML));
  EXPECT_TRUE(f.ChaveAcesso.startsWith(u("3526121234567800019555001000000088")));

  f.ValidarAssinar();
  auto n = nota();
  EXPECT_EQ(n->s("NF_STATUSNFE"), u("A"));
  EXPECT_EQ(n->s("NF_CHAVEACESSONFE"), f.ChaveAcesso);
  EXPECT_EQ(n->s("NF_CAMINHONFE"), f.ArquivoXML);
  EXPECT_EQ(n->v("NF_DATAAUTORIZACAONFE").toDate(), QDate(2026, 12, 16));

  autorizaNaSefaz();
  ASSERT_TRUE(f.Transmitir()) << f.Mensagem.toStdString();
  // What reached SEFAZ was signed by the company's certificate and valid against the official schema.
  const auto envios = sefaz->chamadas(u("enviNFe"));
  ASSERT_EQ(envios.size(), 1);
  EXPECT_TRUE(envios[0].schemaOk) << envios[0].schemaErro.toStdString();
  EXPECT_EQ(envios[0].assinaturaOk, 1);
  n = nota();
  EXPECT_EQ(n->s("NF_STATUSNFE"), u("I"));
  EXPECT_EQ(n->s("NF_STATUS"), u("I"));
  EXPECT_EQ(n->s("NF_PROTOCOLOENVIO"), u("135260000000777"));
  EXPECT_EQ(n->v("NF_VERSAOLEIAUTE").toInt(), 310);
  EXPECT_EQ(
      auditorias(),
      QStringList({u("Gerando Arquivo XML referente a NF-e: 88"), u("Validando Arquivo XML referente a NF-e: 88"),
                   u("Transmitindo Arquivo XML referente a NF-e: 88"), u("Nota Fiscal Eletrônica: 88 Transmitida")}));
}

// After the authorisation: the totals as transmitted and, for an invoice with ICMS-ST, its payable.
TEST_F(Fluxo, AnAuthorisationRecordsTheTotalsAndTheICMSSTPayable) {
  comICMSST();
  FluxoNFe f = fluxo();
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  f.ValidarAssinar();
  autorizaNaSefaz();
  QStringList andamento;
  f.Andamento = [&andamento](const QString& texto) { andamento << texto; };
  ASSERT_TRUE(f.Transmitir()) << f.Mensagem.toStdString();
  EXPECT_EQ(andamento, QStringList({u("Nota Fiscal Eletrônica Transmitida com Sucesso..."),
                                    u("Gerando Contas a Pagar...")}));
  EXPECT_DOUBLE_EQ(c->selectValue(u("SELECT NFT_VALORTOTALNOTA FROM NFISCALTOTAIS WHERE NFT_EMPRESA = '01' AND "
                                    "NFT_NUMERO = '000088' AND NFT_TIPO = 'NF'"))
                       .toDouble(),
                   37.10);
  const auto item = c->select(u("SELECT NFTI_PRODUTO, NFTI_SEQI, NFTI_CFOP, NFTI_VALORTOTAL FROM NFISCALTOTAISITENS"));
  ASSERT_EQ(item.rows.size(), 1);
  EXPECT_EQ(item.rows[0][0].toString(), u("0000001"));
  EXPECT_EQ(item.rows[0][1].toInt(), 1);
  EXPECT_EQ(item.rows[0][2].toInt(), 5102);
  EXPECT_DOUBLE_EQ(item.rows[0][3].toDouble(), 37.10);
  const auto pagar = c->select(u("SELECT PAG_FORNECEDOR, PAG_NUMERODOCTO, PAG_DATAVECTO, PAG_VALOR FROM PAGAR"));
  ASSERT_EQ(pagar.rows.size(), 1);
  EXPECT_EQ(pagar.rows[0][1].toString(), u("000088"));
  EXPECT_EQ(pagar.rows[0][2].toDate(), QDate(2026, 12, 16));
  EXPECT_DOUBLE_EQ(pagar.rows[0][3].toDouble(), 5.25);
  EXPECT_EQ(auditorias().last(),
            u("Inclusão do Contas a Pagar gerado para o Fornecedor: 000900 Numero: 000088, Vlr.: 5,25"));
}

// An installation on the local engine records the authorisation alone: neither the totals nor the payable.
TEST_F(Fluxo, OnTheLocalEngineTheAuthorisationRecordsNoTotalsAndNoPayable) {
  comICMSST();
  auditoria.firebird = false;
  FluxoNFe f = fluxo();
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  f.ValidarAssinar();
  autorizaNaSefaz();
  QStringList andamento;
  f.Andamento = [&andamento](const QString& texto) { andamento << texto; };
  ASSERT_TRUE(f.Transmitir()) << f.Mensagem.toStdString();
  EXPECT_EQ(nota()->s("NF_STATUSNFE"), u("I"));
  EXPECT_EQ(andamento, QStringList{u("Nota Fiscal Eletrônica Transmitida com Sucesso...")});
  EXPECT_EQ(c->selectValue(u("SELECT COUNT(*) FROM NFISCALTOTAIS")).toInt(), 0);
  EXPECT_EQ(c->selectValue(u("SELECT COUNT(*) FROM NFISCALTOTAISITENS")).toInt(), 0);
  EXPECT_EQ(c->selectValue(u("SELECT COUNT(*) FROM PAGAR")).toInt(), 0);
}

// The authorised invoice's DANFE as a PDF in the issuer folder's "XML_PDF", printed through the program's
// template, with the protocol SEFAZ gave.
TEST_F(Fluxo, TheAuthorisedInvoicesDANFEIsPrintedAndWrittenAsPDF) {
  ASSERT_TRUE(QDir(pasta.path()).mkpath(u("Report")));
  ASSERT_TRUE(QFile::copy(u(VD_DANFE_MODELOS "/DANFeRetrato.fr3"), pasta.filePath(u("Report/DANFeRetrato.fr3"))));
  TOrbeNFeDANFEFR danfe;
  danfe.SetOrbeNFe(&componente);
  int impressos = 0;
  danfe.Imprimir_ = [&impressos](const vd::report::PreparedReport&) { ++impressos; };
  const QString pdfs = pasta.filePath(u("Arquivos Emissor NFe/XML_PDF"));
  ASSERT_TRUE(QDir().mkpath(pdfs));
  danfe.SetPathPDF(pdfs);
  danfe.MostrarPreview = false;
  ASSERT_TRUE(ConfereRelatorioDANFE(danfe, pasta.path(), u("NF"), {}));

  FluxoNFe f = fluxo();
  f.Danfe = &danfe;
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  f.ValidarAssinar();
  EXPECT_EQ(impressos, 0);
  autorizaNaSefaz();
  ASSERT_TRUE(f.Transmitir()) << f.Mensagem.toStdString();
  EXPECT_TRUE(f.Mensagem.isEmpty()) << f.Mensagem.toStdString();
  EXPECT_EQ(impressos, 1);
  ASSERT_EQ(danfe.ArquivosPDF().size(), 1);
  EXPECT_TRUE(danfe.ArquivosPDF()[0].startsWith(pdfs));
  const QString texto = vd::report::test::pdfText(danfe.ArquivosPDF()[0]);
  for (const char* esperado : {"DANFE", "Empresa Teste Ltda", "ARROZ TIPO 1", "135260000000777"})
    EXPECT_TRUE(texto.contains(u(esperado))) << esperado;
}

// Rejected, denied or unanswered: the row stays transmitted-unconfirmed with nothing else changed, the
// component's text kept for the operator.
TEST_F(Fluxo, ATransmissionNotAuthorisedLeavesTheInvoiceTransmittedOnly) {
  const struct {
    const char* caso;
    int cStat;  // 0: SEFAZ answers no receipt
    const char* inicio;
  } casos[] = {
      {"rejected", 539, "Nota(s) não confirmadas:"},
      {"denied", 302, "Nota(s) não confirmadas:"},
      {"no answer", 0, ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = '', NF_STATUS = '', NF_PROTOCOLOENVIO = NULL"));
    FluxoNFe f = fluxo();
    ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
    f.ValidarAssinar();
    sefaz->roteiro(u("enviNFe"), {[](const Chamada&) { return loteRecebido(); }});
    fixtures::Sefaz* s = sefaz.get();
    const int cStat = k.cStat;
    sefaz->roteiro(u("consReciNFe"), {[s, cStat](const Chamada&) {
                     if (cStat == 0) return Resposta{500, fixtures::soapFault(u("fora do ar"))};
                     return recibo(s->chamadas(u("enviNFe")).last(), cStat, u("Motivo da SEFAZ"));
                   }});
    EXPECT_FALSE(f.Transmitir());
    EXPECT_TRUE(f.Mensagem.startsWith(u(k.inicio))) << f.Mensagem.toStdString();
    EXPECT_FALSE(f.Mensagem.isEmpty());
    const auto n = nota();
    EXPECT_EQ(n->s("NF_STATUSNFE"), u("T"));
    EXPECT_TRUE(n->s("NF_STATUS").isEmpty());
    EXPECT_TRUE(n->s("NF_PROTOCOLOENVIO").isEmpty());
    EXPECT_EQ(auditorias().last(), u("Transmitindo Arquivo XML referente a NF-e: 88"));
  }
}

// A document the schema refuses is not signed into the row: the error is the component's, the row as before.
TEST_F(Fluxo, ASchemaFailureTouchesNothing) {
  FluxoNFe f = fluxo();
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  QFile x(f.ArquivoXML);
  ASSERT_TRUE(x.open(QIODevice::ReadOnly));
  QByteArray xml = x.readAll();
  x.close();
  xml.replace("<cEAN>7891000100103</cEAN>", "<cEAN>789-INVALIDO</cEAN>");
  ASSERT_TRUE(x.open(QIODevice::WriteOnly | QIODevice::Truncate));
  x.write(xml);
  x.close();
  try {
    f.ValidarAssinar();
    ADD_FAILURE() << "validated";
  } catch (const EOrbeDFeException& e) {
    EXPECT_TRUE(e.Message().startsWith(u("Falha na validação dos dados da nota: "))) << e.what();
  }
  const auto n = nota();
  EXPECT_TRUE(n->s("NF_STATUSNFE").isEmpty());
  EXPECT_TRUE(n->s("NF_CHAVEACESSONFE").isEmpty());
  EXPECT_EQ(auditorias(), QStringList({u("Gerando Arquivo XML referente a NF-e: 88")}));
}

// Before a new generation: the invoice's XML looked up at SEFAZ decides whether it may be generated again.
TEST_F(Fluxo, AnInvoiceAlreadyAuthorisedIsNotGeneratedAgain) {
  const QString aviso =
      u("Atenção!\rNota Fiscal Eletrônica já está autorizada.\rPor favor utilize a Reimpressão de NF-e.\rOperações--> "
        "Nota Fiscal--> Nota Fiscal Eletrônica.\r\r");
  const struct {
    const char* caso;
    const char* status;
    bool semArquivo;
    int cStat;  // SEFAZ's answer; 0: not asked
    bool gera;
    const char* statusDepois;
  } casos[] = {
      {"signed, SEFAZ holds it authorised: recorded so", "A", false, 100, false, "I"},
      {"left transmitted, SEFAZ does not know it", "T", false, 217, true, "T"},
      {"recorded authorised, SEFAZ does not know it", "I", false, 217, false, "I"},
      {"recorded and held authorised", "I", false, 100, false, "I"},
      {"its XML file is gone", "A", true, 0, true, "A"},
  };
  FluxoNFe f = fluxo();
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  f.ValidarAssinar();
  const QString chave = f.ChaveAcesso;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = :S, NF_CAMINHONFE = :C, NF_VERSAOLEIAUTE = NULL"),
               {{"S", u(k.status)}, {"C", k.semArquivo ? f.ArquivoXML + u(".perdido") : f.ArquivoXML}});
    const int cStat = k.cStat;
    sefaz->roteiro(u("consSitNFe"),
                   {[chave, cStat](const Chamada&) { return nfetest::situacao(cStat, u("Motivo"), chave, {}); }});
    const qsizetype consultas = sefaz->chamadas(u("consSitNFe")).size();
    const qsizetype auditados = auditorias().size();
    sharedtest::ScriptedDialogs s;
    if (!k.gera) s->expect(std::nullopt, aviso).press(u("OK"));
    EXPECT_EQ(f.ValidaStatus(), k.gera);
    EXPECT_EQ(sefaz->chamadas(u("consSitNFe")).size() - consultas, k.cStat ? 1 : 0);
    const auto n = nota();
    EXPECT_EQ(n->s("NF_STATUSNFE"), u(k.statusDepois));
    EXPECT_EQ(n->s("NF_CAMINHONFE").isEmpty(), k.semArquivo);
    const bool descoberta = u(k.status) != u"I" && k.cStat == 100;
    EXPECT_EQ(n->v("NF_VERSAOLEIAUTE").toInt(), descoberta ? 310 : 0);
    EXPECT_EQ(auditorias().size() - auditados, descoberta ? 1 : 0);
    if (descoberta) EXPECT_EQ(auditorias().last(), u("Falha na Transmissão da Nota Fiscal Eletrônica: 88"));
  }
}

// The emission form chosen on the generation page reaches the TXT file and the document alike; the
// contingency forms say why and since when, asked of the operator, and the document still passes the schema.
TEST_F(Fluxo, TheEmissionFormChosenReachesTheFileAndTheDocumentAlike) {
  const QString justificativa = u("SEFAZ fora do ar desde cedo");  // 15 characters or more
  const struct {
    const char* caso;
    QRadioButton* TFNFe::*botao;
    const char* tpEmis;
    const char* serie;
    const char* titulo;  // of the justification's input box; nullptr: none asked
    const char* dhCont;
  } casos[] = {
      {"Normal", &TFNFe::Rdb_Eminormal, "1", "1", nullptr, nullptr},
      {"Contingência", &TFNFe::Rdb_Emiconti, "2", "1", "Vendrino - Forma Emissão Contingência",
       "2026-12-16T12:00:00-03:00"},
      {"DPEC", &TFNFe::Rdb_EmiDPEC, "4", "1", "Vendrino - Forma Emissão DPEC", "2026-12-16T00:00:00-03:00"},
      {"SCAN", &TFNFe::Rdb_EmiSCAN, "3", "900", "Vendrino - Forma Emissão SCAN", "2026-12-16T00:00:00-03:00"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    const auto e = emissor();
    TFNFe form(*e);
    ASSERT_TRUE(form.FormShow());
    EXPECT_FALSE(form.Rdb_OffLine->isEnabled());  // an NFC-e's form only
    (form.*k.botao)->setChecked(true);
    GeradorTXT g(*c, argumentos, funcoes::kBancoFirebird, pasta.path());
    g.opcoes = e->opcoes;
    g.opcoes.pastaTXT = pasta.filePath(u("NFE"));
    g.opcoes.versao = u("3.10");
    g.opcoes.producao = false;
    g.GerarNFe();
    ASSERT_EQ(g.QtdeErrosValidacao, 0) << g.Merros.join(u'\n').toStdString();
    QFile txt(vd::mapWindowsPath(g.CaminhoArquivoTXT));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    QStringList b;
    for (const QByteArray& l : txt.readAll().split('\n'))
      if (l.startsWith("B|")) b = QString::fromLatin1(l).split(u'|');
    ASSERT_GT(b.size(), 14);
    EXPECT_EQ(b[6], u(k.serie));
    EXPECT_EQ(b[14], u(k.tpEmis));

    FluxoNFe f = fluxo();
    f.modo = e->opcoes.modo;
    sharedtest::ScriptedDialogs s;
    if (k.titulo) {
      // Fewer than 15 characters are asked again, with what was typed.
      s->expect(u(k.titulo), u("Justificativa - com mais de 15 caracteres"))
          .type(u("Valor"), justificativa.left(14))
          .press(u("OK"));
      s->expect(u(k.titulo), std::nullopt)
          .check([&](QDialog& d) { EXPECT_EQ(d.findChild<QLineEdit*>(u("Valor"))->text(), justificativa.left(14)); })
          .type(u("Valor"), justificativa)
          .press(u("OK"));
    }
    ASSERT_TRUE(f.GerarXML(txt.fileName(), contexto));
    s->verifyDone();
    EXPECT_EQ(componente.Configuracoes().Geral().FormaEmissao(), TipoEmissao(f.modo));
    f.ValidarAssinar();  // the schema takes the contingency's fields
    QFile x(f.ArquivoXML);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(x.readAll());
    EXPECT_TRUE(xml.contains(u("<tpEmis>") + u(k.tpEmis) + u("</tpEmis>")));
    EXPECT_EQ(xml.contains(u("<xJust>") + justificativa + u("</xJust>")), k.titulo != nullptr);
    if (k.dhCont) EXPECT_TRUE(xml.contains(u("<dhCont>") + u(k.dhCont) + u("</dhCont>"))) << xml.toStdString();
  }
}

// Cancelling the justification ends "Gerar XML" without a word and without a file.
TEST_F(Fluxo, ACancelledJustificationMakesNoXML) {
  FluxoNFe f = fluxo();
  f.modo = ModoEmissao::Contingencia;
  sharedtest::ScriptedDialogs s;
  s->expect(u("Vendrino - Forma Emissão Contingência"), std::nullopt).press(u("Cancel"));
  EXPECT_FALSE(f.GerarXML(caminhoTXT, contexto));
  EXPECT_TRUE(f.ArquivoXML.isEmpty());
  EXPECT_EQ(componente.NotasFiscais().Count(), 0);
  EXPECT_FALSE(QDir(f.PastaArquivos).exists() && !QDir(f.PastaArquivos).isEmpty());
}

// "Gerar XML" writes its audit row before it reads the file; the component takes the document's environment.
TEST_F(Fluxo, MakingTheXMLIsAudited) {
  FluxoNFe f = fluxo();
  auto& servicos = componente.Configuracoes().WebServices();
  servicos.SetAmbiente(vd::nfe::taProducao);
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais()[0].NFe.Ide.tpAmb, vd::nfe::taHomologacao);
  EXPECT_EQ(servicos.Ambiente(), vd::nfe::taHomologacao);
  EXPECT_TRUE(auditorias().contains(u("Gerando Arquivo XML referente a NF-e: 88")));
  EXPECT_EQ(c->selectValue(u("SELECT LOG_CLIENTE FROM LOGOPERACAO WHERE LOG_OBSERVACAO STARTING WITH 'Gerando "
                             "Arquivo XML'"))
                .toString()
                .trimmed(),
            u("000321"));
}

// An invoice in transmission, authorised or cancelled is not read again: the operator chooses between looking
// after it on the operations page and leaving; either way no XML is made.
TEST_F(Fluxo, AnInvoiceInTransmissionIsNotReadAgain) {
  const QString pergunta =
      u("Nota Fiscal Eletrônica em Transmissão.\r\nNão foi possível transmitir devido à falha informada no aviso "
        "anterior.\r\nDeseja efetuar a manutenção dessa NF-e");
  const struct {
    const char* status;
    vd::MsgDlgBtn resposta;
    FluxoNFe::Manutencao manutencao;
  } casos[] = {{"T", vd::MsgDlgBtn::Yes, FluxoNFe::Manutencao::Operacoes},
               {"I", vd::MsgDlgBtn::No, FluxoNFe::Manutencao::Encerrar},
               {"C", vd::MsgDlgBtn::Yes, FluxoNFe::Manutencao::Operacoes}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.status);
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = :S"), {{"S", u(caso.status)}});
    componente.NotasFiscais().Add();
    FluxoNFe f = fluxo();
    {
      sharedtest::ScriptedDialogs s;
      s->expect(u("VENDRINO"), pergunta).answer(caso.resposta);
      EXPECT_FALSE(f.GerarXML(caminhoTXT, contexto));
    }
    EXPECT_EQ(f.manutencao, caso.manutencao);
    EXPECT_TRUE(f.ArquivoXML.isEmpty());
    EXPECT_EQ(componente.NotasFiscais().Count(), caso.manutencao == FluxoNFe::Manutencao::Encerrar ? 0 : 1);
    EXPECT_FALSE(QDir(f.PastaArquivos).exists() && !QDir(f.PastaArquivos).isEmpty());
    componente.NotasFiscais().Clear();
  }
  EXPECT_FALSE(auditorias().join(u'|').contains(u("Gerando Arquivo XML")));
  // Signed only, it is read.
  c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = 'A'"));
  FluxoNFe f = fluxo();
  EXPECT_TRUE(f.GerarXML(caminhoTXT, contexto));
  EXPECT_EQ(f.manutencao, FluxoNFe::Manutencao::Nenhuma);
}

// An NFC-e stands for its order's coupon: the coupon row of that order goes when its XML is made, the coupon rows
// of other orders stay, and an NFC-e without an order drops none.
TEST_F(Fluxo, AnNFCeDropsTheCouponRowOfItsOrder) {
  for (const char* sql :
       {"INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_NUMNFE, NF_CLIENTE) VALUES ('01', "
        "'000088', 'NC', '000777', 88, '000321')",
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO) VALUES ('01', '000500', 'CP', '000777')",
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO) VALUES ('01', '000501', 'CP', '000778')",
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO) VALUES ('01', '000502', 'CP', '')",
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO) VALUES ('01', '000503', 'CP', ' ')"})
    c->execSQL(u(sql));
  const auto cupons = [this] {
    QStringList r;
    for (const QVariantList& l :
         c->select(u("SELECT NF_NUMERO FROM NFISCAL WHERE NF_TIPO = 'CP' ORDER BY NF_NUMERO")).rows)
      r << l.value(0).toString().trimmed();
    return r;
  };
  argumentos = Argumentos::deLista({"01", "000088", "NC", "1", "CAIXA01"});
  contexto.nfce = true;
  {
    FluxoNFe f = fluxo();
    ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  }
  EXPECT_EQ(cupons(), QStringList({u("000501"), u("000502"), u("000503")}));
  EXPECT_TRUE(auditorias().contains(u("Gerando Arquivo XML referente a NFC-e: 88")));
  c->execSQL(u("UPDATE NFISCAL SET NF_PEDIDO = '' WHERE NF_TIPO = 'NC'"));
  FluxoNFe f = fluxo();
  ASSERT_TRUE(f.GerarXML(caminhoTXT, contexto));
  EXPECT_EQ(cupons(), QStringList({u("000501"), u("000502"), u("000503")}));
}

// Without the right the XML is not made.
TEST_F(Fluxo, TheXMLNeedsTheUsersRight) {
  c->execSQL(u("DELETE FROM LOG"));
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Operação Bloqueada"));
  FluxoNFe f = fluxo();
  EXPECT_FALSE(f.GerarXML(caminhoTXT, contexto));
  EXPECT_TRUE(f.ArquivoXML.isEmpty());
  EXPECT_FALSE(QDir(f.PastaArquivos).exists() && !QDir(f.PastaArquivos).isEmpty());
}

// The simplified mode on the form: "Gerar XML" entered presses itself and the XML is signed at once; an NF-e
// then waits for the operator's "Transmitir/Impressão", after which the e-mail is offered and the program ends by
// its timer.
TEST_F(Fluxo, TheSimplifiedModeRunsTheChainUpToTheOperatorsTransmission) {
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.02')"));  // the operations page
  const auto emissorNFe = emissor();
  EmissorNFe& e = *emissorNFe;
  TFNFe f(e);
  ASSERT_TRUE(f.FormShow());
  e.caminhoArquivoTXT = caminhoTXT;  // as "Gerar NFe" leaves it
  f.BtnGerarxml->setEnabled(true);
  {
    sharedtest::ScriptedDialogs s;  // no question on the way
    f.BtnGerarxmlEnter();
  }
  EXPECT_EQ(nota()->s("NF_STATUSNFE"), u("A"));
  EXPECT_FALSE(f.BtnValidarAssinar->isEnabled());
  EXPECT_TRUE(f.BtnTransmitir->isEnabled());
  EXPECT_FALSE(f.Timer1->isActive());
  // Entered again once signed, "Gerar XML" does nothing.
  f.BtnGerarxmlEnter();
  EXPECT_EQ(sefaz->chamadas(u("enviNFe")).size(), 0);

  sefaz->roteiro(u("enviNFe"), {[](const Chamada&) { return loteRecebido(); }});
  fixtures::Sefaz* sf = sefaz.get();
  sefaz->roteiro(u("consReciNFe"), {[sf](const Chamada&) {
                   return recibo(sf->chamadas(u("enviNFe")).value(0), 100, u("Autorizado o uso da NF-e"));
                 }});
  // The transmission panel: while the lot is sent, the panel and the notice to wait; once authorised the panel
  // follows the records (here the ICMS-ST payable, whose collector is not registered), the hint on the print
  // beside it; all of it gone before the e-mail is offered.
  c->execSQL(u("UPDATE NFISCAL SET NF_ICMSSUBSTITUICAO = 5.25"));
  c->execSQL(
      u("UPDATE OR INSERT INTO ESTADOS (EST_SIGLA, EST_DESCRICAO, EST_FORNECEDORST, EST_PARAMDATA) VALUES "
        "('SP', 'SAO PAULO', '000900', 'EMISSÃO') MATCHING (EST_SIGLA)"));
  const auto painel = [&f] {
    QStringList visivel;
    for (QLabel* l : {f.PTransmissao, f.LblAguarde, f.LblDicaImpressao})
      if (!l->isHidden()) visivel << l->text();
    return visivel.join(u'|');
  };
  QStringList enviando;
  const auto doFormulario = e.componente.OnStatusChange;
  e.componente.OnStatusChange = [&] {
    doFormulario();
    if (e.componente.Status() == vd::nfe::stRecepcao) enviando << painel();
  };
  {
    sharedtest::ScriptedDialogs s;
    // No "Report" folder: told, and the authorisation goes on without the print.
    s->expect(std::nullopt, std::nullopt).press(u("OK"));
    s->expect(std::nullopt,
              u("Atenção!\rNão será possível gerar registro no contas a pagar, pois o fornecedor relacionado ao "
                "estado: SAO PAULO, não encontra-se cadastrado.\r\r"))
        .check([&](QDialog&) {
          EXPECT_EQ(painel(), u("Gerando Contas a Pagar...|") + f.LblDicaImpressao->text());
        })
        .press(u("OK"));
    s->expect(u("VENDRINO"), u("Deseja Enviar Email Para o Destinatário?"))
        .check([&](QDialog&) { EXPECT_TRUE(painel().isEmpty()); })
        .answer(vd::MsgDlgBtn::No);
    f.BtnTransmitir->click();
  }
  EXPECT_EQ(enviando, QStringList{u("Transmitindo. . . aguarde por favor|Aguarde Por Favor - Nota Fiscal Sendo "
                                    "Transmitida...")});
  EXPECT_TRUE(painel().isEmpty());
  EXPECT_TRUE(f.LblDicaImpressao->text().startsWith(u("Caso não esteja visualizando a opção para impressão")));
  const auto n = nota();
  EXPECT_EQ(n->s("NF_STATUSNFE"), u("I"));
  EXPECT_EQ(n->s("NF_PROTOCOLOENVIO"), u("135260000000777"));
  EXPECT_EQ(f.PaginaAtiva(), f.Operacoes);
  EXPECT_FALSE(f.BtnGerarxml->isEnabled());
  EXPECT_TRUE(f.Timer1->isActive());
}

// Before an NF-e's transmission the operator may look at its DANFE: the signed document in the preview, asked
// once by the simplified mode, after the question to transmit otherwise; nothing is printed, no PDF written,
// nothing sent yet.
TEST_F(Fluxo, TheDANFEBeforeTheTransmissionIsOnlyPreviewed) {
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.02')"));
  ASSERT_TRUE(QDir(pasta.path()).mkpath(u("Report")));
  ASSERT_TRUE(QFile::copy(u(VD_DANFE_MODELOS "/DANFeRetrato.fr3"), pasta.filePath(u("Report/DANFeRetrato.fr3"))));
  const struct {
    const char* caso;
    const char* simplificado;
    bool visualiza;
  } casos[] = {
      {"asked after the question to transmit, looked at", "Não", true},
      {"asked after the question to transmit, declined", "Não", false},
      {"simplified mode, looked at", "Sim", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    param("4.18.462", caso.simplificado);
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = ''"));
    const auto emissorNFe = emissor();
    EmissorNFe& e = *emissorNFe;
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    e.caminhoArquivoTXT = caminhoTXT;  // as "Gerar NFe" leaves it
    f.PerguntaVisualizarDANFE = true;
    QStringList previa;
    int previas = 0, impressos = 0;
    f.Impressoras.Relatorio.Visualizar_ = [&](const vd::report::PreparedReport& r) {
      ++previas;
      previa = r.texts();
    };
    f.Impressoras.Relatorio.Imprimir_ = [&impressos](const vd::report::PreparedReport&) { ++impressos; };
    sharedtest::ScriptedDialogs s;
    if (u(caso.simplificado) == u"Não") {
      s->expect(u("VENDRINO"), u("XML Criado Com Sucesso. Deseja Validar e Assinar o Arquivo Gerado?"))
          .answer(vd::MsgDlgBtn::Yes);
      s->expect(u("VENDRINO"), u("Nota fiscal eletrônica validada com sucesso. Deseja transmiti-la?"))
          .answer(vd::MsgDlgBtn::Yes);
    }
    s->expect(u("VENDRINO"), u("Deseja visualizar o DANFE antes da transmissão?"))
        .answer(caso.visualiza ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    f.BtnGerarxml->setEnabled(true);
    f.BtnGerarxml->click();
    if (u(caso.simplificado) == u"Não") f.BtnValidarAssinar->click();
    EXPECT_EQ(nota()->s("NF_STATUSNFE"), u("A"));
    EXPECT_EQ(previas, caso.visualiza ? 1 : 0);
    if (caso.visualiza) EXPECT_TRUE(previa.join(u' ').contains(u("000.000.088"))) << previa.join(u'|').toStdString();
    EXPECT_EQ(impressos, 0);
    EXPECT_TRUE(f.Impressoras.Relatorio.ArquivosPDF().isEmpty());
    EXPECT_TRUE(f.BtnTransmitir->isEnabled());
    EXPECT_TRUE(sefaz->chamadas(u("enviNFe")).isEmpty());
  }
}

}  // namespace
