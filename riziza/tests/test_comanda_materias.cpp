// A composed item of a tab brought into the sale, with the real recording on embedded Firebird: its raw materials
// are the recipe's ingredients the tab kept in it, written with the item and moved out of stock once.
#include <gtest/gtest.h>

#include "riziza/tests/vendagravada.h"

namespace riziza::teste {
namespace {

TEST(ComandaMaterias, AComposedTabItemConsumesTheIngredientsTheTabKept) {
  const struct {
    const char* nome;
    std::vector<const char*> mantidos;  // the ingredients left in the item (COMANDAIMP)
    std::vector<std::pair<const char*, double>> consumo;
  } casos[] = {
      {"sem queijo", {"0000091"}, {{"0000091", 4}}},
      {"completo", {"0000091", "0000092"}, {{"0000091", 4}, {"0000092", 0.2}}},
      {"sem composição", {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaGravada v;
    Database& db = v.inst.db();
    v.inst.parametro("4.18.036", "Sim");
    v.inst.parametro("4.18.177", "Não");
    db.exec("INSERT INTO TIPOCOMANDA (TCOM_CODIGO, TCOM_DESCRICAO, TCOM_TAXASERV) VALUES ('01', 'MESA', 0)");
    db.exec(
        "INSERT INTO COMANDA (COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA, COM_CLIENTE, COM_STATUS, "
        "COM_DATA, COM_REPRESENTANTE, COM_COUVER, COM_TAXAENTREGA) VALUES ('01', '01', '000012', 3, '000001', 'A', "
        ":D, '0001', 0, 0)",
        {{"D", QDate(2026, 3, 10)}});
    // Two sandwiches (bread 2 and cheese 0,1 each in the recipe).
    db.exec(
        "INSERT INTO COMANDAI (COMI_EMPRESA, COMI_TIPOCOMANDA, COMI_COMANDA, COMI_SEQUENCIA, COMI_PRODUTO, "
        "COMI_SEQUENCIAITEM, COMI_CODIGOBARRA, COMI_QTDE, COMI_VLRUNITVISTA, COMI_TOTAL, COMI_STATUS) VALUES ('01', "
        "'01', '000012', 3, '0000002', 1, '7891000100202', 2, 12, 24, 'A')");
    for (const char* m : c.mantidos)
      db.exec(
          "INSERT INTO COMANDAIMP (COMIMP_EMPRESA, COMIMP_TIPOCOMANDA, COMIMP_COMANDA, COMIMP_SEQUENCIA, "
          "COMIMP_PRODUTO, COMIMP_SEQUENCIAITEM, COMIMP_MATERIAPRIMA) VALUES ('01', '01', '000012', 3, '0000002', 1, "
          ":M)",
          {{"M", m}});
    v.venda->TrataCabecalho("COMANDA");
    v.vende("12");
    ASSERT_EQ(v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").size(), 1u);
    const auto mp = v.linhas("SELECT PMP_MATERIA, PMP_CONSUMO FROM PEDIVMP WHERE PMP_PEDIDO = :P ORDER BY PMP_MATERIA");
    const auto tra =
        db.select("SELECT TRA_PRODUTO, TRA_QTDE FROM TRANSACAO WHERE TRA_ORIGEM = 'MP' ORDER BY TRA_PRODUTO");
    ASSERT_EQ(mp.size(), c.consumo.size());
    ASSERT_EQ(tra.size(), c.consumo.size());
    for (size_t i = 0; i < c.consumo.size(); ++i) {
      EXPECT_EQ(s(mp[i], "PMP_MATERIA"), c.consumo[i].first);
      EXPECT_DOUBLE_EQ(n(mp[i], "PMP_CONSUMO"), c.consumo[i].second);
      EXPECT_EQ(s(tra[i], "TRA_PRODUTO"), c.consumo[i].first);
      EXPECT_DOUBLE_EQ(n(tra[i], "TRA_QTDE"), c.consumo[i].second);
    }
    // The next item typed at the counter is no tab item.
    EXPECT_TRUE(v.venda->item.ItemComanda.isEmpty());
  }
}

}  // namespace
}  // namespace riziza::teste
