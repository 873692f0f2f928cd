// The local engine: one SQLite file per table ("PRODUTO.DB") in a data folder, in place of the
// Paradox tables. A session attaches the table files its statements name; table and index
// definitions live in each file's own schema. Rollback journal, so a file copy is a whole table.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <memory>

#include "platform/core/cp1252.h"
#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/local_p.h"
#include "platform/data/localtables.h"

namespace vd {

namespace {

// Read when a folder connection opens, so a change reaches only connections opened later.
// In-memory connections do not use it.
int gBusyTimeoutMs = 1000;

// Cursors hold a shared advisory lock (flock) on their table file, so a drop from any process
// can tell the table is open. SQLite's own locks are POSIX record locks and do not meet these.
QMutex gInUseMutex;
// Open descriptors by table file, one for each markTableInUse call not yet released. An entry of
// -1 stands for a call that got no lock, so that releases still pair up with marks.
QHash<QString, QList<int>> gInUse;

// One lexical piece of a statement. start and end are offsets into the source text, end exclusive,
// so callers can cut the original wording around a token and keep it unchanged.
struct Token {
  QString text;  // identifier without quotes, or the symbol
  int start = 0;
  int end = 0;
  bool ident = false;
  // A quoted identifier has ident set as well; this flag is what keeps it from being taken for a
  // keyword.
  bool quoted = false;
};

bool identStart(QChar c) {
  return c.isLetter() || c == u'_';
}
bool identChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Splits just finely enough to find keywords and names; blanks and comments leave no token. Digits
// come out one at a time, so "CHAR(20)" gives CHAR, (, 2, 0 and ). Text that is left open, such as
// an unclosed quote or comment, runs to the end of the input without an error.
QList<Token> tokenize(const QString& s) {
  QList<Token> out;
  const int n = int(s.size());
  int i = 0;
  while (i < n) {
    QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n') ++i;
    } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      int j = s.indexOf(QStringLiteral("*/"), i + 2);
      i = j < 0 ? n : j + 2;
    } else if (c == u'\'') {
      // A doubled quote stays inside the literal, so 'a''b' is one token. Names inside a literal
      // are therefore never mistaken for table names.
      int j = i + 1;
      while (j < n && !(s[j] == u'\'' && !(j + 1 < n && s[j + 1] == u'\''))) j += (s[j] == u'\'' ? 2 : 1);
      out.append({s.mid(i, j - i + 1), i, qMin(j + 1, n), false, false});
      i = j + 1;
    } else if (c == u'"' || c == u'[' || c == u'`') {
      // Double quotes and backticks close with themselves, a square bracket with its partner. The
      // token's text leaves the quotes out, while start and end include them.
      QChar close = c == u'[' ? u']' : c;
      int j = s.indexOf(close, i + 1);
      if (j < 0) j = n;
      out.append({s.mid(i + 1, j - i - 1), i, qMin(j + 1, n), true, true});
      i = j + 1;
    } else if (identStart(c)) {
      int j = i;
      while (j < n && identChar(s[j])) ++j;
      out.append({s.mid(i, j - i), i, j, true, false});
      i = j;
    } else {
      out.append({QString(c), i, i + 1, false, false});
      ++i;
    }
  }
  return out;
}

