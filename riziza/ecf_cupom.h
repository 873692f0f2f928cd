#pragma once
// The fiscal coupon of a counter sale: the calls the recording makes to print it on the configured printer
// model. Each call talks to the model's library, shows the model's message when the printer refuses and
// ends with the silent abort, so that the caller records nothing of the refused step. A model whose branch is
// not built (see the table in ecf_cupom.cpp) refuses a fiscal sale with a plain message. "SAT", "NFC-e",
// "PADRÃO" and a blank model print nothing here.
//
// Keyboard and mouse are blocked while a routine talks to the printer and released on every way out;
// every pause between printer steps is bounded.
#include <QString>
#include <QStringList>
#include <optional>

#include "riziza/gravacaovenda.h"
#include "riziza/operacoesfiscais.h"

namespace riziza {

class TFVendaRiziza;

// The buyer named at the coupon's opening.
struct CompradorCupom {
  QString CpfCnpj, Nome, Endereco;
};

// What the printer answered for one item.
struct ItemCupom {
  int NumeroItem = 0;  // the item's number on the coupon (PEDVI_ORDEM); 0 when nothing was printed
  bool AbriuCupom = false;
  QString Coo;  // the coupon number (PEDV_COO) read at the opening; kept in the sale form after it
};

// One payment as the payment phase checked it.
struct PagamentoCupom {
  QString Cobranca;  // COB_DESCRICAO of the payment form
  double Valor = 0;  // the amount of this payment
  bool PrimeiroPagamento = false;
  double AcrescimoDesconto = 0;       // the sale's surcharge (positive) or discount (negative), printed at the first
  double Restante = 0;                // what is left to pay after this payment; 0 or less closes the coupon
  QStringList Mensagem;               // closing-message lines (empty: the seller line alone)
  double ValorPendenteVinculado = 0;  // credit-form amount for the debt acknowledgement; 0 for none
};

struct FechamentoCupom {
  bool Fechou = false;  // the coupon was closed by this payment
  int NumeroCCF = 0;    // the coupon counter read after the closing
};

// Whether the sale prints a fiscal coupon on the configured model (the fiscal mode is on and the model
// prints items).
bool ImprimeCupomFiscal(const TFVendaRiziza& venda);

// Opens the coupon at the first item and prints the item. Aborts when the printer refuses.
// Before the opening, a coupon that an interrupted run left open on the printer is set against its order: the
// order (this register's, still open, printed on that coupon or left without items) is cancelled with its
// reversals, then the coupon, with one message saying so, and the sale goes on with a coupon of its own.
ItemCupom ImprimeItens(TFVendaRiziza& venda, const ItemEntregue& item, bool primeiroItem,
                       const CompradorCupom& comprador = {});
// Registers one payment; the first also prints the subtotal adjustment; the payment that covers the
// sale closes the coupon with its message. Aborts when the printer refuses.
FechamentoCupom ImprimeFinal(TFVendaRiziza& venda, const PagamentoCupom& pagamento);
// Cancels item n of the open coupon (after the database work of the item cancellation).
void CancelaItemImpressora(TFVendaRiziza& venda, int numeroItem);
// Takes item n off the open coupon after the database refused the item's rows. When the printer refuses the
// cancel (its message shown), the item is kept and taken off before the next printer step of the sale; true
// when it is off the coupon now.
bool DesfazItemImpresso(TFVendaRiziza& venda, int numeroItem);
// Cancels the coupon in progress, or the last one (order cancellation).
void CancelaCupomImpressora(TFVendaRiziza& venda);
// Cancels the printer's last coupon, open or closed, of the order `pedido`: on the models that keep the closed
// coupon's credit or debit voucher, the voucher is reversed first. `tela` lends the fiscal operations screen's
// panel (shown while the printers that work on a channel of their own cancel) and its button.
void CancelaUltimoCupomImpressora(TFVendaRiziza& venda, const QString& pedido, const TelaRelatorio& tela = {});
// The number (COO) of the printer's last document, the only coupon the printer may still cancel once closed;
// none when the sale prints no fiscal coupon or the model cannot tell. Aborts when the printer refuses.
std::optional<QString> UltimoCooImpressora(TFVendaRiziza& venda);
// The number (COO) of the coupon open on the printer; nothing when none is open or the model prints no coupon.
std::optional<QString> CupomAbertoNaImpressora(TFVendaRiziza& venda);
// The coupon counter (CCF) the printer reports now; 0 when it cannot be read or the model prints no coupon.
int ContadorCupomImpressora(TFVendaRiziza& venda);
// Opens the drawer through the printer.
void AbreGavetaImpressora(TFVendaRiziza& venda);

// The return check of a Bematech call: keeps the code, shows its text and aborts on the failure codes.
void Ver(TFVendaRiziza& venda, int codigo);
// The text the return check shows for a Bematech code (empty for the codes that show nothing).
QString TextoRetornoBematech(int codigo);
// Reads "STATUS.RET" of the program folder: true when the printer may go on.
bool VerificaStatusRet();
// The coupon number the Bematech library left in its return file, "000000" when none.
QString LeRetornoBematech();
// The coupon counter after the closing, 0 when it cannot be read.
int RetornaCCF(TFVendaRiziza& venda);

// The printer line of the status panel: says when the printer is our emulator and where its coupons are.
QString DescricaoImpressoraFiscal(const TFVendaRiziza& venda);

}  // namespace riziza
