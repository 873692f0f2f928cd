// The instalment generator's dialog over the sale form's order: its lists, the first date it proposes, the
// generation with its audit rows and the order's price type, and its refusals, on embedded Firebird.
#include <gtest/gtest.h>

#include "platform/ui/guard.h"
#include "riziza/gerador_vencimentos_tela.h"
#include "riziza/tests/fixture.h"
#include "riziza/tests/vendateste.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/lancadores.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

struct Gerador {
  Instalacao inst;
  TFVendaRiziza venda;
  std::shared_ptr<GravacaoTeste> gravacao;
  std::unique_ptr<TFGeradorB> tela;

  Gerador() {
    EXPECT_TRUE(venda.FormCreate());
    gravacao = std::make_shared<GravacaoTeste>(inst.db());
    venda.gravacao = gravacao;
    venda.sessao().Empresa = "01";
    venda.sessao().UsuarioLogado = "ANA";
    venda.setPanel(6, "10/03/2026");
    venda.sale.NumeroPedido = "000050";
    venda.VPedv_Cliente->setText("000001");
    inst.parametro("4.18.388", "Não");
    inst.parametro("4.18.573", "PARCELAS");
    inst.ajusta("UPDATE INF_CLIENTE SET PORTADOR = 'CARTEIRA', COBRANCA = 'CREDIARIO'");
    Database& db = inst.db();
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_VLRDESCONTO) VALUES ('01', '000050', "
        "'000001', 10)");
    db.exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_VALORTOTAL) "
        "VALUES ('01', '000050', '0000001', 1, 310)");
    db.exec("INSERT INTO PORTADOR (POR_DESCRICAO) VALUES ('CARTEIRA')");
    db.exec("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB) VALUES ('CREDIARIO', 'AP')");
    db.exec("INSERT INTO TPRECOS (PRE_ID, PRE_DESCRICAO, PRE_DESCREC) VALUES (1, 'TRES VEZES', '30.60.90')");
    db.exec("INSERT INTO TPRECOS (PRE_ID, PRE_DESCRICAO, PRE_DESCREC) VALUES (2, 'DUAS VEZES', '30.60')");
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000050', '000001', '2026-04-01', 'ANTIGA', 300, 'N')");
    tela = std::make_unique<TFGeradorB>(venda);
    tela->FormShow();
  }
  QStringList linhas() {
    QStringList r;
    for (const Row& l : inst.db().select("SELECT PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_VALOR, PEDVV_COBRANCA, "
                                         "PEDVV_PORTADOR FROM PEDIVEV ORDER BY PEDVV_VENCDATA"))
      r << asDate(l["PEDVV_VENCDATA"]).toString("dd/MM/yyyy") + " " + asText(l["PEDVV_DOCTO"]) + " " +
               QString::number(l["PEDVV_VALOR"].toDouble(), 'f', 2) + " " + asText(l["PEDVV_COBRANCA"]) + " " +
               asText(l["PEDVV_PORTADOR"]);
    return r;
  }
  // The operator's path through the fields: schedule, document (bearer and payment form proposed), first date.
  void preenche(const QString& cronograma) {
    tela->VPedv_Vencimentos->setEditText(cronograma);
    tela->VPedv_VencimentosExit();
    tela->VPedvv_DoctoEnter();
    tela->VDataGeracaoEnter();
  }
};

