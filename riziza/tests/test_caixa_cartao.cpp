// The cash register screen's card component on an "ORBE" workstation taking cards through our SiTef client, end to
// end offscreen: a receipt paid by card inside a non-fiscal receipt of the emulated printer (approved, declined, its
// voucher given up), a receipt in cash on the same printer, and the phone top-up through the client's
// administrative menus. The cash book, the printer's journal and the client's transactions are checked together.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/devices/orbeecf.h"
#include "platform/devices/sitefemulado.h"
#include "riziza/caixa_cartao.h"
#include "riziza/tef_sitef.h"
#include "riziza/tests/caixafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedSiTef;
using Passo = EmulatedSiTef::Passo;
using vd::devices::OperacaoMensagemTEF;

namespace {

struct CaixaSiTef : CaixaFiscal {
  std::shared_ptr<EmulatedSiTef> sitef;

  explicit CaixaSiTef(const QString& ecfSetup = {}) : CaixaFiscal(QStringLiteral("ORBE")) {
    Database& db = inst.db();
    db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.018')");
    db.exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
        "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_TIPOOPERACAO, COB_COBRANCARECCELULAR, "
        "COB_CAIXAINFORMATIVO) VALUES ('CARTAO', '05', 'AV', 'True', 'False', 'False', 'False', '0', 'DEBITO', "
        "'False')");
    // The printer's table holds the card form after the four of the sale, as its COBRA code says.
    ecf->programPaymentForm("CARTAO");
    inst.escreve("EcfSetup.ini", "[TEF]\r\nTipoGP=SiTEF\r\nAutoEfetuarPagto=1\r\n" + ecfSetup);
    venda->estacao().TEFConectado = true;
    venda->ws.TipoTEF = "SiTEF";
    sitef = std::make_shared<EmulatedSiTef>(inst.arquivo("CliSiTef.log"));
    SiTefVenda::de(*venda).defineCliente(sitef);
    venda->ws.MsgPadraoPinPad = "CAIXA LIVRE";
    abreTela();
    EXPECT_TRUE(tela->OrbeTEFDNF);
    // The screen started the client and gave the pin pad the workstation's message.
    EXPECT_EQ(sitef->visorPinPad(), "CAIXA LIVRE");
    EXPECT_TRUE(grava("Abertura de Caixa", 100));
  }
  // The client's card dialogue: the modality, then the card number.
  void cartao(EmulatedSiTef::Fim fim = EmulatedSiTef::Fim::Aprova) {
    EmulatedSiTef::Roteiro r;
    r.passos = {{Passo::Tipo::Menu, "Selecione a forma de pagamento", {"Credito", "Debito"}},
                {Passo::Tipo::Campo, "Digite o numero do cartao", {}, 512, 13, 19}};
    r.fim = fim;
    sitef->roteiro(r);
    dialogos->expect("Menu de opções", std::nullopt).press("&OK");
    dialogos->expect("Parâmetros", std::nullopt).type("Edit1", "4111111111111111").press("&OK");
  }
  // A menu of the client answered with its option `linha`.
  void escolhe(int linha) {
    dialogos->expect("Menu de opções", std::nullopt)
        .act([linha](QDialog& d) { d.findChild<QListWidget*>("ListBox1")->setCurrentRow(linha); })
        .press("&OK");
  }
  vd::devices::EmulatedOrbeECF& orbe() { return dynamic_cast<vd::devices::EmulatedOrbeECF&>(*venda->devices.orbe); }
  // The rows after the opening: order|type|description|amount|payment form|kind.
  QStringList movimentos() {
    QStringList r;
    for (const Row& l : inst.db().select(
             "SELECT * FROM CAIXALA WHERE CXLA_CAIXA = '001' AND CXLA_ORDEM > 1 ORDER BY CXLA_ORDEM"))
      r << QStringList{l["CXLA_ORDEM"].toString(),
                       s(l, "CXLA_TIPO"),
                       s(l, "CXLA_DESCRICAO"),
                       formataValorCaixa(valorCaixa(l["CXLA_VALOR"])),
                       s(l, "CXLA_COBRANCA"),
                       s(l, "CXLA_TIPOLACTO")}
               .join('|');
    return r;
  }
  // Every document the printer printed from `coo` on, one text.
  QString fita(int coo) {
    QStringList t;
    for (int n = coo; n <= ecf->counters().coo; ++n) t << ecf->journalLines(n);
    return t.join('\n');
  }
};

}  // namespace

