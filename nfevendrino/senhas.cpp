/*
 * Turns a password into a marked, encrypted text and back, using OpenSSL's AES-256-GCM. Both
 * directions fetch the key through chave and rely on the same byte layout: nonce, cipher text,
 * tag. Failures while protecting throw, while a value that cannot be opened gives nullopt.
 */
#include "nfevendrino/senhas.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QDir>
#include <memory>
#include <stdexcept>

#include "platform/core/keyfile.h"

namespace nfevendrino {

namespace {

// Written in front of each protected value and used to recognise one, so changing it would make
// stored values read as plain passwords.
const QString kMarca = QStringLiteral("ENC1:");
// These lengths are how DesprotegeSenha cuts the bytes apart, since no lengths are stored;
// changing either makes existing values unreadable.
constexpr int kNonce = 12, kTag = 16;

// The installation's key, made on first use with the owner's rights only.
QByteArray chave(const QString& pasta, bool cria) {
  // Key file errors become std::runtime_error with a text for the user, a damaged file being told
  // apart from the rest.
  try {
    return vd::readKeyFile(QDir(pasta).filePath(QStringLiteral("Vendrino.key")), cria);
  } catch (const vd::KeyFileError& e) {
    if (e.reason == vd::KeyFileError::Reason::Damaged)
      throw std::runtime_error("A chave de senhas da instalação está danificada.");
    throw std::runtime_error("Não foi possível criar a chave de senhas da instalação.");
  }
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

bool SenhaProtegida(const QString& valor) {
  return valor.startsWith(kMarca);
}

QString ProtegeSenha(const QString& pasta, const QString& senha) {
  const QByteArray k = chave(pasta, true);
  const QByteArray claro = senha.toUtf8();
  // GCM adds no padding, so the cipher text is as long as the UTF-8 password: 8 bytes give 12 + 8
  // + 16 = 36 bytes, or 48 base64 characters after the mark.
  QByteArray nonce(kNonce, '\0'), cifrado(claro.size(), '\0'), tag(kTag, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonce);
  Ctx c(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int n = 0, fim = 0;
  if (!c ||
      EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(k.data()),
                         reinterpret_cast<const unsigned char*>(nonce.data())) != 1 ||
      EVP_EncryptUpdate(c.get(), reinterpret_cast<unsigned char*>(cifrado.data()), &n,
                        reinterpret_cast<const unsigned char*>(claro.data()), int(claro.size())) != 1 ||
      EVP_EncryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(cifrado.data()) + n, &fim) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) != 1)
    throw std::runtime_error("Não foi possível proteger a senha.");
  return kMarca + QString::fromLatin1((nonce + cifrado + tag).toBase64());
}

// An unmarked value returns before the key is touched. Callers must expect an exception as well as
// nullopt, because chave throws on a damaged key file.
std::optional<QString> DesprotegeSenha(const QString& pasta, const QString& valor) {
  if (!SenhaProtegida(valor)) return valor;
  const QByteArray dados = QByteArray::fromBase64(valor.mid(kMarca.size()).toLatin1());
  // No key is created here, since a new one could not open a value protected earlier.
  const QByteArray k = chave(pasta, false);
  // Exactly 28 bytes is allowed: it is an empty password, with only nonce and tag.
  if (k.isEmpty() || dados.size() < kNonce + kTag) return std::nullopt;
  const QByteArray nonce = dados.left(kNonce), tag = dados.right(kTag);
  const QByteArray cifrado = dados.mid(kNonce, dados.size() - kNonce - kTag);
  QByteArray claro(cifrado.size(), '\0');
  Ctx c(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int n = 0, fim = 0;
  // The tag has to be set before the final call, which checks it. Until that succeeds the
  // decrypted bytes are unverified, so they are not returned.
  if (!c ||
      EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(k.data()),
                         reinterpret_cast<const unsigned char*>(nonce.data())) != 1 ||
      EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(claro.data()), &n,
                        reinterpret_cast<const unsigned char*>(cifrado.data()), int(cifrado.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, kTag, const_cast<char*>(tag.data())) != 1 ||
      EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(claro.data()) + n, &fim) != 1)
    return std::nullopt;
  return QString::fromUtf8(claro);
}

}  // namespace nfevendrino
