// The Transaction Centre screen offscreen, with a client of ours in the installation's folder answering its
// requests: the wizard of a pre-authorisation, the retrieval of a stored one, the card payment of a sale, the
// reply timers and the maintenance of a day's transactions with and without the rights.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/core/paths.h"
#include "platform/devices/tcentreemulado.h"
#include "riziza/tcentre_tela.h"
#include "riziza/tests/trncentre_cliente.h"
#include "riziza/tests/vendateste.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedTrnCentre;

namespace {

// The screen's own questions carry the information icon; answered Yes.
vd::DialogScript& questao(vd::DialogScript& script, const QString& texto) {
  return script.expect(std::nullopt, texto).icon(vd::MsgDlgType::Information).answer(vd::MsgDlgBtn::Yes);
}

struct Tela : Venda {
  ClienteTrnCentre cliente{*venda, inst};
  std::shared_ptr<EmulatedTrnCentre> tc = cliente.tc;

  Tela() {
    cliente.escreveOperadoras();
    venda->setPanel(1, "7");
    venda->setPanel(6, "10/03/2026");
  }

  void direito(const QString& codigo) {
    inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  std::unique_ptr<TFTrnCentre> abre(TFTrnCentre::Modo modo, bool manutencao = false,
                                    vd::Currency valor = vd::Currency()) {
    return std::make_unique<TFTrnCentre>(*venda, modo, manutencao, "000123", valor);
  }
  // The operator chosen and the card typed, at the card page's OK.
  void cartao(TFTrnCentre& t, const QString& operadora = "VIDALINK") {
    t.CmbOperador->setCurrentText(operadora);
    t.Btn_Ok->click();
    ASSERT_EQ(t.PageControl1->currentWidget(), t.TabCartao);
    t.Edt_NCartao->setText(kCartao);
    t.Edt_NCartaoExit();
  }
  Row linha(const QString& nsu) {
    return inst.db().selectFirst("*", "FROM TRNPREAUT WHERE TRN_NSU = :N", {{"N", nsu}}).value_or(Row());
  }
};

}  // namespace

TEST(TrnCentreTela, NextEstablishmentNumberOfTheCompany) {
  Tela f;
  EXPECT_EQ(f.abre(TFTrnCentre::Modo::PreAutorizacao)->NsuEstabelecimento, "000001");
  f.inst.db().exec("INSERT INTO TRNPREAUT (TRN_EMPRESA, TRN_NSU, TRN_STATUS) VALUES ('01', '000041', 'C')");
  f.inst.db().exec("INSERT INTO TRNPREAUT (TRN_EMPRESA, TRN_NSU, TRN_STATUS) VALUES ('02', '000090', 'C')");
  EXPECT_EQ(f.abre(TFTrnCentre::Modo::Pagamento)->NsuEstabelecimento, "000042");
  // A retrieval takes the stored transaction's number.
  EXPECT_TRUE(f.abre(TFTrnCentre::Modo::Recuperacao)->NsuEstabelecimento.isEmpty());
  EXPECT_FALSE(f.abre(TFTrnCentre::Modo::PreAutorizacao, true)->BtnManutencao->isHidden());
  EXPECT_TRUE(f.abre(TFTrnCentre::Modo::Recuperacao)->BtnManutencao->isHidden());
}

// Operator, card, eligibility answered on the timer, products saved and the pre-authorisation sent and answered.
TEST(TrnCentreTela, EligibilityThenPreAuthorisationOfTheProductsSaved) {
  Tela f;
  auto t = f.abre(TFTrnCentre::Modo::PreAutorizacao, true);
  ASSERT_EQ(t->CmbOperador->count(), 3);
  EXPECT_EQ(t->CmbOperador->itemText(0), "");
  // OK without an operator is refused.
  caixa(*f.inst.dialogos, DialogKind::Warning, std::nullopt, "Por Favor informe a operadora!");
  t->Btn_OkClick();
  EXPECT_EQ(t->PageControl1->currentWidget(), t->TabPortador);

  f.cartao(*t);
  // OK with no card number does nothing.
  t->Edt_NCartao->clear();
  t->Btn_OK2Click();
  EXPECT_TRUE(f.tc->requisicoes().empty());
  t->Edt_NCartao->setText(kCartao);
  questao(*f.inst.dialogos, "Deseja enviar os dados do portador para eligibilidade?");
  t->Btn_OK2Click();
  EXPECT_TRUE(t->Timer1->isActive());
  EXPECT_TRUE(vd::inputGate().isBlocked());
  t->TimerTick(t->Timer1);  // nothing yet
  EXPECT_TRUE(t->Timer1->isActive());
  f.tc->atende();
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  t->TimerTick(t->Timer1);
  EXPECT_FALSE(t->Timer1->isActive());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(t->PMensagem->text(), "Mensagem recebida e processada com sucesso!");
  EXPECT_TRUE(t->Btn_Avancar->isEnabled());
  EXPECT_FALSE(t->Btn_OK2->isEnabled());
  EXPECT_EQ(t->NsuAdministradora.size(), 12);
  EXPECT_EQ(f.linha("000001").value("TRN_STATUS").toString(), "R");

  t->Btn_AvancarClick();
  ASSERT_EQ(t->PageControl1->currentWidget(), t->TabProdutos);
  // Saving checks the product and the figures first.
  const struct {
    const char* barra;
    const char* qtde;
    const char* mensagem;
  } recusas[] = {
      {"", "1", "Por favor informe um produto!"},
      {"7891000100103", "0", "Por favor informe uma quantidade!"},
  };
  for (const auto& r : recusas) {
    t->Edt_CodBarra->setText(r.barra);
    vd::runGuarded([&] { t->Edt_CodBarraExit(); });
    t->Edt_Qtde->setText(r.qtde);
    aviso(*f.inst.dialogos, r.mensagem);
    vd::runGuarded([&] { t->BtnSalvarClick(); });
  }
  aviso(*f.inst.dialogos, "Código de barras do produto não encontrado, por favor verifique!");
  t->Edt_CodBarra->setText("999");
  vd::runGuarded([&] { t->Edt_CodBarraExit(); });
  EXPECT_TRUE(t->Edt_CodBarra->text().isEmpty());

  auto salva = [&](const char* barra, const char* qtde) {
    t->Edt_CodBarra->setText(barra);
    vd::runGuarded([&] { t->Edt_CodBarraExit(); });
    t->Edt_Qtde->setText(qtde);
    EXPECT_TRUE(vd::runGuarded([&] { t->BtnSalvarClick(); }));
  };
  salva("7891000100103", "2");
  EXPECT_EQ(t->PDescProd->text(), "Arroz tipo 1 5kg");
  salva("7899000000201", "1");
  salva("7891000100103", "3");  // saved again: the same row changes
  ASSERT_EQ(t->DBGrid1->rowCount(), 2);
  EXPECT_EQ(t->PTotal->text(), "R$ 125,60");

  questao(*f.inst.dialogos, "Tem certeza que deseja enviar a Pré-Autorização?");
  t->Btn_EnvPreAutClick();
  EXPECT_TRUE(t->Timer2->isActive());
  f.tc->atende();
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, "Produto: 7891000100103 - Arroz tipo 1 5kg Aprovado.");
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, "Produto: 7899000000201 - Camisa polo Aprovado.");
  t->TimerTick(t->Timer2);
  EXPECT_FALSE(t->Btn_EnvPreAut->isEnabled());
  EXPECT_EQ(f.linha("000001").value("TRN_STATUS").toString(), "A");
  const auto& pedido = f.tc->requisicoes().at(1);
  EXPECT_EQ(pedido.value("901-000"), "02");
  EXPECT_EQ(pedido.value("905-000"), "003");
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// With no reply after two minutes of ticks the operator is asked once; No goes on waiting, Yes sends again.
TEST(TrnCentreTela, NoReplyAsksToTryAgain) {
  Tela f;
  auto t = f.abre(TFTrnCentre::Modo::PreAutorizacao);
  f.cartao(*t);
  EmulatedTrnCentre::Roteiro mudo;
  mudo.resultado = EmulatedTrnCentre::Resultado::SemResposta;
  f.tc->roteiro(mudo);
  questao(*f.inst.dialogos, "Deseja enviar os dados do portador para eligibilidade?");
  t->Btn_OK2Click();
  for (int i = 0; i < 120; ++i) t->TimerTick(t->Timer1);
  EXPECT_TRUE(f.inst.dialogos->done());
  pergunta(*f.inst.dialogos, kTitulo, "157 – Autorizador não responde. Tentar novamente ?", false);
  t->TimerTick(t->Timer1);  // the 121st
  EXPECT_TRUE(f.inst.dialogos->done());
  EXPECT_TRUE(t->Timer1->isActive());
  EXPECT_TRUE(vd::inputGate().isBlocked());

  pergunta(*f.inst.dialogos, kTitulo, "157 – Autorizador não responde. Tentar novamente ?", true);
  questao(*f.inst.dialogos, "Deseja enviar os dados do portador para eligibilidade?");
  t->TimerTick(t->Timer1);
  EXPECT_EQ(t->esperaMs, 0);
  EXPECT_TRUE(t->Timer1->isActive());
  vd::inputGate().unblock();
}

