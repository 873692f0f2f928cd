// The SEFAZ services against a loopback SEFAZ: one table of scenarios, each asserting the requests
// it caused, its outcome, its waits and the files it left.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <QTimeZone>

#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/nfewebservices.h"
#include "nfe/document/ws/orbenfe.h"
#include "nfe/document/ws/tests/sefaz.h"
#include "nfe/document/xml/auxiliar.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"

using namespace vd::nfe;
using fixtures::Chamada;
using fixtures::Resposta;
using fixtures::soap;
using vd::testing::TestPki;

namespace {

// Default namespace that retorno gives to a reply's root element. The scenarios that build their
// own resNFe, resEvento and nfeProc texts pass it through QString::arg as well, so the inner
// documents carry the same namespace as the reply around them.
const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// Prefix of the service names and SOAP actions that the tests expect. It is built from kNS at
// static initialisation, which runs in order of definition within one source file, so it has to
// stay below kNS. Example: kWsdl followed by NfeStatusServico2 is the SOAP action expected of a
// status query.
const QString kWsdl = kNS + QStringLiteral("/wsdl/");

// Reads a saved file as UTF-8. The result of open is not looked at: a missing file gives an empty
// string. A positive contains check then fails as it should, but a negative one would pass, so a
// test that asserts the absence of some text has to establish first that the file exists, as the
// Recibo302 scenario does.
QString lerArquivo(const QString& p) {
  QFile f(p);
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll());
}

// One complete installation for a test: a temporary program folder, a fixed clock, a loopback
// server and a component configured to talk to it. The program folder, clock, sleeper and time
// zone are set through free functions and hold for the process, so two objects of this type must
// not live at the same time. Tests that need two configurations open a block for the first, or
// create one per loop turn.
struct Ambiente {
  // Declared first and therefore destroyed last. The certificate folder and the saved documents
  // lie inside it, so it has to outlive the component and the server declared below.
  QTemporaryDir dir;
  // A reference to keys and certificates shared by the tests, so they are not made again for each
  // scenario. Tests read the serial, the password and the file paths from here and must not change
  // them.
  const TestPki& pki = TestPki::shared();
  std::unique_ptr<fixtures::Sefaz> sefaz;
  std::unique_ptr<TOrbeNFe> nfe;
  // The time that the component sees. It starts at noon on 16 December 2026, which is why files
  // named by the moment begin with 20261216120000. It stands still until a pause moves it, so a
  // request and its reply share one prefix when no pause falls between them.
  std::shared_ptr<vd::FixedClock> relogio;
  // Stands in for real waiting. It records the length of each pause in milliseconds, in order, and
  // moves relogio on by that amount, so tests can assert both the waits and the time that went by
  // without spending it.
  std::shared_ptr<vd::FakeSleeper> pausas;
  QStringList log;
  // The component's status at each change notification, oldest first. Comparing the whole list
  // shows which state was entered and also that the component came back to stParado.
  QList<TStatusNFe> estados;

  // NFC-e with the QR code in the document and a test CSC.
  void nfce() {
    TGeralConfNFe& g = nfe->Configuracoes().Geral();
    g.SetModeloDF(moNFCe);
    g.IncluirQRCodeXMLNFCe = true;
    g.SetIdCSC("1");
    g.SetCSC("0123456789ABCDEF");
  }

  // Builds the installation in an order that matters: folder, clock, sleeper and zone come before
  // the server and the component, so nothing is created under the real time or in the real folder.
  // With confiavel false the server presents a certificate that the configured CA file does not
  // verify. An empty pfx means the shared client certificate, and another path replaces it, for
  // example with the expired one.
  explicit Ambiente(bool confiavel = true, const QString& pfx = QString()) {
    vd::setProgramFolder(dir.path());
    // The date is fixed because it shows up in expected file names, in the scripted replies and in
    // the validity check of the certificate. Changing it means changing the literals that begin
    // with 20261216 throughout the scenarios.
    relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    vd::setClock(relogio);
    // The sleeper is given the same clock object, not a second one. That link is what makes a
    // pause of 500 ms show up as 500 ms of elapsed time in vd::clock().
    pausas = std::make_shared<vd::FakeSleeper>(relogio);
    vd::setSleeper(pausas);
    // The zone is written as an offset in seconds: -3 * 3600 = -10800, or UTC-3. It matches the
    // -03:00 of the scripted timestamps, which the tests compare with plain date and time values
    // such as 12:00:02.
    setFusoHorario(QTimeZone(-3 * 3600));
    sefaz = std::make_unique<fixtures::Sefaz>(pki, confiavel);
    // The server has to be running before tabelaServicos and url are asked for below and in the
    // tests, since the addresses they return are the ones the component connects to.
    sefaz->iniciar();
    nfe = std::make_unique<TOrbeNFe>();
    TConfiguracoesNFe& c = nfe->Configuracoes();
    // The certificate comes from the user's store, as the issuing program configures it.
    RepositorioCertificados repo(dir.filePath("certs"));
    QFile f(pfx.isEmpty() ? pki.clientPfx : pfx);
    f.open(QIODevice::ReadOnly);
    // Importing writes the certificate into the certs folder and returns its data. The serial
    // number from that result is then what selects the certificate, so the folder given to the
    // component below has to be the one imported into, and the import has to come first.
    const InfoCertificado info = repo.ImportarPFX(f.readAll(), pki.password);
    c.Certificados().SetPastaCertificados(dir.filePath("certs"));
    c.Certificados().SetNumeroSerie(info.serie);
    c.Certificados().SetSenha(pki.password);
    // The test authority's certificate is the chain against which the component checks the
    // loopback server. Without it no TLS connection would be accepted and nearly the whole table
    // would end in the error that the untrusted server test expects.
    c.WebServices().SetArquivoCA(pki.caCert);
    c.WebServices().SetUF("SP");
    c.WebServices().SetAmbiente(taHomologacao);
    // The service table points the component at the loopback addresses instead of the ones of the
    // real authorities. Tests that need further sections append lines to Params, so they keep the
    // entries set here, except the missing address test, which replaces the list.
    c.WebServices().Params = sefaz->tabelaServicos();
    // PathSalvar is the root under which the general requests and replies go. The three folders
    // set below lie inside it, so a single recursive listing of Docs finds the documents, the
    // number voidings and the events too.
    c.Arquivos().SetPathSalvar(dir.filePath("Docs"));
    c.Arquivos().SetPathSchemas(fixtures::schemaFolder());
    c.Arquivos().PathNFe = dir.filePath("Docs/NFe");
    c.Arquivos().PathInu = dir.filePath("Docs/Inu");
    c.Arquivos().PathEvento = dir.filePath("Docs/Evento");
    // Both hooks capture this and store into the members. They are the reason the object cannot be
    // copied: a copy would own a component whose hooks still wrote into the first object.
    nfe->OnGerarLog = [this](const QString& l, bool&) { log << l; };
    nfe->OnStatusChange = [this] { estados << nfe->Status(); };
  }
  // The server is stopped before the other members go, because its scripted replies may hold a
  // pointer to this object and read the recorded calls through it. Clock and sleeper are then
  // given back as null, so the next test does not find the ones of this installation still in
  // place.
  ~Ambiente() {
    sefaz.reset();
    vd::setClock(nullptr);
    vd::setSleeper(nullptr);
  }
  Ambiente(const Ambiente&) = delete;