// A card receipt: approved and printed (the receipt, then its voucher twice linked to the receipt's payment) it is
// confirmed and recorded; declined, or with its voucher given up at the printer, the receipt is cancelled, the card
// undone and nothing recorded. The acquirer's test text goes with the request on a homologation workstation only.
TEST(CartaoCaixa, ACardReceiptIsRecordedOnlyWhenItsTransactionIsConfirmed) {
  enum class Fim { Aprovado, Recusado, ViaDesistida };
  const struct {
    const char* nome;
    Fim fim;
    const char* ecfSetup;
  } casos[] = {
      {"aprovado", Fim::Aprovado, ""},
      {"aprovado em homologacao", Fim::Aprovado, "Homologacao=1\r\n"},
      {"recusado", Fim::Recusado, ""},
      {"via nao impressa", Fim::ViaDesistida, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CaixaSiTef f(c.ecfSetup);
    const int coo = f.ecf->counters().coo + 1;
    f.cartao(c.fim == Fim::Recusado ? EmulatedSiTef::Fim::Recusa : EmulatedSiTef::Fim::Aprova);
    if (c.fim == Fim::ViaDesistida) {
      f.orbe().falhaEm("AbreCupomVinculado");
      pergunta(*f.dialogos, std::nullopt, "Impressora não responde. Tentar imprimir novamente?", false);
    }
    const bool gravado = f.grava("Recebimentos", 50, "CARTAO");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(f.ecf->openDocument(), vd::devices::OpenDocument::None);
    const QString fita = f.fita(coo);
    EXPECT_TRUE(fita.contains("COMPROVANTE NÃO-FISCAL")) << fita.toStdString();
    EXPECT_TRUE(fita.contains("IMPRESSAO DE RECEBIMENTO Caixa: 001 Op: 0001")) << fita.toStdString();
    if (c.fim == Fim::Aprovado) {
      EXPECT_TRUE(gravado);
      EXPECT_EQ(f.movimentos(), QStringList{"2|C|RECEBIMENTOS - CARTAO|50,00|CARTAO|RC"});
      ASSERT_EQ(f.sitef->transacoes().size(), 1u);
      const auto& t = f.sitef->transacoes()[0];
      EXPECT_EQ(t.estado, EmulatedSiTef::Estado::Confirmada);
      EXPECT_EQ(t.requisicao.value("777-777"), QString(c.ecfSetup).isEmpty() ? "" : "TESTE REDECARD");
      EXPECT_EQ(f.ecf->nonFiscal().payments.at(0).form, "CARTAO");
      EXPECT_DOUBLE_EQ(f.ecf->nonFiscal().payments.at(0).amount.toDouble(), 50.0);
      EXPECT_EQ(fita.count("COO do comprovante:"), 1);  // one linked voucher, its two copies inside
      EXPECT_EQ(fita.count("COMPROVANTE TEF"), 2);
      EXPECT_EQ(f.venda->dev.NSUTEF, t.resposta.nsu);
      EXPECT_FALSE(f.tela->Gravar->isEnabled());
      continue;
    }
    EXPECT_FALSE(gravado);
    EXPECT_TRUE(f.movimentos().isEmpty());
    EXPECT_TRUE(f.ecf->nonFiscal().cancelled);
    EXPECT_FALSE(fita.contains("COMPROVANTE TEF"));
    if (c.fim == Fim::ViaDesistida)
      EXPECT_EQ(f.sitef->transacoes().at(0).estado, EmulatedSiTef::Estado::Desfeita);
    else
      EXPECT_TRUE(f.sitef->transacoes().empty());
    EXPECT_TRUE(f.tela->Gravar->isEnabled());
    EXPECT_EQ(f.tela->edtValor->value(), 0.0);
  }
}

// A receipt in cash on the card workstation is the printer's own non-fiscal receipt, paid in cash; no card runs.
TEST(CartaoCaixa, ACashReceiptIsTheWholeNonFiscalReceipt) {
  CaixaSiTef f;
  const int coo = f.ecf->counters().coo + 1;
  ASSERT_TRUE(f.grava("Recebimentos", 35, "DINHEIRO"));
  EXPECT_EQ(f.movimentos(), QStringList{"2|C|RECEBIMENTOS - DINHEIRO|35,00|DINHEIRO|RC"});
  EXPECT_TRUE(f.sitef->transacoes().empty());
  const auto& recibo = f.ecf->nonFiscal();
  EXPECT_EQ(recibo.coo, coo);
  EXPECT_EQ(recibo.entries.at(0).totaliser, "RECEBIMENTO");
  EXPECT_EQ(recibo.payments.at(0).form, "DINHEIRO");
  const QString fita = f.fita(coo);
  EXPECT_TRUE(fita.contains("IMPRESSAO DE RECEBIMENTO")) << fita.toStdString();
  EXPECT_TRUE(fita.contains("Caixa: 001 Op: 0001")) << fita.toStdString();
}

// A card form whose operation is not a card, and a printer not free, refuse the receipt before anything prints.
TEST(CartaoCaixa, AReceiptTheCardPathCannotTakeIsRefusedBeforePrinting) {
  CaixaSiTef f;
  const int coo = f.ecf->counters().coo;
  f.inst.db().exec("UPDATE COBRA SET COB_TIPOOPERACAO = '1' WHERE COB_DESCRICAO = 'CARTAO'");
  aviso(*f.dialogos, "Forma de Pagamento: CARTAO\n\nestá com o Tipo da Operação diferente de Cartão no cadastro, verifique!");
  EXPECT_FALSE(f.grava("Recebimentos", 50, "CARTAO"));
  f.inst.db().exec("UPDATE COBRA SET COB_TIPOOPERACAO = '0' WHERE COB_DESCRICAO = 'CARTAO'");
  f.venda->devices.orbe->AbreRelatorioGerencial(0);
  f.venda->devices.orbe->LinhaRelatorioGerencial("RELATORIO");
  aviso(*f.dialogos, "O estado atual do ECF é: Relatório não é possível efetuar o recebimento!");
  EXPECT_FALSE(f.grava("Recebimentos", 50, "CARTAO"));
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_TRUE(f.movimentos().isEmpty());
  EXPECT_TRUE(f.sitef->transacoes().empty());
  EXPECT_EQ(f.ecf->counters().coo, coo + 1);  // only the report
}

// A printer that answers but keeps refusing to open the receipt is given up after a few tries: no card runs,
// nothing is recorded and the input is free again (the receipt was retried forever).
TEST(CartaoCaixa, AReceiptThePrinterKeepsRefusingIsGivenUpWithoutCard) {
  CaixaSiTef f;
  f.venda->devices.orbe->propriedades.modelo = vd::devices::kPrimeiroModeloOrbe;  // reconnects without asking
  f.venda->devices.orbe->propriedades.porta = "COM1";
  f.orbe().falhaEm("AbreNaoFiscal");
  EXPECT_FALSE(f.grava("Recebimentos", 50, "CARTAO"));
  EXPECT_TRUE(f.movimentos().isEmpty());
  EXPECT_TRUE(f.sitef->transacoes().empty());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(f.ecf->openDocument(), vd::devices::OpenDocument::None);
}

// The phone top-up: the client's administrative menus reach only the top-up option and then only the payment form
// related to the one chosen; the confirmed reply's amount and text are recorded, its voucher printed as a report.
// A reply without an amount, or a wrong first option, records nothing.
TEST(CartaoCaixa, APhoneTopUpIsRecordedWithTheAmountTheClientConfirmed) {
  const QStringList primeiro{"Cartao", "Recarga de Celular"};
  const QStringList pagamento{"Dinheiro", "Cartao de Debito"};
  {
    CaixaSiTef f;
    EmulatedSiTef::Roteiro r;
    r.passos = {{Passo::Tipo::Menu, "Menu", primeiro}, {Passo::Tipo::Menu, "Selecione a forma de pagamento", pagamento}};
    r.informacoes = {{"590", "RECARGA OPERADORA A"}, {"591", "20,00"}};
    f.sitef->roteiro(r);
    f.escolhe(1);
    // The payment form must be the related one: cash is refused and the client goes back.
    f.escolhe(0);
    aviso(*f.dialogos, "Por favor selecione a cobrança: DEBITO");
    EXPECT_FALSE(f.grava("Recarga de Celular", 0, "CARTAO"));
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_TRUE(f.movimentos().isEmpty());

    f.sitef->roteiro(r);
    f.escolhe(1);
    f.escolhe(1);
    const int coo = f.ecf->counters().coo + 1;
    ASSERT_TRUE(f.grava("Recarga de Celular", 0, "CARTAO"));
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_EQ(f.movimentos(), QStringList{"2|C|RECARGA CELULAR - RECARGA OPERADORA A - CARTAO|20,00|CARTAO|CE"});
    ASSERT_EQ(f.sitef->transacoes().size(), 1u);
    EXPECT_EQ(f.sitef->transacoes()[0].estado, EmulatedSiTef::Estado::Confirmada);
    EXPECT_EQ(f.sitef->transacoes()[0].respostas, QStringList({"Recarga de Celular", "Cartao de Debito"}));
    // The top-up request never carries the acquirer's test text.
    EXPECT_FALSE(f.sitef->transacoes()[0].requisicao.contains("777-777"));
    EXPECT_EQ(f.fita(coo).count("COMPROVANTE TEF"), 2);
  }
  {
    CaixaSiTef f;
    EmulatedSiTef::Roteiro r;
    r.passos = {{Passo::Tipo::Menu, "Menu", primeiro}};
    r.informacoes = {{"590", "RECARGA"}};
    f.sitef->roteiro(r);
    f.escolhe(0);
    aviso(*f.dialogos, "Operação não permitida, selecione a opção Recarga de Celular.");
    EXPECT_FALSE(f.grava("Recarga de Celular", 0, "CARTAO"));
    f.sitef->roteiro(r);
    f.escolhe(1);
    EXPECT_FALSE(f.grava("Recarga de Celular", 0, "CARTAO"));
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_TRUE(f.movimentos().isEmpty());
    EXPECT_TRUE(f.tela->Gravar->isEnabled());
  }
}

// A receipt is paid on the printer's own payment form: the form's COBRA code as the printer's index, else its
// description (also for a code that is no number); a form the fiscal printer does not hold is told to the operator
// and nothing prints or is recorded.
TEST(CartaoCaixa, AReceiptIsPaidOnThePrintersOwnPaymentForm) {
  CaixaSiTef f;
  f.inst.db().exec(
      "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_CAIXAINFORMATIVO) "
      "VALUES ('VALE', '06', 'AV', 'False', 'False')");
  const struct {
    const char* nome;
    const char* cobranca;
    const char* codigo;
    const char* formaImpressa;  // nullptr: the printer has none
  } casos[] = {
      {"pelo indice", "TICKET", "02", "TICKET"},
      {"codigo que nao e indice", "TICKET", "09", "TICKET"},
      {"codigo que nao e numero", "TICKET", "TK", "TICKET"},
      {"indice de outra forma", "TICKET", "03", "CHEQUE PRE"},
      {"forma que a impressora nao tem", "VALE", "06", nullptr},
  };
  int ordem = 2;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    f.inst.db().exec("UPDATE COBRA SET COB_CODIGO = :C WHERE COB_DESCRICAO = :D", {{"C", c.codigo}, {"D", c.cobranca}});
    const int coo = f.ecf->counters().coo;
    if (!c.formaImpressa) mensagem(*f.dialogos, "Forma de Pagamento: \n\nVALE não encontrada !");
    const bool gravado = f.grava("Recebimentos", 12.5, c.cobranca);
    EXPECT_TRUE(f.dialogos->done());
    if (!c.formaImpressa) {
      EXPECT_FALSE(gravado);
      EXPECT_EQ(f.ecf->counters().coo, coo);
      EXPECT_EQ(f.movimentos().size(), ordem - 2);
      EXPECT_FALSE(vd::inputGate().isBlocked());
      continue;
    }
    ASSERT_TRUE(gravado);
    EXPECT_EQ(f.ecf->nonFiscal().coo, coo + 1);
    EXPECT_EQ(f.ecf->nonFiscal().payments.at(0).form, c.formaImpressa);
    EXPECT_EQ(f.movimentos().value(ordem - 2),
              QString("%1|C|RECEBIMENTOS - TICKET|12,50|TICKET|RC").arg(ordem));
    ++ordem;
  }
}

