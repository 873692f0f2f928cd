// A pharmacy's sale under a Transaction Centre agreement, end to end on an emulated fiscal printer with a client
// of ours answering in the installation's Transaction Centre folder: the stored pre-authorisation retrieved on the
// screen the product field opens, the product sold at its authorised price, the effect sent when it is recorded
// (or the recording abandoned when the effect is refused or unanswered), and after the coupon the effect voucher
// printed with the transaction confirmed, or given up with the transaction annulled and never confirmed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "platform/core/paths.h"
#include "platform/devices/tcentre.h"
#include "platform/devices/tcentreemulado.h"
#include "platform/devices/tefdiscadoemulado.h"
#include "platform/ui/inputgate.h"
#include "riziza/tcentre_operacoes.h"
#include "riziza/tcentre_tela.h"
#include "riziza/tests/trncentre_cliente.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedTefManager;
using vd::devices::EmulatedTrnCentre;
using vd::devices::TrnCentre;

namespace {

const QString kProdutoAprovado = QStringLiteral("Produto: 7891000100103 - ARROZ 5KG Aprovado.");
const QString kNsu = QStringLiteral("000005");
// The effect's voucher as the authoriser sends it.
const QStringList kComprovante{QStringLiteral("BENEFICIO FARMACIA"), QStringLiteral("DESCONTO CONCEDIDO 2,90")};

// The walk-in customer's sale under the agreement: the card's pre-authorisation of the rice (net price 19,90 of
// its 21,90) stored earlier today, which the authoriser gives back at a store price of 17,90 and effects at 15,00.
struct VendaBeneficio : VendaFiscal {
  ClienteTrnCentre cliente{*venda, inst};
  std::shared_ptr<EmulatedTrnCentre> tc = cliente.tc;
  TrnCentre canal{vd::mapWindowsPath("C:\\TRNCENTRE")};
  QString pedido;
  int coo = 0;

  explicit VendaBeneficio(const QString& modelo = QStringLiteral("ORBE")) : VendaFiscal(modelo) {
    cliente.escreveOperadoras();
    venda->setPanel(1, "7");
    inst.parametro("4.18.264", "TICKET");
    armazenaPreAutorizacao();
    // The screens' work follows the sale form's focus moves, which a shown dialog would take away.
    dialogos->setShowing(false);
    coo = ecf->counters().coo + 1;
  }

  void armazenaPreAutorizacao() {
    caixa(*dialogos, DialogKind::Information, kTitulo, kAprovado);
    EXPECT_TRUE(trncentre::EnviaElegibilidade(*venda, canal, "VIDALINK", kCartao, "", kNsu, "7"));
    tc->atende();
    const auto elegibilidade = canal.leResposta();
    ASSERT_TRUE(elegibilidade) << canal.erro.toStdString();
    EXPECT_TRUE(trncentre::RecebeElegibilidade(*venda, nullptr, *elegibilidade, kNsu));
    inst.db().exec(
        "INSERT INTO TRNPREAUTITEM (TRNI_EMPRESA, TRNI_NSU, TRNI_PRODUTO, TRNI_CODIGOBARRAS, TRNI_QTDE, "
        "TRNI_PRECOBRUTO, TRNI_PRECOLIQUIDO, TRNI_DESCONTO, TRNI_EFETIVADO) VALUES ('01', :N, '0000001', "
        "'7891000100103', 1, 21.90, 19.90, 0, 'False')",
        {{"N", kNsu}});
    EXPECT_TRUE(trncentre::EnviaPreAutorizacao(*venda, canal, "VIDALINK", kCartao,
                                               linha().value("TRN_NSUADMIN").toString(), kNsu, "7"));
    tc->atende();
    EXPECT_TRUE(canal.leResposta());
    // Stored on the sale's day, as the retrieval looks for it.
    const QDate dia = QDate::fromString(venda->panel(6), "dd/MM/yyyy");
    inst.db().exec("UPDATE TRNPREAUT SET TRN_STATUS = 'A', TRN_DATA = :D WHERE TRN_NSU = :N",
                   {{"D", dia.isValid() ? dia : vd::clock().now().date()}, {"N", kNsu}});
    EXPECT_TRUE(dialogos->done());
    vd::inputGate().unblock();
    EmulatedTrnCentre::Roteiro recuperacao;
    recuperacao.produtos = {{"00", "0001790", ""}};
    tc->roteiro(recuperacao);
  }

