#pragma once
// The on-line unload of an off-line point of sale (4.18.405): one file per order, order deletion or cash
// closing, written in the folder "DescargaPDV" beside the program and carried to "DescargaPDV" under the
// load-file folder together with every complete file still waiting there.
#include <QString>

namespace riziza {

class TFVendaRiziza;

// `modo` "PEDIDO" (the order `pedido`, or its deletion when `exclusao` is not empty, with `caixa` as its cash
// register) or "CAIXA" (the cash entries of `caixa` on `data`, "dd/mm/yyyy", with the day's cheques); any other
// mode writes no file. True when this call's file was completed ("[FIM]"), whatever its transfer.
bool DescargaPDVOnline(TFVendaRiziza& v, const QString& modo, const QString& pedido, const QString& data,
                       const QString& caixa, const QString& exclusao, bool mostraProgresso);
// Flags the order of the sale's company as unloaded; false when the database refused.
bool MarcaPedidoDescarregado(TFVendaRiziza& v, const QString& pedido);

}  // namespace riziza
