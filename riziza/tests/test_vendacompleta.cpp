// Whole counter sales on the sale screen, printed on the emulated fiscal printer: the walk-in customer and a
// registered one, plain, weighed and composed products, four payment forms with change and credit due
// dates. Every row the sales leave is checked, and the printer's journal against the database.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/devices/bematech.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/tests/vendagravada.h"

using namespace riziza;
using namespace riziza::teste;
using vd::Currency;

namespace {

Currency dinheiro(double v) {
  return Currency::fromDouble(v).rounded(2);
}

struct VendaFiscal : VendaGravada {
  vd::devices::FiscalPrinterCore* ecf = nullptr;

  VendaFiscal() {
    Database& db = inst.db();
    db.exec("DELETE FROM COBRA");
    auto forma = [&](const char* nome, const char* codigo, const char* tipo) {
      db.exec(
          "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
          "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_HABILITADATAFIXA, COB_PERIODOINIC1, COB_PERIODOFIN1, "
          "COB_DIAGERACAO1) VALUES (:D, :C, :T, 'False', 'False', 'False', 'False', :F, 1, 31, 10)",
          {{"D", nome}, {"C", codigo}, {"T", tipo}, {"F", QString(nome) == "CONVENIO" ? "True" : "False"}});
    };
    forma("DINHEIRO", "01", "AV");
    forma("TICKET", "02", "AV");
    forma("CHEQUE PRE", "03", "AP");
    forma("CONVENIO", "04", "AP");
    db.exec("UPDATE INF_CLIENTE SET CLIENTEVISTA = '000001', COBRANCA = 'DINHEIRO'");
    db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000002', 'MARIA DA SILVA')");
    produto("0000012", "12", "QUEIJO PRATO", 39.90);
    db.exec("UPDATE PRODUTO SET PRO_PESAVEL = 'True' WHERE PRO_CODIGO = '0000012'");
    db.exec("UPDATE PRODUTO SET PRO_DEPTOFIS = 'FF'");
    auto& e = venda->estacao();
    e.ModeloImpressora = "BEMATECH";
    e.ImpressoraConectada = true;
    e.ImpressoraMFD = true;
    e.NumeroFabricacao = "EMU000000000001";
    venda->setPanel(4, "ANA");
    ecf = &dynamic_cast<vd::devices::EmulatedBematech&>(*venda->devices.bematech).core();
  }

  void novaVenda(const QString& cliente, const QString& nome) {
    venda->sale.NumeroPedido.clear();
    venda->sale.pagamento = {};
    venda->MemItens->clear();
    venda->VPedv_Cliente->setText(cliente);
    venda->PCliente->setText(nome);
    venda->TrataCabecalho("PRODUTO");
  }

  // The payment form and amount confirmed with Enter in the amount field, as the operator does.
  void paga(const QString& forma, const QString& valor, const QString& tipo) {
    TFVendaRiziza& f = *venda;
    if (f.VPedvv_Cobranca->findText(forma) < 0) f.VPedvv_Cobranca->addItem(forma);
    f.GroupBox3->show();
    f.VPedvv_Cobranca->setCurrentIndex(f.VPedvv_Cobranca->findText(forma));
    f.Pagamento->setText(tipo);
    f.VPedvv_Valor->setFocus();
    QApplication::processEvents();
    f.VPedvv_Valor->setText(valor);
    int tecla = vd::vk::Return;
    vd::runGuarded([&] { f.VPedvv_ValorKeyDown(tecla, Qt::NoModifier); });
    QApplication::processEvents();
  }

