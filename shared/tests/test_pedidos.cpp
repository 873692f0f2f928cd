/*
 * Exercises the order functions on both engines: numbering, totals, payments, commissions, the
 * customer's company and the attendance log. Each test seeds the tables with small rows whose sums
 * and gaps are easy to follow, calls the functions and compares the result or the rows written.
 * The functions take their connection, sale date and screen total from the shared contexto(), so a
 * test sets these there instead of passing them.
 */
#include <gtest/gtest.h>

#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/tests/bancotest.h"
#include "shared/tests/sharedtest.h"

using namespace funcoes;
using sharedtest::u;

namespace {

// Adds two companies with different counters to the base database, and helpers that write orders
// and items for company 01.
class Pedidos : public sharedtest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    // The counters are uneven on purpose: company 01 starts at transaction 10 and entry 0, company
    // 02 at 0 and 41, so a mix-up of company or column changes the result.
    db->execSQL(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_TRANSACAO, EMP_NUMLANCTO) VALUES ('01', 'LOJA CENTRO', "
        "10, 0)");
    db->execSQL(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_TRANSACAO, EMP_NUMLANCTO) VALUES ('02', 'LOJA BAIRRO', 0, "
        "41)");
  }
  // Writes the same date to PEDV_DATA and PEDV_DATAEMISSAO, so these tests cannot tell which of
  // the two a function filters by.
  void pedido(const char* numero, const char* status, const char* nf, const char* caixa, QDate data) {
    db->execSQL(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_STATUS, PEDV_NF, PEDV_CAIXA, PEDV_DATA, PEDV_DATAEMISSAO) "
        "VALUES ('01', :N, :S, :F, :C, :D, :D)",
        {{"N", numero}, {"S", status}, {"F", nf}, {"C", caixa}, {"D", data}});
  }
  void item(const char* pedido, int ordem, double total, const char* produto = "P1") {
    db->execSQL(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_ORDEM, PEDVI_PRODUTO, PEDVI_VALORTOTAL) "
        "VALUES ('01', :P, :O, :PR, :T)",
        {{"P", pedido}, {"O", ordem}, {"PR", produto}, {"T", total}});
  }
};

TEST_P(Pedidos, NextNumbersSkipTakenOnesAndAreWrittenBack) {
  db->execSQL("INSERT INTO TRANSACAO (TRA_EMPRESA, TRA_NUMERO) VALUES ('01', 11)");
  db->execSQL("INSERT INTO TRANSACAO (TRA_EMPRESA, TRA_NUMERO) VALUES ('01', 12)");
  // The counter stands at 10 and numbers 11 and 12 exist in TRANSACAO, so the first free one is
  // 13. It is written back to EMP_TRANSACAO, and the next call goes on from there.
  EXPECT_EQ(ReservaNumeroTransacao(u("01")), 13);
  EXPECT_EQ(db->selectValue("SELECT EMP_TRANSACAO FROM EMPRESA WHERE EMP_CODIGO = '01'").toInt(), 13);
  EXPECT_EQ(ReservaNumeroTransacao(u("01")), 14);
  // A company that does not exist yields 0, which callers can tell apart from a reserved number.
  EXPECT_EQ(ReservaNumeroTransacao(u("99")), 0);
  EXPECT_EQ(ProximoLancamento(u("01")), 1);
  EXPECT_EQ(ProximoLancamento(u("01")), 2);
  EXPECT_EQ(ProximoLancamento(u("02")), 42);
  // A second session sees the numbers the first one took.
  auto outra = fb ? fb->connect() : local->connect();
  // The functions use the connection in contexto(), so swapping it makes them act as another
  // session. The first one has to be put back, both for the last check and for what runs later.
  auto propria = contexto().conexao;
  contexto().conexao = outra;
  EXPECT_EQ(ReservaNumeroTransacao(u("01")), 15);
  contexto().conexao = propria;
  EXPECT_EQ(ReservaNumeroTransacao(u("01")), 16);
}

