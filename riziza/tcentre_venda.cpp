// The Transaction Centre card payment finished after the coupon, and the confirmation and annulment requests.
#include "riziza/tcentre_venda.h"

#include <QApplication>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/devices/tcentre.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/tcentre_beneficio.h"
#include "riziza/tcentre_operacoes.h"
#include "riziza/tcentre_tela.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace {

using vd::devices::TrnCentre;

// Takes the row as selectFirst gives it: no row reads as empty text, so the caller can compare a
// column without testing the row first.
QString texto(const std::optional<Row>& r, const char* c) {
  return r ? r->value(QString::fromLatin1(c)).toString() : QString();
}
QString texto(const Row& r, const char* c) {
  return r.value(QString::fromLatin1(c)).toString();
}

// The number is looked up within the session's company only. No row means both requests return
// false before anything is sent or written.
std::optional<Row> transacao(TFVendaRiziza& v, const QString& nsu) {
  return v.db().selectFirst(QStringLiteral("TRN_OPERADORA, TRN_NSU, TRN_NSUADMIN, TRN_CODIGOTERMINAL, TRN_STATUS"),
                            QStringLiteral("FROM TRNPREAUT WHERE TRN_EMPRESA = :E AND TRN_NSU = :N"),
                            {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("N"), nsu}});
}

void situacao(TFVendaRiziza& v, const QString& nsu, const QString& status) {
  v.db().exec(QStringLiteral("UPDATE TRNPREAUT SET TRN_STATUS = :S WHERE TRN_EMPRESA = :E AND TRN_NSU = :N"),
              {{QStringLiteral("S"), status}, {QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("N"), nsu}});
}

TrnCentre canal(const TFVendaRiziza& v) {
  return trncentre::Canal(v);
}

// The lines a confirmation and an annulment share, of the transaction's row.
QStringList fechamento(TFVendaRiziza& v, const Row& trn, const char* tipo) {
  // The identifying values come from the stored row, not from the sale in memory, so the request
  // names the transaction as it was recorded.
  return trncentre::Cabecalho(v, tipo, "800300", texto(trn, "TRN_NSU"), texto(trn, "TRN_OPERADORA"),
                              texto(trn, "TRN_NSUADMIN"), texto(trn, "TRN_CODIGOTERMINAL"));
}

// The input gate is opened before the box because the operator has to answer it, and it is not
// blocked again afterwards.
void aviso(const QString& mensagem) {
  vd::inputGate().unblock();
  vd::messageBox(mensagem, QStringLiteral("VENDRINO - TRNCENTRE"), vd::BoxIcon::Information);
}

}  // namespace

bool EnviaConfirmacaoTransacao(TFVendaRiziza& v, const QString& nsu) {
  // An unknown number gives false without a message, unlike a failed send, which shows tc.erro.
  const auto trn = transacao(v, nsu);
  if (!trn) return false;
  TrnCentre tc = canal(v);
  if (!tc.enviaRequisicao(trn->value(QStringLiteral("TRN_NSU")).toString(),
                          trn->value(QStringLiteral("TRN_CODIGOTERMINAL")).toString(), fechamento(v, *trn, "0202"))) {
    // The row stays as it was: the transaction is not taken for confirmed when the client never saw it.
    aviso(tc.erro);
    return false;
  }
  situacao(v, nsu, QStringLiteral("C"));
  return true;
}

bool EnviaAnulacaoTransacao(TFVendaRiziza& v, const QString& nsu) {
  const auto trn = transacao(v, nsu);
  if (!trn) return false;
  TrnCentre tc = canal(v);
  // Marked before the request goes out, so the row already tells of the annulment while the reply
  // is awaited. Each outcome but an approval turns it to "F" below.
  situacao(v, nsu, QStringLiteral("N"));
  // Stays empty both when the send fails and when no usable reply comes, so one test covers the
  // two.
  std::optional<vd::devices::RespostaTrnCentre> r;
  if (tc.enviaRequisicao(trn->value(QStringLiteral("TRN_NSU")).toString(),
                         trn->value(QStringLiteral("TRN_CODIGOTERMINAL")).toString(), fechamento(v, *trn, "0420")))
    r = tc.aguardaResposta();
  if (!r) {
    situacao(v, nsu, QStringLiteral("F"));
    aviso(tc.erro);
    return false;
  }
  // Stored for a refusal as well as an approval. TRN_NSUADMIN is overwritten here, so a later
  // request for the same number carries the value of this reply; TRN_NSU stays, and the later
  // status update still finds the row.
  v.db().exec(QStringLiteral("UPDATE TRNPREAUT SET TRN_NSUADMIN = :A, TRN_DATAHORATRANS = :D, "
                             "TRN_INSTRUCAOATENDENTE = :I, TRN_STATUSMENSAGEM = :M WHERE TRN_EMPRESA = :E AND "
                             "TRN_NSU = :N"),
              {{QStringLiteral("A"), r->campo("012-000")},
               {QStringLiteral("D"), r->campo("015-000")},
               {QStringLiteral("I"), r->instrucao()},
               {QStringLiteral("M"), r->status()},
               {QStringLiteral("E"), v.sessao().Empresa},
               {QStringLiteral("N"), nsu}});
  // Two codes count as approved: "09" keeps the row at "N" and returns true, while "05" shows the
  // refusal, sets "F" and returns false.
  const bool aprovado = r->status() == u"00" || r->status() == u"09";
  QString mensagem = aprovado ? QStringLiteral("Processo realizado com sucesso! Aprovado.")
                              : QStringLiteral("Processo realizado com erro! Recusado.");
  if (!r->instrucao().trimmed().isEmpty()) mensagem += QStringLiteral("\rInstrução para atendente : ") + r->instrucao();
  aviso(mensagem);
  if (!aprovado) situacao(v, nsu, QStringLiteral("F"));
  return aprovado;
}