// The virtual non-fiscal printer programs what its tables lack on first use: the payment form (COBRA's code then
// becomes its index) and the "RECEBIMENTO" totaliser, whose index the next receipts keep.
TEST(CartaoCaixa, TheVirtualPrinterProgramsTheFormAndTheTotaliserItLacks) {
  CaixaSiTef f;
  f.inst.db().exec(
      "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_CAIXAINFORMATIVO) "
      "VALUES ('VALE', '', 'AV', 'False', 'False')");
  auto& p = f.venda->devices.orbe->propriedades;
  p.ecfVirtual = true;
  p.modelo = vd::devices::kUltimoModeloOrbe;
  p.porta = f.inst.arquivo("naofiscal.txt");
  f.venda->orbeSetup.ModeloECF = vd::devices::kUltimoModeloOrbe;
  f.orbe().totalizadoresNaoFiscais = {{"SANGRIA", "-"}};
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    ASSERT_TRUE(f.grava("Recebimentos", 12.5, "VALE"));
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_EQ(f.ecf->paymentForms().count("VALE"), 1);
    EXPECT_EQ(f.inst.db().select("SELECT COB_CODIGO FROM COBRA WHERE COB_DESCRICAO = 'VALE'").at(0)["COB_CODIGO"],
              "06");
    ASSERT_EQ(f.orbe().totalizadoresNaoFiscais.size(), 2);
    EXPECT_EQ(f.venda->orbeSetup.CodNaoFiscal, 2);
    const auto& recibo = f.ecf->nonFiscal();
    EXPECT_EQ(recibo.entries.at(0).totaliser, "RECEBIMENTO");
    EXPECT_EQ(recibo.payments.at(0).form, "VALE");
    const QString fita = f.fita(recibo.coo);
    EXPECT_TRUE(fita.contains("Valor...: R$ 12,50")) << fita.toStdString();
    EXPECT_TRUE(fita.contains("Cobrança: VALE")) << fita.toStdString();
  }
}