TEST_P(Pedidos, OrderPositionsStartAtOne) {
  EXPECT_EQ(ProximaOrdemItem(u("000001")), 1);
  item("000001", 1, 5);
  item("000001", 4, 5);
  // The next position is the highest plus one, not the count: positions 1 and 4 give 5, and the
  // gap is not filled.
  EXPECT_EQ(ProximaOrdemItem(u("000001")), 5);
  const QDate dia(2026, 3, 2);
  EXPECT_EQ(ProximaOrdemCaixa(u("01"), u("001"), dia), 1);
  db->execSQL("INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM) VALUES ('01', '001', :D, 7)",
              {{"D", dia}});
  EXPECT_EQ(ProximaOrdemCaixa(u("01"), u("001"), dia), 8);
  // Till positions are counted per day, so the following day starts again at 1.
  EXPECT_EQ(ProximaOrdemCaixa(u("01"), u("001"), dia.addDays(1)), 1);
}

TEST_P(Pedidos, TotalsStatusAndCancelledCoupons) {
  const QDate dia(2026, 3, 2);
  // UltimoPedidoCaixa takes no date, so the day it works from is set here.
  contexto().DataVenda = dia;
  EXPECT_EQ(ResumoCuponsCancelados(dia, u("001")), QString());
  pedido("000001", "C", "False", "001", dia);
  pedido("000002", "C", "False", "001", dia);
  pedido("000003", "F", "False", "001", dia.addDays(-3));
  pedido("000004", "F", "True", "001", dia);
  pedido("000005", "F", "False", "001", dia.addDays(-8));
  pedido("000006", "C", "False", "002", dia);
  item("000001", 1, 4);
  item("000001", 2, 6);
  item("000002", 1, 1234.5);
  item("000006", 1, 99);
  // Two cancelled orders of till 001 on that day: 4 + 6 for the first and 1234.50 for the second
  // make 1244.50. The count is of orders, not of their three items, and the 99 of till 002 stays
  // out.
  EXPECT_EQ(ResumoCuponsCancelados(dia, u("001")), u("Cupons Cancelados: R$ 1.244,50 (2 ped.)"));
  EXPECT_DOUBLE_EQ(TotalItensPedido(u("01"), u("000001")), 10);
  EXPECT_DOUBLE_EQ(TotalItensPedido(u("01"), u("  ")), 0);
  EXPECT_DOUBLE_EQ(TotalItensPedido(u("01"), u("999999")), 0);
  // Order 000003 is accepted though three days old. 000004 is left out because its PEDV_NF is
  // "True", and 000005 because it is eight days old, even though both have higher numbers.
  EXPECT_EQ(UltimoPedidoCaixa(u("001")), u("000003"));
  EXPECT_EQ(UltimoPedidoCaixa(u("009")), QString());
  EXPECT_TRUE(AtualizaStatusPedido(u("01"), u("000003"), u("C")));
  EXPECT_EQ(db->selectValue("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = '000003'").toString(), u("C"));
  // False tells the caller that no order had that number and nothing was changed.
  EXPECT_FALSE(AtualizaStatusPedido(u("01"), u("999999"), u("C")));
}

TEST_P(Pedidos, PaymentsAndCoupons) {
  db->execSQL("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_HABILITATEF) VALUES ('DINHEIRO', 'DI', 'False')");
  db->execSQL("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_HABILITATEF) VALUES ('CARTAO', 'CC', 'True')");
  // Left without COB_HABILITATEF to show that a null flag counts like "False" in the filtered
  // total below.
  db->execSQL("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB) VALUES ('CHEQUE', 'CH')");
  const struct {
    int ordem;
    const char* cobranca;
    double valor;
  } pagamentos[] = {{1, "DINHEIRO", 10}, {2, "CARTAO", 20}, {3, "CHEQUE", 5}, {4, "VALE", 1}};
  for (const auto& p : pagamentos)
    db->execSQL(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_ORDEM, PEDVV_COBRANCA, PEDVV_VALOR) "
        "VALUES ('01', '000001', :O, :C, :V)",
        {{"O", p.ordem}, {"C", p.cobranca}, {"V", p.valor}});
  // Without the filter the form is not looked up, so VALE, which has no row in COBRA, is included:
  // 10 + 20 + 5 + 1 = 36. With it only DINHEIRO and CHEQUE remain, 10 + 5 = 15.
  EXPECT_DOUBLE_EQ(TotalPagamentosPedido(u("01"), u("000001"), false), 36);
  EXPECT_DOUBLE_EQ(TotalPagamentosPedido(u("01"), u("000001"), true), 15);  // no card, no unknown form
  EXPECT_DOUBLE_EQ(TotalPagamentosPedido(u("01"), u(""), false), 0);
  EXPECT_EQ(TipoCobranca(u("CARTAO")), u("CC"));
  EXPECT_EQ(TipoCobranca(u("NADA")), QString());
  EXPECT_TRUE(PedidoTemVariasCobrancas(u("01"), u("000001")));
  EXPECT_FALSE(PedidoTemVariasCobrancas(u("01"), u("000002")));
  // A blank order number is not reported as an order without a coupon.
  EXPECT_FALSE(PedidoSemCupom(u(" ")));
  EXPECT_TRUE(PedidoSemCupom(u("000001")));
  db->execSQL(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_TIPO, NF_NUMERO, NF_PEDIDO) VALUES ('01', 'CP', '000050', '000001')");
  EXPECT_FALSE(PedidoSemCupom(u("000001")));
}

