// A sale paid by card through the SiTef client of the Orbe TEF component, on an "ORBE" workstation's emulated
// printer with our SiTef client: the operator's menus and fields, two cards closing the coupon with their
// vouchers and confirmations, and the refusals that keep a card from being taken.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>

#include "platform/devices/orbeecf.h"
#include "platform/devices/sitefemulado.h"
#include "riziza/gravacao.h"
#include "riziza/orbe_vinculados.h"
#include "riziza/tef_dialogos.h"
#include "riziza/tef_sitef.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedSiTef;
using Passo = EmulatedSiTef::Passo;

namespace {

struct VendaSiTef : VendaFiscal {
  std::shared_ptr<EmulatedSiTef> sitef;
  int coo = 0;

  // A coupon open with one item of 21,90, or (`comVenda` false) the printer free. The test's client, or
  // (`clienteDoTeste` false) the one the workstation binds, which no test scripts.
  explicit VendaSiTef(bool comVenda = true, bool clienteDoTeste = true) : VendaFiscal(QStringLiteral("ORBE")) {
    venda->orbeSetup.sitef.MultiplosCartoes = true;
    venda->orbeSetup.sitef.AutoEfetuarPagamento = true;
    venda->orbeSetup.SenhaSupervisorTEF = "4321";
    if (clienteDoTeste) {
      sitef = std::make_shared<EmulatedSiTef>(inst.arquivo("CliSiTef.log"));
      SiTefVenda::de(*venda).defineCliente(sitef);
    } else {
      sitef = std::dynamic_pointer_cast<EmulatedSiTef>(venda->devices.sitef);
    }
    EXPECT_TRUE(InicializaSiTef(*venda));
    coo = ecf->counters().coo + 1;
    if (!comVenda) return;
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");  // 21,90
  }
  // A card whose client asks the modality and the card number.
  void cartao(double saque = 0, EmulatedSiTef::Fim fim = EmulatedSiTef::Fim::Aprova) {
    EmulatedSiTef::Roteiro r;
    r.passos = {{Passo::Tipo::Menu, "Selecione a forma de pagamento", {"Credito", "Debito"}},
                {Passo::Tipo::Campo, "Digite o numero do cartao", {}, 512, 13, 19}};
    r.saque = saque;
    r.fim = fim;
    sitef->roteiro(r);
    dialogos->expect("Menu de opções", std::nullopt).press("&OK");
    dialogos->expect("Parâmetros", std::nullopt).type("Edit1", "4111111111111111").press("&OK");
  }
  QString documento(int n) { return ecf->journalLines(n).join(u'\n'); }
  ResultadoSiTef paga(double valor, double saldo) {
    return FinalizaSiTef(*venda, "TICKET", dinheiro(valor), dinheiro(saldo));
  }
};

}  // namespace

