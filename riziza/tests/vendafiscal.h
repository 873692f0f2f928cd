#pragma once
// Counter sales on the sale screen printed on an emulated fiscal printer (Bematech unless a model is named): four
// payment forms (cash, voucher, post-dated cheque, covenant with a fixed day), a weighed product, and the check that
// the printer's coupon and the database tell the same sale.
#include <QRegularExpression>

#include "platform/devices/fiscalcore.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/ecf_p.h"
#include "riziza/tests/vendagravada.h"

namespace riziza::teste {

inline vd::Currency dinheiro(double v) {
  return vd::Currency::fromDouble(v).rounded(2);
}

// The folder of an installation, for the sale to be made there (or reopened as an earlier run left it).
struct NaPasta {
  QString pasta;
};

struct VendaFiscal : VendaGravada {
  vd::devices::FiscalPrinterCore* ecf = nullptr;

  explicit VendaFiscal(const QString& modelo = QStringLiteral("BEMATECH")) { inicia(modelo); }
  // On a new installation of the given engine.
  explicit VendaFiscal(Motor motor, const QString& modelo = QStringLiteral("BEMATECH")) : VendaGravada(motor) {
    inicia(modelo);
  }
  // On the installation of the given folder, opened as an earlier run left it when there is one.
  explicit VendaFiscal(NaPasta pasta, const QString& modelo = QStringLiteral("BEMATECH")) : VendaGravada(pasta.pasta) {
    inicia(modelo);
  }

  void inicia(const QString& modelo) {
    if (!inst.existente()) semeiaFormas();
    auto& e = venda->estacao();
    e.ModeloImpressora = modelo;
    e.ImpressoraConectada = true;
    e.ImpressoraMFD = true;
    e.NumeroFabricacao = "EMU000000000001";
    venda->setPanel(4, "ANA");
    const ecf::ModeloECF* m = ecf::modeloECF(*venda);
    ecf = m ? m->emulador(*venda) : nullptr;
    // A workstation selling on the SAT has no fiscal printer.
    EXPECT_TRUE(ecf || modelo == u"SAT") << "no emulated printer for " << modelo.toStdString();
    // The printer's table of payment forms in the order of their codes, for the libraries that pay by index.
    if (ecf)
      for (const char* f : {"TICKET", "CHEQUE PRE", "CONVENIO"}) ecf->programPaymentForm(QString::fromLatin1(f));
    // The printer on COM1, as an installation has it, and the printer check of the sale screen's activation run
    // with it (the libraries that keep their port open open it there).
    e.PortaImpressora = "COM1";
    e.VersaoEprom = "XX.05";
    venda->verificaImpressora();
  }

  void semeiaFormas() {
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
  }

  void novaVenda(const QString& cliente, const QString& nome) {
    // The form goes back to the customer field a moment after a close; the operator's next sale starts after
    // that, however long the close took.
    if (venda->Timer2->isActive()) vd::runGuarded([&] { venda->Timer2Timer(); });
    venda->sale.NumeroPedido.clear();
    venda->sale.pagamento = {};
    venda->MemItens->clear();
    venda->VPedv_Cliente->setText(cliente);
    venda->PCliente->setText(nome);
    venda->TrataCabecalho("PRODUTO");
  }

  // The walk-in customer's sale: a plain product, a weighed-item label and a composed product (157,35 in all),
  // paid with a voucher and with cash that leaves 50,00 change. Answers the order's number.
  QString vendeAVista() {
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");  // 21,90
    vende("2001200123455");  // 123,45 of cheese at 39,90 the kg
    vende("7891000100202");  // 12,00, made of bread and cheese
    const QString pedido = venda->sale.NumeroPedido;
    paga("TICKET", "57,35", "VISTA");
    paga("DINHEIRO", "150,00", "VISTA");  // 100,00 due, 50,00 change
    return pedido;
  }