// The stored pre-authorisation is found by the card's keyed hash, the day and the operator.
TEST(TrnCentreTela, RetrievalFindsTheStoredPreAuthorisation) {
  Tela f;
  f.venda->sale.HabilitaTrnCentre = true;
  f.inst.db().exec(
      "INSERT INTO TRNPREAUT (TRN_EMPRESA, TRN_NSU, TRN_OPERADORA, TRN_CODIGOTERMINAL, TRN_DATA, TRN_TRILHACARTAO, "
      "TRN_NSUADMIN, TRN_STATUS) VALUES ('01', '000005', 'VIDALINK', '7', '2026-03-10', :C, '000000000077', 'A')",
      {{"C", trncentre::ChaveCartao(kCartao)}});
  f.inst.db().exec(
      "INSERT INTO TRNPREAUTITEM (TRNI_EMPRESA, TRNI_NSU, TRNI_PRODUTO, TRNI_CODIGOBARRAS, TRNI_QTDE, TRNI_PRECOBRUTO, "
      "TRNI_PRECOLIQUIDO, TRNI_DESCONTO) VALUES ('01', '000005', '0000001', '7891000100103', 1, 12, 10, 0)");
  EmulatedTrnCentre::Roteiro r;
  r.produtos = {{"00", "0000800", ""}};
  f.tc->roteiro(r);  // the pre-authorisation below
  f.tc->roteiro(r);  // its retrieval

  // The pre-authorisation as the authoriser took it earlier.
  vd::devices::TrnCentre canal(vd::mapWindowsPath("C:\\TRNCENTRE"));
  ASSERT_TRUE(trncentre::EnviaPreAutorizacao(*f.venda, canal, "VIDALINK", kCartao, "000000000077", "000005", "7"));
  f.tc->atende();
  ASSERT_TRUE(canal.leResposta());

  // Another operator: not found.
  auto t = f.abre(TFTrnCentre::Modo::Recuperacao);
  // This operator asks the cardholder's registration when chosen, within its lengths (1 to 10).
  f.inst.dialogos->expect("[1022] VENDRINO - Dados Complementares", std::nullopt)
      .check([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("LblComp1")->text(), "MATRICULA");
        EXPECT_FALSE(d.findChild<QLineEdit*>("Edt_Compl2")->isEnabled());
      })
      .type("Edt_Compl1", "123")
      .press("Sair");
  f.cartao(*t, "FUNCIONAL");
  EXPECT_EQ(t->DadosPortador, "123");
  questao(*f.inst.dialogos, "Deseja recuperar os dados da Pré-Autorização?");
  caixa(*f.inst.dialogos, DialogKind::Warning, std::nullopt,
        "Não foi possível localizar a Pré-Autorização no banco de dados,\r por favor verique a operadora e o número "
        "do cartão");
  t->Btn_OK2Click();
  EXPECT_FALSE(t->Btn_OK2->isEnabled());
  EXPECT_EQ(f.tc->requisicoes().size(), 1u);

  t = f.abre(TFTrnCentre::Modo::Recuperacao);
  f.cartao(*t);
  questao(*f.inst.dialogos, "Deseja recuperar os dados da Pré-Autorização?");
  t->Btn_OK2Click();
  EXPECT_EQ(t->NsuEstabelecimento, "000005");
  EXPECT_EQ(f.venda->sale.NsuTrnCentre, "000005");
  EXPECT_EQ(f.tc->requisicoes().size(), 1u);
  f.tc->atende();
  EXPECT_EQ(f.tc->requisicoes().at(1).value("012-000"), "000000000077");
  EXPECT_EQ(f.tc->requisicoes().at(1).value("011-000"), "800500");
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, "Produto: 7891000100103 - Arroz tipo 1 5kg Aprovado.");
  t->TimerTick(t->Timer3);
  EXPECT_TRUE(t->Btn_Avancar->isEnabled());
  t->Btn_AvancarClick();
  EXPECT_EQ(t->PageControl1->currentWidget(), t->TabRepProdutos);
  // Retrieved at a store price of 8,00 without discount: net 8,00 (and the store price 6,40).
  EXPECT_EQ(t->PTotalRecup->text(), "R$ 8,00");
  EXPECT_EQ(f.linha("000005").value("TRN_STATUS").toString(), "U");
}

