#include "shared/parametros.h"

#include "platform/core/format.h"
#include "shared/contexto.h"

namespace funcoes {

bool ParametroIgual(const QString& codigo, const QString& valor) {
  const QVariant v = banco().selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                                         {{"CODIGO", codigo}});
  return v.isValid() && !v.isNull() && v.toString() == valor;
}

QString LeParametroG(const QString& codigo) {
  const QVariant v = banco().selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                                         {{"CODIGO", codigo}});
  return v.isNull() ? QString() : v.toString();
}

QVariant LeParametro(const QString& codigo) {
  const auto rs = banco().select(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                                 {{"CODIGO", codigo}});
  if (rs.rows.isEmpty()) return QString();
  return rs.rows.first().value(0);
}

namespace {
int decimaisPreco() {
  const QVariant v = banco().selectValue(QStringLiteral("SELECT MASCVALORPRO FROM INF_CLIENTE"));
  return v.isNull() ? 0 : static_cast<int>(v.toDouble());
}
}  // namespace

QString MascaraDecimaisPreco() {
  const int n = decimaisPreco();
  return n > 0 ? QString(n, u'0') : QString();
}

double ArredondaPrecoMascara(double preco) {
  switch (decimaisPreco()) {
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
  return pasta.endsWith(u'\\') ? pasta : pasta + u'\\';
}

}  // namespace funcoes
