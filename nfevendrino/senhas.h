#pragma once
// Passwords the program keeps in its files (the sender's SMTP password of "CONFIGEMAIL.TXT") are stored
// encrypted, never in the clear: AES-256-GCM with a key of the installation, the file "Vendrino.key" in the
// program folder (32 random bytes made on first use, readable and writable by its owner only). A protected value
// reads "ENC1:" + base64 of nonce, cipher text and tag.
#include <QString>
#include <optional>

namespace nfevendrino {

bool SenhaProtegida(const QString& valor);
// The protected form of a password; throws std::runtime_error when the installation's key cannot be made or read.
QString ProtegeSenha(const QString& pastaPrograma, const QString& senha);
// The password of a stored value. A value without the mark was written in the clear by an older version and is
// the password itself; a protected value that does not decrypt (another installation's key, a damaged value)
// gives nullopt.
std::optional<QString> DesprotegeSenha(const QString& pastaPrograma, const QString& valor);

}  // namespace nfevendrino
