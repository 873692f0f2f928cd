/*
 * Lets a cheque print only after an Ativar that found a printer, then hands that printer the
 * fields as one ChequeOrbe.
 */
#include "platform/devices/orbechq.h"

namespace vd::devices {

void OrbeCHQ::Ativar() {
  ativo_ = false;
  if (!ECF) throw FiscalPrinterError("Cheque sem impressora");
  ativo_ = true;
}

void OrbeCHQ::ImprimeCheque() {
  if (!ativo_) throw FiscalPrinterError("Componente de cheque não ativo");
  ECF->ImprimeCheque(ChequeOrbe{Banco, Valor, Data, Favorecido, Cidade, Observacao});
}

}  // namespace vd::devices
