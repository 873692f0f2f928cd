// From Enter on a product's bar code at the sale form's product field to the item shown in the sale
// list, against the bare indexed SELECT of that product row, on embedded Firebird with 100 000
// products. The form and its installation are the item-entry tests' own; the recording is their
// double, which posts the item row. The sides run in turns, several rounds; minimum and median of
// each are printed with their ratio.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "bench/comandos.h"
#include "bench/medida.h"
#include "bench/produtos.h"
#include "riziza/tests/vendateste.h"
#include "shared/contexto.h"

using namespace riziza::teste;

namespace {

constexpr int kProdutos = 100000;

const bench::Produtos kCatalogo{QStringLiteral("789555"), 1000000, QStringLiteral("01")};

QString barra(int i) {
  return kCatalogo.barra(i);
}

void semeia(riziza::Database& db) {
  kCatalogo.semeia(db, kProdutos);
}

}  // namespace

int main(int argc, char** argv) {
  const int itens = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
  const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  Venda v;
  riziza::Database& db = v.inst.db();
  semeia(db);
  std::printf("item digitado até a linha na lista, %d produtos, %d itens por rodada, %d rodadas\n", kProdutos, itens,
              rodadas);

  // Each side takes its own products, spread over the table, so neither reads a row the other just warmed.
  const int passo = std::max(2, kProdutos / (itens * rodadas + 1));
  int proximoItem = 0, proximaBusca = 1;
  bool falhou = false;
  // The statements an item costs, counted on the entry side only: where the difference goes.
  bench::Comandos comandos(v);
  auto entrada = [&] {
    const size_t antes = v.gravacao->itens.size();
    comandos.contando = true;
    const int primeiro = proximoItem;
    proximoItem += itens * passo;
    const double ms = bench::cronometrar(itens, [&, i = primeiro]() mutable {
      v.entra(barra(i));
      i += passo;
    });
    comandos.contando = false;
    if (v.gravacao->itens.size() != antes + size_t(itens) ||
        !v.linhas().join(' ').contains(barra(proximoItem - passo))) {
      std::fprintf(stderr, "item não chegou à lista: %zu de %d\n", v.gravacao->itens.size() - antes, itens);
      falhou = true;
    }
    return ms / itens;
  };
  auto busca = [&] {
    const int primeiro = proximaBusca;
    proximaBusca += itens * passo;
    int achados = 0;
    const double ms = bench::cronometrar(itens, [&, i = primeiro]() mutable {
      achados += int(db.select(QStringLiteral("SELECT * FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :C"),
                               {{"E", "01"}, {"C", barra(i)}})
                         .size());
      i += passo;
    });
    if (achados != itens) {
      std::fprintf(stderr, "SELECT achou %d de %d produtos\n", achados, itens);
      falhou = true;
    }
    return ms / itens;
  };
  std::vector<bench::Lado> lados{{"Enter no código até o item na lista (por item)", entrada},
                                 {"SELECT indexado da linha do produto (por item)", busca}};
  bench::intercalar(lados, rodadas);
  std::printf("  comandos SQL por item entrado: %.1f\n", double(comandos.total) / (itens * rodadas));
  const bool meta = bench::comparar(lados[0], lados[1], 3.0);
  // A dialog nobody expected, or a step of the fixture that failed, was reported by the fixture's checks.
  if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) falhou = true;
  return falhou ? 2 : meta ? 0 : 1;
}
