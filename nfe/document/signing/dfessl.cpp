/*
 * Holds the settings for signing and transmission and passes the work to a back-end chosen by
 * SetSSLLib. The back-end keeps a reference to the facade and reads its settings from there, so a
 * setter that changes the certificate's source or password also releases what the back-end had
 * loaded. The base back-end is the fallback: its certificate queries give empty values, while
 * signing, sending, validating and selecting throw. Around signing the facade also restores the
 * XML declaration of the input, and before validating it checks that the schema file exists.
 */
#include "nfe/document/signing/dfessl.h"

#include <QFile>

#include "nfe/document/signing/dfeopenssl.h"
#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/dfeutil.h"
#include "platform/core/clock.h"

namespace vd::nfe {

// XOR with the repeated key is its own inverse, so the same call scrambles and restores: '1'
// (0x31) with key '0' (0x30) gives 0x01, and 0x01 with 0x30 gives 0x31 again.
QString SenhaEmbaralhada::Embaralhar(const QString& s, const QString& key) {
  if (key.isEmpty()) return s;
  QString r = s;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const QChar k = key[i % key.size()];
    // A character equal to its key character is left alone, since XOR would turn it into a zero
    // character; on the way back it again equals the key and stays.
    if (r[i] != k) r[i] = QChar(char16_t(r[i].unicode() ^ k.unicode()));
  }
  return r;
}

void SenhaEmbaralhada::Definir(const QString& plain) {
  // The value must be scrambled with the key stored beside it, so both are replaced together. The
  // key has nine digits and repeats for longer values.
  key_ = vd::clock().now().time().toString(QStringLiteral("hhmmsszzz"));
  stored_ = Embaralhar(plain, key_);
}

QString SenhaEmbaralhada::Ler() const {
  return Embaralhar(stored_, key_);
}

// ---- TDFeSSLClass ------------------------------------------------------------------------------

