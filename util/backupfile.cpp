/*
 * Writes and reads a backup archive: a header with title, byte total and entry count, then for
 * each file a name record, a packed time and one or more segments of length-prefixed compressed
 * blocks, and a zero length as the end mark. backup() writes through PartWriter and, when a part
 * fills before its file ends, closes it with a NEXT:DISK record and goes on in the next part.
 * restore() reads the same sequence through PartReader and follows that record. Both watch
 * continue_, which the callbacks and cancel() turn off, and turn exceptions into error_
 * themselves.
 */
#include "util/backupfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>
#include <memory>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "util/archiveflag.h"
#include "util/lzrw1kh.h"

namespace vd::util {

namespace {

// The explicit length keeps the closing zero byte, which belongs to the mark: the reader compares
// four bytes.
const QByteArray kSegment("ECS\0", 4);
// Stands where a file name would. restore() tells the two apart by this prefix alone, which works
// because backup() stores absolute paths.
const QByteArray kNextDisk("NEXT:DISK");
constexpr int kMaxName = 4096;  // longer name records are not names: the archive is damaged

struct ArchiveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Low byte first on every machine: 258 becomes the bytes 02 01 00 00.
QByteArray int32(qint64 v) {
  QByteArray b(4, '\0');
  qToLittleEndian<quint32>(quint32(v), b.data());
  return b;
}

QByteArray text(const QByteArray& bytes) {
  return int32(bytes.size()) + bytes;
}

// ---- writing

class PartWriter {
 public:
  // Opening part 1 here empties an existing archive at once, before the first write.
  PartWriter(const QString& archive, qint64 maxSize) : archive_(archive), maxSize_(maxSize) { open(1); }

  void write(const QByteArray& bytes) {
    if (file_->write(bytes) != bytes.size()) throw ArchiveError("Cannot write to archive");
  }
  qint64 pos() const { return file_->pos(); }
  // Overwrites bytes already written and returns to the end. It fills in a segment's length, known
  // only after its blocks, and reaches only into the part still open.
  void writeAt(qint64 at, const QByteArray& bytes) {
    const qint64 back = file_->pos();
    if (!file_->seek(at) || file_->write(bytes) != bytes.size() || !file_->seek(back))
      throw ArchiveError("Cannot write to archive");
  }
  // A part is full once it comes within 100 bytes of the size per disk.
  bool full() const { return maxSize_ > 0 && file_->pos() >= maxSize_ - 100; }
  int disk() const { return disk_; }
  // Replacing file_ drops the previous part, so close() has to come first for a failed flush to be
  // reported.
  void open(int disk) {
    disk_ = disk;
    file_ = std::make_unique<QFile>(disk == 1 ? archive_ : BackupFile::partName(archive_, disk));
    QDir().mkpath(QFileInfo(*file_).absolutePath());
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) throw ArchiveError("Cannot write to archive");
  }
  // The flush is explicit because QFile::close() returns nothing, and a full disk would otherwise
  // go unnoticed.
  void close() {
    if (file_ && file_->isOpen() && !file_->flush()) throw ArchiveError("Cannot write to archive");
    if (file_) file_->close();
  }

 private:
  QString archive_;
  qint64 maxSize_;
  int disk_ = 1;
  std::unique_ptr<QFile> file_;
};

// The list of the files begun on one disk, "FILE" + the disk in three digits + ".ID" beside the archive.
class DiskList {
 public:
  DiskList(const QString& archive, bool on) : folder_(QFileInfo(archive).absoluteDir()), on_(on) {}
  // Discards the lines of the disk before, so write() must have run for that one.
  void start(int disk, const QDateTime& when) {
    disk_ = disk;
    lines_ = {"DISK:" + QByteArray::number(disk), "DATE:" + when.toString("dd/MM/yyyy").toLatin1(),
              "TIME:" + when.toString("HH:mm:ss").toLatin1()};
  }
  // Short names are padded to 45 characters so that the sizes line up; longer ones are kept whole.
  void add(const QString& name, qint64 size) {
    lines_ << cp1252::encode(name.leftJustified(45)) + ' ' + QByteArray::number(size);
  }
  void write() {
    if (!on_) return;
    QSaveFile f(folder_.filePath(QStringLiteral("FILE%1.ID").arg(disk_, 3, 10, QLatin1Char('0'))));
    if (!f.open(QIODevice::WriteOnly) || f.write(lines_.join("\r\n") + "\r\n") < 0 || !f.commit())
      throw ArchiveError("Cannot write to archive");
  }

