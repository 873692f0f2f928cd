#pragma once
// The sale's recording on the database: the order header at the first item, each item with its satellite
// rows, attendance, commission and audit row, the cancellation of an item and of a whole order.
// Each step is one transaction; the audit rows are written after it, each in its own.
#include <QDate>
#include <QString>

#include "riziza/gravacaovenda.h"

namespace riziza {

class Database;

// What becomes of the order's fiscal document row when the order is cancelled.
struct DocumentoCancelado {
  QString tipo;        // the row's kind; empty: "CP" for a fiscal sale, "PD" otherwise
  bool apaga = false;  // the row deleted (a CF-e the SAT never issued) instead of marked cancelled
};

class GravacaoRiziza final : public GravacaoVenda {
 public:
  void GravarPedido(TFVendaRiziza& venda) override;
  ItemGravado Edit1Enter(TFVendaRiziza& venda, const ItemEntregue& item) override;
  void LogOperacao(TFVendaRiziza& venda, const QString& pedido, const QString& cliente, const QString& texto,
                   const QString& modulo) override;

  // The salesperson's commission row of an order: mode "Inc", "Alt", "AltP" or "Exc"; any other does nothing.
  static void Comissao(Database& db, const QString& empresa, const QString& modo, const QString& representante,
                       const QString& pedido, const QString& docto, const QDate& dataDocto, const QDate& vencimento,
                       double valor, double porcentagem);
  // The attendance of an order line on a date; a negative quantity reverses it (a row at zero is deleted).
  static void Processa_AtendimentoPedido(TFVendaRiziza& venda, const QString& produto, int sequencia,
                                         const QString& localizacao, const QString& codigo, const QDate& data,
                                         double qtde);
  // Cancels the item of the order whose code is in the product field (item-cancel mode): flags it, writes
  // its reversing line and reverses attendance, commission and discount. Throws the silent abort.
  [[noreturn]] void Cancela(TFVendaRiziza& venda, const ItemEntregue& item);
  // Cancels the order's last line still sold (the printers that cancel only their last item, and the sales
  // without a fiscal printer): the printer first, then the line, its attendance, commission, raw materials and
  // controlled-drug row go in one transaction; the totals are shown again. A printer that refuses leaves
  // everything as it was (silent abort after its message). Nothing happens on an order without such a line.
  void CancelaUltimoItem(TFVendaRiziza& venda);
  // Records the payment confirmed in the payment fields (the hidden field's stage "Vencimentos"): its
  // checks, due date, fiscal registration, then its rows in one transaction and their audit rows; with
  // nothing left to pay it closes the order. Refusals show their message and end with the silent abort.
  void GravaPagamento(TFVendaRiziza& venda) override;
  // Closes the paid order: header "F" with its adjustment, load column and issue date, the fiscal
  // document's row (reserved once per order), the instalments the negotiation drops; one transaction.
  void FechaPedido(TFVendaRiziza& venda) override;
  // Cancels an order of this register: document, header, cash book, instalments, commissions, raw
  // materials and stock, in one transaction. False (with a message) for an order of another register.
  bool CancelaPedido(TFVendaRiziza& venda, const QString& pedido, const DocumentoCancelado& documento = {});
  // A run that ended after the printer closed the coupon and before the order's close was committed: the
  // closing payment kept for it and the close are recorded now, nothing printed again, with one message.
  void RetomaVendaInterrompida(TFVendaRiziza& venda) override;
};

}  // namespace riziza
