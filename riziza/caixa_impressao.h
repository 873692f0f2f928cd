#pragma once
// The cash register screen's printouts on the workstation's printer model: the receipt printer of an
// NFC-e or SAT workstation, the plain text printer ("PADRÃO"), the Bematech fiscal printer's managerial
// report (opening and closing), the Epson managerial report (opening and closing, directly or through
// EPAgente), the Sweda printer's free text after its X reading, the Dataregis MFD and Termoprinter managerial
// report and the Urano 2EFC printer's free lines.
// Models without a printout here print nothing and the operation is still recorded.
#include "riziza/caixa_movimento.h"
#include "riziza/printouts/caixa_posprinter.h"

namespace riziza {

// The printout's values from what the screen hands over.
impressao::DadosImpressaoCaixa DadosDaImpressao(const TFVendaRiziza& venda, const ImpressaoCaixa& i);

// Prints the operation; a printer that fails throws (the caller's guard shows it and the operation is
// not recorded).
void ImprimeCaixa(TFVendaRiziza& venda, const ImpressaoCaixa& i);

}  // namespace riziza
