// The order coupons as printer bytes, per printer model, for a closed order of the template database.
#include <gtest/gtest.h>

#include <functional>

#include "riziza/printouts/cupomcompleto.h"
#include "riziza/printouts/cupomtermico.h"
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
};
void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.golden;
}

const auto bema = [](const DadosPedido& d, const TelaVenda& t) { return CupomTermico(d, t, ModeloTermico::Bematech); };
const auto daruma = [](const DadosPedido& d, const TelaVenda& t) { return CupomTermico(d, t, ModeloTermico::Daruma); };
const auto completo = [](const DadosPedido& d, const TelaVenda& t) { return CupomCompleto(d, t); };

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
             }}),
    [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
