// The statements of the sale in progress kept prepared on the register's connection: from its first item to its
// close, its cancellation, the form closed or an idle while, and let go at each; what util changes meanwhile from
// another machine (an index the sale reads rebuilt, a trigger of the items) waits for that and is then seen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/data/catalog.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// util's rebuild of the index the sale reads products by their bar code through, from another connection: dropped
// and made again in one transaction. Empty when it went through, else the engine's text of the refusal.
std::string reconstroiIndiceDoCodigoBarra(Database& util) {
  vd::Connection& c = util.conexao();
  std::optional<vd::IndexDef> indice;
  for (const vd::IndexDef& i : c.catalog().indices("PRODUTO"))
    if (i.fields == QStringList{"PRO_EMPRESA", "PRO_CODIGOBARRA"} && !i.primary && !i.unique) indice = i;
  if (!indice) {
    ADD_FAILURE() << "no bar-code index of PRODUTO";
    return {};
  }
  try {
    util.transaction([&] {
      util.exec("DROP INDEX " + indice->name);
      util.exec("CREATE INDEX " + indice->name + " ON PRODUTO (PRO_EMPRESA, PRO_CODIGOBARRA)");
    });
    return {};
  } catch (const vd::DbError& e) {
    EXPECT_EQ(e.code(), vd::DbErrorCode::TableInUse) << e.what();
    EXPECT_TRUE(c.catalog().indexExists(indice->name)) << "the index stays as it was";
    return e.message().toStdString();
  }
}

}  // namespace

TEST(ComandosVenda, KeptFromTheFirstItemAndLetGoAtEachWayOutOfTheSale) {
  struct Saida {
    const char* nome;
    std::function<void(VendaFiscal&)> sai;
  };
  const Saida saidas[] = {
      {"closed", [](VendaFiscal& v) { v.paga("DINHEIRO", "50,00", "VISTA"); }},
      {"cancelled", [](VendaFiscal& v) { v.venda->CancelaPedido(v.venda->sale.NumeroPedido); }},
      {"idle", [](VendaFiscal& v) { QMetaObject::invokeMethod(&v.venda->comandosVenda->ocioso(), "timeout"); }},
      {"form closed", [](VendaFiscal& v) { v.venda->EncerraSemPerguntar(); }},
  };
  for (const Saida& saida : saidas) {
    SCOPED_TRACE(saida.nome);
    VendaFiscal v;
    ComandosVenda& comandos = *v.venda->comandosVenda;
    v.novaVenda("000001", "CONSUMIDOR");
    v.vende("7891000100103");
    v.vende("7891000100202");
    EXPECT_TRUE(comandos.mantendo());
    EXPECT_TRUE(comandos.ocioso().isActive());
    EXPECT_EQ(comandos.ocioso().interval(), ComandosVenda::kOciosoMs);
    EXPECT_EQ(v.venda->db().conexao().statementCache(), ComandosVenda::kComandos);
    EXPECT_THAT(reconstroiIndiceDoCodigoBarra(v.inst.db()), ::testing::HasSubstr("is in use"));

    saida.sai(v);
    EXPECT_FALSE(comandos.mantendo());
    EXPECT_FALSE(comandos.ocioso().isActive());
    EXPECT_EQ(v.venda->db().conexao().statementCache(), 0);
    EXPECT_EQ(reconstroiIndiceDoCodigoBarra(v.inst.db()), "");
  }
}

// A trigger util creates between two sales fires in the next one; a sale left idle keeps its statements again at
// its next item.
TEST(ComandosVenda, TheNextSaleRunsWithWhatChangedBetweenSales) {
  VendaFiscal v;
  ComandosVenda& comandos = *v.venda->comandosVenda;
  const QString p1 = v.vendeAVista();
  EXPECT_FALSE(comandos.mantendo());
  v.inst.db().exec(
      "CREATE TRIGGER PEDIVEI_TESTE FOR PEDIVEI BEFORE INSERT AS BEGIN NEW.PEDVI_OBS = 'entre vendas'; END");

  v.novaVenda("000001", "CONSUMIDOR");
  v.vende("7891000100103");
  const QString p2 = v.venda->sale.NumeroPedido;
  ASSERT_NE(p2, p1);
  QMetaObject::invokeMethod(&comandos.ocioso(), "timeout");
  EXPECT_FALSE(comandos.mantendo());
  v.vende("7891000100202");
  EXPECT_TRUE(comandos.mantendo());
  const auto obs = v.inst.db().select(
      "SELECT PEDVI_NUMEROPED, PEDVI_OBS FROM PEDIVEI WHERE PEDVI_NUMEROPED IN (:A, :B) ORDER BY PEDVI_NUMEROPED, "
      "PEDVI_SEQUENCIA",
      {{"A", p1}, {"B", p2}});
  ASSERT_EQ(obs.size(), 5u);
  for (const Row& r : obs)
    EXPECT_EQ(s(r, "PEDVI_OBS"), s(r, "PEDVI_NUMEROPED") == p2 ? "entre vendas" : "") << s(r, "PEDVI_NUMEROPED").toStdString();
  v.paga("DINHEIRO", "50,00", "VISTA");
}
