// The order of a call of the SOAP base, seen from a service of its own against a loopback HTTPS
// server: the envelope on the wire, the saved files, the retry and swallow hooks and the errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <mutex>
#include <stdexcept>

#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/dfewebservice.h"
#include "nfe/document/ws/orbenfe.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/net/loopbackhttps.h"
#include "platform/net/testing/testpki.h"

using namespace vd::nfe;
using vd::testing::TestPki;

namespace {

// Runs a SOAP call end to end through the service base class, using a small service whose
// overrides supply the address, the action, the message and the reading of the reply. A bench
// starts the loopback HTTPS server, a component that trusts its CA, a temporary program folder and
// a fixed clock, so bodies, headers and file names can be compared as exact text. The tests queue
// replies, call Processar and compare what the server received, the files saved and the lines
// logged. The service's switches and the component's hooks choose the path: signing, a failure
// while building, a retry or a swallowed error.
class ServicoTeste : public TDFeWebService {
 public:
  explicit ServicoTeste(TOrbeDFe& owner) : TDFeWebService(owner) {
    // The prefixes become the tail of the saved names: ped-tst ends up in
    // 20261216120005-ped-tst.xml and tst in 20261216120005-tst.xml.
    PrefixoEnvio = QStringLiteral("ped-tst");
    PrefixoResposta = QStringLiteral("tst");
  }
  QString ClassName() const override { return QStringLiteral("ServicoTeste"); }

  QString endereco;
  bool assinar = false;
  // Checked first in DefinirDadosMsg, so it wins over assinar when both are set.
  bool falharAoMontar = false;
  int tratadas = 0;
  QString respostaTratada;

 protected:
  void DefinirURL() override { URL = endereco; }
  // Servico is the namespace of both nfeCabecMsg and nfeDadosMsg on the wire, and the action is
  // that same text plus /teste.
  void DefinirServicoEAction() override {
    Servico = NamespaceWsdl() + QStringLiteral("Teste");
    SoapAction = Servico + QStringLiteral("/teste");
  }
  void DefinirDadosMsg() override {
    if (falharAoMontar) throw std::runtime_error("sem memória para a mensagem");
    const QString m = QStringLiteral("<consTeste versao=\"1.00\"><infTeste Id=\"T1\"><x>1</x></infTeste></consTeste>");
    if (assinar)
      AssinarDadosMsg(m, QStringLiteral("consTeste"), QStringLiteral("infTeste"),
                      QStringLiteral("Falha ao assinar o Teste "));
    else
      DadosMsg = m;
  }
  QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>1.00</versaoDados>"); }
  // Keeps a copy of the reply as the base hands it over, then takes the content of retTeste. The
  // result becomes Processar's own: an empty reply has no retTeste, so the call returns false
  // without an exception.
  bool TratarResposta() override {
    ++tratadas;
    respostaTratada = RetornoSoap;
    RetornoDados = ConteudoElemento(RetornoSoap, QStringLiteral("retTeste"));
    return !RetornoDados.isEmpty();
  }
  QString TextoErro(const std::exception&) override { return QStringLiteral("WebService Teste:"); }
};

// Members are built in this order and destroyed in reverse. The mutex and both lists come before
// servidor because its handler uses them, so they outlive the server.
struct Bancada {
  QTemporaryDir dir;
  const TestPki& pki = TestPki::shared();
  std::mutex m;
  QList<vd::LoopbackRequest> recebidas;
  QList<vd::LoopbackReply> respostas;  // in order; the last one repeats
  vd::LoopbackHttpsServer servidor;
  std::unique_ptr<TOrbeNFe> nfe;
  QStringList log;

