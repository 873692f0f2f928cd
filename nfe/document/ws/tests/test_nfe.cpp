// The NF-e component and its documents: batch limits, events, QR code, contingency key, loading,
// signing and validation of documents.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTimeZone>

#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/nfewebservices.h"
#include "nfe/document/ws/orbenfe.h"
#include "nfe/document/xml/auxiliar.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/net/testing/testpki.h"

using namespace vd::nfe;
using vd::testing::TestPki;

namespace {

// Builds a component ready to sign: a test certificate, the fixture schemas and output below a
// temporary folder. Passing another PFX gives a company whose CNPJ differs from the one in the
// fixture documents. dir is declared first, so it outlives the component.
struct Componente {
  QTemporaryDir dir;
  std::unique_ptr<TOrbeNFe> nfe;
  explicit Componente(const QString& pfx = TestPki::shared().clientPfx) {
    vd::setProgramFolder(dir.path());
    // The zone is fixed at three hours behind UTC because it becomes part of the QR code's issue
    // date. With the machine's own zone the expected text would vary.
    setFusoHorario(QTimeZone(-3 * 3600));
    nfe = std::make_unique<TOrbeNFe>();
    TConfiguracoesNFe& c = nfe->Configuracoes();
    c.Geral().SetSSLLib(libOpenSSL);
    c.Certificados().SetArquivoPFX(pfx);
    c.Certificados().SetSenha(TestPki::shared().password);
    c.Arquivos().SetPathSalvar(dir.filePath("Docs"));
    c.Arquivos().SetPathSchemas(fixtures::schemaFolder());
    c.Arquivos().PathNFe = dir.filePath("Docs/NFe");
    // The flag is left untouched, so errors go on to be thrown and erroDe can read them.
    nfe->OnGerarLog = [](const QString&, bool&) {};
  }
};

using fixtures::erroDe;

// Hashes in a separate openssl process, so the expected value does not rest on the code under
// test. Closing the write channel marks the end of the input, without which openssl would go on
// waiting. The -r option prints the hash first, so the text up to the first space is enough.
QString sha1Openssl(const QByteArray& dados) {
  QProcess p;
  p.start("openssl", {"dgst", "-sha1", "-r"});
  p.waitForStarted();
  p.write(dados);
  p.closeWriteChannel();
  p.waitForFinished();
  return QString::fromLatin1(p.readAll()).section(' ', 0, 0).trimmed().toUpper();
}

}  // namespace

