/*
 * Signs NF-e style XML with an A1 or token certificate, validates it against XSD schemas, checks
 * signatures and posts SOAP envelopes over HTTPS. LerCertificado turns a PKCS#12 container into
 * PEM texts and certificate data; Assinar and Enviar load it themselves when nothing is loaded
 * yet. Assinar parses the text with a signature template added, lets xmlsec fill it in, and keeps
 * the resulting tree so that Validar can check the same text without parsing it again.
 * IniciarXmlSec must have succeeded before xmlsec is used, so the entry points that need it call
 * it first. Library setup and the schema cache are shared by the whole process, while keys and the
 * kept tree belong to one object.
 */
#include "nfe/document/signing/dfeopenssl.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/strings.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <mutex>

#include "nfe/document/signing/dfeutil.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/net/httpclient.h"

namespace vd::nfe {
namespace {

// IniciarXmlSec runs its setup under this flag; g_initOk and g_initErro keep the outcome, so a
// later call reports the same failure instead of repeating the setup.
std::once_flag g_init;

void semSaida(void*, const char*, ...) {}
bool g_initOk = false;
QString g_initErro;

// Only local files are ever read while parsing: a document or schema cannot make the process
// reach the network.
xmlParserInputPtr carregadorLocal(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  const QByteArray u = url ? QByteArray(url) : QByteArray();
  if (u.contains("://") && !u.startsWith("file://")) return nullptr;
  return xmlNewInputFromFile(ctxt, url);
}

// The pointer returned by BIO_get_mem_data belongs to the BIO. QByteArray copies the bytes, so the
// result stays valid after the caller frees the BIO.
QByteArray bioTexto(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return QByteArray(data, n);
}

// Two digits are written per byte, with a leading zero where needed: the bytes 0A BC give "0ABC".
QString serieHex(const ASN1_INTEGER* serial) {
  QString r;
  for (int i = 0; i < serial->length; ++i) r += QStringLiteral("%1").arg(serial->data[i], 2, 16, QChar(u'0'));
  return r.toUpper();
}

// Fallback for certificates whose subject shows no CNPJ. It looks first in the decoded alternative
// names, then in the raw bytes of every extension, and returns an empty string when neither has
// it.
QString cnpjDaExtensao(X509* cert) {
  // The ICP-Brasil otherName 2.16.76.1.3.3 of the subject alternative name.
  static const ASN1_OBJECT* oid = OBJ_txt2obj("2.16.76.1.3.3", 1);
  // X509_get_ext_d2i builds a new structure that must be freed here, and gives null when the
  // extension is absent or cannot be decoded; the loop condition covers that null.
  GENERAL_NAMES* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  QString r;
  for (int i = 0; names && i < sk_GENERAL_NAME_num(names) && r.isEmpty(); ++i) {
    const GENERAL_NAME* gn = sk_GENERAL_NAME_value(names, i);
    if (gn->type != GEN_OTHERNAME || OBJ_cmp(gn->d.otherName->type_id, oid) != 0) continue;
    const ASN1_TYPE* v = gn->d.otherName->value;
    // These string types share the asn1_string member of the union; for other types that member
    // may not be the one in use, so they are skipped.
    if (v && (v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_UTF8STRING || v->type == V_ASN1_OCTET_STRING ||
              v->type == V_ASN1_IA5STRING)) {
      const ASN1_STRING* s = v->value.asn1_string;
      r = OrbeDFeUtil::SoNumeros(QString::fromLatin1(reinterpret_cast<const char*>(s->data), s->length)).left(14);
    }
  }
  if (names) GENERAL_NAMES_free(names);
  if (!r.isEmpty()) return r;
  // Any extension whose bytes hold the end of that identifier followed by its value's tag.
  static const QByteArray marca("\x01\x03\x03\xA0\x10", 5);
  for (int i = 0; i < X509_get_ext_count(cert); ++i) {
    const ASN1_OCTET_STRING* d = X509_EXTENSION_get_data(X509_get_ext(cert, i));
    const QByteArray bytes(reinterpret_cast<const char*>(d->data), d->length);
    const qsizetype p = bytes.indexOf(marca);
    // The 5 marker bytes end in 0x10, a length of 16. Those 16 bytes are the inner value's tag and
    // length (2 bytes) and its 14 characters, so the slice starts at p + 5 and the digits are
    // picked out of it.
    if (p >= 0) return OrbeDFeUtil::SoNumeros(QString::fromLatin1(bytes.mid(p + 5, 16))).left(14);
  }
  return {};
}

// The subject's own CNPJ: after the ":" of the common name ("EMPRESA LTDA:12345678000195"), or a
// CNPJ written out, plain or formatted, in the common name or the serial-number attribute. Read
// from the name's entries, so that the "/" of a formatted CNPJ is never taken for a separator.
QString cnpjDoTitular(const X509_NAME* nome) {
  // The look-around on both sides refuses 14 digits cut out of a longer number. Every separator is
  // optional, so "12.345.678/0001-95" and "12345678000195" both match.
  static const QRegularExpression formatado(
      QStringLiteral("(?<!\\d)(\\d{2}\\.?\\d{3}\\.?\\d{3}/?\\d{4}-?\\d{2})(?!\\d)"));
  // Collects the values of all entries of one attribute, since a name may repeat it. Each search
  // resumes after the index found before, and a negative index ends the loop. The UTF-8 buffer is
  // allocated by OpenSSL and released for every entry.
  const auto entrada = [nome](int nid) {
    QStringList r;
    for (int i = X509_NAME_get_index_by_NID(nome, nid, -1); i >= 0; i = X509_NAME_get_index_by_NID(nome, nid, i)) {
      unsigned char* utf8 = nullptr;
      const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i)));
      if (n >= 0) r << QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
      OPENSSL_free(utf8);
    }
    return r;
  };
  for (const QString& cn : entrada(NID_commonName)) {
    const qsizetype colon = cn.indexOf(u':');
    if (colon >= 0) {
      const QString d = OrbeDFeUtil::SoNumeros(cn.mid(colon + 1));
      // Exactly 14 digits are required after the colon: "EMPRESA LTDA:12345678000195" is accepted,
      // while an 11-digit number after it is passed over and the search goes on with the pattern
      // below.
      if (d.size() == 14) return d;
    }
  }
  for (int nid : {NID_commonName, NID_serialNumber})
    for (const QString& t : entrada(nid)) {
      const auto m = formatado.match(t);
      if (m.hasMatch()) return OrbeDFeUtil::SoNumeros(m.captured(1));
    }
  return {};
}

