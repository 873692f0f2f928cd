#pragma once
// A sale's card payment through the dial-up card managers: the authorisation while the payment is recorded,
// the voucher printed after the coupon with the confirmation (or the undo when the operator gives the print
// up), the operator's messages, and the undo of a transaction an interrupted run left unconfirmed.
#include <QString>
#include <QVariantMap>

#include "platform/core/currency.h"
#include "platform/ui/modalresult.h"

class QLabel;

namespace riziza {

class TFVendaRiziza;
namespace ecf {
struct DocumentoECF;
}

// The card or cheque payment of `valor` with the payment form `cobranca` (its COBRA row) through the manager
// of the form's network. True when the manager approved it with a voucher: the sale then keeps the voucher
// for after the coupon. Otherwise the operator has seen the manager's message and nothing is to be recorded.
// A form without a network is refused (silent abort after the message).
bool AutorizaPagamentoTEF(TFVendaRiziza& v, const QVariantMap& cobranca, vd::Currency valor);

// The reply to the request numbered `identificacao`, read into TEF1. A reply to an earlier request is a
// transaction nobody will finish: it is undone and removed, and the wait goes on. False when the operator
// stopped waiting; the request the manager has not taken is then taken back.
bool AguardaRespostaTEF(TFVendaRiziza& v, int identificacao);

// After the coupon closed: the approved card payment's voucher printed twice on the fiscal printer (a linked
// voucher, a managerial report on a retry), the payment rows stamped with the network and NSU, and the
// transaction confirmed; the operator giving the print up undoes it. Nothing when no payment waits.
void FinalizaTEF(TFVendaRiziza& v);

// The card voucher lines twice on the fiscal printer after the coupon: a linked voucher of the payment form
// `cobranca`, a managerial report on each retry the operator asks for after a failure (the question `pergunta`
// in a box titled `titulo`, with the `icone`). True when printed (or the printer has no such documents); false when
// the operator gave the print up. Input is left blocked on success, unblocked when given up.
bool ImprimeComprovanteCartao(TFVendaRiziza& v, const QString& cobranca, const QStringList& linhas,
                              const QString& titulo, const QString& pergunta,
                              vd::MsgDlgType icone = vd::MsgDlgType::Confirmation);
// The same voucher as a managerial report at every attempt (an administrative function has no payment to link it
// to). False also when the printer has no managerial report.
bool ImprimeRelatorioCartao(TFVendaRiziza& v, const QStringList& linhas, const QString& titulo,
                            const QString& pergunta);

// The voucher twice in one document of the printer, a blank stretch between the copies; false at the first call the
// printer refuses, after what was left open was closed.
bool ImprimeDuasVias(const ecf::DocumentoECF& doc, const QStringList& linhas);

// The manager's message of the last reply: in the message panel for a moment when the reply has a voucher,
// in a box otherwise; nothing when there is none.
// `painel` and `esperaMs`: the panel that flashes the message beside a voucher and for how long (the sale
// screen's, 2,5 seconds, unless given).
void MostraRetornoTEF(TFVendaRiziza& v, QLabel* painel = nullptr, int esperaMs = 2500);

// The undo of the transaction of the last reply read: the undo request, the reply removed, the operator
// told with the network, NSU and amount, and the kept copy removed.
void DesfazTransacaoTEF(TFVendaRiziza& v);

// The box that tells an undone transaction (the form's MensagemTEF, RedeTEF, NSUTEF and ValorTEF).
void MostraResultadoTEF(TFVendaRiziza& v);

// The manager program of the network in use.
QString ProgramaGerenciadorTEF(const TFVendaRiziza& v);

}  // namespace riziza
