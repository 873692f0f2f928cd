/*
 * Loads a fixed-size random key from a file, making the file first if asked. A file that cannot be
 * opened leads on to creation, while one of the wrong size throws before anything is written.
 */
#include "platform/core/keyfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <optional>

namespace vd {

namespace {

std::optional<QByteArray> existing(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray k = f.readAll();
  if (k.size() != kKeyFileSize) throw KeyFileError(KeyFileError::Reason::Damaged, "damaged key file");
  return k;
}

}  // namespace

QByteArray readKeyFile(const QString& file, bool create) {
  if (auto k = existing(file)) return *k;
  if (!create) return {};
  QByteArray k(kKeyFileSize, '\0');
  // fillRange counts 32-bit words, so the key size has to stay a multiple of four.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(k.data()), kKeyFileSize / 4);
  const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) {
      if (auto other = existing(file)) return *other;
    }
    throw KeyFileError(KeyFileError::Reason::NotCreated, "key file not created");
  }
  const bool ok = ::write(fd, k.constData(), size_t(k.size())) == k.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    // A partly written file left here would count as damaged on the next call.
    QFile::remove(file);
    throw KeyFileError(KeyFileError::Reason::NotCreated, "key file not written");
  }
  return k;
}

}  // namespace vd
