#pragma once
// INI files as the suite's programs share them: Windows-1252 text with CR LF lines, read and updated
// key by key so that every other line of the file stays as it was. Section and key names match
// without regard to case. Each write goes to disk at once, as the other programs may read the file next;
// a written file is open to its owner and the owner's group only (FileAccess::Group).
#include <QString>
#include <QStringList>

namespace vd {

class IniFile {
 public:
  explicit IniFile(QString path) : path_(std::move(path)) {}
  const QString& path() const { return path_; }

  QString readString(const QString& section, const QString& key, const QString& def = {}) const;
  int readInteger(const QString& section, const QString& key, int def = 0) const;
  // "1"/"0" and "True"/"False" as the suite writes them; anything else gives the default.
  bool readBool(const QString& section, const QString& key, bool def = false) const;
  bool sectionExists(const QString& section) const;
  bool valueExists(const QString& section, const QString& key) const;
  QStringList readSection(const QString& section) const;  // key names in file order
  QStringList readSections() const;

  // Replaces the value of the key's line, or adds the key at the end of its section, or appends
  // the section. Throws std::runtime_error when the file cannot be written; the old file then stays whole.
  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);
  void deleteKey(const QString& section, const QString& key);
  void eraseSection(const QString& section);

 private:
  QStringList load() const;
  void save(const QStringList& lines) const;
  QString path_;
};

}  // namespace vd
