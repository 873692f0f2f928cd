#pragma once
// Back-end on OpenSSL, xmlsec and libxml2: PKCS#12 certificates, XML-DSig signing, XSD validation
// and the HTTPS post with the certificate as TLS client identity.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "nfe/document/signing/dfessl.h"

struct evp_pkey_st;  // OpenSSL's EVP_PKEY
struct _xmlSecKey;   // xmlsec's key
struct _xmlDoc;      // libxml2's document

namespace vd::nfe {

struct InfoCertificado {
  QString serie;    // upper-case hex, two digits per byte
  QString titular;  // "C=BR, O=..., CN=..."
  QString cnpj;
  QDateTime vencimento;
  QString arquivo;  // where it is kept (certificate store entries)
  // Certificates on a hardware token: the token's label and serial number and the id its key
  // shares with the certificate.
  bool emHardware = false;
  QString token{}, serieToken{};
  QByteArray idChave{};
};

inline constexpr qint64 kTamanhoMaximoResposta = 16ll * 1024 * 1024;

// Why a server's certificate did not verify: which server, which setting holds the chain.
QString MensagemCadeiaNaoConfiavel(const QString& url, const QString& arquivoCA);

// The data of a PEM certificate; serie empty when the text holds none.
InfoCertificado InfoDoCertificadoPem(const QByteArray& pem);

class TDFeOpenSSL : public TDFeSSLClass {
 public:
  explicit TDFeOpenSSL(TDFeSSL& ssl) : TDFeSSLClass(ssl) {}
  ~TDFeOpenSSL() override;
  QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }

  QDateTime DataVencimentoCertificado() override;
  QString SerieCertificado() override;
  QString TitularCertificado() override;
  QString CNPJCertificado() override;
  int CodigoHTTP() override { return codigoHTTP_; }
  int CodigoErroInterno() override { return codigoErroInterno_; }
  // False while no certificate is loaded.
  bool CertificadoEmHardware() override { return chaveToken_ != nullptr; }
  QString Assinar(const QString& xml, const QString& docElement, const QString& infElement) override;
  QString Enviar(const QString& envelope, const QString& url, const QString& soapAction,
                 const QString& contentType) override;
  bool Validar(const QString& xml, const QString& arqSchema, QString& msgErro) override;
  bool ValidarAssinatura(const QString& xml, QString& msgErro) override;
  void LerCertificado() override;
  void LiberarCertificado() override;

  // Once per process: libxml2 without network, DTD loading or entity substitution; xmlsec on
  // OpenSSL with Base64 written without line breaks; OpenSSL's legacy provider for old PKCS#12.
  static void IniciarXmlSec();

 protected:
  bool LerDadosPFX(const QByteArray& pfx);
  // Takes the certificate and the (unencrypted) key in PEM and reads the certificate's data.
  void DefinirMaterial(const QByteArray& certPem, const QByteArray& keyPem);
  // Takes a key that stays on a hardware token (the reference passes to the back-end), used
  // instead of a PEM key for signing and for the TLS client identity.
  void DefinirChaveToken(evp_pkey_st* chave);

  QByteArray certPem_, keyPem_;
  evp_pkey_st* chaveToken_ = nullptr;
  QString cnpj_, serie_, titular_;
  QDateTime vencimento_;
  int codigoHTTP_ = 0;
  int codigoErroInterno_ = 0;

 private:
  // The key and certificate decoded once from their PEM texts, for every document signed with them.
  _xmlSecKey* ChaveParaAssinar();
  // The tree of the last document signed and the text it was returned as: validating that same text
  // checks the tree instead of parsing the text again.
  void GuardarAssinado(_xmlDoc* doc, const QString& texto);
  _xmlSecKey* chaveCarregada_ = nullptr;
  _xmlDoc* docAssinado_ = nullptr;
  QString textoAssinado_;
};

}  // namespace vd::nfe
