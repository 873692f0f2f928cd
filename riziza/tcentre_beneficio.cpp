// The pharmacy benefit of a Transaction Centre sale: the authorised item, its effect at the recording, and the
// confirmation or annulment after the coupon.
#include "riziza/tcentre_beneficio.h"

#include <QApplication>
#include <QLabel>

#include "platform/core/currency.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/tcentre_operacoes.h"
#include "riziza/tcentre_venda.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

using vd::Currency;

// Takes a benefit sale from the typed item to the end of its transaction, sharing state through
// the TRNPREAUT row found by NsuTrnCentre and a few fields of the sale. AplicaPreAutorizacao marks
// a typed product as sold, EfetivaTransacaoDaVenda sends the marked products and keeps the
// returned voucher and amount in the sale, and ComprovanteEfetivacaoNoFechamento prints that
// voucher and then confirms or annuls. The order matters: the effect request picks up just the
// products marked before it, and the close has nothing to print until an effect was approved. The
// row's status letter decides whether a step is still to be sent.
const QString kTitulo = QStringLiteral("VENDRINO - TRNCENTRE");

QString texto(const Row& r, const char* c) {
  return asText(r.value(QString::fromLatin1(c)));
}

Currency dinheiro(double valor) {
  return Currency::fromDouble(valor).rounded(2);
}

// A blank NsuTrnCentre answers nullopt without a query; callers treat that like a number with no
// row, as a sale with no transaction to act on.
std::optional<Row> transacao(TFVendaRiziza& v) {
  if (v.sale.NsuTrnCentre.trimmed().isEmpty()) return std::nullopt;
  return v.db().selectFirst(QStringLiteral("TRN_OPERADORA, TRN_NSU, TRN_NSUADMIN, TRN_CODIGOTERMINAL, TRN_STATUS"),
                            QStringLiteral("FROM TRNPREAUT WHERE TRN_EMPRESA = :E AND TRN_NSU = :N"),
                            {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("N"), v.sale.NsuTrnCentre}});
}

// Puts the row back at the status read before the effect was tried. EnviaEfetivacaoTransacao moves
// it to "F" once the request is handed over, and at "F" the next recording would return true
// without sending anything.
void voltaSituacao(TFVendaRiziza& v, const QString& status) {
  v.db().exec(QStringLiteral("UPDATE TRNPREAUT SET TRN_STATUS = :S WHERE TRN_EMPRESA = :E AND TRN_NSU = :N"),
              {{QStringLiteral("S"), status},
               {QStringLiteral("E"), v.sessao().Empresa},
               {QStringLiteral("N"), v.sale.NsuTrnCentre}});
}

}  // namespace

QStringList comMargens(const QStringList& linhas) {
  const QStringList branco(3, QStringLiteral(" "));
  return branco + linhas + branco;
}

void MensagemTrnCentre(TFVendaRiziza& v, const QString& texto) {
  v.LblMsg->setText(texto);
  v.PMsgTrn->setVisible(!texto.isEmpty());
  // The request that follows keeps this thread busy, so pending events are processed here to get
  // the panel painted first.
  QApplication::processEvents();
}

