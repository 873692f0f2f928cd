// A sale's Transaction Centre card payment finished after the coupon, on the emulated Bematech printer and a
// Transaction Centre client of ours in a folder of the installation: the voucher printed twice and the
// transaction confirmed, or annulled when the operator gives the print up; the order finished either way.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/paths.h"
#include "platform/devices/tcentre.h"
#include "platform/devices/tcentreemulado.h"
#include "platform/ui/inputgate.h"
#include "riziza/tcentre_venda.h"
#include "riziza/tests/trncentre_cliente.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedTrnCentre;
using vd::devices::TrnCentre;

namespace {

const QString kTitulo = QStringLiteral("VENDRINO - TRNCENTRE");
const QString kPergunta = QStringLiteral("162 – Falha durante impressão. Tentar novamente ?");

// A sale closed with the form the Transaction Centre approved, and its payment's state as the payment step
// leaves it: the transaction's row at "G", the voucher lines kept, the payment pending.
struct VendaTrn : VendaFiscal {
  ClienteTrnCentre cliente{*venda, inst};
  std::shared_ptr<EmulatedTrnCentre> tc = cliente.tc;
  QString pedido;
  int coo = 0;

  VendaTrn() {
    coo = ecf->counters().coo + 1;
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");  // 21,90
    pedido = venda->sale.NumeroPedido;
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

  // The closing timer's work, then the client takes whatever was left for it (a confirmation awaits nothing).
  void depoisDoCupom() {
    vd::runGuarded([&] { venda->Timer2Timer(); });
    QApplication::processEvents();
    tc->atende();
  }
  QString situacao() {
    const auto r = inst.db().selectFirst("TRN_STATUS", "FROM TRNPREAUT WHERE TRN_NSU = '000321'");
    return r ? r->value("TRN_STATUS").toString() : QString();
  }
  QString statusPedido() {
    const auto r = inst.db().selectFirst("PEDV_STATUS", "FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}});
    return r ? r->value("PEDV_STATUS").toString() : QString();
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
