/*
 * Looks up products and their grid rows, reads table prices, works out reduced ICMS rates and
 * turns scale labels into values. The two product lookups each describe their table in a Tabela
 * and share consulta, which builds the statement and returns the first row as a map. Price and
 * label functions pass numbers through text on purpose, since formatting and parsing again is how
 * they round or cut. Nothing is written to the database.
 */
#include "shared/produtos.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/format.h"
#include "shared/contexto.h"

namespace funcoes {

namespace {

// The parts of one lookup statement. origem must start and end with a blank and already hold a
// WHERE with :EMP, because consulta joins the pieces directly and adds its conditions with AND.
struct Tabela {
  const char* padrao;
  const char* origem;
  const char* colunaCodigo;
  const char* colunaBarra;
};

// Column names come only from the callers' fixed lists; still, nothing but plain names reaches the text.
QString listaColunas(const QStringList& colunas, const char* padrao) {
  if (colunas.isEmpty()) return QString::fromLatin1(padrao);
  for (const QString& c : colunas)
    if (!vd::isPlainIdentifier(c.trimmed())) throw std::invalid_argument("coluna inválida: " + c.toStdString());
  return colunas.join(u',');
}

// Code and barcode narrow the search together: when both are filled, the same row must match both.
// An empty result means either no match or nothing to search by.
std::optional<Registro> consulta(const Tabela& t, const QString& codigo, const QString& codigoBarra,
                                 const QStringList& colunas, const QStringList& expressoes = {}) {
  QString sql = QStringLiteral("SELECT ") + listaColunas(colunas, t.padrao);
  // Expressions are appended unchanged, without the plain-name check of listaColunas. The result
  // is keyed by column name, so give an expression an alias if it is to be found again.
  for (const QString& e : expressoes) sql += u',' + e;
  sql += QString::fromLatin1(t.origem);
  vd::Params p{{"EMP", contexto().Empresa}};
  const bool temCodigo = !codigo.trimmed().isEmpty();
  const bool temBarra = !codigoBarra.trimmed().isEmpty();
  if (temCodigo || !temBarra) {
    sql += QStringLiteral("AND ") + QString::fromLatin1(t.colunaCodigo) + QStringLiteral(" = :COD ");
    p.set(QStringLiteral("COD"), codigo);
  }
  if (temBarra) {
    sql += QStringLiteral("AND ") + QString::fromLatin1(t.colunaBarra) + QStringLiteral(" = :CODBARRA ");
    p.set(QStringLiteral("CODBARRA"), codigoBarra);
  }
  // With both keys blank the database is not asked, but an invalid column name has already thrown
  // by now.
  if (!temCodigo && !temBarra) return std::nullopt;
  const vd::ResultSet rs = banco().select(sql, p);
  if (rs.rows.isEmpty()) return std::nullopt;
  Registro r;
  // Keys are stored in upper case, so callers must look fields up that way, however the column was
  // written.
  for (int i = 0; i < rs.columns.size(); ++i) r.insert(rs.columns[i].name.toUpper(), rs.rows.first().value(i));
  return r;
}

}  // namespace

std::optional<Registro> ConsultaProduto(const QString& codigo, const QString& codigoBarra, const QStringList& colunas,
                                        const QStringList& expressoes) {
  static const Tabela t{"PRO_CODIGO, PRO_CODIGOBARRA", " FROM PRODUTO WHERE PRO_EMPRESA = :EMP ", "PRO_CODIGO",
                        "PRO_CODIGOBARRA"};
  return consulta(t, codigo, codigoBarra, colunas, expressoes);
}

// A product can have several grid rows; searching by product alone returns just the first, in no
// defined order. The barcode narrows it.
std::optional<Registro> ConsultaProdutoGrade(const QString& produto, const QString& codigoBarra,
                                             const QStringList& colunas) {
  static const Tabela t{"PRG_PRODUTO, PRG_GRADE, PRG_COR, PRG_CODIGOBARRAS", " FROM PRODUTOG WHERE PRG_EMPRESA = :EMP ",
                        "PRG_PRODUTO", "PRG_CODIGOBARRAS"};
  return consulta(t, produto, codigoBarra, colunas);
}

// An empty text means no price, which keeps a missing price apart from a price of 0.
QString LePrecoTabela(int idTabela, const QString& produto) {
  const QVariant v = banco().selectValue(
      QStringLiteral("SELECT TPP_VALORVENDA FROM TABELAPRECOPRODUTOS WHERE TPP_EMPRESA =:EMPRESA AND TPP_PRODUTO "
                     "=:PRODUTO AND TPP_IDTABELAPRECO=:ID1"),
      {{"EMPRESA", contexto().Empresa}, {"PRODUTO", produto}, {"ID1", idTabela}});
  if (v.isNull()) return {};
  return v.typeId() == QMetaType::QString ? v.toString() : vd::floatToStr(v.toDouble());
}

// idTabela goes in and out: it becomes 0 when the table gives no usable price and padrao is
// returned. A table price of 0 is still a price and is returned as such.
double PrecoTabelaProduto(int& idTabela, const QString& produto, const QString& cliente, double padrao) {
  Q_UNUSED(cliente);
  const auto preco = vd::strToFloat(LePrecoTabela(idTabela, produto));
  if (preco) return *preco;
  idTabela = 0;
  return padrao;
}

// A rate of zero or less returns the untouched default result, without a query.
AliquotaReduzida IndiceAliquotaReduzida(double reducao, double aliquota) {
  AliquotaReduzida r;
  if (aliquota <= 0) return r;
  // Rounded to two decimals so that the equality search can hit: 18 reduced by 33.33% is 12.0006,
  // which is looked up as 12.00.
  r.aliquota = vd::strToFloat(vd::formatFloat(u"0.00", aliquota - aliquota * reducao / 100)).value_or(0);
  const vd::ResultSet rs = banco().select(
      QStringLiteral("SELECT DFIS_INDICE FROM DEPTOFIS WHERE DFIS_ALIQUOTA = :ALIQUOTA"), {{"ALIQUOTA", r.aliquota}});
  r.cadastrada = !rs.rows.isEmpty();
  if (r.cadastrada) r.indice = rs.rows.first().value(0).toString().trimmed();
  return r;
}

QString MensagemAliquotaReduzidaAusente(const QString& produto, double reducao, double aliquota, double reduzida) {
  auto n = [](double x) { return vd::formatFloat(u"0.00", x); };
  return QStringLiteral("Produto: ") + produto + QStringLiteral("\nO resultado da subtração da redução de base de cálculo (") +
         n(reducao) + QStringLiteral("%) da alíquota ICMS original (") + n(aliquota) +
         QStringLiteral("%) do produto é de ") + n(reduzida) +
         QStringLiteral("% e esta alíquota não está cadastrada no cadastro de departamento fiscal.\nNão é possível "
                        "vender este ítem.");
}

// Reads the seven characters from index 5 as cents: "2000100012345" holds "0001234", which is
// 12.34.
double ValorEtiqueta(const QString& etiqueta) {
  const QString digitos = etiqueta.mid(5, 7);
  const auto bruto = vd::strToFloat(digitos);
  // The length test catches a label cut short, whose remaining digits would still parse as a
  // smaller number.
  if (!bruto || digitos.size() != 7)
    throw std::invalid_argument(("'" + digitos + "' não é um valor numérico válido").toStdString());
  return *bruto / 100;
}

// The label is decoded first, so a malformed one throws whatever the quantity. A whole quantity
// returns the label's value as it is; a fractional one has the total rebuilt from unit price and
// weight.
double ValorEtiquetaBalanca(const QString& etiqueta, double valorUnitario, double quantidade) {
  const double valorEtiqueta = ValorEtiqueta(etiqueta);
  if (quantidade == std::trunc(quantidade)) return valorEtiqueta;
  if (valorUnitario == 0) return 0;
  // A label of 12.34 at 7.99 per unit gives a weight of 1.544, and 7.99 * 1.544 = 12.33656 is cut
  // to 12.33, a cent below the label.
  const double peso = vd::strToFloat(vd::formatFloat(u"#0.000", valorEtiqueta / valorUnitario)).value_or(0);
  const double produto = valorUnitario * peso;
  // The total is cut, not rounded: from its shortest text, the digits past the second decimal dropped.
  const QString total = produto == std::trunc(produto) ? vd::formatFloat(u"#0.000", produto) : vd::floatToStr(produto);
  const int virgula = total.indexOf(u',');
  // Keeps the comma and up to two digits after it; a shorter text such as "7,5" stays whole.
  const QString cortado = virgula < 0 ? total : total.left(virgula + 3);
  return vd::strToFloat(cortado).value_or(0);
}

}  // namespace funcoes
