/*
 * Looks up and edits INI entries in a list of text lines. No content is kept between calls: a read
 * loads the file, finds the section's range and then the key's line in it, and an edit changes the
 * loaded list and passes it to save, which rewrites the whole file. Ranges and line indexes refer
 * to that one list and hold only until it changes.
 */
#include "platform/core/inifile.h"

#include <QFile>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

namespace vd {
namespace {

// The name of a "[section]" line, or a null string for any other line.
QString sectionName(const QString& line) {
  QString t = line.trimmed();
  if (!t.startsWith(u'[')) return {};
  qsizetype end = t.indexOf(u']');
  // Without a closing bracket the rest of the line is the name; text after the bracket is ignored.
  return end < 0 ? t.mid(1).trimmed() : t.mid(1, end - 1).trimmed();
}

bool isComment(const QString& line) {
  QString t = line.trimmed();
  return t.startsWith(u';');
}

// Splits "key=value"; false for lines without '='.
bool splitKey(const QString& line, QString* key, QString* value) {
  if (isComment(line)) return false;
  // The first '=' splits, so "a=b=c" has the value "b=c".
  qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return false;
  *key = line.left(eq).trimmed();
  if (value) *value = line.mid(eq + 1).trimmed();
  return true;
}

bool same(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// [first line after the header, end of section) or {-1,-1} when the section is missing.
std::pair<qsizetype, qsizetype> findSection(const QStringList& lines, const QString& section) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString name = sectionName(lines[i]);
    if (!name.isNull() && same(name, section)) {
      qsizetype j = i + 1;
      while (j < lines.size() && sectionName(lines[j]).isNull()) ++j;
      // The header is at first - 1, which eraseSection relies on. The first of several sections
      // with one name wins.
      return {i + 1, j};
    }
  }
  return {-1, -1};
}

qsizetype findKey(const QStringList& lines, std::pair<qsizetype, qsizetype> range, const QString& key) {
  QString k;
  // With a repeated key the first line counts.
  for (qsizetype i = range.first; i < range.second; ++i)
    if (splitKey(lines[i], &k, nullptr) && same(k, key)) return i;
  return -1;
}

QString unquote(QString v) {
  // The length test keeps a lone quote mark from counting as both ends.
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
    return v.mid(1, v.size() - 2);
  return v;
}

}  // namespace

QStringList IniFile::load() const {
  QFile f(path_);
  // A file that cannot be opened counts as empty, so reads give their defaults and writeString
  // starts with no lines.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = cp1252::decode(f.readAll());
  // CR LF goes first; replacing lone CRs before it would make two line breaks of each pair.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  // The final line break leaves an empty piece; kept, it would add a blank line at each save.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

void IniFile::save(const QStringList& lines) const {
  QByteArray out;
  for (const QString& l : lines) out += cp1252::encode(l) + "\r\n";
  // Connection files hold the database password: the installation's group may read them, others not.
  writeFileAtomic(path_, out, FileAccess::Group);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
  QStringList lines = load();
  auto range = findSection(lines, section);
  if (range.first < 0) return def;
  qsizetype i = findKey(lines, range, key);
  if (i < 0) return def;
  QString k, v;
  splitKey(lines[i], &k, &v);
  return unquote(v);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
  // The empty default fails to convert, so a missing key, bad text and a number out of range all
  // end in def.
  QString v = readString(section, key, {});
  bool ok = false;
  int n = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
  return ok ? n : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
  QString v = readString(section, key, {});
  if (v == u"1" || same(v, QStringLiteral("True"))) return true;
  if (v == u"0" || same(v, QStringLiteral("False"))) return false;
  return def;
}

bool IniFile::sectionExists(const QString& section) const {
  return findSection(load(), section).first >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
  QStringList lines = load();
  auto range = findSection(lines, section);
  return range.first >= 0 && findKey(lines, range, key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const {
  QStringList lines = load(), keys;
  auto range = findSection(lines, section);
  QString k;
  for (qsizetype i = range.first; range.first >= 0 && i < range.second; ++i)
    if (splitKey(lines[i], &k, nullptr) && !k.isEmpty()) keys << k;
  return keys;
}

QStringList IniFile::readSections() const {
  QStringList names;
  for (const QString& l : load()) {
    QString n = sectionName(l);
    if (!n.isNull()) names << n;
  }
  return names;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  QStringList lines = load();
  auto range = findSection(lines, section);
  if (range.first < 0) {
    // A blank line sets the new section apart, unless the file is empty or already ends in one.
    if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines << QString();
    lines << u'[' + section + u']' << key + u'=' + value;
  } else if (qsizetype i = findKey(lines, range, key); i >= 0) {
    // Keeps the key's spelling from the file, though blanks around the '=' and quotes around the
    // old value go.
    QString k;
    splitKey(lines[i], &k, nullptr);
    lines[i] = k + u'=' + value;
  } else {
    // After the section's last non-blank line, so the blank line before the next section stays put.
    qsizetype at = range.second;
    while (at > range.first && lines[at - 1].trimmed().isEmpty()) --at;
    lines.insert(at, key + u'=' + value);
  }
  save(lines);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
  QStringList lines = load();
  auto range = findSection(lines, section);
  if (range.first < 0) return;
  qsizetype i = findKey(lines, range, key);
  // With nothing to delete the file is not rewritten.
  if (i < 0) return;
  lines.removeAt(i);
  save(lines);
}

void IniFile::eraseSection(const QString& section) {
  QStringList lines = load();
  auto range = findSection(lines, section);
  if (range.first < 0) return;
  // Takes the header and all lines up to the next header, comments and blanks included: a range of
  // 5 to 8 removes four lines from index 4.
  lines.remove(range.first - 1, range.second - range.first + 1);
  save(lines);
}

}  // namespace vd
