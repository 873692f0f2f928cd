#pragma once
// The virtual non-fiscal printer: a receipt printer standing where a fiscal printer would, behind the Orbe
// component. Its settings file "orbeecf001.ini" in the program folder, its activation on the card receipts'
// printer, and the correction of its state before a non-fiscal receipt.
#include <QString>

#include "platform/devices/orbeecf.h"

namespace riziza {

class Database;
class TFVendaRiziza;

namespace UOrbeFuncoes {

// Writes the virtual printer's tax totalisers and receipt-printer commands into "orbeecf001.ini" of the
// program folder (created when missing); every other key of the file is left as the printer keeps it.
void GravaIniECFVirtual();
// Points the component at the virtual printer on the card receipts' printer ([TEF]
// CaminhoImpressoraNaoFiscalTEF) and activates it; the component's refusal (an empty port) reaches the caller.
void AtivaECFVirtual(TFVendaRiziza& v);
// Brings the virtual printer back to a free state on the scratch port "CorrigeEstadoECFNF.txt", so that what it
// prints meanwhile (a pending Z reduction, a left-over document closed) goes into that file instead of onto
// paper, then puts it back on its own port.
void CorrigeEstadoECFNaoFiscal(TFVendaRiziza& v);
// The virtual printer identifies the company it prints for: its tax numbers and the header lines (name, address,
// city) from the EMPRESA row, without accents or symbols. False, the printer left as it was, when the company is
// not registered.
bool CabecalhoEmpresaVirtual(const Database& db, const QString& empresa, vd::devices::OrbeECFVirtualNaoFiscal& destino);

}  // namespace UOrbeFuncoes
}  // namespace riziza