QString TDFeSSLClass::ModeloAssinatura(const QString& uri, bool comX509) {
  // The elements left empty are the places for the digest, the signature and the certificate.
  QString s = QStringLiteral(
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />");
  // An empty uri gives URI="", which in XML-DSig means the whole document; "NFe35" gives "#NFe35",
  // the element with that Id.
  s += QStringLiteral("<Reference URI=\"%1\">").arg(uri.isEmpty() ? QString() : u'#' + uri);
  // The enveloped-signature transform leaves the Signature element out of the digest; without it,
  // filling in the signature would change the very content that was digested.
  s += QStringLiteral(
      "<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
      "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo>");
  if (comX509) s += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
  s += QStringLiteral("</KeyInfo></Signature>");
  return s;
}

QString TDFeSSLClass::Assinar(const QString&, const QString&, const QString&) {
  // ClassName() is virtual, so the message names the back-end in use, even when the call lands in
  // this base version.
  throw EOrbeDFeException(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

QString TDFeSSLClass::Enviar(const QString&, const QString&, const QString&, const QString&) {
  throw EOrbeDFeException(ClassName() + QStringLiteral(".Enviar não implementado"));
}

static QString naoSuportado(const char* op, const QString& cls) {
  return u'"' + QString::fromLatin1(op) + QStringLiteral("\" não suportado em: ") + cls;
}

bool TDFeSSLClass::Validar(const QString&, const QString&, QString&) {
  throw EOrbeDFeException(naoSuportado("Validar", ClassName()));
}

bool TDFeSSLClass::ValidarAssinatura(const QString&, QString&) {
  throw EOrbeDFeException(naoSuportado("ValidarAssinatura", ClassName()));
}

QString TDFeSSLClass::SelecionarCertificado() {
  throw EOrbeDFeException(naoSuportado("SelecionarCertificado", ClassName()));
}

// ---- TDFeSSL -----------------------------------------------------------------------------------

TDFeSSL::TDFeSSL() {
  Limpar();
}

TDFeSSL::~TDFeSSL() {
  // Done here, while the facade's settings still exist for the back-end to refer to.
  if (backend_) backend_->LiberarCertificado();
}

void TDFeSSL::Limpar() {
  arquivoPFX_.clear();
  dadosPFX_.clear();
  NamespaceLayout.clear();
  numeroSerie_.clear();
  senha_ = SenhaEmbaralhada();
  ProxyHost.clear();
  ProxyPass.clear();
  ProxyPort.clear();
  ProxyUser.clear();
  sslLib_ = libNone;
  TimeOut = 5000;
  // The constructor calls this method too, before any back-end exists. ArquivoCA,
  // PastaCertificados and ModuloPKCS11 are not reset and keep their values.
  if (backend_) backend_->LiberarCertificado();
  backend_ = std::make_unique<TDFeSSLClass>(*this);
}

void TDFeSSL::SetArquivoPFX(const QString& v) {
  if (v == arquivoPFX_) return;
  arquivoPFX_ = v;
  // Bytes given earlier belong to the previous source and must not outlive it.
  dadosPFX_.clear();
  backend_->LiberarCertificado();
}

void TDFeSSL::SetDadosPFX(const QByteArray& v) {
  if (v == dadosPFX_) return;
  dadosPFX_ = v;
  backend_->LiberarCertificado();
}

void TDFeSSL::SetNumeroSerie(const QString& v) {
  // The comparison is with the stored form, without blanks and in upper case: repeating "8A02"
  // does nothing, while "8a 02" stores the same value but releases the certificate.
  if (v == numeroSerie_) return;
  QString s = v;
  s.remove(u' ');
  numeroSerie_ = s.toUpper().trimmed();
  backend_->LiberarCertificado();
}

void TDFeSSL::SetSenha(const QString& v) {
  // The candidate is scrambled with the current key and compared in that form, so the stored
  // password is not restored for the test. An unchanged password keeps the certificate loaded.
  if (!senha_.Vazia() && senha_.Igual(v)) return;
  if (senha_.Vazia() && v.isEmpty()) return;
  senha_.Definir(v);
  backend_->LiberarCertificado();
}

void TDFeSSL::SetSSLLib(TSSLLib v) {
  if (v == sslLib_ && backend_) return;
  // The old back-end lets go of its certificate before it is destroyed; the new one starts with
  // none loaded.
  if (backend_) backend_->LiberarCertificado();
  switch (v) {
    case libOpenSSL:
      backend_ = std::make_unique<TDFeOpenSSL>(*this);
      break;
    case libCapicom:
    case libCapicomDelphiSoap:
      backend_ = std::make_unique<TDFeRepositorio>(*this);
      break;
    default:
      backend_ = std::make_unique<TDFeSSLClass>(*this);
      break;
  }
  sslLib_ = v;
}

namespace {
// A declaration is only ever the head of a text: "?>" inside a field's text is content, never the
// end of a declaration.
qsizetype fimDaDeclaracao(const QString& xml) {
  // Returns the position just after "?>", counting blanks before the declaration: 21 for <?xml
  // version="1.0"?> at the start. Without a complete declaration at the head it returns -1.
  const QStringView t(xml);
  qsizetype i = 0;
  while (i < t.size() && t[i].isSpace()) ++i;
  if (!t.mid(i).startsWith(QLatin1String("<?xml"))) return -1;
  const qsizetype p = t.indexOf(QLatin1String("?>"), i);
  return p < 0 ? -1 : p + 2;
}
}  // namespace

QString TDFeSSL::Assinar(const QString& xml, const QString& docElement, const QString& infElement) {
  // The input's declaration is taken before signing because the back-end may drop or rewrite it;
  // afterwards it is put in front or replaces the one found.
  const qsizetype fimEntrada = fimDaDeclaracao(xml);
  const QString declaracao = fimEntrada < 0 ? QString() : xml.left(fimEntrada);
  QString r = backend_->Assinar(xml, docElement, infElement);
  if (!declaracao.isEmpty()) {
    const qsizetype p = fimDaDeclaracao(r);
    if (p < 0)
      r = declaracao + r;
    else if (QStringView(r).left(p) != declaracao)
      r.replace(0, p, declaracao);
  }
  static constexpr QLatin1StringView kSemCodificacao("<?xml version=\"1.0\"?>");
  // Searches only the head, the length of the input's declaration plus one bare declaration, so
  // the same text further down is untouched. A bare declaration is removed even if it came from
  // the input.
  const qsizetype bare = QStringView(r).left(declaracao.size() + kSemCodificacao.size()).indexOf(kSemCodificacao);
  if (bare >= 0) r.remove(bare, kSemCodificacao.size());
  return r;
}

QString TDFeSSL::Enviar(const QString& envelope, const QString& url, const QString& soapAction,
                        const QString& contentType) {
  return backend_->Enviar(envelope, url, soapAction, contentType);
}

bool TDFeSSL::Validar(const QString& xml, const QString& arqSchema, QString& msgErro) {
  msgErro.clear();
  // Checked here, so a back-end's Validar receives the path of a file that existed a moment
  // before.
  if (arqSchema.isEmpty()) throw EOrbeDFeException(QStringLiteral("Arquivo de Schema não especificado"));
  if (!QFile::exists(arqSchema))
    throw EOrbeDFeException(QStringLiteral("Arquivo \r\n%1\r\nNão encontrado").arg(arqSchema));
  return backend_->Validar(xml, arqSchema, msgErro);
}

QString TDFeSSL::SelecionarCertificado() {
  const QString serie = backend_->SelecionarCertificado();
  // TDFeRepositorio has already loaded the choice by now; its LerCertificado then returns early
  // when the serial still matches.
  if (!serie.isEmpty()) backend_->LerCertificado();
  return serie;
}

}  // namespace vd::nfe