// The card client's messages on the screen: the operator's message shows while the client works and goes once the
// card is confirmed; the customer's has its own label; a voucher copy's highlight counts down three seconds and
// gives the operator's message back; a click on a message hides the panels.
TEST(CartaoCaixa, TheClientsMessagesShowOnTheScreensPanels) {
  CaixaSiTef f;
  TFMovimentoCaixaRiziza& t = *f.tela;
  EXPECT_TRUE(t.PAuxMensagemTEF_NF->isHidden());
  EmulatedSiTef::Roteiro r;
  r.passos = {{Passo::Tipo::Mensagem, "AGUARDE, CONSULTANDO"},
              {Passo::Tipo::Menu, "Selecione a forma de pagamento", {"Credito", "Debito"}}};
  f.sitef->roteiro(r);
  f.dialogos->expect("Menu de opções", std::nullopt)
      .check([&t](QDialog&) {
        EXPECT_EQ(t.lMensagemOperador->text(), "AGUARDE, CONSULTANDO");
        EXPECT_FALSE(t.lMensagemOperador->isHidden());
        EXPECT_TRUE(t.lMensagemCliente->isHidden());
        EXPECT_FALSE(t.pMensagemTEF->isHidden());
        EXPECT_FALSE(t.PAuxMensagemTEF_NF->isHidden());
      })
      .press("&OK");
  ASSERT_TRUE(f.grava("Recebimentos", 50, "CARTAO"));
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_TRUE(t.PAuxMensagemTEF_NF->isHidden());

  auto& tef = f.tela->OrbeTEFDNF->tef();
  int resultado = 0;
  tef.OnExibeMsg(OperacaoMensagemTEF::ExibirMsgCliente, "INSIRA OU PASSE O CARTAO", resultado);
  EXPECT_EQ(t.lMensagemCliente->text(), "INSIRA OU PASSE O CARTAO");
  EXPECT_FALSE(t.lMensagemCliente->isHidden());
  EXPECT_FALSE(t.PAuxMensagemTEF_NF->isHidden());
  tef.OnExibeMsg(OperacaoMensagemTEF::ExibirMsgOperador, "IMPRIMINDO", resultado);
  // The highlight as each pause of it shows it.
  struct Destaque final : vd::Sleeper {
    QLabel* rotulo;
    QStringList vistos;
    explicit Destaque(QLabel* l) : rotulo(l) {}
    void sleepMs(int ms) override {
      EXPECT_EQ(ms, 200);
      vistos << rotulo->text();
    }
  };
  auto destaque = std::make_shared<Destaque>(t.lMensagemOperador);
  vd::setSleeper(destaque);
  tef.OnExibeMsg(OperacaoMensagemTEF::DestaqueVia, "DESTAQUE A VIA", resultado);
  vd::setSleeper(f.inst.sono);
  QStringList esperados;
  for (const char* s : {"3", "2", "1"})
    for (int i = 0; i < 5; ++i) esperados << QString("DESTAQUE A VIA ") + s;
  EXPECT_EQ(destaque->vistos, esperados);
  EXPECT_EQ(t.lMensagemOperador->text(), "IMPRIMINDO");
  tef.OnExibeMsg(OperacaoMensagemTEF::RemoverMsgOperador, {}, resultado);
  EXPECT_TRUE(t.lMensagemOperador->isHidden());
  EXPECT_FALSE(t.pMensagemTEF->isHidden());  // the customer's message still stands
  QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(t.lMensagemCliente, &clique);
  EXPECT_TRUE(t.pMensagemTEF->isHidden());
  EXPECT_TRUE(t.PAuxMensagemTEF_NF->isHidden());
}

