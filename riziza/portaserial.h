#pragma once
// The cash drawer on a serial channel of its own, opened whatever the fiscal printer when the workstation
// names a drawer port ("COM0" or blank: none).
#include <QString>

namespace riziza {

class TFVendaRiziza;

// The drawer port names a serial drawer.
bool UsaGavetaSerial(const QString& portaGaveta);
// One call of the drawer library on `canal` with the command `codigo`: its refusals are shown as errors
// ("Não pode ser executada a DLL.", "Comando Inválido.", "Canal serial Inválido."); the answer is returned.
int AbreGavetaAgvMen(TFVendaRiziza& venda, int canal, int codigo);
// Arms and opens the drawer of the workstation's drawer port; true when both calls were done.
bool AbreGavetaSerial(TFVendaRiziza& venda);

}  // namespace riziza