// First the choice of the rate, then its split. The figures differ throughout (7 passed in, 3 on
// the product, 2, 1.5 and 4 on the representatives), so each result shows where it came from.
TEST_P(Pedidos, CommissionAndItsSplit) {
  db->execSQL("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_COMISSAO) VALUES ('01', 'P1', 3)");
  db->execSQL("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_COMISSAO) VALUES ('01', 'P0', 0)");
  db->execSQL(
      "INSERT INTO REPRESE (REP_CODIGO, REP_PORCENTAGEM, REP_RATEIACOMISSAO, REP_GERENTE) VALUES ('0001', 2, 'True', "
      "'0009')");
  db->execSQL("INSERT INTO REPRESE (REP_CODIGO, REP_PORCENTAGEM, REP_RATEIACOMISSAO) VALUES ('0009', 1.5, 'True')");
  db->execSQL("INSERT INTO REPRESE (REP_CODIGO, REP_PORCENTAGEM, REP_RATEIACOMISSAO) VALUES ('0005', 4, 'True')");
  db->execSQL(
      "INSERT INTO CLIENTE (CLI_CODIGO, CLI_EMPRESA, CLI_REPRESENTANTEINTERNO) VALUES ('000010', '01', '0005')");
  param("1.01.005", u("Representante"));
  // With "Representante" the rate passed by the caller is returned as it is, not the 2 stored in
  // REPRESE.
  EXPECT_DOUBLE_EQ(CalculaComissao(u("P1"), u("0001"), 7), 7);
  param("1.01.005", u("Produto"));
  EXPECT_DOUBLE_EQ(CalculaComissao(u("P1"), u("0001"), 7), 3);
  EXPECT_DOUBLE_EQ(CalculaComissao(u("P0"), u("0001"), 7), 0);
  // This switch changes what a product rate of zero means: before it the commission is 0, with it
  // the representative's own 2 is used.
  param("4.18.456", u("Sim"));
  EXPECT_DOUBLE_EQ(CalculaComissao(u("P0"), u("0001"), 7), 2);

  param("4.18.463", u("Sim"));
  param("4.18.464", u("Sim"));
  // Run twice to show that the split is rewritten, not added to. The two rows are the customer's
  // internal representative 0005 and 0009, the manager of 0001; 0001 itself gets none.
  for (int vez = 0; vez < 2; ++vez) GravaRateioComissao(u("01"), u("000001"), u("000010"), u("0001"));
  const auto rs = db->select("SELECT PEDVR_REPRESE, PEDVR_COMISSAO FROM PEDIVEREPRESE ORDER BY PEDVR_REPRESE");
  ASSERT_EQ(rs.rows.size(), 2);
  EXPECT_EQ(rs.rows[0].value(0).toString(), u("0005"));
  EXPECT_DOUBLE_EQ(rs.rows[0].value(1).toDouble(), 4);
  EXPECT_EQ(rs.rows[1].value(0).toString(), u("0009"));
  EXPECT_DOUBLE_EQ(rs.rows[1].value(1).toDouble(), 1.5);
  param("4.18.463", u("Não"));
  GravaRateioComissao(u("01"), u("000001"), u("000010"), u("0001"));
  // With one of the two switches off, writing again also drops the row it no longer grants,
  // leaving one.
  EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM PEDIVEREPRESE").toInt(), 1);
}

