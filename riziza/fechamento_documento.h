#pragma once
// The fiscal document of a closed counter sale issued after the order's prints: the CF-e through the SAT package
// with its vouchers and the drawer, or the order's NFC-e with its debit vouchers and the drawer.

namespace riziza {

class TFVendaRiziza;

// For a fiscal sale on a "SAT" or "NFC-e" workstation; nothing for any other.
void EmiteDocumentoFechamento(TFVendaRiziza& venda);

}  // namespace riziza
