/*
 * Stores the workstation's last login as three text lines and later checks it against the password
 * now on record. write() and confere() both go through verificador(), which takes its key from
 * key(), so they agree only while the key file stays the same.
 */
#include "riziza/savedlogin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "shared/acesso.h"

namespace riziza {

namespace {
const QString kArquivo = QStringLiteral("LOGRIZIZA.TXT");
const QString kChave = QStringLiteral("LOGRIZIZA.KEY");
}  // namespace

SavedLoginFile::SavedLoginFile(QString folder) : folder_(std::move(folder)) {}

QString SavedLoginFile::path() const {
  return QDir(folder_).filePath(kArquivo);
}

bool SavedLoginFile::exists() const {
  return QFile::exists(path());
}

// The key is kept as hex, 64 characters for 32 bytes. A missing, unreadable or shorter one is
// replaced by a new random key, after which verifiers written earlier no longer match.
QByteArray SavedLoginFile::key() const {
  const QString keyPath = QDir(folder_).filePath(kChave);
  QFile f(keyPath);
  if (f.open(QIODevice::ReadOnly)) {
    const QByteArray k = QByteArray::fromHex(f.readAll().trimmed());
    if (k.size() >= 32) return k;
  }
  QByteArray k(32, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(k.data()), k.size() / 4);
  vd::writeFileAtomic(keyPath, k.toHex(), vd::FileAccess::Owner);
  return k;
}

// The user is trimmed and upper-cased, so "ana " and "ANA" give the same verifier; the password
// text is taken exactly. The line break keeps the two apart: "AB" with "C" differs from "A" with
// "BC".
QString SavedLoginFile::verificador(const QString& usuario, const QString& logSenhaArmazenada) const {
  QByteArray msg = vd::cp1252::encode(usuario.trimmed().toUpper());
  msg += '\n';
  msg += vd::cp1252::encode(logSenhaArmazenada);
  return QString::fromLatin1(QMessageAuthenticationCode::hash(msg, key(), QCryptographicHash::Sha256).toHex());
}

void SavedLoginFile::write(const QString& representante, const QString& usuario, const QString& logSenhaArmazenada) {
  const QString text = QStringLiteral("REPRESENTANTE=") + representante + QStringLiteral("\r\nUSUARIO=") + usuario +
                       QStringLiteral("\r\nSENHA=") + verificador(usuario, logSenhaArmazenada) + QStringLiteral("\r\n");
  vd::writeFileAtomic(path(), vd::cp1252::encode(text), vd::FileAccess::Owner);
}

std::optional<SavedLogin> SavedLoginFile::read() const {
  QFile f(path());
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  SavedLogin s;
  // Lines end in CR LF: the split takes the LF and the chop below the CR, which would otherwise
  // stay in the values.
  for (QString line : vd::cp1252::decode(f.readAll()).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.startsWith(QLatin1String("REPRESENTANTE=")))
      s.representante = line.mid(14, 4);
    else if (line.startsWith(QLatin1String("USUARIO=")))
      s.usuario = line.mid(8);
    else if (line.startsWith(QLatin1String("SENHA=")))
      s.senha = line.mid(6);
  }
  return s;
}

bool SavedLoginFile::confere(const SavedLogin& saved, const QString& logSenhaArmazenada) const {
  // Tested before verificador(), so a blank password never matches and no key file is created for
  // it.
  if (logSenhaArmazenada.isEmpty() || saved.senha.isEmpty()) return false;
  return ::funcoes::TextosIguais(saved.senha, verificador(saved.usuario, logSenhaArmazenada));
}

}  // namespace riziza