InfoCertificado infoDoX509(X509* cert) {
  InfoCertificado info;
  info.serie = serieHex(X509_get0_serialNumber(cert));
  // With a null buffer OpenSSL allocates the text, which must go back through OPENSSL_free. It
  // comes as "/C=BR/O=X/CN=Y"; dropping the first "/" and replacing the others gives "C=BR, O=X,
  // CN=Y".
  char* one = X509_NAME_oneline(X509_get_subject_name(cert), nullptr, 0);
  QString titular = QString::fromUtf8(one);
  OPENSSL_free(one);
  if (titular.startsWith(u'/')) titular.remove(0, 1);
  info.titular = titular.replace(u'/', QStringLiteral(", "));
  info.cnpj = cnpjDoTitular(X509_get_subject_name(cert));
  if (info.cnpj.isEmpty()) info.cnpj = cnpjDaExtensao(cert);
  struct tm t {};
  // The certificate's time is in UTC, with years counted from 1900 and months from 0: December
  // 2030 arrives as tm_year 130 and tm_mon 11. If the conversion fails, vencimento stays an
  // invalid QDateTime.
  if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &t) == 1) {
    info.vencimento =
        QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC)
            .toLocalTime();
  }
  return info;
}

// xmlsec cannot see that a key held on a token is private (OpenSSL 3 shows it no private
// exponent), so it signs with a throwaway key of its own and the token then signs the same
// canonical SignedInfo; the token's signature replaces the throwaway one. A new reference to the
// throwaway key for each signing.
EVP_PKEY* chaveProvisoria() {
  // The mutex covers the first creation, so that concurrent signings share one key. The static
  // pointer keeps a reference of its own, and a caller that frees what it received gives back just
  // the one added here. Null comes back when generation failed, and the next call tries again.
  static std::mutex m;
  static EVP_PKEY* chave = nullptr;
  std::lock_guard lock(m);
  if (!chave) chave = EVP_RSA_gen(1024);  // never published: its signature is always replaced
  if (chave) EVP_PKEY_up_ref(chave);
  return chave;
}

