#pragma once
// The sales-order print for the customer to sign on receipt: the company, the order and customer, one
// row per item (size and colour of graded products, the item's complement when it has an observation),
// the totals with IPI, freight and discount, the instalments and the company's message on every page.
// Every amount is the order's value times its correction factor.
#include <QString>

#include "platform/report/prepare.h"
#include "riziza/db.h"

namespace riziza::impressao {

// The totals of the order as the print shows them; a label is empty when its figure is zero.
struct TotaisPedidoVendas {
  double subtotal = 0, ipi = 0, frete = 0, desconto = 0, total = 0;
};
TotaisPedidoVendas TotaisPedido(const Database& db, const QString& empresa, const QString& pedido);

// The prepared report of the order ("PedidoB.fr3"). The unit prices use the installation's mask
// (MASCVALORPRO 3: three decimals, else two). The totals and the instalments print after the last item
// only when the order has instalments. Throws vd::report::ReportError for a missing template.
vd::report::PreparedReport PreparaPedidoVendas(const Database& db, const QString& empresa, const QString& pedido);

}  // namespace riziza::impressao
