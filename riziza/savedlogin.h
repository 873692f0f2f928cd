#pragma once
// "LOGRIZIZA.TXT": the last successful login of the workstation, for the start without login. The
// "SENHA=" line holds a verifier, not the password: a keyed hash over the user and the password as
// LOG keeps it, with a key of this installation kept owner-only beside the file. A password changed
// in the back office no longer matches the verifier.
#include <QString>
#include <optional>

namespace riziza {

struct SavedLogin {
  QString representante;  // 4 characters
  QString usuario;
  QString senha;  // the verifier text
};

class SavedLoginFile {
 public:
  // Both files in the given folder (the program folder).
  explicit SavedLoginFile(QString folder);
  QString path() const;
  bool exists() const;
  // Writes the three lines, owner-only. Throws std::runtime_error when the folder cannot be written.
  void write(const QString& representante, const QString& usuario, const QString& logSenhaArmazenada);
  // Reads the lines by their keys (the later of two equal keys wins; a missing key stays blank).
  std::optional<SavedLogin> read() const;
  // True when the saved verifier matches the user and the password LOG keeps now.
  bool confere(const SavedLogin& saved, const QString& logSenhaArmazenada) const;
  QString verificador(const QString& usuario, const QString& logSenhaArmazenada) const;

 private:
  QByteArray key() const;  // created on first use
  QString folder_;
};

}  // namespace riziza
