// A sale's Transaction Centre card payment finished after the coupon, on the emulated Bematech printer and a
// Transaction Centre client of ours in a folder of the installation: the voucher printed twice and the
// transaction confirmed, or annulled when the operator gives the print up; the order finished either way. The
// payment step opening the Transaction Centre screen for the card.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/paths.h"
#include "platform/devices/tcentre.h"
#include "platform/devices/tcentreemulado.h"
#include "platform/ui/inputgate.h"
#include "riziza/tcentre_tela.h"
#include "riziza/tcentre_venda.h"
#include "riziza/tests/trncentre_cliente.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedTrnCentre;
using vd::devices::TrnCentre;

namespace {

// A sale of 21,90 on a workstation with the Transaction Centre client answering, its order and coupon.
struct VendaComTrnCentre : VendaFiscal {
  ClienteTrnCentre cliente{*venda, inst};
  std::shared_ptr<EmulatedTrnCentre> tc = cliente.tc;
  QString pedido;
  int coo = 0;

  VendaComTrnCentre() {
    coo = ecf->counters().coo + 1;
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");  // 21,90
    pedido = venda->sale.NumeroPedido;
  }
  // The closing timer's work, then the client takes whatever was left for it (a confirmation awaits nothing).
  void depoisDoCupom() {
    vd::runGuarded([&] { venda->Timer2Timer(); });
    QApplication::processEvents();
    tc->atende();
  }
  QString statusPedido() {
    const auto r = inst.db().selectFirst("PEDV_STATUS", "FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}});
    return r ? r->value("PEDV_STATUS").toString() : QString();
  }
};

// A sale closed with the form the Transaction Centre approved, and its payment's state as the payment step
// leaves it: the transaction's row at "G", the voucher lines kept, the payment pending.
struct VendaTrn : VendaComTrnCentre {
  VendaTrn() {
    paga("TICKET", "21,90", "VISTA");
    inst.db().exec("UPDATE COBRA SET COB_TRNCENTRE = 'True' WHERE COB_DESCRICAO = 'TICKET'");

    // The card payment as the Transaction Centre approved it.
    TrnCentre canal(vd::mapWindowsPath("C:\\TRNCENTRE"));
    EXPECT_TRUE(canal.enviaRequisicao("000321", "7",
                                      {TrnCentre::linha(0, 0, "0200"), TrnCentre::linha(11, 0, "900300"),
                                       TrnCentre::linha(1, 0, "000321"), TrnCentre::linha(3, 0, "0002190")}));
    const auto r = canal.aguardaResposta();
    EXPECT_TRUE(r) << canal.erro.toStdString();
    inst.db().exec(
        "INSERT INTO TRNPREAUT (TRN_EMPRESA, TRN_NSU, TRN_OPERADORA, TRN_CODIGOTERMINAL, TRN_NSUADMIN, TRN_STATUS) "
        "VALUES (:E, '000321', 'VIDALINK', '7', :A, 'G')",
        {{"E", venda->sessao().Empresa}, {"A", r ? r->campo("012-000") : QString()}});
    auto& s = venda->sale;
    s.PagamentoTrnPendente = true;
    s.NsuTrnCentre = "000321";
    s.CobrancaTrn = "TICKET";
    s.ValorPagamentoTrn = vd::Currency::fromDouble(21.90);
    s.CupomPagamentoTrn = r ? r->comprovante : QStringList();
    s.NumeroPedido = pedido;
  }
  QString situacao() {
    const auto r = inst.db().selectFirst("TRN_STATUS", "FROM TRNPREAUT WHERE TRN_NSU = '000321'");
    return r ? r->value("TRN_STATUS").toString() : QString();
  }
};

}  // namespace

TEST(TrnCentreVenda, VoucherPrintedTwiceThenTheTransactionConfirmed) {
  VendaTrn f;
  f.depoisDoCupom();
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  const QStringList jornal = f.ecf->journalLines(f.coo + 1);
  EXPECT_EQ(jornal.filter("TRANSACTION CENTRE").size(), 2) << jornal.join('\n').toStdString();
  EXPECT_EQ(jornal.filter("CARTAO ************4321").size(), 2);
  EXPECT_EQ(f.ecf->counters().cdc, 1);
  // The confirmation as the client took it, under the transaction's exchange name.
  ASSERT_EQ(f.tc->requisicoes().size(), 2u);
  const auto& cnf = f.tc->requisicoes()[1];
  EXPECT_EQ(cnf.value("000-000"), "0202");
  EXPECT_EQ(cnf.value("011-000"), "800300");
  EXPECT_EQ(cnf.value("040-000"), "VIDALINK");
  EXPECT_EQ(cnf.value("942-000"), "12345678000199");
  EXPECT_EQ(cnf.value("941-000"), "7");
  EXPECT_EQ(f.tc->transacoes().at(0).estado, EmulatedTrnCentre::Estado::Confirmada);
  EXPECT_EQ(f.situacao(), "C");
  EXPECT_EQ(f.statusPedido(), "F");
  EXPECT_FALSE(f.venda->sale.PagamentoTrnPendente);
  EXPECT_FALSE(f.venda->sale.TrnAnulada);
  EXPECT_TRUE(f.venda->sale.CupomPagamentoTrn.isEmpty());
  // A later tick has nothing left to do.
  f.depoisDoCupom();
  EXPECT_EQ(f.tc->requisicoes().size(), 2u);
}

// The printer stops: a retry prints the voucher as a managerial report and confirms; giving up annuls the
// transaction (its reply awaited and told to the operator), sends no confirmation and still finishes the order.
// An annulment the client refuses leaves the row at "F".
TEST(TrnCentreVenda, PrintFailureRetriedGivenUpOrAnnulmentRefused) {
  const struct {
    const char* nome;
    bool tentaDeNovo;
    bool anulacaoRecusada;
    const char* situacao;
  } casos[] = {{"retried", true, false, "C"}, {"given up", false, false, "N"}, {"refused", false, true, "F"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaTrn f;
    const int gnf = f.ecf->counters().gnf;
    f.ecf->setPaperOut(true);
    f.dialogos->expect(kTitulo, kPergunta)
        .icon(vd::MsgDlgType::Confirmation)
        .check([&](QDialog&) { f.ecf->setPaperOut(false); })
        .answer(c.tentaDeNovo ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    if (c.anulacaoRecusada) {
      EmulatedTrnCentre::Roteiro r;
      r.resultado = EmulatedTrnCentre::Resultado::Recusa;
      r.instrucao = "TRANSACAO JA LIQUIDADA";
      f.tc->roteiro(r);
    }
    if (!c.tentaDeNovo)
      f.dialogos->expect(kTitulo, std::nullopt)
          .check([&](QDialog& d) {
            const QString t = vd::DialogScript::textOf(d);
            EXPECT_TRUE(t.startsWith(c.anulacaoRecusada ? "Processo realizado com erro! Recusado."
                                                        : "Processo realizado com sucesso! Aprovado."))
                << t.toStdString();
            if (c.anulacaoRecusada) EXPECT_TRUE(t.contains("TRANSACAO JA LIQUIDADA")) << t.toStdString();
          })
          .press("OK");
    f.depoisDoCupom();
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    QStringList tipos;
    for (const auto& r : f.tc->requisicoes()) tipos << r.value("000-000");
    EXPECT_EQ(tipos, QStringList({"0200", c.tentaDeNovo ? "0202" : "0420"}));
    EXPECT_EQ(f.tc->transacoes().at(0).estado, c.tentaDeNovo        ? EmulatedTrnCentre::Estado::Confirmada
                                               : c.anulacaoRecusada ? EmulatedTrnCentre::Estado::Pendente
                                                                    : EmulatedTrnCentre::Estado::Anulada);
    EXPECT_EQ(f.situacao(), c.situacao);
    EXPECT_EQ(f.venda->sale.TrnAnulada, !c.tentaDeNovo);
    EXPECT_EQ(f.statusPedido(), "F");
    EXPECT_EQ(f.ecf->counters().cdc, 0);
    EXPECT_EQ(f.ecf->counters().gnf, gnf + (c.tentaDeNovo ? 1 : 0));
    EXPECT_FALSE(f.venda->sale.PagamentoTrnPendente);
  }
}

namespace {

// A sale paid through the payment step with the voucher form, set for the Transaction Centre: the operator picks the
// card's operator and types the card on the Transaction Centre screen, which the payment opens.
struct PagamentoPelaTela : VendaComTrnCentre {
  PagamentoPelaTela() {
    cliente.escreveOperadoras();
    inst.db().exec("UPDATE COBRA SET COB_TRNCENTRE = 'True' WHERE COB_DESCRICAO = 'TICKET'");
    venda->setPanel(1, "7");
    // The sale screen goes on to close the order as its payment field takes the focus back after the screen.
    dialogos->setShowing(false);
  }
  // The screen answered: operator, card, the question to send; `depois` answers what the reply shows; with `sai`
  // the operator then closes the screen.
  void naTela(const std::function<void(vd::DialogScript&)>& depois, bool sai) {
    dialogos->expect(kTela, std::nullopt).act([this, sai](QDialog& d) {
      auto& t = dynamic_cast<TFTrnCentre&>(d);
      EXPECT_EQ(t.PVlrPagamento->text(), "21,90");
      t.CmbOperador->setCurrentText("VIDALINK");
      t.Btn_Ok->click();
      t.Edt_NCartao->setText("6037001234564321");
      t.Edt_NCartaoExit();
      t.Btn_OK2Click();
      if (sai) t.close();  // the operator closes the screen
    });
    dialogos->expect(std::nullopt, "Deseja enviar os dados de pagamento?").answer(vd::MsgDlgBtn::Yes);
    depois(*dialogos);
  }
  std::vector<Row> pagamentos() {
    return inst.db().select("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P ORDER BY PEDVV_DOCTO", {{"P", pedido}});
  }
};

}  // namespace

// The payment step sends the card through the screen; approved, the coupon closes with the form, the row is settled
// on the sale's day under the Transaction Centre, and after the coupon the voucher prints and the transaction is
// confirmed. The card number is kept nowhere but as its keyed hash.
TEST(TrnCentreVenda, CardPaidFromThePaymentStepThenConfirmedAfterTheCoupon) {
  PagamentoPelaTela f;
  f.naTela([](vd::DialogScript& d) { caixa(d, DialogKind::Information, kTitulo, "Processo realizado com sucesso! Aprovado."); },
           false);
  f.paga("TICKET", "21,90", "VISTA");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  f.confereCupom(f.pedido, f.coo);
  const auto pagos = f.pagamentos();
  ASSERT_EQ(pagos.size(), 1u);
  EXPECT_EQ(s(pagos[0], "PEDVV_PORTADOR"), "TRNCENTRE");
  EXPECT_EQ(s(pagos[0], "PEDVV_BAIXADOSN"), "S");
  EXPECT_DOUBLE_EQ(n(pagos[0], "PEDVV_VALORBAIXADO"), 21.90);
  EXPECT_DOUBLE_EQ(n(pagos[0], "PEDVV_VALORORIGINAL"), 21.90);
  EXPECT_DOUBLE_EQ(n(pagos[0], "PEDVV_VENCDIAS"), 0);
  EXPECT_EQ(pagos[0].value("PEDVV_GERACAO").toDate(), Instalacao::hoje());
  EXPECT_EQ(pagos[0].value("PEDVV_VENCDATA").toDate(), Instalacao::hoje());
  const auto trn = f.inst.db().selectFirst("*", "FROM TRNPREAUT WHERE TRN_NSU = :N", {{"N", f.venda->sale.NsuTrnCentre}});
  ASSERT_TRUE(trn);
  EXPECT_EQ(s(*trn, "TRN_STATUS"), "G");
  EXPECT_FALSE(s(*trn, "TRN_TRILHACARTAO").contains("6037001234564321"));
  EXPECT_EQ(f.tc->requisicoes().at(0).value("002-000"), f.venda->dev.NumeroCupomFiscal);
  EXPECT_TRUE(f.venda->sale.PagamentoTrnPendente);

  f.depoisDoCupom();
  EXPECT_TRUE(f.dialogos->done());
  const QStringList jornal = f.ecf->journalLines(f.coo + 1);
  EXPECT_EQ(jornal.filter("TRANSACTION CENTRE").size(), 2) << jornal.join('\n').toStdString();
  QStringList tipos;
  for (const auto& r : f.tc->requisicoes()) tipos << r.value("000-000");
  EXPECT_EQ(tipos, QStringList({"0200", "0202"}));
  EXPECT_EQ(f.tc->transacoes().at(0).estado, EmulatedTrnCentre::Estado::Confirmada);
  EXPECT_EQ(f.inst.db().selectFirst("TRN_STATUS", "FROM TRNPREAUT")->value("TRN_STATUS").toString(), "C");
  EXPECT_EQ(f.statusPedido(), "F");
  EXPECT_FALSE(f.venda->sale.PagamentoTrnPendente);
}

// A card the authoriser declines (the operator leaves the screen), and an approval whose reply brought no voucher
// (annulled, never left pending): the operator is told, nothing is paid or recorded, and cash then pays the sale.
TEST(TrnCentreVenda, DeclinedOrVoucherlessCardRecordsNothing) {
  const struct {
    const char* nome;
    EmulatedTrnCentre::Resultado resultado;
    bool semComprovante;
    QStringList requisicoes;
  } casos[] = {{"declined", EmulatedTrnCentre::Resultado::Recusa, false, {"0200"}},
               {"no voucher", EmulatedTrnCentre::Resultado::Aprova, true, {"0200", "0420"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    PagamentoPelaTela f;
    EmulatedTrnCentre::Roteiro r;
    r.resultado = c.resultado;
    if (c.semComprovante) r.comprovante.clear();
    f.tc->roteiro(r);
    f.naTela(
        [&](vd::DialogScript& d) {
          if (c.semComprovante) {
            caixa(d, DialogKind::Information, kTitulo, "Processo realizado com sucesso! Aprovado.");  // the payment
            caixa(d, DialogKind::Information, kTitulo, "Processo realizado com sucesso! Aprovado.");  // its annulment
          } else {
            caixa(d, DialogKind::Information, kTitulo,
                  "NSU da Adminstradora não foi capturado na resposta, por favor tente enviar novamente!");
            caixa(d, DialogKind::Information, kTitulo, "Processo realizado com erro! Recusado.");
          }
          caixa(d, DialogKind::Error, std::nullopt, "Não foi possivel finalizar com Cartão de Pagamento!");
        },
        !c.semComprovante);
    f.paga("TICKET", "21,90", "VISTA");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_TRUE(f.pagamentos().empty());
    EXPECT_TRUE(f.ecf->coupon().payments.empty());
    EXPECT_FALSE(f.venda->sale.PagamentoTrnPendente);
    QStringList tipos;
    for (const auto& q : f.tc->requisicoes()) tipos << q.value("000-000");
    EXPECT_EQ(tipos, c.requisicoes);
    if (c.semComprovante) EXPECT_EQ(f.tc->transacoes().at(0).estado, EmulatedTrnCentre::Estado::Anulada);

    f.paga("DINHEIRO", "21,90", "VISTA");
    f.confereCupom(f.pedido, f.coo);
    f.depoisDoCupom();
    EXPECT_EQ(f.tc->requisicoes().size(), size_t(c.requisicoes.size()));
  }
}
