#pragma once
// Certificates and private keys on PKCS#11 tokens and smart cards. The certificates are read from
// the module itself (public objects, no login); the private key comes from OpenSSL's PKCS#11
// engine, which logs in with the PIN, so signatures and TLS use the key without it ever leaving
// the token.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

struct evp_pkey_st;  // OpenSSL's EVP_PKEY

namespace vd {

struct Pkcs11Certificate {
  QByteArray der;  // the certificate
  QByteArray id;   // CKA_ID, shared by the certificate and its private key
  QString label;
  QString tokenLabel;
  QString tokenSerial;
  // The RFC 7512 URI of the matching private key (token label and serial, id, type=private).
  QString keyUri() const;
};

class Pkcs11Module {
 public:
  // The process's one instance for a module file. The module is loaded on first use and kept until
  // the process ends, as a token's login is. A relative path is refused when used.
  static Pkcs11Module& instance(const QString& modulePath);

  QString path() const { return path_; }
  // Certificates on every token present; false with `error` set when the module cannot be used.
  bool certificates(QList<Pkcs11Certificate>& out, QString& error);
  // The certificate's private key, to be freed with EVP_PKEY_free. With a PIN the token is logged
  // in with it first (unless it already is); without one the token must already be logged in, and
  // nobody is ever prompted. nullptr with `error` holding the engine's reason; `pinRefused` then
  // tells whether the token refused the PIN itself (incorrect, invalid or of a wrong length).
  evp_pkey_st* privateKey(const Pkcs11Certificate& cert, const QByteArray* pin, QString& error,
                          bool* pinRefused = nullptr);
  // How many times a PIN was handed to the token since the process started.
  int logins() const;

  ~Pkcs11Module();
  Pkcs11Module(const Pkcs11Module&) = delete;
  Pkcs11Module& operator=(const Pkcs11Module&) = delete;

 private:
  explicit Pkcs11Module(QString path);
  struct State;
  QString path_;
  std::unique_ptr<State> d_;
};

}  // namespace vd