// Signs with the token the same SignedInfo bytes that xmlsec has just signed, and writes the
// result over SignatureValue. The pre-sign buffer exists because Assinar sets the store-signature
// flag before signing; without that flag this function returns false.
bool assinarComToken(xmlSecDSigCtxPtr ctx, xmlNodePtr signature, EVP_PKEY* chave, const QByteArray& certPem) {
  xmlSecBufferPtr signedInfo = xmlSecDSigCtxGetPreSignBuffer(ctx);
  xmlNodePtr valor = xmlSecFindChild(signature, xmlSecNodeSignatureValue, xmlSecDSigNs);
  if (!signedInfo || !valor) return false;
  const unsigned char* dados = xmlSecBufferGetData(signedInfo);
  const size_t tamanho = xmlSecBufferGetSize(signedInfo);
  QByteArray assinatura;
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  size_t n = 0;
  // The first EVP_DigestSign call has no output buffer and just reports the largest size; the
  // second one signs and sets n to the real length, hence the two resizes. Signing here and
  // checking below both use SHA-1 and have to change together.
  bool ok = md && EVP_DigestSignInit(md, nullptr, EVP_sha1(), nullptr, chave) == 1 &&
            EVP_DigestSign(md, nullptr, &n, dados, tamanho) == 1;
  if (ok) {
    assinatura.resize(qsizetype(n));
    ok = EVP_DigestSign(md, reinterpret_cast<unsigned char*>(assinatura.data()), &n, dados, tamanho) == 1;
    assinatura.resize(qsizetype(n));
  }
  EVP_MD_CTX_free(md);
  // The signature must check with the certificate that goes with it in KeyInfo.
  if (ok) {
    BIO* bio = BIO_new_mem_buf(certPem.constData(), int(certPem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // X509_get0_pubkey lends the key without adding a reference, so the certificate is freed after
    // the verification and the key is not freed at all.
    EVP_PKEY* publica = cert ? X509_get0_pubkey(cert) : nullptr;
    EVP_MD_CTX* v = EVP_MD_CTX_new();
    ok = publica && v && EVP_DigestVerifyInit(v, nullptr, EVP_sha1(), nullptr, publica) == 1 &&
         EVP_DigestVerify(v, reinterpret_cast<const unsigned char*>(assinatura.constData()), size_t(assinatura.size()),
                          dados, tamanho) == 1;
    EVP_MD_CTX_free(v);
    X509_free(cert);
  }
  // OpenSSL keeps its error queue per thread; emptying it stops errors from this step being taken
  // for those of a later operation.
  ERR_clear_error();
  if (!ok) return false;
  xmlChar* b64 = xmlSecBase64Encode(reinterpret_cast<const xmlSecByte*>(assinatura.constData()),
                                    static_cast<xmlSecSize>(assinatura.size()), 0);
  if (!b64) return false;
  xmlNodeSetContent(valor, b64);
  xmlFree(b64);
  return true;
}

// Owns one libxml2 document until the end of the scope, so that early returns and exceptions
// release it. Setting d to null hands the document over to another owner.
struct DocGuard {
  xmlDocPtr d = nullptr;
  ~DocGuard() {
    if (d) xmlFreeDoc(d);
  }
};

// Fiscal documents carry no DTD: one that declares any is refused rather than interpreted.
xmlDocPtr lerXml(const QByteArray& utf8) {
  // The encoding is given explicitly, so the buffer must already be UTF-8. XML_PARSE_HUGE lifts
  // the parser's built-in size limits. The result is null when the text cannot be parsed, and
  // otherwise belongs to the caller.
  xmlDocPtr d = xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_HUGE);
  if (d && (d->intSubset || d->extSubset)) {
    xmlFreeDoc(d);
    return nullptr;
  }
  return d;
}

// Text without its XML declaration.
QStringView semDeclaracaoTexto(const QString& xml) {
  // The result is a view into xml and is valid just while that string lives unchanged; Assinar
  // also uses its start to work out offsets. With no "?>" the search gives -1 and mid(1) leaves a
  // text starting with "?", which then fails to parse.
  QStringView t = QStringView(xml).trimmed();
  if (t.startsWith(QLatin1String("<?xml"))) t = t.mid(t.indexOf(QLatin1String("?>")) + 2);
  return t;
}

// The same as UTF-8 for libxml2.
QByteArray semDeclaracao(const QString& xml) {
  return semDeclaracaoTexto(xml).toUtf8();
}

// xmlsec writes the certificate after the empty one of the template: only the last one stays,
// with whatever lay between them.
void manterUltimoCertificado(xmlNodePtr assinatura) {
  xmlNodePtr keyInfo = xmlSecFindChild(assinatura, xmlSecNodeKeyInfo, xmlSecDSigNs);
  xmlNodePtr dados = keyInfo ? xmlSecFindChild(keyInfo, xmlSecNodeX509Data, xmlSecDSigNs) : nullptr;
  if (!dados) return;
  xmlNodePtr primeiro = nullptr, ultimo = nullptr;
  for (xmlNodePtr n = dados->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, xmlSecNodeX509Certificate)) continue;
    if (!primeiro) primeiro = n;
    ultimo = n;
  }
  while (primeiro && primeiro != ultimo) {
    // The next sibling is read before the node is freed, because the link is lost with it. With a
    // single certificate primeiro equals ultimo and nothing is removed.
    xmlNodePtr proximo = primeiro->next;
    xmlUnlinkNode(primeiro);
    xmlFreeNode(primeiro);
    primeiro = proximo;
  }
}

// Makes "Id" attributes known to libxml2 as identifiers, throughout the tree from node on. No DTD
// is loaded to declare them, so without this step xmlsec could not resolve a reference such as
// "#NFe123". A null nome takes elements of whatever name.
void registrarIds(xmlNodePtr node, const xmlChar* nome) {
  for (xmlNodePtr n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (!nome || xmlStrEqual(n->name, nome)) {
      if (xmlAttrPtr a = xmlHasProp(n, BAD_CAST "Id")) {
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        // A value already registered is left alone, so with duplicates the first element in
        // document order stays the target.
        if (v && !xmlGetID(n->doc, v)) xmlAddID(nullptr, n->doc, v, a);
        xmlFree(v);
      }
    }
    registrarIds(n->children, nome);
  }
}

// Base64 fields outside SignedInfo never carry line breaks (xmlsec may still wrap them).
void limparBase64(xmlNodePtr node) {
  // The walk covers node, its following siblings and their descendants. It does not go below a
  // matching element, whose content is replaced as a whole by the text without blanks and line
  // breaks.
  for (xmlNodePtr n = node; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE &&
        (xmlStrEqual(n->name, BAD_CAST "SignatureValue") || xmlStrEqual(n->name, BAD_CAST "X509Certificate"))) {
      xmlChar* v = xmlNodeGetContent(n);
      QByteArray t(reinterpret_cast<const char*>(v));
      xmlFree(v);
      t.replace("\r", "").replace("\n", "").replace(" ", "");
      xmlNodeSetContent(n, BAD_CAST t.constData());
    } else {
      limparBase64(n->children);
    }
  }
}

