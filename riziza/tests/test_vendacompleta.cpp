// Whole counter sales on the sale screen, printed on the emulated fiscal printer: the walk-in customer and a
// registered one, plain, weighed and composed products, four payment forms with change and credit due
// dates, on the Firebird database and on the local tables. Every row the sales leave is checked, and the
// printer's journal against the database.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/report/preview.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using vd::Currency;

TEST(VendaCompleta, TwoSalesOnTheEmulatedPrinterLeaveTheirRowsAndAJournalThatAgrees) {
  for (const Motor motor : {Motor::Firebird, Motor::Local}) {
    SCOPED_TRACE(motor == Motor::Firebird ? "Firebird" : "local tables");
    VendaFiscal v{motor};
    Database& db = v.inst.db();
    const int cooAntes = v.ecf->counters().coo;

    // The walk-in customer: a plain product, a weighed-item label and a composed product; cash forms with change.
    const QString p1 = v.vendeAVista();
    ASSERT_EQ(p1, "000001");
    EXPECT_EQ(v.venda->sale.pagamento.PedidoFechado, p1);
    v.confereCupom(p1, cooAntes + 1);

    // A registered customer: credit forms with their due dates.
    const QString p2 = v.vendeAPrazo();
    ASSERT_EQ(p2, "000002");
    v.confereCupom(p2, cooAntes + 2);

    const auto itens = db.select(
        "SELECT PEDVI_NUMEROPED, PEDVI_SEQUENCIA, PEDVI_PRODUTO FROM PEDIVEI ORDER BY "
        "PEDVI_NUMEROPED, PEDVI_SEQUENCIA");
    ASSERT_EQ(itens.size(), 5u);
    const char* esperados[][3] = {{"000001", "1", "0000001"},
                                  {"000001", "2", "0000012"},
                                  {"000001", "3", "0000002"},
                                  {"000002", "1", "0000001"},
                                  {"000002", "2", "0000002"}};
    for (size_t i = 0; i < itens.size(); ++i) {
      EXPECT_EQ(s(itens[i], "PEDVI_NUMEROPED"), esperados[i][0]);
      EXPECT_EQ(s(itens[i], "PEDVI_SEQUENCIA"), esperados[i][1]);
      EXPECT_EQ(s(itens[i], "PEDVI_PRODUTO"), esperados[i][2]);
    }
    // The composed product's raw materials left stock twice (once per sale); every line has its attendance.
    EXPECT_EQ(db.select("SELECT * FROM TRANSACAO WHERE TRA_ORIGEM = 'MP'").size(), 4u);
    EXPECT_EQ(db.select("SELECT * FROM ATENDIM").size(), 5u);

    const auto pagos = db.select(
        "SELECT PEDVV_NUMEROPED, PEDVV_DOCTO, PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_TROCO, PEDVV_BAIXADOSN, "
        "PEDVV_VENCDATA FROM PEDIVEV ORDER BY PEDVV_NUMEROPED, PEDVV_DOCTO");
    ASSERT_EQ(pagos.size(), 4u);
    EXPECT_EQ(s(pagos[0], "PEDVV_DOCTO"), "000001/1");
    EXPECT_DOUBLE_EQ(n(pagos[0], "PEDVV_VALOR"), 57.35);
    EXPECT_EQ(s(pagos[0], "PEDVV_BAIXADOSN"), "S");
    EXPECT_EQ(s(pagos[1], "PEDVV_DOCTO"), "000001/2");
    EXPECT_DOUBLE_EQ(n(pagos[1], "PEDVV_VALOR"), 100.00);
    EXPECT_DOUBLE_EQ(n(pagos[1], "PEDVV_TROCO"), 50.00);
    EXPECT_EQ(s(pagos[1], "PEDVV_BAIXADOSN"), "S");
    EXPECT_EQ(s(pagos[2], "PEDVV_COBRANCA"), "CHEQUE PRE");
    EXPECT_EQ(s(pagos[2], "PEDVV_BAIXADOSN"), "N");
    EXPECT_EQ(asDate(pagos[2].value("PEDVV_VENCDATA")), QDate(2026, 4, 9));
    EXPECT_EQ(s(pagos[3], "PEDVV_COBRANCA"), "CONVENIO");
    EXPECT_EQ(s(pagos[3], "PEDVV_BAIXADOSN"), "N");
    EXPECT_EQ(asDate(pagos[3].value("PEDVV_VENCDATA")), QDate(2026, 4, 10));  // the form's fixed day

    const QStringList audit = v.auditoria();
    const QStringList doPedido1 = audit.filter("no pedido 000001").replaceInStrings(QRegularExpression(" com .*"), "");
    EXPECT_EQ(doPedido1,
              QStringList({"Inclusão do produto 0000001 - ARROZ 5KG", "Inclusão do produto 0000012 - QUEIJO PRATO",
                           "Inclusão do produto 0000002 - SANDUICHE", "Inclusão do documento a vista 000001/1",
                           "Inclusão do documento a vista 000001/2"}));
    EXPECT_EQ(audit.filter("NFISCAL"), QStringList({"Inclusão na tabela NFISCAL nf_numero: 000001 nf_tipo: CP",
                                                    "Inclusão na tabela NFISCAL nf_numero: 000002 nf_tipo: CP"}));
  }
}

