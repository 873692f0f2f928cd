// The sales-order list on embedded Firebird: which orders it lists, status changes with their audit rows, and
// the cancellation from the list with every row it undoes, its status guard and its rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include "platform/devices/bematech.h"
#include "platform/ui/guard.h"
#include "riziza/conspedidob.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"
#include "shared/dialogos.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("[0984] VENDRINO - Consulta de Pedidos de Vendas");

// Five orders of company 01 on sale date 10/03/2026: two listed, three not.
struct Pedidos {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  Pedidos() {
    v.venda->gravacao = std::make_shared<GravacaoRiziza>();
    pedido("000100", QDate(2026, 3, 10), "001", "True");
    item("000100", 1, "0000001", 2, 21.90);
    item("000100", 2, "0000013", 1.5, 12.00);
    db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_BAIXADOSN, PEDVV_COBRANCA) VALUES ('01', '000100', '000001', :D, '000100', 61.8, 'S', "
        "'DINHEIRO')",
        {{"D", QDate(2026, 3, 10)}});
    pedido("000099", QDate(2026, 3, 9), "001", "True");    // the day before: listed
    pedido("000098", QDate(2026, 3, 8), "001", "True");    // two days before: not listed
    pedido("000101", QDate(2026, 3, 10), "002", "True");   // another register: not listed
    pedido("000102", QDate(2026, 3, 10), "001", "False");  // not fiscal: not listed
  }
  void pedido(const char* numero, QDate data, const char* caixa, const char* nf) {
    db().exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA, PEDV_CAIXA, PEDV_NF, PEDV_STATUS, PEDV_CLIENTE, "
        "PEDV_REPRESENTANTE) VALUES ('01', :N, :D, :C, :F, 'F', '000001', '0001')",
        {{"N", numero}, {"D", data}, {"C", caixa}, {"F", nf}});
  }
  void item(const char* numero, int seq, const char* produto, double qtde, double unit) {
    db().exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
        "PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_BAIXADO) VALUES ('01', :N, :P, :S, :Q, :U, :T, :Q)",
        {{"N", numero}, {"P", produto}, {"S", seq}, {"Q", qtde}, {"U", unit}, {"T", qtde * unit}});
  }
  void direito(const char* codigo) {
    db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  int conta(const QString& sql) {
    const auto r = db().selectFirst("COUNT(*) AS N", sql);
    return r ? r->value("N").toInt() : -1;
  }
  QString status(const char* numero) {
    const auto r =
        db().selectFirst("PEDV_STATUS", "FROM PEDIVE WHERE PEDV_EMPRESA = '01' AND PEDV_NUMERO = :N", {{"N", numero}});
    return r ? asText(r->value("PEDV_STATUS")) : QString();
  }
  QStringList auditoria() {
    QStringList l;
    for (const Row& r : db().select("SELECT LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO"))
      l << asText(r.value("LOG_OBSERVACAO"));
    return l;
  }
  // The sale form prints on the emulated Bematech printer; returns the printer.
  vd::devices::FiscalPrinterCore& impressora() {
    auto& e = v.venda->estacao();
    e.ModeloImpressora = "BEMATECH";
    e.ImpressoraConectada = true;
    e.ImpressoraMFD = true;
    e.NumeroFabricacao = "EMU000000000001";
    return dynamic_cast<vd::devices::EmulatedBematech&>(*v.venda->devices.bematech).core();
  }
  // A closed coupon of one item, as an earlier sale left it on the printer; its COO.
  static int cupomFechado(vd::devices::FiscalPrinterCore& ecf, double valor) {
    using vd::devices::FiscalAnswer;
    const auto reais = vd::Currency::fromDouble(valor);
    EXPECT_EQ(ecf.openCoupon(), FiscalAnswer::Ok);
    EXPECT_EQ(ecf.sellItem({"0000001", "ARROZ", "FF", "UN", 1000, reais, {}, {}}), FiscalAnswer::Ok);
    EXPECT_EQ(ecf.startClosing({}, {}), FiscalAnswer::Ok);
    EXPECT_EQ(ecf.pay("Dinheiro", reais), FiscalAnswer::Ok);
    EXPECT_EQ(ecf.finishClosing({}), FiscalAnswer::Ok);
    return ecf.coupon().coo;
  }
  static int linhaDe(TFCons_PedidoB& d, const QString& numero) {
    for (int i = 0; i < d.pedidos().size(); ++i)
      if (asText(d.pedidos()[i].value("PEDV_NUMERO")) == numero) return i;
    return -1;
  }
};

