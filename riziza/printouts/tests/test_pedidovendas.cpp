// The sales-order print prepared from its shipped template over an order of embedded Firebird: items
// with size, colour and complement, the totals with IPI, freight and discount under the correction factor,
// the instalments, and what an order without instalments leaves out.
#include <gtest/gtest.h>

#include "riziza/printouts/pedidovendas.h"
#include "riziza/tests/fixture.h"

using namespace riziza;
using namespace riziza::impressao;
using riziza::teste::Instalacao;

namespace {

// A fresh installation holding order 000077 with two items, so each test starts from the same
// figures: items of 100 and 50, IPI of 10 on the first, discount 15, freight 10. The constructor
// adds no instalment; a test that expects the totals block has to call parcela() before textos().
struct Pedido {
  Instalacao inst;
  // The factor is only stored in PEDV_CORRECAO; the items keep their uncorrected prices, so any
  // corrected figure in a test comes from the code under test.
  explicit Pedido(double correcao = 1) {
    Database& db = inst.db();
    db.exec("UPDATE EMPRESA SET EMP_MENSAGEM = 'VOLTE SEMPRE' WHERE EMP_CODIGO = '01'");
    db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_TELEFONE) VALUES ('000500', 'MARIA', '1133334444')");
    // The freight of 10 is stored with the text flag 'False', which keeps it out of both the print
    // and the total until a test changes the flag to 'True'.
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_REPRESENTANTE, PEDV_DATA, PEDV_CORRECAO, "
        "PEDV_VLRDESCONTO, PEDV_VLRFRETE, PEDV_TIPOFRETE) VALUES ('01', '000077', '000500', '0001', :D, :C, 15, 10, "
        "'False')",
        {{"D", Instalacao::hoje()}, {"C", correcao}});
    produto("0000001", "CAMISA");
    produto("0000002", "MEIA");
    item(1, "0000001", 2, 50, 10, "");
    item(2, "0000002", 1, 50, 0, "");
  }
  void produto(const char* codigo, const char* nome) {
    inst.db().exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) VALUES ('01', :C, :D, 'UN')",
        {{"C", codigo}, {"D", nome}});
  }
  // The stored total is quantity times unit price, without IPI or correction. The ipi argument is
  // a percentage: 10 on 2 x 50 gives the 10,00 expected in the totals.
  void item(int seq, const char* produto, double qtde, double unitario, double ipi, const QString& obs,
            const QString& barra = {}) {
    inst.db().exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
        "PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_IPI, PEDVI_OBS, PEDVI_CODIGOBARRA) VALUES ('01', '000077', :P, :S, "
        ":Q, :U, :T, :I, :O, :B)",
        {{"P", produto},
         {"S", seq},
         {"Q", qtde},
         {"U", unitario},
         {"T", qtde * unitario},
         {"I", ipi},
         {"O", obs},
         {"B", barra}});
  }
  // The value 1145 is deliberately unrelated to the order's total of 145, so the two figures can
  // be told apart in the printed texts.
  void parcela() {
    inst.db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_COBRANCA) VALUES ('01', '000077', '000500', :V, '000077/1', 1145, 'CARNE')",
        {{"V", QDate(2026, 4, 10)}});
  }
  // The print is prepared anew from the database at each call, so every change to the order must
  // be made before it.
  QStringList textos() { return PreparaPedidoVendas(inst.db(), "01", "000077").texts(); }
};

