// The backup archive of the Paradox data files: the listed files in compressed segments, one part per
// disk when a size per disk is set (the part of disk k carries the extension ".00k"), and the restore of
// such an archive into a target folder.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace vd::util {

class BackupFile {
 public:
  enum class RestoreMode { All, NoOverwrite, Newer, Existing, ExistingNewer };
  enum class BackupMode { All, Incremental };

  static constexpr const char* kVersion = "1.30";
  QString backupTitle;
  // Incremental takes only the files whose archive flag is set, and turns `setArchiveFlag` on.
  void setBackupMode(BackupMode mode) {
    backupMode_ = mode;
    if (mode == BackupMode::Incremental) setArchiveFlag = true;
  }
  BackupMode backupMode() const { return backupMode_; }
  // Clear the archive flag of the files archived, once the whole archive was written.
  bool setArchiveFlag = false;
  // Write the list of the files begun on each disk ("FILE001.ID", ...) beside the archive.
  bool saveFileId = false;
  RestoreMode restoreMode = RestoreMode::All;
  qint64 maxSize = 0;            // bytes per part; 0: one part without limit
  bool restoreFullPath = false;  // below the target with the archived path (drive removed), not the bare name
  // Files a restore never writes (compared with the target and with the archived name, ignoring case).
  QStringList excludedFiles{QStringLiteral("C:\\DRAVO\\RUVIROZOR\\PEDIVEI.DB")};

  // Progress with the current file and the percentage done; false cancels.
  std::function<bool(const QString& file, int percent)> onProgress;
  // The next disk is needed (its number); false cancels. Without a handler an archive needing a further
  // part fails.
  std::function<bool(int disk)> onNeedDisk;
  // Last word on one file: may change the decision and the target (which must stay inside the target folder).
  std::function<void(QString& target, const QDateTime& archived, bool& restore)> onRestoreFile;

  // Writes every existing file that matches a mask ("/data/*.db") into the archive, replacing it. True when
  // every file was written and the archive closed; otherwise `error()` says why.
  bool backup(const QStringList& masks, const QString& archive);
  // Restores the archive into `targetFolder` and answers the number of files restored (0 for a missing
  // archive). A name that would leave the folder (an absolute path, "..") is never written; a file is
  // written through a temporary file, so that a broken archive leaves no half-written file in place.
  int restore(const QString& archive, const QString& targetFolder);
  void cancel() { continue_ = false; }

  QString error() const { return error_; }
  int filesListed() const { return filesListed_; }  // entries the last backup listed (as its header counts)
  QStringList refused() const { return refused_; }  // archived names not written because they leave the folder

  // The part file of disk k (k >= 2): the archive's name with the extension "." and k in three digits.
  static QString partName(const QString& archive, int disk);
  // The file system's 32-bit packed date and time.
  static quint32 packedDateTime(const QDateTime& t);
  static QDateTime fromPacked(quint32 packed);

 private:
  // Where an archived name lands in the folder; empty when it would leave it.
  QString targetFor(const QString& folder, const QString& archived) const;

  BackupMode backupMode_ = BackupMode::All;
  int filesListed_ = 0;
  bool continue_ = true;
  QString error_;
  QStringList refused_;
};

}  // namespace vd::util