TEST(GeradorTela, ListsProposalsAndTheGenerationWithItsAuditRows) {
  Gerador t;
  t.inst.db().exec("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_OCULTARIZIZA) VALUES ('OCULTA', 'AV', 'True')");
  t.tela = std::make_unique<TFGeradorB>(t.venda);
  t.tela->FormShow();
  QStringList cobrancas;
  for (int i = 0; i < t.tela->VCobranca->count(); ++i) cobrancas << t.tela->VCobranca->itemText(i);
  EXPECT_TRUE(cobrancas.contains("CREDIARIO"));
  EXPECT_FALSE(cobrancas.contains("OCULTA"));
  EXPECT_EQ(t.tela->VPedv_Vencimentos->count(), 2);  // the schedules themselves ("PARCELAS")
  EXPECT_FALSE(t.tela->Gerar->isEnabled());

  t.preenche("30.60.90");
  EXPECT_TRUE(t.tela->Gerar->isEnabled());
  EXPECT_EQ(t.tela->TipoPrecoPedido, "TRES VEZES");
  EXPECT_EQ(t.tela->VPedvv_Docto->text(), "000050");
  EXPECT_TRUE(t.tela->VPedvv_Docto->isReadOnly());
  EXPECT_EQ(t.tela->VPortador->currentText(), "CARTEIRA");
  EXPECT_EQ(t.tela->VCobranca->currentText(), "CREDIARIO");
  EXPECT_EQ(t.tela->VDataGeracao->maskedText(), "09/04/2026");  // sale date + 30
  ASSERT_TRUE(vd::runGuarded([&] { t.tela->GerarClick(); }));
  EXPECT_EQ(t.tela->result(), QDialog::Accepted);
  EXPECT_EQ(t.linhas(), (QStringList{"09/04/2026 000050/1 100.00 CREDIARIO CARTEIRA",
                                     "09/05/2026 000050/2 100.00 CREDIARIO CARTEIRA",
                                     "08/06/2026 000050/3 100.00 CREDIARIO CARTEIRA"}));
  const auto cab = t.inst.db().selectFirst("PEDV_VENCIMENTOS, PEDV_TIPOPRECO", "FROM PEDIVE");
  EXPECT_EQ(asText((*cab)["PEDV_VENCIMENTOS"]), "30.60.90");
  EXPECT_EQ(asText((*cab)["PEDV_TIPOPRECO"]), "TRES VEZES");
  EXPECT_EQ(t.gravacao->logs,
            (QStringList{"000050|000001|(Balcão) Exclusão do documento ANTIGA com vencimento para 01/04/2026 no valor "
                         "de 300,00 no pedido 000050|Ger. Vencs",
                         "000050|000001|(Balcão) Inclusão do documento 000050/1 com vencimento para 09/04/2026 no "
                         "valor de 100,00 no pedido 000050|Ger. Vencs",
                         "000050|000001|(Balcão) Inclusão do documento 000050/2 com vencimento para 09/05/2026 no "
                         "valor de 100,00 no pedido 000050|Ger. Vencs",
                         "000050|000001|(Balcão) Inclusão do documento 000050/3 com vencimento para 08/06/2026 no "
                         "valor de 100,00 no pedido 000050|Ger. Vencs"}));
  t.inst.dialogos->verifyDone();
}

TEST(GeradorTela, RefusalsShowTheirMessageAndLeaveTheOrderAsItWas) {
  struct Caso {
    const char* nome;
    std::function<void(TFGeradorB&)> muda;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"down payment above the order",
       [](TFGeradorB& g) {
         g.VEntrada->setValue(301);
         g.VCobrancaEntrada->setEditText("CREDIARIO");
       },
       "Atenção!\r\nValor da entrada maior que o valor do pedido de venda.\r\nProcesso de geração de vencimento será "
       "abortado."},
      {"unknown bearer", [](TFGeradorB& g) { g.VPortador->setEditText("BANCO X"); },
       "Portador não Cadastrado,\rFavor informar um já Cadastrado."},
      {"invalid first date", [](TFGeradorB& g) { g.VDataGeracao->setMaskedText("31/02/2026"); }, "Data Inválida"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Gerador t;
    t.preenche("30.60.90");
    c.muda(*t.tela);
    aviso(*t.inst.dialogos, c.mensagem);
    EXPECT_FALSE(vd::runGuarded([&] { t.tela->GerarClick(); }));
    t.inst.dialogos->verifyDone();
    EXPECT_TRUE(t.tela->Gerar->isEnabled());
    EXPECT_EQ(t.linhas(), QStringList{"01/04/2026 ANTIGA 300.00  "});
    EXPECT_TRUE(t.gravacao->logs.isEmpty());
  }
}

TEST(GeradorTela, TheFirstDateAsksForASchedule) {
  Gerador t;
  aviso(*t.inst.dialogos, "Selecione um tipo de vencimento!");
  EXPECT_FALSE(vd::runGuarded([&] { t.tela->VDataGeracaoEnter(); }));
  // A schedule whose first number is 0 proposes the sale date itself.
  t.tela->VPedv_Vencimentos->setEditText("0.30");
  t.tela->VDataGeracaoEnter();
  EXPECT_EQ(t.tela->VDataGeracao->maskedText(), "10/03/2026");
  t.inst.dialogos->verifyDone();
}

TEST(GeradorTela, TheOrdersOwnPriceTypeFixesTheScheduleUnlessAllowed) {
  for (const char* permite : {"Não", "Sim"}) {
    SCOPED_TRACE(permite);
    Gerador t;
    t.inst.parametro("4.18.209", permite);
    t.inst.db().exec("UPDATE PEDIVE SET PEDV_TIPOPRECO = 'DUAS VEZES'");
    t.tela->FormShow();
    EXPECT_EQ(t.tela->VPedv_Vencimentos->currentText(), "30.60");
    EXPECT_TRUE(t.tela->Gerar->isEnabled());
    EXPECT_EQ(t.tela->VPedv_Vencimentos->isEnabled(), QString(permite) == "Sim");
  }
}