QString ultimoErroXml() {
  const xmlError* e = xmlGetLastError();
  if (!e) return {};
  // libxml2 ends its messages with a line break, which trimmed() removes. The result has the form
  // "code - message", and is empty when no error is recorded.
  return QStringLiteral("%1 - %2").arg(e->code).arg(QString::fromUtf8(e->message ? e->message : "").trimmed());
}

// Parsed schemas by file path, kept until the process ends. Entries are never removed, so a
// pointer taken from here stays valid after the lock is released, and a schema file changed on
// disk is not read again.
struct SchemaCache {
  std::mutex m;
  QHash<QString, xmlSchemaPtr> porArquivo;
};
SchemaCache& schemas() {
  static SchemaCache c;
  return c;
}

}  // namespace

void TDFeOpenSSL::IniciarXmlSec() {
  std::call_once(g_init, [] {
    // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one, so
    // "default" has to be loaded by hand next to "legacy".
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    // The order matters: libxml2 is prepared first, then xmlsec itself, then its crypto layer. A
    // failure stores its message and returns normally, which marks the flag as done; the throw
    // after call_once then happens in every call.
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, semSaida);  // errors are read back, not printed
    xmlSetExternalEntityLoader(carregadorLocal);
    xmlSubstituteEntitiesDefault(0);
    xmlLoadExtDtdDefaultValue = 0;
    if (xmlSecInit() < 0) {
      g_initErro = QStringLiteral("Error: xmlsec initialization failed.");
      return;
    }
    if (xmlSecCheckVersion() != 1) {
      g_initErro = QStringLiteral("Error: loaded xmlsec library version is not compatible.");
      return;
    }
    if (xmlSecCryptoAppInit(nullptr) < 0) {
      g_initErro = QStringLiteral("Error: crypto initialization failed.");
      return;
    }
    if (xmlSecCryptoInit() < 0) {
      g_initErro = QStringLiteral("Error: xmlsec-crypto initialization failed.");
      return;
    }
    xmlSecErrorsDefaultCallbackEnableOutput(0);
    xmlSecBase64SetDefaultLineSize(1 << 20);  // one line: no breaks inside Base64 values
    g_initOk = true;
  });
  if (!g_initOk) throw EOrbeDFeException(g_initErro);
}

// Releases what the object owns: the token key, the key decoded from PEM, and the tree of the last
// signed document.
TDFeOpenSSL::~TDFeOpenSSL() {
  DefinirChaveToken(nullptr);
  GuardarAssinado(nullptr, QString());
}

void TDFeOpenSSL::DefinirChaveToken(evp_pkey_st* chave) {
  // The former key is released before the new one is stored, so the caller must hand over a
  // reference of its own. A null argument simply drops what is held.
  if (chaveToken_) EVP_PKEY_free(chaveToken_);
  chaveToken_ = chave;
  // Every change of material passes here: a key decoded from the former one must not stay.
  if (chaveCarregada_) xmlSecKeyDestroy(chaveCarregada_);
  chaveCarregada_ = nullptr;
}

xmlSecKeyPtr TDFeOpenSSL::ChaveParaAssinar() {
  // The returned key still belongs to chaveCarregada_, so callers borrow it. DefinirChaveToken
  // destroys it when the material changes. After a failed load the member stays null and the next
  // call tries again.
  if (chaveCarregada_) return chaveCarregada_;
  xmlSecKeyPtr chave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(keyPem_.constData()),
                                                    static_cast<xmlSecSize>(keyPem_.size()), xmlSecKeyDataFormatPem,
                                                    nullptr, nullptr, nullptr);
  // The certificate is attached to the key so that xmlsec can write it into KeyInfo; a key without
  // it is treated as a failed load.
  if (chave && xmlSecCryptoAppKeyCertLoadMemory(chave, reinterpret_cast<const xmlSecByte*>(certPem_.constData()),
                                                static_cast<xmlSecSize>(certPem_.size()), xmlSecKeyDataFormatPem) < 0) {
    xmlSecKeyDestroy(chave);
    chave = nullptr;
  }
  chaveCarregada_ = chave;
  return chave;
}

// Takes ownership of doc and frees the tree kept before. Tree and text change together: a null doc
// also empties the text, so Validar cannot match a text whose tree is gone.
void TDFeOpenSSL::GuardarAssinado(xmlDocPtr doc, const QString& texto) {
  if (docAssinado_) xmlFreeDoc(docAssinado_);
  docAssinado_ = doc;
  textoAssinado_ = doc ? texto : QString();
}

InfoCertificado InfoDoCertificadoPem(const QByteArray& pem) {
  BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!cert) {
    ERR_clear_error();
    return {};
  }
  InfoCertificado info = infoDoX509(cert);
  X509_free(cert);
  return info;
}

// This getter and the three after it load the certificate on first use. An empty or invalid field
// counts as not read yet, so a value that the certificate does not carry causes a new load at
// every call.
QDateTime TDFeOpenSSL::DataVencimentoCertificado() {
  if (!vencimento_.isValid()) LerCertificado();
  return vencimento_;
}
QString TDFeOpenSSL::SerieCertificado() {
  if (serie_.isEmpty()) LerCertificado();
  return serie_;
}
QString TDFeOpenSSL::TitularCertificado() {
  if (titular_.isEmpty()) LerCertificado();
  return titular_;
}
QString TDFeOpenSSL::CNPJCertificado() {
  if (cnpj_.isEmpty()) LerCertificado();
  return cnpj_;
}

