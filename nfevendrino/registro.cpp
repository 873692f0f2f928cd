#include "nfevendrino/registro.h"

#include <QRegularExpression>
#include <QStringList>

namespace nfevendrino {

namespace {

// Rows remembered by connection, statement and values; null while no LembraCadastros lives.
QHash<QString, std::optional<Linha>>* lembradas = nullptr;

// What a statement text is to the remembering, looked at once per text: the generation asks the same few texts
// again and again.
struct Forma {
  bool cadastro = false;       // a read of a register, or of an item's own NF-e rows, by the first table it names
  QString inteira, parametro;  // a register row read by its key for some of its columns: the whole row's read
};

Forma forma(const QString& sql) {
  static QHash<QString, Forma> formas;
  if (const auto it = formas.constFind(sql); it != formas.constEnd()) return *it;
  static const QStringList tabelas{"PRODUTO",  "NATOPER",    "CLIENTE",         "FORNECE",         "EMPRESA",
                                   "SITTRIB",  "CLASFIS",    "ESTADOS",         "CIDADE",          "TRANSP",
                                   "PAIS",     "BICOS",      "NCMIMPOSTOMETRO", "NFITENSDADOSNFE", "NFITENSIMPORTACAO",
                                   "PRODUTOG", "INF_CLIENTE"};
  Forma f;
  const qsizetype de = sql.indexOf(u" FROM ");
  f.cadastro = sql.startsWith(u"SELECT ") && de > 0 && tabelas.contains(sql.mid(de + 6).section(u' ', 0, 0));
  // "SELECT A, B FROM T WHERE K = :P" is read whole, so that every read of that row by that key, whatever its
  // columns, is one.
  static const QRegularExpression porChave(QStringLiteral(
      "^SELECT (?:\\*|[A-Z0-9_]+(?:, [A-Z0-9_]+)*) FROM ([A-Z0-9_]+) WHERE ([A-Z0-9_]+) = :([A-Z0-9_]+)$"));
  if (const auto m = porChave.match(sql); f.cadastro && m.hasMatch()) {
    f.inteira = QStringLiteral("SELECT * FROM ") + m.captured(1) + QStringLiteral(" WHERE ") + m.captured(2) +
                QStringLiteral(" = :CHAVE");
    f.parametro = m.captured(3);
  }
  return *formas.insert(sql, f);
}

QString chave(const vd::Connection& c, const QString& sql, const vd::Params& params) {
  QString k;
  k.reserve(sql.size() + 64);
  k += QString::number(reinterpret_cast<quintptr>(&c));
  k += u'\n';
  k += sql;
  for (const auto& [nome, valor] : params.items()) {
    k += u'\n';
    k += nome;
    k += u'=';
    k += QString::number(valor.typeId());
    k += u':';
    k += valor.toString();
  }
  return k;
}

}  // namespace

bool IgualNoBanco(QStringView a, QStringView b) {
  while (a.endsWith(u' ')) a.chop(1);
  while (b.endsWith(u' ')) b.chop(1);
  return a == b;
}

namespace {
// The names of the result set read last: rows of one set (copies of it too) share the same column list.
struct ColunasLidas {
  QList<vd::ColumnInfo> lista;  // held, so that a list at the same address is this one
  std::shared_ptr<const Linha::Colunas> nomes;
};

std::shared_ptr<const Linha::Colunas> colunasDe(const QList<vd::ColumnInfo>& colunas) {
  static thread_local ColunasLidas ultimas;
  if (ultimas.nomes && ultimas.lista.constData() == colunas.constData() && ultimas.lista.size() == colunas.size())
    return ultimas.nomes;
  auto nomes = std::make_shared<Linha::Colunas>();
  nomes->reserve(colunas.size());
  for (int i = 0; i < colunas.size(); ++i) nomes->insert(colunas[i].name.toUpper(), i);
  ultimas = {colunas, nomes};
  return nomes;
}
}  // namespace

Linha::Linha(const vd::ResultSet& rs, int linha) : colunas_(colunasDe(rs.columns)), valores_(rs.rows[linha]) {}

QVariant Linha::v(const QString& coluna) const {
  if (!colunas_) return {};
  auto it = colunas_->constFind(coluna);  // the program names columns in upper case
  if (it == colunas_->constEnd()) it = colunas_->constFind(coluna.toUpper());
  return it == colunas_->constEnd() ? QVariant() : valores_.value(*it);
}

std::optional<Linha> umaLinha(vd::Connection& c, const QString& texto, const vd::Params& valores) {
  const Forma f = lembradas ? forma(texto) : Forma();
  const bool lembra = f.cadastro;
  QString sql = texto;
  vd::Params params = valores;
  if (lembra && !f.inteira.isEmpty() && valores.items().size() == 1 &&
      valores.items().front().first.compare(f.parametro, Qt::CaseInsensitive) == 0) {
    sql = f.inteira;
    params = vd::Params{{"CHAVE", valores.items().front().second}};
  }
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