TEST(GeradorTela, TheCommonRoutineOpensTheDialogWithTheStandardGenerator) {
  Gerador t;
  t.inst.parametro("4.18.578", "Padrão");
  t.inst.dialogos->expect(TFGeradorB::titulo(), std::nullopt).closeBox();
  ::funcoes::GeraVencimentos("000050", "", 0, 300);
  t.inst.dialogos->verifyDone();
  EXPECT_EQ(t.linhas(), QStringList{"01/04/2026 ANTIGA 300.00  "});
}

}  // namespace

namespace {

// The down payment falls due on the sale date and is written paid; with rule 4.18.388 only when its payment
// form is of kind "AV".
TEST(GeradorTela, ARowDueOnTheSaleDateIsWrittenPaid) {
  struct Caso {
    const char* regra;
    const char* tipoEntrada;
    const char* baixada;
  };
  const Caso casos[] = {{"Não", "AP", "S"}, {"Sim", "AV", "S"}, {"Sim", "AP", "N"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.regra) + " " + c.tipoEntrada);
    Gerador t;
    t.inst.parametro("4.18.388", c.regra);
    // (an "AP" form of the instalments would put every row on the sale date under that rule)
    t.inst.db().exec("UPDATE COBRA SET COB_TIPOCOB = 'AV' WHERE COB_DESCRICAO = 'CREDIARIO'");
    t.inst.db().exec("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB) VALUES ('ENTRADA', :T)", {{"T", c.tipoEntrada}});
    t.tela = std::make_unique<TFGeradorB>(t.venda);
    t.tela->FormShow();
    t.preenche("30.60");
    t.tela->VEntrada->setValue(100);
    t.tela->VCobrancaEntrada->setEditText("ENTRADA");
    ASSERT_TRUE(vd::runGuarded([&] { t.tela->GerarClick(); }));
    const auto linhas = t.inst.db().select(
        "SELECT PEDVV_VENCDATA, PEDVV_VALOR, PEDVV_BAIXADOSN, PEDVV_VALORBAIXADO, PEDVV_DATABAIXA FROM PEDIVEV "
        "ORDER BY PEDVV_VENCDATA");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(asDate(linhas[0]["PEDVV_VENCDATA"]), QDate(2026, 3, 10));
    EXPECT_EQ(linhas[0]["PEDVV_VALOR"].toDouble(), 100.0);
    EXPECT_EQ(asText(linhas[0]["PEDVV_BAIXADOSN"]), c.baixada);
    if (QString(c.baixada) == "S") {
      EXPECT_EQ(linhas[0]["PEDVV_VALORBAIXADO"].toDouble(), 100.0);
      EXPECT_EQ(asDate(linhas[0]["PEDVV_DATABAIXA"]), QDate(2026, 3, 10));
    }
    EXPECT_EQ(asText(linhas[1]["PEDVV_BAIXADOSN"]), "N");
    EXPECT_EQ(linhas[1]["PEDVV_VALOR"].toDouble(), 200.0);
  }
}

}  // namespace

namespace {

// The salesperson's commission follows the new instalments: every one at generation ("V"), only the ones paid
// at once ("B"); the order's earlier commission rows go with the old instalments.
TEST(GeradorTela, TheCommissionFollowsTheNewInstalments) {
  struct Caso {
    const char* modo;
    QStringList contas;
  };
  const Caso casos[] = {
      {"V", {"000050/1 100.00 10/03/2026", "000050/2 200.00 08/06/2026"}},
      {"B", {"000050/1 100.00 10/03/2026"}},
      {"", {"ANTIGA 300.00 01/04/2026"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo);
    Gerador t;
    t.inst.ajusta("UPDATE INF_CLIENTE SET GERACOMISSAO = :G", {{"G", c.modo}});
    t.inst.db().exec("UPDATE PEDIVE SET PEDV_REPRESENTANTE = '0001', PEDV_COMISSAO = 2");
    t.inst.db().exec(
        "INSERT INTO CONTAS (CON_EMPRESA, CON_REPRESENTANTES, CON_PEDIDO, CON_DATAVECTO, CON_DOCTO, "
        "CON_VALORVENCIDO) VALUES ('01', '0001', '000050', '2026-04-01', 'ANTIGA', 300)");
    t.preenche("30.60");
    t.tela->VEntrada->setValue(100);
    t.tela->VCobrancaEntrada->setEditText("CREDIARIO");
    ASSERT_TRUE(vd::runGuarded([&] { t.tela->GerarClick(); }));
    QStringList contas;
    for (const Row& l : t.inst.db().select("SELECT CON_DOCTO, CON_VALORVENCIDO, CON_DATAVECTO FROM CONTAS ORDER BY "
                                           "CON_DATAVECTO"))
      contas << asText(l["CON_DOCTO"]) + " " + QString::number(l["CON_VALORVENCIDO"].toDouble(), 'f', 2) + " " +
                    asDate(l["CON_DATAVECTO"]).toString("dd/MM/yyyy");
    EXPECT_EQ(contas, c.contas);
  }
}

}  // namespace