// Loads the certificate named in the settings, or throws with the reason. A readable ArquivoPFX
// takes precedence and replaces DadosPFX; when the file cannot be opened, data already in DadosPFX
// is used instead.
void TDFeOpenSSL::LerCertificado() {
  IniciarXmlSec();
  const QString usar = QStringLiteral("Utilize \"ArquivoPFX\" ou \"DadosPFX\"");
  if (ssl_.ArquivoPFX().isEmpty() && ssl_.DadosPFX().isEmpty()) {
    if (ssl_.NumeroSerie().isEmpty()) throw EOrbeDFeException(QStringLiteral("Certificado não informado.\r\n") + usar);
    throw EOrbeDFeException(QStringLiteral("TDFeSSL não suporta carga de Certificado pelo número de série.\r\n") +
                            usar);
  }
  if (!ssl_.ArquivoPFX().isEmpty()) {
    const QString arquivo = ssl_.ArquivoPFX();
    // A backslash or a colon in second place marks a Windows path: "C:/certs/a.pfx" goes through
    // mapWindowsPath, "/home/certs/a.pfx" is used as written.
    QFile f(arquivo.contains(u'\\') || (arquivo.size() > 1 && arquivo[1] == u':') ? vd::mapWindowsPath(arquivo)
                                                                                  : arquivo);
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
      ssl_.SetDadosPFX(f.readAll());
    } else if (ssl_.DadosPFX().isEmpty()) {
      throw EOrbeDFeException(
          QStringLiteral("Arquivo: %1 não encontrado, e DadosPFX não informado").arg(ssl_.ArquivoPFX()));
    }
  }
  if (ssl_.DadosPFX().isEmpty()) throw EOrbeDFeException(QStringLiteral("Erro ao Carregar Certificado"));
  if (!LerDadosPFX(ssl_.DadosPFX()))
    throw EOrbeDFeException(
        QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));
  // Set after everything succeeded, so that Assinar loads again after a failed attempt.
  certificadoLido_ = true;
}

