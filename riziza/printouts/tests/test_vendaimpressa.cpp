// A whole counter sale typed on the sale screen and closed, then printed by the installation's print model:
// the receipt of the sale, the order coupon and the payment booklet of its instalment, each one job of the
// workstation's network printer, compared byte for byte with their golden files.
#include <gtest/gtest.h>

#include "riziza/printouts/tests/pedidoteste.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using namespace riziza::impressao::teste;

TEST(VendaImpressa, ClosedSalePrintsReceiptCouponAndBooklet) {
  VendaFiscal v;
  Database& db = v.inst.db();
  // An order without fiscal document: the workstation prints the sale's own papers.
  v.venda->estacao().ImpressoraConectada = false;
  db.exec("UPDATE PARAMP SET PAR_TIPOPEDIDO = 'CupomTermBema', PAR_EMITEPEDIDO = 'True'");
  db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES (:U, '4.19.04.002')",
          {{"U", v.venda->sessao().UsuarioLogado}});
  db.exec("UPDATE EMPRESA SET EMP_VIAS = 1 WHERE EMP_CODIGO = '01'");
  v.inst.parametro("4.18.244", "QUICK");
  v.inst.parametro("4.18.058", "Modelo 1");
  v.inst.parametro("4.18.145", "Sim");
  v.inst.parametro("4.18.205", "ExpressBematech");
  v.inst.parametro("4.18.160", "1");
  ImpressoraRede rede;
  v.venda->ws.PortaImpressoraTexto = rede.porta();
  pergunta(*v.dialogos, QStringLiteral("VENDRINO - Venda Balcão"), QStringLiteral("Você deseja imprimir um pedido?"),
           true);
  pergunta(*v.dialogos, QStringLiteral("VENDRINO - Atenção"), QStringLiteral("Deseja imprimir o CARNÊ ?"), true);

  v.novaVenda("000002", "MARIA DA SILVA");
  v.vende("7891000100103");  // 21,90
  v.vende("7891000100202");  // 12,00
  const QString pedido = v.venda->sale.NumeroPedido;
  ASSERT_EQ(pedido, "000001");
  v.paga("CHEQUE PRE", "13,90", "PRAZO");  // an instalment due in thirty days
  v.paga("CONVENIO", "20,00", "PRAZO");    // one due on the form's fixed day
  ASSERT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);

  const auto cab = db.select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}});
  ASSERT_EQ(cab.size(), 1u);
  EXPECT_EQ(s(cab[0], "PEDV_STATUS"), "F");
  const QList<QByteArray> trabalhos = rede.trabalhos();
  ASSERT_EQ(trabalhos.size(), 3);
  ConfereGolden("VendaImpressa_Recibo", trabalhos[0]);
  ConfereGolden("VendaImpressa_Cupom", trabalhos[1]);
  ConfereGolden("VendaImpressa_Carne", trabalhos[2]);
  EXPECT_TRUE(v.venda->sale.CarneImpresso);
}
