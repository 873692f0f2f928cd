// Whether a folder lies on a network filesystem: the local engine's file locks are not reliable there.
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/data/connection.h"

namespace vd {

namespace {

// The mount table writes a blank and similar characters in a path as a backslash and three octal
// digits. "/mnt/my\040disk" becomes "/mnt/my disk": 040 octal is 32, the space. A backslash not
// followed by three digits is copied unchanged.
QString unescapeMount(const QString& s) {
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == u'\\' && i + 3 < s.size() && s[i + 1].isDigit() && s[i + 2].isDigit() && s[i + 3].isDigit()) {
      out += QChar(s.mid(i + 1, 3).toInt(nullptr, 8));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool isNetworkType(const QString& type) {
  static const QSet<QString> types = {
      QStringLiteral("nfs"),         QStringLiteral("nfs4"),          QStringLiteral("cifs"),
      QStringLiteral("smbfs"),       QStringLiteral("smb3"),          QStringLiteral("ncpfs"),
      QStringLiteral("afs"),         QStringLiteral("coda"),          QStringLiteral("9p"),
      QStringLiteral("ceph"),        QStringLiteral("glusterfs"),     QStringLiteral("lustre"),
      QStringLiteral("gfs2"),        QStringLiteral("ocfs2"),         QStringLiteral("davfs"),
      QStringLiteral("fuse.sshfs"),  QStringLiteral("fuse.davfs2"),   QStringLiteral("fuse.glusterfs"),
      QStringLiteral("fuse.cephfs"), QStringLiteral("fuse.smbnetfs"), QStringLiteral("fuse.rclone")};
  return types.contains(type);
}

}  // namespace

// The longest mount point containing the path decides. With "/" on ext4 and "/srv" on nfs,
// "/srv/a.db" counts as network and "/home/a.db" does not. Without a match the type stays empty,
// which is not in the set, so the answer is false.
bool isOnNetworkFilesystem(const QString& path, const QString& mountTable) {
  QFileInfo fi(path);
  // The canonical path resolves symbolic links but is empty when the file does not exist yet.
  QString p = fi.canonicalFilePath();
  if (p.isEmpty()) p = fi.absoluteFilePath();
  QString bestType;
  int bestLen = -1;
  for (const QString& line : mountTable.split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 3) continue;
    const QString mp = unescapeMount(parts[1]);
    // The added slash keeps "/data2" from counting as inside "/data"; the root is tested apart
    // because "//" would match nothing.
    const bool inside = mp == QLatin1String("/") || p == mp || p.startsWith(mp + u'/');
    if (inside && mp.size() >= bestLen) {  // later lines over the same point win, as the kernel stacks them
      bestLen = int(mp.size());
      bestType = parts[2];
    }
  }
  return isNetworkType(bestType);
}

// Answers false when the mount table cannot be read.
bool isOnNetworkFilesystem(const QString& path) {
  QFile f(QStringLiteral("/proc/self/mounts"));
  if (!f.open(QIODevice::ReadOnly)) return false;
  return isOnNetworkFilesystem(path, QString::fromUtf8(f.readAll()));
}

}  // namespace vd
