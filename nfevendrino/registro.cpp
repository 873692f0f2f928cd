#include "nfevendrino/registro.h"

#include <QRegularExpression>
#include <QStringList>

namespace nfevendrino {

namespace {

// Rows remembered by connection, statement and values; null while no LembraCadastros lives.
QHash<QString, std::optional<Linha>>* lembradas = nullptr;

// A read of a register, or of an item's own NF-e rows, by the first table it names.
bool deCadastro(const QString& sql) {
  static const QStringList tabelas{"PRODUTO",  "NATOPER",    "CLIENTE",         "FORNECE",         "EMPRESA",
                                   "SITTRIB",  "CLASFIS",    "ESTADOS",         "CIDADE",          "TRANSP",
                                   "PAIS",     "BICOS",      "NCMIMPOSTOMETRO", "NFITENSDADOSNFE", "NFITENSIMPORTACAO",
                                   "PRODUTOG", "INF_CLIENTE"};
  if (!sql.startsWith(u"SELECT ")) return false;
  const qsizetype de = sql.indexOf(u" FROM ");
  return de > 0 && tabelas.contains(sql.mid(de + 6).section(u' ', 0, 0));
}

QString chave(const vd::Connection& c, const QString& sql, const vd::Params& params) {
  QString k = QString::number(reinterpret_cast<quintptr>(&c)) + u'\n' + sql;
  for (const auto& [nome, valor] : params.items())
    k += u'\n' + nome + u'=' + QString::number(valor.typeId()) + u':' + valor.toString();
  return k;
}

// A register row read by its key for some of its columns ("SELECT A, B FROM T WHERE K = :P") is read whole
// while rows are remembered, so that every read of that row by that key, whatever its columns, is one.
bool linhaInteira(QString& sql, vd::Params& params) {
  static const QRegularExpression forma(QStringLiteral(
      "^SELECT (?:\\*|[A-Z0-9_]+(?:, [A-Z0-9_]+)*) FROM ([A-Z0-9_]+) WHERE ([A-Z0-9_]+) = :([A-Z0-9_]+)$"));
  const auto m = forma.match(sql);
  if (!m.hasMatch() || params.items().size() != 1 ||
      params.items().front().first.compare(m.captured(3), Qt::CaseInsensitive) != 0)
    return false;
  const QVariant valor = params.items().front().second;
  sql = QStringLiteral("SELECT * FROM ") + m.captured(1) + QStringLiteral(" WHERE ") + m.captured(2) +
        QStringLiteral(" = :CHAVE");
  params = vd::Params{{"CHAVE", valor}};
  return true;
}

}  // namespace

Linha::Linha(const vd::ResultSet& rs, int linha) {
  for (int i = 0; i < rs.columns.size(); ++i) valores_.insert(rs.columns[i].name.toUpper(), rs.rows[linha][i]);
}

std::optional<Linha> umaLinha(vd::Connection& c, const QString& texto, const vd::Params& valores) {
  const bool lembra = lembradas && deCadastro(texto);
  QString sql = texto;
  vd::Params params = valores;
  if (lembra) linhaInteira(sql, params);
  const QString k = lembra ? chave(c, sql, params) : QString();
  if (lembra) {
    if (const auto it = lembradas->constFind(k); it != lembradas->constEnd()) return *it;
  }
  const vd::ResultSet rs = c.select(sql, params);
  std::optional<Linha> r;
  if (!rs.rows.isEmpty()) r = Linha(rs, 0);
  if (lembra) lembradas->insert(k, r);
  return r;
}

bool LembraCadastros::ativo() {
  return lembradas != nullptr;
}

LembraCadastros::LembraCadastros() {
  if (lembradas) return;
  lembradas = new QHash<QString, std::optional<Linha>>;
  dono_ = true;
}

LembraCadastros::~LembraCadastros() {
  if (!dono_) return;
  delete lembradas;
  lembradas = nullptr;
}

}  // namespace nfevendrino
