#pragma once
// The user's certificate store: a private folder (mode 0700) holding each certificate in PEM and
// its key encrypted with the certificate's password, plus the certificates of the hardware tokens
// seen through a PKCS#11 module; and the back-end that signs and posts with a certificate of that
// store found by serial number.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "nfe/document/signing/dfeopenssl.h"

namespace vd::nfe {

class RepositorioCertificados {
 public:
  // moduloPKCS11 empty: VENDRINO_PKCS11_MODULO; with neither, no token is searched.
  explicit RepositorioCertificados(QString pasta = QString(), QString moduloPKCS11 = QString());
  // VENDRINO_CERTIFICADOS, else the user's configuration folder + "/vendrino/certificados".
  static QString PastaPadrao();
  static QString ModuloPKCS11Padrao();
  // Blanks out, upper case, a leading "00" dropped: serials compare equal however they were written.
  static QString NormalizarSerie(const QString& serie);

  QString Pasta() const { return pasta_; }
  QString ModuloPKCS11() const { return modulo_; }
  // The file entries, then the certificates of the tokens present.
  QList<InfoCertificado> Listar() const;
  // Why the tokens could not be searched by the last Listar / Encontrar; empty when they were.
  QString ErroToken() const { return erroToken_; }
  std::optional<InfoCertificado> Encontrar(const QString& serie) const;
  // Keeps the certificate of a PKCS#12 file; the key is stored encrypted with the same password.
  InfoCertificado ImportarPFX(const QByteArray& pfx, const QString& senha);
  bool Remover(const QString& serie);
  // The entry's certificate and unencrypted key in PEM; throws EOrbeDFeException.
  QByteArray LerCertificadoPem(const InfoCertificado& info) const;
  QByteArray LerChavePem(const InfoCertificado& info, const QString& senha) const;

 private:
  void Preparar() const;
  QList<InfoCertificado> ListarTokens() const;
  QString pasta_;
  QString modulo_;
  mutable QString erroToken_;
};

class TDFeRepositorio : public TDFeOpenSSL {
 public:
  using Seletor = std::function<QString(const QList<InfoCertificado>&)>;

  explicit TDFeRepositorio(TDFeSSL& ssl) : TDFeOpenSSL(ssl) {}
  QString ClassName() const override { return QStringLiteral("TDFeRepositorio"); }
  void LerCertificado() override;
  QString SelecionarCertificado() override;

  // How the user picks a certificate: the issuing program registers its selection dialog here
  // (nfe/ui); without one the choice is empty. Tests replace it.
  static Seletor& SeletorCertificado();
  // How many times a PIN was given to a token in this process: once per certificate serial number
  // (for tests).
  static int PINsInformados();

 private:
  RepositorioCertificados Repositorio() const {
    return RepositorioCertificados(ssl_.PastaCertificados, ssl_.ModuloPKCS11);
  }
  void LerCertificadoToken(const InfoCertificado& info);
};

}  // namespace vd::nfe
