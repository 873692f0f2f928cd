// Firebird through the client library's ISC interface (XSQLDA). The attachment speaks UTF8 and the
// server transliterates to the database's WIN1252; every value travels as a bound parameter.
#include <ibase.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/cp1252.h"
#include "platform/core/terminationsignals.h"
#include "platform/data/catalog.h"
#include "platform/data/connection.h"

namespace vd {

namespace {

// Attaches to a Firebird database and runs statements on it, turning QVariant arguments into bound
// descriptors and fetched buffers back into rows. A call enters through run, which uses the open
// transaction or makes one of its own. It goes on through runIn and acquire to a prepared
// statement, new or cached, and ends in execute, which binds, runs and reads. Errors leave by way
// of readStatus and classify as a DbError. The transaction handle and the statement cache are
// shared by the calls on a connection. The free functions at the end create databases and settle
// how attachments close when the process is told to stop.
constexpr short kCharsetNone = 0;
constexpr short kCharsetOctets = 1;
constexpr short kCharsetUtf8 = 4;
// Day 0 of ISC_DATE. Binding sends daysTo from here and reading adds the days back, so 1858-11-18
// travels as 1 and earlier dates as negative numbers.
const QDate kIscEpoch(1858, 11, 17);

// Owns one heap block holding a descriptor and its variables. Copying is forbidden because both
// copies would free the same block. A second alloc discards what was described, so the caller has
// to describe again.
struct Sqlda {
  XSQLDA* d = nullptr;
  explicit Sqlda(int n) { alloc(n); }
  ~Sqlda() { std::free(d); }
  Sqlda(const Sqlda&) = delete;
  Sqlda& operator=(const Sqlda&) = delete;
  void alloc(int n) {
    std::free(d);
    // A statement without parameters or columns still needs a descriptor for the library to fill
    // in.
    if (n < 1) n = 1;
    d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    d->version = SQLDA_VERSION1;
    // sqln is the room there is; the library reports the number it needs in sqld, and prepare
    // compares the two.
    d->sqln = short(n);
  }
};

struct StatusInfo {
  std::vector<long long> codes;
  long long concurrentTransaction = -1;  // the number that follows isc_concurrent_transaction
  QString text;
};

// Walks the status vector twice, first for the codes and then for the message text. The vector is
// a run of kind and value entries closed by isc_arg_end. For example gds isc_deadlock, gds
// isc_concurrent_transaction, number 57, end gives two codes and concurrentTransaction 57, because
// a number belongs to the code last seen.
StatusInfo readStatus(const ISC_STATUS* status) {
  StatusInfo info;
  long long lastCode = 0;
  for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
    ISC_STATUS kind = *p++;
    switch (kind) {
      case isc_arg_gds:
        lastCode = *p++;
        info.codes.push_back(lastCode);
        break;
      case isc_arg_number:
        if (lastCode == isc_concurrent_transaction) info.concurrentTransaction = *p;
        ++p;
        break;
      case isc_arg_string:
        // The transaction number may also come as text; text that is no number gives 0, which
        // throwInfo treats as unknown.
        if (lastCode == isc_concurrent_transaction)
          info.concurrentTransaction = QByteArray(reinterpret_cast<const char*>(*p)).toLongLong();
        ++p;
        break;
      // A counted string takes two entries after its kind, the length and the pointer; skipping
      // one alone would read the pointer as the next kind.
      case isc_arg_cstring:
        p += 2;
        break;
      default:
        ++p;
        break;
    }
  }
  // fb_interpret moves the pointer it is given from one message to the next and returns 0 at the
  // end, so it works on a copy.
  const ISC_STATUS* pv = status;
  char buf[1024];
  QStringList lines;
  while (fb_interpret(buf, sizeof buf, &pv) > 0) lines << QString::fromUtf8(buf);
  info.text = lines.join(u'\n');
  return info;
}

bool has(const StatusInfo& s, long long code) {
  for (long long c : s.codes)
    if (c == code) return true;
  return false;
}

// Maps a status vector to our code set; the first known code in order of specificity wins.
std::pair<long long, DbErrorCode> classify(const StatusInfo& s) {
  // Order matters, since the search goes by this table and not by the vector. With isc_deadlock
  // and isc_update_conflict both present, isc_update_conflict is the engine code reported, even
  // when isc_deadlock comes first in the vector. A new code belongs above the broader ones that
  // accompany it.
  static const std::pair<long long, DbErrorCode> table[] = {
      {isc_obj_in_use, DbErrorCode::TableInUse},  // comes with a lock conflict; the object is what matters
      {isc_unique_key_violation, DbErrorCode::KeyViolation},
      {isc_no_dup, DbErrorCode::KeyViolation},
      {isc_foreign_key, DbErrorCode::ForeignKey},
      {isc_lock_conflict, DbErrorCode::RecordLocked},
      {isc_update_conflict, DbErrorCode::RecordLocked},
      {isc_concurrent_transaction, DbErrorCode::RecordLocked},
      {isc_dsql_relation_err, DbErrorCode::TableNotFound},
      {isc_dsql_table_not_found, DbErrorCode::TableNotFound},
      {isc_dsql_field_err, DbErrorCode::FieldNotFound},
      {336397205L /* column not found */, DbErrorCode::FieldNotFound},
      {isc_dyn_index_not_found, DbErrorCode::IndexNotFound},
      {isc_not_valid_for, DbErrorCode::NotNull},
      {isc_not_valid, DbErrorCode::NotNull},
      {isc_convert_error, DbErrorCode::Conversion},
      {isc_string_truncation, DbErrorCode::Conversion},
      {isc_dsql_token_unk_err, DbErrorCode::Syntax},
      {isc_login, DbErrorCode::Connection},
      {isc_network_error, DbErrorCode::Connection},
      {isc_io_error, DbErrorCode::Connection},
      {isc_deadlock, DbErrorCode::RecordLocked},
  };
  // A validation error whose text lacks "null" ends the search at once as Other; the rows below it
  // are not tried.
  for (const auto& [code, ours] : table)
    if (has(s, code)) {
      // A validation error names a NOT NULL column only when the value was null.
      if (ours == DbErrorCode::NotNull && !s.text.contains(QLatin1String("null"), Qt::CaseInsensitive))
        return {code, DbErrorCode::Other};
      return {code, ours};
    }
  // With no known code the caller still gets the first code of the vector, or 0 when there is
  // none.
  return {s.codes.empty() ? 0 : s.codes.front(), DbErrorCode::Other};
}

// For calls whose return value was not kept: entry 0 must be the kind isc_arg_gds, which is 1, and
// entry 1 a code other than 0.
bool failed(const ISC_STATUS* st) {
  return st[0] == 1 && st[1] != 0;
}

// The embedded engine refuses to start when the lock folder named by FIREBIRD_LOCK is missing.
void ensureLockFolder() {
  // Set before the work, so the folder is tried once per process, whether or not it could be made.
  static bool done = false;
  if (done) return;
  done = true;
  const QByteArray dir = qgetenv("FIREBIRD_LOCK");
  if (!dir.isEmpty()) QDir().mkpath(QFile::decodeName(dir));
}

// One item of the attach parameter block: a tag byte, a length byte and the bytes. "UTF8" gives
// the tag, 4 and four letters. The length has a single byte, so a longer value is cut at 255
// bytes.
QByteArray dpbString(char tag, const QByteArray& s) {
  QByteArray b;
  b += tag;
  b += char(qMin<qsizetype>(s.size(), 255));
  b += s.left(255);
  return b;
}

// For statements that take no bound parameters, such as CREATE DATABASE. Doubling the quotes keeps
// the value inside its literal: d'Or becomes 'd''Or'.
QString quoteLiteral(const QString& s) {
  QString q = s;
  q.replace(u'\'', QStringLiteral("''"));
  return u'\'' + q + u'\'';
}

// Expects the type with its lowest bit cleared, because a nullable column carries the odd value
// and would match no case.
bool isNumericType(short sqltype) {
  switch (sqltype) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return true;
    default:
      return false;
  }
}

