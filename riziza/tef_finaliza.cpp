// After the coupon: the card voucher printed and the transaction confirmed, or undone when the operator gives
// the print up; and the undo every other road shares.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tcentre_beneficio.h"
#include "riziza/tef.h"
#include "riziza/tef_dialogos.h"
#include "riziza/tef_vias.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

QString copiaSeguranca(int rede) {
  const QString pasta = PastaCopiaTEF(rede);
  return pasta.isEmpty() ? QString() : arquivoSemCaixa(pasta, QStringLiteral("IntPos.001"));
}

// The reply kept outside the manager's folders while its voucher prints: a run that stops in between leaves
// it for the start-up undo.
void guardaCopia(const TTEF& tef) {
  const QString copia = copiaSeguranca(tef.Rede);
  if (copia.isEmpty() || QFileInfo::exists(copia)) return;
  QDir().mkpath(QFileInfo(copia).absolutePath());
  QFile::copy(tef.arquivoResposta(), copia);
}

void apagaCopia(const TTEF& tef) {
  const QString copia = copiaSeguranca(tef.Rede);
  if (!copia.isEmpty()) QFile::remove(copia);
}

// The payment rows of the card's form get the network and the NSU the transaction is found by later.
void marcaPagamentos(TFVendaRiziza& v) {
  v.db().exec(QStringLiteral("UPDATE PEDIVEV SET PEDVV_BANDEIRATEF = :B, PEDVV_CODIGOTEF = :N WHERE PEDVV_EMPRESA = "
                             ":E AND PEDVV_NUMEROPED = :P AND PEDVV_COBRANCA = :C"),
              {{QStringLiteral("B"), v.TEF1.NomeRede.trimmed()},
               {QStringLiteral("N"), v.TEF1.NSU.trimmed()},
               {QStringLiteral("E"), v.sessao().Empresa},
               {QStringLiteral("P"), v.sale.NumeroPedido},
               {QStringLiteral("C"), v.sale.CobrancaTEF.left(15)}});
}

void confirma(TFVendaRiziza& v) {
  TTEF& tef = v.TEF1;
  tef.AutoGP = true;
  vd::inputGate().unblock();
  tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
  // A confirmation the manager cannot take yet leaves the reply and its copy: the next start undoes the
  // transaction instead of leaving it unfinished.
  if (!tef.Confirma()) return;
  tef.ApagaResposta();
  apagaCopia(tef);
}

}  // namespace

bool ImprimeDuasVias(const ecf::DocumentoECF& doc, const QStringList& linhas) {
  bool ok = !doc.abre || doc.abre();
  for (int via = 0; via < 2 && ok; ++via) {
    if (via == 1) {
      for (int i = 0; i < 8 && ok; ++i) ok = doc.linha(QString(48, u' '));
      vd::sleeper().sleepMs(1000);  // the operator tears the first copy off
    }
    for (const QString& l : linhas)
      if (ok) ok = doc.linha(ecf::Cortado(l, 48));
  }
  if (ok) return doc.fecha();
  doc.fecha();  // whatever was left open is closed before the next attempt or the giving up
  return false;
}

namespace {

enum class Impressao { Vinculado, Gerencial, Desistencia };

// The attempts of the model's voucher print: the first in a linked voucher, every later one in a managerial report,
// the operator asked whether to try again whenever the printer fails its check or the print before failed (a print
// that keeps failing on a printer that answers must not go round without the operator).
Impressao imprimeVias(tef::ViasTEF& vias, const QString& titulo, const QString& pergunta) {
  int falhou = -1;  // the attempt whose print failed, until the operator answers
  for (int tentativa = 0;; ++tentativa) {
    QApplication::processEvents();
    if (!vias.confere(tentativa) || falhou >= 0) {
      vias.antesDaPergunta();
      vd::inputGate().unblock();
      if (!::funcoes::PerguntaSimNao(titulo, pergunta)) return Impressao::Desistencia;
      vias.reinicia(falhou >= 0 ? falhou : tentativa);
      falhou = -1;
      continue;
    }
    if (tentativa == 0 ? vias.vinculado() : vias.gerencial())
      return tentativa == 0 ? Impressao::Vinculado : Impressao::Gerencial;
    falhou = tentativa;
  }
}

}  // namespace