// 150 + 10 IPI - 15 discount = 145. The list's contains() compares whole texts, so "1.145,00"
// cannot satisfy the check for "145,00".
TEST(PedidoVendas, TotalsWithIpiAndDiscount) {
  Pedido p;
  p.parcela();
  const QStringList t = p.textos();
  for (const char* s : {"SubTotal:", "150,00", "I.P.I.:", "10,00", "Desconto:", "15,00", "Total:", "145,00",
                        "10/04/2026", "CARNE", "1.145,00", "VOLTE SEMPRE", "JOÃO VENDEDOR", "(11)3333-4444"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(t.contains("Frete:"));  // the order does not charge its freight
  EXPECT_EQ(t.count("50,00"), 3);      // two unit prices and the second item's total
}

// The correction factor multiplies every price and total; charged freight counts and shows.
TEST(PedidoVendas, CorrectionFactorAndChargedFreight) {
  Pedido p(1.10);
  p.inst.db().exec("UPDATE PEDIVE SET PEDV_TIPOFRETE = 'True'");
  p.parcela();
  // The totals are first checked as numbers, with a tolerance because 1.10 has no exact binary
  // form: 165 + 11 + 11 - 16.5 = 170.5. The printed texts are checked afterwards.
  const TotaisPedidoVendas s = TotaisPedido(p.inst.db(), "01", "000077");
  EXPECT_NEAR(s.subtotal, 165, 1e-9);
  EXPECT_NEAR(s.ipi, 11, 1e-9);
  EXPECT_NEAR(s.frete, 11, 1e-9);
  EXPECT_NEAR(s.desconto, 16.5, 1e-9);
  EXPECT_NEAR(s.total, 170.5, 1e-9);
  const QStringList t = p.textos();
  for (const char* s : {"55,00", "110,00", "165,00", "Frete:", "11,00", "16,50", "170,50"})
    EXPECT_TRUE(t.contains(s)) << s;
}

// Without parcela() the items still print, but the totals and the instalment heading are both left
// out.
TEST(PedidoVendas, WithoutInstalmentsNoTotals) {
  Pedido p;
  const QStringList t = p.textos();
  EXPECT_TRUE(t.contains("CAMISA"));
  EXPECT_FALSE(t.contains("SubTotal:"));
  EXPECT_FALSE(t.contains("Total:"));
  EXPECT_FALSE(t.contains("Data de Vencimento"));
}

// The complement prints only for an item with an observation; size and colour of graded products; the
// installation's unit-price mask.
TEST(PedidoVendas, ComplementGradeAndUnitMask) {
  Pedido p;
  Database& db = p.inst.db();
  db.exec("UPDATE INF_CLIENTE SET MASCVALORPRO = 3");
  // The constructor's items go first, because the new ones reuse sequences 1 and 2.
  db.exec("DELETE FROM PEDIVEI");
  p.item(1, "0000001", 1, 2.5, 0, "ENTREGAR", "7890000000017");
  p.item(2, "0000002", 1, 3, 0, "   ");
  // Both items get the same two complement lines, so the single match expected below shows that
  // the observation decides, not the presence of complement rows.
  for (int seq : {1, 2})
    for (int ordem : {1, 2})
      db.exec(
          "INSERT INTO PEDIVEICOMP (PEDVIC_EMPRESA, PEDVIC_NUMEROPED, PEDVIC_PRODUTO, PEDVIC_SEQUENCIA, PEDVIC_ORDEM, "
          "PEDVIC_DESCRICAO) VALUES ('01', '000077', :P, :S, :O, :D)",
          {{"P", seq == 1 ? "0000001" : "0000002"}, {"S", seq}, {"O", ordem}, {"D", QString("LINHA %1").arg(ordem)}});
  db.exec("INSERT INTO GRADEG (GRG_EMPRESA, GRG_CODIGO, GRG_DESCRICAO) VALUES ('01', '001', 'P')");
  db.exec("INSERT INTO CORG (CRG_EMPRESA, CRG_CODIGO, CRG_DESCRICAO) VALUES ('01', '02', 'AZUL')");
  // This row ties the first item's barcode to size 001 and colour 02, whose descriptions print as
  // (P) and (AZUL). The second item has no barcode.
  db.exec(
      "INSERT INTO PRODUTOG (PRG_EMPRESA, PRG_PRODUTO, PRG_CODIGOBARRAS, PRG_GRADE, PRG_COR) VALUES ('01', "
      "'0000001', '7890000000017', '001', '02')");
  const QStringList t = p.textos();
  EXPECT_EQ(t.count("LINHA 1 LINHA 2 "), 1);  // the blanks-only observation prints no complement
  EXPECT_TRUE(t.contains("2,500"));
  EXPECT_TRUE(t.contains("3,000"));
  EXPECT_TRUE(t.contains("(P)"));
  EXPECT_TRUE(t.contains("(AZUL)"));
  EXPECT_TRUE(t.contains("1,000"));
}

}  // namespace