// The client's questions about the printer: its state as one letter, what is left to pay of the open receipt (the
// cash-back added; "0" once the payment is registered; the typed amount on a Sweda printer) and nothing more to pay.
TEST(CartaoCaixa, TheClientIsToldThePrintersStateAndWhatIsLeftToPay) {
  CaixaSiTef f;
  CartaoCaixa& c = *f.tela->OrbeTEFDNF;
  auto& ecf = *f.venda->devices.orbe;
  ecf.propriedades.modelo = vd::devices::kPrimeiroModeloOrbe;
  ecf.propriedades.porta = "COM1";
  ecf.Ativar();
  using vd::devices::InfoECFTEF;
  const auto estado = [&] { return c.InfoECF(InfoECFTEF::EstadoECF); };
  EXPECT_EQ(estado(), "L");
  ecf.AbreRelatorioGerencial(0);
  ecf.LinhaRelatorioGerencial("RELATORIO");
  EXPECT_EQ(estado(), "R");
  ecf.FechaRelatorio();
  ecf.AbreNaoFiscal({}, {}, {});
  ecf.RegistraItemNaoFiscal("01", 50, {});
  EXPECT_EQ(estado(), "N");
  EXPECT_EQ(c.InfoECF(InfoECFTEF::SubTotal), "50,00");
  c.SaqueSubtotal = 10;
  EXPECT_EQ(c.InfoECF(InfoECFTEF::SubTotal), "60,00");
  c.SaqueSubtotal = 0;
  ecf.SubtotalizaNaoFiscal(0, {});
  EXPECT_EQ(estado(), "P");
  ecf.EfetuaPagamentoNaoFiscal("01", 20, {}, false);
  EXPECT_EQ(c.InfoECF(InfoECFTEF::SubTotal), "30,00");
  f.tela->edtValor->setValue(75);
  ecf.propriedades.modelo = vd::devices::kModeloOrbeSweda;
  EXPECT_EQ(c.InfoECF(InfoECFTEF::SubTotal), "75,00");
  c.logica.PagamentoRegistrado = true;
  EXPECT_EQ(c.InfoECF(InfoECFTEF::SubTotal), "0");
  EXPECT_EQ(c.InfoECF(InfoECFTEF::TotalAPagar), "0");
  ecf.CancelaNaoFiscal();
  f.orbe().setEstado(vd::devices::EstadoOrbe::RequerZ);
  EXPECT_EQ(estado(), "O");
  ecf.Desativar();
  EXPECT_EQ(estado(), "L");
}

// A card that brings cash back pays the receipt with the amount and the cash-back together; the cash book keeps the
// amount received.
TEST(CartaoCaixa, ACardWithCashBackPaysTheReceiptWithIt) {
  CaixaSiTef f;
  EmulatedSiTef::Roteiro r;
  r.passos = {{Passo::Tipo::Menu, "Selecione a forma de pagamento", {"Credito", "Debito"}}};
  r.saque = 10;
  f.sitef->roteiro(r);
  f.dialogos->expect("Menu de opções", std::nullopt).press("&OK");
  ASSERT_TRUE(f.grava("Recebimentos", 50, "CARTAO"));
  EXPECT_TRUE(f.dialogos->done());
  const auto& recibo = f.ecf->nonFiscal();
  ASSERT_EQ(recibo.payments.size(), 1u);
  EXPECT_EQ(recibo.payments[0].amount, vd::Currency::fromDouble(60));
  EXPECT_TRUE(f.fita(recibo.coo).contains("TROCO R$")) << f.fita(recibo.coo).toStdString();
  EXPECT_EQ(f.movimentos(), QStringList{"2|C|RECEBIMENTOS - CARTAO|50,00|CARTAO|RC"});
}
