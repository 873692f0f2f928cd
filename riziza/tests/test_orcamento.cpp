// A stored order or quote brought into the counter sale: typed in quote mode (Ctrl+O) it becomes a new
// sale with its customer, its items at their stored prices and its discount, after the operator confirms
// another register's or an already couponed order; the stored order is then deleted, or recalculated
// for the services a fiscal sale leaves on it.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/inputgate.h"
#include "riziza/tests/fixture.h"
#include "riziza/tests/vendateste.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

struct ItemGuardado {
  const char* produto;
  const char* barra;
  double qtde, unit, total;
  const char* canceladoIF = "False";
};

struct Guardado {
  const char* numero = "000050";
  const char* cliente = "000002";
  const char* caixa = "001";
  const char* status = "V";
  const char* nf = "False";
  const char* coo = "";
  double porDesconto = 0, vlrDesconto = 0;
};

void guarda(Database& db, const Guardado& g, std::initializer_list<ItemGuardado> itens) {
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_STATUS, PEDV_CAIXA, PEDV_NF, PEDV_COO, "
      "PEDV_PORDESCONTO, PEDV_VLRDESCONTO) VALUES ('01', :N, :C, :S, :X, :NF, :COO, :PD, :VD)",
      {{"N", g.numero},
       {"C", g.cliente},
       {"S", g.status},
       {"X", g.caixa},
       {"NF", g.nf},
       {"COO", g.coo},
       {"PD", g.porDesconto},
       {"VD", g.vlrDesconto}});
  int seq = 0;
  for (const auto& i : itens) {
    ++seq;
    db.exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_CODIGOBARRA, "
        "PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_CANCELADOIF) VALUES ('01', :N, :P, :S, :B, :Q, :U, :T, "
        ":CI)",
        {{"N", g.numero},
         {"P", i.produto},
         {"S", seq},
         {"B", i.barra},
         {"Q", i.qtde},
         {"U", i.unit},
         {"T", i.total},
         {"CI", i.canceladoIF}});
    db.exec(
        "INSERT INTO ATENDIM (ATEND_EMPRESA, ATEND_PEDIDO, ATEND_PRODUTO, ATEND_SEQUENCIA, ATEND_DATA, "
        "ATEND_SEQUENCIAL, ATEND_QTDE) VALUES ('01', :N, :P, :S, '2026-03-09', 1, :Q)",
        {{"N", g.numero}, {"P", i.produto}, {"S", seq}, {"Q", i.qtde}});
  }
}

int conta(Database& db, const char* sql) {
  return db.select(sql).size();
}

// The operator presses Ctrl+O in the product field and types the stored order's number.
void vendeGuardado(Venda& v, const QString& numero) {
  int key = 'O';
  v.venda->VPedvi_ProdutoKeyDown(key, Qt::ControlModifier);
  ASSERT_EQ(v.venda->GroupBox2->title(), "Venda com Orçamento");
  v.entra(numero);
}

struct VendaComGuardado : Venda {
  VendaComGuardado() {
    Database& db = inst.db();
    db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_TIPOCLIENTE) VALUES ('000002', 'MARIA SILVA', 'V')");
    produto({"0000040", "7890000000400", "Instalação", "INSTALACAO", 80.00});
    db.exec("UPDATE PRODUTO SET PRO_TIPO = 'S' WHERE PRO_CODIGO = '0000040'");
  }
};

