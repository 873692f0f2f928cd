#pragma once
// The sale form's card payments through the SiTef client of the Orbe TEF component: the component's events
// answered by the form (the operator's menus and fields, the payment and vouchers on the Orbe fiscal printer,
// messages, confirmations and undos) and one card payment of the coupon (FinalizaSiTef).
#include <QList>
#include <QObject>
#include <QWidget>
#include <memory>

#include "platform/core/currency.h"
#include "platform/devices/sitef.h"
#include "riziza/tef_mensagens.h"

namespace vd::devices {
class OrbeECF;
}

namespace riziza {

class TFVendaRiziza;
struct ConfiguracaoSiTef;

// A card component on the workstation's card client, with the store, terminal and automatic steps of its settings.
std::unique_ptr<vd::devices::OrbeTEFD> ComponenteSiTef(std::shared_ptr<vd::devices::ClienteSiTef> cliente,
                                                       const ConfiguracaoSiTef& c);

// The letter the card client is told for the printer's state (L, V, P, R or N); empty for any other state or a
// printer that does not answer.
QString LetraEstadoECF(vd::devices::OrbeECF& ecf);

// The component and the coupon's card state, owned by the sale form (made at its first use).
class SiTefVenda : public QObject {
  Q_OBJECT
 public:
  static SiTefVenda& de(TFVendaRiziza& v);
  // The card client behind the component (the installation's; tests put ours). Wires the form's handlers.
  void defineCliente(std::shared_ptr<vd::devices::ClienteSiTef> cliente);
  vd::devices::OrbeTEFD& tef() { return *tef_; }

  // The coupon's card state: amounts registered on the printer (withdrawals included), the card amounts for the
  // linked vouchers in order, the withdrawals, and whether the TEF dialogue of the sale is over.
  double VgTotalPagoSiTEF = 0, SaqueTEF = 0, TotalPagoCartoes = 0;
  QList<double> ValoresCartoes;
  int IndiceVinculado = 0;
  bool ErroImpressaoTEF = false, TEFEncerrado = false, PagamentoTEFEfetuado = false;
  bool CupomFechado = false;  // the coupon was closed by the card payment whose vouchers are printing
  bool AdmTEFEmAndamento = false;  // an administrative function runs (its voucher cannot be refused, only reprinted)
  double SaldoCupom = 0;
  int ViaTEF = 0;  // the voucher copy printed last; the lines fed after the first cut the paper
  QString ObservacaoCupom;
  // The client's messages to the operator and to the customer on the sale screen's panels.
  PaineisMensagemTEF paineis;
  // The reply of the last card the client approved (its network and NSU go on the payment's row).
  vd::devices::RespostaTEF UltimaResposta;

  // A new coupon: its card state cleared.
  void novoCupom();
  // The client's questions about the printer: what is left to pay (the withdrawals added back), the printer's state
  // as one letter, and the adjustment of the coupon's subtotal when the component closes it by itself.
  QString InfoECF(vd::devices::InfoECFTEF pergunta);

 protected:
  // A click on a message hides the message panels.
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  explicit SiTefVenda(TFVendaRiziza& v);
  void liga();
  // The coupon cancelled for the cards undone: the printer's cancellation, the FiscNET feed and the cut.
  void cancelaCupom();
  TFVendaRiziza& v_;
  std::unique_ptr<vd::devices::OrbeTEFD> tef_;
};

// The client started with the workstation's settings; false when it did not start.
bool InicializaSiTef(TFVendaRiziza& v);

// Starts the component's client, once more after 1,5 s when it does not start; false when it still did not.
bool IniciaClienteSiTef(vd::devices::OrbeTEFD& tef);

// The workstation's pin-pad message (MsgPadraoPINPAD), when not blank, becomes the pin pad's permanent message.
void MensagemPadraoPinPad(TFVendaRiziza& v, vd::devices::OrbeTEFD& tef);

// The card client at the start of the sale form of a SiTef workstation: the virtual printer activated with its
// "Gerencial" report, the client started (a second failure told, the form goes on without it), its state on the
// message panel, the pin pad's permanent message, then a pause for the pin pad to show it.
void IniciaSiTefVenda(TFVendaRiziza& v);

// The message panel tells whether the client started (and what stands in for a client that cannot run here).
void MostraEstadoSiTef(TFVendaRiziza& v);

enum class ResultadoSiTef {
  Recusado,     // nothing taken: refused, given up, or the card limit reached (told)
  Parcial,      // the card was taken and more are expected for the coupon
  CupomFechado  // the coupon was closed and every card voucher printed and confirmed
};
// One card (`funcao` 0) or cheque (1) payment of `valor` of the open coupon with the printer's payment form
// `indiceECF`, whose amount left to pay is `saldo`; with several cards the coupon closes when their total covers it.
ResultadoSiTef FinalizaSiTef(TFVendaRiziza& v, const QString& indiceECF, vd::Currency valor, vd::Currency saldo,
                             int funcao = 0);

// A card's block in the sale list once the printer took it (the subtotal before the first payment, the payment form
// and amount of the payment fields, the change over `total`, what the cards paid).
void ImprimeCobCartao(TFVendaRiziza& v, double total);

// The vouchers of the cards still pending once another form closed the coupon: printed and confirmed. False
// when the operator gave the print up: the cards were undone and the coupon they paid cancelled.
bool ImprimeCartoesPendentesSiTef(TFVendaRiziza& v);

// "Gerenciar TEF" on a SiTef workstation: the client's administrative functions with the fiscal operations screen
// `tela` hidden meanwhile; their voucher printed as a managerial report on the ORBE printer and confirmed by the
// operator there ("Sim" or "Reimprime").
void AdministrativoSiTef(TFVendaRiziza& v, QWidget* tela);

// The payment step's SiTef card or cheque (`operacao` "0" or "1", the form's COB_TIPOOPERACAO) of `valor` with
// the payment form `forma`, `saldo` left to pay. Only a fiscal sale on the ORBE printer has the component that
// runs it; elsewhere the payment is refused (told, silent abort) rather than recorded uncharged.
struct CartaoSiTef {
  ResultadoSiTef resultado = ResultadoSiTef::Recusado;
  bool cupomCancelado = false;  // refused after the cards were undone and their coupon cancelled
  QString rede, nsu;            // of the card taken
};
CartaoSiTef PagamentoSiTef(TFVendaRiziza& v, const QString& forma, const QString& operacao, vd::Currency valor,
                           vd::Currency saldo);

}  // namespace riziza