// Decodes the container and passes certificate and key on as PEM. False means unreadable data, a
// password that does not open it, or a container lacking either of the two; in those cases the
// material held before stays as it was.
bool TDFeOpenSSL::LerDadosPFX(const QByteArray& pfx) {
  BIO* bio = BIO_new_mem_buf(pfx.constData(), int(pfx.size()));
  PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
  BIO_free(bio);
  if (!p12) {
    ERR_clear_error();
    return false;
  }
  EVP_PKEY* pkey = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  const QByteArray senha = ssl_.LerSenha().toUtf8();
  const int ok = PKCS12_parse(p12, senha.constData(), &pkey, &cert, &ca);
  PKCS12_free(p12);
  bool r = false;
  // PKCS12_parse can succeed without a key or a certificate in the container, so both pointers are
  // tested as well.
  if (ok == 1 && pkey && cert) {
    BIO* c = BIO_new(BIO_s_mem());
    BIO* k = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(c, cert);
    // A null cipher writes the key unencrypted, the form in which keyPem_ is later read without a
    // password.
    PEM_write_bio_PrivateKey(k, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    DefinirMaterial(bioTexto(c), bioTexto(k));
    BIO_free(c);
    BIO_free(k);
    r = true;
  }
  ERR_clear_error();
  // The PEM texts are independent copies, so the decoded objects can go. The free functions accept
  // null, which lets this cleanup serve the failure path too.
  EVP_PKEY_free(pkey);
  X509_free(cert);
  sk_X509_pop_free(ca, X509_free);
  return r;
}

// Replaces the whole identity at once. The data fields are read from the new certificate, and a
// PEM text that cannot be read leaves them empty rather than with the former values.
void TDFeOpenSSL::DefinirMaterial(const QByteArray& certPem, const QByteArray& keyPem) {
  DefinirChaveToken(nullptr);  // a key left from a token certificate must never pair with this one
  certPem_ = certPem;
  keyPem_ = keyPem;
  const InfoCertificado info = InfoDoCertificadoPem(certPem);
  serie_ = info.serie;
  titular_ = info.titular;
  cnpj_ = info.cnpj;
  vencimento_ = info.vencimento;
}

void TDFeOpenSSL::LiberarCertificado() {
  GuardarAssinado(nullptr, QString());
  // Clearing alone would give the buffer back with the key text still in it, so the bytes are
  // overwritten first. DefinirChaveToken(nullptr) then also destroys the key decoded from that
  // text.
  keyPem_.fill('\0');
  keyPem_.clear();
  DefinirChaveToken(nullptr);
  certPem_.clear();
  cnpj_.clear();
  serie_.clear();
  titular_.clear();
  vencimento_ = QDateTime();
  certificadoLido_ = false;
}

// Returns the signed element without an XML declaration, or throws. Text from the insertion point
// on is not carried over: a fresh signature template and the end tag of docElement take its place.
QString TDFeOpenSSL::Assinar(const QString& xml, const QString& docElement, const QString& infElement) {
  IniciarXmlSec();
  // The document is checked before the certificate is touched: a text without its end tag (an
  // empty one too) is refused as such, never signed into something else.
  const QString id = OrbeDFeUtil::ExtraiURI(xml);
  const QString fim = QStringLiteral("</") + docElement + u'>';
  qsizetype pos = OrbeDFeUtil::PosicaoAssinatura(xml);
  if (pos < 0) pos = xml.lastIndexOf(fim);
  if (pos < 0) throw EOrbeDFeException(QStringLiteral("Não encontrei final do elemento: ") + fim);
  if (!certificadoLido_) LerCertificado();
  // The tree kept from the document signed before goes now, not after this one is parsed: the new
  // tree reuses its memory instead of taking as much again beside it.
  GuardarAssinado(nullptr, QString());

  // The text to sign goes to the parser as UTF-8 built in one buffer, not as one more copy of the document.
  QStringView antes = semDeclaracaoTexto(xml);
  // pos counts from the start of xml, but the view starts after the declaration, so the difference
  // is taken off. With a 38-character declaration and pos 1038, the first 1000 characters of the
  // view are kept.
  antes = antes.left(pos - (antes.data() - xml.constData()));
  QByteArray texto = antes.toUtf8();
  texto += (ModeloAssinatura(id, true) + fim).toUtf8();
  DocGuard doc{lerXml(texto)};
  if (!doc.d || !xmlDocGetRootElement(doc.d)) throw EOrbeDFeException(QStringLiteral("Error: unable to parse"));
  const QByteArray inf = infElement.toUtf8();
  // Only elements named infElement get their Id registered, as the signature's reference points to
  // one of them.
  registrarIds(xmlDocGetRootElement(doc.d), BAD_CAST inf.constData());
  xmlNodePtr node = xmlSecFindNode(xmlDocGetRootElement(doc.d), xmlSecNodeSignature, xmlSecDSigNs);
  if (!node) throw EOrbeDFeException(QStringLiteral("Error: start node not found"));

  xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
  if (!ctx) throw EOrbeDFeException(QStringLiteral("Error :failed to create signature context"));
  // The key decoded once stays with this back-end: the context must not destroy it.
  bool chaveEmprestada = false;
  // Destroying a context destroys its signKey too. The guard holds a reference to the flag, not
  // its value, because the flag is set later, once it is known which kind of key is used.
  struct CtxGuard {
    xmlSecDSigCtxPtr c;
    bool& emprestada;
    ~CtxGuard() {
      if (emprestada) c->signKey = nullptr;
      xmlSecDSigCtxDestroy(c);
    }
  } guard{ctx, chaveEmprestada};
  if (chaveToken_) {
    EVP_PKEY* provisoria = chaveProvisoria();
    // Ownership moves step by step: the throwaway key into dados, dados into signKey, signKey into
    // the context. Each failure branch frees the piece that has not yet found its next owner.
    xmlSecKeyDataPtr dados = provisoria ? xmlSecOpenSSLEvpKeyAdopt(provisoria) : nullptr;
    if (provisoria && !dados) EVP_PKEY_free(provisoria);
    ctx->flags |= XMLSEC_DSIG_FLAGS_STORE_SIGNATURE;  // keeps the canonical SignedInfo for the token
    ctx->signKey = dados ? xmlSecKeyCreate() : nullptr;
    if (ctx->signKey && xmlSecKeySetValue(ctx->signKey, dados) < 0) {
      xmlSecKeyDestroy(ctx->signKey);
      ctx->signKey = nullptr;
    }
    // This must come before the certificate is loaded: here a null signKey means that dados is
    // still on its own, whereas after a failed certificate load dados has already been destroyed
    // with the key.
    if (dados && !ctx->signKey) xmlSecKeyDataDestroy(dados);
    if (ctx->signKey &&
        xmlSecCryptoAppKeyCertLoadMemory(ctx->signKey, reinterpret_cast<const xmlSecByte*>(certPem_.constData()),
                                         static_cast<xmlSecSize>(certPem_.size()), xmlSecKeyDataFormatPem) < 0) {
      xmlSecKeyDestroy(ctx->signKey);
      ctx->signKey = nullptr;
    }
  } else {
    ctx->signKey = ChaveParaAssinar();
    chaveEmprestada = true;
  }
  if (!ctx->signKey) throw EOrbeDFeException(QStringLiteral("Error: failed to load private pem key from DadosPFX"));
  if (xmlSecDSigCtxSign(ctx, node) < 0) throw EOrbeDFeException(QStringLiteral("Error: signature failed"));
  // The token signature comes after xmlsec's, since it needs the canonical SignedInfo that xmlsec
  // built, with the digest already in it.
  if (chaveToken_ && !assinarComToken(ctx, node, chaveToken_, certPem_))
    throw EOrbeDFeException(QStringLiteral("Error: signature failed"));
  limparBase64(node);
  manterUltimoCertificado(node);

  xmlChar* mem = nullptr;
  int size = 0;
  // The dump adds a declaration and a final line break, both cut off below. saida is a view into
  // mem, so the string must be made before mem is freed.
  xmlDocDumpMemoryEnc(doc.d, &mem, &size, "UTF-8");
  // Only the element itself, decoded once: the caller's declaration is put back by the facade.
  QByteArrayView saida(reinterpret_cast<const char*>(mem), size);
  if (saida.startsWith("<?xml")) {
    const qsizetype fimDecl = saida.indexOf("?>");
    saida = saida.sliced(fimDecl < 0 ? 1 : fimDecl + 2);
    if (saida.startsWith('\n')) saida = saida.sliced(1);
  }
  if (saida.endsWith('\n')) saida.chop(1);
  const QString r = QString::fromUtf8(saida);
  xmlFree(mem);
  // The tree passes to the object, and doc.d is set to null so that the guard does not free it as
  // well. r is stored without declaration, the form in which Validar compares texts.
  GuardarAssinado(doc.d, r);
  doc.d = nullptr;
  return r;
}

bool TDFeOpenSSL::Validar(const QString& xml, const QString& arqSchema, QString& msgErro) {
  IniciarXmlSec();
  msgErro.clear();
  // The document just signed is checked as it stands in memory; any other text is parsed.
  const bool assinado = docAssinado_ && semDeclaracaoTexto(xml) == textoAssinado_;
  // The guard owns just a tree parsed here; the kept tree remains the property of the object.
  DocGuard lido{assinado ? nullptr : lerXml(semDeclaracao(xml))};
  xmlDocPtr doc = assinado ? docAssinado_ : lido.d;
  if (!doc || !xmlDocGetRootElement(doc)) {
    msgErro = QStringLiteral("Erro: unable to parse");
    return false;
  }
  SchemaCache& cache = schemas();
  xmlSchemaPtr schema = nullptr;
  {
    // The lock is held while a schema is loaded, so two threads do not parse the same file at
    // once, and is released before the validation. A failed load is not stored, so the next call
    // tries the file again.
    std::lock_guard lock(cache.m);
    schema = cache.porArquivo.value(arqSchema);
    if (!schema) {
      xmlDocPtr sdoc = xmlReadFile(QFile::encodeName(arqSchema).constData(), nullptr, XML_PARSE_NONET);
      if (!sdoc) {
        msgErro = QStringLiteral("Erro: Schema não pode ser carregado ou está corrompido");
        return false;
      }
      xmlSchemaParserCtxtPtr pctx = xmlSchemaNewDocParserCtxt(sdoc);
      if (!pctx) {
        xmlFreeDoc(sdoc);
        msgErro = QStringLiteral("Erro: unable to create a parser context for the schema");
        return false;
      }
      schema = xmlSchemaParse(pctx);
      xmlSchemaFreeParserCtxt(pctx);
      xmlFreeDoc(sdoc);
      if (!schema) {
        msgErro = QStringLiteral("Error: the schema itself is not valid");
        return false;
      }
      cache.porArquivo.insert(arqSchema, schema);
    }
  }
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
  if (!vctx) {
    msgErro = QStringLiteral("Error: unable to create a validation context for the schema");
    return false;
  }
  // Forgets earlier errors, so that the message read after a failure comes from this validation.
  // Any result other than 0 counts as failure, and just the last error recorded is reported.
  xmlResetLastError();
  const int rc = xmlSchemaValidateDoc(vctx, doc);
  xmlSchemaFreeValidCtxt(vctx);
  if (rc == 0) return true;
  msgErro = ultimoErroXml();
  return false;
}

// Checks the signature with the public key of the certificate written in the document itself. That
// certificate is cut out of the text and rebuilt as PEM for xmlsec.
bool TDFeOpenSSL::ValidarAssinatura(const QString& xml, QString& msgErro) {
  IniciarXmlSec();
  msgErro.clear();
  const qsizetype a = xml.indexOf(QLatin1String("<X509Certificate>"));
  const qsizetype b = a < 0 ? -1 : xml.indexOf(QLatin1String("</X509Certificate>"), a);
  // 17 is the length of "<X509Certificate>". With a = 100 and b = 1500 the Base64 starts at 117
  // and is 1383 characters long. If either tag is missing the text is empty, and loading the key
  // below fails.
  QString b64 = a < 0 || b < 0 ? QString() : xml.mid(a + 17, b - a - 17);
  b64.remove(u'\r').remove(u'\n').remove(u' ');
  QByteArray pem = "-----BEGIN CERTIFICATE-----\n";
  // PEM bodies are written in lines of 64 characters: 1383 characters make 21 full lines and one
  // of 39.
  for (qsizetype i = 0; i < b64.size(); i += 64) pem += b64.mid(i, 64).toLatin1() + '\n';
  pem += "-----END CERTIFICATE-----\n";

  DocGuard doc{lerXml(semDeclaracao(xml))};
  if (!doc.d || !xmlDocGetRootElement(doc.d)) {
    msgErro = QStringLiteral("Error: unable to parse");
    return false;
  }
  // No element name is passed here, so the Id of every element is registered and the reference can
  // point to any of them.
  registrarIds(xmlDocGetRootElement(doc.d), nullptr);
  xmlNodePtr node = xmlSecFindNode(xmlDocGetRootElement(doc.d), xmlSecNodeSignature, xmlSecDSigNs);
  if (!node) {
    msgErro = QStringLiteral("Error: start node not found");
    return false;
  }
  xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
  if (!ctx) {
    msgErro = QStringLiteral("Error :failed to create signature context");
    return false;
  }
  struct CtxGuard {
    xmlSecDSigCtxPtr c;
    ~CtxGuard() { xmlSecDSigCtxDestroy(c); }
  } guard{ctx};
  ctx->signKey = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(pem.constData()),
                                              static_cast<xmlSecSize>(pem.size()), xmlSecKeyDataFormatCertPem, nullptr,
                                              nullptr, nullptr);
  if (!ctx->signKey) {
    msgErro = QStringLiteral("Error: failed to load public pem key from XML");
    return false;
  }
  // A negative result means that the check could not be carried out. A signature that was checked
  // and does not match shows in ctx->status instead: the method then returns false with msgErro
  // empty, so callers must go by the return value.
  if (xmlSecDSigCtxVerify(ctx, node) < 0) {
    msgErro = QStringLiteral("Error: signature verify");
    return false;
  }
  return ctx->status == xmlSecDSigStatusSucceeded;
}