struct ListaPedidos : ::testing::Test, Pedidos {};

TEST_F(ListaPedidos, ListsThisRegistersFiscalOrdersOfTheSaleDateAndTheDayBefore) {
  TFCons_PedidoB d(*v.venda);
  QStringList numeros;
  for (const Row& p : d.pedidos()) numeros << asText(p.value("PEDV_NUMERO"));
  EXPECT_EQ(numeros, (QStringList{"000099", "000100"}));
  EXPECT_EQ(d.linhaAtual(), 1);  // the last order
  EXPECT_EQ(d.DBGrid1->item(1, 7)->text(), "Finalizado");
  EXPECT_EQ(d.DBGrid1->item(1, 8)->text(), "61,80");
  EXPECT_EQ(d.DBGrid2->rowCount(), 2);
  EXPECT_EQ(d.DBGrid2->item(0, 1)->text(), "Arroz tipo 1 5kg");
}

TEST_F(ListaPedidos, StatusChangesNeedTheirRightAndWriteTheirAuditRow) {
  TFCons_PedidoB d(*v.venda);
  direito("4.19.02.023");
  direito("4.19.02.024");
  d.defineLinhaAtual(linhaDe(d, "000099"));
  d.SemImpresso1Click();
  EXPECT_EQ(status("000099"), "I");
  d.FinalizadoOK1Click();
  EXPECT_EQ(status("000099"), "F");
  EXPECT_EQ(auditoria(), (QStringList{"Alteração do status do pedido para Sem Impressão",
                                      "Alteração do status do pedido para Finalizado"}));
  EXPECT_EQ(status("000100"), "F");  // the other order is untouched
}

TEST_F(ListaPedidos, CancellationFromTheListUndoesTheOrderInOneGoAndIsNotRepeated) {
  direito("4.19.02.022");
  dialogos().setShowing(false);
  dialogos()
      .expect(kTitulo, std::nullopt)
      .act([](QDialog& dlg) {
        auto& d = static_cast<TFCons_PedidoB&>(dlg);
        d.defineLinhaAtual(linhaDe(d, "000100"));
      })
      .press("Cancelamento")
      // The list stays open after the cancellation; it is left by "&Sair".
      .check([](QDialog& dlg) { EXPECT_EQ(dlg.result(), vd::mrNone); })
      .press("&Sair");
  pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
           QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?"), true);
  v.venda->AbreTela("TFCons_PedidoB");
  dialogos().verifyDone();
  EXPECT_EQ(status("000100"), "C");
  EXPECT_EQ(conta("FROM PEDIVEV WHERE PEDVV_EMPRESA = '01' AND PEDVV_NUMEROPED = '000100'"), 0);
  EXPECT_EQ(conta("FROM TRANSACAO WHERE TRA_EMPRESA = '01' AND TRA_ORIGEM = 'OB'"), 2);
  EXPECT_EQ(conta("FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000100' AND PEDVI_BAIXADO = 0"), 2);
  EXPECT_TRUE(auditoria().contains("Alteração do status do pedido para Cancelado"));
  EXPECT_EQ(status("000099"), "F");

  // A cancelled order is not cancelled again: its stock would come back twice.
  TFCons_PedidoB d(*v.venda);
  d.defineLinhaAtual(linhaDe(d, "000100"));
  EXPECT_EQ(d.DBGrid1->item(d.linhaAtual(), 7)->text(), "Cancelado");
  pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
           QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?"), true);
  aviso(dialogos(), "O pedido 000100 já está cancelado.");
  d.EmFinalizao1Click();
  dialogos().verifyDone();
  EXPECT_EQ(conta("FROM TRANSACAO WHERE TRA_EMPRESA = '01' AND TRA_ORIGEM = 'OB'"), 2);

  // No: nothing changes.
  d.defineLinhaAtual(linhaDe(d, "000099"));
  pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
           QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?"), false);
  d.EmFinalizao1Click();
  EXPECT_EQ(status("000099"), "F");
}

