#include "db.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <ibase.h>

#include "core/cp1252.h"

namespace riziza {

namespace {

QString newConnectionName() { return QStringLiteral("riziza-") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString fbStatusText(const ISC_STATUS* status) {
  QString text;
  char buffer[512];
  const ISC_STATUS* p = status;
  while (fb_interpret(buffer, sizeof buffer, &p)) {
    if (!text.isEmpty()) text += u' ';
    text += vd::cp1252::decode(QByteArrayView(buffer, qstrlen(buffer)));
  }
  return text;
}

QString quoteFbString(const QString& s) {
  QString q = s;
  q.replace(u'\'', QStringLiteral("''"));
  return u'\'' + q + u'\'';
}

}  // namespace

Database::Database(Engine engine, QString connectionName) : engine_(engine), connection_(std::move(connectionName)) {}

Database::~Database() {
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (db.isOpen()) {
      if (depth_ > 0) db.rollback();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(connection_);
}

void Database::createFirebird(const QString& path, const QString& user, const QString& password) {
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  const QByteArray sql = vd::cp1252::encode(QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 "
                                                           "DEFAULT CHARACTER SET WIN1252")
                                                .arg(quoteFbString(path), quoteFbString(user), quoteFbString(password)));
  if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr)) {
    throw DbError(("Não foi possível criar o banco de dados " + path + ": " + fbStatusText(status)).toStdString());
  }
  isc_detach_database(status, &db);
}

std::unique_ptr<Database> Database::openFirebird(const QString& database, const QString& user,
                                                 const QString& password) {
  const QString name = newConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
      const QString err = db.lastError().text();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw DbError(err.toStdString());
    }
  }
  return std::unique_ptr<Database>(new Database(Engine::Firebird, name));
}

std::unique_ptr<Database> Database::openLocal(const QString& folder) {
  if (!QDir().mkpath(folder)) throw DbError(("Pasta de dados inacessível: " + folder).toStdString());
  const QString name = newConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QDir(folder).filePath(QStringLiteral("VENDRINO.DB")));
    if (!db.open()) {
      const QString err = db.lastError().text();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw DbError(err.toStdString());
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
  }
  return std::unique_ptr<Database>(new Database(Engine::Local, name));
}

namespace {

QSqlQuery run(const QString& connection, const QString& sql, const QVariantMap& params) {
  QSqlDatabase db = QSqlDatabase::database(connection);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw DbError((q.lastError().text() + " [" + sql + "]").toStdString());
  for (auto it = params.cbegin(); it != params.cend(); ++it) {
    q.bindValue(u':' + it.key(), it.value());
  }
  if (!q.exec()) throw DbError((q.lastError().text() + " [" + sql + "]").toStdString());
  return q;
}

// Text blobs come back as bytes: the Firebird client speaks UTF-8 to this program (the engine converts
// to and from the column's WIN1252), the local engine keeps Windows-1252 bytes.
QVariant normalise(const QVariant& v, bool firebird) {
  if (v.typeId() == QMetaType::QString) {
    QString s = v.toString();
    while (s.endsWith(u' ')) s.chop(1);
    return s;
  }
  if (v.typeId() == QMetaType::QByteArray) {
    return firebird ? QString::fromUtf8(v.toByteArray()) : vd::cp1252::decode(v.toByteArray());
  }
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    if (dt.time() == QTime(0, 0)) return dt.date();
  }
  return v;
}

}  // namespace

std::vector<Row> Database::select(const QString& sql, const QVariantMap& params) const {
  QSqlQuery q = run(connection_, sql, params);
  std::vector<Row> rows;
  while (q.next()) {
    const QSqlRecord rec = q.record();
    Row row;
    for (int i = 0; i < rec.count(); ++i) row.insert(rec.fieldName(i).toUpper(), normalise(q.value(i), isFirebird()));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<Row> Database::selectFirst(const QString& sql, const QVariantMap& params) const {
  QString s = sql.trimmed();
  if (isFirebird()) {
    s.insert(6, QStringLiteral(" FIRST 1"));  // after "SELECT"
  } else {
    s += QStringLiteral(" LIMIT 1");
  }
  auto rows = select(s, params);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

int Database::exec(const QString& sql, const QVariantMap& params) {
  const bool own = depth_ == 0;
  QSqlDatabase db = QSqlDatabase::database(connection_);
  if (own && isFirebird()) db.transaction();
  try {
    QSqlQuery q = run(connection_, sql, params);
    const QString verbo = sql.trimmed().section(u' ', 0, 0).toUpper();
    const bool dml = verbo == u"INSERT" || verbo == u"UPDATE" || verbo == u"DELETE";
    const int n = dml ? q.numRowsAffected() : 0;
    q.finish();
    if (own && isFirebird() && !db.commit()) throw DbError(db.lastError().text().toStdString());
    return n;
  } catch (...) {
    if (own && isFirebird()) db.rollback();
    throw;
  }
}

void Database::transaction(const std::function<void()>& work) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  if (depth_ > 0) {  // nested: part of the outer transaction
    work();
    return;
  }
  if (!db.transaction()) throw DbError(db.lastError().text().toStdString());
  ++depth_;
  try {
    work();
  } catch (...) {
    --depth_;
    db.rollback();
    throw;
  }
  --depth_;
  if (!db.commit()) {
    const QString err = db.lastError().text();
    db.rollback();
    throw DbError(err.toStdString());
  }
}

bool Database::tableExists(const QString& table) const {
  if (isFirebird()) {
    return !select(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"),
                   {{QStringLiteral("T"), table.toUpper()}})
                .empty();
  }
  return !select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = :T"),
                 {{QStringLiteral("T"), table.toUpper()}})
              .empty();
}

QDate asDate(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString s = v.toString();
  QDate d = QDate::fromString(s.left(10), Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
  return d;
}

QString asText(const QVariant& v) {
  if (v.isNull()) return {};
  return v.toString();
}

}  // namespace riziza
