#pragma once
// The cash-drawer component that goes with the "ORBE" fiscal printer: a drawer opened by the fiscal printer
// itself, or one of its own on a port.
#include <QString>

#include "platform/devices/orbeecf.h"

namespace vd::devices {

// The drawer models in the component's own order.
enum class ModeloGavetaOrbe { Nenhuma, SerialMenno, SerialGerbo, ImpressoraECF, ImpressoraComum };

class OrbeGAV {
 public:
  ModeloGavetaOrbe Modelo = ModeloGavetaOrbe::Nenhuma;
  // The fiscal printer that opens a drawer of model ImpressoraECF.
  OrbeECF* ECF = nullptr;
  // The port of a drawer of any other model.
  QString Porta;

  // Checks the drawer can be reached: a printer for ImpressoraECF, a usable port for the others. Throws
  // FiscalPrinterError otherwise.
  void Ativar();
  void Desativar() { ativo_ = false; }
  bool Ativo() const { return ativo_; }
  // Opens the drawer; throws FiscalPrinterError when it is not active or the printer refuses.
  void AbreGaveta();
  int aberturas() const { return aberturas_; }

 private:
  bool ativo_ = false;
  int aberturas_ = 0;
};

}  // namespace vd::devices
