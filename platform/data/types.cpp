/*
 * Keeps named values in order of first use and turns statement text with named markers into text
 * with positional ones. parseNamedParams returns the names in marker order, so that looking each
 * one up in a Params fills the question marks from left to right. Lookups ignore case, for
 * parameters and result columns alike. isProceduralDdl judges a statement by its first words; the
 * parser does not ask it, so a caller has to do so before parsing.
 */
#include "platform/data/types.h"

namespace vd {

bool isTextType(FieldType t) {
  return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo;
}

bool isIntegerType(FieldType t) {
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt;
}

// Going through set() merges names that differ only in case, the later value winning: {"A", 1},
// {"a", 2} leaves the single entry A = 2.
Params::Params(std::initializer_list<std::pair<QString, QVariant>> items) {
  for (const auto& [k, v] : items) set(k, v);
}

int Params::indexOf(const QString& name) const {
  // Case folding keeps the length, so names of another length are passed over without comparing them.
  for (int i = 0; i < items_.size(); ++i)
    if (items_[i].first.size() == name.size() && items_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void Params::set(const QString& name, const QVariant& value) {
  (*this)[name] = value;
}

bool Params::contains(const QString& name) const {
  return indexOf(name) >= 0;
}

// A missing name and a name stored with an invalid QVariant look the same here; contains() tells
// them apart.
QVariant Params::value(const QString& name) const {
  int i = indexOf(name);
  return i < 0 ? QVariant() : items_[i].second;
}

// Adds a missing name with an empty value; an existing entry keeps its first spelling. The
// reference points into the list, so use it before another name is added, which may move the
// entries.
QVariant& Params::operator[](const QString& name) {
  int i = indexOf(name);
  if (i < 0) {
    items_.append({name, QVariant()});
    i = int(items_.size()) - 1;
  }
  return items_[i].second;
}

int ResultSet::columnIndex(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

static bool isIdentStart(QChar c) {
  return c.isLetter() || c == u'_';
}
static bool isIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

ParsedSql parseNamedParams(const QString& sql) {
  ParsedSql out;
  out.sql.reserve(sql.size());
  const int n = int(sql.size());
  int i = 0;
  while (i < n) {
    QChar c = sql[i];
    if (c == u'\'' || c == u'"') {  // quoted text: copy through the closing quote ('' escapes)
      int j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          // A doubled quote does not end the text: in 'it''s :X' the scan goes on to the last
          // quote, so :X is copied as it stands.
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // Without a closing quote j stops at n; mid() then copies what is left and i passes n, which
      // ends the loop.
      out.sql += sql.mid(i, j - i + 1);
      i = j + 1;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      int j = sql.indexOf(u'\n', i);
      if (j < 0) j = n;
      out.sql += sql.mid(i, j - i);
      i = j;
    } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      int j = sql.indexOf(QStringLiteral("*/"), i + 2);
      j = j < 0 ? n : j + 2;
      out.sql += sql.mid(i, j - i);
      i = j;
    } else if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1]) &&
               !(i > 0 && (sql[i - 1] == u':' || isIdentChar(sql[i - 1])))) {
      // A::B never gets here: its first colon is followed by a colon and its second is preceded by
      // one.
      int j = i + 1;
      while (j < n && isIdentChar(sql[j])) ++j;
      out.names.append(sql.mid(i + 1, j - i - 1));
      out.sql += u'?';
      i = j;
    } else {
      // Plain text up to the next quote, comment or marker, copied at once.
      int j = i + 1;
      while (j < n && sql[j] != u'\'' && sql[j] != u'"' && sql[j] != u'-' && sql[j] != u'/' && sql[j] != u':') ++j;
      // The scan began at i + 1, so a lone '-', '/' or ':' that opened no comment or marker is
      // still copied and the loop moves on.
      out.sql += QStringView(sql).mid(i, j - i);
      i = j;
    }
  }
  return out;
}

QString headWords(const QString& sql, int words) {
  QString out;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  for (int w = 0; w < words; ++w) {
    while (i < n && sql[i].isSpace()) ++i;
    if (i == n) break;
    const qsizetype start = i;
    while (i < n && !sql[i].isSpace()) ++i;
    if (!out.isEmpty()) out += u' ';
    out += QStringView(sql).mid(start, i - start);
  }
  return out.toUpper();
}

bool isProceduralDdl(const QString& sql) {
  // Three words cover the longest head, CREATE OR ALTER, and line breaks or tabs between them no
  // longer matter.
  const QString s = headWords(sql, 3);
  static const char* const heads[] = {"CREATE TRIGGER",   "CREATE OR ALTER", "RECREATE",      "ALTER TRIGGER",
                                      "CREATE PROCEDURE", "ALTER PROCEDURE", "EXECUTE BLOCK", "CREATE FUNCTION",
                                      "ALTER FUNCTION",   "CREATE PACKAGE",  "SET TERM"};
  for (const char* h : heads)
    if (s.startsWith(QLatin1String(h))) return true;
  return false;
}

QString quoteIdentifier(const QString& name) {
  QString q = name;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

bool isPlainIdentifier(const QString& name) {
  if (name.isEmpty() || name.toUtf8().size() > 31) return false;
  if (!isIdentStart(name[0])) return false;
  // isIdentStart accepts letters of any alphabet, so the ASCII limit is applied here to the first
  // character as well.
  for (QChar c : name)
    if (!(c.unicode() < 128 && isIdentChar(c))) return false;
  return true;
}

}  // namespace vd