  // A registered customer's sale of a plain and a composed product (33,90), on credit forms with their due dates.
  QString vendeAPrazo() {
    novaVenda("000002", "MARIA DA SILVA");
    vende("7891000100103");
    vende("7891000100202");
    const QString pedido = venda->sale.NumeroPedido;
    paga("CHEQUE PRE", "13,90", "PRAZO");
    paga("CONVENIO", "20,00", "PRAZO");
    return pedido;
  }

  // The journal and the database tell the same sale: items, payments, change, the coupon closed.
  void confereCupom(const QString& pedido, int coo) {
    const auto& cupom = ecf->coupon();
    EXPECT_EQ(cupom.coo, coo);
    EXPECT_EQ(cupom.state, vd::devices::CouponState::Closed);
    // Every printed line (PEDVI_ORDEM its number on the coupon), cancelled on both sides or on neither; a line
    // the printers that cancel their last item took off the order is a cancelled item of the coupon.
    const auto itens = inst.db().select(
        "SELECT PEDVI_ORDEM, PEDVI_VALORTOTAL, PEDVI_CANCELADOIF FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P AND "
        "PEDVI_ORDEM > 0 ORDER BY PEDVI_ORDEM",
        {{"P", pedido}});
    ASSERT_LE(itens.size(), cupom.items.size());
    vd::Currency soma;
    size_t linha = 0;
    for (const auto& item : cupom.items) {
      SCOPED_TRACE(item.number);
      if (linha >= itens.size() || int(n(itens[linha], "PEDVI_ORDEM")) != item.number) {
        EXPECT_TRUE(item.cancelled);
        continue;
      }
      const Row& r = itens[linha++];
      const bool cancelado = s(r, "PEDVI_CANCELADOIF") == u"True";
      EXPECT_EQ(item.total, dinheiro(n(r, "PEDVI_VALORTOTAL")));
      EXPECT_EQ(item.cancelled, cancelado);
      if (!cancelado) soma += dinheiro(n(r, "PEDVI_VALORTOTAL"));
    }
    EXPECT_EQ(linha, itens.size());
    EXPECT_EQ(cupom.itemsTotal(), soma);
    const auto pagos = inst.db().select(
        "SELECT PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_TROCO FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P ORDER BY "
        "PEDVV_DOCTO",
        {{"P", pedido}});
    ASSERT_EQ(cupom.payments.size(), pagos.size());
    vd::Currency troco;
    for (size_t i = 0; i < pagos.size(); ++i) {
      EXPECT_EQ(cupom.payments[i].form.trimmed(), s(pagos[i], "PEDVV_COBRANCA"));
      // The printer takes what was handed over; the row keeps what it paid and the change beside it.
      EXPECT_EQ(cupom.payments[i].amount, dinheiro(n(pagos[i], "PEDVV_VALOR")) + dinheiro(n(pagos[i], "PEDVV_TROCO")));
      troco += dinheiro(n(pagos[i], "PEDVV_TROCO"));
    }
    EXPECT_EQ(cupom.change(), troco);
    const auto cab =
        inst.db().select("SELECT PEDV_STATUS, PEDV_COO, PEDV_CCF FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}});
    ASSERT_EQ(cab.size(), 1u);
    EXPECT_EQ(s(cab[0], "PEDV_STATUS"), "F");
    EXPECT_EQ(s(cab[0], "PEDV_COO"), QStringLiteral("%1").arg(cupom.coo, 6, 10, QChar('0')));
    EXPECT_EQ(s(cab[0], "PEDV_CCF"), QStringLiteral("%1").arg(cupom.ccf, 6, 10, QChar('0')));
    const auto nf = inst.db().select("SELECT NF_NUMERO, NF_CCF FROM NFISCAL WHERE NF_PEDIDO = :P", {{"P", pedido}});
    ASSERT_EQ(nf.size(), 1u);  // one fiscal document
    EXPECT_EQ(s(nf[0], "NF_CCF"), s(cab[0], "PEDV_CCF"));
  }
};

}  // namespace riziza::teste