TEST(ComponenteNFe, BatchAndEventLimits) {
  Componente c;
  EXPECT_EQ(erroDe([&] { c.nfe->Enviar(1); }), "ERRO: Nenhuma NF-e adicionada ao Lote");
  // One document more than the limit of 50, each with its own number.
  for (int i = 1; i <= 51; ++i) c.nfe->NotasFiscais().CarregarTexto(fixtures::nfe(1, false, i));
  EXPECT_EQ(erroDe([&] { c.nfe->Enviar(1); }),
            "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
  EXPECT_EQ(erroDe([&] { c.nfe->EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  for (int i = 0; i < 21; ++i) c.nfe->EventoNFe.Evento.Add();
  EXPECT_EQ(erroDe([&] { c.nfe->EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
  c.nfe->EventoNFe.Evento.Clear();
  c.nfe->EventoNFe.Evento.Add();
  // The documents loaded above are numbered 1 to 51, so key 999 matches none of them. An event
  // must refer to a loaded document once the list has any.
  c.nfe->EventoNFe.Evento[0].InfEvento.chNFe = fixtures::chave(55, 999);
  EXPECT_EQ(erroDe([&] { c.nfe->EnviarEvento(1); }),
            "Não existe NFe com a chave [" + fixtures::chave(55, 999) + "] carregada");

  int chamadas = 0;
  c.nfe->OnStatusChange = [&] { ++chamadas; };
  // The component is already idle, so setting the same status again must not notify.
  c.nfe->SetStatus(stParado);
  EXPECT_EQ(chamadas, 0);
  c.nfe->SetStatus(stEmail);
  EXPECT_EQ(chamadas, 1);

  struct Caso {
    TdfeVersaoDF v;
    TdfeModeloDF m;
    int uf;
    bool usa;
  };
  // For an NF-e the layout version decides: 3.00 gives false and 3.10 true. For an NFC-e in 2.00
  // it depends on the state, with 13 giving false and 35 true.
  for (const Caso& k : {Caso{ve300, moNFe, 35, false}, Caso{ve310, moNFe, 13, true}, Caso{ve200, moNFCe, 13, false},
                        Caso{ve200, moNFCe, 35, true}})
    EXPECT_EQ(TOrbeNFe::UsaNFeAutorizacao(k.v, k.m, k.uf), k.usa);
}

// The limits hold the batch sizes themselves: 50 documents and 20 events go on to the next step
// (here: signing with another company's certificate, and a service without an address).
TEST(ComponenteNFe, BatchOfFiftyAndEventBatchOfTwentyPassTheLimits) {
  // The foreign certificate makes signing fail before anything is sent. Reaching that error proves
  // that 50 documents passed the limit.
  Componente c(TestPki::shared().otherPfx);
  for (int i = 1; i <= 50; ++i) c.nfe->NotasFiscais().CarregarTexto(fixtures::nfe(1, false, i));
  EXPECT_EQ(erroDe([&] { c.nfe->Enviar(1); }),
            "Erro ao Assinar. O XML informado possui CNPJ diferente do Certificado Digital");
  c.nfe->NotasFiscais().Clear();
  // Params stands in for the services table. A section without entries gives no address, so the
  // events stop before any connection. The documents were cleared first, since otherwise the event
  // keys would have to match them.
  c.nfe->Configuracoes().WebServices().Params = QStringList{"[NFe_SP_H]"};
  for (int i = 0; i < 20; ++i) {
    TInfEvento& e = c.nfe->EventoNFe.Evento.Add().InfEvento;
    e.chNFe = fixtures::chave(55, i + 1);
    e.tpEvento = teCCe;
  }
  EXPECT_EQ(erroDe([&] { c.nfe->EnviarEvento(1); }), "URL não definida para: TNFeEnvEvento");
  // The sequence is filled in before the address is looked up, so it is set even though the
  // sending failed.
  EXPECT_EQ(c.nfe->EventoNFe.Evento[19].InfEvento.nSeqEvento, 1);  // a sequence of 0 became 1
}

TEST(ComponenteNFe, QRCodeMatchesAnIndependentlyComputedVector) {
  Componente c;
  TGeralConfNFe& g = c.nfe->Configuracoes().Geral();
  // One address already has a query and the other does not, to show that the parameters are joined
  // with "&" in the first case and with "?" in the second.
  c.nfe->Configuracoes().WebServices().Params = QStringList{"[NFCe_SP_H]", "URL-QRCode=https://exemplo.sp/qr?x=1",
                                                            "[NFCe_PR_H]", "URL-QRCode=https://exemplo.pr/qr"};
  const QString chave = fixtures::chave(65, 5);
  const vd::TDateTime dh = vd::TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
  const QString dig = "abcdefghijklmnopqrstuvwxyz0=";
  // Without a CSC the hash cannot be formed, so the call is refused. Amounts are raw values with
  // four decimals: 200000 is 20.00 and 36000 is 3.60.
  EXPECT_TRUE(erroDe([&] {
                c.nfe->GetURLQRCode(35, taHomologacao, chave, "", dh, vd::Currency::fromRaw(200000),
                                    vd::Currency::fromRaw(36000), dig);
              }).startsWith("CSC não informado"));
  g.SetIdCSC("1");
  g.SetCSC("0123456789");
  const QString url = c.nfe->GetURLQRCode(35, taHomologacao, chave, "", dh, vd::Currency::fromRaw(200000),
                                          vd::Currency::fromRaw(36000), dig);
  const QByteArray dhHex = QByteArray("2026-12-16T10:00:00-03:00").toHex().toUpper();
  const QByteArray digHex = dig.toLatin1().toHex().toUpper();
  // The text stops right after "cIdToken=" because the identifier follows in both uses: in the
  // hash it is followed by the CSC, in the URL by the hash. The identifier "1" has become
  // "000001".
  const QByteArray params = "chNFe=" + chave.toLatin1() + "&nVersao=100&tpAmb=2&dhEmi=" + dhHex +
                            "&vNF=20.00&vICMS=3.60&digVal=" + digHex + "&cIdToken=";
  const QString hash = sha1Openssl(params + "000001" + "0123456789");
  // If openssl could not run, the hash would be empty; this stops the test before a misleading
  // comparison.
  ASSERT_EQ(hash.size(), 40);
  EXPECT_EQ(url, "https://exemplo.sp/qr?x=1&" + QString::fromLatin1(params) + "000001&cHashQRCode=" + hash);
  EXPECT_FALSE(url.contains("0123456789&"));  // the CSC itself never travels

  // State 41 selects the PR section and wants the date's hexadecimal in lower case, while SP above
  // has it in upper case. cDest appears because a recipient is given; an empty one leaves the
  // parameter out.
  const QString pr = c.nfe->GetURLQRCode(41, taHomologacao, chave, "12345678909", dh, vd::Currency::fromRaw(200000),
                                         vd::Currency::fromRaw(0), dig);
  EXPECT_TRUE(pr.startsWith("https://exemplo.pr/qr?chNFe="));
  EXPECT_TRUE(pr.contains("&cDest=12345678909&dhEmi=" + QString::fromLatin1(dhHex).toLower()));

  // A document issued in another zone keeps its own offset in the URL, not this machine's.
  const QString am = c.nfe->GetURLQRCode(35, taHomologacao, chave, "", dh, vd::Currency::fromRaw(200000),
                                         vd::Currency::fromRaw(36000), dig, "-04:00");
  EXPECT_TRUE(am.contains("&dhEmi=" + QByteArray("2026-12-16T10:00:00-04:00").toHex().toUpper() + "&vNF="));
}

TEST(ComponenteNFe, ContingencyKey) {
  Componente c;
  TNFe n;
  n.Ide.tpNF = tnSaida;
  n.Ide.tpEmis = teContingencia;
  n.Ide.dEmi = vd::TDateTime::fromDate(QDate(2026, 12, 7));
  // The first two digits of the city code are the state, here 35.
  n.Dest.EnderDest.cMun = 3550308;
  n.Dest.CNPJCPF = "98765432000110";
  n.Total.ICMSTot.vNF = vd::Currency::fromRaw(1234500);
  n.Total.ICMSTot.vICMS = vd::Currency::fromRaw(10000);
  const QString k = c.nfe->GerarChaveContingencia(n);
  // The parts are the state, the emission type, the recipient's CNPJ, the total of 123.45 as 14
  // digits in cents, a 1 because there is ICMS, a 2 because there is none by substitution, and the
  // day of issue.
  const QString base =
      "35"
      "2"
      "98765432000110"
      "00000000012345"
      "1"
      "2"
      "07";
  ASSERT_EQ(k.size(), 36);
  EXPECT_EQ(k.left(35), base);
  // Weights run from 2 to 9 starting at the right and then repeat. Here the sum is 455, which
  // leaves 4 when divided by 11, so the check digit is 11 - 4 = 7. Remainders 0 and 1 give 0.
  const QString pesos = "43298765432987654329876543298765432";
  int soma = 0;
  for (int i = 0; i < 35; ++i) soma += base[i].digitValue() * pesos[i].digitValue();
  EXPECT_EQ(k.right(1).toInt(), soma % 11 < 2 ? 0 : 11 - soma % 11);
  // A recipient abroad has no Brazilian state or CNPJ: the state becomes 99 and the CNPJ 14 zeros.
  n.Dest.EnderDest.UF = "EX";
  EXPECT_TRUE(c.nfe->GerarChaveContingencia(n).startsWith("992" + QString(14, '0')));
}

TEST(DocumentosNFe, LoadingPiecesAndFileNames) {
  Componente c;
  TNotasFiscais& nfs = c.nfe->NotasFiscais();
  const QString proc = "<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                       fixtures::nfe(1, false, 1) +
                       "<protNFe><infProt><cStat>110</cStat>"
                       "</infProt></protNFe></nfeProc>";
  // One text may hold several documents. It is split after each "</nfeProc>", and the line break
  // and spaces between them belong to neither piece.
  EXPECT_TRUE(nfs.CarregarTexto(proc + "\r\n  " + proc));
  EXPECT_EQ(nfs.Count(), 2);
  EXPECT_TRUE(nfs[1].XMLDocumento().startsWith("<nfeProc"));
  EXPECT_TRUE(nfs[0].XMLDocumento().endsWith("</nfeProc>"));
  // Status 110 in the protocol means that use was denied, which gives the file name its "-den"
  // ending.
  EXPECT_EQ(nfs[0].CalcularNomeArquivo(), fixtures::chave(55, 1) + "-den.xml");
  nfs.Clear();
  // A plain document followed by an authorised one is one piece up to the first "</nfeProc>".
  nfs.CarregarTexto(fixtures::nfe(1, false, 3) + proc);
  EXPECT_EQ(nfs.Count(), 1);
  EXPECT_EQ(nfs[0].NumID(), fixtures::chave(55, 3));

  const QString arq = c.dir.filePath("lote.xml");
  QFile f(arq);
  f.open(QIODevice::WriteOnly);
  f.write(fixtures::nfe(1, false, 4).toUtf8());
  f.close();
  nfs.CarregarArquivo(arq);
  EXPECT_EQ(nfs.Count(), 2);
  // Loading a file adds to the list and gives its name to the documents in it, including the one
  // that was loaded from text before.
  EXPECT_EQ(nfs[0].NomeArquivo, arq);
  EXPECT_EQ(nfs[1].NomeArquivo, arq);

  nfs.Clear();
  // A document added by hand has no key yet, so no file name can be built from it.
  NotaFiscal& vazia = nfs.Add();
  EXPECT_EQ(erroDe([&] { vazia.CalcularNomeArquivo(); }), "ID Inválido. Impossível Salvar XML");
  EXPECT_EQ(erroDe([&] { vazia.Imprimir(); }), "Componente DANFE não associado.");
}

TEST(DocumentosNFe, FileInTheWindowsCodePageKeepsItsAccents) {
  Componente c;
  TNotasFiscais& nfs = c.nfe->NotasFiscais();
  QString texto = fixtures::nfe(1, false, 5);
  texto.replace("<natOp>VENDA DE MERCADORIA</natOp>", "<natOp>DEVOLUÇÃO DE MERCADORIA</natOp>");
  struct Caso {
    const char* nome;
    QByteArray bytes;
  };
  // In the Windows code page the two accented letters are the bytes C7 C3, which is not a valid
  // UTF-8 sequence. Read as UTF-8, the word would lose its accents.
  for (const Caso& k : {Caso{"utf8", texto.toUtf8()}, Caso{"cp1252", vd::cp1252::encode(texto)}}) {
    SCOPED_TRACE(k.nome);
    const QString arq = c.dir.filePath(QString::fromLatin1(k.nome) + ".xml");
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(k.bytes);
    f.close();
    // Loading appends, so the document of the previous case has to go first.
    nfs.Clear();
    EXPECT_TRUE(nfs.CarregarArquivo(arq));
    ASSERT_EQ(nfs.Count(), 1);
    EXPECT_EQ(nfs[0].NFe.Ide.natOp, "DEVOLUÇÃO DE MERCADORIA");
    EXPECT_TRUE(nfs[0].XMLDocumento().contains("<natOp>DEVOLUÇÃO DE MERCADORIA</natOp>"));
  }
}

// A truncated file, a document of another namespace or of a later layout, and a second document
// cut short are refused with the reason, and nothing of the file joins the list.
TEST(DocumentosNFe, LoadersRefuseBadDocumentsAndLoadNothing) {
  Componente c;
  TNotasFiscais& nfs = c.nfe->NotasFiscais();
  const QString boa = fixtures::nfe(1, false, 6);
  // motivo is a fragment that the error must contain, so the full wording can change without
  // breaking the test.
  const struct {
    const char* nome;
    QString texto;
    const char* motivo;
  } casos[] = {
      {"truncated before the totals", boa.left(boa.indexOf("<total>")), "incompleto"},
      {"cut inside its closing tags", boa.left(boa.size() - 8), "incompleto"},
      {"another namespace", QString(boa).replace("http://www.portalfiscal.inf.br/nfe", "urn:outro"), "namespace"},
      {"layout 4.00", QString(boa).replace("versao=\"3.10\"", "versao=\"4.00\""), "4.00"},
      {"second document cut short", boa + fixtures::nfe(1, false, 7).left(900), "incompleto"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    const QString arq = c.dir.filePath("ruim.xml");
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(k.texto.toUtf8());
    f.close();
    nfs.Clear();
    // A good document is in the list before the load. The count must stay at 1 afterwards, also in
    // the last case, where the file's first document is sound and only the second is cut short.
    nfs.CarregarTexto(fixtures::nfe(1, false, 8));
    const QString erro = erroDe([&] { nfs.CarregarArquivo(arq); });
    EXPECT_TRUE(erro.contains(QString::fromUtf8(k.motivo))) << erro.toStdString();
    EXPECT_EQ(nfs.Count(), 1);
  }
}

TEST(DocumentosNFe, LinkedPrinterGivesThePrintKindAndUnlinksWhenItGoesAway) {
  struct Impressora : TOrbeNFeDANFEClass {
    int impressos = 0;
    QString ClassName() const override { return "TImpressoraTeste"; }
    void ImprimirDANFE(const TNFe*) override { ++impressos; }
    void ImprimirDANFEPDF(const TNFe*) override {}
    void ImprimirINUTILIZACAO() override {}
  };
  Componente c;
  TNotasFiscais& nfs = c.nfe->NotasFiscais();
  {
    Impressora p;
    p.TipoDANFE = tiPaisagem;
    // The link goes both ways: the component knows the printer, and the printer's OrbeNFe points
    // back at the component. Whichever is destroyed first has to clear the other's side.
    c.nfe->SetDANFE(&p);
    EXPECT_EQ(p.OrbeNFe, c.nfe.get());
    // A new document takes its print kind from the linked printer.
    EXPECT_EQ(nfs.Add().NFe.Ide.tpImp, tiPaisagem);
    nfs.Imprimir();
    EXPECT_EQ(p.impressos, 1);
  }
  // The printer was destroyed while linked: the component no longer reaches it.
  EXPECT_EQ(c.nfe->DANFE(), nullptr);
  EXPECT_EQ(erroDe([&] { nfs.Imprimir(); }), "Componente DANFE não associado.");
  // Without a printer the print kind of a new document falls back to tiSemGeracao.
  EXPECT_EQ(nfs.Add().NFe.Ide.tpImp, tiSemGeracao);

  // A component that goes first leaves the printer unlinked too.
  Impressora q;
  {
    TOrbeNFe outro;
    outro.SetDANFE(&q);
    EXPECT_EQ(q.OrbeNFe, &outro);
  }
  EXPECT_EQ(q.OrbeNFe, nullptr);
}

TEST(DocumentosNFe, SigningChecksTheCompanyAndValidationReports) {
  {
    Componente outra(TestPki::shared().otherPfx);
    outra.nfe->NotasFiscais().CarregarTexto(fixtures::nfe(1, false));
    EXPECT_EQ(erroDe([&] { outra.nfe->NotasFiscais()[0].Assinar(); }),
              "Erro ao Assinar. O XML informado possui CNPJ diferente do Certificado Digital");
    // The company is checked before anything is written, so not even the folder was created.
    EXPECT_FALSE(QDir(outra.dir.filePath("Docs/NFe")).exists());
  }
  Componente c;
  TNotasFiscais& nfs = c.nfe->NotasFiscais();
  nfs.CarregarTexto(fixtures::nfe(1, true, 2));
  NotaFiscal& n = nfs[0];
  EXPECT_FALSE(n.XMLAssinado().isEmpty());  // reading the signed text signs the document
  EXPECT_FALSE(n.XMLDocumento().contains("infNFeSupl"));
  EXPECT_NO_THROW(n.Validar());
  // The signed document has also been saved under PathNFe, named after its key.
  EXPECT_TRUE(QFile::exists(c.dir.filePath("Docs/NFe/" + n.NumID() + "-nfe.xml")));

  // With the option off, no infNFeSupl was added above. With it on, signing has to build the QR
  // code and therefore needs a CSC.
  c.nfe->Configuracoes().Geral().IncluirQRCodeXMLNFCe = true;
  EXPECT_TRUE(erroDe([&] { n.Assinar(); }).startsWith("CSC não informado"));

  QString ruim = fixtures::nfe(1, false, 3);
  // An empty natOp violates the schema while the document remains well-formed, so loading succeeds
  // and validation is what fails.
  ruim.replace("<natOp>VENDA DE MERCADORIA</natOp>", "<natOp></natOp>");
  nfs.Clear();
  nfs.CarregarTexto(ruim);
  const QString e = erroDe([&] { nfs.Validar(); });
  EXPECT_TRUE(e.startsWith("Falha na validação dos dados da nota: 3\r\n")) << e.toStdString();
  EXPECT_EQ(nfs[0].ErroValidacao, "Falha na validação dos dados da nota: 3\r\n");
  // The short text names the document, and the detailed one adds what the schema reported.
  // ExibirErroSchema decides which of them the exception carries; both stay stored in the
  // document.
  EXPECT_TRUE(nfs[0].ErroValidacaoDetalhado.size() > nfs[0].ErroValidacao.size());
  c.nfe->Configuracoes().Geral().ExibirErroSchema = false;
  EXPECT_EQ(erroDe([&] { nfs.Validar(); }), nfs[0].ErroValidacao);
}

TEST(DocumentosNFe, DocumentWrittenFromTheModelIsSignedAndValidated) {
  Componente c;
  TNotasFiscais& nfs = c.nfe->NotasFiscais();
  nfs.CarregarTexto(fixtures::nfe(3, false, 21), true);
  NotaFiscal& n = nfs[0];
  // If the document could not be written, the alerts say why, so they are printed along with the
  // failure.
  ASSERT_TRUE(n.XMLDocumento().contains("<infNFe")) << n.Alertas.toStdString();
  n.Assinar();
  EXPECT_NO_THROW(n.Validar()) << n.ErroValidacaoDetalhado.toStdString();
  // The signature is checked with the fixture's xmlsecVerify against the test authority's
  // certificate, not with the component that made it.
  EXPECT_TRUE(fixtures::xmlsecVerify(n.XMLAssinado(), TestPki::shared().caCert));
}