// A position past the end is simply no match, so callers can probe t[4] or t[5] without testing
// the length first.
bool is(const QList<Token>& t, int i, const char* word) {
  return i < t.size() && t[i].ident && !t[i].quoted && t[i].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Firebird type texts the local engine stores under its own names.
QString translateTypes(QString sql) {
  static const QRegularExpression memo(QStringLiteral("\\bBLOB\\s+SUB_TYPE\\s+(1|TEXT)(\\s+SEGMENT\\s+SIZE\\s+\\d+)?"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression blob(
      QStringLiteral("\\bBLOB\\s+SUB_TYPE\\s+(0|BINARY)(\\s+SEGMENT\\s+SIZE\\s+\\d+)?"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression segment(QStringLiteral("\\bSEGMENT\\s+SIZE\\s+\\d+"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression charset(QStringLiteral("\\bCHARACTER\\s+SET\\s+\\w+"),
                                          QRegularExpression::CaseInsensitiveOption);
  // CHAR compares without its trailing blanks, as Firebird pads it.
  static const QRegularExpression fixed(
      QStringLiteral("\\b(CHAR(?:ACTER)?\\s*\\(\\s*\\d+\\s*\\)|BOLEANO\\b)(?!\\s*COLLATE)"),
      QRegularExpression::CaseInsensitiveOption);
  // The file tables' local SQL writes a memo as BLOB(n) and a counter as AUTOINC.
  static const QRegularExpression sizedBlob(QStringLiteral("\\bBLOB\\s*\\(\\s*\\d+\\s*(,\\s*1\\s*)?\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression autoinc(QStringLiteral("\\bAUTOINC\\b"), QRegularExpression::CaseInsensitiveOption);
  // Order matters: the sub-type patterns take a SEGMENT SIZE that follows them, and the later
  // pattern removes it where it stands elsewhere. "BLOB(240,1)" and "BLOB SUB_TYPE 1 SEGMENT SIZE
  // 80" both end as MEMO, a name parseDeclaredType maps back to a memo field.
  sql.replace(sizedBlob, QStringLiteral("MEMO"));
  sql.replace(autoinc, QStringLiteral("INTEGER"));
  // The pattern skips a type already followed by COLLATE, so text that went through here before
  // does not get a second collation. VARCHAR is not matched, since no word boundary precedes its
  // CHAR.
  sql.replace(fixed, QStringLiteral("\\1 COLLATE RTRIM"));
  sql.replace(memo, QStringLiteral("MEMO"));
  sql.replace(blob, QStringLiteral("BLOB"));
  sql.replace(segment, QString());
  sql.replace(charset, QString());
  return sql;
}

// SQLite hands back a null pointer where it has no text, such as the declared type of an
// expression column; that becomes an empty string.
QString utf8(const char* p) {
  return p ? QString::fromUtf8(p) : QString();
}

}  // namespace

void setLocalBusyTimeout(int ms) {
  gBusyTimeoutMs = ms;
}

// Calls must come in pairs, one release per mark. An flock belongs to the open file description,
// so opening the file anew for each mark gives independent locks, and closing one descriptor
// leaves the others holding theirs.
void markTableInUse(const QString& file, bool inUse) {
  QMutexLocker lock(&gInUseMutex);
  if (inUse) {
    int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    // The shared lock is refused while another descriptor holds the exclusive one, as during a
    // drop. The call does not wait and records -1 instead.
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
      ::close(fd);
      fd = -1;
    }
    gInUse[file].append(fd);
  } else {
    // The lookup creates an empty list for a file that was never marked; the removal below clears
    // it away again, so a stray release leaves no entry behind.
    QList<int>& fds = gInUse[file];
    if (!fds.isEmpty()) {
      // Any descriptor of the file will do, as they all hold the same shared lock. Closing it is
      // what gives the lock up.
      const int fd = fds.takeLast();
      if (fd >= 0) ::close(fd);
    }
    if (fds.isEmpty()) gInUse.remove(file);
  }
}

// Returns a descriptor of 0 or more that the caller must close to release the lock, -1 when the
// lock is refused, and -2 when the file cannot be opened. A cursor in this same process blocks it
// too, because its mark has its own open file description.
int lockTableExclusive(const QString& file) {
  int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -2;  // no file: nothing holds it
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Maps a declared type to a field definition, ignoring case and surplus blanks. "numeric(15, 2)"
// gives base NUMERIC, precision 15 and scale -2. It serves the catalog and also execute, which
// uses it on result columns.
ColumnDef parseDeclaredType(const QString& name, const QString& decl) {
  ColumnDef c;
  c.name = name;
  QString d = decl.trimmed().toUpper();
  // The pattern is not anchored at the end, so whatever follows the closing parenthesis is
  // ignored. A missing second number captures nothing and reads as 0.
  static const QRegularExpression sized(QStringLiteral("^([A-Z_ ]+?)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
  QString base = d;
  int n1 = 0, n2 = 0;
  if (auto m = sized.match(d); m.hasMatch()) {
    base = m.captured(1).trimmed();
    n1 = m.captured(2).toInt();
    n2 = m.captured(3).toInt();
  }
  // Inner runs of blanks shrink to one, without which "DOUBLE  PRECISION" would match no name
  // below.
  base = base.simplified();
  if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHARACTER VARYING") || base == QLatin1String("TEXT") ||
      base == QLatin1String("ALPHA")) {
    c.type = FieldType::String;
    c.typeName = QStringLiteral("VARCHAR");
    c.length = n1;
  } else if (base == QLatin1String("CHAR") || base == QLatin1String("CHARACTER")) {
    c.type = FieldType::FixedChar;
    c.typeName = QStringLiteral("CHAR");
    // A CHAR without a size holds one character, as in standard SQL.
    c.length = n1 ? n1 : 1;
  } else if (base == QLatin1String("BOLEANO")) {
    c.type = FieldType::FixedChar;
    c.typeName = QStringLiteral("CHAR");
    c.domain = QStringLiteral("BOLEANO");
    // Five characters hold "False", the longer of the two words that bind writes for a bool.
    c.length = 5;
  } else if (base == QLatin1String("SMALLINT")) {
    c.type = FieldType::SmallInt;
    c.typeName = base;
  } else if (base == QLatin1String("INTEGER") || base == QLatin1String("INT")) {
    c.type = FieldType::Integer;
    c.typeName = QStringLiteral("INTEGER");
  } else if (base == QLatin1String("BIGINT")) {
    c.type = FieldType::BigInt;
    c.typeName = base;
  } else if (base == QLatin1String("DOUBLE PRECISION") || base == QLatin1String("DOUBLE") ||
             base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base == QLatin1String("NUMERIC") ||
             base == QLatin1String("DECIMAL") || base == QLatin1String("MONEY") || base == QLatin1String("VALOR")) {
    c.type = FieldType::Float;
    c.typeName = base == QLatin1String("VALOR") ? QStringLiteral("DOUBLE PRECISION") : base;
    if (base == QLatin1String("VALOR")) c.domain = base;
    c.precision = n1;
    // Decimals are kept as a negative scale: two decimals give -2, and none give 0.
    c.scale = -n2;
  } else if (base == QLatin1String("DATE")) {
    c.type = FieldType::Date;
    c.typeName = base;
  } else if (base == QLatin1String("TIME") || base == QLatin1String("HORA")) {
    c.type = FieldType::Time;
    c.typeName = QStringLiteral("TIME");
    if (base == QLatin1String("HORA")) c.domain = base;
  } else if (base == QLatin1String("TIMESTAMP") || base == QLatin1String("DATETIME")) {
    c.type = FieldType::DateTime;
    c.typeName = QStringLiteral("TIMESTAMP");
  } else if (base == QLatin1String("MEMO")) {
    c.type = FieldType::Memo;
    c.typeName = QStringLiteral("BLOB");
    c.subType = 1;
  } else if (base == QLatin1String("BLOB")) {
    c.type = FieldType::Blob;
    c.typeName = base;
  } else if (base == QLatin1String("BOOLEAN") || base == QLatin1String("LOGICAL")) {
    c.type = FieldType::Boolean;
    c.typeName = QStringLiteral("BOOLEAN");
  } else {
    // Also reached with an empty declaration, which is what a computed result column has. execute
    // replaces this type with one taken from the first row's value.
    c.type = FieldType::Unknown;
    c.typeName = base;
  }
  c.byteLength = c.length;
  return c;
}

namespace {

class LocalConnection;

class LocalCatalog final : public Catalog {
 public:
  explicit LocalCatalog(LocalConnection& c) : c_(c) {}
  QStringList tables() override;
  QStringList views() override { return {}; }
  QList<ColumnDef> columns(const QString& table) override;
  QList<IndexDef> indices(const QString& table) override;
  std::optional<IndexDef> index(const QString& name) override;
  QList<ConstraintDef> constraints(const QString& table) override;
  QList<TriggerDef> triggers(const QString&) override { return {}; }
  QStringList generators() override { return {}; }
  QStringList domains() override { return {}; }
  std::optional<ColumnDef> domain(const QString&) override { return std::nullopt; }

 private:
  LocalConnection& c_;
};

// One SQLite handle on a data folder, or on a private in-memory database. Each table file is
// attached as a schema with the table's upper-case name, so a table is addressed as
// PRODUTO.PRODUTO. The handle is opened without SQLite's mutex, so two threads must not use a
// connection at the same time.
class LocalConnection final : public Connection {
 public:
  explicit LocalConnection(const QString& folder) {
    QFileInfo fi(folder);
    if (!fi.exists() || !fi.isDir())
      throw DbError(DbErrorCode::Connection, QStringLiteral("Data folder '%1' does not exist").arg(folder));
    folder_ = fi.canonicalFilePath();
    if (isOnNetworkFilesystem(folder_))
      throw DbError(DbErrorCode::NetworkShare,
                    QStringLiteral("The data folder '%1' is on a network share; local tables must be on this "
                                   "machine's own disk")
                        .arg(folder_));
    // A file-backed main database lets SQLite commit a transaction over several table files atomically.
    const QByteArray main = QFile::encodeName(QDir(folder_).filePath(QStringLiteral(".vdlocal")));
    if (sqlite3_open_v2(main.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite can return a handle even when the open fails, and the error text has to be read
      // from it before it is closed. The destructor does not run for a constructor that throws, so
      // the close happens here.
      QString msg = utf8(db_ ? sqlite3_errmsg(db_) : "cannot open");
      sqlite3_close(db_);
      db_ = nullptr;
      throw DbError(DbErrorCode::Connection, msg);
    }
    // Extended codes are what let throwError tell a duplicate key from a NOT NULL or foreign key
    // failure; the plain code would be SQLITE_CONSTRAINT for all of them.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, gBusyTimeoutMs);
    // As many table files as the library lets one session attach (its build sets the ceiling, 10 by default).
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 125);
    // A negative value only reads the limit. SQLite silently cuts the request above to its
    // built-in ceiling, so the value in force has to be asked for.
    maxAttached_ = qMax(1, sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, -1));
    // A commit over several files is atomic only with a rollback journal; in WAL mode it is atomic
    // just within each file.
    raw(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // LIKE compares case and all as on Firebird; case-blind searches say UPPER() themselves.
    raw(QStringLiteral("PRAGMA case_sensitive_like=ON"));
  }

  // An empty tag whose only use is to select the in-memory constructor.
  struct Memory {};
  // A private in-memory database: tables live in it and vanish with the connection.
  explicit LocalConnection(Memory) : memory_(true) {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      throw DbError(DbErrorCode::Connection, QStringLiteral("Cannot open an in-memory database"));
    // No busy timeout is set, since no other connection can reach a private in-memory database and
    // hold a lock on it.
    sqlite3_extended_result_codes(db_, 1);
    raw(QStringLiteral("PRAGMA case_sensitive_like=ON"));
  }

  ~LocalConnection() override {
    if (db_) {
      // A transaction still open when the connection goes away is undone, not committed.
      if (inTx_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close_v2(db_);
    }
  }

  Engine engine() const override { return Engine::Local; }
  // Empty for an in-memory connection, which has no folder.
  QString databaseName() const override { return folder_; }

  // Only builds the path: "produto" becomes PRODUTO.DB in the data folder. Whether such a file
  // exists, or whether the name is well formed, is not tested.
  QString tableFile(const QString& table) const {
    return QDir(folder_).filePath(table.toUpper() + QStringLiteral(".DB"));
  }

  // The name has to pass as a plain identifier before it becomes part of a path. An in-memory
  // connection has no table files, so the answer there is false.
  bool tableFileExists(const QString& table) const {
    return !memory_ && !table.isEmpty() && isPlainIdentifier(table) && QFileInfo::exists(tableFile(table));
  }

  bool isMemory() const { return memory_; }

  // Whether the table exists, as a file or (in memory) in the main schema.
  bool hasTable(const QString& table) {
    if (!memory_) return tableFileExists(table);
    return !rawSelect(
                QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {table})
                .rows.isEmpty();
  }

  // A file table lives in the schema attached under its own name; in memory the tables share the
  // main schema.
  QString schemaFor(const QString& table) const { return memory_ ? QStringLiteral("main") : table.toUpper(); }

  // The session a statement naming these tables (upper case) runs on, with them attached. A session attaches
  // only so many table files, and inside a transaction it keeps every file the transaction read or wrote until
  // the end. So inside a transaction a query that names nothing the transaction wrote runs on a second session
  // of this folder and sees the committed rows, as a read-committed transaction of the server engine does: the
  // transaction's own room is left for what it writes (too many of those is an error).
  LocalConnection& sessionFor(const QStringList& names, bool readOnly) {
    if (memory_) return *this;
    LocalConnection* s = this;
    // If the transaction wrote PRODUTO, a query on CLIENTE alone goes to the second session, while
    // a query joining the two stays here and sees the uncommitted PRODUTO rows. A query that names
    // no table file also goes to the second session.
    if (inTx_ && readOnly &&
        std::none_of(names.begin(), names.end(), [&](const QString& n) { return writtenInTransaction(n); })) {
      // Opened on first need and kept for the life of this connection. It never starts a
      // transaction of its own, so its attached files can be swapped freely.
      if (!reader_) reader_ = std::make_unique<LocalConnection>(folder_);
      s = reader_.get();
    }
    // attach passes over a name without a file and leaves it to SQLite to report the unknown
    // table.
    for (const QString& n : names) s->attach(n);
    return *s;
  }

  ResultSet selectPositional(const QString& sql, const QVariantList& args) override {
    ResultSet rs;
    runStatement(sql, args, &rs);
    return rs;
  }

  // Returns the number of rows changed. Rows that the statement itself produces are stepped
  // through and dropped.
  int execPositional(const QString& sql, const QVariantList& args) override { return runStatement(sql, args, nullptr); }

  void startTransaction() override {
    if (inTx_) throw DbError(DbErrorCode::State, QStringLiteral("Transaction already active"));
    // A plain BEGIN is deferred: a file takes part only from its first read or write.
    // usedInTransaction and writtenInTransaction rely on that to tell files apart.
    raw(QStringLiteral("BEGIN"));
    inTx_ = true;
  }

  void commit() override {
    if (!inTx_) throw DbError(DbErrorCode::State, QStringLiteral("No transaction active"));
    try {
      raw(QStringLiteral("COMMIT"));
    } catch (...) {
      // SQLite can leave the transaction open when COMMIT fails, for instance on a busy file.
      // Rolling back keeps the engine and inTx_ in step; the caller gets the error and has to redo
      // the work in a new transaction.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      inTx_ = false;
      throw;
    }
    inTx_ = false;
  }

  void rollback() override {
    if (!inTx_) throw DbError(DbErrorCode::State, QStringLiteral("No transaction active"));
    // Cleared before the statement runs, because SQLite rolls back by itself after some errors and
    // then refuses ROLLBACK. The connection counts as out of the transaction either way.
    inTx_ = false;
    raw(QStringLiteral("ROLLBACK"));
  }

  bool inTransaction() const override { return inTx_; }

  qint64 genId(const QString& generator, qint64) override {
    throw DbError(DbErrorCode::NotSupported,
                  QStringLiteral("Generator '%1': the local engine has no generators").arg(generator));
  }

  QString rowIdExpression() const override { return QStringLiteral("rowid"); }

  // The limit goes after the rest of the statement, so the last argument must already include any
  // WHERE and ORDER BY. With n = 50 the text ends in LIMIT 50.
  QString selectFirst(int n, const QString& columns, const QString& fromAndRest) const override {
    return QStringLiteral("SELECT %1 %2 LIMIT %3").arg(columns, fromAndRest).arg(n);
  }

  // Attaches a table file under its table name; the caller checked the name.
  void attach(const QString& table, bool create = false) {
    const QString name = table.toUpper();
    if (attached_.contains(name)) {
      // Moving the name to the end keeps the list ordered from least to most recently used, which
      // the eviction below depends on.
      attached_.removeAll(name);
      attached_.append(name);
      return;
    }
    // ATTACH would create a missing file, and an empty file would then pass for a table. Only
    // createTable asks for that.
    if (!create && !QFileInfo::exists(tableFile(name))) return;
    // SQLite holds a handful of attachments; drop the least recently used one the transaction has not touched.
    while (attached_.size() >= maxAttached_) {
      // The search starts at the least recently used name, so the first idle file found is the one
      // to let go. Outside a transaction the very first entry qualifies.
      const auto idle =
          std::find_if(attached_.cbegin(), attached_.cend(), [&](const QString& a) { return !usedInTransaction(a); });
      if (idle == attached_.cend())
        throw DbError(DbErrorCode::Other, QStringLiteral("Too many tables in one local transaction"));
      detach(*idle);
    }
    sqlite3_stmt* st = nullptr;
    QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdentifier(name)).toUtf8();
    check(sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr));
    // The path is bound as a parameter, so quotes in a folder name need no escaping.
    QByteArray path = QFile::encodeName(tableFile(name));
    sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    // The statement is finalised before check can throw, so a failed attach does not leak it.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) check(rc);
    attached_.append(name);
    // The journal mode belongs to a single file, so the setting made on the main database does not
    // cover this one.
    raw(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(quoteIdentifier(name)));
  }

  // A name that is not attached is ignored, so dropTable can call this on both sessions without
  // asking first.
  void detach(const QString& name) {
    if (!attached_.contains(name)) return;
    raw(QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(name)));
    attached_.removeAll(name);
  }

  // Whether the open transaction read or wrote the attached table file (then it stays attached until it ends).
  bool usedInTransaction(const QString& name) const {
    // The states rise from none through read to write, so the comparison covers files read as well
    // as files written.
    return inTx_ && sqlite3_txn_state(db_, name.toUtf8().constData()) > SQLITE_TXN_NONE;
  }
  bool writtenInTransaction(const QString& name) const {
    return inTx_ && attached_.contains(name) && sqlite3_txn_state(db_, name.toUtf8().constData()) == SQLITE_TXN_WRITE;
  }

  // Runs on this very session, without logging and without looking for table names, so the file
  // concerned must already be attached.
  ResultSet rawSelect(const QString& sql, const QVariantList& args = {}) {
    ResultSet rs;
    execute(sql, args, &rs);
    return rs;
  }

 protected:
  std::unique_ptr<Catalog> createCatalog() override { return std::make_unique<LocalCatalog>(*this); }

 private:
  void raw(const QString& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // Copied before the buffer is freed; throwError needs the text afterwards.
    QString msg = utf8(err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throwError(rc, msg);
  }

  void check(int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throwError(rc, utf8(sqlite3_errmsg(db_)));
  }

  // Translates an SQLite failure into the error codes shared by the engines. The original number
  // goes along in the exception, next to the message.
  [[noreturn]] void throwError(int rc, const QString& msg) {
    DbErrorCode code = DbErrorCode::Other;
    switch (rc) {
      case SQLITE_CONSTRAINT_PRIMARYKEY:
      case SQLITE_CONSTRAINT_UNIQUE:
        code = DbErrorCode::KeyViolation;
        break;
      case SQLITE_CONSTRAINT_NOTNULL:
        code = DbErrorCode::NotNull;
        break;
      case SQLITE_CONSTRAINT_FOREIGNKEY:
        code = DbErrorCode::ForeignKey;
        break;
      case SQLITE_CANTOPEN:
      case SQLITE_NOTADB:
        code = DbErrorCode::Connection;
        break;
      default:
        // The low byte of an extended code is the primary one: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xff is 5, SQLITE_BUSY. The tests on the message come after this because SQLite
        // reports those cases under one general error code.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
          code = DbErrorCode::RecordLocked;
        else if (msg.startsWith(QLatin1String("no such table")))
          code = DbErrorCode::TableNotFound;
        else if (msg.startsWith(QLatin1String("no such column")) || msg.contains(QLatin1String("has no column named")))
          code = DbErrorCode::FieldNotFound;
        else if (msg.startsWith(QLatin1String("no such index")))
          code = DbErrorCode::IndexNotFound;
        else if (msg.contains(QLatin1String("syntax error")))
          code = DbErrorCode::Syntax;
        break;
    }
    throw DbError(code, msg, rc);
  }

  // Statements that create or drop table files are handled here; everything else goes to SQLite
  // with the table files it names attached.
  int runStatement(const QString& sqlIn, const QVariantList& args, ResultSet* out) {
    logStatement(sqlIn);
    const QList<Token> t = tokenize(sqlIn);
    // In memory there are no files to create, attach or delete. Only CREATE INDEX is rewritten,
    // since its DESC before INDEX is unknown to SQLite; CREATE and ALTER get their types
    // translated, and the rest runs as written.
    if (memory_) {
      if (is(t, 0, "CREATE") && !is(t, 1, "TABLE")) {
        int i = 1;
        bool unique = false, desc = false;
        if (is(t, i, "UNIQUE")) unique = true, ++i;
        if (is(t, i, "ASC") || is(t, i, "ASCENDING")) ++i;
        if (is(t, i, "DESC") || is(t, i, "DESCENDING")) desc = true, ++i;
        if (is(t, i, "INDEX")) return createIndex(sqlIn, t, i + 1, unique, desc);
      }
      const bool ddl = is(t, 0, "CREATE") || is(t, 0, "ALTER");
      return execute(ddl ? translateTypes(sqlIn) : sqlIn, args, out);
    }
    if (is(t, 0, "CREATE")) {
      int i = 1;
      if (is(t, i, "TABLE")) return createTable(sqlIn, t, 2);
      bool unique = false, desc = false;
      if (is(t, i, "UNIQUE")) unique = true, ++i;
      if (is(t, i, "ASC") || is(t, i, "ASCENDING")) ++i;
      if (is(t, i, "DESC") || is(t, i, "DESCENDING")) desc = true, ++i;
      if (is(t, i, "INDEX")) return createIndex(sqlIn, t, i + 1, unique, desc);
    }
    if (is(t, 0, "DROP") && is(t, 1, "TABLE") && t.size() >= 3) return dropTable(t[2].text);
    if (is(t, 0, "DROP") && is(t, 1, "INDEX") && t.size() >= 3) return dropIndex(t[2].text);
    if (is(t, 0, "ALTER") && is(t, 1, "TABLE") && t.size() >= 4) {
      attach(t[2].text);
      if (is(t, 3, "ADD") && !is(t, 4, "CONSTRAINT") && !is(t, 4, "PRIMARY") && !is(t, 4, "UNIQUE") &&
          !is(t, 4, "FOREIGN")) {
        // The column's name is quoted, so that a field the file tables allowed ("INDEX") is taken.
        const int col = is(t, 4, "COLUMN") ? 5 : 4;
        // Without the word COLUMN the name is token 4, with it token 5: in ALTER TABLE X ADD
        // COLUMN Y the tokens count from ALTER as 0.
        if (col >= t.size() || !t[col].ident)
          throw DbError(DbErrorCode::Syntax, QStringLiteral("Invalid table change: %1").arg(sqlIn.simplified()));
        QString sql =
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 ").arg(qualified(t[2].text), quoteIdentifier(t[col].text)) +
            translateTypes(sqlIn.mid(t[col].end)).trimmed();
        if (sql.endsWith(u';')) sql.chop(1);
        execute(sql, args, out);
        return 0;
      }
      if (is(t, 3, "DROP") && !is(t, 4, "CONSTRAINT") && t.size() >= 5) {
        // A statement that ends after COLUMN gives an empty name here, because value(5) returns a
        // default token, and the engine then rejects it.
        const QString col = is(t, 4, "COLUMN") ? t.value(5).text : t[4].text;
        execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(qualified(t[2].text), quoteIdentifier(col)), {},
                out);
        return 0;
      }
      throw DbError(DbErrorCode::NotSupported,
                    QStringLiteral("The local engine cannot run this table change: %1").arg(sqlIn.simplified()));
    }
    // Any identifier that matches a table file counts, wherever it stands. A column named like a
    // table merely attaches one file more than needed.
    QStringList names;
    for (const Token& tok : t)
      if (tok.ident && !names.contains(tok.text.toUpper()) && tableFileExists(tok.text)) names << tok.text.toUpper();
    return sessionFor(names, readsOnly(t)).execute(sqlIn, args, out);
  }

  // A query, which changes no row.
  static bool readsOnly(const QList<Token>& t) {
    // The answer may err only towards writing: a WITH query that calls the function REPLACE()
    // counts as a change and so stays on the session that holds the transaction.
    if (is(t, 0, "SELECT")) return true;
    if (!is(t, 0, "WITH")) return false;
    for (int i = 0; i < t.size(); ++i)
      if (is(t, i, "INSERT") || is(t, i, "UPDATE") || is(t, i, "DELETE") || is(t, i, "REPLACE")) return false;
    return true;
  }

  QString qualified(const QString& table) const {
    return quoteIdentifier(schemaFor(table)) + u'.' + quoteIdentifier(table.toUpper());
  }

  int createTable(const QString& sql, const QList<Token>& t, int i) {
    if (i >= t.size() || !t[i].ident || !isPlainIdentifier(t[i].text))
      throw DbError(DbErrorCode::Syntax, QStringLiteral("Invalid table name in: %1").arg(sql.simplified()));
    const QString name = t[i].text.toUpper();
    const QString file = tableFile(name);
    if (QFileInfo::exists(file)) throw DbError(DbErrorCode::Other, QStringLiteral("table %1 already exists").arg(name));
    // This creates the file, which is why an existing one has to be refused first.
    attach(name, true);
    // Only the name and the types are rewritten. "CREATE TABLE produto (NOME CHAR(10))" becomes a
    // CREATE TABLE on PRODUTO.PRODUTO with NOME CHAR(10) COLLATE RTRIM.
    QString text = sql.left(t[i].start) + qualified(name) + translateTypes(sql.mid(t[i].end));
    try {
      execute(text, {}, nullptr);
    } catch (...) {
      // A file left behind would count as an existing table from then on, so it is detached and
      // deleted before the error goes on.
      detach(name);
      QFile::remove(file);
      throw;
    }
    writeIndexMarkers(name);
    return 0;
  }

  int createIndex(const QString& sql, const QList<Token>& t, int i, bool unique, bool desc) {
    // CREATE [UNIQUE] [DESC] INDEX name ON table (a, b)
    if (i + 3 >= t.size() || !is(t, i + 1, "ON"))
      throw DbError(DbErrorCode::Syntax, QStringLiteral("Invalid index statement: %1").arg(sql.simplified()));
    // i is the position of the index name; ON and the table follow it. The words before the name
    // were already read by the caller and arrive as unique and desc.
    const QString index = t[i].text;
    const QString table = t[i + 2].text;
    if (!hasTable(table)) throw DbError(DbErrorCode::TableNotFound, QStringLiteral("no such table: %1").arg(table));
    if (!memory_) attach(table);
    QStringList cols;
    // Parentheses and commas are passed over because they are not identifiers. A leading DESC
    // applies to the whole index, so DESC INDEX ... (A, B) gives A DESC, B DESC; a direction after
    // a column is added to that column alone.
    for (int j = i + 3; j < t.size(); ++j) {
      if (!t[j].ident) continue;
      if (is(t, j, "ASC") || is(t, j, "DESC")) {
        if (!cols.isEmpty()) cols.last() += u' ' + t[j].text.toUpper();
        continue;
      }
      cols << quoteIdentifier(t[j].text.toUpper()) + (desc ? QStringLiteral(" DESC") : QString());
    }
    // SQLite takes the schema on the index name, not on the table, and looks for the table in that
    // same schema.
    execute(
        QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
            .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(schemaFor(table)),
                 quoteIdentifier(index.toUpper()), quoteIdentifier(table.toUpper()), cols.join(QStringLiteral(", "))),
        {}, nullptr);
    writeIndexMarkers(table.toUpper());
    return 0;
  }

  int dropTable(const QString& table) {
    if (!tableFileExists(table))
      throw DbError(DbErrorCode::TableNotFound, QStringLiteral("no such table: %1").arg(table));
    const QString name = table.toUpper();
    const QString file = tableFile(name);
    if (inTx_) throw DbError(DbErrorCode::State, QStringLiteral("Cannot drop a table inside a transaction"));
    // Taken before anything is deleted, so a table that a cursor has open is left complete,
    // markers included. A result of -2 does not stop the drop here.
    const int lockFd = lockTableExclusive(file);
    if (lockFd == -1) throw DbError(DbErrorCode::TableInUse, QStringLiteral("Table is busy: %1").arg(name));
    // Closes the descriptor on every way out, exceptions included, and with it gives up the lock.
    struct Unlock {
      int fd;
      ~Unlock() {
        if (fd >= 0) ::close(fd);
      }
    } unlock{lockFd};
    // Both sessions let go of the file before it is deleted; otherwise either could keep a table
    // attached whose file is gone.
    detach(name);
    if (reader_) reader_->detach(name);
    removeIndexMarkers(name);
    // Removed separately because removeIndexMarkers covers only the markers of secondary indexes.
    QFile::remove(QDir(folder_).filePath(name + QStringLiteral(".PX")));
    // SQLite would take a leftover journal as belonging to the next file of the same name and try
    // to roll it back into that file.
    QFile::remove(file + QStringLiteral("-journal"));
    if (!QFile::remove(file))
      throw DbError(DbErrorCode::TableInUse, QStringLiteral("Cannot remove the table file %1").arg(file));
    return 0;
  }

  // Finds the table by likely names first, to avoid attaching file after file. For PRODUTO12 it
  // tries PRODUTO1, PRODUTO, PRODUT and PRODUTO12, then the remaining tables. Index names are
  // unique only within one file, so the first table that has the name wins; an empty result means
  // none does.
  QString tableOfIndex(const QString& index) {
    const QString name = index.toUpper();
    QStringList candidates;
    for (int cut = 1; cut <= 3 && cut < name.size(); ++cut) candidates << name.left(name.size() - cut);
    candidates << name;
    for (const QString& t : catalog().tables())
      if (!candidates.contains(t)) candidates << t;
    for (const QString& t : candidates) {
      if (!tableFileExists(t)) continue;
      attach(t);
      ResultSet r = rawSelect(
          QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND name = ?").arg(quoteIdentifier(t)),
          {name});
      if (!r.rows.isEmpty()) return t;
    }
    return {};
  }

  int dropIndex(const QString& index) {
    const QString table = tableOfIndex(index);
    if (table.isEmpty()) throw DbError(DbErrorCode::IndexNotFound, QStringLiteral("no such index: %1").arg(index));
    execute(QStringLiteral("DROP INDEX %1.%2").arg(quoteIdentifier(table), quoteIdentifier(index.toUpper())), {},
            nullptr);
    writeIndexMarkers(table);
    return 0;
  }

  // The key's .PX marker is left alone, since these patterns cover only the secondary ones.
  void removeIndexMarkers(const QString& table) {
    QDir dir(folder_);
    const QStringList markers = dir.entryList({table + QStringLiteral(".XG*"), table + QStringLiteral(".YG*"),
                                               table + QStringLiteral(".XH*"), table + QStringLiteral(".YH*")},
                                              QDir::Files);
    for (const QString& m : markers) dir.remove(m);
  }

  // Small files stand for the Paradox index files ("X.PX" for the key, "X.XGn"/"X.YGn" for the n-th
  // secondary index), so the programs' checks by file name keep working.
  void writeIndexMarkers(const QString& table) {
    if (memory_) return;
    QDir dir(folder_);
    // The old markers go first because numbers shift: once the first of three indexes is dropped,
    // the second moves from .XG1 to .XG0.
    removeIndexMarkers(table);
    // The k-th secondary index, in creation order, has ".XGk"/".YGk" (k in hex), from the 17th on ".XHk".
    QStringList secondaries;
    // Indexes that SQLite makes by itself for a key or UNIQUE constraint have no SQL text and so
    // take no number.
    for (const QVariantList& row :
         rawSelect(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS "
                                  "NOT NULL ORDER BY rowid")
                       .arg(quoteIdentifier(table)),
                   {table})
             .rows)
      secondaries << row[0].toString();
    for (const IndexDef& i : catalog().indices(table)) {
      QStringList names;
      if (i.primary) {
        names << table + QStringLiteral(".PX");
      } else {
        const int k = int(secondaries.indexOf(i.name));
        if (k < 0) continue;
        // k counts from 0: 0 gives G0, 10 gives GA, 15 gives GF, and 16 starts over as H0.
        const QString suffix =
            (k < 16 ? QStringLiteral("G") : QStringLiteral("H")) + QString::number(k < 16 ? k : k - 16, 16).toUpper();
        names << table + QStringLiteral(".X") + suffix << table + QStringLiteral(".Y") + suffix;
      }
      for (const QString& m : names) {
        QFile f(dir.filePath(m));
        // The file holds the index name. A marker that is already there, such as the .PX, keeps
        // its content.
        if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write(i.name.toUtf8());
      }
    }
  }

  // i counts from 1, as SQLite numbers parameters. An invalid or null value of any type is stored
  // as NULL.
  void bind(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
      sqlite3_bind_null(st, i);
      return;
    }
    auto text = [&](const QString& s) {
      QByteArray b = s.toUtf8();
      // SQLite has to take its own copy, because the byte array is gone when this lambda returns.
      sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    switch (v.typeId()) {
      case QMetaType::Bool:
        // Stored as words, which fit the five characters of a BOLEANO column; readValue turns text
        // that starts with T back into true for a BOOLEAN column.
        text(v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
      case QMetaType::ULong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
      case QMetaType::QDate:
        // Dates and times are stored as text with the largest unit first and a fixed width, so
        // comparing the text compares the moments. readValue parses these same formats.
        text(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        break;
      case QMetaType::QTime:
        text(v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
        break;
      case QMetaType::QDateTime:
        text(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        break;
      case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        // The tables stand in for ANSI files: what Windows-1252 cannot hold is stored as '?'.
        const QString s = v.toString();
        text(cp1252::representable(s) ? s : cp1252::decode(cp1252::encode(s)));
        break;
      }
    }
  }

  // The declared type decides first, but SQLite lets a column hold other kinds of value. Where the
  // stored kind or text does not fit the declaration, the case breaks out and the value is
  // returned by its stored kind, so nothing is lost to a failed conversion.
  static QVariant readValue(sqlite3_stmt* st, int i, const ColumnInfo& c) {
    const int kind = sqlite3_column_type(st, i);
    if (kind == SQLITE_NULL) return {};
    auto str = [&] {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    switch (c.type) {
      case FieldType::FixedChar: {
        QString s = str();
        // Trailing blanks are cut so that the value matches how the column compares under its
        // RTRIM collation. Other white space stays.
        int n = int(s.size());
        while (n > 0 && s[n - 1] == u' ') --n;
        s.truncate(n);
        return s;
      }
      case FieldType::String:
      case FieldType::Memo:
        return str();
      case FieldType::SmallInt:
      case FieldType::Integer:
        if (kind == SQLITE_INTEGER) return int(sqlite3_column_int64(st, i));
        break;
      case FieldType::BigInt:
        if (kind == SQLITE_INTEGER) return qlonglong(sqlite3_column_int64(st, i));
        break;
      case FieldType::Float:
        if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) return sqlite3_column_double(st, i);
        break;
      case FieldType::Date: {
        // Only the first ten characters are read, so a date stored with a time after it is still
        // accepted.
        QDate d = QDate::fromString(str().left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) return d;
        break;
      }
      case FieldType::Time: {
        QString s = str();
        // "08:30:00" has 8 characters; anything longer is expected to carry milliseconds, as bind
        // writes them.
        QTime t = QTime::fromString(s, s.size() > 8 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
        if (t.isValid()) return t;
        break;
      }
      case FieldType::DateTime: {
        QString s = str();
        QDateTime dt = QDateTime::fromString(
            s, s.size() > 19 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Text that does not parse as a full timestamp is tried as a date alone, which reads as
        // midnight.
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (dt.isValid()) return dt;
        break;
      }
      case FieldType::Boolean:
        if (kind == SQLITE_INTEGER) return sqlite3_column_int64(st, i) != 0;
        // Text beginning with T or t is true; other text is false.
        return str().startsWith(u'T', Qt::CaseInsensitive);
      case FieldType::Blob:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
      case FieldType::Unknown:
        break;
    }
    switch (kind) {
      case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, i));
      case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
      case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
      default:
        return str();
    }
  }

  int execute(const QString& sql, const QVariantList& args, ResultSet* out) {
    QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, &tail);
    if (rc != SQLITE_OK) throwError(rc, utf8(sqlite3_errmsg(db_)));
    // Blank text, or text with nothing but comments, compiles to no statement and counts as zero
    // rows changed.
    if (!st) return 0;  // empty text
    // Finalises the statement on every way out from here on, exceptions included.
    struct Fin {
      sqlite3_stmt* s;
      ~Fin() { sqlite3_finalize(s); }
    } fin{st};
    // SQLite would read an unbound parameter as NULL and go on, so a wrong count is refused before
    // anything runs.
    const int nParams = sqlite3_bind_parameter_count(st);
    if (nParams != args.size())
      throw DbError(DbErrorCode::Other,
                    QStringLiteral("Statement expects %1 parameters, %2 given").arg(nParams).arg(args.size()));
    for (int i = 0; i < nParams; ++i) bind(st, i + 1, args[i]);
    const int nCols = sqlite3_column_count(st);
    QList<ColumnInfo> cols;
    for (int i = 0; i < nCols; ++i) {
      ColumnDef d = parseDeclaredType(utf8(sqlite3_column_name(st, i)), utf8(sqlite3_column_decltype(st, i)));
      cols.append(d.info());
    }
    // Result columns without a declared type, such as COUNT(*), take their type from the first
    // row. If that value is NULL the type stays Unknown, and readValue then converts later rows by
    // their stored kind.
    bool typesFromValues = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      // Stepping goes on without a result set, since a statement has finished its work only at
      // SQLITE_DONE.
      if (!out) continue;
      QVariantList row;
      row.reserve(nCols);
      for (int i = 0; i < nCols; ++i) {
        if (typesFromValues && cols[i].type == FieldType::Unknown) {
          switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
              cols[i].type = FieldType::BigInt;
              break;
            case SQLITE_FLOAT:
              cols[i].type = FieldType::Float;
              break;
            case SQLITE_TEXT:
              cols[i].type = FieldType::String;
              break;
            case SQLITE_BLOB:
              cols[i].type = FieldType::Blob;
              break;
            default:
              break;
          }
        }
        row.append(readValue(st, i, cols[i]));
      }
      typesFromValues = false;
      out->rows.append(row);
    }
    if (rc != SQLITE_DONE) throwError(sqlite3_extended_errcode(db_), utf8(sqlite3_errmsg(db_)));
    if (out) out->columns = cols;
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so a query would
    // otherwise report the rows of an earlier statement.
    return sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes(db_);
  }

 public:
  // Does nothing when there is no such table file, which includes any in-memory connection.
  void refreshMarkers(const QString& table) {
    if (!tableFileExists(table)) return;
    attach(table.toUpper());
    writeIndexMarkers(table.toUpper());
  }

  // See restructureLocalTable.
  void restructure(const QString& table, const QList<LocalColumnChange>& changes, const QStringList& primaryKey) {
    if (memory_ || !tableFileExists(table))
      throw DbError(DbErrorCode::TableNotFound, QStringLiteral("no such table: %1").arg(table));
    // The rebuild opens and ends a transaction of its own, and SQLite does not nest them.
    if (inTx_) throw DbError(DbErrorCode::State, QStringLiteral("Cannot restructure a table inside a transaction"));
    const QString name = table.toUpper();
    attach(name);
    const QString schema = quoteIdentifier(name);
    const QString fresh = name + QStringLiteral("__NEW");
    QStringList defs, targets, sources, key;
    // Keyed by the column's place in the primary key, which can differ from the column order. With
    // columns A, B and key (B, A), B has 1 and A has 2, so the values come out as B, A.
    QMap<int, QString> oldKey;
    for (const QVariantList& row :
         rawSelect(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?) ORDER BY cid"), {name, name})
             .rows) {
      const QString col = row[0].toString();
      QString type = row[1].toString();
      // A column without a change is copied as it is. A change may replace the type alone or also
      // give the expression that computes the new value from the old row.
      QString value = quoteIdentifier(col);
      for (const LocalColumnChange& ch : changes)
        if (ch.column.compare(col, Qt::CaseInsensitive) == 0) {
          type = ch.declaredType;
          if (!ch.valueExpression.isEmpty()) value = ch.valueExpression;
        }
      defs << quoteIdentifier(col) + u' ' + translateTypes(type);
      targets << quoteIdentifier(col);
      sources << value;
      if (row[2].toInt() > 0) oldKey.insert(row[2].toInt(), col);
    }
    if (defs.isEmpty()) throw DbError(DbErrorCode::TableNotFound, QStringLiteral("no such table: %1").arg(table));
    // A key passed in replaces the old one entirely; an empty list keeps it.
    for (const QString& k : primaryKey.isEmpty() ? QStringList(oldKey.values()) : primaryKey)
      key << quoteIdentifier(k.trimmed().toUpper());
    if (!key.isEmpty()) defs << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    // The index statements are read before the rebuild, because dropping the old table removes its
    // indexes with it.
    QStringList indexTails, indexNames;
    for (const QVariantList& row :
         rawSelect(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND "
                                  "sql IS NOT NULL ORDER BY rowid")
                       .arg(schema),
                   {name})
             .rows) {
      const QString sql = row[1].toString();
      indexNames << row[0].toString();
      // Keeps the text before the word INDEX and the text from ON onwards, and leaves the name
      // out. "CREATE UNIQUE INDEX P1 ON P (A)" is kept as "CREATE UNIQUE" and " ON P (A)", joined
      // by a control character to split on later.
      indexTails << sql.left(sql.indexOf(QLatin1String(" INDEX "), 0, Qt::CaseInsensitive)) + u'\x01' +
                        sql.mid(sql.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive));
    }
    // SQLite's table changes are transactional, so until the COMMIT a failure at any step brings
    // back the old table with its rows and indexes. inTx_ stays false, as it tracks only
    // transactions begun by the caller.
    raw(QStringLiteral("BEGIN"));
    try {
      execute(QStringLiteral("CREATE TABLE %1.%2 (%3)")
                  .arg(schema, quoteIdentifier(fresh), defs.join(QStringLiteral(", "))),
              {}, nullptr);
      execute(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %4 FROM %1.%5")
                  .arg(schema, quoteIdentifier(fresh), targets.join(QStringLiteral(", ")),
                       sources.join(QStringLiteral(", ")), quoteIdentifier(name)),
              {}, nullptr);
      const qint64 before = rawSelect(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, quoteIdentifier(name)))
                                .rows[0][0]
                                .toLongLong();
      const qint64 after = rawSelect(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, quoteIdentifier(fresh)))
                               .rows[0][0]
                               .toLongLong();
      // Compared while the old table still exists, so a mismatch can still be rolled back.
      if (before != after)
        throw DbError(DbErrorCode::Other,
                      QStringLiteral("Restructure of %1 copied %2 of %3 rows").arg(name).arg(after).arg(before));
      execute(QStringLiteral("DROP TABLE %1.%2").arg(schema, quoteIdentifier(name)), {}, nullptr);
      execute(
          QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schema, quoteIdentifier(fresh), quoteIdentifier(name)),
          {}, nullptr);
      // This has to wait for the drop, which frees the index names, and for the rename, because
      // the stored text names the table by its final name.
      for (int i = 0; i < indexTails.size(); ++i) {
        const QStringList parts = indexTails[i].split(u'\x01');
        // The name is written with its schema, without which SQLite would look for the table in
        // the main database.
        execute(parts[0] + QStringLiteral(" INDEX %1.%2").arg(schema, quoteIdentifier(indexNames[i])) + parts[1], {},
                nullptr);
      }
      raw(QStringLiteral("COMMIT"));
    } catch (...) {
      // The result is ignored so that the error which caused the rollback is the one the caller
      // sees.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    writeIndexMarkers(name);
  }

  // See replaceLocalTable.
  void replace(const QString& table, const QString& definitions, const QStringList& columns,
               const QList<QVariantList>& rows) {
    // Works like restructure but fills the new table from the given rows instead of the old ones.
    // Secondary indexes go with the old table and none are created here.
    if (memory_ || !tableFileExists(table))
      throw DbError(DbErrorCode::TableNotFound, QStringLiteral("no such table: %1").arg(table));
    if (inTx_) throw DbError(DbErrorCode::State, QStringLiteral("Cannot replace a table inside a transaction"));
    const QString name = table.toUpper();
    attach(name);
    const QString schema = quoteIdentifier(name);
    const QString fresh = quoteIdentifier(name + QStringLiteral("__NEW"));
    QStringList targets, marks;
    // One marker per column, so a row must hold exactly one value for each name in columns, in the
    // same order; execute throws on a different count and the whole replacement is rolled back.
    for (const QString& c : columns) targets << quoteIdentifier(c), marks << QStringLiteral("?");
    raw(QStringLiteral("BEGIN"));
    try {
      // definitions is what stands between the parentheses of a CREATE TABLE, with any key clause
      // included.
      execute(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schema, fresh, translateTypes(definitions)), {}, nullptr);
      const QString insert =
          QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
              .arg(schema, fresh, targets.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
      for (const QVariantList& row : rows) execute(insert, row, nullptr);
      const qint64 after =
          rawSelect(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, fresh)).rows[0][0].toLongLong();
      if (after != rows.size())
        throw DbError(DbErrorCode::Other,
                      QStringLiteral("Rebuild of %1 holds %2 of %3 rows").arg(name).arg(after).arg(rows.size()));
      execute(QStringLiteral("DROP TABLE %1.%2").arg(schema, quoteIdentifier(name)), {}, nullptr);
      execute(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schema, fresh, quoteIdentifier(name)), {}, nullptr);
      raw(QStringLiteral("COMMIT"));
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    writeIndexMarkers(name);
  }

 private:
  QString folder_;
  bool memory_ = false;
  sqlite3* db_ = nullptr;
  // Follows startTransaction, commit and rollback only. restructure and replace send their own
  // BEGIN and leave it alone.
  bool inTx_ = false;
  // Upper-case names of the attached tables, least recently used first.
  QStringList attached_;
  // A folder connection overwrites this with the limit SQLite reports when it opens.
  int maxAttached_ = 10;
  std::unique_ptr<LocalConnection> reader_;  // see sessionFor
  friend class LocalCatalog;
};

QStringList LocalCatalog::tables() {
  QStringList out;
  if (c_.isMemory()) {
    for (const QVariantList& row :
         c_.rawSelect(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY name")).rows)
      out << row[0].toString();
    return out;
  }
  QDir dir(c_.databaseName());
  for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.DB")}, QDir::Files, QDir::Name)) {
    const QString name = fi.completeBaseName();
    // A file whose base name is not in upper case is left out, since tableFile looks for the
    // upper-case name and would not find it.
    if (isPlainIdentifier(name) && name == name.toUpper()) out << name;
  }
  return out;
}

QList<ColumnDef> LocalCatalog::columns(const QString& table) {
  if (!c_.hasTable(table)) return {};
  const QString t = table.toUpper();
  // Asking as a reader lets a catalog lookup inside a transaction use the second session, so that
  // it takes no attachment away from the transaction unless the table was written there.
  LocalConnection& s = c_.sessionFor({t}, true);
  const QString schema = s.schemaFor(t);
  ResultSet r = s.rawSelect(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?, ?)"),
                            {t, schema});
  QList<ColumnDef> out;
  int pos = 0;
  for (const QVariantList& row : r.rows) {
    ColumnDef c = parseDeclaredType(row[0].toString(), row[1].toString());
    // Positions count from 0.
    c.position = pos++;
    c.nullable = row[2].toLongLong() == 0;
    c.defaultSource = row[3].toString();
    out.append(c);
  }
  return out;
}

QList<IndexDef> LocalCatalog::indices(const QString& table) {
  if (!c_.hasTable(table)) return {};
  const QString t = table.toUpper();
  LocalConnection& s = c_.sessionFor({t}, true);
  const QString schema = s.schemaFor(t);
  QList<IndexDef> out;
  ResultSet list = s.rawSelect(
      QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?, ?) ORDER BY name"), {t, schema});
  bool hasPk = false;
  for (const QVariantList& row : list.rows) {
    IndexDef d;
    const QString sqliteName = row[0].toString();
    d.table = t;
    d.unique = row[1].toLongLong() != 0;
    d.primary = row[2].toString() == QLatin1String("pk");
    // SQLite invents a name for the index behind a primary key; callers see the table's name
    // instead, and index() can find the key by it.
    d.name = d.primary ? t : sqliteName;
    hasPk = hasPk || d.primary;
    ResultSet cols =
        s.rawSelect(QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?, ?) WHERE key = 1 ORDER BY seqno"),
                    {sqliteName, schema});
    // An index counts as descending only when all its columns are: (A DESC, B DESC) does, (A DESC,
    // B) does not. An index without listed columns counts as ascending.
    bool allDesc = !cols.rows.isEmpty();
    for (const QVariantList& cr : cols.rows) {
      d.fields << cr[0].toString();
      allDesc = allDesc && cr[1].toLongLong() != 0;
    }
    d.descending = allDesc;
    out.append(d);
  }
  if (!hasPk) {  // an INTEGER PRIMARY KEY lives in the row id and has no index of its own
    ResultSet pk =
        s.rawSelect(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) WHERE pk > 0 ORDER BY pk"), {t, schema});
    if (!pk.rows.isEmpty()) {
      IndexDef d;
      d.name = t;
      d.table = t;
      d.primary = d.unique = true;
      for (const QVariantList& row : pk.rows) d.fields << row[0].toString();
      out.append(d);
    }
  }
  // Puts the primary key first; the stable sort keeps the rest in the name order of the query.
  std::stable_sort(out.begin(), out.end(), [](const IndexDef& a, const IndexDef& b) { return a.primary > b.primary; });
  return out;
}