  // The sale's start: the product field opens the Transaction Centre screen, where the operator chooses the
  // operator, types the card and retrieves the pre-authorisation, then leaves; the product typed is then recorded
  // and its effect sent, answered as `efetivacao` scripts it, with the operator told what `resposta` expects.
  void vendeComBeneficio(const EmulatedTrnCentre::Roteiro& efetivacao, const std::function<void()>& resposta) {
    dialogos->expect(kTela, std::nullopt).act([this](QDialog& d) {
      auto& t = dynamic_cast<TFTrnCentre&>(d);
      t.CmbOperador->setCurrentText("VIDALINK");
      t.Btn_Ok->click();
      t.Edt_NCartao->setText(kCartao);
      t.Edt_NCartaoExit();
      t.Btn_OK2Click();
      tc->atende();
      t.TimerTick(t.Timer3);
      t.SairClick();
    });
    dialogos->expect(std::nullopt, "Deseja recuperar os dados da Pré-Autorização?").answer(vd::MsgDlgBtn::Yes);
    caixa(*dialogos, DialogKind::Information, kTitulo, kAprovado);
    caixa(*dialogos, DialogKind::Information, kTitulo, kProdutoAprovado);
    novaVenda("000001", "CONSUMIDOR");
    venda->sale.HabilitaTrnCentre = true;
    // The sale's customer taken under the agreement's negotiation, the operator enters the product field.
    vd::runGuarded([this] { venda->VPedvi_ProdutoEnter(); });
    EXPECT_TRUE(dialogos->done());
    resposta();
    tc->roteiro(efetivacao);
    vende("7891000100103");
    pedido = venda->sale.NumeroPedido;
  }

  // The effect approved for the product at a store price of 15,00, with its voucher.
  void vendeComEfetivacaoAprovada() {
    EmulatedTrnCentre::Roteiro r;
    r.produtos = {{"00", "0001500", ""}};
    r.comprovante = kComprovante;
    vendeComBeneficio(r, [this] {
      caixa(*dialogos, DialogKind::Information, kTitulo, kAprovado);
      caixa(*dialogos, DialogKind::Information, kTitulo, kProdutoAprovado);
    });
  }