// Printer faults at the subtotal, at each payment and at the coupon's close: the maker's text, no payment row
// for the refused step, keyboard and mouse free; the operator's recovery is to confirm the same payment again,
// and the sale then ends with the journal and the database telling the same sale.
TEST(VendaCompleta, FalhasDaImpressoraNoSubtotalNosPagamentosENoFechamento) {
  const QString recusa = QStringLiteral("Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)");
  const QString semResposta = QStringLiteral("Impressora Não Responde.");
  using vd::devices::EmulatedBematech;
  using vd::devices::FiscalFaults;
  struct Caso {
    const char* nome;
    int pagamento;  // 0: the first payment (subtotal and payment), 1: the one that covers the sale and closes
    FiscalFaults falha;
    bool semPapel;
    QString mensagem;
  };
  const Caso casos[] = {
      {"subtotal refused", 0, {1, 0, false}, false, recusa},
      {"subtotal without answer", 0, {0, 0, true}, false, semResposta},
      {"subtotal busy beyond the wait", 0, {0, EmulatedBematech::kBusyTries, false}, false, semResposta},
      {"first payment refused", 0, {2, 0, false}, false, recusa},
      {"paper out at the first payment", 0, {}, true, "Fim de Papel"},
      {"last payment refused", 1, {1, 0, false}, false, recusa},
      {"last payment without answer", 1, {0, 0, true}, false, semResposta},
      {"coupon's close refused", 1, {2, 0, false}, false, recusa},
      {"paper out at the coupon's close", 1, {}, true, "Fim de Papel"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    VendaFiscal v;
    const int cooAntes = v.ecf->counters().coo;
    v.novaVenda("000001", "CONSUMIDOR");
    v.vende("7891000100103");  // 21,90
    v.vende("7891000100202");  // 12,00
    const QString pedido = v.venda->sale.NumeroPedido;
    const QStringList pagamentos[] = {{"TICKET", "10,00"}, {"DINHEIRO", "50,00"}};
    for (int i = 0; i < 2; ++i) {
      if (i == k.pagamento) {
        v.ecf->setFaults(k.falha);
        v.ecf->setPaperOut(k.semPapel);
        mensagem(*v.dialogos, k.mensagem);
        v.paga(pagamentos[i][0], pagamentos[i][1], "VISTA");
        EXPECT_TRUE(v.dialogos->done());
        EXPECT_FALSE(vd::inputGate().isBlocked());
        EXPECT_EQ(v.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").size(), size_t(i));
        EXPECT_NE(v.venda->sale.pagamento.PedidoFechado, pedido);
        // The printer answering again, paper in: the operator confirms the same payment.
        v.ecf->setFaults({});
        v.ecf->setPaperOut(false);
        v.venda->activateWindow();  // the message box took the window's activation with it
        QApplication::processEvents();
      }
      v.paga(pagamentos[i][0], pagamentos[i][1], "VISTA");
    }
    EXPECT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
    v.confereCupom(pedido, cooAntes + 1);
    EXPECT_EQ(v.ecf->counters().coo, cooAntes + 1);
  }
}

// A payment form that gives its change as a contra-vale on a printer whose close does not print one: the
// operator is told at each of that form's payments, with the model, and the sale goes on to the same coupon and
// rows as any other.
TEST(VendaCompleta, AContraValeFormIsToldOnAPrinterThatDoesNotPrintIt) {
  for (const char* modelo : {"BEMATECH"}) {
    SCOPED_TRACE(modelo);
    VendaFiscal v{QString::fromLatin1(modelo)};
    v.inst.db().exec("UPDATE COBRA SET COB_HABILITACONTRAVALE = 'True' WHERE COB_DESCRICAO = 'TICKET'");
    const int cooAntes = v.ecf->counters().coo;
    v.novaVenda("000001", "CONSUMIDOR");
    v.vende("7891000100103");  // 21,90
    v.vende("7891000100202");  // 12,00
    const QString pedido = v.venda->sale.NumeroPedido;
    aviso(*v.dialogos, "Impressão de CONTRA-VALE não está habilitada para este modelo de impressora: " +
                           QString::fromLatin1(modelo));
    v.paga("TICKET", "10,00", "VISTA");
    EXPECT_TRUE(v.dialogos->done());
    v.venda->activateWindow();  // the notice took the window's activation with it
    QApplication::processEvents();
    v.paga("DINHEIRO", "50,00", "VISTA");  // 23,90 due, 26,10 change; no notice for this form
    EXPECT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
    v.confereCupom(pedido, cooAntes + 1);
    EXPECT_EQ(v.ecf->coupon().change(), dinheiro(26.10));
  }
}

// A sale on credit closed at the counter offers its payment booklet, whatever manager prints the order: the
// complete booklet then shows the cover and the order's two open instalments in a preview.
TEST(VendaCompleta, ASaleOnCreditClosedOffersTheCompleteBooklet) {
  VendaFiscal v;
  v.inst.parametro("4.18.145", "Sim");
  v.inst.parametro("4.18.205", "Completo");
  v.inst.parametro("4.18.244", "FAST");
  // The booklet is offered after the order print's question, in an installation that prints orders.
  v.inst.ajusta("UPDATE PARAMP SET PAR_EMITEPEDIDO = 'True'");
  pergunta(*v.dialogos, std::nullopt, QStringLiteral("Você deseja imprimir um pedido?"), false);
  pergunta(*v.dialogos, QStringLiteral("VENDRINO - Atenção"), QStringLiteral("Deseja imprimir o CARNÊ ?"), true);
  int folhas = 0;
  v.dialogos->expect(std::nullopt, std::nullopt).act([&](QDialog& d) {
    auto* previa = qobject_cast<vd::report::ReportPreview*>(&d);
    ASSERT_TRUE(previa);
    folhas = previa->sheetCount();
    d.reject();
  });
  const QString pedido = v.vendeAPrazo();
  EXPECT_TRUE(v.dialogos->done());
  EXPECT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
  EXPECT_TRUE(v.venda->sale.CarneImpresso);
  EXPECT_EQ(folhas, 2);  // the cover with the first instalment, the second on a page of its own
}
