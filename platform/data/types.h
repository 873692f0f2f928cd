#pragma once
// Plain value types shared by both engines: column descriptions, parameter lists, fetched rows.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

namespace vd {

enum class Engine { Firebird, Local };

enum class FieldType {
  Unknown,
  String,     // VARCHAR
  FixedChar,  // CHAR: read back right-trimmed
  SmallInt,
  Integer,
  BigInt,
  Float,  // DOUBLE PRECISION, FLOAT, NUMERIC/DECIMAL
  Date,
  Time,
  DateTime,  // TIMESTAMP
  Memo,      // text BLOB
  Blob,      // binary BLOB
  Boolean,   // the engine's own boolean (not the "True"/"False" text columns)
};

bool isTextType(FieldType t);
bool isIntegerType(FieldType t);

struct ColumnInfo {
  QString name;
  FieldType type = FieldType::Unknown;
  int size = 0;   // characters for text columns, 0 otherwise
  int scale = 0;  // negative for NUMERIC/DECIMAL stored as integers
  bool required = false;
  QString domain;  // Firebird domain name when it is not a system one ("BOLEANO", "VALOR")
};

// Named parameters; names compare without regard to case, as the statement texts write them freely.
class Params {
 public:
  Params() = default;
  Params(std::initializer_list<std::pair<QString, QVariant>> items);

  void set(const QString& name, const QVariant& value);
  bool contains(const QString& name) const;
  QVariant value(const QString& name) const;
  QVariant& operator[](const QString& name);
  bool isEmpty() const { return items_.isEmpty(); }
  int size() const { return int(items_.size()); }
  const QList<std::pair<QString, QVariant>>& items() const { return items_; }

 private:
  int indexOf(const QString& name) const;
  QList<std::pair<QString, QVariant>> items_;
};

// A whole fetched result: the columns as the engine described them and every row.
struct ResultSet {
  QList<ColumnInfo> columns;
  QList<QVariantList> rows;
  int columnIndex(const QString& name) const;  // -1 when missing (case-insensitive)
};

// Statement text with its ":NAME" markers replaced by "?" and the names in order of appearance.
struct ParsedSql {
  QString sql;
  QStringList names;
};

// Finds ":NAME" markers outside quoted strings, quoted identifiers and comments.
ParsedSql parseNamedParams(const QString& sql);

// True for statement texts whose ":" belong to procedural code (CREATE TRIGGER, EXECUTE BLOCK...)
// and must reach the engine untouched.
bool isProceduralDdl(const QString& sql);
// The first words of a statement in upper case, single-spaced: what its text's simplified, upper-case form starts
// with, without reading the rest of a long statement.
QString headWords(const QString& sql, int words);

// Quotes an identifier for SQL text: "NAME" with inner quotes doubled.
QString quoteIdentifier(const QString& name);
// A plain SQL identifier: letters, digits, '_' and '$', not starting with a digit, at most 31 bytes.
bool isPlainIdentifier(const QString& name);

using StatementLog = std::function<void(const QString& sql)>;
// What a statement did, as the engine classed it once prepared; Commit is the end of a transaction that
// made it durable (explicit, or the one a statement outside a transaction ran in).
enum class StatementKind { Read, Write, Ddl, Other, Commit };
using StatementKindLog = std::function<void(StatementKind kind, const QString& sql, const QVariantList& args)>;

// What a dataset tells the views that show it.
enum class DataEvent {
  Opened,
  Closed,
  Scrolled,      // another record is current
  StateChanged,  // browse / edit / insert
  DataChanged,   // rows or their order changed (post, delete, refresh, range, filter, index)
};

class DataListeners {
 public:
  using Listener = std::function<void(DataEvent)>;
  int add(Listener l) {
    items_.append({next_, std::move(l)});
    return next_++;
  }
  void remove(int id) {
    for (int i = 0; i < items_.size(); ++i)
      if (items_[i].first == id) items_.removeAt(i--);
  }
  void notify(DataEvent e) const {
    const auto copy = items_;  // a listener may add or remove listeners
    for (const auto& [id, l] : copy) l(e);
  }

 private:
  QList<std::pair<int, Listener>> items_;
  int next_ = 1;
};

}  // namespace vd