void AutorizaPagamentoTrnCentre(TFVendaRiziza& v, const QString& forma, vd::Currency valor) {
  auto& s = v.sale;
  // Cleared before the request, so a failed attempt leaves nothing of an earlier payment for the
  // closing step to pick up.
  s.PagamentoTrnPendente = false;
  s.TrnAnulada = false;
  s.CupomPagamentoTrn.clear();
  const trncentre::Pagamento pg = PagamentoTrnCentre(v, v.dev.NumeroCupomFiscal, valor);
  if (!pg.aprovado || pg.cupom.isEmpty()) {
    // An approval whose voucher never came cannot be finished: it is annulled rather than left to be charged.
    if (pg.aprovado && !s.NsuTrnCentre.isEmpty()) EnviaAnulacaoTransacao(v, s.NsuTrnCentre);
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("Não foi possivel finalizar com Cartão de Pagamento!"), vd::applicationTitle(),
                   vd::BoxIcon::Error);
    v.VPedvv_Cobranca->setFocus();
    // Leaves the function: the lines below must run only for an approved payment with its voucher.
    vd::abortSilently();
  }
  s.PagamentoTrnPendente = true;
  s.CobrancaTrn = forma;
  s.ValorPagamentoTrn = valor;
  s.CupomPagamentoTrn = pg.cupom;
}

void DesfazPagamentoTrnCentre(TFVendaRiziza& v) {
  auto& s = v.sale;
  if (!s.PagamentoTrnPendente) return;
  // Cleared before the annulment, whose message box lets timers run: with the flag off,
  // FinalizaCartaoPagtoTrnCentre returns at once instead of finishing a payment being annulled.
  s.PagamentoTrnPendente = false;
  s.TrnAnulada = true;
  s.CupomPagamentoTrn.clear();
  EnviaAnulacaoTransacao(v, s.NsuTrnCentre);
}

void FinalizaCartaoPagtoTrnCentre(TFVendaRiziza& v) {
  auto& s = v.sale;
  if (!s.PagamentoTrnPendente) return;
  vd::inputGate().block();
  const auto cobra =
      v.db().selectFirst(QStringLiteral("COB_HABILITATEF, COB_TRNCENTRE"),
                         QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :C"), {{QStringLiteral("C"), s.CobrancaTrn}});
  // A form with both columns at "True" is not taken for a Transaction Centre one, nor is a form
  // without a row. Nothing is printed then, but the steps after the print still run.
  const bool formaTrn = cobra && texto(cobra, "COB_HABILITATEF").trimmed() != u"True" &&
                        texto(cobra, "COB_TRNCENTRE").trimmed() == u"True";
  const QStringList linhas = s.CupomPagamentoTrn + s.CupomEfetivacaoTrn;
  // The annulment is reached only when a print was tried and given up; an empty payment voucher
  // skips both, even if effect lines exist.
  if (formaTrn && !s.CupomPagamentoTrn.isEmpty() &&
      !ImprimeComprovanteCartao(v, s.CobrancaTrn, linhas, QStringLiteral("VENDRINO - TRNCENTRE"),
                                QStringLiteral("162 – Falha durante impressão. Tentar novamente ?")))
    AnulaTrnCentreDaVenda(v);
  // Runs on each path, a given-up print included, and so does the update that sets the order to
  // "F".
  ConfirmaTrnCentreDaVenda(v);
  v.db().exec(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = 'F' WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
              {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("P"), s.NumeroPedido}});
  s.PagamentoTrnPendente = false;
  s.CupomPagamentoTrn.clear();
  s.CupomEfetivacaoTrn.clear();
  vd::inputGate().unblock();
}

}  // namespace riziza