// The card payment of a sale: approved, the screen closes with the voucher; Avançar does nothing on the card page.
TEST(TrnCentreTela, CardPaymentOfTheSale) {
  Tela f;
  auto t = f.abre(TFTrnCentre::Modo::Pagamento, false, vd::Currency::fromDouble(45.50));
  EXPECT_EQ(t->PVlrPagamento->text(), "45,50");
  EXPECT_FALSE(t->GroupBox7->isHidden());
  f.cartao(*t);
  t->Btn_AvancarClick();
  EXPECT_EQ(t->PageControl1->currentWidget(), t->TabCartao);
  questao(*f.inst.dialogos, "Deseja enviar os dados de pagamento?");
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  t->Btn_OK2Click();
  EXPECT_TRUE(t->pagamento.aprovado);
  EXPECT_EQ(t->pagamento.cupom.size(), 3);
  EXPECT_EQ(t->result(), vd::mrOk);
  EXPECT_EQ(f.venda->sale.NsuTrnCentre, "000001");
  EXPECT_EQ(f.linha("000001").value("TRN_STATUS").toString(), "G");
  EXPECT_EQ(f.tc->requisicoes().at(0).value("002-000"), "000123");
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// The maintenance page: a day's products by their transaction's state; confirmation and annulment behind their
// rights, each with its audit row; a confirmed transaction can be annulled but not confirmed again, an annulled
// one neither; a refused annulment of a confirmed transaction leaves it confirmed.
TEST(TrnCentreTela, MaintenanceConfirmsAndAnnulsBehindTheRights) {
  Tela f;
  auto transacao = [&](const char* nsu, const char* status) {
    f.inst.db().exec(
        "INSERT INTO TRNPREAUT (TRN_EMPRESA, TRN_NSU, TRN_OPERADORA, TRN_CODIGOTERMINAL, TRN_NSUADMIN, TRN_STATUS) "
        "VALUES ('01', :N, 'VIDALINK', '7', '000000000001', :S)",
        {{"N", nsu}, {"S", status}});
    f.inst.db().exec(
        "INSERT INTO TRNPREAUTITEM (TRNI_EMPRESA, TRNI_NSU, TRNI_PRODUTO, TRNI_NSUADMIN, TRNI_DATA, TRNI_CODIGOBARRAS, "
        "TRNI_QTDE) VALUES ('01', :N, '0000001', '000000000001', '2026-03-10', '7891000100103', 1)",
        {{"N", nsu}});
  };
  transacao("000011", "F");
  transacao("000012", "C");
  auto t = f.abre(TFTrnCentre::Modo::PreAutorizacao, true);
  t->BtnManutencaoClick();
  ASSERT_EQ(t->PageControl1->currentWidget(), t->TabManutencao);

  aviso(*f.inst.dialogos, "Data inválida!");
  vd::runGuarded([&] { t->BtnPesquisarClick(); });
  t->Edt_PedData->setText("10/03/2026");
  t->RbCancelado->setChecked(true);
  caixa(*f.inst.dialogos, DialogKind::Information, std::nullopt,
        "Nenhum registro encontrado com estes filtros, verifique!");
  t->BtnPesquisarClick();
  EXPECT_EQ(t->DBGrid3->rowCount(), 0);
  t->RbPendente->setChecked(true);
  t->BtnPesquisarClick();
  ASSERT_EQ(t->DBGrid3->rowCount(), 1);
  EXPECT_EQ(t->DBGrid3->item(0, 0)->text(), "000011");
  EXPECT_EQ(t->DBGrid3->item(0, 13)->text(), "Pendente");

  const struct {
    bool confirma;
    const char* direito;
    const char* semDireito;
  } botoes[] = {{true, "4.19.02.014", "Usuário sem Permissão para confirmar transação!"},
                {false, "4.19.02.015", "Usuário sem Permissão para anular transação!"}};
  for (const auto& b : botoes) {
    caixa(*f.inst.dialogos, DialogKind::Warning, "VENDRINO - Venda Balcão", b.semDireito);
    b.confirma ? t->BtnConfirmClick() : t->BtnCancelClick();
    f.direito(b.direito);
  }
  EXPECT_TRUE(f.tc->requisicoes().empty());

  pergunta(*f.inst.dialogos, std::nullopt, "Você tem certeza que deseja confirmar está transação?", true);
  aviso(*f.inst.dialogos, "Confirmação da transação efetuada com sucesso!");
  t->BtnConfirmClick();
  f.tc->atende();
  EXPECT_EQ(f.tc->requisicoes().at(0).value("000-000"), "0202");
  EXPECT_EQ(f.linha("000011").value("TRN_STATUS").toString(), "C");
  ASSERT_EQ(f.gravacao->logs.size(), 1);
  EXPECT_TRUE(
      f.gravacao->logs[0].contains("Confirmação da transação pelo TRNCENTRE feito pelo usuário : ANA Dia: "
                                   "10/03/2026 Hora: "));
  EXPECT_TRUE(f.gravacao->logs[0].contains(" NSU: 000011 NSU Administradora: 000000000001"));

  pergunta(*f.inst.dialogos, std::nullopt, "Você tem certeza que deseja confirmar está transação?", true);
  caixa(*f.inst.dialogos, DialogKind::Warning, std::nullopt,
        "Está transação já está confirmada não é possível confirmar novamente!");
  t->BtnConfirmClick();

  // The annulment of the confirmed transaction, refused by the authoriser.
  EmulatedTrnCentre::Roteiro recusa;
  recusa.resultado = EmulatedTrnCentre::Resultado::Recusa;
  f.tc->roteiro(recusa);
  pergunta(*f.inst.dialogos, std::nullopt, "Você tem certeza que deseja anular está transação?", true);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, "Processo realizado com erro! Recusado.");
  t->BtnCancelClick();
  EXPECT_EQ(f.linha("000011").value("TRN_STATUS").toString(), "C");
  EXPECT_EQ(f.gravacao->logs.size(), 1);
  EXPECT_TRUE(t->PAguarde->isHidden());
}

