// The sales-order list on embedded Firebird: which orders it lists, status changes with their audit rows, and
// the cancellation from the list with every row it undoes, its status guard and its rights.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/devices/bematech.h"
#include "platform/ui/guard.h"
#include "riziza/adicionaisnf.h"
#include "riziza/conspedidob.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"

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
  // The items' stock comes back through their triggers on Firebird (one row each), with no row of its own.
  const int avisos = conta("FROM TRANSACAO WHERE TRA_EMPRESA = '01' AND TRA_ORIGEM = 'PE'");
  v.venda->AbreTela("TFCons_PedidoB");
  dialogos().verifyDone();
  EXPECT_EQ(status("000100"), "C");
  EXPECT_EQ(conta("FROM PEDIVEV WHERE PEDVV_EMPRESA = '01' AND PEDVV_NUMEROPED = '000100'"), 0);
  EXPECT_EQ(conta("FROM TRANSACAO WHERE TRA_EMPRESA = '01' AND TRA_ORIGEM = 'PE'"), avisos + 2);
  EXPECT_EQ(conta("FROM TRANSACAO WHERE TRA_EMPRESA = '01' AND TRA_ORIGEM = 'OB'"), 0);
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
  EXPECT_EQ(conta("FROM TRANSACAO WHERE TRA_EMPRESA = '01' AND TRA_ORIGEM = 'PE'"), avisos + 2);

  // No: nothing changes.
  d.defineLinhaAtual(linhaDe(d, "000099"));
  pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
           QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?"), false);
  d.EmFinalizao1Click();
  EXPECT_EQ(status("000099"), "F");
}

// An off-line point of sale (4.18.405) is told after a cancellation that the server did not get it; the
// cancellation itself stands.
TEST_F(ListaPedidos, ACancellationOnAnOfflinePointOfSaleLeavesTheOrdersUnloadFile) {
  direito("4.19.02.022");
  v.inst.parametro("4.18.405", "Sim");
  TFCons_PedidoB d(*v.venda);
  d.defineLinhaAtual(linhaDe(d, "000100"));
  pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
           QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?"), true);
  d.EmFinalizao1Click();
  dialogos().verifyDone();
  EXPECT_EQ(status("000100"), "C");
  // Without a load-file folder the order's file waits beside the program.
  EXPECT_EQ(QDir(v.inst.arquivo("DescargaPDV")).entryList(QDir::Files), QStringList{"0310100000.001"});
}

