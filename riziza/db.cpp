/*
 * Runs SQL over a shared data-layer connection and brings the values it reads to one form. Reads
 * pass through select, which binds the parameters and normalises each value; selectFirst has the
 * connection build a row-limited statement and then takes the same path. Writes end in the
 * connection's execSQL, with insere and atualiza building the text around bound values. Writes
 * that must stand or fall together belong inside one call of transaction.
 */
#include "riziza/db.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/data/catalog.h"

namespace riziza {

namespace {

vd::Params paramsDe(const QVariantMap& params) {
  vd::Params p;
  for (auto it = params.cbegin(); it != params.cend(); ++it) p.set(it.key(), it.value());
  return p;
}

QVariant normalise(const QVariant& v) {
  if (v.typeId() == QMetaType::QString) {
    // Only trailing spaces go: "01  " becomes "01", while leading spaces stay.
    QString s = v.toString();
    while (s.endsWith(u' ')) s.chop(1);
    return s;
  }
  // Every byte array is taken as Windows-1252 text, so raw binary content can't be read through
  // select.
  if (v.typeId() == QMetaType::QByteArray) return vd::cp1252::decode(v.toByteArray());
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    // A timestamp at exactly midnight becomes a plain date, while 00:01 stays a QDateTime. One
    // column can therefore yield both types, and asDate accepts either.
    if (dt.time() == QTime(0, 0)) return dt.date();
  }
  return v;
}

}  // namespace

Database::Database(std::shared_ptr<vd::Connection> conn) : conn_(std::move(conn)) {}

Database::~Database() {
  // The connection may be shared through conexaoCompartilhada, so this also ends a transaction
  // another holder left open. Errors are swallowed because an exception leaving a destructor would
  // end the program.
  if (conn_ && conn_->inTransaction()) {
    try {
      conn_->rollback();
    } catch (...) {
    }
  }
}

std::unique_ptr<Database> Database::openFirebird(const QString& database, const QString& user,
                                                 const QString& password) {
  vd::FirebirdParams p;
  p.database = database;
  p.user = user;
  p.password = password;
  return std::make_unique<Database>(vd::openFirebird(p));
}

std::unique_ptr<Database> Database::openLocal(const QString& folder) {
  if (!QDir().mkpath(folder))
    throw vd::DbError(vd::DbErrorCode::Connection, QStringLiteral("Pasta de dados inacessível: ") + folder);
  return std::make_unique<Database>(vd::openLocal(folder));
}

std::vector<Row> Database::select(const QString& sql, const QVariantMap& params, QStringList* colunas) const {
  const vd::ResultSet rs = conn_->select(sql, paramsDe(params));
  QStringList nomes;
  for (const auto& c : rs.columns) nomes << c.name.toUpper();
  if (colunas) *colunas = nomes;
  std::vector<Row> rows;
  rows.reserve(rs.rows.size());
  for (const QVariantList& values : rs.rows) {
    Row row;
    // Values pair with names by position. Two columns of the same name leave only the later value,
    // so joins need aliases. The map sorts its keys; the statement's column order survives only in
    // colunas.
    for (int i = 0; i < nomes.size() && i < values.size(); ++i) row.insert(nomes[i], normalise(values[i]));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<Row> Database::selectFirst(const QString& columns, const QString& fromAndRest,
                                         const QVariantMap& params) const {
  auto rows = select(conn_->selectFirst(1, columns, fromAndRest), params);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

int Database::exec(const QString& sql, const QVariantMap& params) {
  return conn_->execSQL(sql, paramsDe(params));
}

void Database::insere(const QString& tabela, const std::vector<std::pair<QString, QVariant>>& colunas) {
  QStringList nomes, marcas;
  vd::Params p;
  for (const auto& [coluna, valor] : colunas) {
    nomes << coluna;
    marcas << u':' + coluna;
    p.set(coluna, valor);
  }
  conn_->execSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                 p);
}

int Database::atualiza(const QString& tabela, const std::vector<std::pair<QString, QVariant>>& colunas,
                       const std::vector<std::pair<QString, QVariant>>& chave) {
  // Without a key every row of the table would be rewritten.
  if (chave.empty() || colunas.empty()) throw std::invalid_argument("atualiza: columns and key are required");
  // Markers are numbered, not named after the columns: a key column may also be one of the columns set.
  QStringList sets, onde;
  QVariantMap p;
  for (const auto& [coluna, valor] : colunas) {
    // The size is read before the append, so numbering starts at 0: setting A where A is the key
    // gives "SET A = :V0 WHERE A = :K0", with both values kept apart.
    const QString marca = QStringLiteral("V") + QString::number(sets.size());
    sets << coluna + QStringLiteral(" = :") + marca;
    p.insert(marca, valor);
  }
  for (const auto& [coluna, valor] : chave) {
    const QString marca = QStringLiteral("K") + QString::number(onde.size());
    onde << coluna + QStringLiteral(" = :") + marca;
    p.insert(marca, valor);
  }
  return exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND "))),
              p);
}

void Database::transaction(const std::function<void()>& work) {
  vd::Transaction t(*conn_);
  // An exception from work skips the commit and goes on to the caller.
  work();
  t.commit();
}

bool Database::tableExists(const QString& table) const {
  return conn_->catalog().tables().contains(table.toUpper(), Qt::CaseInsensitive);
}

QDate asDate(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString s = v.toString();
  // Text is tried as ISO on its first ten characters, so "2024-03-05 10:20" works, then whole as
  // "05/03/2024". Anything else, empty text included, gives an invalid date that callers must
  // check for.
  QDate d = QDate::fromString(s.left(10), Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
  return d;
}

QString asText(const QVariant& v) {
  if (v.isNull()) return {};
  return v.toString();
}

}  // namespace riziza
