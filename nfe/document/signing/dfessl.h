#pragma once
// The one entry point of the document layer for signing, schema validation, posting to the tax
// authority and reading the certificate's data; the work is done by an exchangeable back-end.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace vd::nfe {

enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap };

// A secret kept XOR-scrambled with a key taken from the time of day ("hhnnsszzz"), so that it
// never sits in memory in plain form.
class SenhaEmbaralhada {
 public:
  void Definir(const QString& plain);  // new key, value stored scrambled
  QString Ler() const;                 // the plain value
  bool Igual(const QString& plain) const { return Embaralhar(plain, key_) == stored_; }
  bool Vazia() const { return stored_.isEmpty(); }
  static QString Embaralhar(const QString& s, const QString& key);

 private:
  QString key_;
  QString stored_;
};

class TDFeSSL;

class TDFeSSLClass {
 public:
  explicit TDFeSSLClass(TDFeSSL& ssl) : ssl_(ssl) {}
  virtual ~TDFeSSLClass() = default;
  virtual QString ClassName() const { return QStringLiteral("TDFeSSLClass"); }

  virtual QDateTime DataVencimentoCertificado() { return {}; }
  virtual QString SerieCertificado() { return {}; }
  virtual QString TitularCertificado() { return {}; }
  virtual QString CNPJCertificado() { return {}; }
  virtual int CodigoHTTP() { return 0; }
  virtual int CodigoErroInterno() { return 0; }
  virtual bool CertificadoEmHardware() { return false; }
  virtual QString ModeloAssinatura(const QString& uri, bool comX509);
  virtual QString Assinar(const QString& xml, const QString& docElement, const QString& infElement);
  virtual QString Enviar(const QString& envelope, const QString& url, const QString& soapAction,
                         const QString& contentType);
  virtual bool Validar(const QString& xml, const QString& arqSchema, QString& msgErro);
  virtual bool ValidarAssinatura(const QString& xml, QString& msgErro);
  virtual void LerCertificado() {}
  virtual void LiberarCertificado() {}
  virtual QString SelecionarCertificado();

  bool CertificadoLido() const { return certificadoLido_; }

 protected:
  TDFeSSL& ssl_;
  bool certificadoLido_ = false;
};

class TDFeSSL {
 public:
  TDFeSSL();
  ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  void Limpar();

  QString ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const QString& v);
  QByteArray DadosPFX() const { return dadosPFX_; }
  void SetDadosPFX(const QByteArray& v);
  QString NamespaceLayout;
  QString NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const QString& v);
  void SetSenha(const QString& v);
  QString LerSenha() const { return senha_.Ler(); }
  QString ProxyHost, ProxyPass, ProxyPort, ProxyUser;
  TSSLLib SSLLib() const { return sslLib_; }
  void SetSSLLib(TSSLLib v);
  int TimeOut = 5000;
  // Trusted roots for the tax authority's servers (may hold the ICP-Brasil chain); empty uses the
  // system's store.
  QString ArquivoCA;
  // The per-user certificate store of the store back-end; empty uses the default folder.
  QString PastaCertificados;
  // Absolute path of the PKCS#11 module of the user's hardware tokens and smart cards, whose
  // certificates the store back-end also finds by serial number; empty uses the environment's
  // VENDRINO_PKCS11_MODULO, and without either no token is searched.
  QString ModuloPKCS11;

  TDFeSSLClass& Backend() { return *backend_; }

  QString Assinar(const QString& xml, const QString& docElement, const QString& infElement);
  QString Enviar(const QString& envelope, const QString& url, const QString& soapAction,
                 const QString& contentType = QString());
  bool Validar(const QString& xml, const QString& arqSchema, QString& msgErro);
  bool ValidarAssinatura(const QString& xml, QString& msgErro) { return backend_->ValidarAssinatura(xml, msgErro); }
  QString SelecionarCertificado();
  QDateTime DataVencimentoCertificado() { return backend_->DataVencimentoCertificado(); }
  QString CNPJCertificado() { return backend_->CNPJCertificado(); }
  QString SerieCertificado() { return backend_->SerieCertificado(); }
  QString TitularCertificado() { return backend_->TitularCertificado(); }
  int CodigoHTTP() { return backend_->CodigoHTTP(); }
  int CodigoErroInterno() { return backend_->CodigoErroInterno(); }
  void LerCertificado() { backend_->LerCertificado(); }
  void LiberarCertificado() { backend_->LiberarCertificado(); }

 private:
  QString arquivoPFX_;
  QByteArray dadosPFX_;
  QString numeroSerie_;
  SenhaEmbaralhada senha_;
  TSSLLib sslLib_ = libNone;
  std::unique_ptr<TDFeSSLClass> backend_;
};

}  // namespace vd::nfe
