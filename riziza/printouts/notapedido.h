#pragma once
// The full invoice made from a finished sales order: the checks first, then, in one transaction, the
// company's next invoice number, the invoice items with their ICMS and tax substitution, the header,
// the link to the order, the order's instalments turned into the invoice's due dates and the order
// flagged as invoiced. The audit rows follow the commit; the invoice is then shown for printing.
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

#include "riziza/db.h"

namespace riziza {

class TFVendaRiziza;

namespace impressao {

// The footer and body texts typed in the invoice's additional-texts dialog.
struct AdicionaisNF {
  QString rodape, corpo;
};

struct PedidoParaNota {
  Database* db = nullptr;
  QString empresa, usuario;
  QString pedido;  // the order chosen to be invoiced
  QDate dataVenda;
  QTime hora;
  std::optional<AdicionaisNF> adicionais;  // none: the company's and the nature's messages
  double outrasDespesas = 0;               // the sale screen's surcharge when it shows one
  // The audit rows (pedido, cliente, texto), written after the invoice's transaction.
  std::function<void(const QString&, const QString&, const QString&)> registraLog;
};

struct NotaGerada {
  QString numero, tipo, cliente;
  bool gravada = false;  // false: the order's invoice of that number already existed; nothing was written
};

// The unprinted invoices of the company that block a new one (print management 4.18.253 "Sim"): the
// message naming each, empty when none.
QString NotasSemImpressao(const Database& db, const QString& empresa);

// Makes the invoice of the order. Each refusal shows its message and ends with the silent abort, having
// written nothing and taken no invoice number.
NotaGerada GeraNota(const PedidoParaNota& p);

// The sale screen's invoice of an order (the chosen one, which need not be the one on the screen):
// the invoice made, then shown for printing.
void GeraNota(TFVendaRiziza& venda, const QString& pedido, const std::optional<AdicionaisNF>& adicionais);

}  // namespace impressao
}  // namespace riziza
