// The cash screen's answers to a card exchange: the top-up's menus, the supervisor code, the acquirer's test
// text only on a homologation workstation, the confirmed top-up and the subtotal question, with the settings
// read from EcfSetup.ini of a temporary installation.
#include <gtest/gtest.h>

#include "riziza/caixa_tef.h"
#include "riziza/tests/fixture.h"
#include "shared/texto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

const QStringList kPrimeiroMenu{"Cartao de Credito", "Recarga de Celular", "Consulta"};
const QStringList kPagamento{"Dinheiro", "Cartao de Debito"};

TEST(TefCaixa, ATopUpReachesOnlyItsOwnOptionAndThePaymentFormOfItsForm) {
  Instalacao inst;
  TefCaixa tef(ConfiguracaoTefCaixa{});
  tef.RecargaEmAndamento = true;
  tef.CobrancaRecarga = "Debito";
  int escolha = 0;
  tef.mostraMenu = [&](const QString&, const QStringList&) { return TefCaixa::EscolhaMenu{escolha, false}; };

  aviso(*inst.dialogos, "Operação não permitida, selecione a opção Recarga de Celular.");
  EXPECT_EQ(tef.ExibeMenu("Menu", kPrimeiroMenu).indice, -1);
  EXPECT_TRUE(tef.RecargaEmAndamento);
  escolha = 1;
  EXPECT_EQ(tef.ExibeMenu("Menu", kPrimeiroMenu).indice, 1);
  EXPECT_FALSE(tef.RecargaEmAndamento);
  // Later menus pass, but the payment menu only with the related payment form.
  escolha = 0;
  EXPECT_EQ(tef.ExibeMenu("Operadora", {"Operadora A", "Operadora B"}).indice, 0);
  aviso(*inst.dialogos, "Por favor selecione a cobrança: Debito");
  const auto recusada = tef.ExibeMenu("Selecione a forma de pagamento", kPagamento);
  EXPECT_EQ(recusada.indice, -1);
  EXPECT_TRUE(recusada.voltar);
  escolha = 1;
  EXPECT_EQ(tef.ExibeMenu("Selecione a forma de pagamento", kPagamento).indice, 1);
  escolha = 0;
  EXPECT_EQ(tef.ExibeMenu("Selecione a forma de pagamento", kPagamento).indice, 0);
  inst.dialogos->verifyDone();
}

TEST(TefCaixa, TheSupervisorCodeIsComparedWithTheStoredOne) {
  struct Caso {
    const char* nome;
    const char* armazenada;  // plain; written scrambled
    const char* digitada;
    bool recusada;
  };
  const Caso casos[] = {
      {"right code", "4321", "4321", false},
      {"wrong code", "4321", "1234", true},
      // A blank code releases nothing, stored or typed.
      {"no stored code refuses an empty answer", "", "", true},
      {"a stored code refuses an empty answer", "4321", "", true},
      {"no stored code refuses a typed one", "", "9", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Instalacao inst;
    inst.escreve("EcfSetup.ini",
                 QString("[TEF]\r\nSenhaSupervisor=%1\r\n").arg(::funcoes::EmbaralhaTexto(c.armazenada)));
    TefCaixa tef;
    bool mascarado = false;
    tef.mostraCampo = [&](const QString&, bool m, const QString&) {
      mascarado = m;
      return TefCaixa::Campo{c.digitada, true, false};
    };
    if (c.recusada) aviso(*inst.dialogos, "ATENÇÃO! Código do supervisor inválido!");
    const auto campo = tef.ObtemCampo({"Senha do supervisor", 0, 0, 500, 0}, "");
    EXPECT_TRUE(mascarado);
    EXPECT_EQ(campo.voltar, c.recusada);
    inst.dialogos->verifyDone();
  }
  // Any other field is taken as typed, shown as typed.
  Instalacao inst;
  TefCaixa tef(ConfiguracaoTefCaixa{"4321", false});
  bool mascarado = true;
  tef.mostraCampo = [&](const QString&, bool m, const QString&) {
    mascarado = m;
    return TefCaixa::Campo{"11999998888", true, false};
  };
  EXPECT_EQ(tef.ObtemCampo({"Telefone", 0, 11, 30, 0}, "").resposta, "11999998888");
  EXPECT_FALSE(mascarado);
}

TEST(TefCaixa, TheAcquirersTestTextOnlyOnAHomologationWorkstation) {
  struct Caso {
    const char* ini;
    const char* cabecalho;
    bool comTexto;
  };
  const Caso casos[] = {
      {"[TEF]\r\nHomologacao=1\r\n", "CRT", true},
      {"[TEF]\r\nHomologacao=1\r\n", "ADM", false},
      {"[TEF]\r\nHomologacao=0\r\n", "CRT", false},
      {"[TEF]\r\nTipoGP=SiTEF\r\n", "CRT", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ini) + c.cabecalho);
    Instalacao inst;
    inst.escreve("EcfSetup.ini", c.ini);
    MensagemTef r{c.cabecalho, {}};
    TefCaixa().AntesFinalizarRequisicao(r);
    EXPECT_EQ(r.informacoes.value("777-777"), c.comTexto ? "TESTE REDECARD" : "");
  }
}

TEST(TefCaixa, AConfirmedTopUpGivesItsAmountAndText) {
  Instalacao inst;
  TefCaixa tef(ConfiguracaoTefCaixa{});
  tef.DepoisConfirmarTransacoes({{"ADM", {{"590", "RECARGA OPERADORA A"}, {"591", "20.00"}}}});
  EXPECT_EQ(tef.ValorRecarga, 20.0);
  EXPECT_EQ(tef.DescricaoRecarga, "RECARGA OPERADORA A");
  // Without information 591 the amount stays at zero, and the top-up is abandoned by the screen.
  tef.DepoisConfirmarTransacoes({{"ADM", {{"590", "RECARGA"}}}});
  EXPECT_EQ(tef.ValorRecarga, 0.0);
  EXPECT_EQ(tef.SubtotalECF(12.5), "12,50");
  tef.PagamentoRegistrado = true;
  EXPECT_EQ(tef.SubtotalECF(12.5), "0");
}

}  // namespace
