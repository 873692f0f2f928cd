/*
 * Keeps a drawer closed to use until activation has checked what its model needs, and counts the
 * openings that went through.
 */
#include "platform/devices/orbegav.h"

namespace vd::devices {

void OrbeGAV::Ativar() {
  // Cleared before the checks, so a failed activation also ends an earlier one.
  ativo_ = false;
  switch (Modelo) {
    case ModeloGavetaOrbe::Nenhuma:
      throw FiscalPrinterError("Modelo de gaveta não definido");
    case ModeloGavetaOrbe::ImpressoraECF:
      if (!ECF) throw FiscalPrinterError("Gaveta sem impressora");
      break;
    default:
      if (!portaOrbeValida(Porta)) throw FiscalPrinterError(("Porta inválida: " + Porta).toStdString());
  }
  ativo_ = true;
}

void OrbeGAV::AbreGaveta() {
  if (!ativo_) throw FiscalPrinterError("Gaveta não ativa");
  if (Modelo == ModeloGavetaOrbe::ImpressoraECF) ECF->AbreGaveta();
  ++aberturas_;
}

}  // namespace vd::devices
