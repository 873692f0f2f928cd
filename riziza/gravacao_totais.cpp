// The order's sums the payments are made against, rebuilt from its rows, and the header's state and
// adjustment the payment phase writes.
#include "platform/core/format.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/pedidos.h"

namespace riziza::gravacao {

using vd::Currency;

// Amounts that arrive as double are brought to whole cents here before they enter a sum, so
// fractions of a cent do not build up in the balance.
Currency aoCentavo(double valor) {
  return Currency::fromDouble(valor).rounded(2);
}

TotaisPedido totaisPedido(TFVendaRiziza& v, const QString& pedido) {
  TotaisPedido t;
  const QString empresa = v.sessao().Empresa;
  // Without an order number every total stays at its initial value, and the sale's adjustment is
  // not applied either.
  if (pedido.trimmed().isEmpty()) return t;
  Database& db = v.db();
  t.itens = aoCentavo(::funcoes::TotalItensPedido(empresa, pedido));
  const auto cab = db.selectFirst(QStringLiteral("PEDV_VLRDESCONTO, PEDV_STATUS"),
                                  QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                  {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  const QString status = cab ? texto(*cab, "PEDV_STATUS") : QString();
  // The header's discount counts only in status E or F. A missing header leaves the status empty,
  // so the row is read only when it exists.
  if (status == u"E" || status == u"F") t.descontoCabecalho = aoCentavo(numero(*cab, "PEDV_VLRDESCONTO"));
  t.saldo = t.itens - t.descontoCabecalho;
  // The sale's adjustment has the opposite sign to the header's discount and counts only while
  // that discount is zero, or it would be taken twice. Items of 100.00 with an adjustment of
  // -10.00 give 90.00, and so does a header discount of 10.00 in status E.
  if (t.descontoCabecalho == Currency()) t.saldo += v.sale.AcrescimoDescontoVenda.rounded(2);
  // The LEFT JOIN keeps a payment whose form is no longer in COBRA, so its value still reduces the
  // balance.
  for (const Row& r :
       db.select(QStringLiteral("SELECT PEDVV_VALOR, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE FROM PEDIVEV LEFT "
                                "JOIN COBRA ON COB_DESCRICAO = PEDVV_COBRANCA WHERE PEDVV_EMPRESA = :E AND "
                                "PEDVV_NUMEROPED = :P"),
                 {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}})) {
    const Currency valor = aoCentavo(numero(r, "PEDVV_VALOR"));
    (texto(r, "COB_TIPOCOB") == u"AV" ? t.vista : t.prazo) += valor;
    t.saldo -= valor;
    t.cartoes += (texto(r, "COB_HABILITATEF") == u"True") + (texto(r, "COB_TRNCENTRE") == u"True");
    ++t.pagamentos;
  }
  return t;
}

// Status and adjustment go into one UPDATE because totaisPedido reads them together: with E or F
// it takes a nonzero discount from the header instead of the sale.
void gravaAjusteCabecalho(TFVendaRiziza& v, const QString& empresa, const QString& pedido, const QString& status) {
  // The sale's adjustment is kept as money; its percentage is of the items' total, none without items.
  const Currency desconto = -v.sale.AcrescimoDescontoVenda.rounded(2);
  const double itens = ::funcoes::TotalItensPedido(empresa, pedido);
  // An adjustment of -10.00 on items of 200.00 is stored as 10.00 and 5 percent; a surcharge makes
  // both negative.
  const double porcentagem = itens != 0 ? desconto.toDouble() * 100 / itens : 0.0;
  v.db().exec(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = :S, PEDV_VLRDESCONTO = :D, PEDV_PORDESCONTO = :PD "
                             "WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
              {{QStringLiteral("S"), status},
               {QStringLiteral("D"), desconto.toDouble()},
               {QStringLiteral("PD"), porcentagem},
               {QStringLiteral("E"), empresa},
               {QStringLiteral("P"), pedido}});
}

}  // namespace riziza::gravacao