// With the workstation's pin pad the card page reads the card passed on it for the chosen operator, masked in the
// card field; a read that fails is told and leaves the number to be typed.
TEST(TrnCentreTela, TheCardIsReadFromThePinPad) {
  Tela f;
  f.venda->estacao().PinPadTrnCentre = true;
  auto& pinPad = dynamic_cast<vd::devices::EmulatedPinPadTrnCentre&>(*f.venda->devices.pinPadTrnCentre);
  pinPad.passaCartao(kCartao);
  auto t = f.abre(TFTrnCentre::Modo::PreAutorizacao);
  t->CmbOperador->setCurrentText("VIDALINK");
  t->Btn_Ok->click();
  ASSERT_EQ(t->PageControl1->currentWidget(), t->TabCartao);
  EXPECT_EQ(t->Edt_NCartao->text(), kCartao);
  EXPECT_EQ(t->Edt_NCartao->echoMode(), QLineEdit::Password);
  EXPECT_EQ(pinPad.operadoras(), QStringList{"VIDALINK"});
  t->Btn_VoltarClick();
  caixa(*f.inst.dialogos, DialogKind::Warning, std::nullopt, "Erro ao efetuar a leitura do cartão magnético!");
  t->Btn_Ok->click();
  EXPECT_TRUE(f.inst.dialogos->done());
  EXPECT_TRUE(t->Edt_NCartao->text().isEmpty());
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// The product page's lookup (its button, or F2 in the bar-code field) hands the chosen product's bar code to the
// field, which takes the focus.
TEST(TrnCentreTela, TheProductLookupGivesTheBarCode) {
  Tela f;
  f.inst.parametro("4.18.049", "Não");
  auto t = f.abre(TFTrnCentre::Modo::PreAutorizacao);
  for (const bool tecla : {false, true}) {
    SCOPED_TRACE(tecla ? "F2" : "button");
    t->Edt_CodBarra->setText("123");
    f.inst.dialogos->expect("[0965] VENDRINO - Consulta de Produtos", std::nullopt)
        .type("Descricao", "Arroz tipo 1")
        .press("&Sair");
    if (tecla) {
      t->show();
      t->Edt_CodBarra->setFocus();
      QTest::keyClick(t->Edt_CodBarra, Qt::Key_F2);
    } else {
      t->BtnConsProduto->click();
    }
    EXPECT_TRUE(f.inst.dialogos->done());
    EXPECT_EQ(t->Edt_CodBarra->text(), "7891000100103");
  }
}
