/*
 * Answers the questions that item recording and order closing share: which working date,
 * negotiation and location apply, and whether stock, commission or the printer are involved. The
 * answers come from the sale form, its session and its parameter rows, read through two helpers
 * that turn nulls into empty text or zero. The two refusal functions show a message, put the focus
 * back and abort the running operation.
 */
#include <cmath>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza::gravacao {

// A blank or impossible panel date, such as 31/02, falls back to the session's sale date.
QDate dataTrabalho(const TFVendaRiziza& v) {
  const QDate d = QDate::fromString(v.panel(6).trimmed(), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? d : v.sessao().DataVenda;
}

// A missing column and a NULL both read as empty; trimming keeps padded values comparable with
// literals.
QString texto(const QVariantMap& linha, const char* coluna) {
  const QVariant x = linha.value(QString::fromLatin1(coluna));
  return x.isNull() ? QString() : x.toString().trimmed();
}

double numero(const QVariantMap& linha, const char* coluna) {
  const QVariant x = linha.value(QString::fromLatin1(coluna));
  return x.isNull() ? 0.0 : x.toDouble();
}

// A blank PAR_PEDREPRE also selects the sale's own negotiation; only "False" or a missing row
// leads to INF_CLIENTE, where the ORCAMENTO column takes precedence.
QString negociacaoVenda(TFVendaRiziza& v) {
  const auto paramp = v.linhaParametros("PARAMP");
  if (paramp && texto(*paramp, "PAR_PEDREPRE") != u"False") return v.sale.Negociacao;
  const auto inf = v.linhaParametros("INF_CLIENTE");
  if (!inf) return {};
  const QString orcamento = texto(*inf, "NEGOCIACAORIZIZAORCAMENTO");
  return orcamento.isEmpty() ? texto(*inf, "NEGOCIACAO") : orcamento;
}

bool baixaNaVenda(TFVendaRiziza& v) {
  const QString neg = negociacaoVenda(v);
  if (neg.isEmpty()) return false;
  const auto r = v.negociacaoDoItem(neg);
  return r && texto(*r, "NEG_BAIXA") == u"V";
}

// The user's location replaces the product's only when the parameter is on, the user has one and
// it still exists in LOCAL.
QString localizacaoItem(TFVendaRiziza& v, const QString& doProduto) {
  if (!::funcoes::ParametroIgual(QStringLiteral("4.18.217"), QStringLiteral("Sim"))) return doProduto;
  const auto u =
      v.db().selectFirst(QStringLiteral("USE_LOCALIZACAO"),
                         QStringLiteral("FROM USUARIOEMPRESA WHERE USE_EMPRESA = :E AND USE_USUARIO = :U"),
                         {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("U"), v.sessao().UsuarioLogado}});
  if (!u || texto(*u, "USE_LOCALIZACAO").isEmpty()) return doProduto;
  const QString loc = texto(*u, "USE_LOCALIZACAO");
  const auto l = v.db().selectFirst(QStringLiteral("LOC_CODIGO"), QStringLiteral("FROM LOCAL WHERE LOC_CODIGO = :L"),
                                    {{QStringLiteral("L"), loc}});
  return l ? loc : doProduto;
}

bool geraComissao(TFVendaRiziza& v) {
  const auto inf = v.linhaParametros("INF_CLIENTE");
  return inf && texto(*inf, "GERACOMISSAO") == u"P";
}

bool fiscal(const TFVendaRiziza& v) {
  return v.estacao().ImpressoraConectada;
}

// Cuts, never rounds up at the third decimal: 1.239 becomes 123.900000, then 123, then 1.23.
double cortaCentavos(double valor) {
  // The value's own decimal text decides, so 0.99 read as 0.98999... stays 0.99.
  const double centavos = std::trunc(std::stod(QString::number(valor * 100, 'f', 6).toStdString()));
  return centavos / 100;
}

// Callers rely on this not returning: Edit1Enter dereferences the product row right after the
// check that refuses a missing one.
void recusa(TFVendaRiziza& v, const QString& mensagem) {
  ::funcoes::MensagemSistema(mensagem);
  v.TrataCabecalho(QStringLiteral("PRODUTO"));
  v.VPedvi_Produto->setFocus();
  vd::abortSilently();
}

void recusaPagamento(TFVendaRiziza& v, const QString& mensagem, QWidget* foco, std::optional<vd::Currency> valor) {
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(mensagem);
  // No value leaves the typed amount alone, while a zero value overwrites it with 0.00.
  if (valor) v.VPedvv_Valor->setText(vd::formatFloat(u"0.00", valor->toDouble()));
  (foco ? foco : v.VPedvv_Cobranca)->setFocus();
  vd::abortSilently();
}

}  // namespace riziza::gravacao