 private:
  QDir folder_;
  bool on_;
  int disk_ = 1;
  QByteArrayList lines_;
};

// Keeps the order of the masks and sorts by name within each; a file matching two masks is listed
// twice. Folders are listed too and count in the header, but backup() stores nothing for them.
QFileInfoList listed(const QStringList& masks, bool incremental) {
  QFileInfoList out;
  for (const QString& mask : masks) {
    const QFileInfo m(mask);
    QDir dir(m.absolutePath());
    dir.setNameFilters({m.fileName()});
    dir.setFilter(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : dir.entryInfoList())
      if (!incremental || archiveFlagSet(fi.absoluteFilePath())) out << fi;
  }
  return out;
}

// ---- reading

class PartReader {
 public:
  explicit PartReader(const QString& path) { open(path); }
  void open(const QString& path) {
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::ReadOnly)) throw ArchiveError("Cannot read archive");
  }
  // A short read throws, so a truncated archive cannot pass off part of a record as whole.
  QByteArray read(qint64 n) {
    if (n < 0) throw ArchiveError("Cannot read archive");
    QByteArray b = file_->read(n);
    if (b.size() != n) throw ArchiveError("Cannot read archive");
    return b;
  }
  // Signed, so a damaged length with its top bit set arrives negative, which read() refuses.
  qint64 int32() { return qFromLittleEndian<qint32>(read(4).constData()); }
  void close() { file_->close(); }

 private:
  std::unique_ptr<QFile> file_;
};

// Strictly older, so an equal time keeps the present file. Archived times are cut to even seconds:
// an unchanged file saved at 10:00:01 is compared with 10:00:00 and rightly does not count as
// older.
bool olderThan(const QString& target, const QDateTime& archived) {
  return QFileInfo(target).lastModified() < archived;
}

// True when `path` lies below `folder`, written either as given or with its links resolved.
bool inside(const QString& folder, const QString& path) {
  // The path is cleaned as text only, its links unresolved, which is why restore() checks the
  // folder again once it is made. The slash added below keeps "/data2/x" from passing as inside
  // "/data".
  const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  for (const QString& f :
       {QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), QFileInfo(folder).canonicalFilePath()})
    if (!f.isEmpty() && p.startsWith(f + QLatin1Char('/')) && p.size() > f.size() + 1) return true;
  return false;
}

}  // namespace

// "/b/dados.arc" with disk 2 gives "/b/dados.002". A name with nothing before its only dot is kept
// whole, so ".arc" gives ".arc.002".
QString BackupFile::partName(const QString& archive, int disk) {
  const QFileInfo fi(archive);
  const QString base = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
  return fi.dir().filePath(base + QStringLiteral(".%1").arg(disk, 3, 10, QLatin1Char('0')));
}

// Date in the upper 16 bits, time in the lower. 15/12/2026 10:20:31 gives 46 << 9 | 12 << 5 | 15 =
// 23951 and 10 << 11 | 20 << 5 | 15 = 21135; the 31 seconds come back as 30. Dates before 1980,
// and invalid ones, become midnight of 01/01/1980.
quint32 BackupFile::packedDateTime(const QDateTime& t) {
  const QDate d = t.date();
  const QTime tm = t.time();
  if (d.year() < 1980) return (1 << 5 | 1) << 16;
  const quint32 date = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
  const quint32 time = quint32(tm.hour() << 11 | tm.minute() << 5 | tm.second() / 2);
  return date << 16 | time;
}