TEST_F(ListaPedidos, AnIssuedNfceIsNotCancelledFromTheListAndGeneratingOneChecksItsRight) {
  direito("4.19.02.022");
  direito("4.19.02.025");
  v.venda->estacao().ModeloImpressora = "NFC-e";
  db().exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = '000321' WHERE PEDV_NUMERO = '000100'");
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE) VALUES ('01', '000321', 'NC', "
      "'000100', 'T')");
  TFCons_PedidoB d(*v.venda);
  ASSERT_EQ(d.pedidos().size(), 1);  // only the order with an NFC-e
  EXPECT_EQ(d.DBGrid1->item(0, 7)->text(), "Em Digitação");
  EXPECT_FALSE(d.BitBtn2->isEnabled());
  pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
           QStringLiteral("Você tem certeza de que deseja cancelar esta NFC-e ?"), true);
  aviso(dialogos(),
        "O cancelamento de NFC-e ainda não está disponível nesta versão; o pedido 000100 não foi cancelado.");
  d.EmFinalizao1Click();
  EXPECT_EQ(status("000100"), "F");
  EXPECT_EQ(conta("FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000100'"), 1);
  aviso(dialogos(), "A emissão de NFC-e ainda não está disponível nesta versão.");
  d.BitBtn5Click();
  dialogos().verifyDone();
}

