// The order coupons as printer bytes, per printer model, for a closed order of the template database.
#include <gtest/gtest.h>

#include <functional>

#include "riziza/printouts/cupomcompleto.h"
#include "riziza/printouts/cupomcompletotermica.h"
#include "riziza/printouts/cupompeso.h"
#include "riziza/printouts/cupomtermico.h"
#include "riziza/printouts/pedidoexpress.h"
#include "riziza/printouts/pedidomodelo1.h"
#include "riziza/printouts/tests/pedidoteste.h"

using namespace riziza;
using namespace riziza::impressao;
using namespace riziza::impressao::teste;

namespace {

struct Caso {
  const char* golden;
  std::function<QByteArray(const DadosPedido&, const TelaVenda&)> imprime;
  std::vector<std::pair<const char*, const char*>> parametros;
  std::function<void(TelaVenda&)> tela;
  std::vector<const char*> sql = {};  // changes to the order's data
};
void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.golden;
}

const auto bema = [](const DadosPedido& d, const TelaVenda& t) { return CupomTermico(d, t, ModeloTermico::Bematech); };
const auto daruma = [](const DadosPedido& d, const TelaVenda& t) { return CupomTermico(d, t, ModeloTermico::Daruma); };
const auto completo = [](const DadosPedido& d, const TelaVenda& t) { return CupomCompleto(d, t); };
// The parts of the receipt-printer coupon, the library's cut between them shown as "{corte}".
const auto termica = [](const DadosPedido& d, const TelaVenda& t) {
  return CupomCompletoTermica(d, t).join("{corte}");
};
const auto peso = [](const DadosPedido& d, const TelaVenda& t) { return CupomPeso(d, t); };
const auto express = [](const DadosPedido& d, const TelaVenda& t) { return PedidoExpress(d, t, true); };
const auto expressSemVencimentos = [](const DadosPedido& d, const TelaVenda& t) { return PedidoExpress(d, t, false); };
const auto modelo1 = [](const DadosPedido& d, const TelaVenda&) { return PedidoModelo1(d); };
// A composite item with components, IPI, freight and a correction factor, the salesperson, the internal
// code, the company's message and a long observation.
const std::vector<const char*> kProposta = {
    "UPDATE PRODUTO SET PRO_TIPO = 'S' WHERE PRO_CODIGO = '0000003'",
    "INSERT INTO PEDIVEICOMP (PEDVIC_EMPRESA, PEDVIC_NUMEROPED, PEDVIC_PRODUTO, PEDVIC_SEQUENCIA, PEDVIC_ORDEM, "
    "PEDVIC_DESCRICAO) VALUES ('01', '000042', '0000003', 1, 1, 'CRISTAL REFINADO ORGÂNICO DO')",
    "INSERT INTO PEDIVEICOMP (PEDVIC_EMPRESA, PEDVIC_NUMEROPED, PEDVIC_PRODUTO, PEDVIC_SEQUENCIA, PEDVIC_ORDEM, "
    "PEDVIC_DESCRICAO) VALUES ('01', '000042', '0000003', 1, 2, ' VALE DO IVAÍ 2 KG')",
    "UPDATE PEDIVEI SET PEDVI_IPI = 10 WHERE PEDVI_PRODUTO = '0000001'",
    "UPDATE PEDIVE SET PEDV_CORRECAO = 1.1, PEDV_TIPOFRETE = 'True', PEDV_VLRFRETE = 12.5, PEDV_REPRESENTANTE = "
    "'0007', PEDV_OBS = 'ENTREGAR APÓS AS 14H NO PORTÃO AZUL DOS FUNDOS, FALAR COM A DONA MARIA OU COM O SEU JOSÉ "
    "QUE FICAM NA LOJA AO LADO; LEVAR A NOTA E O CARNÊ JUNTOS'",
    "UPDATE OR INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES ('0007', 'PAULO REPRESENTANTE') MATCHING (REP_CODIGO)",
    "UPDATE CLIENTE SET CLI_CODINTERNO = ' A-77 '",
    "UPDATE EMPRESA SET EMP_MENSAGEM = 'PROPOSTA VÁLIDA POR 10 DIAS. PREÇOS SUJEITOS A ALTERAÇÃO SEM AVISO PRÉVIO. "
    "AGRADECEMOS A PREFERÊNCIA E FICAMOS À DISPOSIÇÃO.'"};
const auto epson = [](TelaVenda& t) {
  t.modeloImpressora = "EPSON";
  t.guilhotinaEpson = true;
};

// Every block on: vouchers with due date, points, footer by parameter.
const std::vector<std::pair<const char*, const char*>> kTudo = {
    {"4.18.324", "FANTASIA"}, {"4.18.021", "Sim"}, {"4.18.026", "1"},   {"4.18.050", "Não"},
    {"4.18.422", "Simples"},  {"4.18.097", "Sim"}, {"4.18.107", "Sim"}, {"4.18.518", "Sim"}};

std::vector<std::pair<const char*, const char*>> com(std::vector<std::pair<const char*, const char*>> mudancas) {
  auto p = kTudo;
  for (const auto& [c, v] : mudancas)
    for (auto& [codigo, valor] : p)
      if (QLatin1String(codigo) == QLatin1String(c)) valor = v;
  return p;
}

class Cupons : public ::testing::TestWithParam<Caso> {};