QString MensagemCadeiaNaoConfiavel(const QString& url, const QString& arquivoCA) {
  const QString servidor = QUrl(url).host();
  const QString origem = arquivoCA.isEmpty()
                             ? QStringLiteral(
                                   "ArquivoCA não informado: usado o repositório do sistema, que não traz a "
                                   "cadeia da ICP-Brasil")
                             : QStringLiteral("ArquivoCA = \"%1\"").arg(arquivoCA);
  // Both values go into one arg() call, which replaces the markers in a single pass; a "%1" or
  // "%2" inside a file path is thus not taken for a marker.
  return QStringLiteral(
             "O certificado do servidor %1 não foi verificado pela cadeia de certificação (%2). Informe na "
             "configuração ArquivoCA o arquivo PEM com a cadeia da ICP-Brasil que assina os servidores da SEFAZ.")
      .arg(servidor, origem);
}

// Posts the envelope and returns the reply as text, or throws with both codes and the reason.
QString TDFeOpenSSL::Enviar(const QString& envelope, const QString& url, const QString& soapAction,
                            const QString& contentType) {
  // Either a PEM key or a token key is enough as client identity; the certificate is loaded here
  // when neither is present.
  if (keyPem_.isEmpty() && !chaveToken_) LerCertificado();
  vd::HttpRequest req;
  req.url = url;
  req.body = envelope.toUtf8();
  const QString ct = contentType.isEmpty() ? QStringLiteral("application/soap+xml") : contentType;
  req.headers = {("Content-Type: " + ct + QStringLiteral("; charset=utf-8")).toUtf8(),
                 ("SOAPAction: \"" + soapAction + u'"').toUtf8()};
  req.clientCertPem = certPem_;
  req.clientKeyPem = keyPem_;
  req.clientKey = chaveToken_;
  req.caFile = ssl_.ArquivoCA;
  req.proxyHost = ssl_.ProxyHost;
  req.proxyPort = ssl_.ProxyPort;
  req.proxyUser = ssl_.ProxyUser;
  req.proxyPass = ssl_.ProxyPass;
  req.timeoutMs = ssl_.TimeOut;
  // No SEFAZ reply comes near this (a distribution reply carries at most 50 compressed documents);
  // a larger one is refused before it is held in memory.
  req.maxResponseBytes = kTamanhoMaximoResposta;
  const vd::HttpResponse resp = vd::HttpClient().send(req);
  // Both codes are stored before the reply is judged, so CodigoHTTP and CodigoErroInterno still
  // answer after this method throws.
  codigoHTTP_ = int(resp.httpCode);
  codigoErroInterno_ = resp.errorCode;
  // Success is an HTTP 200 with a body that reads as XML; anything else is reported with both codes.
  QString motivo = resp.errorText;
  bool ok = resp.transferred && resp.httpCode == 200;
  if (ok && resp.body.trimmed().isEmpty()) {
    ok = false;
    motivo = QStringLiteral("Resposta vazia");
  }
  // The reply is UTF-8; one that is not (an older service answering in its own code page) is read
  // in the program's code page, so its accents survive instead of being lost or refusing the reply.
  QString texto;
  if (ok) {
    // Stateless makes a sequence cut off at the end of the body count as an error instead of being
    // held for a next call. An accent sent as one byte, such as E7 before an ASCII letter, is also
    // an error and leads to the code page reading.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The declaration sits at the start, so 100 bytes are looked at, in lower case so that
    // "ISO-8859-1" matches as well. A body that declares one of these encodings is not tried as
    // UTF-8 first.
    const QByteArray inicio = resp.body.left(100).toLower();
    const bool declarada8bits = inicio.startsWith("<?xml") && (inicio.contains("encoding=\"iso-8859-1\"") ||
                                                               inicio.contains("encoding=\"windows-1252\""));
    texto = declarada8bits ? QString() : utf8.decode(resp.body);
    if (declarada8bits || utf8.hasError()) texto = vd::cp1252::decode(resp.body);
    // Parsed just to learn whether the reply is XML; the tree is freed at the end of this block
    // and the caller gets the decoded text, declaration included.
    DocGuard d{lerXml(semDeclaracao(texto))};
    if (!d.d) {
      ok = false;
      motivo = QStringLiteral("Resposta não é um XML legível");
    }
  }
  if (!ok) {
    QString msg = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2").arg(codigoErroInterno_).arg(codigoHTTP_);
    if (!motivo.isEmpty()) msg += QStringLiteral("\r\n") + motivo;
    if (resp.peerNotTrusted) msg += QStringLiteral("\r\n") + MensagemCadeiaNaoConfiavel(url, ssl_.ArquivoCA);
    throw EOrbeDFeException(msg);
  }
  return texto;
}

}  // namespace vd::nfe