// Descriptor lengths are in bytes. A VARCHAR(10) in UTF8 is described with 40, and 40 / 4 gives
// back the 10 characters declared.
int bytesPerChar(short charset) {
  switch (charset) {
    case kCharsetUtf8:
      return 4;
    case 3:
      return 3;  // UNICODE_FSS
    default:
      return 1;
  }
}

}  // namespace

// One attachment with at most one explicit transaction. While tr_ is 0 each statement commits by
// itself; between startTransaction and commit or rollback the statements share tr_. Prepared
// statements belong to the attachment and have to be released before it is detached.
class FbConnection final : public Connection {
 public:
  // The lock folder has to exist before the attach. The character set is asked last, through the
  // ordinary select path, which needs db_ attached and the cache members already built.
  explicit FbConnection(const FirebirdParams& p) : params_(p), cacheSize_(size_t(std::max(0, p.statementCache))) {
    ensureLockFolder();
    ISC_STATUS_ARRAY st;
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    dpb += dpbString(isc_dpb_user_name, (p.user.isEmpty() ? QStringLiteral("SYSDBA") : p.user).toUtf8());
    if (!p.password.isEmpty()) dpb += dpbString(isc_dpb_password, p.password.toUtf8());
    if (!p.role.isEmpty()) dpb += dpbString(isc_dpb_sql_role_name, p.role.toUtf8());
    dpb += dpbString(isc_dpb_lc_ctype, "UTF8");
    // When forcedWrites holds no value the item is left out, and the database keeps its own
    // setting.
    if (p.forcedWrites) {
      dpb += char(isc_dpb_force_write);
      dpb += char(1);
      dpb += char(*p.forcedWrites ? 1 : 0);
    }
    // The dialect travels as a four-byte integer, lowest byte first: 3, 0, 0, 0.
    dpb += char(isc_dpb_sql_dialect);
    dpb += char(4);
    dpb += char(3);
    dpb += char(0);
    dpb += char(0);
    dpb += char(0);
    QByteArray path = p.database.toUtf8();
    if (isc_attach_database(st, 0, path.constData(), &db_, short(dpb.size()), dpb.constData())) {
      // Cleared before the throw, because throwStatus may reach lockOwner, which asks db_ whether
      // there is an attachment to query.
      db_ = 0;
      throwStatus(st);
    }
    // No row, or a null name, gives an empty string and leaves ansi_ false. Blanks that pad a CHAR
    // value are already cut by readRow, so the comparison below can be exact.
    const QString charset = selectPositional(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"), {})
                                .rows.value(0)
                                .value(0)
                                .toString();
    ansi_ = charset == QLatin1String("WIN1252");
  }

  // The order is needed: freeing statements and rolling back both use the attachment, so the
  // detach comes last. An open transaction is rolled back, not committed, and errors are ignored
  // because a destructor must not throw.
  ~FbConnection() override {
    ISC_STATUS_ARRAY st;
    dropPrepared();
    if (tr_) isc_rollback_transaction(st, &tr_);
    if (db_) isc_detach_database(st, &db_);
  }

  Engine engine() const override { return Engine::Firebird; }
  QString databaseName() const override { return params_.database; }

  ResultSet selectPositional(const QString& sql, const QVariantList& args) override {
    ResultSet rs;
    run(sql, args, &rs);
    return rs;
  }

  int execPositional(const QString& sql, const QVariantList& args) override { return run(sql, args, nullptr); }

  // Transactions do not nest; a second start is refused, so that the first handle is not lost.
  void startTransaction() override {
    if (tr_) throw DbError(DbErrorCode::State, QStringLiteral("Transaction already active"));
    tr_ = beginTx();
  }

  // Ends the transaction whichever way it goes. When the commit fails its status is read first,
  // the work is rolled back with a separate status array, and tr_ is cleared before throwing. The
  // caller therefore cannot repeat the commit, but can start a new transaction at once.
  void commit() override {
    if (!tr_) throw DbError(DbErrorCode::State, QStringLiteral("No transaction active"));
    ISC_STATUS_ARRAY st;
    if (isc_commit_transaction(st, &tr_)) {
      StatusInfo info = readStatus(st);
      ISC_STATUS_ARRAY st2;
      isc_rollback_transaction(st2, &tr_);
      tr_ = 0;
      throwInfo(info);
    }
    tr_ = 0;
    logStatementKind(StatementKind::Commit, QStringLiteral("COMMIT"));
  }

  // The handle is cleared before the status is looked at, so even a failed rollback leaves the
  // connection out of the transaction.
  void rollback() override {
    if (!tr_) throw DbError(DbErrorCode::State, QStringLiteral("No transaction active"));
    ISC_STATUS_ARRAY st;
    isc_rollback_transaction(st, &tr_);
    tr_ = 0;
    if (failed(st)) throwStatus(st);
  }

  bool inTransaction() const override { return tr_ != 0; }

  // A generator name cannot be a bound parameter, so it is checked and quoted into the text. It is
  // put in upper case because a quoted name must match exactly and names created without quotes
  // are stored that way. An increment of 0 reads the current value. Generators stand outside
  // transactions: a rollback does not give the number back.
  qint64 genId(const QString& generator, qint64 increment) override {
    if (!isPlainIdentifier(generator))
      throw DbError(DbErrorCode::Other, QStringLiteral("Invalid generator name '%1'").arg(generator));
    ResultSet r = selectPositional(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                                       .arg(quoteIdentifier(generator.toUpper()))
                                       .arg(increment),
                                   {});
    return r.rows.value(0).value(0).toLongLong();
  }

  QString rowIdExpression() const override { return QStringLiteral("RDB$DB_KEY"); }

  // The number is filled in first and the two texts together in one call, so a "%1" inside columns
  // is not taken for a placeholder. For 5, "A" and "FROM T" the result is "SELECT FIRST 5 A FROM
  // T".
  QString selectFirst(int n, const QString& columns, const QString& fromAndRest) const override {
    return QStringLiteral("SELECT FIRST %1 %2 %3").arg(n).arg(columns, fromAndRest);
  }

 protected:
  std::unique_ptr<Catalog> createCatalog() override { return makeFirebirdCatalog(*this); }

 private:
  // Read committed with record versions: a reader gets the last committed version instead of being
  // stopped by a pending change. With nowait a conflict fails at once, and classify reports it as
  // RecordLocked, instead of the call hanging until the other side ends.
  isc_tr_handle beginTx() {
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY st;
    isc_tr_handle tr = 0;
    if (isc_start_transaction(st, &tr, 1, &db_, short(sizeof tpb), tpb)) throwStatus(st);
    return tr;
  }

  [[noreturn]] void throwStatus(const ISC_STATUS* st) { throwInfo(readStatus(st)); }

  // The owner is looked up only for lock errors that carry a transaction number above 0; -1 means
  // none was reported. The lookup runs statements of its own, so info must already be a copy and
  // not a view of a status array.
  [[noreturn]] void throwInfo(const StatusInfo& info) {
    auto [engineCode, code] = classify(info);
    QString by;
    if (code == DbErrorCode::RecordLocked && info.concurrentTransaction > 0) by = lockOwner(info.concurrentTransaction);
    throw DbError(code, info.text, engineCode, by);
  }

  // Names the attachment that holds a transaction, from the monitoring tables.
  QString lockOwner(long long transactionId) {
    // Best effort: whatever fails in here gives an empty name, so the lock error being reported is
    // not replaced by another. It uses a fresh transaction, since the monitoring tables keep one
    // snapshot per transaction and an older one could miss the holder. The inner catch lets the
    // commit below end that transaction after a failed query too.
    if (!db_) return {};
    try {
      ResultSet r;
      isc_tr_handle tr = beginTx();
      try {
        runIn(tr,
              QStringLiteral("SELECT A.MON$USER, A.MON$REMOTE_ADDRESS FROM MON$TRANSACTIONS T "
                             "JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID "
                             "WHERE T.MON$TRANSACTION_ID = ?"),
              {QVariant(transactionId)}, &r);
      } catch (...) {
      }
      ISC_STATUS_ARRAY st;
      isc_commit_transaction(st, &tr);
      if (r.rows.isEmpty()) return {};
      QString user = r.rows[0].value(0).toString().trimmed();
      QString host = r.rows[0].value(1).toString().trimmed();
      // With a null or blank address the user stands alone.
      return host.isEmpty() ? user : user + u'@' + host;
    } catch (...) {
      return {};
    }
  }

  // Outside an explicit transaction the statement gets its own, committed on success, for reads as
  // well, and rolled back on error before the error goes on. Rows and blob contents are fully
  // copied into out before that commit, so the result needs no open transaction.
  int run(const QString& sql, const QVariantList& args, ResultSet* out) {
    logStatement(sql);
    if (tr_) return runIn(tr_, sql, args, out);
    isc_tr_handle tr = beginTx();
    int n = 0;
    try {
      n = runIn(tr, sql, args, out);
    } catch (...) {
      ISC_STATUS_ARRAY st;
      isc_rollback_transaction(st, &tr);
      throw;
    }
    ISC_STATUS_ARRAY st;
    if (isc_commit_transaction(st, &tr)) {
      // Same order as in commit: the status is kept before the rollback, which writes to its own
      // array.
      StatusInfo info = readStatus(st);
      ISC_STATUS_ARRAY st2;
      isc_rollback_transaction(st2, &tr);
      throwInfo(info);
    }
    logStatementKind(StatementKind::Commit, QStringLiteral("COMMIT"));
    return n;
  }

  // A statement prepared and described once; its handle lives while the cache or a run holds it.
  struct Prepared {
    // Freed with DSQL_drop by the destructor, so the last PreparedPtr has to go while the
    // attachment is still open.
    isc_stmt_handle h = 0;
    Sqlda outDa;
    Sqlda inDa;
    // Descriptor areas sized from the text, so that the engine describes each side once: every "?" may be a
    // parameter, a select list holds its commas plus one columns, and one with "*" may hold a whole wide row.
    explicit Prepared(const QString& sql)
        : outDa(sql.contains(u'*') ? 256 : int(std::min<qsizetype>(sql.count(u',') + 1, 256))),
          inDa(int(std::min<qsizetype>(sql.count(u'?'), 256))) {}
    std::vector<XSQLVAR> inVars;  // the parameters as described: binding changes them, so each run starts here
    int type = 0;
    // True from the start of execute until its guard ends. acquire reads it to avoid running one
    // handle, with one pair of descriptors, twice at a time.
    bool busy = false;
    bool catalogueOnly = false;  // reads only the engine's own tables, which no DDL of ours changes
    ~Prepared() {
      // Stays 0 when the allocation failed, and then there is nothing to drop.
      if (h) {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &h, DSQL_drop);
      }
    }
  };
  using PreparedPtr = std::shared_ptr<Prepared>;