  Row linha() { return inst.db().selectFirst("*", "FROM TRNPREAUT WHERE TRN_NSU = :N", {{"N", kNsu}}).value_or(Row()); }
  Row produtoAutorizado() {
    return inst.db().selectFirst("*", "FROM TRNPREAUTITEM WHERE TRNI_NSU = :N", {{"N", kNsu}}).value_or(Row());
  }
  std::vector<Row> itens() { return linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P"); }
  // The message types the client took after the retrieval (eligibility, pre-authorisation and retrieval before).
  QStringList depoisDaRecuperacao() {
    QStringList tipos;
    const auto& r = tc->requisicoes();
    for (size_t i = 3; i < r.size(); ++i) tipos << r[i].value("000-000");
    return tipos;
  }
  // The effect as the client took it.
  QMap<QString, QString> efetivacao() {
    for (const auto& r : tc->requisicoes())
      if (r.value("000-000") == "0200" && r.value("011-000") == "800300") return r;
    ADD_FAILURE() << "no effect request";
    return {};
  }
};

}  // namespace

// The product recorded at its authorised price with the effect sent on its coupon; the coupon paid without a card,
// the close prints the effect voucher twice (a linked voucher of the agreement's payment form "4.18.264", a
// managerial report when the operator retries) and confirms the transaction; giving the print up annuls it and
// sends no confirmation.
TEST(TrnCentreBeneficio, EffectAtTheItemThenItsVoucherAtTheClose) {
  const struct {
    const char* nome;
    bool pagaComAForma;  // the benefit paid with the agreement's form, which the linked voucher needs
    bool tentaDeNovo;
  } casos[] = {{"printed", true, false}, {"retried", false, true}, {"given up", false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaBeneficio f;
    f.vendeComEfetivacaoAprovada();
    ASSERT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(f.venda->sale.NsuTrnCentre, kNsu);

    // Sold at the authorised price (the store price the retrieval reworked), the product marked sold at it.
    const auto itens = f.itens();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_DOUBLE_EQ(n(itens[0], "PEDVI_VALORUNIT"), 17.90);
    EXPECT_DOUBLE_EQ(n(itens[0], "PEDVI_QTDE"), 1);
    EXPECT_EQ(f.produtoAutorizado().value("TRNI_EFETIVADO").toString(), "True");
    // The effect: the product sold, the card of the retrieval, the coupon it is sold on.
    const auto e = f.efetivacao();
    EXPECT_EQ(e.value("001-000"), kNsu);
    EXPECT_EQ(e.value("040-000"), "VIDALINK");
    EXPECT_EQ(e.value("953-000"), kCartao);
    EXPECT_EQ(e.value("002-000").toInt(), f.coo);
    EXPECT_EQ(e.value("901-000"), "01");
    EXPECT_EQ(e.value("902-000"), "7891000100103");
    EXPECT_EQ(e.value("911-000"), "0001790");
    EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), "F");
    EXPECT_DOUBLE_EQ(f.venda->sale.ValorSubsidio, 2.90);
    EXPECT_EQ(f.venda->sale.CupomEfetivacaoTrn, kComprovante);
    EXPECT_TRUE(f.venda->PMsgTrn->isHidden());

    if (!c.pagaComAForma)
      f.dialogos->expect(kTitulo, kPergunta).answer(c.tentaDeNovo ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    if (!c.pagaComAForma && !c.tentaDeNovo) caixa(*f.dialogos, DialogKind::Information, kTitulo, kAprovado);
    const vd::devices::FiscalCounters antes = f.ecf->counters();
    if (c.pagaComAForma) f.paga("TICKET", "2,90", "VISTA");
    f.paga("DINHEIRO", c.pagaComAForma ? "15,00" : "17,90", "VISTA");
    f.tc->atende();
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    f.confereCupom(f.pedido, f.coo);

    const bool impresso = c.pagaComAForma || c.tentaDeNovo;
    const QStringList documento = f.ecf->journalLines(f.coo + 1);
    EXPECT_EQ(documento.filter("BENEFICIO FARMACIA").size(), impresso ? 2 : 0) << documento.join('\n').toStdString();
    EXPECT_EQ(f.ecf->counters().cdc, antes.cdc + (c.pagaComAForma ? 1 : 0));
    EXPECT_EQ(f.ecf->counters().gnf, antes.gnf + (impresso ? 1 : 0));
    EXPECT_EQ(f.depoisDaRecuperacao(), QStringList({"0200", impresso ? "0202" : "0420"}));
    ASSERT_EQ(f.tc->transacoes().size(), 1u);
    EXPECT_EQ(f.tc->transacoes()[0].estado,
              impresso ? EmulatedTrnCentre::Estado::Confirmada : EmulatedTrnCentre::Estado::Anulada);
    EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), impresso ? "C" : "N");
    EXPECT_EQ(f.venda->sale.TrnAnulada, !impresso);
    EXPECT_TRUE(f.venda->sale.ComprovanteTCPendente);
    EXPECT_TRUE(f.venda->sale.CupomEfetivacaoTrn.isEmpty());
    EXPECT_TRUE(f.venda->PMsgTrn->isHidden());
  }
}

// An effect the authoriser refuses, refuses for the product, or never answers (the wait ends): the operator is
// told, the item is neither recorded nor left on the coupon, and the transaction is back where it was, so that the
// next recording sends the effect again.
TEST(TrnCentreBeneficio, EffectRefusedOrUnansweredRecordsNothing) {
  const struct {
    const char* nome;
    EmulatedTrnCentre::Resultado resultado;
    const char* statusProduto;
    QString mensagem;
  } casos[] = {
      {"refused", EmulatedTrnCentre::Resultado::Recusa, "00",
       "Processo realizado com erro! Recusado.\rInstrução para atendente : CARTAO BLOQUEADO"},
      {"product refused", EmulatedTrnCentre::Resultado::Aprova, "21",
       "Produto: 7891000100103 - ARROZ 5KG, Solicitação Dados Complementares de Produto. Recusado."},
      {"no answer", EmulatedTrnCentre::Resultado::SemResposta, "00",
       "O Transaction Centre não respondeu à requisição 00000005_007."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaBeneficio f;
    EmulatedTrnCentre::Roteiro r;
    r.resultado = c.resultado;
    if (c.resultado == EmulatedTrnCentre::Resultado::Recusa) r.instrucao = "CARTAO BLOQUEADO";
    r.produtos = {{c.statusProduto, "0001500", ""}};
    f.vendeComBeneficio(r, [&] {
      if (c.resultado == EmulatedTrnCentre::Resultado::Aprova)
        caixa(*f.dialogos, DialogKind::Information, kTitulo, kAprovado);
      caixa(*f.dialogos,
            c.resultado == EmulatedTrnCentre::Resultado::SemResposta ? DialogKind::Warning : DialogKind::Information,
            kTitulo, c.mensagem);
    });
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_TRUE(f.itens().empty());
    // The item printed for the effect left the coupon again.
    ASSERT_EQ(f.ecf->coupon().items.size(), 1u);
    EXPECT_TRUE(f.ecf->coupon().items[0].cancelled);
    EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), "U");
    EXPECT_EQ(f.venda->LblMsg->text(), "Mensagem recebida e processada com erro. Reenviar a Mensagem!");
    EXPECT_TRUE(f.venda->sale.CupomEfetivacaoTrn.isEmpty());
    // No request is left waiting for the client.
    EXPECT_FALSE(QFile::exists(f.canal.arquivoRequisicao()));
  }
}