  QString docs() const { return dir.filePath("Docs"); }
  // Lists the files saved so far, relative to Docs and with forward slashes, so a document in a
  // subfolder appears as NFe/ followed by its name. QDirIterator promises no order, and the sort
  // is what lets tests compare against a complete list. An installation that has saved nothing
  // gives an empty list.
  QStringList arquivos() const {
    QStringList r;
    QDirIterator it(docs(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(docs()).relativeFilePath(it.next());
    r.sort();
    return r;
  }
  // Adds one document to those already loaded and returns the last of the list, which is the new
  // one. Calling it for 1, 2 and 3 therefore makes a batch of three. Tests that want a fresh batch
  // have to call Clear first.
  NotaFiscal& carregar(int nNF, bool nfce = false) {
    nfe->NotasFiscais().CarregarTexto(fixtures::nfe(2, nfce, nNF));
    return nfe->NotasFiscais()[nfe->NotasFiscais().Count() - 1];
  }
};

// Wraps a body in the root element of a reply. The four values go into a single arg call, which
// substitutes them at once: a percent sign inside corpo is left alone, whereas chained calls could
// take it for a placeholder. Marker 1 occurs twice, for the opening and the closing tag.
QString retorno(const QString& raiz, const QString& versao, const QString& corpo) {
  return QStringLiteral("<%1 versao=\"%2\" xmlns=\"%3\">%4</%1>").arg(raiz, versao, kNS, corpo);
}

// The asynchronous answer to a batch: received (103), to be followed by its receipt.
Resposta loteRecebido(const QString& verAplic, const QString& nRec) {
  // The receipt number is put in as it comes, without any check. Two scenarios depend on that and
  // pass a file path instead of fifteen digits, to see what the component does with it.
  return Resposta{200, soap("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                            retorno("retEnviNFe", "3.10",
                                    "<tpAmb>2</tpAmb><verAplic>" + verAplic +
                                        "</verAplic><cStat>103</cStat>"
                                        "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                                        "<dhRecbto>2026-12-16T12:00:02-03:00</dhRecbto>"
                                        "<infRec><nRec>" +
                                        nRec + "</nRec><tMed>1</tMed></infRec>"))};
}

// Digest of each NF-e of a batch, by access key, as SEFAZ reads it from the signed documents.
QMap<QString, QString> digests(const QString& enviNFe) {
  // Cuts the batch at each opening NFe tag that is followed by a space, that is, one with
  // attributes. The piece before the first cut is the batch header and mid(1) drops it. A batch of
  // three documents gives three entries, each keyed by the digits that follow NFe in the Id.
  // Looking up a key that is not in the batch yields an empty digest.
  QMap<QString, QString> r;
  for (const QString& parte : enviNFe.split("<NFe ").mid(1))
    r[ExtrairEntre(parte, "Id=\"NFe", "\"")] = ExtrairEntre(parte, "<DigestValue>", "</DigestValue>");
  return r;
}

// Builds the protocol of one document. The chained arg calls fill the lowest marker still open:
// the key and digest take 1 and 2, the status takes 3, the reason and protocol number take 4 and
// 5. Marker 5 occurs twice, so the Id is the letters ID plus the same number. The digest should
// come from the signed document, as the reply of an authority would carry it.
QString protNFe(const QString& chave, const QString& digVal, int cStat, const QString& xMotivo, const QString& nProt) {
  return QStringLiteral(
             "<protNFe versao=\"3.10\"><infProt Id=\"ID%5\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic>"
             "<chNFe>%1</chNFe><dhRecbto>2026-12-16T12:00:05-03:00</dhRecbto><nProt>%5</nProt><digVal>%2</digVal>"
             "<cStat>%3</cStat><xMotivo>%4</xMotivo></infProt></protNFe>")
      .arg(chave, digVal)
      .arg(cStat)
      .arg(xMotivo, nProt);
}

// Builds the reply to a status query on one document. The protocol, and the cancellation or event
// where there is one, come in extra, which is joined on after the substitution so that its text is
// not searched for markers.
QString retConsSit(int cStat, const QString& xMotivo, const QString& chave, const QString& extra) {
  return retorno(
      "retConsSitNFe", "3.10",
      QStringLiteral("<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic><cStat>%1</cStat><xMotivo>%2</xMotivo>"
                     "<cUF>35</cUF><dhRecbto>2026-12-16T12:00:09-03:00</dhRecbto><chNFe>%3</chNFe>")
              .arg(cStat)
              .arg(xMotivo, chave) +
          extra);
}

using fixtures::erroDe;

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits and underscores, as Google Test demands. The function gets a freshly built
// Ambiente and does everything else: it scripts the server, makes the call and checks the outcome.
struct Cenario {
  const char* nome;
  std::function<void(Ambiente&)> executar;
  bool sempreChamadasValidas = true;  // every request reached SEFAZ well formed and valid
};

// Checks what holds for the recorded requests of a run whatever its service: envelope, HTTP
// headers, client certificate, schema and signature. It uses EXPECT throughout, so one bad request
// does not hide the next. It assumes state 35, which is why the test of state 29 does not call it.
void verificarChamadas(Ambiente& a) {
  for (const Chamada& c : a.sefaz->chamadas()) {
    // Adds the root element of the message to a failure report. Without it a failure in a run with
    // several requests would not say which one was wrong.
    SCOPED_TRACE(c.raiz.toStdString());
    EXPECT_TRUE(c.envelopeOk);
    EXPECT_EQ(c.req.method, "POST");
    EXPECT_EQ(c.req.header("Content-Type"), "application/soap+xml; charset=utf-8");
    // The header value has to be enclosed in quotation marks. soapAction, compared on the next
    // line, holds the value without them and has to begin with the name of the service.
    EXPECT_TRUE(c.req.header("SOAPAction").startsWith('"'));
    EXPECT_TRUE(c.soapAction.startsWith(c.servico)) << c.soapAction.toStdString();
    // Shows that the certificate presented on the connection is the one picked from the store by
    // its serial number.
    EXPECT_EQ(c.req.clientSerial, a.pki.clientSerial.toLatin1());
    // Only the requests the authorities publish no 3.10 schema for go unchecked, and they are named.
    if (c.semSchema) {
      EXPECT_TRUE(c.raiz == "admCscNFCe" || (c.raiz == "envEvento" && c.mensagem.contains("<tpEvento>110140")))
          << c.schemaErro.toStdString();
    } else {
      EXPECT_TRUE(c.schemaOk) << c.schemaErro.toStdString();
    }
    // The value 1 stands for a signature that was verified and 0 for one that was refused.
    // Messages that carry no signature, such as a status query, report something else, so the
    // check is for not being 0 instead of for being 1.
    EXPECT_NE(c.assinaturaOk, 0);
    // The distribution request carries no SOAP header, so it has neither the state nor the data
    // version that the header of the other requests brings. For those, the version in the header
    // has to equal the one in the message.
    if (c.raiz != "distDFeInt") {
      EXPECT_EQ(c.cUF, "35");
      EXPECT_EQ(c.versaoDados, c.versao);
    }
  }
}

// Returns the table, built on the first call and shared after that. The test body and the name
// generator both index it with the same number, so the order of the rows may change freely. A row
// added to the list becomes a test without any other edit.
const QList<Cenario>& cenarios() {
  // The rows follow one pattern. roteiro assigns answers to a message's root element, the
  // component is called, and then the recorded calls, waits, log lines and files are checked.
  // Where several answers are given they are used one per request in order. A single answer serves
  // repeated requests, as in the printing row with its three batches and the row that asks for one
  // receipt six times.
  static const QList<Cenario> lista = {
      {"StatusEmOperacao107",
       [](Ambiente& a) {
         a.sefaz->roteiro("consStatServ", {[](const Chamada&) {
                            return Resposta{
                                200,
                                soap("nfeStatusServicoNF2Result", "NfeStatusServico2",
                                     retorno("retConsStatServ", "3.10",
                                             "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic><cStat>107</cStat>"
                                             "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                             "<dhRecbto>2026-12-16T12:00:01-03:00</dhRecbto><tMed>3</tMed>"))};
                          }});
         // With this option on, the average time that the authority reports sets the wait before a
         // receipt query. The reply says 3 seconds, and the setting is expected to read 3000
         // afterwards because it is kept in milliseconds.
         a.nfe->Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
         TNFeStatusServico& s = a.nfe->WebServices().StatusServico;
         EXPECT_TRUE(s.Processar());
         EXPECT_EQ(s.cStat, 107);
         EXPECT_EQ(s.xMotivo, "Serviço em Operação");
         EXPECT_EQ(a.nfe->Configuracoes().WebServices().AguardarConsultaRet, 3000u);
         // The whole list is compared: the service's own state on the way in and the resting state
         // on the way out, with nothing between or after them.
         EXPECT_EQ(a.estados, (QList<TStatusNFe>{stStatusServico, stParado}));
         const auto c = a.sefaz->chamadas();
         // ASSERT, not EXPECT, because the lines below index the list. With no recorded call they
         // would read past its end. The same form is used wherever an element is taken by position
         // right after a size check.
         ASSERT_EQ(c.size(), 1);
         EXPECT_EQ(c[0].req.path, "/ws/nfe/NfeStatusServico.asmx");
         EXPECT_EQ(c[0].soapAction, kWsdl + "NfeStatusServico2");
         EXPECT_EQ(c[0].versaoDados, "3.10");
         EXPECT_TRUE(c[0].req.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "));
         // An exact list, so an unexpected extra file fails the test as well. The names agree in
         // their prefix because no pause moved the clock between the request and the reply.
         EXPECT_EQ(a.arquivos(), (QStringList{"20261216120000-ped-sta.xml", "20261216120000-sta.xml"}));
         EXPECT_TRUE(lerArquivo(a.docs() + "/20261216120000-sta.xml").contains("<cStat>107</cStat>"));
         EXPECT_TRUE(a.log.join("").contains("Status Código: 107 \r\n"));
       }},
      {"AutorizacaoAssincrona103Depois105Depois104",
       [](Ambiente& a) {
         // Three documents whose answers differ: 1 is authorised with 100, 2 is denied with 110
         // and 3 is denied with 302. Together they show how the outcome of one batch is split
         // among its documents.
         for (int n = 1; n <= 3; ++n) a.carregar(n);
         a.sefaz->roteiro("enviNFe",
                          {[](const Chamada&) { return loteRecebido("SP_NFE_PL_008i2", "351000000000123"); }});
         // Builds the receipt reply for both stages. With 105 the list of protocols is empty and
         // the component has to ask again, while with 104 the protocols follow the common fields.
         auto recibo = [](int cStat, const QString& prots) {
           return Resposta{
               200, soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                         retorno("retConsReciNFe", "3.10",
                                 QStringLiteral("<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic>"
                                                "<nRec>351000000000123</nRec><cStat>%1</cStat><xMotivo>%2</xMotivo>"
                                                "<cUF>35</cUF><dhRecbto>2026-12-16T12:00:04-03:00</dhRecbto>")
                                         .arg(cStat)
                                         .arg(cStat == 105 ? "Lote em processamento" : "Lote processado") +
                                     prots))};
         };
         Ambiente* amb = &a;
         // Two answers, used in order: the first query finds the batch still being processed and
         // the second finds it done. The second reads the batch the server received earlier,
         // because the digests exist only once the component has signed the documents.
         a.sefaz->roteiro("consReciNFe", {[=](const Chamada&) { return recibo(105, ""); },
                                          [=](const Chamada&) {
                                            const auto d = digests(amb->sefaz->chamadas("enviNFe").value(0).mensagem);
                                            const QStringList k = d.keys();
                                            QString prots;
                                            prots += protNFe(fixtures::chave(55, 1), d[fixtures::chave(55, 1)], 100,
                                                             "Autorizado o uso da NF-e", "135260000000001");
                                            prots += protNFe(fixtures::chave(55, 2), d[fixtures::chave(55, 2)], 110,
                                                             "Uso Denegado", "135260000000002");
                                            prots += protNFe(fixtures::chave(55, 3), d[fixtures::chave(55, 3)], 302,
                                                             "Uso Denegado: Irregularidade fiscal do destinatario",
                                                             "135260000000003");
                                            return recibo(104, prots);
                                          }});
         TWebServicesConf& ws = a.nfe->Configuracoes().WebServices();
         // The wait before the first receipt query is 2000 ms and the interval asked for between
         // attempts is 200 ms. The recorded pauses are 2000 and 1000, so the interval actually
         // used is one second even though a smaller one was asked for.
         ws.AguardarConsultaRet = 2000;
         ws.SetIntervaloTentativas(200);
         // The arguments are the batch number, whether to print and whether to ask for synchronous
         // processing. The call returns true although two of the three documents were denied: one
         // authorised document is enough here.
         EXPECT_TRUE(a.nfe->Enviar(7, false, false));
         EXPECT_EQ(a.pausas->pauses, (std::vector<int>{2000, 1000}));
         ASSERT_EQ(a.sefaz->chamadas("consReciNFe").size(), 2);
         EXPECT_EQ(a.sefaz->chamadas("consReciNFe")[0].req.path, "/ws/nfe/NFeRetAutorizacao.asmx");
         EXPECT_EQ(a.sefaz->chamadas("enviNFe")[0].soapAction, kWsdl + "NfeAutorizacao");
         EXPECT_TRUE(a.sefaz->chamadas("enviNFe")[0].mensagem.contains("<indSinc>0</indSinc>"));
         TNFeRetRecepcao& ret = a.nfe->WebServices().RetRecepcao;
         // The protocol of the whole operation is that of the authorised document, while the
         // message lists the others by document number, starting with 2 and going on with 3.
         EXPECT_EQ(ret.Protocolo, "135260000000001");
         EXPECT_TRUE(ret.Mensagem.startsWith("Nota(s) não confirmadas:\r\n2->Uso Denegado\r\n3->"));
         TNotasFiscais& nfs = a.nfe->NotasFiscais();
         const QString proc = nfs[0].XMLDocumento();
         EXPECT_TRUE(proc.contains("<nfeProc versao=\"3.10\""));
         // The rebuilt document is checked twice with separate tools: its form against the schema
         // and its signature against the test authority. Wrapping it together with the protocol
         // must not alter a byte of the signed group in a way that breaks the signature.
         EXPECT_TRUE(fixtures::xmllintValid(proc, fixtures::schemaFolder() + "/procNFe_v3.10.xsd"));
         EXPECT_TRUE(fixtures::xmlsecVerify(proc, a.pki.caCert));
         EXPECT_TRUE(nfs[1].XMLDocumento().contains("<nfeProc"));   // 110 builds it
         EXPECT_FALSE(nfs[2].XMLDocumento().contains("<nfeProc"));  // 302 does not
         EXPECT_EQ(nfs[2].NFe.procNFe.cStat, 302);
         const QStringList f = a.arquivos();
         // Files of the sending step are named by the batch number, 7, and those of the query by
         // the receipt number. A document denied with 110 gets the ending den, and the authorised
         // one is saved in its complete form.
         EXPECT_TRUE(f.contains("7-env-lot.xml") && f.contains("7-rec.xml"));
         EXPECT_TRUE(f.contains("351000000000123-ped-rec.xml") && f.contains("351000000000123-pro-rec.xml"));
         EXPECT_TRUE(f.contains("NFe/" + fixtures::chave(55, 2) + "-den.xml"));
         EXPECT_TRUE(lerArquivo(a.docs() + "/NFe/" + fixtures::chave(55, 1) + "-nfe.xml").contains("<nfeProc"));
       }},
      {"Recibo302SalvaODocumentoSemMontarONfeProc",
       [](Ambiente& a) {
         // Restricts saving to documents that SEFAZ has processed. The scenario shows that a
         // denial with 302 counts as processed: the file is there, although the document did not
         // take the authorised form.
         a.nfe->Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
         a.carregar(4);
         a.sefaz->roteiro("enviNFe", {[](const Chamada&) { return loteRecebido("SP", "351000000000302"); }});
         Ambiente* amb = &a;
         a.sefaz->roteiro(
             "consReciNFe", {[=](const Chamada&) {
               const QString k = fixtures::chave(55, 4);
               // The digest is taken from the batch the server received. The document is signed
               // inside Enviar, so there is no digest to read when the script is set up.
               const auto d = digests(amb->sefaz->chamadas("enviNFe").value(0).mensagem);
               return Resposta{
                   200, soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                             retorno("retConsReciNFe", "3.10",
                                     "<tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000000000302</nRec>"
                                     "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                                         protNFe(k, d[k], 302, "Uso Denegado: Irregularidade fiscal do destinatario",
                                                 "135260000000302")))};
             }});
         // With no authorised document in the batch, Enviar ends in an error instead of returning
         // true as in the previous scenario. The 4 before the arrow is the number of the document,
         // not its position in the list, which is 0.
         EXPECT_EQ(erroDe([&] { a.nfe->Enviar(13, false, false); }),
                   "Nota(s) não confirmadas:\r\n4->Uso Denegado: Irregularidade fiscal do destinatario\r\n");
         NotaFiscal& n = a.nfe->NotasFiscais()[0];
         EXPECT_EQ(n.NFe.procNFe.cStat, 302);
         EXPECT_EQ(n.NFe.procNFe.nProt, "135260000000302");
         // Processed, so saved (as "-nfe.xml" for 302), without the authorised form.
         const QString arq = a.docs() + "/NFe/" + fixtures::chave(55, 4) + "-nfe.xml";
         // The existence check has to come first. lerArquivo gives an empty text for a missing
         // file, and the check below for the absence of nfeProc would then pass for the wrong
         // reason.
         ASSERT_TRUE(QFile::exists(arq)) << a.arquivos().join(",").toStdString();
         EXPECT_FALSE(lerArquivo(arq).contains("<nfeProc"));
         EXPECT_TRUE(fixtures::xmlsecVerify(lerArquivo(arq), a.pki.caCert));
       }},
      {"ReciboConsultadoSozinhoSoInforma",
       [](Ambiente& a) {
         NotaFiscal& n = a.carregar(1);
         n.Assinar();
         const QString k = n.NumID();
         const QString assinado = n.XMLDocumento();
         // The capture by value copies the document that n refers to. It is made after Assinar, so
         // the digest in the reply is that of the signed text, and it has to stay after that call.
         a.sefaz->roteiro("consReciNFe", {[=](const Chamada&) {
                            return Resposta{
                                200, soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                                          retorno("retConsReciNFe", "3.10",
                                                  "<tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000000000124</nRec>"
                                                  "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                                  "<cMsg>1</cMsg><xMsg>Aviso</xMsg>" +
                                                      protNFe(k, n.NFe.signature.DigestValue, 100,
                                                              "Autorizado o uso da NF-e", "135260000000124")))};
                          }});
         TNFeRecibo& r = a.nfe->WebServices().Recibo;
         // The receipt number is set by hand and no batch was sent. This service asks once,
         // without a pause, while the query that follows a batch waits first and repeats.
         r.Recibo = "351000000000124";
         EXPECT_TRUE(r.Processar());
         EXPECT_EQ(r.cStat, 104);
         EXPECT_EQ(r.Mensagem, "Lote processado");
         ASSERT_EQ(r.RetConsReciNFe.ProtNFe.Count(), 1);
         EXPECT_EQ(r.RetConsReciNFe.ProtNFe[0].nProt, "135260000000124");
         EXPECT_TRUE(a.nfe->WebServices().RetRecepcao.RetConsReciNFe.ProtNFe.Count() == 0);  // a holder of its own
         // It only reports: the document keeps its text and has no protocol.
         EXPECT_EQ(n.XMLDocumento(), assinado);
         EXPECT_TRUE(n.NFe.procNFe.nProt.isEmpty());
         EXPECT_EQ(a.estados, (QList<TStatusNFe>{stRecibo, stParado}));
         EXPECT_TRUE(a.pausas->pauses.empty());
         EXPECT_TRUE(a.sefaz->chamadas("consReciNFe")[0].mensagem.contains("<nRec>351000000000124</nRec>"));
         // This service names its files by the moment of the query. The query that follows a batch
         // names them by the receipt number instead, as in 351000000000123-ped-rec.xml of the
         // earlier scenario.
         EXPECT_TRUE(a.arquivos().contains("20261216120000-ped-rec.xml"));
         EXPECT_TRUE(a.arquivos().contains("20261216120000-pro-rec.xml"));
         const QString log = a.log.join("");
         EXPECT_TRUE(log.contains("Recibo: 351000000000124 \r\n"));
         EXPECT_FALSE(log.contains("cMsg: "));
       }},
      {"ImpressaoDosAutorizadosDepoisDoEnvio",
       [](Ambiente& a) {
         // A printer that notes document numbers instead of printing. Its ClassName can be changed
         // during the test because the component decides by that name whether to print every
         // authorised document or just the first.
         struct Impressora : TOrbeNFeDANFEClass {
           QString nome = "TImpressoraTeste";
           QStringList impressos;
           QString ClassName() const override { return nome; }
           void ImprimirDANFE(const TNFe* n) override { impressos << QString::number(n->Ide.nNF); }
           void ImprimirDANFEPDF(const TNFe*) override {}
           void ImprimirINUTILIZACAO() override {}
         } impressora;
         // The component gets the address of a local object, so the printer has to be detached
         // before this function returns. The component lives until the Ambiente is destroyed,
         // which is later.
         a.nfe->SetDANFE(&impressora);
         a.sefaz->roteiro("enviNFe", {[](const Chamada&) { return loteRecebido("SP", "351000000000200"); }});
         Ambiente* amb = &a;
         // Documents 21 and 23 authorised, 22 denied.
         a.sefaz->roteiro(
             "consReciNFe", {[=](const Chamada&) {
               // This scenario sends three batches, so the digests come from the last one
               // received, which is the batch whose receipt is being asked for.
               const auto d = digests(amb->sefaz->chamadas("enviNFe").last().mensagem);
               QString prots;
               // The protocol number ends in the document number: 13 fixed digits followed by 21
               // give 135260000000221, with the 15 digits a protocol has. Document 22 gets status
               // 110 and the others 100.
               for (int nNF : {21, 22, 23}) {
                 const QString k = fixtures::chave(55, nNF);
                 prots +=
                     protNFe(k, d[k], nNF == 22 ? 110 : 100, nNF == 22 ? "Uso Denegado" : "Autorizado o uso da NF-e",
                             QStringLiteral("1352600000002%1").arg(nNF));
               }
               return Resposta{200, soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                                         retorno("retConsReciNFe", "3.10",
                                                 "<tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000000000200</nRec>"
                                                 "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                                                     prots))};
             }});
         auto enviar = [&](bool imprimir) {
           // Without this the second round would send six documents and the third nine, with keys
           // repeated. Loading them again also gives documents that hold no protocol from the
           // round before.
           a.nfe->NotasFiscais().Clear();
           for (int nNF : {21, 22, 23}) a.carregar(nNF);
           EXPECT_TRUE(a.nfe->Enviar(20, imprimir, false));
         };
         // The first round is the control: the same documents are authorised, but printing was not
         // asked for and the printer stays untouched.
         enviar(false);
         EXPECT_TRUE(impressora.impressos.isEmpty());
         enviar(true);
         EXPECT_EQ(impressora.impressos, (QStringList{"21", "23"}));  // the denied one is not printed
         // With that printer class only the first authorised document is printed.
         impressora.impressos.clear();
         impressora.nome = "TOrbeNFeDANFERaveCB";
         enviar(true);
         EXPECT_EQ(impressora.impressos, (QStringList{"21"}));
         // Detaches the printer while it still exists. Leaving out this line would leave the
         // component with a pointer to an object that is gone.
         a.nfe->SetDANFE(nullptr);
       }},
      {"NFCeSincronaComQRCode",
       [](Ambiente& a) {
         a.nfce();
         a.carregar(5, true);
         Ambiente* amb = &a;
         // The protocol comes in the reply to the batch itself. The digest is read from the
         // message being answered, c, so no look into the recorded calls is needed as it is in the
         // asynchronous rows.
         a.sefaz->roteiro("enviNFe", {[=](const Chamada& c) {
                            const QString k = fixtures::chave(65, 5);
                            return Resposta{
                                200, soap("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                                          retorno("retEnviNFe", "3.10",
                                                  "<tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic><cStat>104</cStat>"
                                                  "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                                  "<dhRecbto>2026-12-16T12:00:02-03:00</dhRecbto>" +
                                                      protNFe(k, digests(c.mensagem)[k], 100,
                                                              "Autorizado o uso da NF-e", "135260000000009")))};
                            (void)amb;
                          }});
         EXPECT_TRUE(a.nfe->Enviar(8, false, true));
         // With the protocol already in hand there is no receipt to follow. The reply is saved
         // under the batch number, as 8-pro-lot.xml, and not as a receipt reply named after the
         // protocol.
         EXPECT_TRUE(a.sefaz->chamadas("consReciNFe").isEmpty());
         // value(0) gives an empty record when nothing was received, so the checks below fail with
         // a readable message instead of reading outside the list. It is used in place of an index
         // where no size was asserted before.
         const Chamada c = a.sefaz->chamadas("enviNFe").value(0);
         EXPECT_EQ(c.req.path, "/ws/nfce/NfeAutorizacao.asmx");
         EXPECT_TRUE(c.mensagem.contains("<indSinc>1</indSinc>"));
         EXPECT_TRUE(c.mensagem.contains("<infNFeSupl><qrCode>"));
         NotaFiscal& n = a.nfe->NotasFiscais()[0];
         // The parameter cHashQRCode is the hash made with the security code set in nfce(). The
         // code itself is not part of the address, which the test on secrets checks separately.
         EXPECT_TRUE(n.NFe.infNFeSupl.qrCode.contains("&cHashQRCode="));
         EXPECT_TRUE(n.XMLDocumento().contains("<nfeProc"));
         EXPECT_TRUE(n.Confirmada());
         // The QR code sits outside the signed group: the signature still verifies.
         EXPECT_TRUE(fixtures::xmlsecVerify(n.XMLDocumento(), a.pki.caCert));
         EXPECT_TRUE(fixtures::xmllintValid(n.XMLDocumento(), fixtures::schemaFolder() + "/procNFe_v3.10.xsd"));
         EXPECT_TRUE(a.arquivos().contains("135260000000009-pro-rec.xml") == false);
         EXPECT_TRUE(a.arquivos().contains("8-pro-lot.xml"));
       }},
      {"NFCeSincronaRespondidaComoRecibo",
       [](Ambiente& a) {
         a.nfce();
         // Two documents go out and the reply carries a protocol for 7 alone. That makes it
         // visible whether the protocol is assigned by its key or simply to the first document of
         // the batch.
         a.carregar(6, true);
         a.carregar(7, true);
         // Some authorities answer a synchronous batch with the receipt reply's root.
         a.sefaz->roteiro("enviNFe", {[](const Chamada& c) {
                            const QString k = fixtures::chave(65, 7);
                            return Resposta{200,
                                            soap("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                                                 retorno("retConsReciNFe", "3.10",
                                                         "<tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic>"
                                                         "<nRec>351000000000555</nRec><cStat>104</cStat>"
                                                         "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                                         "<dhRecbto>2026-12-16T12:00:02-03:00</dhRecbto>" +
                                                             protNFe(k, digests(c.mensagem)[k], 100,
                                                                     "Autorizado o uso da NF-e", "135260000000077")))};
                          }});
         EXPECT_TRUE(a.nfe->Enviar(9, false, true));
         TNFeRecepcao& r = a.nfe->WebServices().Recepcao;
         // The receipt number is read from this form of reply too. The status and the key come
         // from the protocol inside it: cStat is 100, the document's own, and not the 104 of the
         // batch.
         EXPECT_EQ(r.Recibo, "351000000000555");
         EXPECT_EQ(r.chNFe, fixtures::chave(65, 7));
         EXPECT_EQ(r.cStat, 100);
         EXPECT_EQ(r.dhRecbto, QDateTime(QDate(2026, 12, 16), QTime(12, 0, 2)));
         // Only the document of the protocol's key takes it.
         EXPECT_FALSE(a.nfe->NotasFiscais()[0].XMLDocumento().contains("<nfeProc"));
         EXPECT_TRUE(a.nfe->NotasFiscais()[1].XMLDocumento().contains("<nfeProc"));
         EXPECT_EQ(a.nfe->NotasFiscais()[1].NFe.procNFe.nProt, "135260000000077");
         // The reply is saved as it came, named by its receipt.
         EXPECT_TRUE(lerArquivo(a.docs() + "/351000000000555-pro-rec.xml").contains("<retConsReciNFe "));
         EXPECT_TRUE(a.log.join("").contains("Status Código: 100 \r\n"));
       }},
      {"NFCeSincronaRespondidaComReciboConsultaORecibo",
       [](Ambiente& a) {
         a.nfce();
         a.carregar(8, true);
         // An authority that does not process the batch at once answers the synchronous request
         // with a receipt: the batch was received, not refused.
         a.sefaz->roteiro("enviNFe", {[](const Chamada&) { return loteRecebido("SP_NFCE", "351000000000888"); }});
         Ambiente* amb = &a;
         a.sefaz->roteiro(
             "consReciNFe", {[=](const Chamada&) {
               const QString k = fixtures::chave(65, 8);
               const auto d = digests(amb->sefaz->chamadas("enviNFe").value(0).mensagem);
               return Resposta{200,
                               soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                                    retorno("retConsReciNFe", "3.10",
                                            "<tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic>"
                                            "<nRec>351000000000888</nRec><cStat>104</cStat>"
                                            "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                                                protNFe(k, d[k], 100, "Autorizado o uso da NF-e", "135260000000088")))};
             }});
         // The batch was sent as synchronous, yet the reply is a receipt, so the component has to
         // go on as for an asynchronous one. This wait of 1000 ms is the single pause expected,
         // since the first query already finds the batch processed.
         a.nfe->Configuracoes().WebServices().AguardarConsultaRet = 1000;
         EXPECT_TRUE(a.nfe->Enviar(10, false, true));
         EXPECT_TRUE(a.sefaz->chamadas("enviNFe").value(0).mensagem.contains("<indSinc>1</indSinc>"));
         ASSERT_EQ(a.sefaz->chamadas("consReciNFe").size(), 1);
         EXPECT_TRUE(a.sefaz->chamadas("consReciNFe")[0].mensagem.contains("<nRec>351000000000888</nRec>"));
         EXPECT_EQ(a.pausas->pauses, (std::vector<int>{1000}));
         NotaFiscal& n = a.nfe->NotasFiscais()[0];
         EXPECT_TRUE(n.Confirmada());
         // The protocol comes from the receipt reply and lands in the document just as it would
         // have from a synchronous answer, so a caller need not know which way the authority
         // chose.
         EXPECT_EQ(n.NFe.procNFe.nProt, "135260000000088");
         EXPECT_TRUE(n.XMLDocumento().contains("<nfeProc"));
         EXPECT_TRUE(fixtures::xmlsecVerify(n.XMLDocumento(), a.pki.caCert));
         EXPECT_TRUE(a.arquivos().contains("10-rec.xml"));
         EXPECT_TRUE(a.arquivos().contains("351000000000888-pro-rec.xml"));
       }},
      {"ReciboSincronoQueNaoEhNumeroNaoNomeiaArquivo",
       [](Ambiente& a) {
         a.nfce();
         a.carregar(6, true);
         // A path outside Docs but inside the temporary folder. Were the receipt number used as a
         // file name, a folder called fora would turn up there, and that is what the check after
         // the call looks for.
         const QString fora = a.dir.filePath("fora/x");
         a.sefaz->roteiro("enviNFe", {[=](const Chamada& c) {
                            const QString k = fixtures::chave(65, 6);
                            return Resposta{200,
                                            soap("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                                                 retorno("retConsReciNFe", "3.10",
                                                         "<tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic>"
                                                         "<nRec>" +
                                                             fora +
                                                             "</nRec><cStat>104</cStat>"
                                                             "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                                             "<dhRecbto>2026-12-16T12:00:02-03:00</dhRecbto>" +
                                                             protNFe(k, digests(c.mensagem)[k], 100,
                                                                     "Autorizado o uso da NF-e", "135260000000066")))};
                          }});
         EXPECT_TRUE(a.nfe->Enviar(9, false, true));
         EXPECT_FALSE(QDir(a.dir.filePath("fora")).exists());
         EXPECT_TRUE(a.arquivos().contains("9-env-lot.xml"));
         // The reply is still saved, but named by the moment because its receipt is not a number.
         // The authorisation goes through all the same: what is rejected is the use of the text as
         // a name, not the reply.
         EXPECT_TRUE(a.arquivos().contains("20261216120000-pro-rec.xml")) << a.arquivos().join(",").toStdString();
       }},
      {"ReciboAssincronoQueNaoEhNumeroNaoNomeiaArquivo",
       [](Ambiente& a) {
         a.carregar(1);
         // The same idea on the asynchronous route, where the receipt is also sent back to the
         // server in the next query. This is the one row of the table that turns off the general
         // check of the requests, since its query repeats a receipt that is not a number.
         const QString fora = a.dir.filePath("fora/x");
         a.sefaz->roteiro("enviNFe", {[=](const Chamada&) { return loteRecebido("SP", fora); }});
         a.sefaz->roteiro(
             "consReciNFe", {[=](const Chamada&) {
               return Resposta{
                   200, soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                             retorno("retConsReciNFe", "3.10",
                                     "<tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>" + fora +
                                         "</nRec>"
                                         "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>35</cUF>"))};
             }});
         EXPECT_EQ(erroDe([&] { a.nfe->Enviar(12, false, false); }), "Lote em processamento");
         // The text is kept as received in Recibo. The rule that it has to be a number applies to
         // file names, which fall back to the date and time.
         EXPECT_EQ(a.nfe->WebServices().RetRecepcao.Recibo, fora);
         EXPECT_FALSE(QDir(a.dir.filePath("fora")).exists());
         const QStringList f = a.arquivos();
         EXPECT_TRUE(f.contains("12-env-lot.xml") && f.contains("12-rec.xml"));
         // These names carry the starting second of the clock, so they belong to the first query.
         // Later attempts come after pauses that move the clock, and for that reason the test
         // looks for this pair and does not compare the whole list.
         EXPECT_TRUE(f.contains("20261216120000-ped-rec.xml") && f.contains("20261216120000-pro-rec.xml"))
             << f.join(",").toStdString();
       },
       false},
      {"MensagemProntaParaUmEnderecoDado",
       [](Ambiente& a) {
         // Two answers for two calls on the same service object: a proper one first, then one that
         // is XML without an envelope. The second shows that what the first call left behind is
         // cleared.
         a.sefaz->roteiro("consStatServ",
                          {[](const Chamada&) {
                             return Resposta{200,
                                             soap("nfeStatusServicoNF2Result", "NfeStatusServico2",
                                                  retorno("retConsStatServ", "3.10",
                                                          "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>107</cStat>"
                                                          "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                                          "<dhRecbto>2026-12-16T12:00:01-03:00</dhRecbto>"))};
                           },
                           // An answer that is XML but no SOAP message.
                           [](const Chamada&) {
                             return Resposta{200, "<?xml version=\"1.0\"?><erro>Serviço indisponível</erro>"};
                           }});
         TNFeEnvioWebService& e = a.nfe->WebServices().EnvioWebService;
         e.XMLEnvio = QStringLiteral(
                          "<consStatServ versao=\"3.10\" xmlns=\"%1\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                          "<xServ>STATUS</xServ></consStatServ>")
                          .arg(kNS);
         // An address that is in no service table. The service posts to exactly the given address
         // with the given action and does not look up the state, the model or the environment.
         e.URLEnvio = a.sefaz->url("/ws/outro/Servico.asmx");
         e.SoapActionEnvio = kWsdl + "NfeStatusServico2";
         EXPECT_TRUE(e.Processar());
         EXPECT_TRUE(e.RetornoDados.contains("<cStat>107</cStat>")) << e.RetornoDados.toStdString();
         ASSERT_EQ(a.sefaz->chamadas().size(), 1);
         const Chamada c = a.sefaz->chamadas()[0];
         EXPECT_EQ(c.req.path, "/ws/outro/Servico.asmx");
         EXPECT_EQ(c.soapAction, kWsdl + "NfeStatusServico2");
         // The caller set no version. It appears in the SOAP header because it was taken from the
         // message, whose root says 3.10.
         EXPECT_EQ(c.versaoDados, "3.10");
         EXPECT_EQ(a.estados, (QList<TStatusNFe>{stEnvioWebService, stParado}));
         EXPECT_TRUE(a.arquivos().isEmpty());  // nothing of a prepared message is saved

         // A reply that cannot be read makes this service return false and explain itself in
         // Mensagem. It does not end in an error, as the status service does. RetornoDados is
         // emptied, so the text of the first call cannot be mistaken for the answer to the second.
         EXPECT_FALSE(e.Processar());
         EXPECT_TRUE(e.Mensagem.startsWith("Resposta do WebService inválida")) << e.Mensagem.toStdString();
         EXPECT_TRUE(e.RetornoDados.isEmpty());
         EXPECT_EQ(a.nfe->Status(), stParado);
       }},
      {"DocumentoForaDoSchemaNaoSaiDoCaixa",
       [](Ambiente& a) {
         a.carregar(1);
         QString ruim = fixtures::nfe(2, false, 2);
         // Empties a field that the schema requires to have content. The text searched for has to
         // match the fixture exactly: replace does nothing when it finds no match, and the
         // document would then be valid.
         ruim.replace("<natOp>VENDA DE MERCADORIA</natOp>", "<natOp></natOp>");
         a.nfe->NotasFiscais().CarregarTexto(ruim);
         // Document 1 is valid and 2 is not, and the error names 2. Validation covers the whole
         // batch before anything is sent, so the good document is held back together with the bad
         // one.
         const QString e = erroDe([&] { a.nfe->Enviar(14, false, true); });
         EXPECT_TRUE(e.startsWith("Falha na validação dos dados da nota: 2\r\n")) << e.toStdString();
         EXPECT_TRUE(a.sefaz->chamadas().isEmpty());
         // Both were signed before any was validated; none was sent.
         EXPECT_TRUE(a.nfe->NotasFiscais()[0].XMLDocumento().contains("<Signature"));
         EXPECT_TRUE(a.nfe->NotasFiscais()[1].XMLDocumento().contains("<Signature"));
         EXPECT_FALSE(a.nfe->NotasFiscais()[0].XMLDocumento().contains("<nfeProc"));
         EXPECT_EQ(a.nfe->Status(), stParado);
       }},
      {"LoteDeOutroAmbienteOuGrandeDemaisNaoSai",
       [](Ambiente& a) {
         // A document of the production environment in a homologation set-up.
         a.nfe->NotasFiscais().CarregarTexto(fixtures::nfe(1, false, 30, "1"));
         // The text of the document says environment 1 while the component is set to the test
         // environment. The comparison is made before the batch leaves, so the server sees no
         // request.
         EXPECT_EQ(
             erroDe([&] { a.nfe->Enviar(15, false, false); }),
             "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
         // A batch body over 500 Kbytes.
         a.nfe->NotasFiscais().Clear();
         for (int nNF : {31, 32, 33}) a.carregar(nNF);
         // Each document is padded with 200000 letters of one byte each. Three of them make 600000
         // bytes, about 586 Kbytes, which is over the limit of 500, while two would have stayed
         // below it. The padding is an XML comment, so the elements of the document stay as they
         // were.
         for (int i = 0; i < 3; ++i) {
           NotaFiscal& n = a.nfe->NotasFiscais()[i];
           QString x = n.XMLDocumento();
           x.replace("</infNFe>", "<!--" + QString(200000, u'A') + "--></infNFe>");
           n.SetXMLDocumento(x);
         }
         const QString e = erroDe([&] {
           // Calls the sending service directly, with the batch number set by hand, because Enviar
           // would sign and validate the documents first. The size check therefore belongs to the
           // service and also holds for callers that skip Enviar.
           a.nfe->WebServices().Recepcao.Lote = "16";
           a.nfe->WebServices().Recepcao.Processar();
         });
         EXPECT_TRUE(e.startsWith("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")) << e.toStdString();
         EXPECT_TRUE(e.endsWith(" Kbytes"));
         EXPECT_TRUE(a.sefaz->chamadas().isEmpty());
         EXPECT_EQ(a.nfe->Status(), stParado);
       }},
      {"LoteRejeitado225",
       [](Ambiente& a) {
         a.carregar(1);
         a.sefaz->roteiro("enviNFe", {[](const Chamada&) {
                            return Resposta{
                                200, soap("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                                          retorno("retEnviNFe", "3.10",
                                                  "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>225</cStat>"
                                                  "<xMotivo>Rejeição: Falha no Schema XML do lote de NFe</xMotivo>"
                                                  "<cUF>35</cUF><dhRecbto>2026-12-16T12:00:02-03:00</dhRecbto>"))};
                          }});
         // A refusal of the whole batch ends in an error whose text is the reason given by the
         // authority. There is no receipt, so no query follows.
         EXPECT_EQ(erroDe([&] { a.nfe->Enviar(9, false, false); }), "Rejeição: Falha no Schema XML do lote de NFe");
         // contains on a list of strings compares whole entries, so this demands a log line that
         // is exactly this text, prefix included.
         EXPECT_TRUE(a.log.contains("ERRO: Rejeição: Falha no Schema XML do lote de NFe"));
         EXPECT_TRUE(a.sefaz->chamadas("consReciNFe").isEmpty());
         EXPECT_EQ(a.nfe->Status(), stParado);
       }},
      {"SituacaoAutorizada100",
       [](Ambiente& a) {
         NotaFiscal& n = a.carregar(1);
         n.Assinar();
         const QString k = n.NumID();
         // The document is captured by value after it was signed, so the reply carries the digest
         // of the text the component holds. Signing later would leave this copy without one.
         a.sefaz->roteiro("consSitNFe", {[=](const Chamada&) {
                            return Resposta{200,
                                            soap("NfeConsultaNF2Result", "NfeConsulta2",
                                                 retConsSit(100, "Autorizado o uso da NF-e", k,
                                                            protNFe(k, n.NFe.signature.DigestValue, 100,
                                                                    "Autorizado o uso da NF-e", "135260000000011")))};
                          }});
         // Called without a key, the query goes over the loaded documents and writes the result
         // back into them. With a key it works on the key alone, as the scenario with status 110
         // shows.
         EXPECT_TRUE(a.nfe->Consultar());
         TNFeConsulta& c = a.nfe->WebServices().Consulta;
         EXPECT_EQ(c.cStat, 100);
         EXPECT_EQ(c.Protocolo, "135260000000011");
         EXPECT_EQ(a.sefaz->chamadas("consSitNFe")[0].req.path, "/ws/nfe/NfeConsultaProtocolo.asmx");
         EXPECT_EQ(n.NFe.procNFe.nProt, "135260000000011");
         // The rewritten document keeps a signature that verifies.
         EXPECT_TRUE(n.XMLDocumento().contains("<nfeProc"));
         EXPECT_TRUE(fixtures::xmlsecVerify(n.XMLDocumento(), a.pki.caCert));
         EXPECT_TRUE(fixtures::xmllintValid(n.XMLDocumento(), fixtures::schemaFolder() + "/procNFe_v3.10.xsd"));
         // The request is named by the access key, since a query on a document has neither a batch
         // nor a receipt number. The updated document goes into the folder of the documents.
         EXPECT_TRUE(a.arquivos().contains(k + "-ped-sit.xml"));
         EXPECT_TRUE(a.arquivos().contains("NFe/" + k + "-nfe.xml"));
       }},
      {"SituacaoCanceladaPorEvento101",
       [](Ambiente& a) {
         NotaFiscal& n = a.carregar(1);
         n.Assinar();
         const QString assinado = n.XMLDocumento();
         const QString k = n.NumID();
         const QString evento =
             QStringLiteral(
                 "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento "
                 "Id=\"ID110111%101\"><cOrgao>35</cOrgao>"
                 "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                 "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
                 "<chNFe>%1</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
                 "<dhRegEvento>2026-12-16T11:30:00-03:00</dhRegEvento><nProt>135260000000099</nProt></infEvento>"
                 "</retEvento></procEventoNFe>")
                 .arg(k);
         // The reply carries both the authorisation protocol, ending in 011, and the registered
         // cancellation event, ending in 099. The test then checks which of the two the component
         // takes as the answer.
         a.sefaz->roteiro("consSitNFe", {[=](const Chamada&) {
                            return Resposta{200,
                                            soap("NfeConsultaNF2Result", "NfeConsulta2",
                                                 retConsSit(101, "Cancelamento de NF-e homologado", k,
                                                            protNFe(k, n.NFe.signature.DigestValue, 100,
                                                                    "Autorizado o uso da NF-e", "135260000000011") +
                                                                evento))};
                          }});
         a.nfe->Consultar();
         TNFeConsulta& c = a.nfe->WebServices().Consulta;
         EXPECT_EQ(c.cStat, 101);
         // The event decides: its protocol number and its registration time of 11:30 replace those
         // of the authorisation as the result of the query.
         EXPECT_EQ(c.Protocolo, "135260000000099");
         EXPECT_EQ(c.DhRecbto, QDateTime(QDate(2026, 12, 16), QTime(11, 30)));  // as SEFAZ wrote it
         EXPECT_EQ(n.NFe.procNFe.cStat, 101);
         EXPECT_TRUE(n.NFe.procNFe.nProt.isEmpty());  // cancelled documents keep their XML by default
         // The status in the document changes to 101 but its text stays as signed. The file ending
         // in NFeDFe.xml is a separate one, and it is written because the reply brought an event.
         EXPECT_EQ(n.XMLDocumento(), assinado);
         EXPECT_TRUE(a.arquivos().contains("NFe/" + k + "-NFeDFe.xml"));
       }},
      {"SituacaoCanceladaComOXMLAtualizado",
       [](Ambiente& a) {
         // With this option on, a cancelled document is updated too. It is the counterpart of the
         // previous row, in which the same status leaves the text and the protocol number of the
         // document untouched.
         a.nfe->Configuracoes().Geral().AtualizarXMLCancelado = true;
         NotaFiscal& n = a.carregar(1);
         n.Assinar();
         const QString k = n.NumID();
         // The older form of a cancellation, a retCancNFe element in place of an event. Its
         // protocol ends in 098, so the result can be told apart from the authorisation that ends
         // in 011.
         const QString cancelamento =
             QStringLiteral(
                 "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                 "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>%1</chNFe>"
                 "<dhRecbto>2026-12-16T11:45:00-03:00</dhRecbto><nProt>135260000000098</nProt></infCanc></retCancNFe>")
                 .arg(k);
         a.sefaz->roteiro("consSitNFe", {[=](const Chamada&) {
                            return Resposta{200,
                                            soap("NfeConsultaNF2Result", "NfeConsulta2",
                                                 retConsSit(101, "Cancelamento de NF-e homologado", k,
                                                            protNFe(k, n.NFe.signature.DigestValue, 100,
                                                                    "Autorizado o uso da NF-e", "135260000000011") +
                                                                cancelamento))};
                          }});
         EXPECT_TRUE(a.nfe->Consultar());
         TNFeConsulta& c = a.nfe->WebServices().Consulta;
         EXPECT_EQ(c.Protocolo, "135260000000098");  // the cancellation decides
         EXPECT_EQ(c.retCancNFe.cStat, 101);
         EXPECT_EQ(n.NFe.procNFe.cStat, 101);
         EXPECT_EQ(n.NFe.procNFe.nProt, "135260000000098");
         EXPECT_EQ(n.NFe.procNFe.xMotivo, "Cancelamento de NF-e homologado");
         // The document is rewritten as authorised, its signature intact.
         EXPECT_TRUE(n.XMLDocumento().contains("<nfeProc"));
         EXPECT_TRUE(fixtures::xmlsecVerify(n.XMLDocumento(), a.pki.caCert));
         EXPECT_FALSE(a.arquivos().contains("NFe/" + k + "-NFeDFe.xml"));  // no registered events
       }},
      {"SituacaoDenegada110",
       [](Ambiente& a) {
         NotaFiscal& n = a.carregar(1);
         n.Assinar();
         const QString k = n.NumID();
         // The copy made by this capture is needed here. Consultar(k) empties the list of
         // documents before it sends anything, and by the time the reply is built the document
         // that n refers to is gone.
         a.sefaz->roteiro("consSitNFe", {[=](const Chamada&) {
                            return Resposta{200, soap("NfeConsultaNF2Result", "NfeConsulta2",
                                                      retConsSit(110, "Uso Denegado", k,
                                                                 protNFe(k, n.NFe.signature.DigestValue, 110,
                                                                         "Uso Denegado", "135260000000012")))};
                          }});
         a.nfe->Consultar(k);
         EXPECT_EQ(a.nfe->NotasFiscais().Count(), 0);  // a key given empties the documents first
         EXPECT_EQ(a.nfe->WebServices().Consulta.cStat, 110);
         EXPECT_EQ(a.nfe->WebServices().Consulta.Protocolo, "135260000000012");
         EXPECT_FALSE(a.arquivos().contains("NFe/" + k + "-den.xml"));  // no document, no file
       }},
      {"Inutilizacao102",
       [](Ambiente& a) {
         a.sefaz->roteiro(
             "inutNFe", {[](const Chamada&) {
               return Resposta{
                   200, soap("nfeInutilizacaoNF2Result", "NfeInutilizacao2",
                             retorno("retInutNFe", "3.10",
                                     "<infInut><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>102</cStat>"
                                     "<xMotivo>Inutilização de número homologado</xMotivo><cUF>35</cUF>"
                                     "<ano>26</ano><CNPJ>12345678000195</CNPJ><mod>55</mod><serie>1</serie>"
                                     "<nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                                     "<dhRecbto>2026-12-16T12:00:03-03:00</dhRecbto><nProt>135260000000020</nProt>"
                                     "</infInut>"))};
             }});
         // The arguments are the CNPJ, the reason, the year, the model, the series and the first
         // and last number of the range. The CNPJ may come with punctuation, which is dropped
         // before it is checked and used.
         a.nfe->WebServices().Inutiliza("12.345.678/0001-95", "Falha técnica no sistema emissor", 2026, 55, 1, 10, 12);
         TNFeInutilizacao& i = a.nfe->WebServices().Inutilizacao;
         EXPECT_EQ(i.cStat, 102);
         EXPECT_EQ(i.Protocolo, "135260000000020");
         // The identifier joins fields of fixed width: state 35, year 26, the CNPJ with 14 digits,
         // model 55, series 001, first number 000000010 and last number 000000012. That makes 2 +
         // 2 + 14 + 2 + 3 + 9 + 9 = 41 digits after the letters ID.
         EXPECT_EQ(i.ID, "ID35261234567800019555001000000010000000012");
         const Chamada c = a.sefaz->chamadas("inutNFe").value(0);
         EXPECT_EQ(c.assinaturaOk, 1);
         EXPECT_TRUE(fixtures::xmlsecVerify(c.mensagem, a.pki.caCert, "infInut"));
         // File names use the identifier without its two letters. Both the request and the
         // combined document of request and reply go into the folder for number voidings.
         const QString prefixo = "35261234567800019555001000000010000000012";
         EXPECT_TRUE(a.arquivos().contains("Inu/" + prefixo + "-procInutNFe.xml"));
         EXPECT_TRUE(a.arquivos().contains("Inu/" + prefixo + "-ped-inu.xml"));
         EXPECT_TRUE(
             lerArquivo(a.docs() + "/Inu/" + prefixo + "-procInutNFe.xml").contains("<ProcInutNFe versao=\"3.10\""));
         // The last two digits of a CNPJ are check digits, and 00 is not right for this number,
         // where 95 is. The call fails before a message is built, so the server's count stays at
         // 1.
         EXPECT_EQ(erroDe([&] {
                     a.nfe->WebServices().Inutiliza("12345678000100", "Falha técnica no sistema", 2026, 55, 1, 1, 1);
                   }),
                   "CNPJ: 12345678000100, inválido.");
         EXPECT_EQ(a.sefaz->chamadas("inutNFe").size(), 1);
       }},
      {"InutilizacaoDuplicada563",
       [](Ambiente& a) {
         a.sefaz->roteiro("inutNFe", {[](const Chamada&) {
                            return Resposta{
                                200, soap("nfeInutilizacaoNF2Result", "NfeInutilizacao2",
                                          retorno("retInutNFe", "3.10",
                                                  "<infInut><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>563</cStat>"
                                                  "<xMotivo>Rejeição: Já existe pedido de Inutilização com a mesma "
                                                  "faixa de inutilização</xMotivo><cUF>35</cUF></infInut>"))};
                          }});
         const QString e = erroDe([&] {
           a.nfe->WebServices().Inutiliza("12345678000195", "Falha técnica no sistema emissor", 2026, 55, 1, 20, 20);
         });
         EXPECT_TRUE(e.startsWith("Rejeição: Já existe pedido de Inutilização")) << e.toStdString();
         // The request was refused, yet the combined document is built and saved. For status 563,
         // which says that the range was voided before, it is kept while the caller still gets the
         // error.
         EXPECT_FALSE(a.nfe->WebServices().Inutilizacao.XML_ProcInutNFe.isEmpty());
         EXPECT_TRUE(a.arquivos().contains("Inu/35261234567800019555001000000020000000020-procInutNFe.xml"));
         // The reason given has 12 characters and the minimum is 15. The count checked below stays
         // at 1, which shows that the refusal comes before any request.
         EXPECT_EQ(erroDe([&] { a.nfe->WebServices().Inutiliza("12345678000195", "curta demais", 2026, 55, 1, 1, 1); }),
                   "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 "
                   "caracteres");
         EXPECT_EQ(a.sefaz->chamadas("inutNFe").size(), 1);
       }},
      {"CadastroComDuasInscricoes112",
       [](Ambiente& a) {
         // The first entry fills nearly every field, leaving out just the closing date and the
         // CPF, so the checks below cover the reading field by field. The second entry omits the
         // optional ones to show what they become.
         const QString infCad1 = QStringLiteral(
             "<infCad><IE>110042490114</IE><CNPJ>12345678000195</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</"
             "indCredNFe>"
             "<indCredCTe>4</indCredCTe><xNome>MERCADO EXEMPLO LTDA</xNome><xFant>MERCADINHO</xFant>"
             "<xRegApur>NORMAL - REGIME PERIÓDICO DE "
             "APURAÇÃO</xRegApur><CNAE>4711302</CNAE><dIniAtiv>2001-02-03</dIniAtiv>"
             "<dUltSit>2010-05-06</dUltSit><IEUnica>110042490114</IEUnica><IEAtual>110042490114</IEAtual><ender>"
             "<xLgr>AV PAULISTA</xLgr><nro>1000</nro><xCpl>LOJA 2</xCpl><xBairro>BELA "
             "VISTA</xBairro><cMun>3550308</cMun>"
             "<xMun>SAO PAULO</xMun><CEP>01310100</CEP></ender></infCad>");
         // The CNPJ has lost its leading zero and has 13 digits, and the name holds an escaped
         // ampersand. Both have to come out restored, as 02345678000195 and as a plain ampersand.
         const QString infCad2 = QStringLiteral(
             "<infCad><IE>110042490115</IE><CNPJ>2345678000195</CNPJ><UF>SP</UF><cSit>0</cSit><indCredNFe>0</"
             "indCredNFe>"
             "<indCredCTe>0</indCredCTe><xNome>MERCADO EXEMPLO LTDA - FILIAL &amp; CIA</xNome><xRegApur>SIMPLES "
             "NACIONAL</xRegApur>"
             "<CNAE>4712100</CNAE><dIniAtiv>2015-07-08</dIniAtiv><dUltSit>2020-09-10</dUltSit><dBaixa>2020-09-10</"
             "dBaixa>"
             "<ender><xLgr>RUA DAS FLORES</xLgr><nro>S/N</nro><xBairro>CENTRO</xBairro><cMun>3509502</cMun>"
             "<xMun>CAMPINAS</xMun><CEP>13010000</CEP></ender></infCad>");
         a.sefaz->roteiro("ConsCad", {[=](const Chamada&) {
                            return Resposta{
                                200, soap("consultaCadastro2Result", "CadConsultaCadastro2",
                                          retorno("retConsCad", "2.00",
                                                  "<infCons><verAplic>SP-CAD_PL_100</verAplic><cStat>112</cStat>"
                                                  "<xMotivo>Consulta cadastro com mais de uma ocorrência</xMotivo>"
                                                  "<UF>SP</UF><CNPJ>12345678000195</CNPJ>"
                                                  "<dhCons>2026-12-16T12:00:03-03:00</dhCons><cUF>35</cUF>" +
                                                      infCad1 + infCad2 + "</infCons>"))};
                          }});
         TNFeConsultaCadastro& cad = a.nfe->WebServices().ConsultaCadastro;
         cad.CNPJ = "12345678000195";
         EXPECT_TRUE(cad.Processar());
         const Chamada c = a.sefaz->chamadas("ConsCad").value(0);
         EXPECT_EQ(c.req.path, "/ws/nfe/NfeConsultaCadastro.asmx");
         EXPECT_EQ(c.soapAction, kWsdl + "CadConsultaCadastro2");
         EXPECT_TRUE(c.mensagem.contains("<UF>SP</UF><CNPJ>12345678000195</CNPJ>"));
         EXPECT_EQ(cad.cStat, 112);
         EXPECT_EQ(cad.versao, "2.00");
         EXPECT_EQ(cad.verAplic, "SP-CAD_PL_100");
         EXPECT_EQ(cad.cUF, 35);
         EXPECT_EQ(cad.dhCons, QDateTime(QDate(2026, 12, 16), QTime(12, 0, 3)));
         EXPECT_EQ(cad.Mensagem, "Consulta cadastro com mais de uma ocorrência");
         // A reference into the service's own result. The second query further down refills that
         // result, so its checks read it again through cad and do not use this name.
         const TInfCadCollection& inf = cad.RetConsCad.InfCad;
         ASSERT_EQ(inf.Count(), 2);
         const TInfCadCollectionItem& m = inf[0];
         EXPECT_EQ(m.IE, "110042490114");
         EXPECT_EQ(m.CNPJ, "12345678000195");
         EXPECT_EQ(m.CPF, "");
         EXPECT_EQ(m.UF, "SP");
         EXPECT_EQ(m.cSit, 1);
         EXPECT_EQ(m.indCredNFe, 1);
         EXPECT_EQ(m.indCredCTe, 4);
         EXPECT_EQ(m.xNome, "MERCADO EXEMPLO LTDA");
         EXPECT_EQ(m.xFant, "MERCADINHO");
         EXPECT_EQ(m.xRegApur, "NORMAL - REGIME PERIÓDICO DE APURAÇÃO");
         EXPECT_EQ(m.CNAE, 4711302);
         EXPECT_EQ(m.dIniAtiv.toDate(), QDate(2001, 2, 3));
         EXPECT_EQ(m.dUltSit.toDate(), QDate(2010, 5, 6));
         EXPECT_TRUE(m.dBaixa.isEmpty());
         EXPECT_EQ(m.IEUnica, "110042490114");
         EXPECT_EQ(m.IEAtual, "110042490114");
         EXPECT_EQ(m.xLgr, "AV PAULISTA");
         EXPECT_EQ(m.nro, "1000");
         EXPECT_EQ(m.xCpl, "LOJA 2");
         EXPECT_EQ(m.xBairro, "BELA VISTA");
         EXPECT_EQ(m.cMun, 3550308);
         EXPECT_EQ(m.xMun, "SAO PAULO");
         // The postal code is kept as a number, so 01310100 becomes 1310100. Code that shows it
         // has to fill it up to 8 digits again.
         EXPECT_EQ(m.CEP, 1310100);
         const TInfCadCollectionItem& f = inf[1];
         EXPECT_EQ(f.IE, "110042490115");
         EXPECT_EQ(f.CNPJ, "02345678000195");  // filled to 14 digits
         EXPECT_EQ(f.cSit, 0);
         EXPECT_EQ(f.xNome, "MERCADO EXEMPLO LTDA - FILIAL & CIA");
         EXPECT_TRUE(f.xFant.isEmpty() && f.xCpl.isEmpty() && f.IEUnica.isEmpty());
         EXPECT_EQ(f.xRegApur, "SIMPLES NACIONAL");
         EXPECT_EQ(f.CNAE, 4712100);
         EXPECT_EQ(f.dBaixa.toDate(), QDate(2020, 9, 10));
         EXPECT_EQ(f.xLgr, "RUA DAS FLORES");
         EXPECT_EQ(f.nro, "S/N");
         EXPECT_EQ(f.cMun, 3509502);
         EXPECT_EQ(f.xMun, "CAMPINAS");
         EXPECT_EQ(f.CEP, 13010000);
         EXPECT_TRUE(a.log.join("").contains("UF: SP \r\nConsulta: 16/12/2026 12:00:03 \r\n"));
         // A second query replaces the entries instead of adding to them.
         a.sefaz->roteiro(
             "ConsCad", {[=](const Chamada&) {
               return Resposta{200,
                               soap("consultaCadastro2Result", "CadConsultaCadastro2",
                                    retorno("retConsCad", "2.00",
                                            "<infCons><verAplic>SP-CAD_PL_100</verAplic><cStat>259</cStat>"
                                            "<xMotivo>Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF"
                                            "</xMotivo><UF>SP</UF><cUF>35</cUF></infCons>"))};
             }});
         // Status 259 is an answer without a match, not a failure of the service: Processar
         // returns false and raises nothing. A caller therefore has to look at the return value or
         // at cStat and not just count the entries, since there is still one.
         cad.CNPJ = "11222333000181";
         EXPECT_FALSE(cad.Processar());
         EXPECT_EQ(cad.cStat, 259);
         ASSERT_EQ(cad.RetConsCad.InfCad.Count(), 1);  // one empty entry when none was found
         EXPECT_TRUE(cad.RetConsCad.InfCad[0].xNome.isEmpty());
       }},
      {"EventosCasadosPorChaveESequencia128",
       [](Ambiente& a) {
         const QString k = fixtures::chave(55, 1);
         // Two correction letters for the same document that differ in their sequence number. The
         // key alone cannot tell their answers apart, so both key and sequence are needed to match
         // them.
         for (int seq : {1, 2}) {
           TInfEvento& e = a.nfe->EventoNFe.Evento.Add().InfEvento;
           e.chNFe = k;
           e.CNPJ = "12345678000195";
           e.tpEvento = teCCe;
           e.nSeqEvento = seq;
           e.detEvento.xCorrecao = QStringLiteral("Correção %1 do endereço de entrega").arg(seq);
         }
         // The protocol number is made from the sequence and the status: 13526000000, then 2, then
         // 135 gives 135260000002135. A mix-up of the two answers would therefore show in the
         // number as well.
         auto ret = [&](int seq, int cStat, const QString& motivo) {
           return QStringLiteral(
                      "<retEvento versao=\"1.00\"><infEvento "
                      "Id=\"ID13526000000%1%2\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                      "<cOrgao>35</cOrgao><cStat>%2</cStat><xMotivo>%3</xMotivo><chNFe>%4</chNFe><tpEvento>110110</"
                      "tpEvento>"
                      "<nSeqEvento>%1</nSeqEvento><dhRegEvento>2026-12-16T12:00:06-03:00</dhRegEvento>"
                      "<nProt>13526000000%1%2</nProt></infEvento></retEvento>")
               .arg(seq)
               .arg(cStat)
               .arg(motivo, k);
         };
         // Answers come in the reverse order of the events.
         const QString corpo =
             ret(2, 135, "Evento registrado e vinculado a NF-e") + ret(1, 573, "Rejeição: Duplicidade de Evento");
         a.sefaz->roteiro("envEvento", {[=](const Chamada&) {
                            return Resposta{200,
                                            soap("nfeRecepcaoEventoResult", "RecepcaoEvento",
                                                 retorno("retEnvEvento", "1.00",
                                                         "<idLote>5</idLote><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                                                         "<cOrgao>35</cOrgao><cStat>128</cStat>"
                                                         "<xMotivo>Lote de Evento Processado</xMotivo>" +
                                                             corpo))};
                          }});
         EXPECT_TRUE(a.nfe->EnviarEvento(5));
         const auto& ev = a.nfe->EventoNFe.Evento;
         // The events keep the order in which they were added although the answers came reversed.
         // The duplicate, 573, belongs to sequence 1 and the registered one, 135, to sequence 2.
         EXPECT_EQ(ev[0].RetInfEvento.cStat, 573);
         EXPECT_EQ(ev[1].RetInfEvento.cStat, 135);
         EXPECT_EQ(ev[1].RetInfEvento.nProt, "13526000000" + QString("2135"));
         const Chamada c = a.sefaz->chamadas("envEvento").value(0);
         EXPECT_EQ(c.req.path, "/ws/nfe/RecepcaoEvento.asmx");
         EXPECT_EQ(c.versaoDados, "1.00");
         EXPECT_EQ(c.mensagem.count("<Signature xmlns"), 2);
         // The name of the file is the event's identifier without the letters ID: type 110110, the
         // 44 digits of the key and the sequence in two digits, 52 digits in total.
         const QString id2 = "110110" + k + "02";
         const QString arq = "Evento/" + id2 + "-procEventoNFe.xml";
         ASSERT_TRUE(a.arquivos().contains(arq)) << a.arquivos().join(",").toStdString();
         // The event that was sent and the answer of the authority are saved as one document. The
         // signature checked is that of infEvento, and it has to survive being wrapped.
         EXPECT_TRUE(fixtures::xmlsecVerify(lerArquivo(a.docs() + "/" + arq), a.pki.caCert, "infEvento"));
         EXPECT_TRUE(fixtures::xmllintValid(lerArquivo(a.docs() + "/" + arq),
                                            fixtures::schemaFolder() + "/procEventoNFe_v1.00.xsd"));
         EXPECT_TRUE(a.arquivos().contains("Evento/5-ped-eve.xml"));
       }},
      {"ManifestacaoNoAmbienteNacionalComUmaRespostaAusente",
       [](Ambiente& a) {
         const QString k1 = fixtures::chave(55, 50, "98765432000110");
         const QString k2 = fixtures::chave(55, 51, "98765432000110");
         for (const QString& k : {k1, k2}) {
           TInfEvento& e = a.nfe->EventoNFe.Evento.Add().InfEvento;
           e.chNFe = k;
           e.CNPJ = "12345678000195";
           // The value 91 is the code of the national environment. The request goes to the address
           // under /ws/an/ although the component is set up for SP.
           e.cOrgao = 91;
           e.tpEvento = teManifDestCiencia;
         }
         // SEFAZ answers only the second event.
         a.sefaz->roteiro("envEvento", {[=](const Chamada&) {
                            return Resposta{
                                200, soap("nfeRecepcaoEventoResult", "RecepcaoEvento",
                                          retorno("retEnvEvento", "1.00",
                                                  "<idLote>6</idLote><tpAmb>2</tpAmb><verAplic>AN</verAplic>"
                                                  "<cOrgao>91</cOrgao><cStat>128</cStat>"
                                                  "<xMotivo>Lote de Evento Processado</xMotivo>"
                                                  "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
                                                  "<verAplic>AN</verAplic><cOrgao>91</cOrgao><cStat>135</cStat>"
                                                  "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
                                                  "<chNFe>" +
                                                      k2 +
                                                      "</chNFe><tpEvento>210210</tpEvento>"
                                                      "<nSeqEvento>1</nSeqEvento>"
                                                      "<dhRegEvento>2026-12-16T12:00:07-03:00</dhRegEvento>"
                                                      "<nProt>891260000000051</nProt></infEvento></retEvento>"))};
                          }});
         EXPECT_TRUE(a.nfe->EnviarEvento(6));
         const Chamada c = a.sefaz->chamadas("envEvento").value(0);
         EXPECT_EQ(c.req.path, "/ws/an/RecepcaoEvento.asmx");
         const auto& ev = a.nfe->EventoNFe.Evento;
         // The event without an answer keeps its empty values: status 0, no protocol and no XML.
         // The caller can recognise it by that, since EnviarEvento itself returned true.
         EXPECT_EQ(ev[0].RetInfEvento.cStat, 0);
         EXPECT_TRUE(ev[0].RetInfEvento.nProt.isEmpty());
         EXPECT_TRUE(ev[0].RetInfEvento.XML.isEmpty());
         EXPECT_EQ(ev[1].RetInfEvento.cStat, 135);
         EXPECT_EQ(ev[1].RetInfEvento.nProt, "891260000000051");
         EXPECT_TRUE(ev[1].RetInfEvento.XML.contains("<procEventoNFe "));
         const QStringList provas = a.arquivos().filter("-procEventoNFe.xml");
         // A proof is saved only for the event that was answered. The name ends in the type
         // 210210, the key and the sequence 01.
         ASSERT_EQ(provas.size(), 1) << a.arquivos().join(",").toStdString();
         EXPECT_TRUE(provas[0].endsWith("210210" + k2 + "01-procEventoNFe.xml")) << provas[0].toStdString();
       }},
      {"Distribuicao138ComDocumentosCompactados",
       [](Ambiente& a) {
         const QString k1 = fixtures::chave(55, 40, "98765432000110");
         const QString k2 = fixtures::chave(55, 41, "98765432000110");
         const QString res =
             QStringLiteral(
                 "<resNFe versao=\"1.01\" xmlns=\"%1\"><chNFe>%2</chNFe><CNPJ>98765432000110</CNPJ><xNome>FORNECEDOR "
                 "SA</xNome>"
                 "<IE>111</IE><dhEmi>2026-12-10T09:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>10.00</vNF><digVal>x</digVal>"
                 "<dhRecbto>2026-12-10T09:00:01-03:00</dhRecbto><nProt>1</nProt><cSitNFe>1</cSitNFe></resNFe>")
                 .arg(kNS, k1);
         // A summary whose key is not an access key but a path. It is readable in every other
         // respect, so it reaches the point at which a file name would be made from it.
         const QString mau = QStringLiteral("<resNFe versao=\"1.01\"><chNFe>../../../etc/passwd</chNFe></resNFe>");
         const QString proc =
             QStringLiteral(
                 "<nfeProc versao=\"3.10\" xmlns=\"%1\"><NFe><infNFe Id=\"NFe%2\" versao=\"3.10\"><ide><tpNF>1</tpNF>"
                 "<dhEmi>2026-12-11T10:00:00-03:00</dhEmi></ide><emit><CNPJ>98765432000110</CNPJ><xNome>FORNECEDOR "
                 "SA</xNome>"
                 "<IE>111</IE></emit><total><ICMSTot><vNF>20.00</vNF></ICMSTot></total></infNFe></NFe><protNFe "
                 "versao=\"3.10\">"
                 "<infProt><chNFe>%2</chNFe><dhRecbto>2026-12-11T10:00:01-03:00</dhRecbto><nProt>2</nProt><digVal>y</"
                 "digVal>"
                 "<cStat>100</cStat></infProt></protNFe></nfeProc>")
                 .arg(kNS, k2);
         const QString evento =
             QStringLiteral(
                 "<resEvento versao=\"1.01\" "
                 "xmlns=\"%1\"><cOrgao>35</cOrgao><CNPJ>98765432000110</CNPJ><chNFe>%2</chNFe>"
                 "<dhEvento>2026-12-12T08:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
                 "<xEvento>Cancelamento</xEvento><dhRecbto>2026-12-12T08:00:01-03:00</dhRecbto><nProt>3</nProt></"
                 "resEvento>")
                 .arg(kNS, k2);
         // Packs a document the way the service delivers it: compressed with gzip and written in
         // base64, with its NSU and schema name as attributes. The component has to undo both
         // steps before it can read the text.
         auto doc = [](const QString& nsu, const QString& schema, const QString& xml) {
           return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>")
               .arg(nsu, schema, CompactarGzipBase64(xml.toUtf8()));
         };
         // The same event with a type that the component does not know. The file expected for it
         // is still named by the number 990990 from the text, so an unknown type does not cost the
         // document.
         QString desconhecido = evento;
         desconhecido.replace("<tpEvento>110111</tpEvento>", "<tpEvento>990990</tpEvento>");
         // Six documents: a summary, a complete document, a summary with an unusable key, one with
         // an unknown schema, an event, and an event of unknown type. Numbers 3 and 4 get no file,
         // which leaves the four that the test counts in Salvos.
         const QString lote =
             doc("000000000000001", "resNFe_v1.01.xsd", res) + doc("000000000000002", "procNFe_v3.10.xsd", proc) +
             doc("000000000000003", "resNFe_v1.01.xsd", mau) + doc("000000000000004", "outro_v1.00.xsd", res) +
             doc("000000000000005", "resEvento_v1.01.xsd", evento) +
             doc("000000000000006", "resEvento_v1.01.xsd", desconhecido);
         a.sefaz->roteiro(
             "distDFeInt", {[=](const Chamada&) {
               return Resposta{200,
                               soap("nfeDistDFeInteresseResult", "NFeDistribuicaoDFe",
                                    retorno("retDistDFeInt", "1.01",
                                            "<tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>138</cStat>"
                                            "<xMotivo>Documento(s) localizado(s)</xMotivo>"
                                            "<dhResp>2026-12-16T12:00:07-03:00</dhResp><ultNSU>000000000000005</ultNSU>"
                                            "<maxNSU>000000000000009</maxNSU><loteDistDFeInt>" +
                                                lote + "</loteDistDFeInt>"))};
             }});
         TDistribuicaoDFe& d = a.nfe->WebServices().DistribuicaoDFe;
         d.cUFAutor = 35;
         d.CNPJCPF = "12345678000195";
         // The request starts from 0. The position reached comes back in a property of its own,
         // ultNSURetorno, so the starting point that the caller set is not overwritten by it.
         d.ultNSU = "0";
         EXPECT_TRUE(d.Processar());
         EXPECT_EQ(d.cStat, 138);
         EXPECT_EQ(d.ultNSURetorno, "000000000000005");
         EXPECT_EQ(d.maxNSU, "000000000000009");
         // The six entries stay in the result, including the two for which no file is written.
         // What is left out is the file, not the entry.
         ASSERT_EQ(d.retDistDFeInt.docZip.Count(), 6);
         EXPECT_EQ(d.retDistDFeInt.docZip[1].resNFe.chNFe, k2);
         EXPECT_EQ(d.retDistDFeInt.docZip[4].resEvento.tpEvento, teCancelamento);
         const Chamada c = a.sefaz->chamadas("distDFeInt").value(0);
         EXPECT_TRUE(c.cUF.isEmpty());  // no SOAP header
         EXPECT_TRUE(c.req.body.contains("<soap12:Body><nfeDistDFeInteresse xmlns=\"" + kWsdl.toUtf8() +
                                         "NFeDistribuicaoDFe\">"));
         EXPECT_EQ(c.versao, "1.01");
         EXPECT_EQ(c.soapAction, kWsdl + "NFeDistribuicaoDFe/nfeDistDFeInteresse");
         // The unsafe key and the unknown schema name no file.
         const QStringList f = a.arquivos().filter(QRegularExpression("-(resNFe|nfe|resEventoNFe)\\.xml$"));
         // The order is that of the sorted listing, in which text is compared character by
         // character: the name beginning with 110111 comes first and the one with 990990 last,
         // with the two access keys between them.
         EXPECT_EQ(f, (QStringList{"110111" + k2 + "01-resEventoNFe.xml", k1 + "-resNFe.xml", k2 + "-nfe.xml",
                                   "990990" + k2 + "01-resEventoNFe.xml"}));
         EXPECT_EQ(d.Salvos.size(), 4);
         // endsWith allows for something in front of the document, such as an XML declaration, but
         // requires the delivered text itself to be saved unchanged to its last character.
         EXPECT_TRUE(lerArquivo(a.docs() + "/" + k1 + "-resNFe.xml").endsWith(res));
         EXPECT_TRUE(lerArquivo(a.docs() + "/" + k2 + "-nfe.xml").endsWith(proc));
       }},
      {"DistribuicaoComDocumentoDanificadoNaoGravaNada",
       [](Ambiente& a) {
         const QString k1 = fixtures::chave(55, 40, "98765432000110");
         const QString res = QStringLiteral(
                                 "<resNFe versao=\"1.01\" xmlns=\"%1\"><chNFe>%2</chNFe><CNPJ>98765432000110</CNPJ>"
                                 "<dhEmi>2026-12-10T09:00:00-03:00</dhEmi></resNFe>")
                                 .arg(kNS, k1);
         // The first document is good and the second is not base64. The test wants to know whether
         // the good one is kept although the reply as a whole cannot be read.
         const QString lote = QStringLiteral(
                                  "<docZip NSU=\"000000000000001\" schema=\"resNFe_v1.01.xsd\">%1</docZip>"
                                  "<docZip NSU=\"000000000000002\" schema=\"resNFe_v1.01.xsd\">!!não é base64</docZip>")
                                  .arg(CompactarGzipBase64(res.toUtf8()));
         a.sefaz->roteiro(
             "distDFeInt", {[=](const Chamada&) {
               return Resposta{
                   200, soap("nfeDistDFeInteresseResult", "NFeDistribuicaoDFe",
                             retorno("retDistDFeInt", "1.01",
                                     "<tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>138</cStat>"
                                     "<xMotivo>Documento(s) localizado(s)</xMotivo><ultNSU>000000000000002</ultNSU>"
                                     "<maxNSU>000000000000002</maxNSU><loteDistDFeInt>" +
                                         lote + "</loteDistDFeInt>"))};
             }});
         TDistribuicaoDFe& d = a.nfe->WebServices().DistribuicaoDFe;
         d.CNPJCPF = "12345678000195";
         const QString e = erroDe([&] { d.Processar(); });
         EXPECT_TRUE(
             e.startsWith("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.\r\n"
                          "Resposta do WebService inválida: não foi possível ler retDistDFeInt"))
             << e.toStdString();
         // Neither the reply nor any of its documents was kept: the same NSU can be asked again.
         EXPECT_EQ(a.arquivos().filter("dist-dfe"), QStringList{"20261216120000-con-dist-dfe.xml"});
         EXPECT_TRUE(a.arquivos().filter("resNFe").isEmpty());
         EXPECT_EQ(d.retDistDFeInt.docZip.Count(), 0);
         EXPECT_TRUE(d.Salvos.isEmpty());
         EXPECT_EQ(a.nfe->Status(), stParado);
       }},
      {"Distribuicao137NadaEncontrado",
       [](Ambiente& a) {
         a.sefaz->roteiro(
             "distDFeInt", {[](const Chamada&) {
               return Resposta{200,
                               soap("nfeDistDFeInteresseResult", "NFeDistribuicaoDFe",
                                    retorno("retDistDFeInt", "1.01",
                                            "<tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>137</cStat>"
                                            "<xMotivo>Nenhum documento localizado</xMotivo>"
                                            "<dhResp>2026-12-16T12:00:07-03:00</dhResp><ultNSU>000000000000005</ultNSU>"
                                            "<maxNSU>000000000000005</maxNSU>"))};
             }});
         TDistribuicaoDFe& d = a.nfe->WebServices().DistribuicaoDFe;
         d.CNPJCPF = "12345678000195";
         // A short number is filled with zeros to the 15 digits the message needs: 5 becomes
         // 000000000000005. Finding nothing new, status 137, still counts as success and leaves an
         // empty list.
         d.ultNSU = "5";
         EXPECT_TRUE(d.Processar());
         EXPECT_EQ(d.retDistDFeInt.docZip.Count(), 0);
         EXPECT_TRUE(a.sefaz->chamadas("distDFeInt")[0].mensagem.contains("<ultNSU>000000000000005</ultNSU>"));
       }},
      {"Recibo105AteEsgotarAsTentativas",
       [](Ambiente& a) {
         a.carregar(1);
         a.sefaz->roteiro("enviNFe", {[](const Chamada&) { return loteRecebido("SP", "351000000000777"); }});
         a.sefaz->roteiro(
             "consReciNFe", {[](const Chamada&) {
               return Resposta{
                   200, soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                             retorno("retConsReciNFe", "3.10",
                                     "<tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000000000777</nRec>"
                                     "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>35</cUF>"))};
             }});
         // The first query comes after 500 ms. Each answer is 105, so five further attempts follow
         // at one second each before the component gives up with the reason of the last reply.
         a.nfe->Configuracoes().WebServices().AguardarConsultaRet = 500;
         const QDateTime antes = vd::clock().now();
         EXPECT_EQ(erroDe([&] { a.nfe->Enviar(11, false, false); }), "Lote em processamento");
         EXPECT_EQ(a.sefaz->chamadas("consReciNFe").size(), 6);
         EXPECT_EQ(a.pausas->pauses, (std::vector<int>{500, 1000, 1000, 1000, 1000, 1000}));
         // The sum of the recorded pauses: 500 + 5 * 1000 = 5500 ms. It holds because the sleeper
         // moves the same clock that is read here.
         EXPECT_EQ(antes.msecsTo(vd::clock().now()), 5500);  // the injected clock moved, nobody waited
         EXPECT_EQ(a.nfe->WebServices().RetRecepcao.Chamadas, 6);
         EXPECT_EQ(a.nfe->Status(), stParado);
       }},
      {"NFeDestinadas138ComContinuacao",
       [](Ambiente& a) {
         const QString k = fixtures::chave(55, 60, "98765432000110");
         a.sefaz->roteiro(
             "consNFeDest", {[=](const Chamada&) {
               return Resposta{
                   200, soap("nfeConsultaNFDestResult", "NfeConsultaDest",
                             retorno("retConsNFeDest", "1.01",
                                     "<tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>138</cStat>"
                                     "<xMotivo>Documento localizado para o destinatário</xMotivo>"
                                     "<dhResp>2026-12-16T12:00:07-03:00</dhResp><indCont>1</indCont>"
                                     "<ultNSU>000000000000012</ultNSU>"
                                     "<ret><resNFe NSU=\"000000000000011\"><chNFe>" +
                                         k +
                                         "</chNFe>"
                                         "<CNPJ>98765432000110</CNPJ><xNome>FORNECEDOR SA</xNome><IE>111</IE>"
                                         "<dEmi>2026-12-10</dEmi><tpNF>1</tpNF><vNF>150.25</vNF><digVal>abc=</digVal>"
                                         "<dhRecbto>2026-12-10T09:00:01-03:00</dhRecbto><cSitNFe>1</cSitNFe>"
                                         "<cSitConf>0</cSitConf></resNFe></ret>"
                                         "<ret><resCCe NSU=\"000000000000012\"><chNFe>" +
                                         k +
                                         "</chNFe>"
                                         "<dhEvento>2026-12-11T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                                         "<nSeqEvento>1</nSeqEvento><descEvento>Carta de Correcao</descEvento>"
                                         "<xCorrecao>Endereço de entrega</xCorrecao><tpNF>1</tpNF>"
                                         "<dhRecbto>2026-12-11T10:00:01-03:00</dhRecbto></resCCe></ret>"))};
             }});
         TNFeConsNFeDest& d = a.nfe->WebServices().ConsNFeDest;
         // The number is given with punctuation, and the message has to carry its 14 digits alone.
         d.CNPJ = "12.345.678/0001-95";
         EXPECT_TRUE(d.Processar());
         const Chamada c = a.sefaz->chamadas("consNFeDest").value(0);
         EXPECT_EQ(c.req.path, "/ws/an/NfeConsultaDest.asmx");
         EXPECT_EQ(c.soapAction, kWsdl + "NfeConsultaDest/nfeConsultaNFDest");
         EXPECT_TRUE(c.mensagem.contains("<CNPJ>12345678000195</CNPJ>"));
         EXPECT_EQ(d.cStat, 138);
         // The flag says that more documents are waiting than this reply holds. The caller goes on
         // from ultNSURetorno, which is also the NSU of the last entry here, 12.
         EXPECT_TRUE(d.indCont);
         EXPECT_EQ(d.ultNSURetorno, "000000000000012");
         EXPECT_EQ(d.dhResp, QDateTime(QDate(2026, 12, 16), QTime(12, 0, 7)));
         const TRetCollection& ret = d.retConsNFeDest.ret;
         ASSERT_EQ(ret.Count(), 2);
         // Each ret element holds one kind of document, and the matching member of the entry is
         // filled: resNFe for the first and resCCe for the second. The entries keep the order of
         // the reply.
         EXPECT_EQ(ret[0].resNFe.NSU, "000000000000011");
         EXPECT_EQ(ret[0].resNFe.chNFe, k);
         EXPECT_EQ(ret[0].resNFe.CNPJCPF, "98765432000110");
         EXPECT_DOUBLE_EQ(ret[0].resNFe.vNF, 150.25);
         EXPECT_EQ(ret[1].resCCe.NSU, "000000000000012");
         EXPECT_EQ(ret[1].resCCe.tpEvento, teCCe);
         EXPECT_EQ(ret[1].resCCe.xCorrecao, "Endereço de entrega");
         EXPECT_TRUE(a.log.join("").contains("Ind. Continuação: 1 \r\nÚltimo NSU: 000000000000012 \r\n"));
       }},
      {"DownloadNFe139",
       [](Ambiente& a) {
         const QString k = fixtures::chave(55, 50, "98765432000110");
         const QString outra = fixtures::chave(55, 51, "98765432000110");
         // The smallest text that can be read as a document here: it has a date of issue. The next
         // scenario leaves that out and has the whole reply refused.
         const QString proc =
             QStringLiteral(
                 "<nfeProc versao=\"3.10\" xmlns=\"%1\"><NFe><infNFe><ide><dhEmi>2026-12-09T08:00:00-03:00"
                 "</dhEmi></ide></infNFe></NFe></nfeProc>")
                 .arg(kNS);
         // Three answers: one document to be saved, one whose key is not an access key, and one
         // refused with 632 that brings no document. All three stay in the result, while a single
         // file is expected.
         a.sefaz->roteiro("downloadNFe", {[=](const Chamada&) {
                            return Resposta{
                                200,
                                soap("nfeDownloadNFResult", "NfeDownloadNF",
                                     retorno("retDownloadNFe", "1.00",
                                             "<tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>139</cStat>"
                                             "<xMotivo>Pedido de Download processado</xMotivo>"
                                             "<dhResp>2026-12-16T12:00:07-03:00</dhResp>"
                                             "<retNFe><chNFe>" +
                                                 k +
                                                 "</chNFe><cStat>140</cStat>"
                                                 "<xMotivo>Download disponibilizado</xMotivo><procNFe>" +
                                                 proc +
                                                 "</procNFe></retNFe>"
                                                 "<retNFe><chNFe>../x</chNFe><cStat>140</cStat><procNFe>" +
                                                 proc +
                                                 "</procNFe></retNFe>"
                                                 "<retNFe><chNFe>" +
                                                 outra +
                                                 "</chNFe><cStat>632</cStat>"
                                                 "<xMotivo>Rejeição: Solicitação fora de prazo</xMotivo></retNFe>"))};
                          }});
         a.nfe->Configuracoes().Arquivos().Salvar = false;  // downloads are saved whatever this says
         TNFeDownloadNFe& d = a.nfe->WebServices().DownloadNFe;
         d.CNPJ = "12345678000195";
         d.Chaves = {k, outra};
         EXPECT_TRUE(d.Processar());
         EXPECT_EQ(a.sefaz->chamadas("downloadNFe")[0].req.path, "/ws/an/NfeDownloadNF.asmx");
         EXPECT_EQ(a.sefaz->chamadas("downloadNFe")[0].soapAction, kWsdl + "NfeDownloadNF/nfeDownloadNF");
         ASSERT_EQ(d.retDownloadNFe.retNFe.Count(), 3);
         EXPECT_EQ(d.retDownloadNFe.retNFe[2].cStat, 632);
         EXPECT_EQ(d.dhResp, QDateTime(QDate(2026, 12, 16), QTime(12, 0, 7)));
         EXPECT_EQ(d.Salvos.size(), 1);
         // The pattern is anchored at both ends and asks for 44 digits, so it covers names that
         // lie directly in Docs. The reply as a whole is saved separately, under the date and
         // time.
         EXPECT_EQ(a.arquivos().filter(QRegularExpression("^\\d{44}-nfe.xml$")), QStringList{k + "-nfe.xml"});
         EXPECT_TRUE(a.arquivos().contains("20261216120000-down-nfe.xml"));
         EXPECT_TRUE(lerArquivo(a.docs() + "/" + k + "-nfe.xml").endsWith(proc));
       }},
      {"DownloadIlegivelNaoGravaNada",
       [](Ambiente& a) {
         const QString k = fixtures::chave(55, 50, "98765432000110");
         // A document without its date of issue cannot be read: the whole reply is refused.
         const QString proc = QStringLiteral("<nfeProc versao=\"3.10\" xmlns=\"%1\"><NFe/></nfeProc>").arg(kNS);
         a.sefaz->roteiro(
             "downloadNFe", {[=](const Chamada&) {
               return Resposta{
                   200, soap("nfeDownloadNFResult", "NfeDownloadNF",
                             retorno("retDownloadNFe", "1.00",
                                     "<tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>139</cStat>"
                                     "<xMotivo>Pedido de Download processado</xMotivo>"
                                     "<retNFe><chNFe>" +
                                         k + "</chNFe><cStat>140</cStat><procNFe>" + proc + "</procNFe></retNFe>"))};
             }});
         // Switching off saving does not stop the request from being written, as the list of files
         // below shows. The downloaded documents are missing there because the reply was refused,
         // not because of this setting.
         a.nfe->Configuracoes().Arquivos().Salvar = false;
         TNFeDownloadNFe& d = a.nfe->WebServices().DownloadNFe;
         d.CNPJ = "12345678000195";
         d.Chaves = {k};
         const QString e = erroDe([&] { d.Processar(); });
         EXPECT_TRUE(
             e.startsWith("WebService Download de NF-e:\r\n- Inativo ou Inoperante tente novamente.\r\n"
                          "Resposta do WebService inválida: não foi possível ler retDownloadNFe"))
             << e.toStdString();
         EXPECT_EQ(a.arquivos(), QStringList{"20261216120000-ped-down-nfe.xml"});  // the request only
         EXPECT_TRUE(d.Salvos.isEmpty());
         // The text of the reply did contain 139. A reply that is refused leaves no part of itself
         // behind, so a caller who looks at the status afterwards does not take it for a success.
         EXPECT_NE(d.cStat, 139);
       }},
      {"CancelamentoConsultaOProtocoloAntes",
       [](Ambiente& a) {
         NotaFiscal& n = a.carregar(1);
         n.Assinar();
         const QString k = n.NumID();
         // The document is signed but holds no protocol yet, and a cancellation has to name one.
         // This reply supplies it, with a number that ends in 031.
         a.sefaz->roteiro("consSitNFe", {[=](const Chamada&) {
                            return Resposta{200,
                                            soap("NfeConsultaNF2Result", "NfeConsulta2",
                                                 retConsSit(100, "Autorizado o uso da NF-e", k,
                                                            protNFe(k, n.NFe.signature.DigestValue, 100,
                                                                    "Autorizado o uso da NF-e", "135260000000031")))};
                          }});
         a.sefaz->roteiro(
             "envEvento", {[=](const Chamada& c) {
               const QString ret =
                   QStringLiteral(
                       "<retEvento versao=\"1.00\"><infEvento "
                       "Id=\"ID135260000000032\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                       "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
                       "<chNFe>%1</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
                       "<dhRegEvento>2026-12-16T12:00:06-03:00</dhRegEvento><nProt>135260000000032</nProt></infEvento>"
                       "</retEvento>")
                       .arg(k);
               // The cancellation carries the authorisation protocol the query found.
               EXPECT_TRUE(c.mensagem.contains("<nProt>135260000000031</nProt>"));
               return Resposta{
                   200, soap("nfeRecepcaoEventoResult", "RecepcaoEvento",
                             retorno("retEnvEvento", "1.00",
                                     "<idLote>6</idLote><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
                                     "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" +
                                         ret))};
             }});
         // The event gets just a type and a reason. The key, the CNPJ and the protocol are filled
         // in from the loaded document, which works because there is one to take them from.
         TInfEvento& e = a.nfe->EventoNFe.Evento.Add().InfEvento;
         e.tpEvento = teCancelamento;
         e.detEvento.xJust = "Cancelamento por erro de digitação no pedido";
         EXPECT_TRUE(a.nfe->EnviarEvento(6));
         EXPECT_EQ(a.sefaz->chamadas("consSitNFe").size(), 1);
         EXPECT_EQ(e.chNFe, k);
         EXPECT_EQ(e.CNPJ, "12345678000195");
         EXPECT_EQ(a.nfe->EventoNFe.Evento[0].RetInfEvento.nProt, "135260000000032");
         EXPECT_EQ(a.sefaz->chamadas("envEvento")[0].req.path, "/ws/nfe/RecepcaoEvento.asmx");
         // A second cancellation of a document whose protocol is known goes without a query.
         a.nfe->EventoNFe.Evento[0].InfEvento.detEvento.nProt.clear();
         EXPECT_TRUE(a.nfe->EnviarEvento(7));
         EXPECT_EQ(a.sefaz->chamadas("consSitNFe").size(), 1);
       }},
      {"Http500ComSoapFault",
       [](Ambiente& a) {
         a.sefaz->roteiro("consStatServ", {[](const Chamada&) {
                            return Resposta{500, fixtures::soapFault("Erro interno do servidor")};
                          }});
         // The error text gives two codes. The internal one is that of the transport, 0 here
         // because the exchange itself worked, and the other is the HTTP status. The time-out
         // scenario shows the reverse, a transport code with HTTP 0.
         const QString e = erroDe([&] { a.nfe->WebServices().StatusServico.Processar(); });
         EXPECT_TRUE(
             e.startsWith("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n"
                          "Erro Interno: 0\r\nErro HTTP: 500"))
             << e.toStdString();
         EXPECT_TRUE(a.log.last().startsWith("ERRO: WebService Consulta Status serviço:"));
         EXPECT_EQ(a.nfe->Status(), stParado);
         EXPECT_EQ(a.arquivos(), QStringList{"20261216120000-ped-sta.xml"});  // nothing saved as a reply
       }},
      {"RespostaDeOutroServicoEhRecusada",
       [](Ambiente& a) {
         // A result element holding another reply: nothing of it is taken as the status.
         a.sefaz->roteiro("consStatServ", {[](const Chamada&) {
                            return Resposta{200, soap("nfeStatusServicoNF2Result", "NfeStatusServico2",
                                                      retorno("retConsSitNFe", "3.10",
                                                              "<tpAmb>2</tpAmb><cStat>107</cStat>"
                                                              "<xMotivo>Serviço em Operação</xMotivo>"))};
                          }});
         TNFeStatusServico& s = a.nfe->WebServices().StatusServico;
         const QString e = erroDe([&] { s.Processar(); });
         EXPECT_EQ(e,
                   "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n"
                   "Resposta do WebService inválida: não foi possível ler retConsStatServ");
         // The value stays 0. The request was saved before the failure and remains as the single
         // file, with no reply next to it.
         EXPECT_EQ(s.cStat, 0);
         EXPECT_EQ(a.arquivos(), QStringList{"20261216120000-ped-sta.xml"});
         EXPECT_TRUE(a.log.last().startsWith("ERRO: "));
         EXPECT_EQ(a.nfe->Status(), stParado);
       }},
      {"CorpoVazio",
       [](Ambiente& a) {
         // HTTP 200 alone does not make an answer: with an empty body the call ends in an error
         // that gives both codes and names the empty reply as the cause.
         a.sefaz->roteiro("consStatServ", {[](const Chamada&) { return Resposta{200, ""}; }});
         const QString e = erroDe([&] { a.nfe->WebServices().StatusServico.Processar(); });
         EXPECT_TRUE(e.contains("Erro Interno: 0\r\nErro HTTP: 200\r\nResposta vazia")) << e.toStdString();
       }},
      {"TempoEsgotado",
       [](Ambiente& a) {
         // The limit is set to 300, low enough for the test to end quickly. The answer scripted
         // below has its last member set, unlike those of the other rows, and the client sees no
         // HTTP status at all.
         a.nfe->Configuracoes().WebServices().SetTimeOut(300);
         a.sefaz->roteiro("consStatServ", {[](const Chamada&) { return Resposta{200, "", true}; }});
         const QString e = erroDe([&] { a.nfe->WebServices().StatusServico.Processar(); });
         EXPECT_TRUE(e.contains("Erro Interno: 28\r\nErro HTTP: 0")) << e.toStdString();
       }},
      {"RetentativaPeloEventoDeErro",
       [](Ambiente& a) {
         a.sefaz->roteiro("consStatServ",
                          {[](const Chamada&) {
                             return Resposta{500, fixtures::soapFault("instável")};
                           },
                           [](const Chamada&) {
                             return Resposta{200,
                                             soap("nfeStatusServicoNF2Result", "NfeStatusServico2",
                                                  retorno("retConsStatServ", "3.10",
                                                          "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>107</cStat>"
                                                          "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                                          "<dhRecbto>2026-12-16T12:00:01-03:00</dhRecbto>"))};
                           }});
         QList<int> codigos;
         a.nfe->OnTransmitError = [&](int http, int interno, const QString&, const QString&, const QString&,
                                      bool& retentar, bool&) {
           // Two numbers are stored per failure. After the first the list has 2 entries and a
           // retry is asked for. A second failure would make it 4 and the hook would say no, so
           // the test cannot run in circles.
           codigos << http << interno;
           retentar = codigos.size() == 2;
         };
         EXPECT_TRUE(a.nfe->WebServices().StatusServico.Processar());
         // One failure was reported, HTTP 500 with transport code 0, and the server saw two
         // requests: the failed one and the repetition that succeeded within the same call to
         // Processar.
         EXPECT_EQ(codigos, (QList<int>{500, 0}));
         EXPECT_EQ(a.sefaz->chamadas().size(), 2);
       }},
      {"CSCRevogadoSemGuardarOSegredo",
       [](Ambiente& a) {
         a.nfe->Configuracoes().Geral().SetModeloDF(moNFCe);
         // This switch belongs to the web services and is separate from the one for the files.
         // With it on the call leaves four files instead of the usual two, so there are more
         // places in which the code could turn up.
         a.nfe->Configuracoes().WebServices().Salvar = true;
         a.sefaz->roteiro("admCscNFCe", {[](const Chamada&) {
                            return Resposta{
                                200, soap("admCscNFCeResult", "CscNFCe",
                                          retorno("retAdmCscNFCe", "1.00",
                                                  "<tpAmb>2</tpAmb><indOp>3</indOp><cStat>152</cStat>"
                                                  "<xMotivo>CSC revogado</xMotivo><dadosCsc><idCsc>000002</idCsc>"
                                                  "<codigoCsc>NOVO-SEGREDO-42</codigoCsc></dadosCsc>"))};
                          }});
         TAdministrarCSCNFCe& s = a.nfe->WebServices().AdministrarCSCNFCe;
         s.RaizCNPJ = "12345678";
         s.indOP = ioRevogaCSC;
         s.idCsc = "000001";
         s.codigoCsc = "SEGREDO-ANTIGO-17";
         EXPECT_TRUE(s.Processar());
         ASSERT_EQ(s.retAdmCSCNFCe.dadosCsc.Count(), 1);
         // The identifier 000002 is kept as a number, 2. The code that belongs to it reaches the
         // caller unchanged, because hiding it concerns the files and the log alone.
         EXPECT_EQ(s.retAdmCSCNFCe.dadosCsc[0].idCsc, 2);
         EXPECT_EQ(s.retAdmCSCNFCe.dadosCsc[0].codigoCsc, "NOVO-SEGREDO-42");
         EXPECT_TRUE(a.sefaz->chamadas("admCscNFCe")[0].mensagem.contains("SEGREDO-ANTIGO-17"));
         // The old code in the request and the new one in the reply share the word searched for,
         // so one check covers both directions. The file count after the loop makes sure that
         // there was something to search.
         for (const QString& f : a.arquivos()) {
           const QString t = lerArquivo(a.docs() + "/" + f);
           EXPECT_FALSE(t.contains("SEGREDO")) << f.toStdString();
         }
         EXPECT_EQ(a.arquivos().size(), 4);
         EXPECT_FALSE(a.log.join("").contains("SEGREDO"));
       }},
  };
  return lista;
}

// The parameter is a position in the table and not the row itself. It is a plain number that can
// be copied and printed, and the row is fetched from cenarios() when the test runs.
class Servicos : public ::testing::TestWithParam<int> {};

// Runs one row in an installation of its own. An ASSERT that fails inside the row's function
// leaves just that function, so the general check of the requests still runs afterwards and may
// add its own findings.
TEST_P(Servicos, Cenario) {
  const Cenario& c = cenarios()[GetParam()];
  Ambiente a;
  // Without usable test certificates the scenario would fail in some less obvious way. Stopping
  // here reports the actual cause.
  ASSERT_TRUE(a.pki.error.isEmpty()) << a.pki.error.toStdString();
  c.executar(a);
  if (c.sempreChamadasValidas) verificarChamadas(a);
}

// The range runs from 0 to the size of the table, so it grows with it. The last argument replaces
// the number in the test's name by the row's own: the first test is called
// Sefaz/Servicos.Cenario/StatusEmOperacao107, which is also what a filter has to match.
INSTANTIATE_TEST_SUITE_P(Sefaz, Servicos, ::testing::Range(0, int(cenarios().size())),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(cenarios()[i.param].nome); });

// The refusals that stop a call before SEFAZ sees any message.
TEST(ServicosRecusas, ServicoSemEnderecoNaoMudaOEstado) {
  Ambiente a;
  // The section for the state exists but lists no service. The address is looked up before the
  // status changes and before a connection is made, so neither a state nor a request is recorded.
  a.nfe->Configuracoes().WebServices().Params = QStringList{"[NFe_SP_H]"};
  EXPECT_EQ(erroDe([&] { a.nfe->WebServices().StatusServico.Processar(); }),
            "URL não definida para: TNFeStatusServico");
  EXPECT_TRUE(a.estados.isEmpty());
  EXPECT_TRUE(a.sefaz->chamadas().isEmpty());
}

// The authorisation services of state 29 keep the names without the final "2" for an NF-e of
// layout 3.10; an NFC-e there, or any other state, uses the names ending in "2".
TEST(ServicosNomes, Estado29NFe310UsaOsNomesSemOSufixo2) {
  Ambiente a;
  TConfiguracoesNFe& c = a.nfe->Configuracoes();
  // Changes the state after the installation was configured for SP and appends its two sections,
  // one per model. The addresses differ, so the path of a request tells which section was used.
  c.WebServices().SetUF("BA");
  c.WebServices().Params << "[NFe_BA_H]"
                         << "NfeStatusServico_3.10=" + a.sefaz->url("/ws/ba/nfe/NfeStatusServico.asmx") << "[NFCe_BA_H]"
                         << "NfeStatusServico_3.10=" + a.sefaz->url("/ws/ba/nfce/NfeStatusServico.asmx");
  a.sefaz->roteiro("consStatServ", {[](const Chamada& ch) {
                     // The server answers in the names it was asked with. The result element
                     // changes along with the service name, and a fixed one would make one of the
                     // two calls fail for a reason that has nothing to do with the test.
                     const bool nomes29 = !ch.servico.endsWith("2");
                     return Resposta{200, soap(nomes29 ? "NfeStatusServicoNFResult" : "nfeStatusServicoNF2Result",
                                               nomes29 ? "NfeStatusServico" : "NfeStatusServico2",
                                               retorno("retConsStatServ", "3.10",
                                                       "<tpAmb>2</tpAmb><verAplic>BA</verAplic><cStat>107</cStat>"
                                                       "<xMotivo>Serviço em Operação</xMotivo><cUF>29</cUF>"
                                                       "<dhRecbto>2026-12-16T12:00:01-03:00</dhRecbto>"))};
                   }});
  TNFeStatusServico& s = a.nfe->WebServices().StatusServico;
  EXPECT_TRUE(s.Processar());
  // The same service object is used again after the switch to the other model. Address and names
  // have to be worked out anew for each call and not kept from the first.
  c.Geral().SetModeloDF(moNFCe);
  EXPECT_TRUE(s.Processar());
  const auto ch = a.sefaz->chamadas();
  ASSERT_EQ(ch.size(), 2);
  EXPECT_EQ(ch[0].req.path, "/ws/ba/nfe/NfeStatusServico.asmx");
  EXPECT_EQ(ch[0].servico, kWsdl + "NfeStatusServico");
  // The name without the final 2 goes with an action that has the operation appended. The other
  // form, checked further down, is the service name alone.
  EXPECT_EQ(ch[0].soapAction, kWsdl + "NfeStatusServico/NfeStatusServicoNF");
  EXPECT_EQ(ch[0].cUF, "29");
  EXPECT_EQ(ch[1].req.path, "/ws/ba/nfce/NfeStatusServico.asmx");
  EXPECT_EQ(ch[1].soapAction, kWsdl + "NfeStatusServico2");
  EXPECT_EQ(s.cUF, 29);
}

// An EPEC of an NFC-e of state 35 has a service of its own; an EPEC of an NF-e goes to the national
// environment.
TEST(ServicosEventos, EPECDaNFCeDoEstado35TemServicoProprioEODaNFeVaiAoAmbienteNacional) {
  auto preparar = [](Ambiente& a) {
    a.nfce();
    a.nfe->Configuracoes().WebServices().Params << "[NFCe_SP_H]"
                                                << "EventoEPEC_1.00=" + a.sefaz->url("/ws/nfce/EventoEPEC.asmx");
    TInfEvento& e = a.nfe->EventoNFe.Evento.Add().InfEvento;
    e.CNPJ = "12345678000195";
    e.tpEvento = teEPECNFe;
    // A key of model 65. The second sending replaces it with one of model 55, and that change,
    // together with the configured model, leads to the other service.
    e.chNFe = fixtures::chave(65, 60);
    e.detEvento.cOrgaoAutor = 35;
    e.detEvento.verAplic = "1.0";
    e.detEvento.dhEmi = vd::TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 16), QTime(11, 0)));
    e.detEvento.tpNF = tnSaida;
    e.detEvento.IE = "111111111111";
    e.detEvento.dest.UF = "SP";
    e.detEvento.dest.CNPJCPF = "98765432000110";
    e.detEvento.vNF = vd::Currency::fromRaw(1000000);
    a.sefaz->roteiro("envEvento", {[](const Chamada& c) {
                       // The key is read from the request, so one script answers both sendings. A
                       // fixed key would not match the second event, and its answer could not be
                       // assigned.
                       const QString k = ExtrairEntre(c.mensagem, "<chNFe>", "</chNFe>");
                       return Resposta{200,
                                       soap("nfeRecepcaoEventoResult", "RecepcaoEvento",
                                            retorno("retEnvEvento", "1.00",
                                                    "<idLote>7</idLote><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                                                    "<cOrgao>91</cOrgao><cStat>128</cStat>"
                                                    "<xMotivo>Lote de Evento Processado</xMotivo>"
                                                    "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
                                                    "<verAplic>SP</verAplic><cOrgao>91</cOrgao><cStat>136</cStat>"
                                                    "<xMotivo>Evento registrado, mas não vinculado a NF-e</xMotivo>"
                                                    "<chNFe>" +
                                                        k +
                                                        "</chNFe><tpEvento>110140</tpEvento>"
                                                        "<nSeqEvento>1</nSeqEvento>"
                                                        "<dhRegEvento>2026-12-16T12:00:07-03:00</dhRegEvento>"
                                                        "<nProt>891260000000140</nProt></infEvento></retEvento>"))};
                     }});
  };
  {
    // Without a schema for the message nothing is sent.
    Ambiente a;
    // The block ends the first installation before the second begins. Both set the process-wide
    // clock, and the end of the first would otherwise take it away from the second.
    preparar(a);
    EXPECT_TRUE(erroDe([&] { a.nfe->EnviarEvento(7); }).contains("Arquivo de Schema não especificado"));
    EXPECT_TRUE(a.sefaz->chamadas().isEmpty());
    EXPECT_EQ(a.nfe->Status(), stParado);
  }
  // The EPEC schema of its own is not among the shipped ones: the generic event schema stands in
  // (a body it refuses would still be sent).
  QTemporaryDir schemas;
  // The schemas are copied as a set because a schema refers to others by file name and needs them
  // next to it. The folder is declared before the installation below, so it still exists when that
  // is destroyed.
  for (const QString& f : QDir(fixtures::schemaFolder()).entryList({"*.xsd"}, QDir::Files))
    QFile::copy(fixtures::schemaFolder() + "/" + f, schemas.filePath(f));
  QFile::copy(schemas.filePath("envEvento_v1.00.xsd"), schemas.filePath("eventoEPEC_v1.00.xsd"));
  Ambiente a;
  // Replaces the folder that the constructor set. It has to happen before the first sending, since
  // a message is checked against its schema before it leaves.
  a.nfe->Configuracoes().Arquivos().SetPathSchemas(schemas.path());
  preparar(a);
  EXPECT_TRUE(a.nfe->EnviarEvento(7));
  a.nfe->Configuracoes().Geral().SetModeloDF(moNFe);
  a.nfe->EventoNFe.Evento[0].InfEvento.chNFe = fixtures::chave(55, 61);
  EXPECT_TRUE(a.nfe->EnviarEvento(8));
  const auto ch = a.sefaz->chamadas("envEvento");
  // The same event object went out twice, first to the state's own service for the NFC-e and then
  // to the national environment for the NF-e. The status and protocol checked below are those of
  // the second answer.
  ASSERT_EQ(ch.size(), 2);
  EXPECT_EQ(ch[0].req.path, "/ws/nfce/EventoEPEC.asmx");
  EXPECT_EQ(ch[1].req.path, "/ws/an/RecepcaoEvento.asmx");
  EXPECT_EQ(a.nfe->EventoNFe.Evento[0].RetInfEvento.cStat, 136);
  EXPECT_EQ(a.nfe->EventoNFe.Evento[0].RetInfEvento.nProt, "891260000000140");
}

TEST(ServicosRecusas, ServidorNaoConfiavelECertificadoVencido) {
  {
    // The server presents a certificate that the configured authority did not issue. The
    // connection breaks off before any message is sent, which the empty list of calls confirms.
    Ambiente a(false);
    const QString e = erroDe([&] { a.nfe->WebServices().StatusServico.Processar(); });
    EXPECT_TRUE(e.contains("Erro Interno: 60")) << e.toStdString();  // peer certificate not trusted
    // The message says which server and which setting holds the chain it was checked against.
    EXPECT_TRUE(e.contains("O certificado do servidor 127.0.0.1 não foi verificado")) << e.toStdString();
    EXPECT_TRUE(e.contains("ArquivoCA = \"" + a.pki.caCert + "\"")) << e.toStdString();
    EXPECT_TRUE(a.sefaz->chamadas().isEmpty());
  }
  {
    // The server is trusted here and the client's own certificate is past its date. That is found
    // out locally, by comparison with the fixed clock, and nothing reaches the server.
    Ambiente a(true, TestPki::shared().expiredPfx);
    const QString e = erroDe([&] { a.nfe->WebServices().StatusServico.Processar(); });
    EXPECT_TRUE(e.endsWith("Data de Validade do Certificado já expirou: 01/01/2021")) << e.toStdString();
    EXPECT_TRUE(a.sefaz->chamadas().isEmpty());
  }
}

}  // namespace

namespace {

// Everything a run left behind: the saved files of every folder and the log lines.
QString rastros(Ambiente& a) {
  // Joins the log lines and the contents of the saved files into one text, so that a single search
  // covers them. It reads the files as they are now and has to be called after the last operation
  // of the test.
  QString t = a.log.join(QStringLiteral("\n"));
  for (const QString& f : a.arquivos()) t += QStringLiteral("\n") + lerArquivo(a.docs() + "/" + f);
  return t;
}

// The security code, the certificate's password and the proxy's password never reach a saved
// request or reply, a log line or the transmission-error hook.
TEST(ServicosSegredos, CSCESenhasNuncaVaoParaArquivosNemLog) {
  Ambiente a;
  const QString csc = QStringLiteral("CSCSECRETO000042");
  const QString senhaProxy = QStringLiteral("SenhaDoProxy99");
  TConfiguracoesNFe& c = a.nfe->Configuracoes();
  // Both switches are turned on so that as much as possible is written. A secret that is found
  // nowhere means little if saving was switched off.
  c.WebServices().Salvar = true;
  c.Geral().Salvar = true;
  c.Geral().SetModeloDF(moNFCe);
  c.Geral().IncluirQRCodeXMLNFCe = true;
  c.Geral().SetIdCSC("2");
  c.Geral().SetCSC(csc);
  // The proxy's user and password are set now but its host follows later. Until then the calls go
  // straight to the loopback server, and the password could already leak into something they
  // write.
  c.WebServices().SetProxyUser("usuarioproxy");
  c.WebServices().SetProxyPass(senhaProxy);
  QStringList enviadosNoErro;
  // Keeps the data passed to the hook and leaves the retry flag as it was, so each failed call is
  // reported once. The list has one entry after the refused revocation and two after the failed
  // proxy.
  a.nfe->OnTransmitError = [&](int, int, const QString&, const QString& dados, const QString&, bool&, bool&) {
    enviadosNoErro << dados;
  };

  // A synchronous NFC-e: the QR code is made with the code, the request carries only its hash.
  a.carregar(5, true);
  a.sefaz->roteiro("enviNFe", {[](const Chamada& ch) {
                     const QString k = fixtures::chave(65, 5);
                     return Resposta{200, soap("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                                               retorno("retEnviNFe", "3.10",
                                                       "<tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic><cStat>104</cStat>"
                                                       "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                                                           protNFe(k, digests(ch.mensagem)[k], 100,
                                                                   "Autorizado o uso da NF-e", "135260000000009")))};
                   }});
  EXPECT_TRUE(a.nfe->Enviar(8, false, true));
  EXPECT_TRUE(a.sefaz->chamadas("enviNFe").value(0).mensagem.contains("cHashQRCode="));

  // The codes SEFAZ lists, and a revocation whose post fails and is handed to the error hook.
  a.sefaz->roteiro("admCscNFCe",
                   {[&](const Chamada&) {
                      return Resposta{
                          200, soap("admCscNFCeResult", "CscNFCe",
                                    retorno("retAdmCscNFCe", "1.00",
                                            "<tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat>"
                                            "<xMotivo>Consulta realizada</xMotivo><dadosCsc><idCsc>000002</idCsc>"
                                            "<codigoCsc>" +
                                                csc + "</codigoCsc></dadosCsc>"))};
                    },
                    [](const Chamada&) {
                      return Resposta{500, fixtures::soapFault("indisponível")};
                    }});
  TAdministrarCSCNFCe& adm = a.nfe->WebServices().AdministrarCSCNFCe;
  adm.RaizCNPJ = "12345678";
  adm.indOP = ioConsultaCSC;
  EXPECT_TRUE(adm.Processar());
  EXPECT_EQ(adm.retAdmCSCNFCe.dadosCsc[0].codigoCsc, csc);
  adm.indOP = ioRevogaCSC;
  adm.idCsc = "000002";
  adm.codigoCsc = csc;
  EXPECT_FALSE(erroDe([&] { adm.Processar(); }).isEmpty());
  ASSERT_EQ(enviadosNoErro.size(), 1);
  // The hook still gets a useful message, with the identifier of the code in it. That the code
  // itself is missing there is checked at the end, where the hook's texts are part of the searched
  // text.
  EXPECT_TRUE(enviadosNoErro[0].contains("<idCsc>000002</idCsc>"));
  // The second recorded request does hold the code. Hiding it must therefore act on the copies
  // that are kept or shown, since changing the message itself would make the revocation useless.
  EXPECT_TRUE(a.sefaz->chamadas("admCscNFCe").value(1).mensagem.contains(csc));  // SEFAZ itself gets it

  // A proxy that refuses the connection: the failure is reported without its credentials.
  c.WebServices().SetProxyHost("127.0.0.1");
  // A local port on which nothing is expected to listen, so the connection is refused at once. The
  // call fails on its way to the proxy, with user and password already configured.
  c.WebServices().SetProxyPort("1");
  const QString falha = erroDe([&] { a.nfe->WebServices().StatusServico.Processar(); });
  EXPECT_TRUE(falha.startsWith("WebService Consulta Status serviço:")) << falha.toStdString();
  EXPECT_EQ(enviadosNoErro.size(), 2);

  const QString t = rastros(a) + enviadosNoErro.join("\n") + falha;
  // Guards the three checks that follow: with no files they would pass without having searched
  // anything.
  EXPECT_GT(a.arquivos().size(), 8);
  EXPECT_FALSE(t.contains(csc));
  EXPECT_FALSE(t.contains(a.pki.password));
  EXPECT_FALSE(t.contains(senhaProxy));
}

// The same document issued in contingency: the emission type in ide and in the access key, with
// the moment and the reason of the contingency.
QString emContingencia(QString xml, int tpEmis, int modelo, int nNF) {
  // Rebuilds the 44-digit key. The first 34 digits stay, the digit at index 34 is the emission
  // type, 8 more digits follow, and the check digit is worked out over those 43. For type 6 the 1
  // at index 34 becomes 6 and the last digit is recomputed. The function also accepts a bare key
  // as its text: just the first replacement then finds a match, and the new key is returned.
  const QString normal = fixtures::chave(modelo, nNF);
  QString k = normal.left(34) + QString::number(tpEmis) + normal.mid(35, 8);
  k += QString::number(fixtures::dvChave(k));
  xml.replace(normal, k);
  // The check digit is repeated in a field of its own and has to agree with the end of the key.
  // The old digit is taken from the normal key, which is why that is kept next to the new one.
  xml.replace("<cDV>" + normal.right(1) + "</cDV>", "<cDV>" + k.right(1) + "</cDV>");
  xml.replace("<tpEmis>1</tpEmis>", QStringLiteral("<tpEmis>%1</tpEmis>").arg(tpEmis));
  // The schema has a fixed order, and these two fields come last in the ide group, after verProc.
  // They are inserted at the point where the group closes.
  xml.replace("</verProc></ide>",
              "</verProc><dhCont>2026-12-16T09:50:00-03:00</dhCont><xJust>SEFAZ DE ORIGEM SEM RESPOSTA NO "
              "MOMENTO DA EMISSAO</xJust></ide>");
  return xml;
}

// Each contingency route of the layer: SVC-AN and SVC-RS receive the batch and answer its receipt
// at their own addresses; an NFC-e issued off-line goes later to the state's own service with its
// contingency key. Every request is valid by its schema and its signature verifies with xmlsec.
TEST(ServicosContingencia, CadaRotaDeContingenciaLevaODocumentoAoSeuServico) {
  // One route: the setting on the component, the part of the address expected, the digit written
  // into the document and the model. The two codes for the emission type have to agree, since one
  // drives the choice of the service and the other is in the signed text.
  struct Rota {
    TdfeTipoEmissao forma;
    const char* caminho;  // empty: the state's own service
    int tpEmis;
    bool nfce;
  };
  for (const Rota& r :
       {Rota{teSVCAN, "svc-an", 6, false}, Rota{teSVCRS, "svc-rs", 7, false}, Rota{teOffLine, "", 9, true}}) {
    SCOPED_TRACE(r.tpEmis);
    // A new installation for each route, destroyed at the end of the loop turn. Calls, files and
    // settings of one route therefore cannot reach the checks of the next.
    Ambiente a;
    if (r.nfce) a.nfce();
    TConfiguracoesNFe& c = a.nfe->Configuracoes();
    c.Geral().SetFormaEmissao(r.forma);
    // Both contingency services are entered for each route and not just the one expected. A wrong
    // choice then leads to the wrong address, which the test sees, instead of ending in a missing
    // address.
    for (const char* svc : {"SVC-AN", "SVC-RS"}) {
      const QString pasta = QString::fromLatin1(svc).toLower();
      c.WebServices().Params << QStringLiteral("[NFe_%1_H]").arg(svc)
                             << "NfeAutorizacao_3.10=" + a.sefaz->url("/ws/" + pasta + "/NfeAutorizacao.asmx")
                             << "NFeRetAutorizacao_3.10=" + a.sefaz->url("/ws/" + pasta + "/NfeRetAutorizacao.asmx")
                             << "NfeStatusServico_3.10=" + a.sefaz->url("/ws/" + pasta + "/NfeStatusServico.asmx");
    }
    const int modelo = r.nfce ? 65 : 55;
    // The fixture key passed through the same function as the document, so the expected key and
    // the one in the text are derived in the same way.
    const QString chave = emContingencia(fixtures::chave(modelo, 31), r.tpEmis, modelo, 31);
    a.nfe->NotasFiscais().CarregarTexto(emContingencia(fixtures::nfe(1, r.nfce, 31), r.tpEmis, modelo, 31), true);
    ASSERT_EQ(a.nfe->NotasFiscais().Count(), 1);
    EXPECT_EQ(a.nfe->NotasFiscais()[0].NFe.infNFe.ID, "NFe" + chave);
    a.sefaz->roteiro("enviNFe", {[](const Chamada&) { return loteRecebido("SVC", "351000000000777"); }});
    a.sefaz->roteiro("consReciNFe", {[&](const Chamada&) {
                       // The digest is looked up under the contingency key. If the batch still
                       // carried the normal key, the lookup would give an empty digest.
                       const QString d = digests(a.sefaz->chamadas("enviNFe").value(0).mensagem).value(chave);
                       return Resposta{
                           200,
                           soap("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                                retorno("retConsReciNFe", "3.10",
                                        "<tpAmb>2</tpAmb><verAplic>SVC</verAplic><nRec>351000000000777</nRec>"
                                        "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                        "<dhRecbto>2026-12-16T12:00:04-03:00</dhRecbto>" +
                                            protNFe(chave, d, 100, "Autorizado o uso da NF-e", "135260000000031")))};
                     }});
    EXPECT_TRUE(a.nfe->Enviar(31, false, false));
    const Chamada envio = a.sefaz->chamadas("enviNFe").value(0);
    // An empty path stands for the state's own service, whose address depends on the model. Among
    // these routes that is the off-line NFC-e, which has to arrive under /ws/nfce/.
    const QString servico =
        *r.caminho ? QStringLiteral("/ws/%1/").arg(r.caminho) : QStringLiteral("/ws/%1/").arg(r.nfce ? "nfce" : "nfe");
    EXPECT_TRUE(envio.req.path.startsWith(servico.toLatin1())) << envio.req.path.toStdString();
    EXPECT_TRUE(envio.mensagem.contains(QStringLiteral("<tpEmis>%1</tpEmis>").arg(r.tpEmis)));
    EXPECT_TRUE(envio.mensagem.contains("Id=\"NFe" + chave + "\""));
    EXPECT_TRUE(envio.mensagem.contains("<dhCont>2026-12-16T09:50:00-03:00</dhCont><xJust>"));
    EXPECT_EQ(envio.assinaturaOk, 1);
    EXPECT_TRUE(envio.schemaOk) << envio.schemaErro.toStdString();
    if (r.nfce) {
      EXPECT_TRUE(envio.mensagem.contains("<infNFeSupl><qrCode>"));
    }
    // The receipt has to be asked for where the batch was delivered. The loop alone would pass
    // without a query, but the document could not be confirmed below without the reply to one.
    for (const Chamada& ch : a.sefaz->chamadas("consReciNFe"))
      EXPECT_TRUE(ch.req.path.startsWith(servico.toLatin1())) << ch.req.path.toStdString();
    EXPECT_TRUE(a.nfe->NotasFiscais()[0].Confirmada());
    // The routes keep state 35 in the SOAP header, so the general check used for the table applies
    // here as well.
    verificarChamadas(a);
  }
}

}  // namespace
