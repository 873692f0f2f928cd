/*
 * Prints the lines of a card transaction on the ORBE printer, either as a two-copy managerial
 * report or as one linked voucher. The report road repeats its attempt until a print succeeds or
 * the operator gives up; only after a good print does it settle with the manager and delete the
 * reply, while giving up hands the whole ending to DesfazTransacaoTEF. The linked voucher road
 * leaves the transaction alone and passes the printer's exception on.
 */
#include "riziza/tef_gerencial_orbe.h"

#include <QApplication>
#include <QScopeGuard>

#include "platform/core/clock.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tef.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"

namespace riziza {

void GerencialTEFOrbe(TFVendaRiziza& v, const QStringList& linhas) {
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  // The operator decides every new attempt here, not the component on its own.
  const bool reTentar = ecf.propriedades.reTentar;
  ecf.propriedades.reTentar = false;
  // The setting lives in the shared printer object, so it is put back on the normal end, on the
  // early return after an undo and on an exception.
  const auto restaura = qScopeGuard([&] { ecf.propriedades.reTentar = reTentar; });
  const ecf::DocumentoECF relatorio = ecf::DocumentosOrbe(v, QString()).relatorio;
  for (;;) {
    UOrbeFuncoes::FechaDocumentoAberto(v);
    QApplication::processEvents();
    // Stays false when the printer throws, so an exception and a failed print lead to the same
    // question.
    bool impresso = false;
    try {
      ecf.AbreRelatorioGerencial(0);
      impresso = ImprimeDuasVias(relatorio, linhas);
    } catch (const vd::devices::FiscalPrinterError&) {
    }
    if (impresso) break;
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                   QStringLiteral("Impressora Não Responde !\n\nTentar Imprimir novamente?"),
                                   vd::MsgDlgType::Information)) {
      DesfazTransacaoTEF(v);
      return;
    }
    vd::inputGate().block();
    vd::sleeper().sleepMs(5000);
    UOrbeFuncoes::AguardaECFEmLinha(v, 3);
    QApplication::processEvents();
  }
  UOrbeFuncoes::AcionaGuilhotina(v);
  ::funcoes::AtualizaMensagemECF();
  QApplication::processEvents();
  TTEF& tef = v.TEF1;
  tef.AutoGP = true;
  tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
  // A voucher without lines confirms nothing the operator saw.
  linhas.isEmpty() ? tef.NaoConfirma() : tef.Confirma();
  tef.ApagaResposta();
}

void GerencialTEFSimplesOrbe(TFVendaRiziza& v, const QStringList& linhas) {
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  {
    vd::inputGate().block();
    const auto libera = qScopeGuard([] { vd::inputGate().unblock(); });
    ecf.AbreCupomVinculado(QStringLiteral("02"));
    try {
      for (const QString& l : linhas) ecf.LinhaCupomVinculado(ecf::Cortado(l, 48));
      ecf.FechaCupomVinculado();
    } catch (const vd::devices::FiscalPrinterError&) {
      // A line or closing that fails leaves the voucher open, so it is closed before the exception
      // goes on.
      UOrbeFuncoes::FechaDocumentoAberto(v);
      throw;
    }
  }
  UOrbeFuncoes::AcionaGuilhotina(v);
  ::funcoes::AtualizaMensagemECF();
}

}  // namespace riziza