void FinalizaTEF(TFVendaRiziza& v) {
  if (!v.sale.TefEmAndamento || !v.estacao().TEFConectado || v.ws.TipoTEF == u"SiTEF") return;
  vd::inputGate().block();
  UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Bloqueou 16"));
  const QStringList linhas = v.sale.ComprovanteTEF;
  if (linhas.isEmpty()) {
    // Nothing to print: the manager's transaction is still undone, never left open.
    DesfazTransacaoTEF(v);
    vd::inputGate().unblock();
    return;
  }
  // A benefit sale's effect voucher goes with the card's, and its transaction ends with the card's: confirmed
  // after a good print, annulled when the print is given up.
  const bool beneficio = v.sale.HabilitaTrnCentre;
  const QStringList efetivacao = beneficio ? v.sale.CupomEfetivacaoTrn : QStringList();
  const QStringList documento = efetivacao.isEmpty() ? linhas : linhas + comMargens(efetivacao);
  const QString titulo = beneficio ? QStringLiteral("VENDRINO - TRNCENTRE") : QStringLiteral("VENDRINO");
  // The ORBE printer asks its own question, as its administrative vouchers do.
  const bool orbe = v.estacao().ModeloImpressora.trimmed() == u"ORBE";
  const QString pergunta = beneficio ? QStringLiteral("162 – Falha durante impressão. Tentar novamente ?")
                           : orbe    ? QStringLiteral("Impressora Não Responde !\n\nTentar Imprimir novamente?")
                                     : QStringLiteral("Impressora Não Responde. Tentar Imprimir novamente?");
  const vd::MsgDlgType icone = orbe && !beneficio ? vd::MsgDlgType::Information : vd::MsgDlgType::Confirmation;
  auto confirmado = [&] {
    confirma(v);
    if (beneficio) ConfirmaTrnCentreDaVenda(v);
  };
  auto desfeito = [&] {
    DesfazTransacaoTEF(v);
    if (beneficio) AnulaTrnCentreDaVenda(v);
  };
  if (v.estacao().ModeloImpressora.trimmed() == u"DIGIARTE") {
    // A single pass without status: the transaction is confirmed whatever the printer answered.
    tef::ImprimeViasSemRetorno(v, documento);
    confirmado();
  } else if (auto vias =
                 tef::ViasDoModelo(v, documento, v.sale.CobrancaTEF, ecf::CodigoDaForma(v, v.sale.CobrancaTEF))) {
    guardaCopia(v.TEF1);
    const Impressao r = imprimeVias(*vias, titulo, pergunta);
    if (r == Impressao::Desistencia) {
      desfeito();
    } else {
      // Also after a retry's managerial report: a confirmed card is found later by its network and NSU.
      marcaPagamentos(v);
      confirmado();
    }
    vias->fim();
  } else {
    guardaCopia(v.TEF1);
    if (ImprimeComprovanteCartao(v, v.sale.CobrancaTEF, documento, titulo, pergunta, icone)) {
      marcaPagamentos(v);
      confirmado();
    } else {
      desfeito();
    }
  }
  v.sale.TefEmAndamento = false;
  v.sale.ComprovanteTEF.clear();
  v.sale.TrnAnulada = false;
  v.sale.CupomEfetivacaoTrn.clear();
  vd::inputGate().unblock();
}

namespace {

// The voucher in `primeiro`, then in `depois` at every retry the operator asks for after a failure.
bool imprimeComRetentativas(const ecf::DocumentoECF& primeiro, const ecf::DocumentoECF& depois,
                            const QStringList& linhas, const QString& titulo, const QString& pergunta,
                            vd::MsgDlgType icone = vd::MsgDlgType::Confirmation) {
  for (int tentativa = 0;; ++tentativa) {
    QApplication::processEvents();
    if (ImprimeDuasVias(tentativa == 0 ? primeiro : depois, linhas)) return true;
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(titulo, pergunta, icone)) return false;
    vd::inputGate().block();
  }
}

}  // namespace

bool ImprimeComprovanteCartao(TFVendaRiziza& v, const QString& cobranca, const QStringList& linhas,
                              const QString& titulo, const QString& pergunta, vd::MsgDlgType icone) {
  const ecf::ModeloECF* modelo = ecf::modeloECF(v);
  // A printer without documents after the coupon: the sale is paid, there is nothing to print.
  if (!modelo || !modelo->documentos) return true;
  const ecf::DocumentosECF docs = modelo->documentos(v, cobranca);
  return imprimeComRetentativas(docs.vinculado, docs.relatorio, linhas, titulo, pergunta, icone);
}

bool ImprimeRelatorioCartao(TFVendaRiziza& v, const QStringList& linhas, const QString& titulo,
                            const QString& pergunta) {
  const ecf::ModeloECF* modelo = ecf::modeloECF(v);
  if (!modelo || !modelo->documentos) return false;
  const ecf::DocumentosECF docs = modelo->documentos(v, QString());
  return imprimeComRetentativas(docs.relatorio, docs.relatorio, linhas, titulo, pergunta);
}

void DesfazTransacaoTEF(TFVendaRiziza& v) {
  TTEF& tef = v.TEF1;
  v.sale.TefEmAndamento = false;
  tef.AutoGP = true;
  vd::inputGate().unblock();
  tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
  tef.NaoConfirma();
  v.dev.MensagemTEF = QStringLiteral("Última transação TEF foi cancelada!");
  v.dev.RedeTEF = tef.NomeRede;
  v.dev.NSUTEF = tef.NSU;
  v.dev.ValorTEF = vd::formatFloat(u"0.00", tef.ValorTotal);
  tef.ApagaResposta();
  MostraRetornoTEF(v);
  MostraResultadoTEF(v);
  apagaCopia(tef);
}

void MostraResultadoTEF(TFVendaRiziza& v) {
  // A voucher the undone transaction's print left open would hold the printer.
  tef::FechaComprovanteAberto(v);
  vd::inputGate().unblock();
  // The local engine's workstation keeps the result in front of the manager's own window.
  TFRetornoTEF d(&v, v.dev.MensagemTEF, v.dev.RedeTEF, v.dev.NSUTEF, v.dev.ValorTEF, !v.db().isFirebird());
  vd::dialogHost().exec(d);
}

}  // namespace riziza
