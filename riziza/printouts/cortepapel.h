#pragma once
// The paper cut of the workstation's default receipt printer ("IMPORC.TXT"), sent after the payment
// booklet prints.
#include <QString>

namespace riziza {

class TFVendaRiziza;

namespace impressao {

// Sends the cut command of the default receipt printer's model (and sub-model) to the port or file `caminho`;
// nothing without a cutter or for a model that has no command. A port that fails is reported in an error box
// and the routine returns normally.
void CortaPapelGuilhotina(TFVendaRiziza& venda, const QString& caminho);

}  // namespace impressao
}  // namespace riziza
