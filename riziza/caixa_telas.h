#pragma once
// The cash and receivables screens the sale screen reaches by name (telasvenda.h): cheque control, the
// documents of a closed order, the sales summary, the instalment generator, the vouchers and the drawer through the
// receipt printer.
namespace riziza {

class TFVendaRiziza;

void RegistraTelasReceber(TFVendaRiziza& venda);

}  // namespace riziza
