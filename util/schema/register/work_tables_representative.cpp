// Work tables of sales per representative and customer.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

const TableDef& tAuxili36() {
  static const TableDef t{
      .name = "AUXILI36",
      .columns =
          {
              {"META_REPRES", "VARCHAR(6) NOT NULL"},
              {"META_DECENDIO_01", "VALOR"},
              {"META_DECENDIO_02", "VALOR"},
              {"META_DECENDIO_03", "VALOR"},
              {"META_NRO_PEDIDOS", "VARCHAR(6)"},
          },
      .primaryKey = {"META_REPRES"},
  };
  return t;
}

const TableDef& tAuxili37() {
  static const TableDef t{
      .name = "AUXILI37",
      .columns =
          {
              {"PREV_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"PREV_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"PREV_CIDADE", "VARCHAR(30)"},
              {"PREV_TOTAL", "VALOR"},
              {"PREV_VALOR", "VALOR"},
              {"PREV_MES01", "VALOR"},
              {"PREV_VALOR01", "VALOR"},
              {"PREV_MES02", "VALOR"},
              {"PREV_VALOR02", "VALOR"},
              {"PREV_MES03", "VALOR"},
              {"PREV_VALOR03", "VALOR"},
              {"PREV_MES04", "VALOR"},
              {"PREV_VALOR04", "VALOR"},
              {"PREV_MES05", "VALOR"},
              {"PREV_VALOR05", "VALOR"},
              {"PREV_MES06", "VALOR"},
              {"PREV_VALOR06", "VALOR"},
              {"PREV_MES07", "VALOR"},
              {"PREV_VALOR07", "VALOR"},
              {"PREV_MES08", "VALOR"},
              {"PREV_VALOR08", "VALOR"},
              {"PREV_MES09", "VALOR"},
              {"PREV_VALOR09", "VALOR"},
              {"PREV_MES10", "VALOR"},
              {"PREV_VALOR10", "VALOR"},
              {"PREV_MES11", "VALOR"},
              {"PREV_VALOR11", "VALOR"},
              {"PREV_MES12", "VALOR"},
              {"PREV_VALOR12", "VALOR"},
          },
      .primaryKey = {"PREV_CLIENTE", "PREV_REPRESENTANTE"},
      .indices =
          {
              {.name = "AUXIL37A", .columns = {"PREV_TOTAL"}},
              {.name = "AUXIL37B", .columns = {"PREV_CIDADE", "PREV_TOTAL"}},
              {.name = "AUXIL37C", .columns = {"PREV_REPRESENTANTE"}},
              {.name = "AUXIL37D", .columns = {"PREV_VALOR"}},
              {.name = "AUXIL37E", .columns = {"PREV_CIDADE", "PREV_VALOR"}},
          },
  };
  return t;
}