// Two cards: the first leaves the coupon open, the second closes it; both vouchers printed twice as linked
// vouchers, then both confirmed and told on the coupon text. The card number never reaches the client's trace.
TEST(SiTefVenda, TwoCardsCloseTheCouponThenConfirmed) {
  VendaSiTef f;
  f.cartao();
  EXPECT_EQ(f.paga(11.90, 21.90), ResultadoSiTef::Parcial);
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(f.sitef->transacoes().at(0).estado, EmulatedSiTef::Estado::Pendente);
  f.cartao();
  EXPECT_EQ(f.paga(10.00, 10.00), ResultadoSiTef::CupomFechado);
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  ASSERT_EQ(f.sitef->transacoes().size(), 2u);
  for (const auto& t : f.sitef->transacoes()) {
    EXPECT_EQ(t.estado, EmulatedSiTef::Estado::Confirmada);
    EXPECT_EQ(t.respostas, QStringList({"Credito", "4111111111111111"}));
  }
  const QString cupom = f.documento(f.coo);
  EXPECT_TRUE(cupom.contains("TICKET")) << cupom.toStdString();
  int vias = 0;
  for (int n = f.coo + 1; n <= f.ecf->counters().coo; ++n) vias += f.documento(n).count("COMPROVANTE TEF");
  EXPECT_EQ(vias, 4);
  const QString memo = f.venda->MemItens->toPlainText();
  EXPECT_EQ(memo.count("Confirmado: CRT"), 2) << memo.toStdString();
  EXPECT_TRUE(memo.contains("Rede: REDE NSU: 000002 Valor: 10,00"));
  QFile log(f.inst.arquivo("CliSiTef.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray trace = log.readAll();
  EXPECT_FALSE(trace.contains("4111111111111111"));
  EXPECT_TRUE(trace.contains("16 caracteres"));
}

// A withdrawal is registered with its own card only: 10,00 with 5,00 drawn and then 11,90 put 15,00 and 11,90
// on the printer, never the first withdrawal again.
TEST(SiTefVenda, WithdrawalRegisteredWithItsOwnCardOnly) {
  VendaSiTef f;
  f.cartao(5.00);
  EXPECT_EQ(f.paga(10.00, 21.90), ResultadoSiTef::Parcial);
  f.cartao();
  EXPECT_EQ(f.paga(11.90, 11.90), ResultadoSiTef::CupomFechado);
  auto& orbe = dynamic_cast<vd::devices::EmulatedOrbeECF&>(*f.venda->devices.orbe);
  const QStringList pagamentos = orbe.log().calls().filter("EfetuaPagamento");
  EXPECT_EQ(pagamentos, QStringList({"EfetuaPagamento(TICKET,15.00)", "EfetuaPagamento(TICKET,11.90)"}));
  EXPECT_DOUBLE_EQ(SiTefVenda::de(*f.venda).VgTotalPagoSiTEF, 26.90);
}

// The operator's refusals: a mobile top-up chosen in the client's menu, a supervisor code that is wrong or blank
// (none configured releases nothing either), a card declined. Nothing is taken and nothing stays pending.
TEST(SiTefVenda, RefusedChoicesAndCodesTakeNothing) {
  const struct {
    const char* nome;
    Passo passo;
    std::function<void(vd::DialogScript&)> responde;
    QString senhaConfigurada;
  } casos[] = {
      {"recarga de celular",
       {Passo::Tipo::Menu, "Menu", {"Cartao", "Recarga de Celular"}},
       [](vd::DialogScript& d) {
         d.expect("Menu de opções", std::nullopt)
             .act([](QDialog& dlg) { dlg.findChild<QListWidget*>("ListBox1")->setCurrentRow(1); })
             .press("&OK");
         aviso(d, "Operação não permitida, efetue a Recarga de Celular no módulo de Movimento de Caixa!");
       },
       "4321"},
      {"codigo de supervisor errado",
       {Passo::Tipo::Campo, "Codigo do supervisor", {}, 500, 1, 8},
       [](vd::DialogScript& d) {
         d.expect("Parâmetros", std::nullopt)
             .check(
                 [](QDialog& dlg) { EXPECT_EQ(dlg.findChild<QLineEdit*>("Edit1")->echoMode(), QLineEdit::Password); })
             .type("Edit1", "1111")
             .press("&OK");
         aviso(d, "ATENÇÃO! Código do supervisor inválido!");
       },
       "4321"},
      {"codigo de supervisor em branco sem senha configurada",
       {Passo::Tipo::Campo, "Codigo do supervisor", {}, 500, 0, 8},
       [](vd::DialogScript& d) {
         d.expect("Parâmetros", std::nullopt).type("Edit1", "").press("&OK");
         aviso(d, "ATENÇÃO! Código do supervisor inválido!");
       },
       ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaSiTef f;
    f.venda->orbeSetup.SenhaSupervisorTEF = c.senhaConfigurada;
    EmulatedSiTef::Roteiro r;
    r.passos = {c.passo};
    f.sitef->roteiro(r);
    c.responde(*f.dialogos);
    EXPECT_EQ(f.paga(21.90, 21.90), ResultadoSiTef::Recusado);
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_TRUE(f.sitef->transacoes().empty());
    EXPECT_TRUE(SiTefVenda::de(*f.venda).tef().Pendentes().empty());
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
  // The right supervisor code goes through.
  VendaSiTef f;
  EmulatedSiTef::Roteiro r;
  r.passos = {{Passo::Tipo::Campo, "Codigo do supervisor", {}, 500, 1, 8}};
  f.sitef->roteiro(r);
  f.dialogos->expect("Parâmetros", std::nullopt).type("Edit1", "4321").press("&OK");
  EXPECT_EQ(f.paga(21.90, 21.90), ResultadoSiTef::CupomFechado);
}

// A card declined leaves the coupon open for another form, nothing paid and nothing pending.
TEST(SiTefVenda, DeclinedCardLeavesTheCouponOpen) {
  VendaSiTef f;
  f.cartao(0, EmulatedSiTef::Fim::Recusa);
  EXPECT_EQ(f.paga(21.90, 21.90), ResultadoSiTef::Recusado);
  EXPECT_TRUE(f.sitef->transacoes().empty());
  auto& orbe = dynamic_cast<vd::devices::EmulatedOrbeECF&>(*f.venda->devices.orbe);
  EXPECT_EQ(orbe.cuponsCancelados(), 0);
  EXPECT_EQ(orbe.log().count("EfetuaPagamento"), 0);
  EXPECT_EQ(orbe.Estado(), vd::devices::EstadoOrbe::Pagamento);
  EXPECT_FALSE(vd::inputGate().isBlocked());
  // The client's decline message over, the panel tells the client's state again.
  EXPECT_TRUE(f.venda->PMsgEcfTef->text().startsWith("Mensagem SiTef: CliSiTef inicializado. - cliente SiTef EMULADO"))
      << f.venda->PMsgEcfTef->text().toStdString();
  // Another card then pays it.
  f.cartao();
  EXPECT_EQ(f.paga(21.90, 21.90), ResultadoSiTef::CupomFechado);
  EXPECT_EQ(f.sitef->transacoes().at(0).estado, EmulatedSiTef::Estado::Confirmada);
}

// On the virtual printer the operator says whether each voucher came out: "Sim" confirms the card; "Reimprime" fails
// the close, so the voucher is printed again (as a managerial report) and then confirmed; "Não", confirmed, gives
// the print up: the card is undone and its coupon cancelled.
TEST(SiTefVenda, VirtualPrinterAsksWhetherTheVoucherCameOut) {
  using vd::MsgDlgBtn;
  auto confirma = [](vd::DialogScript& d, QRadioButton* TFConfirmacaoTEF::*escolha) {
    d.expect("[0000] VENDRINO - Confirmação TEF", std::nullopt)
        .check([](QDialog&) { EXPECT_FALSE(vd::inputGate().isBlocked()); })
        .act([escolha](QDialog& dlg) { (static_cast<TFConfirmacaoTEF&>(dlg).*escolha)->setChecked(true); })
        .press("OK");
  };
  auto tentaDeNovo = [](vd::DialogScript& d, bool sim) {
    mensagem(d, "Erro em OrbeTEFD1ComandaECF: ");
    d.expect(std::nullopt, "Impressora não responde. Tentar imprimir novamente?")
        .answer(sim ? MsgDlgBtn::Yes : MsgDlgBtn::No);
  };
  const struct {
    const char* nome;
    std::function<void(vd::DialogScript&)> responde;
    ResultadoSiTef resultado;
    EmulatedSiTef::Estado estado;
    int vias, cancelados;
  } casos[] = {
      {"sim", [&](vd::DialogScript& d) { confirma(d, &TFConfirmacaoTEF::rbSim); }, ResultadoSiTef::CupomFechado,
       EmulatedSiTef::Estado::Confirmada, 2, 0},
      {"reimprime",
       [&](vd::DialogScript& d) {
         confirma(d, &TFConfirmacaoTEF::rbReimprime);
         tentaDeNovo(d, true);
         confirma(d, &TFConfirmacaoTEF::rbSim);
       },
       ResultadoSiTef::CupomFechado, EmulatedSiTef::Estado::Confirmada, 4, 0},
      {"nao impresso",
       [&](vd::DialogScript& d) {
         confirma(d, &TFConfirmacaoTEF::rbNao);
         d.expect(std::nullopt, "Tem certeza que quer cancelar a transação TEF ?").answer(MsgDlgBtn::Yes);
         tentaDeNovo(d, false);
       },
       ResultadoSiTef::Recusado, EmulatedSiTef::Estado::Desfeita, 2, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaSiTef f;
    f.venda->devices.orbe->propriedades.ecfVirtual = true;
    f.cartao();
    c.responde(*f.dialogos);
    EXPECT_EQ(f.paga(21.90, 21.90), c.resultado);
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    ASSERT_EQ(f.sitef->transacoes().size(), 1u);
    EXPECT_EQ(f.sitef->transacoes()[0].estado, c.estado);
    int vias = 0;
    for (int n = f.coo + 1; n <= f.ecf->counters().coo; ++n) vias += f.documento(n).count("COMPROVANTE TEF");
    EXPECT_EQ(vias, c.vias);
    EXPECT_EQ(dynamic_cast<vd::devices::EmulatedOrbeECF&>(*f.venda->devices.orbe).cuponsCancelados(), c.cancelados);
  }
}

// "Gerenciar TEF" on a SiTef workstation: the client's menu runs with the operations screen hidden; the voucher comes
// twice as a managerial report and the function is confirmed; a print given up undoes it; the operator going back
// leaves nothing. On the virtual printer the operator confirms the voucher, without the choice to cancel. The
// screen comes back and the printer's retry setting is put back in every case.
TEST(SiTefVenda, AdministrativeFunctionsPrintTheirVoucherThenConfirm) {
  using vd::MsgDlgBtn;
  const struct {
    const char* nome;
    bool virtualEcf, semPapel, volta;
    EmulatedSiTef::Estado estado;
    int vias;
  } casos[] = {
      {"impresso", false, false, false, EmulatedSiTef::Estado::Confirmada, 2},
      {"impressao desistida", false, true, false, EmulatedSiTef::Estado::Desfeita, 0},
      {"operador volta", false, false, true, EmulatedSiTef::Estado::Pendente, 0},
      {"impressora virtual", true, false, false, EmulatedSiTef::Estado::Confirmada, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaSiTef f(false);
    auto& orbe = *f.venda->devices.orbe;
    orbe.propriedades.ecfVirtual = c.virtualEcf;
    orbe.propriedades.reTentar = true;
    EmulatedSiTef::Roteiro r;
    r.passos = {{Passo::Tipo::Menu, "Funcoes administrativas", {"Reimpressao", "Cancelamento"}}};
    r.comprovante = QStringList{"COMPROVANTE TEF", "REIMPRESSAO"};
    f.sitef->roteiro(r);
    f.dialogos->expect("Menu de opções", std::nullopt).press(c.volta ? "&Voltar" : "&OK");
    if (c.semPapel) {
      f.ecf->setPaperOut(true);  // the voucher's lines refused
      f.dialogos->expect(std::nullopt, "Impressora não responde. Tentar imprimir novamente?").answer(MsgDlgBtn::No);
    }
    if (c.virtualEcf)
      f.dialogos->expect("[0000] VENDRINO - Confirmação TEF", std::nullopt)
          .check([](QDialog& d) {
            auto& conf = static_cast<TFConfirmacaoTEF&>(d);
            EXPECT_FALSE(conf.rbNao->isVisibleTo(&conf));
          })
          .press("OK");
    QWidget tela;
    tela.show();
    AdministrativoSiTef(*f.venda, &tela);
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_TRUE(tela.isVisible());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_FALSE(SiTefVenda::de(*f.venda).AdmTEFEmAndamento);
    EXPECT_TRUE(orbe.propriedades.reTentar);
    EXPECT_EQ(dynamic_cast<vd::devices::EmulatedOrbeECF&>(orbe).cuponsCancelados(), 0);
    if (c.volta) {
      EXPECT_TRUE(f.sitef->transacoes().empty());
      continue;
    }
    ASSERT_EQ(f.sitef->transacoes().size(), 1u);
    EXPECT_EQ(f.sitef->transacoes()[0].estado, c.estado);
    EXPECT_EQ(f.sitef->transacoes()[0].respostas, QStringList{"Reimpressao"});
    int vias = 0;
    for (int n = f.coo; n <= f.ecf->counters().coo; ++n) vias += f.documento(n).count("COMPROVANTE TEF");
    EXPECT_EQ(vias, c.vias);
  }
}

// Without the ORBE printer, or with the client not started, the administrative functions are refused and told.
TEST(SiTefVenda, AdministrativeFunctionsNeedTheOrbePrinterAndTheClient) {
  {
    VendaSiTef f(false);
    SiTefVenda::de(*f.venda).defineCliente(std::make_shared<EmulatedSiTef>());
    aviso(*f.dialogos, "Mensagem SiTef: CliSiTef não inicializado.");
    AdministrativoSiTef(*f.venda, nullptr);
    EXPECT_TRUE(f.dialogos->done());
  }
  VendaFiscal f;  // Bematech
  aviso(*f.dialogos, "O gerenciamento do TEF pelo SiTef só é feito na impressora ORBE.");
  AdministrativoSiTef(*f.venda, nullptr);
  EXPECT_TRUE(f.dialogos->done());
}

namespace {

// The same workstation selling through the sale screen: its card form goes to the SiTef client from the payment
// step, and every payment is recorded as the operator confirms it.
struct SaleSiTef : VendaSiTef {
  using VendaGravada::paga;
  QString pedido;
  explicit SaleSiTef(bool clienteDoTeste = true) : VendaSiTef(true, clienteDoTeste) {
    inst.db().exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
        "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_TIPOTEF, COB_TIPOOPERACAO) VALUES ('CARTAO', '05', "
        "'AV', 'True', 'False', 'False', 'False', '0', '0')");
    ecf->programPaymentForm("CARTAO");
    venda->estacao().TEFConectado = true;
    venda->ws.TipoTEF = "SiTEF";
    inst.parametro("4.18.436", "Sim");  // a card may pay part of the coupon
    // The sale screen goes on to close the order as its payment field takes the focus back after the dialogs.
    dialogos->setShowing(false);
    pedido = venda->sale.NumeroPedido;
  }
  std::vector<Row> pagamentos() {
    return inst.db().select(
        "SELECT PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BANDEIRATEF, PEDVV_CODIGOTEF FROM PEDIVEV WHERE PEDVV_NUMEROPED = "
        ":P ORDER BY PEDVV_DOCTO",
        {{"P", pedido}});
  }
  QString cabecalho(const char* coluna) {
    const auto r = inst.db().selectFirst(coluna, "FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}});
    return r ? r->value(coluna).toString() : QString();
  }
  vd::devices::EmulatedOrbeECF& orbe() { return dynamic_cast<vd::devices::EmulatedOrbeECF&>(*venda->devices.orbe); }
  // One card of the whole coupon confirmed, on one row with its network and NSU, and the order closed.
  void confereCartaoUnico() {
    ASSERT_EQ(sitef->transacoes().size(), 1u);
    EXPECT_EQ(sitef->transacoes()[0].estado, EmulatedSiTef::Estado::Confirmada);
    const auto pagos = pagamentos();
    ASSERT_EQ(pagos.size(), 1u);
    EXPECT_DOUBLE_EQ(n(pagos[0], "PEDVV_VALOR"), 21.90);
    EXPECT_EQ(s(pagos[0], "PEDVV_BANDEIRATEF"), "REDE");
    EXPECT_EQ(s(pagos[0], "PEDVV_CODIGOTEF"), "000001");
    EXPECT_EQ(cabecalho("PEDV_STATUS"), "F");
  }
  int vias() {
    int n = 0;
    for (int c = coo + 1; c <= ecf->counters().coo; ++c) n += documento(c).count("COMPROVANTE TEF");
    return n;
  }
};

}  // namespace

// Two cards from the payment step: the first leaves the coupon open, the second closes it with both vouchers and
// confirmations; each card's row keeps its network and NSU and the order is closed on the coupon.
TEST(SiTefVenda, TwoCardsFromThePaymentStepRecordedAndTheOrderClosed) {
  SaleSiTef f;
  f.cartao();
  f.paga("CARTAO", "11,90", "VISTA");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_EQ(f.sitef->transacoes().at(0).estado, EmulatedSiTef::Estado::Pendente);
  EXPECT_EQ(f.cabecalho("PEDV_TRANSACAOSITEF"), "True");
  f.cartao();
  f.paga("CARTAO", "10,00", "VISTA");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  ASSERT_EQ(f.sitef->transacoes().size(), 2u);
  for (const auto& t : f.sitef->transacoes()) EXPECT_EQ(t.estado, EmulatedSiTef::Estado::Confirmada);
  const auto pagos = f.pagamentos();
  ASSERT_EQ(pagos.size(), 2u);
  EXPECT_DOUBLE_EQ(n(pagos[0], "PEDVV_VALOR"), 11.90);
  EXPECT_DOUBLE_EQ(n(pagos[1], "PEDVV_VALOR"), 10.00);
  for (size_t i = 0; i < pagos.size(); ++i) {
    EXPECT_EQ(s(pagos[i], "PEDVV_COBRANCA"), "CARTAO");
    EXPECT_EQ(s(pagos[i], "PEDVV_BANDEIRATEF"), "REDE");
    EXPECT_EQ(s(pagos[i], "PEDVV_CODIGOTEF"), QStringLiteral("%1").arg(i + 1, 6, 10, QChar('0')));
  }
  f.confereCupom(f.pedido, f.coo);
  EXPECT_EQ(f.vias(), 4);
  EXPECT_EQ(f.cabecalho("PEDV_STATUS"), "F");
}

// A card that is the coupon's first payment subtotals it with the sale's discount, so the coupon, its payments and the
// order tell the same total; the card component's close prints the approximate taxes in their long words with the
// source and the key together.
TEST(SiTefVenda, AFirstCardSubtotalsTheSaleDiscountAndClosesWithTheCardsMessage) {
  SaleSiTef f;
  Database& db = f.inst.db();
  db.exec(
      "INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO, NCM_CHAVE, NCM_FONTE) VALUES (1, '10063021', '0A1B2C', "
      "'IBPT')");
  db.exec(
      "UPDATE CLASFIS SET CFIS_NUMERO = '10063021', CFIS_ALIQNACIONAL = 10, CFIS_ALIQESTADUAL = 18, "
      "CFIS_ALIQMUNICIPAL = 0 WHERE CFIS_CODIGO = '01'");
  f.venda->sale.AcrescimoDescontoVenda = dinheiro(-1.90);
  f.cartao();
  f.paga("CARTAO", "20,00", "VISTA");
  EXPECT_TRUE(f.dialogos->done());
  const auto& cupom = f.ecf->coupon();
  EXPECT_EQ(cupom.state, vd::devices::CouponState::Closed);
  EXPECT_EQ(cupom.subtotalDiscount, dinheiro(1.90));
  EXPECT_EQ(cupom.total(), dinheiro(20.00));
  EXPECT_EQ(cupom.paid(), dinheiro(20.00));
  const auto pagos = f.pagamentos();
  ASSERT_EQ(pagos.size(), 1u);
  EXPECT_DOUBLE_EQ(n(pagos[0], "PEDVV_VALOR"), 20.00);
  EXPECT_EQ(f.cabecalho("PEDV_STATUS"), "F");
  EXPECT_EQ(f.sitef->transacoes().at(0).estado, EmulatedSiTef::Estado::Confirmada);
  EXPECT_TRUE(cupom.message.startsWith("Trib aprox R$:")) << cupom.message.toStdString();
  EXPECT_TRUE(cupom.message.contains(" Federal e ")) << cupom.message.toStdString();
  EXPECT_TRUE(cupom.message.contains(" Estadual\r\nFonte: IBPT0A1B2C\n")) << cupom.message.toStdString();
}

// The client the workstation binds, which nobody scripts, approves the card at once: the card's row, its two voucher
// copies saying the transaction is emulated, the confirmation, and the trace in the program folder's "CliSiTef.log".
TEST(SiTefVenda, TheWorkstationsOwnClientApprovesTheCardAndSaysItIsEmulated) {
  SaleSiTef f(false);
  ASSERT_TRUE(f.sitef);
  f.paga("CARTAO", "21,90", "VISTA");
  EXPECT_TRUE(f.dialogos->done());
  f.confereCartaoUnico();
  EXPECT_EQ(f.vias(), 2);
  int emuladas = 0;
  for (int c = f.coo + 1; c <= f.ecf->counters().coo; ++c)
    emuladas += f.documento(c).count("TRANSACAO EMULADA - SEM VALOR");
  EXPECT_EQ(emuladas, 2);
  QFile log(f.inst.arquivo("CliSiTef.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray trace = log.readAll();
  EXPECT_TRUE(trace.contains("Transacao aprovada NSU 000001"));
  EXPECT_TRUE(trace.contains("Confirmada NSU 000001"));
}

// A card that closed the coupon but whose rows the database refused: the payment recorded again in the session, or by
// the next start from the kept payment, charges no card twice and keeps the card's network and NSU on its row.
TEST(SiTefVenda, CardWhoseRowsFailedKeepsItsNetworkAndNsuWhenRecordedAgain) {
  for (const bool reinicio : {false, true}) {
    SCOPED_TRACE(reinicio ? "at the next start" : "paid again");
    SaleSiTef f;
    Database& db = f.inst.db();
    db.exec("CREATE EXCEPTION TESTE_RECUSA 'recusado'");
    db.exec(
        "CREATE TRIGGER TESTE_RECUSA_E FOR PEDIVE BEFORE UPDATE AS BEGIN IF (NEW.PEDV_STATUS = 'E') THEN EXCEPTION "
        "TESTE_RECUSA; END");
    f.cartao();
    f.dialogos->expect(std::nullopt, std::nullopt).press("OK");  // the database's refusal
    f.paga("CARTAO", "21,90", "VISTA");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_TRUE(f.pagamentos().empty());
    db.exec("DROP TRIGGER TESTE_RECUSA_E");
    if (reinicio) {
      aviso(*f.dialogos, "A venda do pedido " + f.pedido + " foi interrompida depois do fechamento do cupom fiscal COO " +
                             QStringLiteral("%1").arg(f.coo, 6, 10, QChar('0')) +
                             ". O pagamento e o fechamento do pedido foram gravados agora, sem imprimir o cupom "
                             "novamente.");
      vd::runGuarded([&] { GravacaoRiziza().RetomaVendaInterrompida(*f.venda); });
    } else {
      f.paga("CARTAO", "21,90", "VISTA");
    }
    EXPECT_TRUE(f.dialogos->done());
    f.confereCartaoUnico();
  }
}

// A card that pays part of the coupon and cash that closes it: the card's vouchers follow the close and the card is
// confirmed. Given up at the voucher (the paper out right after the close), the card is undone, the coupon it paid
// cancelled and the order cancelled with it.
TEST(SiTefVenda, CardThenCashConfirmedOrGivenUpCancelsTheSale) {
  for (const bool desiste : {false, true}) {
    SCOPED_TRACE(desiste ? "given up" : "printed");
    SaleSiTef f;
    f.cartao();
    f.paga("CARTAO", "10,00", "VISTA");
    EXPECT_EQ(f.pagamentos().size(), 1u);
    auto& tef = SiTefVenda::de(*f.venda).tef();
    if (desiste) {
      auto abre = tef.OnComandaECFAbreVinculado;
      tef.OnComandaECFAbreVinculado = [&f, abre](const QString& c, const QString& i, double val, int& ret) {
        f.ecf->setPaperOut(true);
        abre(c, i, val, ret);
      };
      mensagem(*f.dialogos, [](const QString&) {});  // the printer's refusal
      f.dialogos->expect(std::nullopt, "Impressora não responde. Tentar imprimir novamente?")
          .check([&](QDialog&) { f.ecf->setPaperOut(false); })
          .answer(vd::MsgDlgBtn::No);
      aviso(*f.dialogos, "As transações TEF foram desfeitas e o cupom cancelado. O pedido " + f.pedido +
                             " foi cancelado.");
    }
    f.paga("DINHEIRO", "11,90", "VISTA");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    ASSERT_EQ(f.sitef->transacoes().size(), 1u);
    EXPECT_EQ(f.sitef->transacoes()[0].estado,
              desiste ? EmulatedSiTef::Estado::Desfeita : EmulatedSiTef::Estado::Confirmada);
    EXPECT_EQ(f.orbe().cuponsCancelados(), desiste ? 1 : 0);
    EXPECT_EQ(f.cabecalho("PEDV_STATUS"), desiste ? "C" : "F");
    if (desiste) continue;
    f.confereCupom(f.pedido, f.coo);
    EXPECT_EQ(f.vias(), 2);
  }
}

// The SiTef cards of a CF-e SAT sale still pending once the sale is recorded: their vouchers printed and the cards
// confirmed. An NFC-e workstation, or a sale without card payments, leaves them to the closing timer.
TEST(SiTefVenda, PendingCardsOfASATSaleArePrintedAfterTheSale) {
  const struct {
    const char* modelo;
    int pagamentosCartao;
    EmulatedSiTef::Estado estado;
  } casos[] = {{"SAT", 1, EmulatedSiTef::Estado::Confirmada},
               {"SAT", 0, EmulatedSiTef::Estado::Pendente},
               {"NFC-e", 1, EmulatedSiTef::Estado::Pendente}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.pagamentosCartao));
    VendaSiTef f;
    f.cartao();
    ASSERT_EQ(f.paga(11.90, 21.90), ResultadoSiTef::Parcial);
    auto& ecf = *f.venda->devices.orbe;
    ecf.EfetuaPagamento("DINHEIRO", 10.00, {});
    ecf.FechaCupom({});
    f.venda->estacao().ModeloImpressora = c.modelo;
    f.venda->estacao().TEFConectado = true;
    f.venda->ws.TipoTEF = "SiTEF";
    const int vouchers = f.ecf->counters().cdc;
    UOrbeFuncoes::ImprimePendentesSiTEF(*f.venda, c.pagamentosCartao);
    EXPECT_TRUE(f.dialogos->done());
    ASSERT_EQ(f.sitef->transacoes().size(), 1u);
    EXPECT_EQ(f.sitef->transacoes()[0].estado, c.estado);
    EXPECT_EQ(f.ecf->counters().cdc - vouchers, c.estado == EmulatedSiTef::Estado::Confirmada ? 1 : 0);
  }
}

// A declined card records nothing and leaves the coupon to another form; a cheque form goes to the client as a
// cheque. A workstation whose printer is not the ORBE one has no component to charge the card: refused, told,
// nothing recorded.
TEST(SiTefVenda, DeclinedCardChequeAndWorkstationWithoutTheComponent) {
  {
    SaleSiTef f;
    f.cartao(0, EmulatedSiTef::Fim::Recusa);
    f.paga("CARTAO", "21,90", "VISTA");
    EXPECT_TRUE(f.pagamentos().empty());
    EXPECT_EQ(f.orbe().Estado(), vd::devices::EstadoOrbe::Pagamento);
    EXPECT_NE(f.cabecalho("PEDV_STATUS"), "F");
    f.inst.db().exec("UPDATE COBRA SET COB_TIPOOPERACAO = '1' WHERE COB_DESCRICAO = 'CARTAO'");
    f.cartao();
    f.paga("CARTAO", "21,90", "VISTA");
    EXPECT_TRUE(f.dialogos->done());
    ASSERT_EQ(f.pagamentos().size(), 1u);
    EXPECT_EQ(f.cabecalho("PEDV_STATUS"), "F");
    QFile log(f.inst.arquivo("CliSiTef.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Transacao funcao 1")) << "the cheque goes as a cheque";
  }
  VendaFiscal f;  // Bematech
  f.inst.db().exec(
      "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
      "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_TIPOTEF, COB_TIPOOPERACAO) VALUES ('CARTAO', '05', "
      "'AV', 'True', 'False', 'False', 'False', '0', '0')");
  f.venda->estacao().TEFConectado = true;
  f.venda->ws.TipoTEF = "SiTEF";
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");
  aviso(*f.dialogos, "O pagamento pelo SiTef só é feito em venda fiscal na impressora ORBE. Utilize outra forma de "
                     "pagamento.");
  f.paga("CARTAO", "21,90", "VISTA");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_TRUE(f.inst.db().select("SELECT * FROM PEDIVEV").empty());
  EXPECT_TRUE(f.ecf->coupon().payments.empty());
}

// The client's questions about the printer, as the sale form answers them: the printer's state as one letter (a
// printer in another state is "O" while the component is active or the company's last order may still stand on it),
// what is left to pay with the withdrawals added back, and the adjustment of the coupon's subtotal.
TEST(SiTefVenda, TheClientIsToldThePrintersStateWhatIsLeftAndTheAdjustment) {
  using vd::devices::EstadoOrbe;
  using vd::devices::InfoECFTEF;
  {
    const struct {
      const char* nome;
      EstadoOrbe estado;
      const char* ultimoPedido;
      bool ativo;
      const char* letra;
    } casos[] = {
        {"livre", EstadoOrbe::Livre, "F", true, "L"},
        {"requer Z, ultimo pedido fechado, componente inativo", EstadoOrbe::RequerZ, "F", false, "L"},
        {"requer Z, ultimo pedido em aberto", EstadoOrbe::RequerZ, "E", false, "O"},
        {"requer Z, componente ativo", EstadoOrbe::RequerZ, "F", true, "O"},
        {"bloqueada, ultimo pedido cancelado", EstadoOrbe::Bloqueada, "C", false, "O"},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nome);
      VendaSiTef f(false);
      f.inst.db().exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_STATUS) VALUES (:E, '999999', :S)",
                       {{"E", f.venda->sessao().Empresa}, {"S", c.ultimoPedido}});
      auto& orbe = dynamic_cast<vd::devices::EmulatedOrbeECF&>(*f.venda->devices.orbe);
      orbe.setEstado(c.estado);
      orbe.propriedades.modelo = vd::devices::kPrimeiroModeloOrbe;
      orbe.propriedades.porta = "COM1";
      c.ativo ? orbe.Ativar() : orbe.Desativar();
      EXPECT_EQ(SiTefVenda::de(*f.venda).InfoECF(InfoECFTEF::EstadoECF), c.letra);
    }
  }
  {
    VendaSiTef f;  // a coupon of 21,90 in its sale
    SiTefVenda& s = SiTefVenda::de(*f.venda);
    EXPECT_EQ(s.InfoECF(InfoECFTEF::EstadoECF), "V");
    EXPECT_EQ(s.InfoECF(InfoECFTEF::SubTotal), "21,9");
    f.cartao(5.00);
    ASSERT_EQ(f.paga(10.00, 21.90), ResultadoSiTef::Parcial);
    EXPECT_EQ(s.InfoECF(InfoECFTEF::EstadoECF), "P");
    // 15,00 went on the printer, 5,00 of it the customer's withdrawal.
    EXPECT_EQ(s.InfoECF(InfoECFTEF::SubTotal), "11,9");
  }
  const struct {
    const char* nome;
    bool virtualNaoFiscal, autoPagamento, autoFinaliza, multiplos, comPagamento;
    double ajuste;
    const char* resposta;
  } casos[] = {
      {"impressora virtual", true, true, true, false, false, -20, "0"},
      {"sem pagamento automatico: o subtotal", false, false, true, false, false, -20, "21,9"},
      {"sem fechamento automatico", false, true, false, false, false, -20, "0"},
      {"desconto", false, true, true, false, false, -20, "20"},
      {"acrescimo", false, true, true, false, false, 20, "-20"},
      {"varios cartoes, pedido com pagamento", false, true, true, true, true, -20, "0"},
      {"varios cartoes, nenhum pagamento", false, true, true, true, false, -20, "20"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaSiTef f;
    SiTefVenda& s = SiTefVenda::de(*f.venda);
    s.tef().AutoEfetuarPagamento = c.autoPagamento;
    s.tef().AutoFinalizarCupom = c.autoFinaliza;
    s.tef().MultiplosCartoes = c.multiplos;
    f.venda->devices.orbe->propriedades.ecfVirtual = c.virtualNaoFiscal;
    f.venda->sale.AcrescimoDescontoVenda = dinheiro(c.ajuste);
    if (c.comPagamento)
      f.inst.db().exec(
          "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_DOCTO, PEDVV_COBRANCA, PEDVV_VALOR) VALUES "
          "(:E, :P, :D, 'DINHEIRO', 1)",
          {{"E", f.venda->sessao().Empresa}, {"P", f.venda->sale.NumeroPedido}, {"D", f.venda->sale.NumeroPedido + "/1"}});
    EXPECT_EQ(s.InfoECF(InfoECFTEF::TotalAPagar), c.resposta);
  }
}

// Each card's linked voucher opens on the coupon with the amount that card put on the printer (its withdrawal
// included), in the order the cards were taken.
TEST(SiTefVenda, EachLinkedVoucherOpensWithItsOwnCardsAmount) {
  for (const bool autoFinaliza : {false, true}) {
    SCOPED_TRACE(autoFinaliza ? "the component closes the coupon" : "the form closes the coupon");
    VendaSiTef f;
    SiTefVenda::de(*f.venda).tef().AutoFinalizarCupom = autoFinaliza;
    f.cartao(5.00);
    ASSERT_EQ(f.paga(11.90, 21.90), ResultadoSiTef::Parcial);
    f.cartao();
    ASSERT_EQ(f.paga(10.00, 10.00), ResultadoSiTef::CupomFechado);
    auto& orbe = dynamic_cast<vd::devices::EmulatedOrbeECF&>(*f.venda->devices.orbe);
    const QString coo = QStringLiteral("%1").arg(f.coo, 6, 10, QChar('0'));
    EXPECT_EQ(orbe.log().calls().filter("AbreCupomVinculado").join(' ').toStdString(),
              ("AbreCupomVinculado(" + coo + ",TICKET,16.90) AbreCupomVinculado(" + coo + ",TICKET,10.00)")
                  .toStdString());
  }
}

// The sale's discount reaches the printer with the first card, so the cards that pay the discounted balance close
// the coupon; each card's block is written in the sale list once the printer took it, as parameter 4.18.291 lays it
// out.
TEST(SiTefVenda, DiscountedSaleClosesOnItsCardsAndEachCardIsShownInTheSaleList) {
  const struct {
    const char* parametro;
    QStringList linhas;
  } casos[] = {
      {"Não",
       {QString(8, ' ') + "       SUBTOTAL =       21,90", QString(8, ' ') + "       DESCONTO =       -1,90",
        QString(8, ' ') + "         CARTAO =       12,00", QString(8, ' ') + "         CARTAO =        8,00"}},
      {"Sim, Alterar",
       {QString(44, ' ') + "       SUBTOTAL =       21,90", QString(44, ' ') + "       DESCONTO =       -1,90", "",
        QString(44, ' ') + "         CARTAO =       12,00", "", QString(44, ' ') + "         CARTAO =        8,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.parametro);
    SaleSiTef f;
    f.inst.parametro("4.18.291", c.parametro);
    f.venda->Label37->show();
    f.venda->sale.AcrescimoDescontoVenda = dinheiro(-1.90);
    f.cartao();
    f.paga("CARTAO", "12,00", "VISTA");
    f.cartao();
    f.paga("CARTAO", "8,00", "VISTA");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_EQ(f.cabecalho("PEDV_STATUS"), "F");
    const QStringList lista = f.venda->MemItens->toPlainText().split('\n');
    const int inicio = lista.indexOf(QRegularExpression(".*SUBTOTAL.*"));
    ASSERT_GT(inicio, 0) << lista.join('\n').toStdString();
    // The wide layout puts an empty line before the block.
    EXPECT_EQ(lista[inicio - 1].isEmpty(), QString(c.parametro) != "Não");
    EXPECT_EQ(lista.mid(inicio, c.linhas.size()).join('\n'), c.linhas.join('\n'));
    EXPECT_EQ(f.orbe().log().calls().filter("SubtotalizaCupom"), QStringList{"SubtotalizaCupom(-1.90)"});
    EXPECT_EQ(f.ecf->coupon().state, vd::devices::CouponState::Closed);
    f.confereCupom(f.pedido, f.coo);
  }
}

// The client's messages on the sale screen: the operator's and the customer's each in its panel, the outer panels
// while either stands, a voucher copy's highlight counting its seconds down, the panels left alone once the sale's
// card dialogue is over, and a click on a message hiding them.
TEST(SiTefVenda, TheClientsMessagesShowOnTheSaleScreensPanels) {
  using vd::devices::OperacaoMensagemTEF;
  VendaSiTef f;
  TFVendaRiziza& v = *f.venda;
  auto& tef = SiTefVenda::de(v).tef();
  EXPECT_TRUE(v.PAuxMensagemTEF->isHidden());
  EXPECT_EQ(v.Label42->text(), "Mensagem Operador");
  EXPECT_EQ(v.Label43->text(), "Mensagem Cliente");
  int r = 0;
  tef.OnExibeMsg(OperacaoMensagemTEF::ExibirMsgOperador, "AGUARDE, CONSULTANDO", r);
  EXPECT_EQ(v.lMensagemOperador->text(), "AGUARDE, CONSULTANDO");
  EXPECT_FALSE(v.pMensagemOperador->isHidden());
  EXPECT_TRUE(v.pMensagemCliente->isHidden());
  EXPECT_FALSE(v.pMensagemTEF->isHidden());
  EXPECT_FALSE(v.PAuxMensagemTEF->isHidden());
  tef.OnExibeMsg(OperacaoMensagemTEF::ExibirMsgCliente, "INSIRA O CARTAO", r);
  EXPECT_FALSE(v.pMensagemCliente->isHidden());
  EXPECT_TRUE(v.PMsgEcfTef->text().startsWith("Mensagem SiTef: CliSiTef inicializado."));

  struct Destaque final : vd::Sleeper {
    QLabel* rotulo;
    QStringList vistos;
    explicit Destaque(QLabel* l) : rotulo(l) {}
    void sleepMs(int) override { vistos << rotulo->text(); }
  };
  auto destaque = std::make_shared<Destaque>(v.lMensagemOperador);
  vd::setSleeper(destaque);
  tef.OnExibeMsg(OperacaoMensagemTEF::DestaqueVia, "DESTAQUE A VIA", r);
  vd::setSleeper(f.inst.sono);
  QStringList esperados;
  for (const char* s : {"3", "2", "1"})
    for (int i = 0; i < 5; ++i) esperados << QString("DESTAQUE A VIA ") + s;
  EXPECT_EQ(destaque->vistos, esperados);
  EXPECT_EQ(v.lMensagemOperador->text(), "AGUARDE, CONSULTANDO");

  tef.OnExibeMsg(OperacaoMensagemTEF::RemoverMsgOperador, {}, r);
  tef.OnExibeMsg(OperacaoMensagemTEF::RemoverMsgCliente, {}, r);
  EXPECT_TRUE(v.PAuxMensagemTEF->isHidden());
  // Once the sale's card dialogue is over a late message no longer brings the panels up.
  SiTefVenda::de(v).TEFEncerrado = true;
  tef.OnExibeMsg(OperacaoMensagemTEF::ExibirMsgCliente, "RETIRE O CARTAO", r);
  EXPECT_TRUE(v.PAuxMensagemTEF->isHidden());
  SiTefVenda::de(v).TEFEncerrado = false;
  tef.OnExibeMsg(OperacaoMensagemTEF::ExibirMsgCliente, "RETIRE O CARTAO", r);
  EXPECT_FALSE(v.PAuxMensagemTEF->isHidden());
  QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(v.lMensagemCliente, &clique);
  EXPECT_TRUE(v.pMensagemTEF->isHidden());
  EXPECT_TRUE(v.PAuxMensagemTEF->isHidden());
}

// Before a card is undone the printer is brought where its coupon can be cancelled: a coupon in its sale is cancelled
// (told to the caller), a report closed, a printer in an error state corrected; an administrative function cancels
// nothing.
TEST(SiTefVenda, ThePrinterIsPutRightBeforeACardIsUndone) {
  using vd::devices::EstadoOrbe;
  const struct {
    const char* nome;
    EstadoOrbe estado;  // Venda: the fixture's coupon open
    bool administrativo;
    const char* comando;
    bool encerrado;
  } casos[] = {
      {"cupom em venda", EstadoOrbe::Venda, false, "CancelaCupom", true},
      {"requer Z", EstadoOrbe::RequerZ, false, "CorrigeEstadoErro(False)", false},
      {"bloqueada", EstadoOrbe::Bloqueada, false, "CorrigeEstadoErro(False)", false},
      {"funcao administrativa", EstadoOrbe::Venda, true, nullptr, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaSiTef f(c.estado == EstadoOrbe::Venda);
    auto& orbe = dynamic_cast<vd::devices::EmulatedOrbeECF&>(*f.venda->devices.orbe);
    if (c.estado != EstadoOrbe::Venda) orbe.setEstado(c.estado);
    SiTefVenda& s = SiTefVenda::de(*f.venda);
    s.AdmTEFEmAndamento = c.administrativo;
    s.TEFEncerrado = false;
    orbe.log().clear();
    s.tef().OnAntesCancelarTransacao({});
    if (c.comando)
      EXPECT_TRUE(orbe.log().calls().contains(c.comando)) << orbe.log().calls().join(' ').toStdString();
    else
      EXPECT_EQ(orbe.cuponsCancelados(), 0);
    EXPECT_EQ(s.TEFEncerrado, c.encerrado);
  }
}

// The acquirer's test text goes with a sale's card request only on a homologation workstation ([TEF]
// Homologacao=1): production requests never carry it.
TEST(SiTefVenda, TheAcquirersTestTextOnlyOnAHomologationWorkstation) {
  for (const bool homologacao : {false, true}) {
    SCOPED_TRACE(homologacao ? "homologacao" : "producao");
    VendaSiTef f;
    if (homologacao) f.inst.escreve("EcfSetup.ini", "[TEF]\r\nHomologacao=1\r\n");
    f.cartao();
    ASSERT_EQ(f.paga(21.90, 21.90), ResultadoSiTef::CupomFechado);
    ASSERT_EQ(f.sitef->transacoes().size(), 1u);
    EXPECT_EQ(f.sitef->transacoes()[0].requisicao.value("777-777"), homologacao ? "TESTE REDECARD" : "");
  }
}