TEST(Orcamento, AStoredQuoteTypedInQuoteModeBecomesTheSaleAtItsStoredPrices) {
  VendaComGuardado v;
  v.venda->DefineModoFiscal(false);
  v.venda->Label37->setText("Desconto(%)");
  guarda(v.inst.db(), {.porDesconto = 5, .vlrDesconto = 3.27},
         {
             {"0000001", "7891000100103", 2, 20.00, 40.00},          // stored below today's 21,90
             {"0000012", "2001200123455", 3.094, 39.90, 123.45},     // a weighed-item label
             {"0000013", "7890000000017", 1, 12.00, 12.00, "True"},  // cancelled on the printer: not sold
             {"0000020", "7899000000218", 0, 59.90, 0},              // no quantity: not sold
         });

  vendeGuardado(v, "50");
  v.inst.dialogos->verifyDone();

  ASSERT_EQ(v.gravacao->itens.size(), 2u);
  const auto& arroz = v.gravacao->itens[0];
  EXPECT_EQ(arroz.Produto, "7891000100103");
  EXPECT_DOUBLE_EQ(arroz.Qtde, 2);
  EXPECT_DOUBLE_EQ(arroz.ValorUnit, 20.00);
  EXPECT_DOUBLE_EQ(arroz.ValorTotal, 40.00);
  const auto& queijo = v.gravacao->itens[1];
  EXPECT_EQ(queijo.CodigoBusca, "12");
  EXPECT_DOUBLE_EQ(queijo.Qtde, 3.094);
  EXPECT_DOUBLE_EQ(queijo.ValorUnit, 39.90);
  EXPECT_DOUBLE_EQ(queijo.ValorTotal, 123.45);  // the label's rule: price x quantity cut to cents
  EXPECT_EQ(v.gravacao->cabecalhos, 1);

  // The stored order's customer, its discount, the totals of the new sale.
  EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000002");
  EXPECT_EQ(v.venda->PCliente->text(), "MARIA SILVA(V)");
  EXPECT_EQ(v.venda->VPedv_PorDesconto->text(), "5,00");
  EXPECT_EQ(v.venda->PTotal->text(), "163,45");
  EXPECT_EQ(v.linhas().size(), 6);

  // The stored quote is gone with everything it held; the audit row tells where the sale came from.
  Database& db = v.inst.db();
  EXPECT_EQ(conta(db, "SELECT * FROM PEDIVE WHERE PEDV_NUMERO = '000050'"), 0);
  EXPECT_EQ(conta(db, "SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000050'"), 0);
  EXPECT_EQ(conta(db, "SELECT * FROM ATENDIM WHERE ATEND_PEDIDO = '000050'"), 0);
  ASSERT_EQ(v.gravacao->logs.size(), 1);
  EXPECT_EQ(v.gravacao->logs[0],
            "000123|000002|Emissão do Pedido num. 000123, com origem do Orçamento num. 000050 e exclusão deste "
            "Orçamento (Opção Ctrl+O)|Venda Balcão ");
  EXPECT_TRUE(v.venda->sale.PedidoRetomado.isEmpty());
  EXPECT_EQ(v.venda->GroupBox2->title(), "&Produtos (ALT+P)");
  EXPECT_TRUE(v.venda->VPedvi_Produto->hasFocus());
  EXPECT_FALSE(vd::inputGate().isBlocked());

  // The next product is an ordinary item again.
  v.entra("7891000100103");
  ASSERT_EQ(v.gravacao->itens.size(), 3u);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[2].ValorUnit, 21.90);
}

