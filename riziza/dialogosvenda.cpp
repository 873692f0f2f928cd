/*
 * Fills the sale screen's registry of dialogs, pairing each name with the handler that runs when
 * that name is opened. Some handlers call a dialog's own opening function, two build the dialog
 * here and run it through the shared dialog host, and the remaining dialogs register themselves
 * through functions of their own.
 */
#include "riziza/dialogosvenda.h"

#include "riziza/cheque.h"
#include "riziza/clienteb.h"
#include "riziza/configminiteclado.h"
#include "riziza/conspedidob.h"
#include "riziza/dadosvenda.h"
#include "riziza/debitob.h"
#include "riziza/dependente.h"
#include "riziza/desconto.h"
#include "riziza/gradeb.h"
#include "riziza/negociab.h"
#include "riziza/prevenda.h"
#include "riziza/produtorapido.h"
#include "riziza/tirateima.h"
#include "riziza/vendariziza.h"

namespace riziza {

// The handlers stored in telas capture v by reference, so the screen has to outlive each use of
// them.
void RegistraDialogosVenda(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFDesconto"), [&v] { AbreDescontoItem(v); });
  v.telas.registra(QStringLiteral("TFPreVenda"), [&v] { AbrePreVenda(v); });
  v.telas.registra(QStringLiteral("TFNegociaB"), [&v] { AbreNegociaB(v); });
  v.telas.registra(QStringLiteral("TFDependente"), [&v] { AbreDependente(v); });
  v.telas.registra(QStringLiteral("TFDebitoB"), [&v] { AbreDebitoCliente(v); });
  v.telas.registra(QStringLiteral("TFGradeB"), [&v] { AbreGradeTamanhos(v); });
  v.telas.registra(QStringLiteral("TFDadosVenda"), [&v] {
    TFDadosVenda d(v);
    vd::dialogHost().exec(d);
  });
  RegistraConsultaPedido(v);
  RegistraCadastroCliente(v);
  RegistraConfigMiniTeclado(v);
  RegistraProdutoRapido(v);
  RegistraImpressaoCheque(v);
  v.telas.registra(QStringLiteral("TFTiraTeima"), [&v] {
    TFTiraTeima d(v);
    vd::dialogHost().exec(d);
  });
}

}  // namespace riziza