// Goes through the tables in name order and returns the first match, reading the indexes of each
// table on the way, so the cost grows with the size of the folder.
std::optional<IndexDef> LocalCatalog::index(const QString& name) {
  const QString upper = name.toUpper();
  for (const QString& t : tables())
    for (const IndexDef& i : indices(t))
      if (i.name == upper) return i;
  return std::nullopt;
}

// Derived from the indexes alone, so an index made with CREATE UNIQUE INDEX is listed as a UNIQUE
// constraint too.
QList<ConstraintDef> LocalCatalog::constraints(const QString& table) {
  QList<ConstraintDef> out;
  for (const IndexDef& i : indices(table)) {
    if (i.primary)
      out.append({i.name, i.table, QStringLiteral("PRIMARY KEY"), i.name});
    else if (i.unique)
      out.append({i.name, i.table, QStringLiteral("UNIQUE"), i.name});
  }
  return out;
}

}  // namespace

// Throws a DbError when the folder does not exist, is on a network share or cannot be opened by
// SQLite.
std::shared_ptr<Connection> openLocal(const QString& dataFolder) {
  return std::make_shared<LocalConnection>(dataFolder);
}

std::shared_ptr<Connection> openMemory() {
  return std::make_shared<LocalConnection>(LocalConnection::Memory{});
}