// Each half is checked by itself: an impossible date becomes 01/01/1980 and an impossible hour
// midnight, while the other half is kept.
QDateTime BackupFile::fromPacked(quint32 packed) {
  const quint32 date = packed >> 16, time = packed & 0xFFFF;
  const QDate d(int(1980 + (date >> 9)), int((date >> 5) & 0x0F), int(date & 0x1F));
  const QTime tm(int(time >> 11), int((time >> 5) & 0x3F), int((time & 0x1F) * 2));
  return QDateTime(d.isValid() ? d : QDate(1980, 1, 1), tm.isValid() ? tm : QTime(0, 0));
}

bool BackupFile::backup(const QStringList& masks, const QString& archive) {
  continue_ = true;
  error_.clear();
  const QFileInfoList files = listed(masks, backupMode_ == BackupMode::Incremental);
  filesListed_ = int(files.size());
  QStringList archived;
  qint64 total = 0, done = 0;
  for (const QFileInfo& f : files)
    if (f.isFile()) total += f.size();
  // Percentages count uncompressed bytes. A handler answering false only turns continue_ off; the
  // loops below notice it and stop.
  auto progress = [&](const QString& name) {
    const int percent = total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : 0;
    if (onProgress && !onProgress(name, percent)) continue_ = false;
  };
  progress(QString());
  bool ok = false;
  try {
    PartWriter out(archive, maxSize);
    DiskList disks(archive, saveFileId);
    disks.start(1, QDateTime::currentDateTime());
    // The total counts the bytes of files only, while the entry count includes listed folders.
    out.write(text(cp1252::encode(backupTitle)) + int32(total) + int32(files.size()));
    for (const QFileInfo& fi : files) {
      if (!continue_) break;
      if (!fi.isFile()) continue;
      QFile in(fi.absoluteFilePath());
      if (!in.open(QIODevice::ReadOnly)) throw ArchiveError("Cannot read file");
      const QString name = fi.absoluteFilePath().trimmed();
      disks.add(name, fi.size());
      out.write(text(cp1252::encode(name)) + int32(packedDateTime(fi.lastModified())));
      bool more = true;
      while (more && continue_) {
        out.write(kSegment);
        const qint64 lengthAt = out.pos();
        // Placeholder for the segment's length, patched below once its blocks are written.
        out.write(int32(0));
        qint64 length = 0;
        bool first = true;  // a fresh part always takes a block, so a small size per disk still advances
        while (continue_ && (first || !out.full())) {
          first = false;
          const QByteArray block = in.read(lzrw1kh::kMaxBlock);
          if (block.isEmpty()) {
            // An empty block at the end of the input is an empty file, stored as a segment of
            // length 0; anywhere else it is a read failure.
            if (!in.atEnd()) throw ArchiveError("Cannot read file");
            break;
          }
          const QByteArray packed = lzrw1kh::compress(block);
          out.write(int32(packed.size()) + packed);
          length += 4 + packed.size();
          done += block.size();
          progress(fi.absoluteFilePath());
          if (in.atEnd()) break;
        }
        out.writeAt(lengthAt, int32(length));
        // A file that ends just as the part fills asks for no further disk. The next file then
        // starts in this same part and puts one block there before moving on.
        more = !in.atEnd();
        if (more && continue_) {
          // The finished disk's list is written before start() clears it for the next one.
          disks.write();
          const int next = out.disk() + 1;
          disks.start(next, QDateTime::currentDateTime());
          out.write(text(kNextDisk + QByteArray::number(next).rightJustified(3, '0')));
          // Closed before the next disk is asked for, so that the user may change the medium.
          out.close();
          // A handler that declines leaves error_ empty, as a cancel; only a missing handler sets
          // a message.
          if (!onNeedDisk || !onNeedDisk(next)) {
            continue_ = false;
            if (!onNeedDisk) error_ = QStringLiteral("Please insert disk %1 and click OK to continue.").arg(next);
            break;
          }
          // The new part begins straight with a segment mark, without header or file name, as
          // restore() expects.
          out.open(next);
        }
      }
      if (!more) archived << fi.absoluteFilePath();
    }
    // A cancelled archive gets no end mark and the result stays false.
    if (continue_) {
      disks.write();
      out.write(int32(0));
      ok = true;
    }
    // Comes before any flag is cleared: a failed flush throws here and turns the result to false.
    out.close();
    // Only a whole archive clears the flags: a file in a broken one must go into the next backup again.
    if (ok && setArchiveFlag)
      for (const QString& f : archived) clearArchiveFlag(f);
  } catch (const std::exception& e) {
    continue_ = false;
    error_ = QString::fromUtf8(e.what());
    ok = false;
  }
  done = total;
  if (onProgress) onProgress(QString(), 100);
  return ok;
}

