#pragma once
// The sale screen's small dialogs under the names its keys open them by (telasvenda.h).

namespace riziza {

class TFVendaRiziza;

void RegistraDialogosVenda(TFVendaRiziza& venda);

}  // namespace riziza
