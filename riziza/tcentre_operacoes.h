#pragma once
// The Transaction Centre's operations of a pharmacy-benefit sale and of a card payment: each request written
// through the exchange files with the transaction's TRNPREAUT row (and its TRNPREAUTITEM products) updated,
// each reply applied to them and its outcome told to the operator. The sequence of a benefit sale is
// eligibility (E, R), pre-authorisation (P, A) or retrieval of a stored one (U), effect of the products sold
// (F), then confirmation (C) or annulment (N); a card payment is a payment request (G), then the same end.
//
// The card number is never stored: the row keeps a keyed hash of it (the installation's key), by which a
// stored pre-authorisation is found again, and the number itself stays in this process's memory for the
// effect of the sale that retrieved it.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/currency.h"
#include "platform/devices/tcentre.h"

namespace riziza {

class TFVendaRiziza;

// What the operations show and change on the Transaction Centre screen while it is open (none when the sale
// form calls).
class TelaTrnCentre {
 public:
  virtual ~TelaTrnCentre() = default;
  QString NsuEstabelecimento, NsuAdministradora;
  // The operator chosen on the screen, with its operator-table record when it has one.
  QString Operadora;
  std::optional<vd::devices::OperadoraTrnCentre> registroOperadora;
  QString ComplementoProduto;
  virtual void mensagem(const QString& texto) = 0;
  // The pre-authorisation total, in the retrieved-products panel (`recuperados`) or the products one.
  virtual void total(const QString& texto, bool recuperados) = 0;
  // The product grids read again.
  virtual void atualizaProdutos() = 0;
  // A refusal that needs the card read: the card page, with the focus in the card number.
  virtual void pedeCartao() = 0;
  // A refusal that asks the cardholder data again (the operator list's exit step).
  virtual void pedeDadosPortador() = 0;
  // The product complementary datum asked with the operator's label (kept in ComplementoProduto).
  virtual void pedeComplementoProduto() = 0;
  virtual void escondeAguarde() = 0;
  virtual void fecha() = 0;
};

namespace trncentre {

// The keyed hash kept in TRN_TRILHACARTAO for a card number (hex, 64 characters).
QString ChaveCartao(const QString& cartao);
// The card number with all but its last four digits masked.
QString CartaoMascarado(const QString& cartao);
// The card number a retrieval of this process typed for the transaction (nothing after a restart).
QString CartaoDaTransacao(const QString& nsu);

// The lines every request begins with, the administrator NSU only when the request carries it.
QStringList Cabecalho(TFVendaRiziza& v, const char* tipo, const char* codigo, const QString& nsu,
                      const QString& operadora, const std::optional<QString>& nsuAdmin, const QString& terminal);

// The card passed on the workstation's pin pad, read for the operator `operadora`: its data as the pin pad gave it
// (trailing blanks dropped); a read that failed is told ("Erro ao efetuar a leitura do cartão magnético!") and gives
// nothing. Never written anywhere.
QString LeCartaoMagnetico(TFVendaRiziza& v, const QString& operadora);

// The exchange of the workstation (its Transaction Centre folder).
vd::devices::TrnCentre Canal(const TFVendaRiziza& v);

// The outcome of a reply's status for the screen (`tela` set) or the sale form: the operator is told, and
// the screen turned to the card page (42) or asked the cardholder data again (21).
bool AvaliaStatus(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& status, const QString& instrucao);
// The outcome of one product's status; `mantido` is cleared when the operator answers No to "Mantém
// produto?".
bool AvaliaProduto(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& codigoBarras, const QString& descricao,
                   const QString& status, const QString& instrucao, bool& mantido);
// "157 – Autorizador não responde. Tentar novamente ?"; true for Yes.
bool PerguntaNovaTentativa();
// Sum of quantity × net price of the transaction's products, each rounded to cents, shown on the screen.
vd::Currency AtualizaTotalPreAutorizacao(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& nsu);

// Requests written by the screen, each answered later (the screen polls for the reply). False when the request
// could not be handed over: the operator was told and the row left as it was.
bool EnviaElegibilidade(TFVendaRiziza& v, vd::devices::TrnCentre& canal, const QString& operadora,
                        const QString& cartao, const QString& portador, const QString& nsu, const QString& terminal);
bool EnviaPreAutorizacao(TFVendaRiziza& v, vd::devices::TrnCentre& canal, const QString& operadora,
                         const QString& cartao, const QString& nsuAdmin, const QString& nsu, const QString& terminal);
bool EnviaRecuperacaoPreAutorizacao(TFVendaRiziza& v, vd::devices::TrnCentre& canal, const QString& operadora,
                                    const QString& cartao, const QString& portador, const QString& nsu,
                                    const QString& nsuAdmin, const QString& terminal);

// Replies, applied to the transaction `nsu`.
bool RecebeElegibilidade(TFVendaRiziza& v, TelaTrnCentre* tela, const vd::devices::RespostaTrnCentre& r,
                         const QString& nsu);
bool RecebePreAutorizacao(TFVendaRiziza& v, TelaTrnCentre* tela, const vd::devices::RespostaTrnCentre& r,
                          const QString& nsu);
bool RecebeRecuperacaoPreAutorizacao(TFVendaRiziza& v, TelaTrnCentre* tela, const vd::devices::RespostaTrnCentre& r,
                                     const QString& nsu);

// The effect of the products sold (TRNI_EFETIVADO "True") with document `documento`, its reply awaited and
// applied. `desconto` receives the sum of net minus store price of the effected products priced below their
// net price, `cupom` the voucher lines. False when the client did not answer, the reply is a refusal or no
// effected product was approved (the operator was told).
struct Efetivacao {
  bool aprovada = false;
  vd::Currency desconto;
  QStringList cupom;
};
Efetivacao EnviaEfetivacaoTransacao(TFVendaRiziza& v, const QString& operadora, const QString& cartao,
                                    const QString& nsu, const QString& nsuAdmin, const QString& terminal,
                                    const QString& documento);

// The card payment of a sale, its reply awaited and applied: approved with its voucher lines, or refused
// (the operator was told). The row is made with status "G" when the transaction has none.
struct Pagamento {
  bool aprovado = false;
  QStringList cupom;
};
Pagamento EnviaTransacaoPagamento(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& operadora, const QString& nsu,
                                  const QString& terminal, const QString& cartao, const QString& documento,
                                  const QString& portador, vd::Currency valor);

}  // namespace trncentre
}  // namespace riziza