  Bancada()
      : servidor(pki.serverCert, pki.serverKey, pki.caCert, [this](const vd::LoopbackRequest& r) {
          // The handler and the test share the two lists, so both sides lock m. Replies are taken
          // from the front while more than one is left; a single one stays in place, so one
          // falha() also serves a retry.
          std::lock_guard l(m);
          recebidas << r;
          return respostas.size() > 1 ? respostas.takeFirst() : respostas.value(0);
        }) {
    // The folder and the clock are process-wide and are set before the component is built. The
    // frozen 2026-12-16 12:00:05 is the 20261216120005 stamp the tests look for.
    vd::setProgramFolder(dir.path());
    vd::setClock(std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(12, 0, 5))));
    servidor.start();
    nfe = std::make_unique<TOrbeNFe>();
    TConfiguracoesNFe& c = nfe->Configuracoes();
    c.Geral().SetSSLLib(libOpenSSL);
    c.Certificados().SetArquivoPFX(pki.clientPfx);
    c.Certificados().SetSenha(pki.password);
    c.WebServices().SetArquivoCA(pki.caCert);
    c.Arquivos().SetPathSalvar(dir.filePath("Docs"));
    // Collects the log lines in memory; erros() later picks those starting with ERRO:, which is
    // how the tests see that a failure was logged once.
    nfe->OnGerarLog = [this](const QString& l, bool&) { log << l; };
  }
  // The clock setting outlives the bench, so the fixed one is taken away before another test runs.
  ~Bancada() { vd::setClock(nullptr); }

  void responder(QList<vd::LoopbackReply> r) {
    std::lock_guard l(m);
    respostas = std::move(r);
  }
  // Counts posts since the bench was built, not since the last call, which is why the expected
  // totals grow within a test. The tests call it before they read recebidas directly.
  qsizetype postagens() {
    std::lock_guard l(m);
    return recebidas.size();
  }
  // Sorted by name so the list compares as a whole; a folder that does not exist gives an empty
  // list.
  QStringList arquivos() { return QDir(dir.filePath("Docs")).entryList(QDir::Files, QDir::Name); }
  QString ler(const QString& nome) {
    QFile f(dir.filePath("Docs/" + nome));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  }
  QStringList erros() const { return log.filter(QRegularExpression("^ERRO: ")); }
};

// The sign in xMotivo is escaped twice: &amp;lt; becomes &lt; after one decoding and the plain
// sign after a second, which is what the first test expects.
vd::LoopbackReply ok() {
  return {
      200, "application/soap+xml; charset=utf-8",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<soap:Body><nfeResultMsg><retTeste><cStat>1</cStat><xMotivo>Ok &amp;lt;pronto&amp;gt;</xMotivo></retTeste>"
      "</nfeResultMsg></soap:Body></soap:Envelope>"};
}

// A SOAP fault under HTTP 500. Its reason text, fora, is in none of the expected messages, which
// carry the HTTP status instead.
vd::LoopbackReply falha() {
  return {
      500, "application/soap+xml; charset=utf-8",
      "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<soap:Fault><soap:Reason><soap:Text>fora</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>"};
}

using fixtures::erroDe;

}  // namespace

