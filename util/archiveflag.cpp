/*
 * Keeps the archived mark as a text stamp, modification time and size, in a user extended
 * attribute. Clearing the flag stores the file's current stamp; testing it compares the stored
 * stamp with a fresh one.
 */
#include "util/archiveflag.h"

#include <sys/xattr.h>

#include <QFile>
#include <QFileInfo>

namespace vd::util {

namespace {

constexpr const char* kAttribute = "user.vendrino.arquivado";

// The modification time and size the file had when it was archived.
QByteArray stampOf(const QString& path) {
  const QFileInfo fi(path);
  return QByteArray::number(fi.lastModified().toMSecsSinceEpoch()) + ':' + QByteArray::number(fi.size());
}

}  // namespace

bool archiveFlagSet(const QString& path) {
  const QByteArray file = QFile::encodeName(path);
  char value[64] = {};
  // A missing attribute and a value too long for the buffer both fail, and so count as changed.
  const ssize_t n = ::getxattr(file.constData(), kAttribute, value, sizeof value - 1);
  return n <= 0 || QByteArray(value, int(n)) != stampOf(path);
}

bool clearArchiveFlag(const QString& path) {
  const QByteArray file = QFile::encodeName(path);
  const QByteArray stamp = stampOf(path);
  return ::setxattr(file.constData(), kAttribute, stamp.constData(), size_t(stamp.size()), 0) == 0;
}

}  // namespace vd::util
