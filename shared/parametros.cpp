/*
 * Reads the general parameters and the installation's price decimals, then turns them into texts,
 * comparisons and rounding. These reads go through Lembrado, which keeps values in
 * contexto().parametros while the cache is on; ExisteTabelaFB asks the database each time.
 */
#include "shared/parametros.h"

#include "platform/core/format.h"
#include "shared/contexto.h"

namespace funcoes {

void GuardaParametros(bool ligado) {
  contexto().parametros.ligado = ligado;
  // Cleared when switching on as well, so no value from an earlier period survives.
  EsqueceParametros();
}

void EsqueceParametros() {
  contexto().parametros.valores.clear();
}

QVariant Lembrado(const QString& chave, const std::function<QVariant()>& le) {
  auto& cache = contexto().parametros;
  if (!cache.ligado) return le();
  // Values belong to the connection they were read from; another connection object empties the
  // cache.
  if (cache.conexao != contexto().conexao.get()) {
    cache.valores.clear();
    cache.conexao = contexto().conexao.get();
  }
  if (const auto it = cache.valores.constFind(chave); it != cache.valores.constEnd()) return *it;
  const QVariant v = le();
  // A missing row is kept too, as an invalid value, so it is not queried again. If le throws,
  // nothing is stored.
  cache.valores.insert(chave, v);
  return v;
}

namespace {
// The parameter's status: invalid when there is no row, null when the row holds none.
QVariant statusParametro(const QString& codigo) {
  return Lembrado(QStringLiteral("PARAMG:") + codigo, [&] {
    const auto rs = banco().select(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                                   {{"CODIGO", codigo}});
    return rs.rows.isEmpty() ? QVariant() : rs.rows.first().value(0);
  });
}
}  // namespace

bool ParametroIgual(const QString& codigo, const QString& valor) {
  const QVariant v = statusParametro(codigo);
  // A missing row or a null status never matches, not even an empty valor.
  return v.isValid() && !v.isNull() && v.toString() == valor;
}

QString LeParametroG(const QString& codigo) {
  const QVariant v = statusParametro(codigo);
  return v.isNull() ? QString() : v.toString();
}

QVariant LeParametro(const QString& codigo) {
  const QVariant v = statusParametro(codigo);
  // Only a missing row becomes the empty text; a null status stays null.
  return v.isValid() ? v : QVariant(QString());
}

int DecimaisPreco() {
  const QVariant v = Lembrado(QStringLiteral("INF_CLIENTE.MASCVALORPRO"), [] {
    return banco().selectValue(QStringLiteral("SELECT MASCVALORPRO FROM INF_CLIENTE"));
  });
  // Fractions are cut and text that is not a number gives 0.
  return v.isNull() ? 0 : static_cast<int>(v.toDouble());
}

QString MascaraDecimaisPreco() {
  const int n = DecimaisPreco();
  return n > 0 ? QString(n, u'0') : QString();
}

double ArredondaPrecoMascara(double preco) {
  switch (DecimaisPreco()) {
    case 2:
      return vd::roundDecimalText(preco, 2);
    case 3:
    case 4:
      return vd::roundDecimalText(preco, 3);
    default:
      return preco;  // no rule for other masks: the price stays as it is
  }
}

bool ExisteTabelaFB(const QString& tabela) {
  return !banco()
              .select(QStringLiteral(
                          "SELECT RDB$FIELD_NAME AS COLUNA FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME =:TABELA"),
                      {{"TABELA", tabela}})
              .rows.isEmpty();
}

QString IncluiBarraFinal(const QString& pasta) {
  // Only a backslash counts as the ending; an empty folder becomes a lone backslash.
  return pasta.endsWith(u'\\') ? pasta : pasta + u'\\';
}

}  // namespace funcoes