const TableDef& tAuxili38() {
  static const TableDef t{
      .name = "AUXILI38",
      .columns =
          {
              {"PREV_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"PREV_TOTAL", "VALOR"},
              {"PREV_VALOR", "VALOR"},
              {"PREV_MES01", "VALOR"},
              {"PREV_VALOR01", "VALOR"},
              {"PREV_MES02", "VALOR"},
              {"PREV_VALOR02", "VALOR"},
              {"PREV_MES03", "VALOR"},
              {"PREV_VALOR03", "VALOR"},
              {"PREV_MES04", "VALOR"},
              {"PREV_VALOR04", "VALOR"},
              {"PREV_MES05", "VALOR"},
              {"PREV_VALOR05", "VALOR"},
              {"PREV_MES06", "VALOR"},
              {"PREV_VALOR06", "VALOR"},
              {"PREV_MES07", "VALOR"},
              {"PREV_VALOR07", "VALOR"},
              {"PREV_MES08", "VALOR"},
              {"PREV_VALOR08", "VALOR"},
              {"PREV_MES09", "VALOR"},
              {"PREV_VALOR09", "VALOR"},
              {"PREV_MES10", "VALOR"},
              {"PREV_VALOR10", "VALOR"},
              {"PREV_MES11", "VALOR"},
              {"PREV_VALOR11", "VALOR"},
              {"PREV_MES12", "VALOR"},
              {"PREV_VALOR12", "VALOR"},
          },
      .primaryKey = {"PREV_REPRESENTANTE"},
  };
  return t;
}

const TableDef& tAuxilia10() {
  static const TableDef t{
      .name = "AUXILIA10",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRFATURADO", "VALOR"},
              {"AUX_PORCENTAGEM", "VALOR"},
              {"AUX_TOTALFATURADO", "VALOR"},
              {"AUX_VLRFATURADODOLAR", "VALOR"},
              {"AUX_PORCENTAGEMCLIENTE", "VALOR"},
              {"AUX_FORNECEDOR", "VARCHAR(6)"},
              {"AUX_QTDEENTRADA", "VALOR"},
              {"AUX_VLRTOTALENTRADA", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_REPRESENTANTE", "AUX_CLIENTE", "AUX_PRODUTO"},
  };
  return t;
}

const TableDef& tAuxilia100() {
  static const TableDef t{
      .name = "AUXILIA100",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_GRUPO", "VARCHAR(2) NOT NULL"},
              {"AUX_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRFATURADO", "VALOR"},
              {"AUX_PORCENTAGEM", "VALOR"},
              {"AUX_TOTALFATURADO", "VALOR"},
              {"AUX_VLRFATURADODOLAR", "VALOR"},
              {"AUX_PORCENTAGEMCLIENTE", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_REPRESENTANTE", "AUX_CLIENTE", "AUX_GRUPO", "AUX_SUBGRUPO", "AUX_PRODUTO"},
  };
  return t;
}

const TableDef& tAuxilia12() {
  static const TableDef t{
      .name = "AUXILIA12",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_TIPO", "VARCHAR(15)"},
              {"AUX_VLRUNITARIO", "VALOR"},
              {"AUX_VLRUNITARIOVENDA", "VALOR"},
              {"AUX_QTDE1", "VALOR"},
              {"AUX_VLRTOTAL1", "VALOR"},
              {"AUX_VLRDOLAR1", "VALOR"},
              {"AUX_QTDE2", "VALOR"},
              {"AUX_VLRTOTAL2", "VALOR"},
              {"AUX_VLRDOLAR2", "VALOR"},
              {"AUX_QTDE3", "VALOR"},
              {"AUX_VLRTOTAL3", "VALOR"},
              {"AUX_VLRDOLAR3", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_REPRESENTANTE", "AUX_CLIENTE", "AUX_PRODUTO"},
  };
  return t;
}

const TableDef& tAuxilia14() {
  static const TableDef t{
      .name = "AUXILIA14",
      .columns =
          {
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_PERIODO", "VARCHAR(7) NOT NULL"},
              {"AUX_QTDE1", "VALOR"},
              {"AUX_QTDE2", "VALOR"},
              {"AUX_QTDE3", "VALOR"},
              {"AUX_VALOR1", "VALOR"},
              {"AUX_VALOR2", "VALOR"},
              {"AUX_VALOR3", "VALOR"},
              {"AUX_VALORDOLAR1", "VALOR"},
              {"AUX_VALORDOLAR2", "VALOR"},
              {"AUX_VALORDOLAR3", "VALOR"},
              {"AUX_DATA", "DATE"},
          },
      .primaryKey = {"AUX_CLIENTE", "AUX_PRODUTO", "AUX_PERIODO"},
  };
  return t;
}

const TableDef& tAuxilia3() {
  static const TableDef t{
      .name = "AUXILIA3",
      .columns =
          {
              {"AUX_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_DATABAIXA", "DATE NOT NULL"},
              {"AUX_VALORVENDIDO", "VALOR"},
              {"AUX_PORCENTAGEMCOMISSAO", "VALOR"},
              {"AUX_VALORCOMISSAO", "VALOR"},
              {"AUX_COMISSAOLIBERADA", "VALOR"},
              {"AUX_VLRRECEBIDO", "VALOR"},
          },
      .primaryKey = {"AUX_REPRESENTANTE", "AUX_PEDIDO", "AUX_CLIENTE", "AUX_DATABAIXA"},
  };
  return t;
}

const TableDef& tAuxilia8() {
  static const TableDef t{
      .name = "AUXILIA8",
      .columns =
          {
              {"AUX_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_VECTO", "DATE NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_VLRFATURADO", "VALOR"},
              {"AUX_COMISSAO", "VALOR"},
              {"AUX_ENTREGA", "DATE"},
          },
      .primaryKey = {"AUX_REPRESENTANTE", "AUX_CLIENTE", "AUX_DATA", "AUX_VECTO", "AUX_PEDIDO"},
      .indices =
          {
              {.name = "AUXILI8A", .columns = {"AUX_DATA", "AUX_CLIENTE"}},
              {.name = "AUXILI8B", .columns = {"AUX_CLIENTE", "AUX_VECTO"}},
          },
  };
  return t;
}

const TableDef& tAuxilia9() {
  static const TableDef t{
      .name = "AUXILIA9",
      .columns =
          {
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_VLRFATURADO", "VALOR"},
              {"AUX_PEDIDOS", "VALOR"},
              {"AUX_DESCRICAO", "VARCHAR(50)"},
              {"AUX_QTDEPRODUTO", "VALOR"},
              {"AUX_PORFATURADO", "VALOR"},
          },
      .primaryKey = {"AUX_CLIENTE"},
      .indices =
          {
              {.name = "AUXILI9A", .columns = {"AUX_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tAuxiliar() {
  static const TableDef t{
      .name = "AUXILIAR",
      .columns =
          {
              {"AUX_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_SUBGRUPO", "VARCHAR(2)"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VALORTOTAL", "VALOR"},
              {"AUX_VALORVENDA", "VALOR"},
              {"AUX_VALORTABELA", "VALOR"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
          },
      .primaryKey = {"AUX_REPRESENTANTE", "AUX_PRODUTO"},
      .indices =
          {
              {.name = "AUXILIAA", .columns = {"AUX_REPRESENTANTE", "AUX_SUBGRUPO", "AUX_PRODUTO"}},
              {.name = "AUXILIAB", .columns = {"AUX_SUBGRUPO", "AUX_PRODUTO"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
