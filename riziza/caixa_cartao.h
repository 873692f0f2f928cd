#pragma once
// The cash register screen's own card component: a receipt paid by card inside a non-fiscal receipt on the
// "ORBE" printer, and the phone top-up through the card client's administrative menus. The component talks to
// the same SiTef client as the sale form's; its printer commands, payment, messages, confirmation and undo are
// answered here on the sale form's Orbe printer. The non-fiscal receipt itself (plain or paid by card) is
// ImprimeNaoFiscal.
#include <QObject>
#include <functional>
#include <memory>

#include "platform/core/currency.h"
#include "platform/devices/sitef.h"
#include "riziza/caixa_tef.h"
#include "riziza/tef_mensagens.h"

namespace riziza {

class TFVendaRiziza;

class CartaoCaixa : public QObject {
  Q_OBJECT
 public:
  CartaoCaixa(TFVendaRiziza& venda, QObject* dono);
  ~CartaoCaixa() override;

  vd::devices::OrbeTEFD& tef() { return *tef_; }
  // Starts the client with the register's card settings; tried twice. False when it did not start.
  bool Inicializa();

  // The menus, fields, request and confirmation of the exchange, with its flags (failed, paid, top-up).
  TefCaixa logica;
  // The exchange in progress: the withdrawals of its cards, the open receipt's number, the voucher copy
  // printing, the receipt's observation and the printer's payment form; whether it is a top-up.
  double SaqueAcumulado = 0, SaqueSubtotal = 0;
  QString COOAtual, TextoRecebimento, FormaPagamentoECF;
  int ViaAtual = 0;
  bool Recarga = false;
  // The client's messages to the operator and to the customer, on the screen's panels (none without a screen).
  PaineisMensagemTEF paineis;
  // The amount the operator typed, which the Sweda printers give as the subtotal.
  std::function<double()> ValorDigitado;

  // A card receipt starts clean.
  void novoRecebimento();
  // The client's state questions about the printer.
  QString InfoECF(vd::devices::InfoECFTEF pergunta);

 private:
  void liga();
  // A printer command of an event: 1 when it went through, 0 when the printer refused.
  template <typename F>
  int naImpressora(F comando);
  void avancaLinhas(int linhas);
  void corta();
  TFVendaRiziza& v_;
  std::unique_ptr<vd::devices::OrbeTEFD> tef_;
};

namespace UOrbeFuncoes {

// A printer that stopped answering, during a non-fiscal receipt: the printer is activated again until it
// answers or the operator gives up; giving up undoes the card transactions pending on the document `coo`.
// True when the operator gave up.
bool ReconectaECF(TFVendaRiziza& venda, const QString& coo, vd::devices::OrbeTEFD* tef);

// The non-fiscal receipt of a cash receipt on the Orbe printer: plain (the whole receipt in one command), or paid
// by card through the screen's component (the card transaction inside the open receipt, then its vouchers and
// confirmation). True when the receipt was completed and, for a card, the transaction confirmed; otherwise the
// receipt was cancelled or never printed and nothing is to be recorded.
enum class ModoNaoFiscal { Recebimento, FinalizaSiTef };
bool ImprimeNaoFiscal(TFVendaRiziza& venda, CartaoCaixa& cartao, ModoNaoFiscal modo, vd::Currency valor,
                      const QString& cobranca);

}  // namespace UOrbeFuncoes
}  // namespace riziza