TEST_P(Pedidos, CustomerOfAnotherCompanyIsRefused) {
  db->execSQL("INSERT INTO CLIENTE (CLI_CODIGO, CLI_EMPRESA) VALUES ('000007', '02')");
  // The short code 7 has to find customer 000007. Until the parameter is on, a customer of another
  // company is accepted without a box.
  EXPECT_TRUE(ValidaClienteEmpresa(u("7")));
  param("4.18.379", u("Sim"));
  // An unknown customer is not refused here; only a customer found under another company is.
  EXPECT_TRUE(ValidaClienteEmpresa(u("8")));
  sharedtest::ScriptedDialogs script;
  script->expect(u("VENDRINO - Sistemas Comerciais"), u("Este cliente pertence a empresa 02 - LOJA BAIRRO\r\r"))
      .press("OK");
  EXPECT_FALSE(ValidaClienteEmpresa(u("7")));
}

TEST_P(Pedidos, AttendanceLogSpreadsTheTextOverFourColumns) {
  param("4.18.517", u("Sim"));
  QString texto;
  // The repeating alphabet makes the columns differ: 250 is not a multiple of 26, so a piece cut
  // at the wrong place would not match.
  for (int i = 0; i < 600; ++i) texto += QChar(u'a' + i % 26);
  GravaAtendimentoPedido(u("01"), u("000001"), u("GERENTE"), texto);
  GravaAtendimentoPedido(u("01"), u("000001"), u("GERENTE"), u("  segundo  "));
  // A blank order number writes nothing, which is why two rows are expected after three calls.
  GravaAtendimentoPedido(u("01"), u(" "), u("GERENTE"), u("nada"));
  const auto rs = db->select(
      "SELECT PEDVAT_SEQUENCIA, PEDVAT_COMENTARIO1, PEDVAT_COMENTARIO2, PEDVAT_COMENTARIO3, PEDVAT_COMENTARIO4 "
      "FROM PEDIVEATENDIMENTO ORDER BY PEDVAT_SEQUENCIA");
  if (!firebird()) {
    EXPECT_TRUE(rs.rows.isEmpty());
    return;
  }
  ASSERT_EQ(rs.rows.size(), 2);
  // The 600 characters fill the columns in pieces of 250, 250 and 100, and the fourth stays empty.
  EXPECT_EQ(rs.rows[0].value(1).toString(), texto.mid(0, 250));
  EXPECT_EQ(rs.rows[0].value(2).toString(), texto.mid(250, 250));
  EXPECT_EQ(rs.rows[0].value(3).toString(), texto.mid(500, 100));
  EXPECT_EQ(rs.rows[0].value(4).toString(), QString());
  EXPECT_EQ(rs.rows[1].value(0).toInt(), 2);
  // The text is stored without its outer spaces, as entry 2 of the same order.
  EXPECT_EQ(rs.rows[1].value(1).toString(), u("segundo"));
  param("4.18.517", u("Não"));
  GravaAtendimentoPedido(u("01"), u("000001"), u("GERENTE"), u("x"));
  EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM PEDIVEATENDIMENTO").toInt(), 2);
}

TEST_P(Pedidos, SaleTotalFromTheScreen) {
  // No screen has supplied a total yet, which counts as zero.
  EXPECT_DOUBLE_EQ(LeTotalVenda(), 0);
  // The total is read from the text on the screen in Brazilian format: the currency sign and the
  // thousands point are dropped and the comma marks the decimals. Text that is not a number, such
  // as the dashes below, gives 0 and no error.
  contexto().textoTotalVenda = [] { return u("R$ 1.234,56"); };
  EXPECT_DOUBLE_EQ(LeTotalVenda(), 1234.56);
  contexto().textoTotalVenda = [] { return u("---"); };
  EXPECT_DOUBLE_EQ(LeTotalVenda(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Pedidos, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);

}  // namespace
