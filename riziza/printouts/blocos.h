#pragma once
// Blocks the text-printer order coupons share, each coupon giving its own widths and separators: the
// itemised totals and payments, the loyalty points and the debit voucher.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/devices/textprinter.h"
#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

// The discount or surcharge of the sale's entry over the subtotal (a percentage or an amount).
double AjusteVenda(const TelaVenda& tela, double subtotal);
// The subtotal less the discount or plus the surcharge.
double LiquidoVenda(const TelaVenda& tela, double subtotal);

// The itemised totals of a coupon `largura` columns wide: when the adjustment (to the cent) is above
// zero, the subtotal, the discount with its minus sign or the surcharge, and a short rule at the right
// edge; always the net total; then the payment rows, their sum and the change.
void TotaisDetalhados(vd::devices::PrinterText& p, const DadosPedido& d, const TelaVenda& tela, double subtotal,
                      int largura);

// The loyalty points of the typed customer, one line per active promotion with points: the description
// cut or padded to `nome`, the points and the bonus right-aligned in `coluna` each; `cabecalho` prints the
// heading once, before the first line.
void LinhasPontos(vd::devices::PrinterText& p, const DadosPedido& d, int nome, int coluna,
                  const std::function<void()>& cabecalho);

// The company's address, postcode and city, and phone lines of a coupon's header; with the CNPJ line
// (formatted as the coupons print it) when asked.
QStringList LinhasEnderecoEmpresa(const DadosPedido& d, bool comCgc);

// How a coupon lays its debit voucher out.
struct FormatoComprovante {
  int centro;                       // the company lines and the payment form are centred on it
  std::function<void()> separador;  // after the company lines
  int recuoTitulo;                  // blanks before "COMPROVANTE DE DEBITO"
  QString aviso1, aviso2;           // the acknowledgement, in two lines
  QString rotuloData;               // the label of the sale date's line
};

// The debit voucher of one payment row of the voucher query, from the company lines to the dependant
// authorised to buy; the coupon adds its opening and its end.
void Comprovante(vd::devices::PrinterText& p, const DadosPedido& d, const Row& r, const TelaVenda& tela,
                 const FormatoComprovante& f);

}  // namespace riziza::impressao