// In NFC-e mode the order's NFC-e goes with the order while the tax authority has not authorised it; an
// authorised one is cancelled where it was issued and the order stays whole.
TEST(ListaPedidosNfce, AnOrdersNfceIsReleasedWithItsCancellationUnlessAlreadyAuthorised) {
  struct Caso {
    const char* nome;
    const char* status;
    const char* protocolo;
    bool cancela;
    const char* tipoEmpresa = "NC";  // the company's NFC-e type
  };
  const Caso casos[] = {
      {"in typing", "T", "", true},
      {"signed, not sent", "A", "", true},
      {"printed without a protocol", "I", "", true},
      {"authorised", "I", "135260000123456", false},
      {"cancelled at the tax authority", "C", "135260000123456", false},
      {"authorised, the company without a type", "I", "135260000123456", false, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Pedidos f;
    f.direito("4.19.02.022");
    f.v.venda->estacao().ModeloImpressora = "NFC-e";
    f.v.inst.parametro("4.18.270", "Não");
    f.db().exec("UPDATE EMPRESA SET EMP_TIPONFCE = :T WHERE EMP_CODIGO = '01'", {{"T", k.tipoEmpresa}});
    f.db().exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUS, NF_STATUSNFE, NF_PROTOCOLOENVIO) "
        "VALUES ('01', '000321', 'NC', '000100', 'I', :S, :P)",
        {{"S", k.status}, {"P", k.protocolo}});
    TFCons_PedidoB d(*f.v.venda);
    ASSERT_EQ(d.pedidos().size(), 1);  // only the order with an NFC-e
    pergunta(f.dialogos(), ::funcoes::kTituloVendaBalcao,
             QStringLiteral("Você tem certeza de que deseja cancelar esta NFC-e ?"), true);
    if (!k.cancela)
      mensagem(f.dialogos(),
               "Atenção!\rPedido de Venda vinculado a uma NFC-e já autorizada pelo SEFAZ\r\nPara efetuar o "
               "cancelamento desse pedido entre em: [F8] Operações--> Gerenciar NFC-e.\r\nLocalize a NFC-e desejada "
               "e efetue o cancelamento.");
    const int avisos = f.conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'PE'");
    vd::runGuarded([&] { d.EmFinalizao1Click(); });  // as the button runs it
    f.dialogos().verifyDone();
    EXPECT_EQ(f.status("000100"), k.cancela ? "C" : "F");
    EXPECT_EQ(f.conta("FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000100'"), k.cancela ? 0 : 1);
    EXPECT_EQ(f.conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'PE'"), avisos + (k.cancela ? 2 : 0));
    EXPECT_EQ(f.conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'OB'"), 0);
    const auto nf = f.db().selectFirst("NF_STATUS, NF_STATUSNFE", "FROM NFISCAL WHERE NF_NUMERO = '000321'");
    ASSERT_TRUE(nf);
    EXPECT_EQ(asText(nf->value("NF_STATUS")), k.cancela ? "C" : "I");
    EXPECT_EQ(asText(nf->value("NF_STATUSNFE")), k.cancela ? "C" : k.status);
  }
}

TEST_F(ListaPedidos, GeneratingAnNfceChecksItsRight) {
  v.venda->estacao().ModeloImpressora = "NFC-e";
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE) VALUES ('01', '000321', 'CE', "
      "'000100', 'T')");
  TFCons_PedidoB d(*v.venda);
  ASSERT_EQ(d.pedidos().size(), 1);
  EXPECT_EQ(d.DBGrid1->item(0, 7)->text(), "Em Digitação");
  EXPECT_TRUE(d.BitBtn5->isEnabled());
  EXPECT_FALSE(d.BitBtn6->isVisibleTo(&d));
  ::funcoes::DefineDialogoSupervisor([](const QString&, const QString&) { return ::funcoes::Liberacao{}; });
  mensagem(dialogos(),
           "Usuário sem permissão para emitir Nota Fiscal do pedido - (4.19.02.025 - Permitir emitir Nota "
           "Fiscal para o Pedido)");
  EXPECT_THROW(d.BitBtn5Click(), vd::SilentAbort);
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
    const int avisos = f.conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'PE'");
    vd::runGuarded([&] { d.EmFinalizao1Click(); });  // as the button runs it
    f.dialogos().verifyDone();
    EXPECT_EQ(f.status("000100"), k.cancela ? "C" : "F");
    EXPECT_EQ(f.conta("FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000100'"), k.cancela ? 0 : 1);
    EXPECT_EQ(f.conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'PE'"), avisos + (k.cancela ? 2 : 0));
    EXPECT_EQ(f.conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'OB'"), 0);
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

// With the mini keyboard on: its arrows move the list on the order grid and the focus between the status
// buttons as the buttons stand (in NFC-e mode on to "Gerar NFC-e"), its exit key leaves by "&Sair"; Enter
// never presses a button.
TEST_F(ListaPedidos, TheMiniKeyboardMovesTheListAndTheButtonsAndLeaves) {
  v.venda->estacao().MiniTeclado = true;
  v.venda->mini.TeclaSetaEsquerda = "4";
  v.venda->mini.TeclaSetaDireita = "6";
  v.venda->mini.TeclaSairSistema = "q";
  v.inst.ajusta("UPDATE INF_CLIENTE SET MUDARCAMPO = 'True'");
  TFCons_PedidoB d(*v.venda);
  d.show();
  QApplication::setActiveWindow(&d);  // the list is the active window, as when shown modally
  d.DBGrid1->setFocus();
  ASSERT_EQ(d.linhaAtual(), 1);
  QTest::keyClick(d.DBGrid1, Qt::Key_4);
  EXPECT_EQ(d.linhaAtual(), 0);
  QTest::keyClick(d.DBGrid1, Qt::Key_4);  // already on the first order
  EXPECT_EQ(d.linhaAtual(), 0);
  QTest::keyClick(d.DBGrid1, Qt::Key_6);
  EXPECT_EQ(d.linhaAtual(), 1);
  struct Passo {
    QPushButton* de;
    Qt::Key tecla;
    QPushButton* para;
  };
  // Fiscal printer mode: "Finalizado (OK)" is the end of the row both ways.
  const Passo passos[] = {{d.BitBtn1, Qt::Key_6, d.BitBtn2}, {d.BitBtn2, Qt::Key_4, d.BitBtn1},
                          {d.BitBtn3, Qt::Key_6, d.BitBtn4}, {d.BitBtn4, Qt::Key_6, d.BitBtn4},
                          {d.BitBtn4, Qt::Key_4, d.BitBtn4}, {d.Sair, Qt::Key_4, d.BitBtn4}};
  for (const Passo& p : passos) {
    p.de->setFocus();
    QTest::keyClick(p.de, p.tecla);
    EXPECT_EQ(d.focusWidget(), p.para) << p.de->objectName().toStdString();
  }
  d.BitBtn3->setFocus();
  QTest::keyClick(d.BitBtn3, Qt::Key_Return);  // no status is changed by Enter
  dialogos().verifyDone();
  EXPECT_EQ(status("000100"), "F");
  QTest::keyClick(d.BitBtn3, Qt::Key_Q);
  EXPECT_EQ(d.result(), vd::mrOk);  // left as "&Sair" leaves
  EXPECT_EQ(v.venda->LbClienteProd->text(), "Cliente");

  v.venda->estacao().ModeloImpressora = "NFC-e";
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE) VALUES ('01', '000321', 'CE', "
      "'000100', 'T')");
  TFCons_PedidoB n(*v.venda);
  n.show();
  QApplication::setActiveWindow(&n);
  n.BitBtn5->setFocus();
  QTest::keyClick(n.BitBtn5, Qt::Key_6);
  EXPECT_EQ(n.focusWidget(), n.Sair);
}

// Opened by the cash closing: the company's NFC-e still in typing of the sale date and the day before, whichever
// register sold them; left by "&Cancelar".
TEST_F(ListaPedidos, TheCashClosingListsTheNfceStillInTyping) {
  v.venda->estacao().ModeloImpressora = "NFC-e";
  v.inst.parametro("4.18.270", "Não");
  db().exec("UPDATE EMPRESA SET EMP_TIPONFCE = 'NC' WHERE EMP_CODIGO = '01'");
  const struct {
    const char *pedido, *numero, *status;
    QDate emissao;
  } notas[] = {
      {"000100", "000321", "T", QDate(2026, 3, 10)},
      {"000101", "000322", "T", QDate(2026, 3, 9)},  // another register's
      {"000099", "000320", "I", QDate(2026, 3, 9)},  // authorised
      {"000098", "000319", "T", QDate(2026, 3, 8)},  // two days before
  };
  for (const auto& n : notas)
    db().exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE, NF_EMISSAO) VALUES ('01', :N, "
        "'NC', :P, :S, :E)",
        {{"N", n.numero}, {"P", n.pedido}, {"S", n.status}, {"E", n.emissao}});
  v.venda->sale.ChamadorConsultaPedido = "FMovimentoCaixaRiziza";
  TFCons_PedidoB d(*v.venda);
  QStringList numeros;
  for (const Row& p : d.pedidos()) numeros << asText(p.value("PEDV_NUMERO"));
  EXPECT_EQ(numeros, (QStringList{"000100", "000101"}));
  EXPECT_TRUE(d.BCancelar->isVisibleTo(&d));
  EXPECT_FALSE(d.Sair->isVisibleTo(&d));
  for (QPushButton* b : {d.BitBtn1, d.BitBtn2, d.BitBtn3, d.BitBtn4}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(d.BitBtn5->isEnabled());
  EXPECT_EQ(d.DBGrid1->item(d.linhaAtual(), 7)->text(), "Em Digitação");
  d.BCancelar->click();
  EXPECT_EQ(d.result(), vd::mrOk);

  // From the sale screen the same day lists only this register's orders.
  v.venda->sale.ChamadorConsultaPedido = "FCons_PedidoB";
  TFCons_PedidoB doCaixa(*v.venda);
  numeros.clear();
  for (const Row& p : doCaixa.pedidos()) numeros << asText(p.value("PEDV_NUMERO"));
  EXPECT_EQ(numeros, (QStringList{"000099", "000100"}));
  EXPECT_FALSE(doCaixa.BCancelar->isVisibleTo(&doCaixa));
}

// A SAT workstation's list: order 000100 finished with its CF-e still to send, the SAT package of the
// installation answering as the test says and noting each call.
struct ListaSat : ListaPedidos {
  QString log;
  int gavetas = 0;
  void SetUp() override {
    v.venda->estacao().ModeloImpressora = "SAT";
    v.venda->estacao().ImpressoraConectada = true;  // a fiscal sale
    db().exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO) VALUES ('01', '000500', 'SA', '000100')");
    QFile::remove(v.inst.arquivo(::funcoes::kPacoteSat));
    ASSERT_TRUE(QFile::copy(VD_STUB_SAT, v.inst.arquivo(::funcoes::kPacoteSat)));
    log = v.inst.arquivo("sat.log");
    qputenv("VD_STUB_LOG", QFile::encodeName(log));
    responde(true);
    for (const char* gaveta : {"GavetaPosPrinter", "GavetaImpressora"})
      v.venda->telas.registra(gaveta, [this] { ++gavetas; });
    direito("4.19.02.019");  // the drawer
  }
  void TearDown() override {
    qunsetenv("VD_STUB_LOG");
    qunsetenv("VD_STUB_MODO");
  }
  static void responde(bool ok) { qputenv("VD_STUB_MODO", ok ? "true" : "false"); }
  // The operations asked of the SAT package, in order.
  QStringList operacoes() const {
    QFile f(log);
    QStringList ops;
    if (!f.open(QIODevice::ReadOnly)) return ops;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
      ops << l.section(u'|', 2, 2) + u':' + l.section(u'|', 7, 7);
    QFile::remove(log);
    return ops;
  }
  void cfeEmitido() { db().exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = '000500' WHERE PEDV_NUMERO = '000100'"); }
};

// "Finalizar CF-e" sends a CF-e still pending; once the SAT took it the drawer opens and the list shows the
// order again. "Reimprimir CF-e" on one already out only prints it. The CF-e right has no supervisor.
TEST_F(ListaSat, TheCfeButtonSendsOrReprintsThroughTheSat) {
  struct Caso {
    const char* nome;
    bool emitido;
    bool satAceita;
    const char* legenda;
    QStringList operacoes;
    int gavetas;
  };
  const Caso casos[] = {
      {"pending, sent", false, true, "Finalizar CF-e", {"000100:G"}, 1},
      {"pending, the SAT refuses", false, false, "Finalizar CF-e", {"000100:G"}, 0},
      {"already out", true, true, "Reimprimir CF-e", {"000100:I"}, 0},
  };
  direito("4.19.02.030");
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    if (k.emitido) cfeEmitido();
    responde(k.satAceita);
    gavetas = 0;
    TFCons_PedidoB d(*v.venda);
    ASSERT_EQ(d.pedidos().size(), 1);
    EXPECT_TRUE(d.BitBtn6->isVisibleTo(&d));
    EXPECT_FALSE(d.BitBtn5->isEnabled());
    EXPECT_TRUE(d.BitBtn6->isEnabled());
    EXPECT_EQ(d.BitBtn6->text(), k.legenda);
    d.BitBtn6->click();
    dialogos().verifyDone();
    EXPECT_EQ(operacoes(), k.operacoes);
    EXPECT_EQ(gavetas, k.gavetas);
    EXPECT_EQ(status("000100"), "F");
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
  db().exec("DELETE FROM LOG WHERE LOG_NIVEL = '4.19.02.030'");
  TFCons_PedidoB d(*v.venda);
  aviso(dialogos(), "Operação Bloqueada.");
  d.BitBtn6->click();
  dialogos().verifyDone();
  EXPECT_TRUE(operacoes().isEmpty());
}

// An order whose CF-e is out is cancelled only when the SAT cancels its CF-e: a refusal, or a workstation not
// selling on the SAT, leaves the order whole.
TEST_F(ListaSat, AnOrderWithItsCfeIsCancelledOnlyWithItsCfe) {
  direito("4.19.02.022");
  cfeEmitido();
  struct Caso {
    const char* nome;
    bool satEmUso;
    bool satAceita;
    QStringList operacoes;
    bool cancela;
  };
  const Caso casos[] = {
      {"the SAT refuses", true, false, {"000100:C"}, false},
      {"the SAT is not in use", false, true, {}, false},
      {"the SAT cancels", true, true, {"000100:C"}, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    v.venda->estacao().ImpressoraConectada = k.satEmUso;
    responde(k.satAceita);
    TFCons_PedidoB d(*v.venda);
    ASSERT_EQ(d.pedidos().size(), 1);
    EXPECT_TRUE(d.BitBtn2->isEnabled());
    pergunta(dialogos(), ::funcoes::kTituloVendaBalcao,
             QStringLiteral("Você tem certeza de que deseja cancelar este CFe SAT ?"), true);
    if (!k.satEmUso)
      aviso(dialogos(), "O CF-e do pedido 000100 só pode ser cancelado com o SAT em uso; o pedido não foi cancelado.");
    const int avisos = conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'PE'");
    d.BitBtn2->click();
    dialogos().verifyDone();
    EXPECT_EQ(operacoes(), k.operacoes);
    EXPECT_EQ(status("000100"), k.cancela ? "C" : "F");
    EXPECT_EQ(conta("FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000100'"), k.cancela ? 0 : 1);
    EXPECT_EQ(conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'PE'"), avisos + (k.cancela ? 2 : 0));
    EXPECT_EQ(conta("FROM TRANSACAO WHERE TRA_ORIGEM = 'OB'"), 0);
    // The CF-e's own row stays: it is the cancelled CF-e's record.
    EXPECT_EQ(conta("FROM NFISCAL WHERE NF_PEDIDO = '000100' AND NF_TIPO = 'SA'"), 1);
  }
  TFCons_PedidoB d(*v.venda);
  EXPECT_EQ(d.DBGrid1->item(0, 7)->text(), "Cancelada");
  EXPECT_FALSE(d.BitBtn2->isEnabled());
  EXPECT_EQ(d.BitBtn6->text(), "Reimprimir CF-e");
}

// "Emitir Nota Fiscal" (the fiscal printer's pop-up menu): the order's invoice shown when it has one, the
// invoice options otherwise; audited either way.
TEST_F(ListaPedidos, IssuingTheInvoiceShowsItOrOffersTheInvoiceOptions) {
  TFCons_PedidoB d(*v.venda);
  d.defineLinhaAtual(linhaDe(d, "000100"));
  QStringList menu;
  for (QAction* a : d.PopupMenu1->actions()) menu << a->text();
  EXPECT_EQ(menu,
            (QStringList{"&Em Venda", "&Cancelamento", "&Sem Impressão", "&Finalizado (OK)", "Emitir Nota Fiscal"}));
  ::funcoes::DefineDialogoSupervisor([](const QString&, const QString&) { return ::funcoes::Liberacao{}; });
  mensagem(dialogos(),
           "Usuário sem permissão para emitir Nota Fiscal do pedido - (4.19.02.025 - Permitir emitir Nota "
           "Fiscal para o Pedido)");
  d.PopupMenu1->actions().last()->trigger();
  dialogos().verifyDone();
  EXPECT_TRUE(auditoria().isEmpty());
  direito("4.19.02.025");

  // No invoice yet: the options; "NF Outros" leads to the invoice generation screen, not in this version.
  dialogos().expect("VENDRINO - Opções de Notas Fiscais", std::nullopt).press("NF Outros");
  mensagem(dialogos(), "A tela de Geração de Notas Fiscais ainda não está disponível nesta versão.");
  d.PopupMenu1->actions().last()->trigger();
  dialogos().verifyDone();
  EXPECT_TRUE(v.venda->sale.NotaPelaConsultaPedido);

  // An invoice of the company still waiting to be printed holds both choices back; "Sair" leaves.
  v.inst.parametro("4.18.253", "Sim");
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_CLIENTE, NF_CLIRAZAO, NF_USUARIO) VALUES ('01', "
      "'000077', 'NF', '000001', 'CONSUMIDOR', 'BIA')");
  const QString pendente = QStringLiteral(
      " Nota Fiscal sendo gerada por outro usuário Nº: 000077 - Cliente: 000001-CONSUMIDOR - Usuário: BIA, não é "
      "possível continuar antes de imprimi-la! \r");
  dialogos()
      .expect("VENDRINO - Opções de Notas Fiscais", std::nullopt)
      .press("NF Integral")
      .check([](QDialog& o) {
        EXPECT_TRUE(o.findChild<QPushButton*>("BtnNFOutros")->isEnabled());
        EXPECT_EQ(o.result(), vd::mrNone);
      })
      .press("NF Outros")
      .press("Sair");
  caixa(dialogos(), DialogKind::Warning, std::nullopt, pendente);
  caixa(dialogos(), DialogKind::Warning, std::nullopt, pendente);
  d.PopupMenu1->actions().last()->trigger();
  dialogos().verifyDone();

  // The order's invoice exists: it is shown for printing, and then counts as printed.
  db().exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = '000077' WHERE PEDV_NUMERO = '000100'");
  d.Cod_ClienteExit();
  d.defineLinhaAtual(linhaDe(d, "000100"));
  dialogos().expect(std::nullopt, QStringLiteral("Página 1 de 1")).act([](QDialog& previa) {
    EXPECT_TRUE(previa.windowTitle().endsWith("NotaFiscalRB.fr3")) << previa.windowTitle().toStdString();
    previa.accept();
  });
  d.PopupMenu1->actions().last()->trigger();
  dialogos().verifyDone();
  EXPECT_FALSE(v.venda->sale.NotaPelaConsultaPedido);
  const auto nf = db().selectFirst("NF_STATUS", "FROM NFISCAL WHERE NF_NUMERO = '000077'");
  EXPECT_EQ(asText(nf->value("NF_STATUS")), "I");
  EXPECT_EQ(auditoria(), QStringList(3, "Emissão de Nota Fiscal pela tela de Consulta de Pedido de Vendas"));
}

// The invoice's additional texts: the footer starts with the company's invoice message; each text keeps to the
// width the invoice stores; Esc closes with the texts as they stand.
TEST(AdicionaisNota, FooterStartsWithTheCompanysMessageAndEachTextKeepsItsWidth) {
  Venda v;
  v.inst.db().exec("UPDATE EMPRESA SET EMP_MENSNF = 'DOCUMENTO EMITIDO POR ME' WHERE EMP_CODIGO = '01'");
  TFAdicionaisNF d(*v.venda);
  EXPECT_EQ(d.windowTitle(), "[1019] VENDRINO - Adicionais da NF");
  EXPECT_EQ(d.Mem_RodapeNF->toPlainText(), "DOCUMENTO EMITIDO POR ME");
  EXPECT_TRUE(d.Mem_AdiCorpo->toPlainText().isEmpty());
  d.Mem_AdiCorpo->setPlainText(QString(800, u'c'));
  d.Mem_RodapeNF->setPlainText(QString(700, u'r'));
  const auto t = d.textos();
  EXPECT_EQ(t.corpo.size(), 720);
  EXPECT_EQ(t.rodape.size(), 600);
  d.show();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_EQ(d.result(), vd::mrOk);
}
}  // namespace
}  // namespace riziza::teste
