// The card payment's authorisation through the dial-up card manager while the payment is recorded.
#include <QApplication>
#include <QFile>
#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/gravacao_p.h"
#include "riziza/tef_dialogos.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

QString coluna(const QVariantMap& r, const char* c) {
  return r.value(QString::fromLatin1(c)).toString().trimmed();
}

// How long the reply is awaited before the operator is asked whether to go on waiting (EcfSetup.ini [TEF]
// TempoRespostaTEF, seconds; 180 when unset).
int esperaRespostaMs() {
  // Read again for each wait. A zero or negative setting falls back to 180, so the limit is never
  // below 1000 ms.
  const vd::IniFile ini(vd::programFile(QStringLiteral("EcfSetup.ini")));
  const int s = ini.readInteger(QStringLiteral("TEF"), QStringLiteral("TempoRespostaTEF"), 180);
  return (s > 0 ? s : 180) * 1000;
}

}  // namespace

// Polls for the reply and accepts it only when it can be read and carries the number of this
// request; another reply is discarded and the wait goes on. False means the operator stopped
// waiting, and input is then left released.
bool AguardaRespostaTEF(TFVendaRiziza& v, int identificacao) {
  TTEF& tef = v.TEF1;
  const int limite = esperaRespostaMs();
  for (int esperado = 0;;) {
    QApplication::processEvents();
    if (tef.ExisteResposta()) {
      QString status;
      if (tef.LeResposta(status) && tef.Identificacao.toInt() == identificacao) return true;
      // A discarded reply that names both a network and an NSU is refused to the manager first,
      // while those values are still at hand; its file goes afterwards.
      if (!tef.NomeRede.trimmed().isEmpty() && !tef.NSU.trimmed().isEmpty()) tef.NaoConfirma();
      tef.ApagaResposta();
      continue;
    }
    // Only rounds without a reply count. With the default limit of 180000 the question comes at
    // the 450th such round, and going on starts again from zero.
    esperado += 400;
    if (esperado < limite) continue;
    vd::inputGate().unblock();
    if (::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                  QStringLiteral("O gerenciador TEF não respondeu. Continuar aguardando?"))) {
      esperado = 0;
      vd::inputGate().block();
      continue;
    }
    // The request is withdrawn so that the manager cannot pick it up after the operator has given
    // up.
    QFile::remove(tef.arquivoRequisicao());
    return false;
  }
}

QString ProgramaGerenciadorTEF(const TFVendaRiziza& v) {
  return v.TEF1.Rede == 0   ? v.estacao().ExecutavelTEFDial
         : v.TEF1.Rede == 1 ? v.estacao().ExecutavelTEFDisc
                            : QString();
}

// True means the payment may be recorded. For a card, the voucher and TefEmAndamento then stay in
// v.sale until FinalizaTEF prints and settles them; false means the manager's answer was not an
// approval with a voucher.
bool AutorizaPagamentoTEF(TFVendaRiziza& v, const QVariantMap& cobranca, vd::Currency valor) {
  TTEF& tef = v.TEF1;
  vd::inputGate().block();
  const QString rede = coluna(cobranca, "COB_TIPOTEF");
  // An empty network has to be stopped here, since toInt would turn it into 0, which is a valid
  // network.
  if (rede.isEmpty())
    gravacao::recusaPagamento(
        v, QStringLiteral("Esse tipo de Cobrança não está relacionada com nenhuma bandeira TEF! Verifique!"),
        v.VPedvv_Cobranca, {});
  const int operacao = coluna(cobranca, "COB_TIPOOPERACAO").toInt();
  v.sale.CobrancaTEF = coluna(cobranca, "COB_DESCRICAO");
  v.sale.ComprovanteTEF.clear();
  tef.Rede = rede.toInt();
  tef.AutoGP = true;
  tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
  if (!tef.Transacao(operacao, valor.toDouble())) {
    tef.ApagaResposta();
    gravacao::recusaPagamento(v, QStringLiteral("O gerenciador TEF não respondeu. O pagamento não foi efetuado."),
                              v.VPedvv_Cobranca, {});
  }
  // The number of the request just sent, by which AguardaRespostaTEF tells its reply from a
  // leftover one.
  const int identificacao = tef.Sequencia;
  if (!AguardaRespostaTEF(v, identificacao)) {
    v.VPedvv_Cobranca->setFocus();
    vd::abortSilently();
  }
  // The announced count is held within the lines really present: 5 announced with 3 read gives 3,
  // and a negative count gives none.
  const int linhas = std::min<int>(tef.QtdLinhas, tef.Linhas.size());
  const QStringList comprovante = tef.Linhas.mid(0, std::max(linhas, 0));
  MostraRetornoTEF(v);
  // Status 0 is not enough by itself: a reply without voucher lines also ends as not approved.
  if (comprovante.isEmpty() || tef.Status.trimmed() != u"0") {
    // Declined or given up: nothing to confirm and nothing recorded.
    tef.ApagaResposta();
    return false;
  }
  v.sale.ComprovanteTEF = comprovante;
  v.sale.TefEmAndamento = true;
  if (operacao == 1) {
    // A cheque is confirmed at once: there is no voucher to wait for.
    tef.Confirma();
    tef.ApagaResposta();
    // With the flag down FinalizaTEF returns at once and does not settle the cheque a second time.
    v.sale.TefEmAndamento = false;
    v.sale.ComprovanteTEF.clear();
  }
  return true;
}

void MostraRetornoTEF(TFVendaRiziza& v, QLabel* painel, int esperaMs) {
  const QString mensagem = v.TEF1.Mensagem.trimmed();
  if (mensagem.isEmpty()) return;
  // Without voucher lines the message waits in a dialog for the operator, so input is released.
  // Otherwise it passes by itself on a panel after `esperaMs`, and the input gate is not touched.
  if (v.TEF1.QtdLinhas < 1) {
    vd::inputGate().unblock();
    TFMensagemTEF d(&v, mensagem);
    vd::dialogHost().exec(d);
    return;
  }
  QLabel* p = painel ? painel : v.PMensagem;
  p->setText(mensagem);
  p->show();
  p->raise();
  QApplication::processEvents();
  vd::sleeper().sleepMs(esperaMs);
  p->hide();
  QApplication::processEvents();
}

}  // namespace riziza