  // Statements that may change what a prepared statement refers to. Creating a new table, generator
  // or domain changes nothing an existing statement uses; anything else that is not DML counts.
  static bool changesMetadata(const QString& sql) {
    // Looks only at the beginning of the text, with line breaks and repeated blanks reduced to one
    // blank. "CREATE TABLE X" gives false, "ALTER TABLE X" and "CREATE UNIQUE INDEX" give true. An
    // unknown beginning, such as a comment, counts as a change; that costs only fresh preparation
    // of the kept statements.
    const QString head = sql.left(40).simplified().toUpper();
    for (const char* keep : {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "WITH", "EXECUTE PROCEDURE",
                             "CREATE TABLE", "CREATE GENERATOR", "CREATE SEQUENCE", "CREATE DOMAIN"})
      if (head.startsWith(QLatin1String(keep))) return false;
    return true;
  }

  // True when every relation the text names is a system or monitoring one.
  static bool namesOnlyCatalogue(const QString& sql) {
    static const QRegularExpression rel(QStringLiteral("\\b(?:FROM|JOIN|INTO|UPDATE)\\s+\"?([A-Za-z0-9_$]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A text in which no relation is found is not taken for a catalogue one, so DDL drops it along
    // with the user statements.
    bool any = false;
    for (auto it = rel.globalMatch(sql); it.hasNext();) {
      const QString name = it.next().captured(1).toUpper();
      if (!name.startsWith(QLatin1String("RDB$")) && !name.startsWith(QLatin1String("MON$"))) return false;
      any = true;
    }
    return any;
  }

  // Before DDL: statements over user tables are dropped, so that none holds a table the DDL drops or
  // alters, or keeps its old layout.
  void forgetUserStatements() {
    // Map and list are kept in step: the list node goes first, while the map entry that knows its
    // position still exists.
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.stmt->catalogueOnly) {
        ++it;
        continue;
      }
      lru_.erase(it->second.age);
      it = cache_.erase(it);
    }
  }