void AplicaPreAutorizacao(TFVendaRiziza& v) {
  auto& s = v.sale;
  const QString digitado = v.VPedvi_Produto->text().trimmed();
  if (!s.HabilitaTrnCentre || s.NsuTrnCentre.trimmed().isEmpty() || digitado.isEmpty()) return;
  const QString empresa = v.sessao().Empresa;
  const auto item = v.db().selectFirst(
      QStringLiteral("TRNI_PRODUTO, TRNI_QTDE, TRNI_DESCONTO, TRNI_PRECOLIQUIDO"),
      QStringLiteral("FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = :E AND TRNI_NSU = :N AND TRNI_CODIGOBARRAS = :B"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), s.NsuTrnCentre}, {QStringLiteral("B"), digitado}});
  if (!item) return;
  const auto produto = v.db().selectFirst(
      QStringLiteral("PRO_VALORVISTA"), QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("B"), digitado}});
  const Currency desconto = dinheiro(item->value(QStringLiteral("TRNI_DESCONTO")).toDouble());
  Currency autorizado;
  if (produto) {
    const Currency vista = dinheiro(produto->value(QStringLiteral("PRO_VALORVISTA")).toDouble());
    // The discount is a percentage of the cash price: 50.00 with a discount of 20.00 gives 50.00 -
    // 50.00 * 20 / 100 = 40.00. With a zero discount the stored net price is taken.
    autorizado = desconto != Currency() ? (vista - vista * desconto / Currency::fromUnits(100)).rounded(2)
                                        : dinheiro(item->value(QStringLiteral("TRNI_PRECOLIQUIDO")).toDouble());
  }
  const double qtde = item->value(QStringLiteral("TRNI_QTDE")).toDouble();
  Currency unitario = dinheiro(TFVendaRiziza::valorCampo(v.VPedvi_ValorUnit));
  // The authorised price can lower the typed price but not raise it: with 40.00 authorised, 45.00
  // becomes 40.00 and 38.00 stays.
  if (autorizado < unitario) {
    unitario = autorizado;
    TFVendaRiziza::defineCampo(v.VPedvi_ValorUnit, unitario.toDouble());
  }
  TFVendaRiziza::defineCampo(v.VPedvi_Qtde, qtde);
  TFVendaRiziza::defineCampo(v.VPedvi_ValorTotal, TFVendaRiziza::Arredonda(qtde * unitario.toDouble(), 2));
  // The mark puts the product into the effect request, which selects on TRNI_EFETIVADO. The net
  // price is overwritten with the price settled above, so the request reports what the sale
  // charges.
  v.db().exec(QStringLiteral("UPDATE TRNPREAUTITEM SET TRNI_EFETIVADO = 'True', TRNI_PRECOLIQUIDO = :L WHERE "
                             "TRNI_EMPRESA = :E AND TRNI_NSU = :N AND TRNI_PRODUTO = :P"),
              {{QStringLiteral("L"), unitario.toDouble()},
               {QStringLiteral("E"), empresa},
               {QStringLiteral("N"), s.NsuTrnCentre},
               {QStringLiteral("P"), item->value(QStringLiteral("TRNI_PRODUTO"))}});
}

bool EfetivaTransacaoDaVenda(TFVendaRiziza& v) {
  auto& s = v.sale;
  if (!s.HabilitaTrnCentre) return true;
  const auto trn = transacao(v);
  if (!trn) return true;
  const QString status = texto(*trn, "TRN_STATUS").trimmed();
  // At "F" the effect was already handed over, so a later item of the same sale does not send it
  // again; "C" and "G" have no effect left to send either.
  if (status == u"F" || status == u"C" || status == u"G") return true;
  vd::inputGate().block();
  // The card number is kept only in memory, from the retrieval of this run.
  const QString cartao = trncentre::CartaoDaTransacao(s.NsuTrnCentre);
  trncentre::Efetivacao e;
  if (cartao.isEmpty()) {
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("O cartão da transação ") + s.NsuTrnCentre +
                       QStringLiteral(" não foi lido nesta sessão. Recupere a Pré-Autorização novamente."),
                   kTitulo, vd::BoxIcon::Warning);
  } else {
    e = trncentre::EnviaEfetivacaoTransacao(v, texto(*trn, "TRN_OPERADORA"), cartao, texto(*trn, "TRN_NSU"),
                                            texto(*trn, "TRN_NSUADMIN"), texto(*trn, "TRN_CODIGOTERMINAL"),
                                            v.dev.NumeroCupomFiscal);
  }
  if (!e.aprovada) {
    // "Reenviar a Mensagem": the effect is sent again at the next recording, so the row goes back.
    voltaSituacao(v, status);
    v.LblMsg->setText(QStringLiteral("Mensagem recebida e processada com erro. Reenviar a Mensagem!"));
    vd::inputGate().unblock();
    return false;
  }
  v.LblMsg->setText(QStringLiteral("Mensagem recebida e processada com sucesso!"));
  s.CupomEfetivacaoTrn = e.cupom;
  s.ValorSubsidio = e.desconto.toDouble();
  MensagemTrnCentre(v, QString());
  return true;
}

