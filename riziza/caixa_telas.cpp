/*
 * Fills the sale's table of screens, so that a name given as text builds the matching dialog and
 * runs it, or opens the drawer. Each dialog is a local object that lives only while its callback
 * runs.
 */
#include "riziza/caixa_telas.h"

#include <QPointer>

#include "platform/ui/dialogs.h"
#include "riziza/caixa_cheques_tela.h"
#include "riziza/caixa_emissao.h"
#include "riziza/caixa_resumo_tela.h"
#include "riziza/caixa_vales.h"
#include "riziza/gerador_vencimentos_tela.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

namespace riziza {

void RegistraTelasReceber(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFControleChequesB"), [&v] {
    TFControleChequesB tela(v);
    vd::dialogHost().exec(tela);
  });
  v.telas.registra(QStringLiteral("TFEmissao"), [&v] {
    TFEmissao tela(v);
    vd::dialogHost().exec(tela);
  });
  v.telas.registra(QStringLiteral("TFGerResumoVendas"), [&v] {
    TFGerResumoVendas tela(v);
    vd::dialogHost().exec(tela);
  });
  // The drawer key on an NFC-e or SAT workstation.
  v.telas.registra(QStringLiteral("GavetaPosPrinter"),
                   [&v] { AbreGavetaPosPrinter(v.estacao().ModeloImpressora == u"SAT"); });
  // The common routines' instalment generation with the standard generator (4.18.578 "Padrão").
  ::funcoes::contexto().abreGeradorVencimentos = [venda = QPointer<TFVendaRiziza>(&v)] {
    // This callback is kept in the shared context, which does not belong to the sale window, so it
    // holds a QPointer: after the window is destroyed the pointer is null and the call does
    // nothing.
    if (venda) GeraVencimentosPedido(*venda);
  };
}

}  // namespace riziza