  // The journal and the database tell the same sale: items, payments, change, the coupon closed.
  void confereCupom(const QString& pedido, int coo) {
    const auto& cupom = ecf->coupon();
    EXPECT_EQ(cupom.coo, coo);
    EXPECT_EQ(cupom.state, vd::devices::CouponState::Closed);
    const auto itens = inst.db().select(
        "SELECT PEDVI_VALORTOTAL FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P ORDER BY PEDVI_SEQUENCIA", {{"P", pedido}});
    ASSERT_EQ(cupom.items.size(), itens.size());
    Currency soma;
    for (size_t i = 0; i < itens.size(); ++i) {
      EXPECT_EQ(cupom.items[i].total, dinheiro(n(itens[i], "PEDVI_VALORTOTAL"))) << i;
      soma += dinheiro(n(itens[i], "PEDVI_VALORTOTAL"));
    }
    EXPECT_EQ(cupom.itemsTotal(), soma);
    const auto pagos = inst.db().select(
        "SELECT PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_TROCO FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P ORDER BY "
        "PEDVV_DOCTO",
        {{"P", pedido}});
    ASSERT_EQ(cupom.payments.size(), pagos.size());
    Currency troco;
    for (size_t i = 0; i < pagos.size(); ++i) {
      EXPECT_EQ(cupom.payments[i].form.trimmed(), s(pagos[i], "PEDVV_COBRANCA"));
      // The printer takes what was handed over; the row keeps what it paid and the change beside it.
      EXPECT_EQ(cupom.payments[i].amount,
                dinheiro(n(pagos[i], "PEDVV_VALOR")) + dinheiro(n(pagos[i], "PEDVV_TROCO")));
      troco += dinheiro(n(pagos[i], "PEDVV_TROCO"));
    }
    EXPECT_EQ(cupom.change(), troco);
    const auto cab = inst.db().select("SELECT PEDV_STATUS, PEDV_COO, PEDV_CCF FROM PEDIVE WHERE PEDV_NUMERO = :P",
                                      {{"P", pedido}});
    ASSERT_EQ(cab.size(), 1u);
    EXPECT_EQ(s(cab[0], "PEDV_STATUS"), "F");
    EXPECT_EQ(s(cab[0], "PEDV_COO"), QStringLiteral("%1").arg(cupom.coo, 6, 10, QChar('0')));
    EXPECT_EQ(s(cab[0], "PEDV_CCF"), QStringLiteral("%1").arg(cupom.ccf, 6, 10, QChar('0')));
    const auto nf = inst.db().select("SELECT NF_NUMERO, NF_CCF FROM NFISCAL WHERE NF_PEDIDO = :P", {{"P", pedido}});
    ASSERT_EQ(nf.size(), 1u);  // one fiscal document
    EXPECT_EQ(s(nf[0], "NF_CCF"), s(cab[0], "PEDV_CCF"));
  }
};

}  // namespace

TEST(VendaCompleta, TwoSalesOnTheEmulatedPrinterLeaveTheirRowsAndAJournalThatAgrees) {
  VendaFiscal v;
  Database& db = v.inst.db();
  const int cooAntes = v.ecf->counters().coo;

  // The walk-in customer: a plain product, a weighed-item label and a composed product; cash forms with change.
  v.novaVenda("000001", "CONSUMIDOR");
  v.vende("7891000100103");  // 21,90
  v.vende("2001200123455");  // 123,45 of cheese at 39,90 the kg
  v.vende("7891000100202");  // 12,00, made of bread and cheese
  const QString p1 = v.venda->sale.NumeroPedido;
  ASSERT_EQ(p1, "000001");
  v.paga("TICKET", "57,35", "VISTA");
  v.paga("DINHEIRO", "150,00", "VISTA");  // 100,00 due, 50,00 change
  EXPECT_EQ(v.venda->sale.pagamento.PedidoFechado, p1);
  v.confereCupom(p1, cooAntes + 1);

  // A registered customer: credit forms with their due dates.
  v.novaVenda("000002", "MARIA DA SILVA");
  v.vende("7891000100103");
  v.vende("7891000100202");
  const QString p2 = v.venda->sale.NumeroPedido;
  ASSERT_EQ(p2, "000002");
  v.paga("CHEQUE PRE", "13,90", "PRAZO");
  v.paga("CONVENIO", "20,00", "PRAZO");
  v.confereCupom(p2, cooAntes + 2);

  const auto itens = db.select("SELECT PEDVI_NUMEROPED, PEDVI_SEQUENCIA, PEDVI_PRODUTO FROM PEDIVEI ORDER BY "
                               "PEDVI_NUMEROPED, PEDVI_SEQUENCIA");
  ASSERT_EQ(itens.size(), 5u);
  const char* esperados[][3] = {{"000001", "1", "0000001"}, {"000001", "2", "0000012"}, {"000001", "3", "0000002"},
                                {"000002", "1", "0000001"}, {"000002", "2", "0000002"}};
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
  EXPECT_EQ(doPedido1, QStringList({"Inclusão do produto 0000001 - ARROZ 5KG", "Inclusão do produto 0000012 - QUEIJO PRATO",
                                    "Inclusão do produto 0000002 - SANDUICHE", "Inclusão do documento a vista 000001/1",
                                    "Inclusão do documento a vista 000001/2"}));
  EXPECT_EQ(audit.filter("NFISCAL"), QStringList({"Inclusão na tabela NFISCAL nf_numero: 000001 nf_tipo: CP",
                                                  "Inclusão na tabela NFISCAL nf_numero: 000002 nf_tipo: CP"}));
}