void AnulaTrnCentreDaVenda(TFVendaRiziza& v) {
  MensagemTrnCentre(v, QStringLiteral("Enviando mensagem de Anulação de \rTransação ao Transaction Centre..."));
  if (transacao(v)) {
    vd::inputGate().block();
    // Set before the request goes out, so that a refused or unanswered annulment still keeps
    // ConfirmaTrnCentreDaVenda from confirming this sale.
    v.sale.TrnAnulada = true;
    EnviaAnulacaoTransacao(v, v.sale.NsuTrnCentre);
  }
  vd::inputGate().unblock();
  MensagemTrnCentre(v, QString());
}

void ConfirmaTrnCentreDaVenda(TFVendaRiziza& v) {
  if (v.sale.TrnAnulada) return;
  MensagemTrnCentre(v, QStringLiteral("Enviando mensagem de Confirmação de \rTransação ao Transaction Centre..."));
  const auto trn = transacao(v);
  if (trn && texto(*trn, "TRN_STATUS").trimmed() != u"C") {
    vd::inputGate().block();
    EnviaConfirmacaoTransacao(v, v.sale.NsuTrnCentre);
  }
  vd::inputGate().unblock();
  MensagemTrnCentre(v, QString());
}

DestinoEfetivacao DestinoComprovanteEfetivacao(TFVendaRiziza& v, const QString& cobranca) {
  DestinoEfetivacao d;
  const auto forma =
      v.db().selectFirst(QStringLiteral("COB_HABILITATEF, COB_TRNCENTRE"),
                         QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"), {{QStringLiteral("D"), cobranca}});
  d.comCartao = forma && (texto(*forma, "COB_HABILITATEF") == u"True" || texto(*forma, "COB_TRNCENTRE") == u"True");
  if (d.comCartao) return d;
  const QString formaTrn = ::funcoes::LeParametroG(QStringLiteral("4.18.264")).trimmed();
  if (formaTrn.isEmpty()) return d;
  // The name is looked up so that forma holds an existing payment form, in the table's own
  // spelling; a parameter that matches no row leaves it empty.
  if (const auto linha =
          v.db().selectFirst(QStringLiteral("COB_DESCRICAO"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                             {{QStringLiteral("D"), formaTrn}}))
    d.forma = texto(*linha, "COB_DESCRICAO");
  return d;
}

bool ComprovanteEfetivacaoNoFechamento(TFVendaRiziza& v, const QString& cobranca, double valorPagamento) {
  auto& s = v.sale;
  if (s.CupomEfetivacaoTrn.isEmpty()) return false;
  const DestinoEfetivacao destino = DestinoComprovanteEfetivacao(v, cobranca);
  // A card or Transaction Centre payment prints the effect voucher with its own, after the coupon.
  if (destino.comCartao) return false;
  if (!destino.forma) return true;
  s.ComprovanteTCPendente = false;
  // The benefit amount takes precedence when there is one: a subsidy of 12.50 is used as 12.50,
  // while 0 falls back to the value of the payment.
  s.ValorPagamentoTrn = s.ValorSubsidio != 0 ? dinheiro(s.ValorSubsidio) : dinheiro(valorPagamento);
  const bool impresso = ImprimeComprovanteCartao(v, *destino.forma, comMargens(s.CupomEfetivacaoTrn), kTitulo,
                                                 QStringLiteral("162 – Falha durante impressão. Tentar novamente ?"));
  s.ComprovanteTCPendente = true;  // done: printed or given up
  // The annulment has to come before the confirmation: it sets TrnAnulada, which makes the next
  // call return at once.
  if (!impresso) AnulaTrnCentreDaVenda(v);
  if (s.HabilitaTrnCentre) ConfirmaTrnCentreDaVenda(v);
  s.CupomEfetivacaoTrn.clear();
  return true;
}

}  // namespace riziza
