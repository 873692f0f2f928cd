#include "riziza/db.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/cp1252.h"
#include "platform/data/catalog.h"
#include "platform/data/connection.h"

namespace riziza {

namespace {

vd::Params paramsDe(const QVariantMap& params) {
  vd::Params p;
  for (auto it = params.cbegin(); it != params.cend(); ++it) p.set(it.key(), it.value());
  return p;
}

template <typename F>
auto traduz(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const DbError&) {
    throw;
  } catch (const std::exception& e) {
    throw DbError(e.what());
  }
}

QVariant normalise(const QVariant& v) {
  if (v.typeId() == QMetaType::QString) {
    QString s = v.toString();
    while (s.endsWith(u' ')) s.chop(1);
    return s;
  }
  if (v.typeId() == QMetaType::QByteArray) return vd::cp1252::decode(v.toByteArray());
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    if (dt.time() == QTime(0, 0)) return dt.date();
  }
  return v;
}

}  // namespace

Database::Database(Engine engine, std::shared_ptr<vd::Connection> conn) : engine_(engine), conn_(std::move(conn)) {}

Database::~Database() {
  if (conn_ && conn_->inTransaction()) {
    try {
      conn_->rollback();
    } catch (...) {
    }
  }
}

void Database::createFirebird(const QString& path, const QString& user, const QString& password) {
  traduz([&] {
    vd::FirebirdParams p;
    p.database = path;
    p.user = user;
    p.password = password;
    vd::createFirebirdDatabase(p, 8192, QStringLiteral("WIN1252"));
  });
}

std::unique_ptr<Database> Database::openFirebird(const QString& database, const QString& user,
                                                 const QString& password) {
  return traduz([&] {
    vd::FirebirdParams p;
    p.database = database;
    p.user = user;
    p.password = password;
    return std::unique_ptr<Database>(new Database(Engine::Firebird, vd::openFirebird(p)));
  });
}

std::unique_ptr<Database> Database::openLocal(const QString& folder) {
  if (!QDir().mkpath(folder)) throw DbError(("Pasta de dados inacessível: " + folder).toStdString());
  return traduz([&] { return std::unique_ptr<Database>(new Database(Engine::Local, vd::openLocal(folder))); });
}

std::vector<Row> Database::select(const QString& sql, const QVariantMap& params) const {
  const vd::ResultSet rs = traduz([&] { return conn_->select(sql, paramsDe(params)); });
  std::vector<Row> rows;
  rows.reserve(rs.rows.size());
  for (const QVariantList& values : rs.rows) {
    Row row;
    for (int i = 0; i < rs.columns.size() && i < values.size(); ++i) {
      row.insert(rs.columns[i].name.toUpper(), normalise(values[i]));
    }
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
  return traduz([&] { return conn_->execSQL(sql, paramsDe(params)); });
}

void Database::transaction(const std::function<void()>& work) {
  traduz([&] {
    vd::Transaction t(*conn_);
    work();
    t.commit();
  });
}

bool Database::tableExists(const QString& table) const {
  return traduz([&] { return conn_->catalog().tables().contains(table.toUpper(), Qt::CaseInsensitive); });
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
