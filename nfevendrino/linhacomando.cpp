/*
 * Turns the positional arguments into named texts, fills in defaults and decides whether the
 * program can start. Values stay text until asked for: the number to void and the change are
 * converted at each call, and nullopt stands for text that does not convert.
 */
#include "nfevendrino/linhacomando.h"

#include "shared/contexto.h"

namespace nfevendrino {

Argumentos Argumentos::deLista(const QStringList& p) {
  Argumentos a;
  // The order here is the order on the command line. Arguments after the eighth are ignored.
  QString* campos[] = {&a.Empresa, &a.NumeroNota, &a.TipoNota,         &a.TipoOperacao,
                       &a.Usuario, &a.ValorTroco, &a.NumeroInutilizar, &a.ModoChamada};
  for (int i = 0; i < 8 && i < p.size(); ++i) *campos[i] = p[i];
  return a;
}

void Argumentos::aplicaPadroes() {
  if (TipoNota.isEmpty()) TipoNota = QStringLiteral("NF");
  if (ValorTroco.isEmpty()) ValorTroco = QStringLiteral("0");
}

std::optional<qint64> Argumentos::numeroInutilizar() const {
  const QString t = NumeroInutilizar.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // Checking digits first refuses signs, which toLongLong would accept: "-5" and "+5" give
  // nullopt. A number too long for 64 bits fails in `ok`.
  for (QChar c : t)
    if (c < u'0' || c > u'9') return std::nullopt;
  bool ok = false;
  const qint64 n = t.toLongLong(&ok);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<vd::Currency> Argumentos::troco() const {
  return vd::Currency::parse(ValorTroco.trimmed());
}

QString RecusaInicio(const Argumentos& a, const QString& tipoBanco) {
  const bool paradox = tipoBanco == funcoes::kBancoParadox;
  const bool firebird = tipoBanco == funcoes::kBancoFirebird;
  if (!a.Empresa.isEmpty()) {
    if ((paradox || firebird) && a.TipoNota == u"NF") return {};
    if (firebird && a.TipoNota == u"NC") return {};
    if (paradox && a.TipoNota == u"NC")
      return QStringLiteral(
          "Atenção!\rMódulo disponível apenas para versão Vendrino Firebird\rEntre em contato com Norvik Sistemas de "
          "Informação!");
  }
  // Reached with no company, another database kind or another invoice type.
  return QStringLiteral(
      "Atenção!\rVerifique o parâmetro de Tipo da Nota Fiscal do cadastro de Empresa e verifique o tipo do banco de "
      "dados no Util. O aplicativo será finalizado!");
}

}  // namespace nfevendrino