  void dropPrepared() {
    cache_.clear();
    lru_.clear();
  }

  // Takes effect at once, dropping the oldest texts until the rest fit. 0 or a negative number
  // empties the cache and turns it off.
  void setStatementCache(int n) override {
    cacheSize_ = size_t(std::max(0, n));
    while (cache_.size() > cacheSize_) {  // a run still holding one keeps it alive until it ends
      // The map entry goes first, because its key is read from the list node that the next line
      // destroys.
      cache_.erase(lru_.front());
      lru_.pop_front();
    }
  }
  int statementCache() const override { return int(cacheSize_); }

  // Prepares a text and describes both its sides. The shared pointer owns the handle from the
  // start, so a throw at a later step also frees it. Length 0 tells the library that the text ends
  // at its zero byte, and 3 is the SQL dialect.
  PreparedPtr prepare(isc_tr_handle& tr, const QString& sql) {
    ISC_STATUS_ARRAY st;
    auto p = std::make_shared<Prepared>(sql);
    if (isc_dsql_allocate_statement(st, &db_, &p->h)) throwStatus(st);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(st, &tr, &p->h, 0, text.constData(), 3, p->outDa.d)) throwStatus(st);
    // The guessed room was too small. A "*" over a table of 300 columns starts with 256 entries
    // and gets sqld 300, so the area is made again with 300 and described once more; the first
    // description is lost with the old block.
    if (p->outDa.d->sqld > p->outDa.d->sqln) {
      p->outDa.alloc(p->outDa.d->sqld);
      if (isc_dsql_describe(st, &p->h, 1, p->outDa.d)) throwStatus(st);
    }
    p->type = statementType(p->h);
    if (isc_dsql_describe_bind(st, &p->h, 1, p->inDa.d)) throwStatus(st);
    if (p->inDa.d->sqld > p->inDa.d->sqln) {
      p->inDa.alloc(p->inDa.d->sqld);
      if (isc_dsql_describe_bind(st, &p->h, 1, p->inDa.d)) throwStatus(st);
    }
    // Taken before the first binding, while the variables still hold the types the engine
    // described.
    p->inVars.assign(p->inDa.d->sqlvar, p->inDa.d->sqlvar + p->inDa.d->sqld);
    return p;
  }

  // Other types are prepared anew for each run. A type of 0, which statementType returns for an
  // unexpected answer, is not kept either.
  static bool cacheable(int type) {
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update ||
           type == isc_info_sql_stmt_delete;
  }

  // Sorts statements for the log only; how one is run is decided in execute from the type itself.
  static StatementKind kindOf(int type) {
    switch (type) {
      case isc_info_sql_stmt_select:
      case isc_info_sql_stmt_select_for_upd:
        return StatementKind::Read;
      case isc_info_sql_stmt_insert:
      case isc_info_sql_stmt_update:
      case isc_info_sql_stmt_delete:
      case isc_info_sql_stmt_exec_procedure:
        return StatementKind::Write;
      case isc_info_sql_stmt_ddl:
        return StatementKind::Ddl;
      default:
        return StatementKind::Other;
    }
  }

  // The prepared statement of a text: from the cache when there and free, else prepared now (and kept
  // when caching is on and it reads or writes rows: DDL is prepared once and dropped).
  PreparedPtr acquire(isc_tr_handle& tr, const QString& sql) {
    auto it = cache_.find(sql);
    // A kept text reads or writes rows: only another one may change what the kept statements refer to.
    if (it == cache_.end() && cacheSize_ > 0 && changesMetadata(sql)) forgetUserStatements();
    if (it != cache_.end()) {
      // Moves the text to the recently used end. splice relinks the node without copying it, so
      // the position stored in the cache entry stays valid.
      lru_.splice(lru_.end(), lru_, it->second.age);
      if (!it->second.stmt->busy) return it->second.stmt;
      return prepare(tr, sql);  // the same text again while its run is open (a nested read)
    }
    PreparedPtr p = prepare(tr, sql);
    if (cacheSize_ == 0 || !cacheable(p->type)) return p;
    // Set before the statement enters the cache, where forgetUserStatements relies on it.
    p->catalogueOnly = namesOnlyCatalogue(sql);
    // Makes room first, so the cache does not grow past its size. With size 2 and A then B used, C
    // pushes out A; had A been used again after B, it would be B.
    if (cache_.size() >= cacheSize_) {
      cache_.erase(lru_.front());  // a run still holding it keeps it alive until it ends
      lru_.pop_front();
    }
    lru_.push_back(sql);
    // Remembers the node just added. List iterators survive changes to other nodes, so the entry
    // can later be moved or erased without a search.
    cache_.emplace(sql, Cached{p, std::prev(lru_.end())});
    return p;
  }

  // Closes an open cursor of a reused statement whatever way the run ends.
  struct CursorGuard {
    Prepared* p;
    // Set only after the execute worked, since closing a cursor that was not opened is an error to
    // the engine.
    bool open = false;
    ~CursorGuard() {
      if (open) {
        ISC_STATUS_ARRAY st;
        // DSQL_close ends the cursor but keeps the prepared handle for the next run; DSQL_drop
        // would destroy it.
        isc_dsql_free_statement(st, &p->h, DSQL_close);
      }
      p->busy = false;
    }
  };

  // Runs a statement within the given transaction and neither commits nor rolls back. held keeps
  // the statement alive to the end of the run, even if the cache lets go of it meanwhile.
  int runIn(isc_tr_handle& tr, const QString& sql, const QVariantList& args, ResultSet* out) {
    const PreparedPtr held = acquire(tr, sql);
    try {
      return execute(tr, held.get(), sql, args, out);
    } catch (const DbError&) {
      // Prepared afresh at its next run: what another connection changed since it was prepared (an index it
      // reads made inactive) would fail a kept statement again at every run.
      forget(sql, held);
      throw;
    }
  }

  void forget(const QString& sql, const PreparedPtr& p) {
    const auto it = cache_.find(sql);
    // The pointers are compared because a second copy, prepared while the first was busy, has the
    // same text; its failure must not remove the one that is kept.
    if (it == cache_.end() || it->second.stmt != p) return;
    lru_.erase(it->second.age);
    cache_.erase(it);
  }

  // Restores the described parameters, binds the arguments, prepares output buffers and then takes
  // one of three ways: a cursor for selects, a single output row, or no output. Returns the rows
  // changed, and 0 for a select however many rows it read.
  int execute(isc_tr_handle& tr, Prepared* stmt, const QString& sql, const QVariantList& args, ResultSet* out) {
    ISC_STATUS_ARRAY st;
    logStatementKind(kindOf(stmt->type), sql, args);
    stmt->busy = true;
    CursorGuard cursor{stmt};
    XSQLDA* inD = stmt->inDa.d;
    // bindParam overwrites type, length and scale with those of the value sent. Without this copy
    // a reused statement would see the type of the last value, say SQL_INT64, where the column is
    // a VARCHAR.
    std::copy(stmt->inVars.begin(), stmt->inVars.end(), inD->sqlvar);
    XSQLDA* outD = stmt->outDa.d;
    const int stmtType = stmt->type;

    // Checked before binding, which takes args by the index of the parameter.
    if (inD->sqld != args.size())
      throw DbError(DbErrorCode::Other,
                    QStringLiteral("Statement expects %1 parameters, %2 given").arg(inD->sqld).arg(args.size()));
    // The descriptor points into these buffers and indicators until the statement has run. Both
    // vectors get their full size here and do not grow, so the addresses stay valid.
    std::vector<QByteArray> inBuf(size_t(qMax(1, int(inD->sqld))));
    std::vector<short> inInd(inBuf.size());
    for (int i = 0; i < inD->sqld; ++i) bindParam(tr, inD->sqlvar[i], args[i], inBuf[i], inInd[i]);

    const int nOut = outD->sqld;
    std::vector<QByteArray> outBuf(size_t(qMax(1, nOut)));
    std::vector<short> outInd(outBuf.size());
    for (int i = 0; i < nOut; ++i) {
      XSQLVAR& v = outD->sqlvar[i];
      // A VARYING value has a two-byte length in front that sqllen leaves out. VARCHAR(10) in UTF8
      // has sqllen 40 and needs 42 bytes; the 8 added below are spare room.
      int len = v.sqllen + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
      outBuf[i] = QByteArray(len + 8, '\0');
      v.sqldata = outBuf[i].data();
      v.sqlind = &outInd[i];
    }
    XSQLDA* inPtr = inD->sqld ? inD : nullptr;

    if (out) {
      // Done before any row is read, so an empty result still has its columns.
      for (int i = 0; i < nOut; ++i) out->columns.append(describe(outD->sqlvar[i]));
    }

    if (stmtType == isc_info_sql_stmt_select || stmtType == isc_info_sql_stmt_select_for_upd) {
      if (isc_dsql_execute(st, &tr, &stmt->h, 1, inPtr)) throwStatus(st);
      cursor.open = true;
      while (true) {
        ISC_STATUS rc = isc_dsql_fetch(st, &stmt->h, 1, outD);
        // 100 is the fetch code for the end of the rows, not an error.
        if (rc == 100) break;
        if (rc) throwStatus(st);
        // Each fetch writes to the same buffers, so the row is copied out before the next one.
        if (out) out->rows.append(readRow(tr, outD));
      }
      return 0;
    }
    if (nOut > 0) {
      // Output without a cursor, as from a procedure or a RETURNING clause, comes as one row
      // directly from the execute call.
      if (isc_dsql_execute2(st, &tr, &stmt->h, 1, inPtr, outD)) throwStatus(st);
      if (out) out->rows.append(readRow(tr, outD));
    } else {
      if (isc_dsql_execute(st, &tr, &stmt->h, 1, inPtr)) throwStatus(st);
    }
    return affectedRows(stmt->h);
  }

  // The answer is the item code, a two-byte length and the value, hence the offsets 1 and 3. Any
  // other answer gives 0, which execute treats as a statement without a cursor.
  int statementType(isc_stmt_handle& h) {
    ISC_STATUS_ARRAY st;
    char item = isc_info_sql_stmt_type;
    char res[16] = {};
    if (isc_dsql_sql_info(st, &h, 1, &item, sizeof res, res)) throwStatus(st);
    if (res[0] != isc_info_sql_stmt_type) return 0;
    short len = short(isc_vax_integer(res + 1, 2));
    return int(isc_vax_integer(res + 3, len));
  }

  int affectedRows(isc_stmt_handle& h) {
    ISC_STATUS_ARRAY st;
    char item = isc_info_sql_records;
    char res[64] = {};
    // The statement has already run by now, so a failed count gives 0 instead of an error.
    if (isc_dsql_sql_info(st, &h, 1, &item, sizeof res, res) || res[0] != isc_info_sql_records) return 0;
    int total = 0;
    // Skips the item code and the total length. Then come groups of a code, a two-byte length and
    // a value: an update count of 3 and a select count of 5 give 3, as rows merely read are not
    // added.
    const char* p = res + 3;
    const char* end = res + sizeof res;
    while (p < end && *p != isc_info_end) {
      char code = *p++;
      short len = short(isc_vax_integer(p, 2));
      p += 2;
      int value = int(isc_vax_integer(p, len));
      p += len;
      if (code == isc_info_req_insert_count || code == isc_info_req_update_count || code == isc_info_req_delete_count)
        total += value;
    }
    return total;
  }

  // Builds the column from its descriptor. The lowest bit of sqltype marks it nullable and is
  // masked off before the type is compared. A negative scale means a decimal kept as an integer,
  // so NUMERIC(9,2), a SQL_LONG with scale -2, becomes Float and not Integer.
  static ColumnInfo describe(const XSQLVAR& v) {
    ColumnInfo c;
    c.name = QString::fromUtf8(v.aliasname, v.aliasname_length);
    // The alias wins because it is the name the query gave; without one the column's own name is
    // used.
    if (c.name.isEmpty()) c.name = QString::fromUtf8(v.sqlname, v.sqlname_length);
    c.required = !(v.sqltype & 1);
    c.scale = v.sqlscale;
    switch (v.sqltype & ~1) {
      case SQL_TEXT:
        c.type = FieldType::FixedChar;
        c.size = v.sqllen / bytesPerChar(v.sqlsubtype);
        break;
      case SQL_VARYING:
        c.type = FieldType::String;
        c.size = v.sqllen / bytesPerChar(v.sqlsubtype);
        break;
      case SQL_SHORT:
        c.type = v.sqlscale < 0 ? FieldType::Float : FieldType::SmallInt;
        break;
      case SQL_LONG:
        c.type = v.sqlscale < 0 ? FieldType::Float : FieldType::Integer;
        break;
      case SQL_INT64:
        c.type = v.sqlscale < 0 ? FieldType::Float : FieldType::BigInt;
        break;
      case SQL_FLOAT:
      case SQL_DOUBLE:
      case SQL_D_FLOAT:
        c.type = FieldType::Float;
        break;
      case SQL_TYPE_DATE:
        c.type = FieldType::Date;
        break;
      case SQL_TYPE_TIME:
        c.type = FieldType::Time;
        break;
      case SQL_TIMESTAMP:
        c.type = FieldType::DateTime;
        break;
      case SQL_BLOB:
        c.type = v.sqlsubtype == 1 ? FieldType::Memo : FieldType::Blob;
        break;
      case SQL_BOOLEAN:
        c.type = FieldType::Boolean;
        break;
      default:
        c.type = FieldType::Unknown;
        break;
    }
    return c;
  }

  // Text in character set NONE is not converted by the server, so its bytes are read as
  // Windows-1252; other text arrives in the attachment's UTF8.
  static QString decodeText(const char* p, int len, short charset) {
    if (charset == kCharsetNone) return cp1252::decode(QByteArrayView(p, len));
    return QString::fromUtf8(p, len);
  }

  // Removes only the blanks that pad a CHAR: "AB   " from a CHAR(5) becomes "AB". Tabs and leading
  // blanks stay.
  static QString rtrim(QString s) {
    int n = int(s.size());
    while (n > 0 && s[n - 1] == u' ') --n;
    s.truncate(n);
    return s;
  }

  // Moves the decimal point left by -scale places: 12345 with scale -2 gives 123.45. A scale of 0
  // leaves the value as it is.
  static double scaled(qint64 v, short scale) {
    double d = double(v);
    for (int i = 0; i < -scale; ++i) d /= 10.0;
    return d;
  }

  QVariantList readRow(isc_tr_handle& tr, XSQLDA* da) {
    QVariantList row;
    row.reserve(da->sqld);
    for (int i = 0; i < da->sqld; ++i) {
      const XSQLVAR& v = da->sqlvar[i];
      // The indicator counts only for nullable columns. Null becomes an invalid QVariant, which
      // keeps it apart from an empty text or a 0.
      if ((v.sqltype & 1) && *v.sqlind < 0) {
        row.append(QVariant());
        continue;
      }
      const char* d = v.sqldata;
      switch (v.sqltype & ~1) {
        case SQL_TEXT:
          // Binary columns, RDB$DB_KEY among them, keep each byte; decoding or trimming would
          // spoil a row key that is to be bound again.
          if (v.sqlsubtype == kCharsetOctets)
            row.append(QByteArray(d, v.sqllen));
          else
            row.append(rtrim(decodeText(d, v.sqllen, v.sqlsubtype)));
          break;
        case SQL_VARYING: {
          short len;
          // The length stands in front of the text. memcpy is used here and below because the
          // bytes are not read through a typed pointer, whatever their alignment. Trailing blanks
          // of a VARCHAR are data and stay.
          std::memcpy(&len, d, 2);
          if (v.sqlsubtype == kCharsetOctets)
            row.append(QByteArray(d + 2, len));
          else
            row.append(decodeText(d + 2, len, v.sqlsubtype));
          break;
        }
        case SQL_SHORT: {
          short x;
          std::memcpy(&x, d, 2);
          row.append(v.sqlscale < 0 ? QVariant(scaled(x, v.sqlscale)) : QVariant(int(x)));
          break;
        }
        case SQL_LONG: {
          ISC_LONG x;
          std::memcpy(&x, d, 4);
          row.append(v.sqlscale < 0 ? QVariant(scaled(x, v.sqlscale)) : QVariant(int(x)));
          break;
        }
        case SQL_INT64: {
          ISC_INT64 x;
          std::memcpy(&x, d, 8);
          row.append(v.sqlscale < 0 ? QVariant(scaled(x, v.sqlscale)) : QVariant(qlonglong(x)));
          break;
        }
        case SQL_FLOAT: {
          float x;
          std::memcpy(&x, d, 4);
          row.append(double(x));
          break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
          double x;
          std::memcpy(&x, d, 8);
          row.append(x);
          break;
        }
        case SQL_TYPE_DATE: {
          ISC_DATE x;
          std::memcpy(&x, d, 4);
          row.append(kIscEpoch.addDays(x));
          break;
        }
        case SQL_TYPE_TIME: {
          ISC_TIME x;
          std::memcpy(&x, d, 4);
          // ISC_TIME counts ten-thousandths of a second. Noon is 432000000, which gives 43200000
          // ms; what is finer than a millisecond is lost.
          row.append(QTime::fromMSecsSinceStartOfDay(int(x / 10)));
          break;
        }
        case SQL_TIMESTAMP: {
          ISC_TIMESTAMP x;
          std::memcpy(&x, d, 8);
          row.append(QDateTime(kIscEpoch.addDays(x.timestamp_date),
                               QTime::fromMSecsSinceStartOfDay(int(x.timestamp_time / 10))));
          break;
        }
        case SQL_BOOLEAN:
          row.append(bool(*reinterpret_cast<const unsigned char*>(d)));
          break;
        // The row holds only the blob's id, so the contents are read now, in the transaction that
        // fetched it. For a text blob sqlscale carries the character set.
        case SQL_BLOB: {
          ISC_QUAD id;
          std::memcpy(&id, d, sizeof id);
          QByteArray bytes = readBlob(tr, id);
          if (v.sqlsubtype == 1)
            row.append(decodeText(bytes.constData(), int(bytes.size()), short(v.sqlscale)));
          else
            row.append(bytes);
          break;
        }
        default:
          // A type not handled above still takes its place, so that values and columns keep the
          // same index.
          row.append(QVariant());
          break;
      }
    }
    return row;
  }

  QByteArray readBlob(isc_tr_handle& tr, ISC_QUAD& id) {
    ISC_STATUS_ARRAY st;
    isc_blob_handle bh = 0;
    if (isc_open_blob2(st, &db_, &tr, &bh, &id, 0, nullptr)) throwStatus(st);
    QByteArray out;
    char seg[32768];
    while (true) {
      unsigned short got = 0;
      ISC_STATUS rc = isc_get_segment(st, &bh, &got, sizeof seg, seg);
      // isc_segment says that the segment was longer than the buffer and the rest follows: one of
      // 40000 bytes arrives as 32768 and then 7232. Both results add what came and go on.
      if (rc == 0 || rc == isc_segment) {
        out.append(seg, got);
        continue;
      }
      if (rc == isc_segstr_eof) break;
      // The error is read before the blob is closed, and the close gets its own status array.
      StatusInfo info = readStatus(st);
      ISC_STATUS_ARRAY st2;
      isc_close_blob(st2, &bh);
      throwInfo(info);
    }
    isc_close_blob(st, &bh);
    return out;
  }

  // Creates a blob in the transaction and returns its id, which is then bound as the parameter's
  // value. For text the parameter block names UTF8 as the source and the column's set as the
  // target, so the server converts it; without the block the bytes are stored as they are. Empty
  // input gives an empty blob, not null.
  ISC_QUAD writeBlob(isc_tr_handle& tr, const QByteArray& bytes, bool text, short targetCharset) {
    ISC_STATUS_ARRAY st;
    isc_blob_handle bh = 0;
    ISC_QUAD id{};
    QByteArray bpb;
    if (text) {
      bpb += char(isc_bpb_version1);
      for (char tag : {char(isc_bpb_source_type), char(isc_bpb_target_type)}) {
        bpb += tag;
        bpb += char(1);
        bpb += char(1);
      }
      bpb += char(isc_bpb_source_interp);
      bpb += char(1);
      bpb += char(kCharsetUtf8);
      bpb += char(isc_bpb_target_interp);
      bpb += char(1);
      bpb += char(targetCharset ? targetCharset : kCharsetUtf8);
    }
    if (isc_create_blob2(st, &db_, &tr, &bh, &id, short(bpb.size()), bpb.isEmpty() ? nullptr : bpb.constData()))
      throwStatus(st);
    // A segment length is an unsigned short, so the data goes in pieces: 70000 bytes are sent as
    // 32768, 32768 and 4464.
    for (qsizetype off = 0; off < bytes.size(); off += 32768) {
      unsigned short n = static_cast<unsigned short>(qMin<qsizetype>(32768, bytes.size() - off));
      if (isc_put_segment(st, &bh, n, bytes.constData() + off)) {
        StatusInfo info = readStatus(st);
        ISC_STATUS_ARRAY st2;
        // Cancelling discards the half-written blob, where closing would keep it.
        isc_cancel_blob(st2, &bh);
        throwInfo(info);
      }
    }
    if (isc_close_blob(st, &bh)) throwStatus(st);
    return id;
  }

  // Describes a value by its own type, not the column's, and leaves the conversion to the server;
  // the column's type decides only for nulls, blobs, booleans and numbers given as text. buf and
  // ind belong to the caller and must live until the statement has run.
  void bindParam(isc_tr_handle& tr, XSQLVAR& v, const QVariant& a, QByteArray& buf, short& ind) {
    const short base = v.sqltype & ~1;
    ind = 0;
    v.sqlind = &ind;
    auto setText = [&](const QByteArray& bytes, short charset) {
      buf = QByteArray(2 + bytes.size(), '\0');
      short len = short(bytes.size());
      std::memcpy(buf.data(), &len, 2);
      std::memcpy(buf.data() + 2, bytes.constData(), size_t(bytes.size()));
      // The added 1 marks the parameter nullable, which makes the engine look at the indicator.
      // The same holds for the types set below.
      v.sqltype = SQL_VARYING | 1;
      v.sqllen = len;
      v.sqlsubtype = charset;
      v.sqlscale = 0;
    };
    auto setFixed = [&](short type, const void* p, int len) {
      buf = QByteArray(static_cast<const char*>(p), len);
      v.sqltype = type | 1;
      v.sqllen = short(len);
      // The scale of the column must not stay: 5 sent to a NUMERIC(9,2) with scale -2 would be
      // read as 0.05.
      v.sqlscale = 0;
      v.sqlsubtype = 0;
    };
    const bool isNull = !a.isValid() || a.isNull();
    if (isNull) {
      // -1 marks null. The described type is kept and a zeroed buffer is still supplied, though
      // its contents do not matter.
      ind = -1;
      v.sqltype = base | 1;
      buf = QByteArray(v.sqllen + 8, '\0');
    } else if (base == SQL_BLOB) {
      const bool text = v.sqlsubtype == 1;
      // A byte array is stored untouched, even in a text blob; any other value goes as text in
      // UTF8, and the call below asks for conversion only when the blob is text too.
      QByteArray bytes = a.typeId() == QMetaType::QByteArray ? a.toByteArray() : ansiText(a.toString()).toUtf8();
      ISC_QUAD id = writeBlob(tr, bytes, text && a.typeId() != QMetaType::QByteArray, short(v.sqlscale));
      buf = QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
      v.sqltype = SQL_BLOB | 1;
    } else {
      switch (a.typeId()) {
        case QMetaType::Bool:
          if (base == SQL_BOOLEAN) {
            unsigned char b = a.toBool() ? 1 : 0;
            setFixed(SQL_BOOLEAN, &b, 1);
          } else {
            // A column that is not BOOLEAN gets the words, so a text column stores "True" or
            // "False".
            setText(a.toBool() ? "True" : "False", kCharsetUtf8);
          }
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong: {
          // Integers of any width go as 64 bits, and the server fits them to the column.
          ISC_INT64 x = a.toLongLong();
          setFixed(SQL_INT64, &x, 8);
          break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
          double x = a.toDouble();
          setFixed(SQL_DOUBLE, &x, 8);
          break;
        }
        case QMetaType::QDate: {
          ISC_DATE x = ISC_DATE(kIscEpoch.daysTo(a.toDate()));
          setFixed(SQL_TYPE_DATE, &x, 4);
          break;
        }
        case QMetaType::QTime: {
          ISC_TIME x = ISC_TIME(a.toTime().msecsSinceStartOfDay()) * 10;
          setFixed(SQL_TYPE_TIME, &x, 4);
          break;
        }
        case QMetaType::QDateTime: {
          QDateTime dt = a.toDateTime();
          ISC_TIMESTAMP x;
          x.timestamp_date = ISC_DATE(kIscEpoch.daysTo(dt.date()));
          x.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
          setFixed(SQL_TIMESTAMP, &x, 8);
          break;
        }
        case QMetaType::QByteArray:
          // Marked as OCTETS so that the server does not convert the bytes between character sets.
          setText(a.toByteArray(), kCharsetOctets);
          break;
        default: {
          // Amounts typed by users come as text with a decimal comma; the server reads only the
          // dot, so numbers are converted here, as the platform's own client did.
          const QString text = a.toString().trimmed();
          // "12,50" goes as 12.5. "1.234,56" turns into "1.234.56", which is no number, so it
          // falls through and goes as the original text for the server to judge. Empty text takes
          // that way too.
          if (isNumericType(base) && !text.isEmpty()) {
            bool ok = false;
            const double d = QString(text).replace(u',', u'.').toDouble(&ok);
            if (ok) {
              setFixed(SQL_DOUBLE, &d, 8);
              break;
            }
          }
          setText(ansiText(a.toString()).toUtf8(), kCharsetUtf8);
          break;
        }
      }
    }
    // Last, because each branch gives buf new storage.
    v.sqldata = buf.data();
  }

  // Text a WIN1252 database cannot hold becomes '?' here, as it did in the platform's ANSI
  // strings, instead of failing the whole statement.
  QString ansiText(const QString& s) const {
    if (!ansi_ || cp1252::representable(s)) return s;
    return cp1252::decode(cp1252::encode(s));
  }

  FirebirdParams params_;
  // Stays false while the constructor asks for the character set, then holds the answer for the
  // life of the connection.
  bool ansi_ = false;
  isc_db_handle db_ = 0;
  // 0 means no explicit transaction, and run then makes one for each statement.
  isc_tr_handle tr_ = 0;
  // Prepared statements by text, the least recently used dropped first when the cache is full; none
  // are kept when the size is 0.
  struct Cached {
    // Shared with the runs in progress, so erasing an entry does not free a statement in use.
    PreparedPtr stmt;
    std::list<QString>::iterator age;
  };
  size_t cacheSize_ = 0;
  std::unordered_map<QString, Cached> cache_;
  // Holds the same texts as cache_, least recently used at the front. Whoever adds or removes in
  // one has to do it in the other, since each entry keeps its position here.
  std::list<QString> lru_;
};