// Each stored order the operator may not or does not want to bring in: the message or question, and then
// nothing sold and the stored order as it was.
TEST(Orcamento, RefusedOrDeclinedStoredOrdersChangeNothing) {
  const struct {
    const char* nome;
    Guardado guardado;
    const char* digitado;
    const char* texto;
    bool pergunta;
    const char* cliente = "000001";  // the customer field afterwards
  } casos[] = {
      {"not stored", {}, "77", "Registro não encontrado !", false},
      {"cancelled", {.status = "C"}, "50", "O pedido 000050 está cancelado, não é possível continuar a venda!", false},
      {"coupon on this register",
       {.nf = "True", .coo = "004512"},
       "50",
       "O pedido 000050 já foi efetuado cupom, deseja gerar um novo pedido e novo cupom a partir deste pedido?",
       true},
      {"coupon on another register",
       {.caixa = "002", .nf = "True", .coo = "004512"},
       "50",
       "O pedido 000050 pertence ao caixa 002 , e o caixa atual é o 001 e já foi efetuado cupom deste pedido. "
       "Deseja continuar assim mesmo?",
       true},
      {"quote of another register",
       {.caixa = "002"},
       "50",
       "O pedido 000050 pertence ao caixa 002 , e o caixa atual é o 001 . Deseja continuar assim mesmo?",
       true},
      {"customer not registered", {.cliente = "000099"}, "50", "Cliente não encontrado !", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaComGuardado v;
    guarda(v.inst.db(), c.guardado, {{"0000001", "7891000100103", 2, 20.00, 40.00}});
    if (c.pergunta)
      pergunta(*v.inst.dialogos, "VENDRINO - Venda Balcão", QString::fromUtf8(c.texto), false);
    else
      mensagem(*v.inst.dialogos, QString::fromUtf8(c.texto));
    vendeGuardado(v, c.digitado);
    v.inst.dialogos->verifyDone();
    EXPECT_TRUE(v.gravacao->itens.empty());
    EXPECT_TRUE(v.gravacao->logs.empty());
    EXPECT_EQ(conta(v.inst.db(), "SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000050'"), 1);
    EXPECT_EQ(v.venda->VPedv_Cliente->text(), c.cliente);
    EXPECT_TRUE(v.venda->sale.PedidoRetomado.isEmpty());
    EXPECT_EQ(v.venda->GroupBox2->title(), "&Produtos (ALT+P)");
    EXPECT_TRUE(v.venda->VPedvi_Produto->hasFocus());
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

TEST(Orcamento, AConfirmedOrderOfAnotherRegisterIsSoldAndItsOriginAudited) {
  VendaComGuardado v;
  guarda(v.inst.db(), {.caixa = "002"}, {{"0000001", "7891000100103", 1, 21.90, 21.90}});
  pergunta(*v.inst.dialogos, "VENDRINO - Venda Balcão",
           "O pedido 000050 pertence ao caixa 002 , e o caixa atual é o 001 . Deseja continuar assim mesmo?", true);
  vendeGuardado(v, "50");
  v.inst.dialogos->verifyDone();
  EXPECT_EQ(v.gravacao->itens.size(), 1u);
  ASSERT_EQ(v.gravacao->logs.size(), 2);
  EXPECT_EQ(v.gravacao->logs[0],
            "000050|000001|Transformação da venda em orçamento do caixa 002 para venda balcão no caixa 001|Venda "
            "Balcão");
  EXPECT_TRUE(v.gravacao->logs[1].startsWith("000123|000002|Emissão do Pedido num. 000123"));
}

// A stored item whose bar code is no longer registered stops the resale with its message; the stored order
// keeps everything, so that it can be brought in again once the product exists.
TEST(Orcamento, AStoredItemWhoseBarCodeIsNotRegisteredStopsTheResale) {
  VendaComGuardado v;
  guarda(v.inst.db(), {}, {{"0000001", "7891000100103", 1, 21.90, 21.90}, {"0000099", "7890000009999", 1, 5, 5}});
  mensagem(*v.inst.dialogos, "Produto não Cadastrado");
  vendeGuardado(v, "50");
  v.inst.dialogos->verifyDone();
  EXPECT_EQ(v.gravacao->itens.size(), 1u);
  EXPECT_EQ(conta(v.inst.db(), "SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000050'"), 2);
  EXPECT_TRUE(v.venda->VPedvi_Produto->text().isEmpty());
  EXPECT_TRUE(v.venda->VPedvi_Produto->hasFocus());
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// With "4.18.385" "Não" a fiscal sale takes the goods and leaves the services on the stored quote, which is
// recalculated: its first instalment carries what stays (less its discount, or plus a surcharge), later
// instalments stay only as the order's first document, receivables follow the instalments.
TEST(Orcamento, AFiscalSaleLeavesTheServicesOnTheQuoteAndRecalculatesIt) {
  const struct {
    double porDesconto;
    double restante;
  } casos[] = {{0, 160.00}, {10, 144.00}, {-10, 176.00}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porDesconto);
    VendaComGuardado v;
    v.inst.parametro("4.18.385", "Não");
    v.venda->DefineModoFiscal(true);
    Database& db = v.inst.db();
    guarda(db, {.porDesconto = c.porDesconto},
           {{"0000040", "7890000000400", 2, 80.00, 160.00}, {"0000001", "7891000100103", 1, 21.90, 21.90}});
    for (const char* docto : {"000050-  1", "000050-001", "000050-002"})
      db.exec(
          "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
          "PEDVV_VALOR, PEDVV_BAIXADOSN, PEDVV_VALORBAIXADO) VALUES ('01', '000050', '000002', '2026-04-10', :D, "
          "60.63, 'S', 60.63)",
          {{"D", docto}});
    for (const char* docto : {"000050-001", "000050-002"})
      db.exec(
          "INSERT INTO CONTAS (CON_EMPRESA, CON_REPRESENTANTES, CON_PEDIDO, CON_DATAVECTO, CON_DOCTO) VALUES "
          "('01', '0001', '000050', '2026-04-10', :D)",
          {{"D", docto}});

    vendeGuardado(v, "50");
    v.inst.dialogos->verifyDone();

    ASSERT_EQ(v.gravacao->itens.size(), 1u);
    EXPECT_EQ(v.gravacao->itens[0].Produto, "7891000100103");
    const auto restam =
        db.select("SELECT PEDVI_PRODUTO FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000050' ORDER BY PEDVI_PRODUTO");
    ASSERT_EQ(restam.size(), 1u);
    EXPECT_EQ(restam[0].value("PEDVI_PRODUTO").toString(), "0000040");
    EXPECT_EQ(conta(db, "SELECT * FROM ATENDIM WHERE ATEND_PEDIDO = '000050'"), 1);
    const auto parcelas = db.select(
        "SELECT PEDVV_DOCTO, PEDVV_VALOR, PEDVV_VALORBAIXADO, PEDVV_VLRCOMISSAOREP FROM PEDIVEV WHERE "
        "PEDVV_NUMEROPED = '000050' ORDER BY PEDVV_DOCTO");
    ASSERT_EQ(parcelas.size(), 2u);
    EXPECT_EQ(parcelas[0].value("PEDVV_DOCTO").toString(), "000050-  1");
    EXPECT_DOUBLE_EQ(parcelas[0].value("PEDVV_VALOR").toDouble(), c.restante);
    EXPECT_DOUBLE_EQ(parcelas[0].value("PEDVV_VALORBAIXADO").toDouble(), c.restante);
    EXPECT_DOUBLE_EQ(parcelas[0].value("PEDVV_VLRCOMISSAOREP").toDouble(), c.restante);
    EXPECT_EQ(parcelas[1].value("PEDVV_DOCTO").toString(), "000050-001");
    const auto contas = db.select("SELECT CON_DOCTO FROM CONTAS WHERE CON_PEDIDO = '000050'");
    ASSERT_EQ(contas.size(), 1u);
    EXPECT_EQ(contas[0].value("CON_DOCTO").toString(), "000050-001");
  }
}

TEST(Orcamento, TheCancelledOrdersFilterAcceptsStatusCOnly) {
  for (const auto& [status, aceito] : {std::pair{"C", true}, {"V", false}, {"", false}, {"c", false}})
    EXPECT_EQ(TFVendaRiziza::TPediveCanceladosFilterRecord(status), aceito) << status;
}

}  // namespace