TEST(SoapBase, EnvelopeOnTheWireAndTheTwoSavedFiles) {
  Bancada b;
  ASSERT_TRUE(b.pki.error.isEmpty()) << b.pki.error.toStdString();
  ServicoTeste s(*b.nfe);
  s.endereco = b.servidor.url("/ws/teste.asmx");
  b.responder({ok()});
  EXPECT_TRUE(s.Processar());
  ASSERT_EQ(b.postagens(), 1);
  const QString ns = b.nfe->NamespaceLayout() + "/wsdl/Teste";
  const QString msg = "<consTeste versao=\"1.00\"><infTeste Id=\"T1\"><x>1</x></infTeste></consTeste>";
  // Compared as one exact string, so attribute order and the absence of blanks between elements
  // count. The bench configures no state, so cUF 35 comes from the component's own settings.
  EXPECT_EQ(QString::fromUtf8(b.recebidas[0].body),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
            "<soap12:Header><nfeCabecMsg xmlns=\"" +
                ns +
                "\"><cUF>35</cUF><versaoDados>1.00</versaoDados></nfeCabecMsg>"
                "</soap12:Header><soap12:Body><nfeDadosMsg xmlns=\"" +
                ns + "\">" + msg + "</nfeDadosMsg></soap12:Body></soap12:Envelope>");
  EXPECT_EQ(b.recebidas[0].header("SOAPAction"), ("\"" + ns + "/teste\"").toUtf8());
  EXPECT_EQ(b.recebidas[0].header("Content-Type"), "application/soap+xml; charset=utf-8");
  // The reply is decoded before it is read: the escaped sign arrives as the sign.
  EXPECT_TRUE(s.RetornoDados.contains("<xMotivo>Ok <pronto></xMotivo>")) << s.RetornoDados.toStdString();

  // General saving on, SOAP saving off: the request message and the result element, one stamp each.
  EXPECT_EQ(b.arquivos(), (QStringList{"20261216120005-ped-tst.xml", "20261216120005-tst.xml"}));
  // The saved request has an XML declaration in front that the same message does not have inside
  // the envelope.
  EXPECT_EQ(b.ler("20261216120005-ped-tst.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + msg);
  // The file ends with the inner elements of retTeste, without its closing tag: the content is
  // saved, not the element around it.
  EXPECT_TRUE(b.ler("20261216120005-tst.xml").endsWith("<cStat>1</cStat><xMotivo>Ok <pronto></xMotivo>"));

  // Without a header element the envelope has none; SOAP saving adds the two envelopes.
  s.ElementoCabecalho.clear();
  b.nfe->Configuracoes().WebServices().Salvar = true;
  b.nfe->Configuracoes().Geral().Salvar = false;
  // With the clock frozen the stamps repeat, so the first call's files must go before the listing
  // can show what the second one saved.
  QDir(b.dir.filePath("Docs")).removeRecursively();
  EXPECT_TRUE(s.Processar());
  ASSERT_EQ(b.postagens(), 2);
  const QString semCabecalho = QString::fromUtf8(b.recebidas[1].body);
  EXPECT_FALSE(semCabecalho.contains("Header")) << semCabecalho.toStdString();
  EXPECT_TRUE(semCabecalho.contains("<soap12:Body><nfeDadosMsg xmlns=\"" + ns + "\">" + msg));
  EXPECT_EQ(b.arquivos(), (QStringList{"20261216120005-ped-tst-soap.xml", "20261216120005-tst-soap.xml"}));
  EXPECT_TRUE(b.erros().isEmpty()) << b.erros().join("\n").toStdString();
}

TEST(SoapBase, TransmitErrorHookRetriesOrSwallowsAndErrorsAreLoggedOnce) {
  Bancada b;
  ServicoTeste s(*b.nfe);
  s.endereco = b.servidor.url("/ws/teste.asmx");
  b.responder({falha()});

  // Without a hook: the call's text, a line break and the transport's message, logged once.
  const QString semGancho = erroDe([&] { s.Processar(); });
  // 0 is the internal code and 500 the HTTP status, the same pair the hook below receives in the
  // opposite order.
  EXPECT_EQ(semGancho, "WebService Teste:\r\nErro Interno: 0\r\nErro HTTP: 500");
  EXPECT_EQ(b.erros(), QStringList{"ERRO: " + semGancho});
  EXPECT_EQ(s.tratadas, 0);

  // Retry asked on the first failure only: two posts, then the failure is raised.
  QList<int> codigos;
  // A failure appends two numbers, so the size is 2 after the first and 4 after the second:
  // retentar is true once, then false.
  b.nfe->OnTransmitError = [&](int http, int interno, const QString& url, const QString& dados, const QString& action,
                               bool& retentar, bool&) {
    codigos << http << interno;
    EXPECT_EQ(url, s.endereco);
    EXPECT_TRUE(dados.contains("<nfeDadosMsg"));
    EXPECT_TRUE(action.endsWith("/wsdl/Teste/teste"));
    retentar = codigos.size() == 2;
  };
  EXPECT_EQ(erroDe([&] { s.Processar(); }), semGancho);
  // One post from the call without a hook plus two from this one.
  EXPECT_EQ(b.postagens(), 3);
  EXPECT_EQ(codigos, (QList<int>{500, 0, 500, 0}));

  // Swallowed: the reply is read as an empty one and the call returns false without raising.
  b.nfe->OnTransmitError = [](int, int, const QString&, const QString&, const QString&, bool&, bool& tratado) {
    tratado = true;
  };
  // Starts as true, so a false must have come from Processar returning.
  bool r = true;
  EXPECT_EQ(erroDe([&] { r = s.Processar(); }), QString());
  EXPECT_FALSE(r);
  EXPECT_EQ(s.tratadas, 1);
  EXPECT_TRUE(s.respostaTratada.isEmpty());
  EXPECT_EQ(b.postagens(), 4);
}

TEST(SoapBase, ASigningFailureReachesTheCallerWithItsOwnTextOnly) {
  Bancada b;
  ServicoTeste s(*b.nfe);
  s.endereco = b.servidor.url("/ws/teste.asmx");
  s.assinar = true;
  b.responder({ok()});
  // Replaces the library the bench chose, so signing fails while the certificate settings stay in
  // place.
  b.nfe->Configuracoes().Geral().SetSSLLib(libNone);
  const QString e = erroDe([&] { s.Processar(); });
  // The text given to AssinarDadosMsg stands in front, not the one from TextoErro: a signing
  // failure is not wrapped a second time.
  EXPECT_EQ(e, "Falha ao assinar o Teste \r\nTDFeSSLClass.Assinar, não implementado");
  EXPECT_EQ(b.erros(), QStringList{"ERRO: " + e});
  EXPECT_EQ(b.postagens(), 0);
  EXPECT_TRUE(b.arquivos().isEmpty());

  // Any other failure of the building still reaches the caller as the layer's exception, with the
  // call's text, logged once.
  b.log.clear();
  // assinar is still set, but the exception is thrown before that choice is reached.
  s.falharAoMontar = true;
  const QString outra = erroDe([&] { s.Processar(); });
  EXPECT_EQ(outra, "WebService Teste:\r\nsem memória para a mensagem");
  EXPECT_EQ(b.erros(), QStringList{"ERRO: " + outra});
  s.falharAoMontar = false;

  // Signed through the certificate, the message on the wire carries the signature.
  b.nfe->Configuracoes().Geral().SetSSLLib(libOpenSSL);
  EXPECT_TRUE(s.Processar());
  // A single post shows that the two failed calls above sent nothing.
  ASSERT_EQ(b.postagens(), 1);
  EXPECT_TRUE(QString::fromUtf8(b.recebidas[0].body).contains("<Reference URI=\"#T1\">"));
}

// A service answering in the Windows code page (declared or not) keeps its accents.
TEST(SoapBase, AReplyInTheWindowsCodePageKeepsItsAccents) {
  Bancada b;
  ServicoTeste s(*b.nfe);
  s.endereco = b.servidor.url("/ws/teste.asmx");
  const QString corpo =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
      "<retTeste><cStat>215</cStat><xMotivo>Rejeição: Falha no schema</xMotivo></retTeste>"
      "</nfeResultMsg></soap:Body></soap:Envelope>";
  for (const QString& declaracao : {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), QString(),
                                    QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")}) {
    // The last case is real UTF-8. In the other two, ç and ã are the single bytes E7 E3, which are
    // not valid UTF-8, so a reply without a declaration cannot simply be read as UTF-8.
    const bool utf8 = declaracao.contains("utf-8");
    // The content type names no charset, so the encoding has to come from the declaration or from
    // the bytes.
    b.responder(
        {{200, "application/soap+xml", utf8 ? (declaracao + corpo).toUtf8() : vd::cp1252::encode(declaracao + corpo)}});
    EXPECT_TRUE(s.Processar()) << declaracao.toStdString();
    EXPECT_TRUE(s.RetornoDados.contains("<xMotivo>Rejeição: Falha no schema</xMotivo>"))
        << s.RetornoDados.toStdString();
  }
}