namespace {
// A result other than 0 refuses the shutdown. Only the confirmation step of a shutdown caused by a
// signal is refused; one with the reason fb_shutrsn_app_stopped goes through, which
// closeEveryFirebirdAttachment depends on.
int refuseShutdownBySignal(const int reason, const int mask, void*) {
  return (mask & fb_shut_confirmation) && reason == fb_shutrsn_signal ? 1 : 0;
}
}  // namespace

void leaveTerminationSignalsToTheProgram() {
  // The callback is registered with the client library for the whole process, so once is enough
  // however many callers there are.
  static std::once_flag once;
  std::call_once(once, [] {
    ISC_STATUS_ARRAY st;
    fb_shutdown_callback(st, refuseShutdownBySignal, fb_shut_confirmation, nullptr);
  });
}

// Works on the whole process, not on one connection. A negative timeout counts as 0, and true
// means that the library reported success.
bool closeEveryFirebirdAttachment(int timeoutMs) {
  return fb_shutdown(unsigned(std::max(0, timeoutMs)), fb_shutrsn_app_stopped) == 0;
}

// The callback is registered before any signal is handled, so that the library does not shut down
// by itself first. On a signal the program's own work comes first, while its connections can still
// be used, and the attachments are closed after it. beforeClosing may be empty.
void endOnTerminationSignals(QObject* owner, std::function<void()> beforeClosing) {
  auto* sinais = new TerminationSignals(owner);
  leaveTerminationSignalsToTheProgram();
  QObject::connect(sinais, &TerminationSignals::terminationRequested, owner, [antes = std::move(beforeClosing)] {
    if (antes) antes();
    closeEveryFirebirdAttachment(5000);
    // _exit runs no exit handlers or static destructors and flushes no streams, so buffered output
    // has to be written here.
    std::fflush(nullptr);
    ::_exit(0);
  });
}