// Reads a type letter with an optional size, in either case: "A30" gives CHAR(30) and "n" gives
// FLOAT. An empty result means the kind is unknown, or that an A came without a size.
QString localFieldType(const QString& kind) {
  const QString k = kind.trimmed().toUpper();
  if (k.isEmpty()) return {};
  const QString size = k.mid(1).trimmed();
  switch (k[0].unicode()) {
    case u'A':
      return size.isEmpty() ? QString() : QStringLiteral("CHAR(%1)").arg(size.toInt());
    case u'N':
      return QStringLiteral("FLOAT");
    case u'I':
    case u'+':
      return QStringLiteral("INTEGER");
    case u'L':
      return QStringLiteral("BOOLEAN");
    case u'D':
      return QStringLiteral("DATE");
    case u'T':
      return QStringLiteral("TIME");
    case u'@':
      return QStringLiteral("TIMESTAMP");
    case u'M':
      return QStringLiteral("MEMO");
    default:
      return {};
  }
}

void restructureLocalTable(Connection& c, const QString& table, const QList<LocalColumnChange>& changes,
                           const QStringList& primaryKey) {
  // The test has to come before the cast: static_cast checks nothing at run time, and
  // LocalConnection is the class here that reports Engine::Local.
  if (c.engine() != Engine::Local)
    throw DbError(DbErrorCode::NotSupported, QStringLiteral("Only local tables are restructured this way"));
  static_cast<LocalConnection&>(c).restructure(table, changes, primaryKey);
}

void replaceLocalTable(Connection& c, const QString& table, const QString& definitions, const QStringList& columns,
                       const QList<QVariantList>& rows) {
  if (c.engine() != Engine::Local)
    throw DbError(DbErrorCode::NotSupported, QStringLiteral("Only local tables are replaced this way"));
  static_cast<LocalConnection&>(c).replace(table, definitions, columns, rows);
}

void refreshLocalIndexFiles(Connection& c, const QString& table) {
  // Other engines have no marker files, so the call is simply ignored for them and callers need
  // not test the engine.
  if (c.engine() != Engine::Local) return;
  static_cast<LocalConnection&>(c).refreshMarkers(table);
}

// Returns the path whether or not the file exists, and an empty string for other engines.
QString localTableFile(Connection& c, const QString& table) {
  if (c.engine() != Engine::Local) return {};
  return static_cast<LocalConnection&>(c).tableFile(table);
}

}  // namespace vd