// Walks the name records until the zero length. A file stays pending across disks and is committed
// only when the next name or the end mark shows that it is complete.
int BackupFile::restore(const QString& archive, const QString& targetFolder) {
  continue_ = true;
  error_.clear();
  refused_.clear();
  // A missing archive is answered with 0 and no error text.
  if (!QFileInfo(archive).isFile()) return 0;
  // Names come from the archive: without a folder of our own to hold them, nothing is written.
  if (targetFolder.trimmed().isEmpty()) {
    error_ = QStringLiteral("Cannot read archive");
    return 0;
  }
  int restored = 0;
  qint64 total = 0, done = 0;
  std::unique_ptr<QSaveFile> pending;  // the file being restored, kept until its last segment is read
  QDateTime pendingTime;
  auto finishPending = [&] {
    if (!pending) return;
    const QString name = pending->fileName();
    if (!pending->commit()) throw ArchiveError("Cannot read file");
    pending.reset();
    // The time can be set only on an open file, and after the commit, so the file is opened again;
    // Append leaves its content alone.
    QFile f(name);
    if (f.open(QIODevice::Append)) f.setFileTime(pendingTime, QFileDevice::FileModificationTime);
    ++restored;
  };
  try {
    PartReader in(archive);
    const qint64 titleLength = in.int32();
    if (titleLength > kMaxName) throw ArchiveError("Cannot read archive");
    in.read(titleLength);
    total = in.int32();
    in.int32();  // number of listed files
    // With a null device the blocks are still read and their sizes checked, but not unpacked, so
    // the reader ends up at the next record.
    auto readSegment = [&](QIODevice* to) {
      if (in.read(4) != kSegment) throw ArchiveError("Invalid archive type");
      const qint64 length = in.int32();
      qint64 used = 0;
      while (used < length && continue_) {
        const qint64 size = in.int32();
        // A block must end within its segment: with length 30 and 10 bytes used, size 16 fits
        // exactly (10 + 4 + 16) and 17 is refused.
        if (size < 1 || size > lzrw1kh::kMaxBlock + 1 || used + 4 + size > length)
          throw ArchiveError("Invalid archive type");
        const QByteArray block = in.read(size);
        used += 4 + size;
        if (!to) continue;
        QByteArray plain;
        try {
          plain = lzrw1kh::decompress(block);
        } catch (const std::runtime_error&) {
          throw ArchiveError("Invalid archive type");
        }
        if (to->write(plain) != plain.size()) throw ArchiveError("Cannot read file");
        done += plain.size();
        const int percent = total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : 0;
        // The cast holds because callers pass either `pending` or null.
        if (onProgress && !onProgress(static_cast<QSaveFile*>(to)->fileName(), percent)) continue_ = false;
      }
    };
    while (continue_) {
      const qint64 length = in.int32();
      if (length == 0) break;
      if (length < 0 || length > kMaxName) throw ArchiveError("Cannot read archive");
      const QByteArray name = in.read(length);
      if (name.startsWith(kNextDisk)) {
        bool numeric = false;
        const int disk = name.mid(kNextDisk.size()).toInt(&numeric);
        // Disk 1 is the archive itself, so a continuation starts at 2.
        if (!numeric || disk < 2) throw ArchiveError("Cannot read archive");
        const QString part = partName(archive, disk);
        in.close();
        bool go = true;
        // A handler is asked at least once, even with the part in place, and again until the part
        // appears or it declines. Without one a part already beside the archive is simply used.
        do {
          go = onNeedDisk ? onNeedDisk(disk) : false;
          if (!onNeedDisk && !QFileInfo(part).isFile())
            error_ = QStringLiteral("Please insert disk %1 and click OK to continue.").arg(disk);
        } while (go && !QFileInfo(part).isFile() && continue_);
        if (!QFileInfo(part).isFile()) {
          continue_ = false;
          break;
        }
        in.open(part);
        // `pending` is null when the file was skipped on the earlier disk, so its remainder is
        // skipped as well.
        readSegment(pending.get());
        continue;
      }
      finishPending();
      const QString archived = cp1252::decode(name).trimmed();
      // Read before any decision, since the time precedes the segment of skipped files too.
      const QDateTime when = fromPacked(quint32(in.int32()));
      QString target = targetFor(targetFolder, archived);
      bool write = !target.isEmpty();
      if (write) {
        const bool exists = QFileInfo::exists(target);
        switch (restoreMode) {
          case RestoreMode::All:
            break;
          case RestoreMode::NoOverwrite:
            write = !exists;
            break;
          case RestoreMode::Newer:
            write = !exists || olderThan(target, when);
            break;
          case RestoreMode::Existing:
            write = exists;
            break;
          case RestoreMode::ExistingNewer:
            write = exists && olderThan(target, when);
            break;
        }
        if (onRestoreFile) onRestoreFile(target, when, write);
        // Checked again because the callback may have changed the target.
        if (write && !inside(targetFolder, target)) {
          refused_ << archived;
          write = false;
        }
      } else {
        refused_ << archived;
      }
      bool excluded = false;
      for (const QString& x : excludedFiles)
        excluded =
            excluded || x.compare(target, Qt::CaseInsensitive) == 0 || x.compare(archived, Qt::CaseInsensitive) == 0;
      // Tested after the mode and the callback: a file they already turned down is skipped without
      // being counted.
      if (write && excluded) {
        readSegment(nullptr);
        ++restored;  // an excluded file counts as restored and keeps what it has
        continue;
      }
      if (write) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The folders made must still lie inside the target (a link inside it could lead elsewhere).
        const QString made = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
        const QString home = QFileInfo(targetFolder).canonicalFilePath();
        // An empty canonical path means that the folder could not be made.
        if (made.isEmpty() || home.isEmpty() || !(made == home || made.startsWith(home + QLatin1Char('/')))) {
          refused_ << archived;
          write = false;
        }
      }
      if (!write) {
        readSegment(nullptr);
        continue;
      }
      pending = std::make_unique<QSaveFile>(target);
      pendingTime = when;
      if (!pending->open(QIODevice::WriteOnly)) throw ArchiveError("Cannot read file");
      readSegment(pending.get());
    }
    // After a cancel the pending file may be incomplete, so it is not committed.
    if (continue_) finishPending();
    in.close();
  } catch (const std::exception& e) {
    // Files committed before the failure stay in place and in the count returned.
    continue_ = false;
    error_ = QString::fromUtf8(e.what());
  }
  pending.reset();  // a file not read to its end is dropped; what stood there before stays
  if (onProgress) onProgress(QString(), 100);
  return restored;
}

// "C:\DADOS\PEDIDO.DB" lands as "DADOS/PEDIDO.DB" below the folder with restoreFullPath, else as
// "PEDIDO.DB".
QString BackupFile::targetFor(const QString& folder, const QString& archived) const {
  QString name = archived;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString relative;
  if (restoreFullPath) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/?"));
    relative = name.remove(drive);
  } else {
    relative = name.section(QLatin1Char('/'), -1);
  }
  QStringList parts;
  // Skipping empty parts drops a leading slash, so "/data/x.db" becomes relative. A ".." or a
  // colon in a part refuses the whole name.
  for (const QString& p : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (p == QLatin1String("..") || p.contains(QLatin1Char(':'))) return {};
    if (p != QLatin1String(".")) parts << p;
  }
  if (parts.isEmpty()) return {};
  const QString target = QDir(folder).absoluteFilePath(parts.join(QLatin1Char('/')));
  return inside(folder, target) ? QDir::cleanPath(target) : QString();
}

}  // namespace vd::util