// The order's coupon leaves the fiscal printer with the order: only the printer's last document can still be
// cancelled there, so an order whose coupon is an earlier one, or a printer that refuses, leaves every row as
// it was.
TEST(ListaPedidosImpressora, CancellingAnOrderCancelsItsCouponOnTheFiscalPrinterOrNothing) {
  struct Caso {
    const char* nome;
    bool outroCupomDepois;  // the printer printed another coupon after the order's
    bool impressoraRecusa;
    bool cancela;
  };
  const Caso casos[] = {
      {"the order's coupon is the printer's last", false, false, true},
      {"another coupon was printed after it", true, false, false},
      {"the printer refuses the cancel", false, true, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Pedidos f;
    f.direito("4.19.02.022");
    auto& ecf = f.impressora();
    const int coo = Pedidos::cupomFechado(ecf, 61.80);
    f.db().exec("UPDATE PEDIVE SET PEDV_COO = :C WHERE PEDV_NUMERO = '000100'",
                {{"C", QStringLiteral("%1").arg(coo, 6, 10, QChar('0'))}});
    if (k.outroCupomDepois) Pedidos::cupomFechado(ecf, 5.00);
    TFCons_PedidoB d(*f.v.venda);
    d.defineLinhaAtual(Pedidos::linhaDe(d, "000100"));
    pergunta(f.dialogos(), ::funcoes::kTituloVendaBalcao,
             QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?"), true);
    if (k.outroCupomDepois)
      aviso(f.dialogos(), QStringLiteral("O cupom fiscal COO %1 do pedido 000100 não é o último da impressora fiscal e "
                                         "não pode mais ser cancelado nela; o pedido não foi cancelado.")
                              .arg(coo, 6, 10, QChar('0')));
    if (k.impressoraRecusa) {
      f.dialogos().expect(std::nullopt, std::nullopt).answer(vd::MsgDlgBtn::OK);  // the maker's message
      // The COO is read, then the cancel is refused.
      ecf.setFaults({2, 0, false});
    }
    vd::runGuarded([&] { d.EmFinalizao1Click(); });  // as the button runs it
    f.dialogos().verifyDone();
    EXPECT_EQ(f.status("000100"), k.cancela ? "C" : "F");
    EXPECT_EQ(f.conta("FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000100'"), k.cancela ? 0 : 1);
    EXPECT_EQ(f.conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'OB'"), k.cancela ? 2 : 0);
    EXPECT_EQ(f.auditoria().contains("Alteração do status do pedido para Cancelado"), k.cancela);
    // The order's coupon goes only when the order does; a later coupon is left alone.
    EXPECT_EQ(ecf.coupon().cancelled, k.cancela);
  }
}

// A cancelled order keeps its state: putting it back "Em Venda", "Sem Impressão" or "Finalizado" would count a
// sale whose stock and payments were already given back.
TEST_F(ListaPedidos, ACancelledOrdersStatusIsNotChangedAgain) {
  direito("4.19.02.021");
  direito("4.19.02.023");
  direito("4.19.02.024");
  db().exec("UPDATE PEDIVE SET PEDV_STATUS = 'C' WHERE PEDV_NUMERO = '000100'");
  TFCons_PedidoB d(*v.venda);
  const std::function<void()> acoes[] = {[&] { d.EmVenda1Click(); }, [&] { d.SemImpresso1Click(); },
                                         [&] { d.FinalizadoOK1Click(); }};
  for (const auto& acao : acoes) {
    d.defineLinhaAtual(linhaDe(d, "000100"));
    aviso(dialogos(), "O pedido 000100 está cancelado e seu status não pode ser alterado.");
    acao();
    dialogos().verifyDone();
    EXPECT_EQ(status("000100"), "C");
  }
  EXPECT_TRUE(auditoria().isEmpty());
}

// In SAT mode an order without a CF-e loses its unsent SAT document in the cancellation's own transaction: a
// cancellation that fails keeps the document.
TEST_F(ListaPedidos, ASatOrdersUnsentDocumentGoesOnlyWithItsCancellation) {
  direito("4.19.02.022");
  v.venda->estacao().ModeloImpressora = "SAT";
  v.venda->estacao().ImpressoraConectada = true;  // a fiscal sale
  db().exec("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO) VALUES ('01', '000500', 'SA', '000100')");
  const auto sat = [&] { return conta("FROM NFISCAL WHERE NF_PEDIDO = '000100' AND NF_TIPO = 'SA'"); };
  struct Caso {
    const char* nome;
    bool falha;
  };
  for (const Caso& k : {Caso{"the order's rows fail", true}, Caso{"the order is cancelled", false}}) {
    SCOPED_TRACE(k.nome);
    v.venda->cancelaPedido = [&](const QString& pedido) {
      if (k.falha) throw std::runtime_error("falha de gravação");
      GravacaoRiziza().CancelaPedido(*v.venda, pedido);
    };
    TFCons_PedidoB d(*v.venda);
    ASSERT_EQ(d.pedidos().size(), 1);
    pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
             QStringLiteral("Você tem certeza de que deseja cancelar este CFe SAT ?"), true);
    if (k.falha)
      EXPECT_THROW(d.EmFinalizao1Click(), std::runtime_error);
    else
      d.EmFinalizao1Click();
    dialogos().verifyDone();
    EXPECT_EQ(sat(), k.falha ? 1 : 0);
    EXPECT_EQ(status("000100"), k.falha ? "F" : "C");
  }
}

// The list hands an order back to the sale screen to go on with it: by a double click on it, or by "&Sair" on it.
// A finished order is never handed back; a cancelled one neither, by either way.
TEST_F(ListaPedidos, AnOrderIsHandedBackToTheSaleByDoubleClickOrByLeavingAsItsStatusAllows) {
  struct Caso {
    const char* nome;
    const char* status;
    bool duploClique;
    bool reabre;
    bool fecha;
  };
  const Caso casos[] = {
      {"double click on an order in sale", "V", true, true, true},
      {"double click on a finished order", "F", true, false, true},
      {"double click on a cancelled order", "C", true, false, false},
      {"leaving on an order without print", "I", false, true, true},
      {"leaving on a finished order", "F", false, false, true},
      {"leaving on a cancelled order", "C", false, false, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    db().exec("UPDATE PEDIVE SET PEDV_STATUS = :S, PEDV_CLIENTE = '000002' WHERE PEDV_NUMERO = '000100'",
              {{"S", k.status}});
    TFVendaRiziza& venda = *v.venda;
    venda.sale.NumeroPedido.clear();
    venda.sale.RecuperaPedido = false;
    venda.VPedv_Cliente->setText("000001");
    venda.DefineModoFiscal(false);
    venda.TrataCabecalho(k.reabre ? "CLIENTE" : "PRODUTO");
    TFCons_PedidoB d(venda);
    d.show();
    d.defineLinhaAtual(linhaDe(d, "000100"));
    if (k.duploClique) {
      if (QString(k.status) == "C") aviso(dialogos(), "O pedido 000100 está cancelado e não pode ser reaberto.");
      const QRect linha = d.DBGrid1->visualItemRect(d.DBGrid1->item(d.linhaAtual(), 0));
      QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, linha.center());
    } else {
      d.Sair->click();
    }
    dialogos().verifyDone();
    EXPECT_EQ(d.result() == vd::mrOk, k.fecha);
    EXPECT_EQ(venda.sale.NumeroPedido, k.reabre ? "000100" : "");
    EXPECT_EQ(venda.sale.RecuperaPedido, k.reabre);
    EXPECT_EQ(venda.VPedv_Cliente->text(), k.reabre ? "000002" : "000001");
    if (k.reabre) {
      EXPECT_TRUE(venda.estacao().ImpressoraConectada);  // a fiscal order makes the sale fiscal
    }
    if (!k.duploClique) {
      EXPECT_EQ(venda.LbClienteProd->text(), k.reabre ? "Produto" : "Cliente");
    }
  }
}

// In quote mode a double click takes the order as the quote to recover and the order itself is left alone.
TEST_F(ListaPedidos, InQuoteModeADoubleClickRecoversTheQuoteOnly) {
  v.venda->GroupBox2->setTitle("Venda com Orçamento");
  db().exec("UPDATE PEDIVE SET PEDV_STATUS = 'V', PEDV_CLIENTE = '000002' WHERE PEDV_NUMERO = '000100'");
  v.venda->sale.NumeroPedido.clear();
  TFCons_PedidoB d(*v.venda);
  EXPECT_FALSE(d.BitBtn2->isEnabled());
  d.defineLinhaAtual(linhaDe(d, "000100"));
  d.DBGrid1DblClick();
  EXPECT_EQ(v.venda->sale.PedidoRetomado, "000100");
  EXPECT_TRUE(v.venda->sale.OrcamentoConsultado);
  EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000002");
  EXPECT_TRUE(v.venda->sale.NumeroPedido.isEmpty());
  EXPECT_EQ(status("000100"), "V");
}

// A quote of customer 000002 chosen from the list in quote mode, then the operator's Enter in the customer
// field. Its rows: arroz 2 x 20,00 (stored below today's price), queijo 1,5 x 12,00 and a row cancelled on
// the printer.
struct OrcamentoDaLista : ListaPedidos {
  void escolheEConfirma(const char* barraQueijo) {
    v.venda->DefineModoFiscal(false);
    v.venda->GroupBox2->setTitle("Venda com Orçamento");
    v.inst.parametro("4.18.103", "Não");  // the register checks are not what this is about
    db().exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000002', 'MARIA SILVA')");
    db().exec("UPDATE PEDIVE SET PEDV_STATUS = 'V', PEDV_CLIENTE = '000002' WHERE PEDV_NUMERO = '000100'");
    db().exec(
        "UPDATE PEDIVEI SET PEDVI_CODIGOBARRA = '7891000100103', PEDVI_VALORTOTAL = 40 WHERE PEDVI_SEQUENCIA = 1");
    db().exec("UPDATE PEDIVEI SET PEDVI_CODIGOBARRA = :B WHERE PEDVI_SEQUENCIA = 2", {{"B", barraQueijo}});
    item("000100", 3, "0000001", 1, 21.90);
    db().exec("UPDATE PEDIVEI SET PEDVI_CANCELADOIF = 'True' WHERE PEDVI_SEQUENCIA = 3");
    v.venda->sale.NumeroPedido.clear();
    v.venda->VPedv_Cliente->setText("000001");
    v.venda->TrataCabecalho("CLIENTE");  // the list is opened from the customer field (F5)
    v.venda->VPedv_Cliente->setFocus();
    direito("4.19.02.021");
    {
      TFCons_PedidoB d(*v.venda);
      d.defineLinhaAtual(linhaDe(d, "000100"));
      d.EmVenda1Click();
    }
    EXPECT_EQ(v.venda->sale.PedidoRetomado, "000100");
    v.venda->VPedv_ClienteExit();
    QApplication::processEvents();
  }
  std::vector<Row> itensDe(const QString& pedido) {
    return db().select(
        "SELECT PEDVI_PRODUTO, PEDVI_QTDE, PEDVI_VALORUNIT FROM PEDIVEI WHERE PEDVI_NUMEROPED = :N ORDER BY "
        "PEDVI_SEQUENCIA",
        {{"N", pedido}});
  }
};

// Each live row is sold at its stored price under the quote's customer, and the quote is gone afterwards.
// Sold once: a later entry of the product field sells nothing more.
TEST_F(OrcamentoDaLista, IsSoldWhenTheProductFieldIsEntered) {
  escolheEConfirma("7890000000017");
  dialogos().verifyDone();
  const QString novo = v.venda->sale.NumeroPedido;
  ASSERT_FALSE(novo.isEmpty());
  ASSERT_NE(novo, "000100");
  const auto itens = itensDe(novo);
  ASSERT_EQ(itens.size(), 2u);  // the row cancelled on the printer is not sold again
  EXPECT_EQ(asText(itens[0].value("PEDVI_PRODUTO")), "0000001");
  EXPECT_DOUBLE_EQ(itens[0].value("PEDVI_QTDE").toDouble(), 2);
  EXPECT_DOUBLE_EQ(itens[0].value("PEDVI_VALORUNIT").toDouble(), 20.00);  // 40 / 2, not today's price
  EXPECT_EQ(asText(itens[1].value("PEDVI_PRODUTO")), "0000013");
  EXPECT_DOUBLE_EQ(itens[1].value("PEDVI_QTDE").toDouble(), 1.5);
  EXPECT_EQ(conta("FROM PEDIVE WHERE PEDV_CLIENTE = '000002' AND PEDV_NUMERO = '" + novo + "'"), 1);
  EXPECT_EQ(conta("FROM PEDIVE WHERE PEDV_NUMERO = '000100'"), 0);
  EXPECT_EQ(conta("FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000100'"), 0);
  EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000002");  // the payments go to the customer of the header
  EXPECT_EQ(v.venda->GroupBox2->title(), "&Produtos (ALT+P)");
  EXPECT_TRUE(v.venda->sale.PedidoRetomado.isEmpty());

  v.venda->VPedvi_ProdutoEnter();
  EXPECT_EQ(itensDe(novo).size(), 2u);
}

// A row whose bar code is no longer registered refuses the quote before any item is sold; the quote stays
// whole, and entering the product field again does not bring it back.
TEST_F(OrcamentoDaLista, ARowNoLongerRegisteredRefusesTheWholeQuote) {
  mensagem(dialogos(), "Produto não Cadastrado");
  escolheEConfirma("7899999999999");
  dialogos().verifyDone();
  EXPECT_EQ(conta("FROM PEDIVEI WHERE PEDVI_NUMEROPED <> '000100'"), 0);
  EXPECT_EQ(itensDe("000100").size(), 3u);
  EXPECT_EQ(status("000100"), "V");
  EXPECT_TRUE(v.venda->sale.PedidoRetomado.isEmpty());
  EXPECT_EQ(v.venda->GroupBox2->title(), "&Produtos (ALT+P)");
  v.venda->VPedvi_ProdutoEnter();
  EXPECT_EQ(conta("FROM PEDIVEI WHERE PEDVI_NUMEROPED <> '000100'"), 0);
}

}  // namespace
}  // namespace riziza::teste