// A benefit sale paid by a dial-up card: the effect voucher goes with the card's voucher after the coupon; printed,
// the card is confirmed and then the transaction; given up, the card is undone and the transaction annulled, with no
// confirmation.
TEST(TrnCentreBeneficio, CardVoucherCarriesTheEffectAndEndsTheTransaction) {
  for (const bool desiste : {false, true}) {
    SCOPED_TRACE(desiste ? "given up" : "printed");
    VendaBeneficio f(QStringLiteral("BEMATECH"));
    f.inst.db().exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
        "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_TIPOTEF, COB_TIPOOPERACAO) VALUES ('CARTAO', '05', 'AV', "
        "'True', 'False', 'False', 'False', '0', '0')");
    f.ecf->programPaymentForm("CARTAO");
    f.venda->estacao().TEFConectado = true;
    auto gp = std::make_shared<EmulatedTefManager>(vd::mapWindowsPath("C:\\tef_dial"));
    gp->tambem = f.inst.sono;
    f.tc->tambem = gp;  // the program's pauses reach both clients
    f.vendeComEfetivacaoAprovada();
    f.paga("CARTAO", "17,90", "VISTA");
    ASSERT_TRUE(f.venda->sale.TefEmAndamento);
    ASSERT_TRUE(f.dialogos->done());
    const vd::devices::FiscalCounters antes = f.ecf->counters();
    if (desiste) {
      f.ecf->setPaperOut(true);
      f.dialogos->expect(kTitulo, kPergunta).answer(vd::MsgDlgBtn::No);
      f.dialogos->expect("[1000] VENDRINO - Retorno TEF", std::nullopt).press("&Ok");
      caixa(*f.dialogos, DialogKind::Information, kTitulo, kAprovado);
    }
    vd::runGuarded([&] { f.venda->Timer2Timer(); });
    QApplication::processEvents();
    f.tc->atende();
    f.ecf->setPaperOut(false);
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());

    const QStringList documento = f.ecf->journalLines(antes.coo + 1);
    EXPECT_EQ(documento.filter("COMPROVANTE DE VENDA").size(), desiste ? 0 : 2) << documento.join('\n').toStdString();
    EXPECT_EQ(documento.filter("BENEFICIO FARMACIA").size(), desiste ? 0 : 2);
    ASSERT_EQ(gp->transacoes().size(), 1u);
    EXPECT_EQ(gp->transacoes()[0].estado,
              desiste ? EmulatedTefManager::Estado::Desfeita : EmulatedTefManager::Estado::Confirmada);
    EXPECT_EQ(f.depoisDaRecuperacao(), QStringList({"0200", desiste ? "0420" : "0202"}));
    EXPECT_EQ(f.tc->transacoes()[0].estado,
              desiste ? EmulatedTrnCentre::Estado::Anulada : EmulatedTrnCentre::Estado::Confirmada);
    EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), desiste ? "N" : "C");
    // The transaction's end is told to the sale: nothing of it is left for the next one.
    EXPECT_FALSE(f.venda->sale.TrnAnulada);
    EXPECT_TRUE(f.venda->sale.CupomEfetivacaoTrn.isEmpty());
  }
}
