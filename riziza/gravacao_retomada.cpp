// The payment that closes a fiscal coupon, kept in a small file of the installation from just before the
// printer closes the coupon until the order's close is committed. A run that ends in between (power cut,
// killed process) leaves the coupon closed on the printer and the sale open in the database; the next start
// finds the file and records that payment and the close from it, without printing anything again.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

using gravacao::texto;

namespace {

QString arquivoPendente() {
  return vd::programFile(QStringLiteral("PAGAMENTOPENDENTE.JSON"));
}

QString dinheiro(vd::Currency c) {
  return QString::number(c.raw());
}
vd::Currency dinheiro(const QJsonValue& j) {
  return vd::Currency::fromRaw(j.toString().toLongLong());
}

std::optional<QJsonObject> lePendente() {
  QFile f(arquivoPendente());
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QJsonDocument d = QJsonDocument::fromJson(f.readAll());
  // The file is written whole or not at all: anything else is not ours and is left for a person to look at.
  if (!d.isObject()) return std::nullopt;
  return d.object();
}

int linhasPagamento(Database& db, const QString& empresa, const QString& pedido) {
  const auto r = db.selectFirst(QStringLiteral("COUNT(*) AS N"),
                                QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
                                {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  return r ? int(gravacao::numero(*r, "N")) : 0;
}

}  // namespace

namespace gravacao {

void guardaPagamentoPendente(TFVendaRiziza& v, const QString& registro, const QString& forma, vd::Currency valor) {
  const auto& pg = v.sale.pagamento;
  const QString empresa = v.sessao().Empresa, pedido = v.sale.NumeroPedido;
  const QJsonObject o{{QStringLiteral("empresa"), empresa},
                      {QStringLiteral("caixa"), v.panel(1).trimmed()},
                      {QStringLiteral("pedido"), pedido},
                      {QStringLiteral("cliente"), v.VPedv_Cliente->text().trimmed()},
                      {QStringLiteral("coo"), v.dev.NumeroCupomFiscal},
                      {QStringLiteral("registro"), registro},
                      {QStringLiteral("forma"), forma},
                      {QStringLiteral("valor"), dinheiro(valor)},
                      {QStringLiteral("tipo"), v.Pagamento->text()},
                      {QStringLiteral("linhas"), linhasPagamento(v.db(), empresa, pedido)},
                      {QStringLiteral("ajuste"), dinheiro(v.sale.AcrescimoDescontoVenda)},
                      {QStringLiteral("dependente"), v.sale.CodigoDependente},
                      {QStringLiteral("contraVale"), pg.EmiteContraVale},
                      {QStringLiteral("valorContraVale"), dinheiro(pg.ValorContraVale)},
                      {QStringLiteral("mensagemContraVale"), pg.MensagemContraVale}};
  vd::writeFileAtomic(arquivoPendente(), QJsonDocument(o).toJson(), vd::FileAccess::Group);
}

void anotaCartaoPendente(const QString& rede, const QString& nsu) {
  auto o = lePendente();
  if (!o) return;
  o->insert(QStringLiteral("rede"), rede);
  o->insert(QStringLiteral("nsu"), nsu);
  try {
    vd::writeFileAtomic(arquivoPendente(), QJsonDocument(*o).toJson(), vd::FileAccess::Group);
  } catch (const std::exception&) {
    // The card is taken and the file still keeps its payment: only the card's codes would be missing after a
    // restart, which is no reason to leave this payment unrecorded now.
  }
}

void esquecePagamentoPendente(const QString& empresa, const QString& pedido) {
  const auto o = lePendente();
  if (o && o->value(QStringLiteral("empresa")).toString() == empresa &&
      o->value(QStringLiteral("pedido")).toString() == pedido)
    QFile::remove(arquivoPendente());
}

}  // namespace gravacao

void GravacaoRiziza::RetomaVendaInterrompida(TFVendaRiziza& v) {
  const auto o = lePendente();
  if (!o) return;
  auto campo = [&](const char* nome) { return o->value(QString::fromLatin1(nome)).toString(); };
  const QString empresa = campo("empresa"), pedido = campo("pedido"), coo = campo("coo");
  // Another register's or company's sale is left for the session it belongs to.
  if (empresa != v.sessao().Empresa || campo("caixa") != v.panel(1).trimmed()) return;
  // The coupon is asked of the printer: without it no one can tell whether the coupon was closed.
  if (!ImprimeCupomFiscal(v)) return;
  Database& db = v.db();
  const auto cab = db.selectFirst(QStringLiteral("PEDV_STATUS"),
                                  QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                  {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  const QString status = cab ? texto(*cab, "PEDV_STATUS") : QString();
  // Closed or cancelled since, or never written: nothing is left to record.
  if (!cab || status == u"F" || status == u"C") {
    QFile::remove(arquivoPendente());
    return;
  }
  // A coupon still open was not closed by that payment: the next sale's first item sets it against its order.
  if (CupomAbertoNaImpressora(v)) {
    QFile::remove(arquivoPendente());
    return;
  }
  v.dev.CupomAberto = false;
  v.dev.NumeroCupomFiscal = coo;
  v.dev.NumeroCCF = ContadorCupomImpressora(v);
  v.sale.NumeroPedido = pedido;
  v.sale.AcrescimoDescontoVenda = dinheiro(o->value(QStringLiteral("ajuste")));
  v.sale.CodigoDependente = campo("dependente");
  v.VPedv_Cliente->setText(campo("cliente"));
  if (linhasPagamento(db, empresa, pedido) <= o->value(QStringLiteral("linhas")).toInt()) {
    // The payment's rows were not committed: they are written as the payment stage writes them, the printer
    // skipped as for a payment it already took.
    auto& pg = v.sale.pagamento;
    pg = {};
    pg.EmiteContraVale = o->value(QStringLiteral("contraVale")).toBool();
    pg.ValorContraVale = dinheiro(o->value(QStringLiteral("valorContraVale")));
    pg.MensagemContraVale = campo("mensagemContraVale");
    pg.ImpressoSemGravar = campo("registro");
    pg.RedeSemGravar = campo("rede");
    pg.NsuSemGravar = campo("nsu");
    const QString forma = campo("forma");
    if (v.VPedvv_Cobranca->findText(forma) < 0) v.VPedvv_Cobranca->addItem(forma);
    v.VPedvv_Cobranca->setCurrentIndex(v.VPedvv_Cobranca->findText(forma));
    v.VPedvv_Valor->setText(vd::formatFloat(u"0.00", dinheiro(o->value(QStringLiteral("valor"))).toDouble()));
    v.Pagamento->setText(campo("tipo"));
    v.sale.FaseEntrada = QStringLiteral("Vencimentos");
    GravaPagamento(v);
  }
  FechaPedido(v);
  ::funcoes::MensagemSistema(QStringLiteral("A venda do pedido ") + pedido +
                             QStringLiteral(" foi interrompida depois do fechamento do cupom fiscal COO ") + coo +
                             QStringLiteral(". O pagamento e o fechamento do pedido foram gravados agora, sem "
                                            "imprimir o cupom novamente."));
}

}  // namespace riziza