TEST_P(Cupons, GoldenBytes) {
  const Caso& c = GetParam();
  riziza::teste::Instalacao inst;
  EscrevePedido(inst);
  for (const auto& [codigo, valor] : c.parametros) inst.parametro(codigo, valor);
  for (const char* sql : c.sql) inst.db().exec(QString::fromUtf8(sql));
  const auto d = CarregaPedido(inst.db(), "01", "000042", "000123");
  ASSERT_TRUE(d);
  TelaVenda tela = TelaDoPedido();
  if (c.tela) c.tela(tela);
  ConfereGolden(c.golden, c.imprime(*d, tela));
}

INSTANTIATE_TEST_SUITE_P(
    Modelos, Cupons,
    ::testing::Values(
        Caso{"CupomTermBema", bema, kTudo, {}}, Caso{"CupomTermDaruma", daruma, kTudo, {}},
        // Legal name over two lines, quotation block, layout A, footer P, no cutter, a surcharge in money.
        Caso{"CupomTermBema_razao_orcamento_A_padrao", bema,
             com({{"4.18.324", "RAZAO SOCIAL"},
                  {"4.18.021", "Não"},
                  {"4.18.026", "2"},
                  {"4.18.422", "Padrão"},
                  {"4.18.107", "Não"}}),
             [](TelaVenda& t) {
               t.guilhotina = false;
               t.desconto = false;
               t.percentual = false;
               t.acrescimoDesconto = 2;
               t.espacoEntreCupons = -1;
               t.motorista = "CARLOS";
               t.placa = "ABC-1234";
             }},
        Caso{"CupomTermDaruma_B", daruma, com({{"4.18.050", "Sim"}, {"4.18.097", "Não"}}), {}},
        Caso{"Cupom", completo, kTudo, {}},
        Caso{"Cupom_condensado_padrao_duaslinhas", completo,
             com({{"4.18.324", "RAZAO SOCIAL"}, {"4.18.422", "Padrão"}, {"4.18.050", "Sim"}, {"4.18.107", "Não"}}),
             [](TelaVenda& t) {
               t.condensado = true;
               t.motorista = "CARLOS";
               t.linhasEntreCupons = -1;
             }},
        // The receipt printer: EPSON's cut in the text after the coupon and after the voucher.
        Caso{"CupomTerm_epson", termica, kTudo, epson},
        // The Bematech library cuts between the parts; a 41-character name on two lines, a blank CNPJ, a
        // customer without district (no address line), compact footer, presentation layout, a surcharge in
        // money, driver and plate.
        Caso{"CupomTerm_bematech_padrao_apresentacao",
             termica,
             com({{"4.18.324", "RAZAO SOCIAL"}, {"4.18.422", "Padrão"}, {"4.18.050", "Sim"}}),
             [](TelaVenda& t) {
               t.modeloImpressora = "BEMATECH";
               t.condensado = true;
               t.desconto = false;
               t.percentual = false;
               t.acrescimoDesconto = 2;
               t.motorista = "CARLOS";
               t.placa = "ABC-1234";
             },
             {"UPDATE EMPRESA SET EMP_RAZAO = 'MERCADO SÃO JOÃO COMÉRCIO DE ALIMENTOS SA', EMP_CGC = NULL",
              "UPDATE CLIENTE SET CLI_BAIRRO = NULL"}},
        // Any other printer model gets no cut; unit prices with two decimals.
        Caso{"CupomTerm_semcorte",
             termica,
             com({{"4.18.107", "Não"}, {"4.18.097", "Não"}}),
             [](TelaVenda& t) { t.modeloImpressora = "DARUMA"; },
             {"UPDATE INF_CLIENTE SET MASCVALORPRO = 2"}},
        // The items' weights (2 x 0.350 gives 0.700), every block, two vouchers of which one is worth nothing.
        Caso{"CupomPeso",
             peso,
             kTudo,
             {},
             {"UPDATE PRODUTO SET PRO_PESO = 0.35 WHERE PRO_CODIGO = '0000002'",
              "UPDATE PRODUTO SET PRO_PESO = 5.125 WHERE PRO_CODIGO = '0000001'",
              "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
              "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000042', '000123', '2026-05-10', "
              "'000042-3', 'CREDIARIO', 0, 'N')"}},
        // A 37-character name on two lines, the compact footer, condensed, a surcharge still read as a discount.
        Caso{"CupomPeso_razao_padrao",
             peso,
             com({{"4.18.324", "RAZAO SOCIAL"}, {"4.18.422", "Padrão"}, {"4.18.097", "Não"}, {"4.18.107", "Não"}}),
             [](TelaVenda& t) {
               t.condensado = true;
               t.desconto = false;
             },
             {"UPDATE EMPRESA SET EMP_RAZAO = 'MERCADO SÃO JOÃO COMÉRCIO DE ALIMENTO'"}},
        Caso{"Express", express, kTudo, [](TelaVenda& t) { t.motorista = "CARLOS"; }, kProposta},
        // Without the due dates, the order as recorded without factor, freight or IPI.
        Caso{"Express_semvencimentos", expressSemVencimentos, kTudo, {}},
        // Five instalments (three on the first line, two on the second), an item whose product is gone.
        Caso{"Modelo1",
             modelo1,
             kTudo,
             {},
             {"INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
              "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN) SELECT PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, "
              "DATEADD(62 DAY TO PEDVV_VENCDATA), PEDVV_DOCTO || '-B', PEDVV_COBRANCA, PEDVV_VALOR + 1, 'N' FROM "
              "PEDIVEV",
              "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_ORDEM, "
              "PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL) VALUES ('01', '000042', '0000099', 1, 4, 1, 2, 2)",
              "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
              "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000042', '000123', '2026-07-10', "
              "'000042-5', 'CREDIARIO', 10, 'N')",
              "UPDATE CLIENTE SET CLI_CEP = '87010000'"}}),
    [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