std::shared_ptr<Connection> openFirebird(const FirebirdParams& params) {
  return std::make_shared<FbConnection>(params);
}

// CREATE DATABASE takes no parameters, so the values are written into the text: path, user and
// password as quoted literals, the character set bare and therefore checked first as a plain
// identifier.
void createFirebirdDatabase(const FirebirdParams& params, int pageSize, const QString& charset) {
  if (!isPlainIdentifier(charset))
    throw DbError(DbErrorCode::Other, QStringLiteral("Invalid character set '%1'").arg(charset));
  // Path and user go in with one call, so a "%2" inside the path is not replaced. The later parts
  // are formatted on their own before being added, for the same reason.
  QString sql = QStringLiteral("CREATE DATABASE %1 USER %2")
                    .arg(quoteLiteral(params.database),
                         quoteLiteral(params.user.isEmpty() ? QStringLiteral("SYSDBA") : params.user));
  if (!params.password.isEmpty()) sql += QStringLiteral(" PASSWORD %1").arg(quoteLiteral(params.password));
  sql += QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET %2").arg(pageSize).arg(charset.toUpper());
  ensureLockFolder();
  ISC_STATUS_ARRAY st;
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  QByteArray text = sql.toUtf8();
  // Starts with both handles at 0, and the statement itself makes the attachment. It is closed
  // again below; the caller opens the new database with openFirebird.
  if (isc_dsql_execute_immediate(st, &db, &tr, 0, text.constData(), 3, nullptr)) {
    StatusInfo info = readStatus(st);
    // Classified directly, as there is no connection here through which a lock owner could be
    // looked up.
    auto [engineCode, code] = classify(info);
    throw DbError(code, info.text, engineCode);
  }
  isc_detach_database(st, &db);
}

}  // namespace vd
