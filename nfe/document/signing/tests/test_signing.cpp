/*
 * Drives the TDFeSSL facade through its whole path: choose a back-end, name a certificate by file,
 * data or serial number, sign, then check the signature and the schema. Signed documents are
 * judged by the layer itself and also by xmlsec1, so an error shared by signing and checking would
 * still show. Certificates come from one shared test PKI, while facades, folders and certificate
 * stores are created per test. The selection hook of the store is the exception: it is set on the
 * class, not on a facade.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "nfe/document/signing/dfeopenssl.h"
#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/dfessl.h"
#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "platform/net/testing/testpki.h"

using namespace vd::nfe;
using vd::testing::TestPki;

namespace {

// The OpenSSL back-end with the test client's certificate file.
void comCertificadoDoCliente(TDFeSSL& ssl, const TestPki& pki) {
  // The back-end is chosen first, then file and password are set. A wrong password is not reported
  // by these setters but when the certificate is read.
  ssl.SetSSLLib(libOpenSSL);
  ssl.SetArquivoPFX(pki.clientPfx);
  ssl.SetSenha(pki.password);
}

// "NFe" is the element whose end tag must be present, and "infNFe" the one whose Id the signature
// refers to.
QString signWith(TDFeSSL& ssl, const QString& xml) {
  return ssl.Assinar(xml, "NFe", "infNFe");
}

}  // namespace

// A facade on which no back-end was chosen still has a base one, whose operations refuse with a
// message instead of doing nothing.
TEST(Facade, BaseBackendRefusesAndTemplateIsExact) {
  TDFeSSL ssl;
  EXPECT_EQ(ssl.SSLLib(), libNone);
  try {
    ssl.Assinar("<a/>", "a", "b");
    // Reached when nothing was raised: FAIL records the failure and returns from the test, so a
    // missing exception cannot pass unnoticed.
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "TDFeSSLClass.Assinar, não implementado");
  }
  QString msg;
  try {
    // Called on the back-end directly, because the facade checks the schema file first and would
    // refuse "x" with its own message.
    ssl.Backend().Validar("<a/>", "x", msg);
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "\"Validar\" não suportado em: TDFeSSLClass");
  }
  // An empty identifier gives an empty URI, meaning the whole document, while "NFe1" gains a "#"
  // in front. The flag decides whether the X509Data block is present. The comparisons include the
  // blank before the closing slash, so the template's spacing matters.
  const QString t = ssl.Backend().ModeloAssinatura("", false);
  EXPECT_TRUE(t.contains("<Reference URI=\"\">"));
  EXPECT_FALSE(t.contains("X509Data"));
  EXPECT_TRUE(t.contains("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"));
  EXPECT_TRUE(ssl.Backend().ModeloAssinatura("NFe1", true).contains("<Reference URI=\"#NFe1\">"));
}

TEST(Facade, AnEarlierSignatureIsFoundInAnyCase) {
  // Signing replaces what starts at the first "<signature" tag, whatever its case.
  const struct {
    const char* xml;
    // Index of the opening bracket, or -1 when there is no signature. In most rows it is 14: five
    // characters for the NFe tag plus nine for the empty infNFe.
    qsizetype pos;
  } casos[] = {
      {"<NFe><infNFe/><Signature xmlns=\"x\"/></NFe>", 14},
      {"<NFe><infNFe/><SIGNATURE/></NFe>", 14},
      {"<NFe><infNFe/><signatureValue/><signature/></NFe>", 14},
      {"<NFe><infNFe><xSig>signature</xSig></infNFe></NFe>", -1},
      {"<NFe><infNFe/></NFe><", -1},
      {"<NFe><infNFe/><sIgNaTuRe/></NFe>", 14},
      {"<a><signature", 3},
      {"<a><signatur", -1},
      {"<a><signaturx/><Signature/>", 15},
      {"", -1},
  };
  // The rows also pin the edges: the match is by prefix, so signatureValue counts; the bare word
  // in text does not; a tag cut off right after its name is found, and one letter less is not. A
  // lone bracket at the end and an empty text must not be read past their end.
  for (const auto& c : casos) {
    EXPECT_EQ(OrbeDFeUtil::PosicaoAssinatura(QString::fromLatin1(c.xml)), c.pos) << c.xml;
    EXPECT_EQ(OrbeDFeUtil::XmlEstaAssinado(QString::fromLatin1(c.xml)), c.pos >= 0) << c.xml;
  }
}

TEST(Facade, CertificateSettersReleaseAndKeepData) {
  TDFeSSL ssl;
  // Naming a different file drops the data held so far, so bytes of an earlier source cannot be
  // mistaken for the new file's. Naming the file already set changes nothing.
  ssl.SetDadosPFX("abc");
  ssl.SetArquivoPFX("/x.pfx");
  EXPECT_TRUE(ssl.DadosPFX().isEmpty());
  ssl.SetDadosPFX("abc");
  ssl.SetArquivoPFX("/x.pfx");  // same file: data kept
  EXPECT_EQ(ssl.DadosPFX(), "abc");
  // Blanks are removed and letters raised, so serial numbers copied from different programs
  // compare equal.
  ssl.SetNumeroSerie("0a 1b 2c");
  EXPECT_EQ(ssl.NumeroSerie(), "0A1B2C");
  ssl.SetSenha("segredo");
  EXPECT_EQ(ssl.LerSenha(), "segredo");
  try {
    // An empty schema name is refused by the facade with its own message, distinct from that of a
    // named file that does not exist.
    ssl.Validar("<a/>", "", *new QString);
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "Arquivo de Schema não especificado");
  }
}

TEST(OpenSSLBackend, ReadsCertificateDataFromPkcs12Files) {
  const TestPki& pki = TestPki::shared();
  // Stops here if the test PKI could not be built, with its reason, instead of failing later on
  // missing files.
  ASSERT_TRUE(pki.error.isEmpty()) << pki.error.toStdString();
  struct Case {
    QString pfx;
    QString cnpj;
    QString serial;
  };
  // The first two files must yield the same holder and serial number, so the way the PKCS#12 is
  // packed makes no difference to what is read.
  for (const Case& c : {Case{pki.clientPfx, "12345678000195", pki.clientSerial},
                        Case{pki.clientLegacyPfx, "12345678000195", pki.clientSerial},
                        Case{pki.otherPfx, "98765432000110", pki.otherSerial}}) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetArquivoPFX(c.pfx);
    ssl.SetSenha(pki.password);
    EXPECT_EQ(ssl.CNPJCertificado(), c.cnpj) << c.pfx.toStdString();
    EXPECT_EQ(ssl.SerieCertificado(), c.serial);
    EXPECT_TRUE(ssl.TitularCertificado().startsWith("C=BR, O=ICP-Brasil, CN="));
    EXPECT_GT(ssl.DataVencimentoCertificado(), QDateTime::currentDateTime());
  }
  TDFeSSL ssl;
  ssl.SetSSLLib(libOpenSSL);
  ssl.SetArquivoPFX(pki.clientPfx);
  // A wrong password must surface as the layer's own message, not as raw OpenSSL text.
  ssl.SetSenha("errada");
  try {
    ssl.LerCertificado();
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
  }
  TDFeSSL bySerial;
  bySerial.SetSSLLib(libOpenSSL);
  // This back-end reads files and data, not a store, so a serial number alone is refused with an
  // explanation.
  bySerial.SetNumeroSerie(pki.clientSerial);
  try {
    bySerial.LerCertificado();
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_TRUE(e.Message().startsWith("TDFeSSL não suporta carga de Certificado pelo número de série."));
  }
}

TEST(OpenSSLBackend, SignedNFeVerifiesWithXmlsecAndValidates) {
  const TestPki& pki = TestPki::shared();
  TDFeSSL ssl;
  comCertificadoDoCliente(ssl, pki);
  // The fixture has no declaration, so one is added here to check that it survives signing.
  const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + fixtures::nfe(3, false);
  const QString signedXml = signWith(ssl, xml);
  EXPECT_TRUE(signedXml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe"));
  EXPECT_EQ(signedXml.count("<Signature xmlns"), 1);
  // Base64 encoders often wrap their lines; from the signature value to the end, the text must
  // hold no line break.
  EXPECT_FALSE(signedXml.mid(signedXml.indexOf("<SignatureValue>")).contains('\n'));
  EXPECT_TRUE(signedXml.contains("Açúcar"));

  QString msg;
  // Three separate judgements: the layer's signature check, its schema check and the outside tool.
  // A document may pass one and fail another.
  EXPECT_TRUE(ssl.ValidarAssinatura(signedXml, msg)) << msg.toStdString();
  EXPECT_TRUE(ssl.Validar(signedXml, QString(VD_SCHEMA_DIR) + "/PL_008i2/nfe_v3.10.xsd", msg)) << msg.toStdString();
  EXPECT_TRUE(fixtures::xmlsecVerify(signedXml, pki.caCert)) << "xmlsec1 --verify";

  // Re-signing replaces the signature; changing signed content breaks it.
  const QString again = signWith(ssl, signedXml);
  EXPECT_EQ(again.count("<Signature xmlns"), 1);
  EXPECT_TRUE(ssl.ValidarAssinatura(again, msg));
  QString tampered = signedXml;
  // The product name lies inside infNFe and is covered by the digest, so changing it must break
  // the signature even though the text stays well-formed.
  tampered.replace("Açúcar", "Acucar");
  EXPECT_FALSE(ssl.ValidarAssinatura(tampered, msg));

  QString broken = signedXml;
  // Both tags are renamed to keep the document well-formed; the refusal then comes from the schema
  // and not from the parser.
  broken.replace("<cNF>", "<cNFx>").replace("</cNF>", "</cNFx>");
  EXPECT_FALSE(ssl.Validar(broken, QString(VD_SCHEMA_DIR) + "/PL_008i2/nfe_v3.10.xsd", msg));
  EXPECT_FALSE(msg.isEmpty());
}

// The caller's declaration is the head of its text and nothing else: a "?>" or a declaration's text
// inside the document is content, kept (as the serialiser writes it) and signed with the rest.
TEST(OpenSSLBackend, TheDeclarationIsOnlyTheHeadOfTheText) {
  const TestPki& pki = TestPki::shared();
  TDFeSSL ssl;
  comCertificadoDoCliente(ssl, pki);
  // The fixture's two items both carry the product name, so the marker appears twice.
  const QString comConteudo = QString(fixtures::nfe(2, false)).replace("Açúcar", "Açúcar?>x");
  const QString comComentario =
      QString(fixtures::nfe(2, false)).replace("</infNFe>", "<!--<?xml version=\"1.0\"?>--></infNFe>");
  const QString utf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  const QString semCodificacao = QStringLiteral("<?xml version=\"1.0\"?>");
  const qsizetype vezes = comConteudo.count("?>");
  // Guards the cases below: if the fixture's product name changed, the replacement would do
  // nothing and a count of zero would match without testing anything.
  ASSERT_GT(vezes, 0);
  const struct {
    QString xml, inicio, conteudo;
    qsizetype vezes;
  } casos[] = {
      {comConteudo, "<NFe", "Açúcar?&gt;x", vezes},
      {utf8 + comConteudo, utf8 + "<NFe", "Açúcar?&gt;x", vezes},
      {semCodificacao + comConteudo, "<NFe", "Açúcar?&gt;x", vezes},
      {comComentario, "<NFe", "<!--<?xml version=\"1.0\"?>-->", 1},
      {utf8 + comComentario, utf8 + "<NFe", "<!--<?xml version=\"1.0\"?>-->", 1},
  };
  // A declaration that names UTF-8 is kept, one without an encoding is dropped, and none is added
  // where there was none. In the content, the greater-than sign comes back as an entity, while a
  // comment keeps its text unchanged.
  for (const auto& c : casos) {
    const QString assinado = signWith(ssl, c.xml);
    EXPECT_TRUE(assinado.startsWith(c.inicio)) << assinado.left(80).toStdString();
    EXPECT_EQ(assinado.count(c.conteudo), c.vezes) << c.conteudo.toStdString();
    // Counts declarations over the whole text: a declared document with the comment must have
    // exactly two, one at the head and one in the comment.
    EXPECT_EQ(assinado.count("<?xml"), c.inicio.count("<?xml") + c.conteudo.count("<?xml"));
    EXPECT_TRUE(fixtures::xmlsecVerify(assinado, pki.caCert)) << c.xml.left(60).toStdString();
  }
}

// The key and certificate are decoded once and the last signed document is validated as it stands in
// memory: a new certificate must sign the next document, and validation must judge the text it is
// given, whatever was signed before.
TEST(OpenSSLBackend, EachDocumentIsSignedWithTheCertificateOfTheMomentAndValidatedAsGiven) {
  const TestPki& pki = TestPki::shared();
  const QString schema = QString(VD_SCHEMA_DIR) + "/PL_008i2/nfe_v3.10.xsd";
  TDFeSSL ssl;
  comCertificadoDoCliente(ssl, pki);
  const auto certificado = [](const QString& x) {
    // 17 is the length of the opening X509Certificate tag, so the slice holds just the Base64
    // text.
    const qsizetype a = x.indexOf("<X509Certificate>") + 17;
    return x.mid(a, x.indexOf("</X509Certificate>") - a);
  };
  QString msg;
  const QString primeiro = signWith(ssl, fixtures::nfe(2, false, 1));
  const QString segundo = signWith(ssl, fixtures::nfe(2, false, 2));
  EXPECT_EQ(certificado(primeiro), certificado(segundo));
  EXPECT_TRUE(fixtures::xmlsecVerify(segundo, pki.caCert));

  QString invalido = segundo;
  // Differs from the document just signed by a cNF of three digits instead of eight. An answer
  // taken from the signed copy in memory would wrongly be true.
  invalido.replace("<cNF>12345678</cNF>", "<cNF>123</cNF>");
  EXPECT_FALSE(ssl.Validar(invalido, schema, msg));
  EXPECT_TRUE(msg.contains("cNF")) << msg.toStdString();
  // Adding a declaration changes the text but not its validity; the next check returns to a
  // document that is no longer the last one signed.
  EXPECT_TRUE(ssl.Validar(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + segundo, schema, msg))
      << msg.toStdString();
  EXPECT_TRUE(ssl.Validar(primeiro, schema, msg)) << msg.toStdString();
  // Six characters are the length of the closing NFe tag; without it the text is not well-formed.
  EXPECT_FALSE(ssl.Validar(segundo.left(segundo.size() - 6), schema, msg));

  // Only the file changes, as both test files share a password. The key decoded for the earlier
  // file must be given up here, or the next document would carry the wrong holder.
  ssl.SetArquivoPFX(pki.otherPfx);
  const QString outro = signWith(ssl, fixtures::nfe(2, false, 3));
  EXPECT_NE(certificado(outro), certificado(primeiro));
  EXPECT_EQ(ssl.CNPJCertificado(), "98765432000110");
  EXPECT_TRUE(ssl.ValidarAssinatura(outro, msg)) << msg.toStdString();
  EXPECT_TRUE(fixtures::xmlsecVerify(outro, pki.caCert));
  // The new certificate replaces the earlier one in the signature instead of being added to it.
  EXPECT_EQ(outro.count("<X509Certificate>"), 1);

  ssl.SetArquivoPFX(pki.clientPfx);
  EXPECT_EQ(certificado(signWith(ssl, fixtures::nfe(2, false, 4))), certificado(primeiro));
}

TEST(OpenSSLBackend, ParsingNeverExpandsEntitiesOrLoadsDtds) {
  const TestPki& pki = TestPki::shared();
  TDFeSSL ssl;
  comCertificadoDoCliente(ssl, pki);
  QTemporaryDir dir;
  QFile secret(dir.filePath("segredo.txt"));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("VAZOU");
  // Closed so that the content is on disk; otherwise its absence from the result would prove
  // nothing.
  secret.close();
  const QString xml = QStringLiteral(
                          "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file://%1\">]>"
                          "<NFe><infNFe Id=\"NFe1\"><a>&x;</a></infNFe></NFe>")
                          .arg(secret.fileName());
  QString signedXml;
  // Refusing the document and signing it with the entity left unexpanded are both accepted. After
  // a refusal signedXml stays empty, and the one thing checked is that the file's content never
  // appears.
  try {
    signedXml = signWith(ssl, xml);
  } catch (const EOrbeDFeException&) {
  }
  EXPECT_FALSE(signedXml.contains("VAZOU"));
}

TEST(CertificateStore, ImportFindBySerialAndSignThroughStoreBackend) {
  const TestPki& pki = TestPki::shared();
  QTemporaryDir dir;
  const QString pasta = dir.filePath("certs");
  RepositorioCertificados repo(pasta);
  QFile f(pki.clientLegacyPfx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const InfoCertificado info = repo.ImportarPFX(f.readAll(), pki.password);
  EXPECT_EQ(info.serie, pki.clientSerial);
  // The mask covers group read and other read or execute; none of these may be set on the folder
  // that holds private keys.
  EXPECT_EQ(QFile::permissions(pasta) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
  // The store names the key file after the serial number. It is read raw to see that the key is
  // encrypted on disk.
  const QByteArray key = [&] {
    QFile k(pasta + "/" + info.serie + ".key");
    k.open(QIODevice::ReadOnly);
    return k.readAll();
  }();
  EXPECT_TRUE(key.contains("ENCRYPTED PRIVATE KEY"));

  // Serial written in lower case, with blanks and a leading "00".
  QString lower = "00" + pki.clientSerial.toLower();
  // Puts a blank after every two characters; the step is 3 because each insertion lengthens the
  // text. "000a1b" becomes "00 0a 1b".
  for (int i = 2; i < lower.size(); i += 3) lower.insert(i, ' ');
  EXPECT_TRUE(repo.Encontrar(lower).has_value());
  EXPECT_FALSE(repo.Encontrar("ABCDEF").has_value());

  TDFeSSL ssl;
  ssl.SetSSLLib(libCapicomDelphiSoap);
  // The facade shares nothing with repo but the folder, so finding the certificate shows that the
  // import was written to disk.
  ssl.PastaCertificados = pasta;
  ssl.SetNumeroSerie(lower);
  ssl.SetSenha(pki.password);
  EXPECT_EQ(ssl.CNPJCertificado(), "12345678000195");
  const QString signedXml = signWith(ssl, fixtures::nfe(1, false));
  QString msg;
  EXPECT_TRUE(ssl.ValidarAssinatura(signedXml, msg));

  TDFeSSL missing;
  missing.SetSSLLib(libCapicom);
  missing.PastaCertificados = pasta;
  missing.SetNumeroSerie("ABCDEF");
  try {
    missing.LerCertificado();
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "Certificado Digital não encontrado!");
  }

  // The user's choice goes through the selection hook and loads the chosen certificate.
  QList<InfoCertificado> offered;
  // The hook is reached through the class and not through an object, so it applies to each facade
  // that asks for a choice. This one records what was offered and picks the first entry; with an
  // empty list, value(0) gives an empty serial number.
  TDFeRepositorio::SeletorCertificado() = [&](const QList<InfoCertificado>& l) {
    offered = l;
    return l.value(0).serie;
  };
  TDFeSSL chooser;
  chooser.SetSSLLib(libCapicomDelphiSoap);
  chooser.PastaCertificados = pasta;
  chooser.SetSenha(pki.password);
  EXPECT_EQ(chooser.SelecionarCertificado(), pki.clientSerial);
  EXPECT_EQ(offered.size(), 1);
  EXPECT_EQ(chooser.CNPJCertificado(), "12345678000195");
  // An empty answer means that nothing was chosen. This assignment also replaces the hook above,
  // which refers to a local variable and must not be called after the test ends.
  TDFeRepositorio::SeletorCertificado() = [](const QList<InfoCertificado>&) { return QString(); };
  EXPECT_EQ(chooser.SelecionarCertificado(), "");
}

// The document is checked before any certificate is looked for: without its end tag (or empty) it
// is refused with that reason, even when no certificate is configured at all.
TEST(OpenSSLBackend, DocumentWithoutItsEndTagIsRefusedBeforeTheCertificate) {
  // Both back-ends must give the same refusal for a cut-off document and for an empty one, so the
  // check does not depend on where the certificate comes from.
  for (const TSSLLib lib : {libOpenSSL, libCapicomDelphiSoap}) {
    TDFeSSL ssl;
    ssl.SetSSLLib(lib);
    for (const QString& xml : {QStringLiteral("<NFe><infNFe Id=\"NFe1\"><a/></infNFe>"), QString()}) {
      try {
        signWith(ssl, xml);
        FAIL() << xml.toStdString();
      } catch (const EOrbeDFeException& e) {
        EXPECT_EQ(e.Message(), "Não encontrei final do elemento: </NFe>");
      }
    }
    // A complete document reaches the certificate, which is then missing.
    try {
      signWith(ssl, fixtures::nfe(1, false));
      FAIL();
    } catch (const EOrbeDFeException& e) {
      // The reason for the missing certificate differs between back-ends, so it is enough that the
      // message is no longer the one about the end tag.
      EXPECT_NE(e.Message(), "Não encontrei final do elemento: </NFe>");
    }
  }
}

// Schema problems come back as the message and a false result; a missing schema file is refused
// by the facade before the back-end sees it.
TEST(OpenSSLBackend, SchemaFilesThatCannotBeUsedAreReportedNotRaised) {
  QTemporaryDir dir;
  // Writes a file and returns its full path; the file is closed on return, before the validator
  // opens it.
  const auto escrever = [&](const QString& nome, const QByteArray& texto) {
    QFile f(dir.filePath(nome));
    f.open(QIODevice::WriteOnly);
    f.write(texto);
    return f.fileName();
  };
  TDFeSSL ssl;
  // No certificate is set: checking against a schema does not need one.
  ssl.SetSSLLib(libOpenSSL);
  struct Caso {
    QString schema;
    QString xml;
    QString mensagem;
  };
  const QString valido = escrever("a.xsd",
                                  "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                  "<xs:element name=\"a\" type=\"xs:int\"/></xs:schema>");
  // One failure per stage: a schema that is not well-formed XML, a schema that parses but names an
  // unknown type, and a document that does not parse against a good schema.
  for (const Caso& k : {Caso{escrever("quebrado.xsd", "<xs:schema"), "<a>1</a>",
                             "Erro: Schema não pode ser carregado ou está corrompido"},
                        Caso{escrever("invalido.xsd",
                                      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                      "<xs:element name=\"a\" type=\"xs:naoexiste\"/></xs:schema>"),
                             "<a>1</a>", "Error: the schema itself is not valid"},
                        Caso{valido, "<a>1", "Erro: unable to parse"}}) {
    QString msg;
    EXPECT_FALSE(ssl.Validar(k.xml, k.schema, msg)) << k.schema.toStdString();
    EXPECT_EQ(msg, k.mensagem);
  }
  // Starts with old text to show that a successful check clears the message, so callers can reuse
  // the variable.
  QString msg = "antiga";
  EXPECT_TRUE(ssl.Validar("<a>1</a>", valido, msg));
  EXPECT_TRUE(msg.isEmpty());
  EXPECT_FALSE(ssl.Validar("<a>x</a>", valido, msg));
  EXPECT_TRUE(msg.startsWith("1824 - ")) << msg.toStdString();  // libxml2's code, then its text
  try {
    ssl.Validar("<a>1</a>", dir.filePath("falta.xsd"), msg);
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "Arquivo \r\n" + dir.filePath("falta.xsd") + "\r\nNão encontrado");
  }
}

// The store back-end without a serial number: nothing configured is refused with its reason; a
// PKCS#12 file or its data are read as the OpenSSL back-end reads them.
TEST(CertificateStore, WithoutASerialNumberFilesAndDataStillServe) {
  const TestPki& pki = TestPki::shared();
  TDFeSSL nada;
  nada.SetSSLLib(libCapicomDelphiSoap);
  try {
    // Asking for the holder is enough to load the certificate, so the missing configuration shows
    // here without any signing.
    nada.CNPJCertificado();
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "Número de Série do Certificado Digital não especificado !");
  }
  QFile f(pki.clientPfx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray dados = f.readAll();
  // The same certificate once by path and once as bytes already in memory; both must lead to the
  // same holder and a usable key.
  for (const bool porArquivo : {true, false}) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libCapicom);
    if (porArquivo)
      ssl.SetArquivoPFX(pki.clientPfx);
    else
      ssl.SetDadosPFX(dados);
    ssl.SetSenha(pki.password);
    EXPECT_EQ(ssl.CNPJCertificado(), "12345678000195") << porArquivo;
    // A key read from a file or from data must not be reported as held by a hardware token.
    EXPECT_FALSE(ssl.Backend().CertificadoEmHardware());
    QString msg;
    EXPECT_TRUE(ssl.ValidarAssinatura(signWith(ssl, fixtures::nfe(1, false)), msg)) << msg.toStdString();
  }
}
