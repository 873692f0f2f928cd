// Work tables of sales statistics.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

const TableDef& tAuxili12() {
  static const TableDef t{
      .name = "AUXILI12",
      .columns =
          {
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6)"},
              {"AUX_ZONA", "VARCHAR(4)"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_QTDEPENDENTE", "VALOR"},
              {"AUX_VALORPENDENTE", "VALOR"},
              {"AUX_VLRTABELA", "VALOR"},
              {"AUX_CARGA", "VARCHAR(6)"},
              {"AUX_NEGOCIACAO", "VARCHAR(15)"},
              {"AUX_MOTIVO", "VARCHAR(50)"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
          },
      .primaryKey = {"AUX_PEDIDO", "AUX_DATA", "AUX_PRODUTO"},
      .indices =
          {
              {.name = "AUXILI12A", .columns = {"AUX_ZONA", "AUX_PEDIDO"}},
              {.name = "AUXILI12B", .columns = {"AUX_CLIENTE", "AUX_PRODUTO", "AUX_PEDIDO"}},
              {.name = "AUXILI12C", .columns = {"AUX_PRODUTO", "AUX_DATA"}},
          },
  };
  return t;
}

const TableDef& tAuxili17() {
  static const TableDef t{
      .name = "AUXILI17",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VALORTOTAL", "VALOR"},
              {"AUX_VALORVENDA", "VALOR"},
              {"AUX_VALORTABELA", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_SUBGRUPO", "AUX_PRODUTO"},
  };
  return t;
}

const TableDef& tAuxili18() {
  static const TableDef t{
      .name = "AUXILI18",
      .columns =
          {
              {"AUX_GRUPO", "VARCHAR(20) NOT NULL"},
              {"AUX_SUBGRUPO", "VARCHAR(20) NOT NULL"},
              {"AUX_DETALHE", "VARCHAR(20) NOT NULL"},
              {"AUX_TIPO1", "VALOR"},
              {"AUX_TIPO2", "VALOR"},
              {"AUX_TIPO3", "VALOR"},
              {"AUX_TIPO4", "VALOR"},
              {"AUX_TIPO5", "VALOR"},
              {"AUX_TIPO6", "VALOR"},
              {"AUX_TIPO7", "VALOR"},
              {"AUX_TIPO8", "VALOR"},
              {"AUX_TIPO9", "VALOR"},
              {"AUX_TIPO10", "VALOR"},
              {"AUX_TIPO11", "VALOR"},
              {"AUX_TIPO12", "VALOR"},
          },
      .primaryKey = {"AUX_GRUPO", "AUX_SUBGRUPO", "AUX_DETALHE"},
  };
  return t;
}

const TableDef& tAuxili22() {
  static const TableDef t{
      .name = "AUXILI22",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_GRUPO", "VARCHAR(2)"},
              {"AUX_SUBGRUPO", "VARCHAR(2)"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VALOR", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PRODUTO"},
      .indices =
          {
              {.name = "AUXILI22A", .columns = {"AUX_EMPRESA", "AUX_VALOR"}},
              {.name = "AUXILI22B", .columns = {"AUX_EMPRESA", "AUX_QTDE"}},
              {.name = "AUXILI22C", .columns = {"AUX_EMPRESA", "AUX_GRUPO", "AUX_VALOR"}},
              {.name = "AUXILI22D", .columns = {"AUX_EMPRESA", "AUX_GRUPO", "AUX_QTDE"}},
              {.name = "AUXILI22E", .columns = {"AUX_EMPRESA", "AUX_GRUPO", "AUX_SUBGRUPO", "AUX_VALOR"}},
              {.name = "AUXILI22F", .columns = {"AUX_EMPRESA", "AUX_GRUPO", "AUX_SUBGRUPO", "AUX_QTDE"}},
          },
  };
  return t;
}

const TableDef& tAuxili23() {
  static const TableDef t{
      .name = "AUXILI23",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_GRUPO", "VARCHAR(2) NOT NULL"},
              {"AUX_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_COMPRA", "VALOR"},
              {"AUX_QTDEC", "VALOR"},
              {"AUX_VALORDOLAR", "VALOR"},
              {"AUX_PORCENTAGEM", "VALOR"},
              {"AUX_PORCENTAGEMSUB", "VALOR"},
              {"AUX_VALORGRUPO", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_GRUPO", "AUX_SUBGRUPO"},
      .indices =
          {
              {.name = "AUXILI23A", .columns = {"AUX_EMPRESA", "AUX_PORCENTAGEM", "AUX_PORCENTAGEMSUB"}},
          },
  };
  return t;
}

const TableDef& tAuxili24() {
  static const TableDef t{
      .name = "AUXILI24",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_FABRICANTE", "VARCHAR(6) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VALOR", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_FABRICANTE"},
  };
  return t;
}

const TableDef& tAuxili25() {
  static const TableDef t{
      .name = "AUXILI25",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_DEPTOFISCAL", "VARCHAR(2) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_VALORENTRADA", "VALOR"},
              {"AUX_VALORSAIDA", "VALOR"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VALOR", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_DEPTOFISCAL", "AUX_DATA"},
      .indices =
          {
              {.name = "AUXILI25A", .columns = {"AUX_EMPRESA", "AUX_DATA", "AUX_DEPTOFISCAL"}},
          },
  };
  return t;
}

const TableDef& tAuxili29() {
  static const TableDef t{
      .name = "AUXILI29",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6)"},
              {"AUX_DATA", "DATE"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_FRETE", "VALOR"},
              {"AUX_DESCONTO", "VALOR"},
              {"AUX_VENDEDOR", "VARCHAR(4)"},
              {"AUX_CAIXA", "VARCHAR(3)"},
              {"AUX_COO", "VARCHAR(6)"},
              {"AUX_STATUS", "VARCHAR(1)"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PEDIDO"},
  };
  return t;
}

const TableDef& tAuxili44() {
  static const TableDef t{
      .name = "AUXILI44",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6)"},
              {"AUX_PRODUTO", "VARCHAR(7)"},
              {"AUX_CLINOME", "VARCHAR(60)"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRTOTAL", "VALOR"},
              {"AUX_VLRUNIT", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_CLIENTE"},
      .indices =
          {
              {.name = "AUXILI44A", .columns = {"AUX_EMPRESA", "AUX_CLINOME"}},
          },
  };
  return t;
}

const TableDef& tAuxili46() {
  static const TableDef t{
      .name = "AUXILI46",
      .columns =
          {
              {"AUX_GRUPO", "VARCHAR(20) NOT NULL"},
              {"AUX_SGRUPO", "VARCHAR(20) NOT NULL"},
              {"AUX_DETALHE", "VARCHAR(20) NOT NULL"},
              {"AUX_MES1", "VARCHAR(9)"},
              {"AUX_QTDE1", "VALOR"},
              {"AUX_PORC1", "VALOR"},
              {"AUX_MES2", "VARCHAR(9)"},
              {"AUX_QTDE2", "VALOR"},
              {"AUX_PORC2", "VALOR"},
              {"AUX_MES3", "VARCHAR(9)"},
              {"AUX_QTDE3", "VALOR"},
              {"AUX_PORC3", "VALOR"},
              {"AUX_MES4", "VARCHAR(9)"},
              {"AUX_QTDE4", "VALOR"},
              {"AUX_PORC4", "VALOR"},
              {"AUX_MES5", "VARCHAR(9)"},
              {"AUX_QTDE5", "VALOR"},
              {"AUX_PORC5", "VALOR"},
              {"AUX_MES6", "VARCHAR(9)"},
              {"AUX_QTDE6", "VALOR"},
              {"AUX_PORC6", "VALOR"},
              {"AUX_MES7", "VARCHAR(9)"},
              {"AUX_QTDE7", "VALOR"},
              {"AUX_PORC7", "VALOR"},
              {"AUX_MES8", "VARCHAR(9)"},
              {"AUX_QTDE8", "VALOR"},
              {"AUX_PORC8", "VALOR"},
              {"AUX_MES9", "VARCHAR(9)"},
              {"AUX_QTDE9", "VALOR"},
              {"AUX_PORC9", "VALOR"},
              {"AUX_MES10", "VARCHAR(9)"},
              {"AUX_QTDE10", "VALOR"},
              {"AUX_PORC10", "VALOR"},
              {"AUX_MES11", "VARCHAR(9)"},
              {"AUX_QTDE11", "VALOR"},
              {"AUX_PORC11", "VALOR"},
              {"AUX_MES12", "VARCHAR(9)"},
              {"AUX_QTDE12", "VALOR"},
              {"AUX_PORC12", "VALOR"},
          },
      .primaryKey = {"AUX_GRUPO", "AUX_SGRUPO", "AUX_DETALHE"},
  };
  return t;
}

const TableDef& tAuxili51() {
  static const TableDef t{
      .name = "AUXILI51",
      .columns =
          {
              {"FAT_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"FAT_DESCRICAO", "VARCHAR(50)"},
              {"FAT_TOTAL", "VALOR"},
              {"FAT_VALOR", "VALOR"},
              {"FAT_MES01", "VALOR"},
              {"FAT_VALOR01", "VALOR"},
              {"FAT_MES02", "VALOR"},
              {"FAT_VALOR02", "VALOR"},
              {"FAT_MES03", "VALOR"},
              {"FAT_VALOR03", "VALOR"},
              {"FAT_MES04", "VALOR"},
              {"FAT_VALOR04", "VALOR"},
              {"FAT_MES05", "VALOR"},
              {"FAT_VALOR05", "VALOR"},
              {"FAT_MES06", "VALOR"},
              {"FAT_VALOR06", "VALOR"},
              {"FAT_MES07", "VALOR"},
              {"FAT_VALOR07", "VALOR"},
              {"FAT_MES08", "VALOR"},
              {"FAT_VALOR08", "VALOR"},
              {"FAT_MES09", "VALOR"},
              {"FAT_VALOR09", "VALOR"},
              {"FAT_MES10", "VALOR"},
              {"FAT_VALOR10", "VALOR"},
              {"FAT_MES11", "VALOR"},
              {"FAT_VALOR11", "VALOR"},
              {"FAT_MES12", "VALOR"},
              {"FAT_VALOR12", "VALOR"},
          },
      .primaryKey = {"FAT_PRODUTO"},
      .indices =
          {
              {.name = "AUXILI51A", .columns = {"FAT_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tAuxili53() {
  static const TableDef t{
      .name = "AUXILI53",
      .columns =
          {
              {"AUX_CODIGO", "VARCHAR(7) NOT NULL"},
              {"AUX_DESCRICAO", "VARCHAR(50)"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRTOTAL", "VALOR"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_GRUPO", "VARCHAR(2)"},
          },
      .primaryKey = {"AUX_CODIGO"},
      .indices =
          {
              {.name = "AUXILI53A", .columns = {"AUX_DESCRICAO"}},
              {.name = "AUXILI53B", .columns = {"AUX_GRUPO", "AUX_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tAuxilia11() {
  static const TableDef t{
      .name = "AUXILIA11",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_GRUPO", "VARCHAR(2) NOT NULL"},
              {"AUX_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"AUX_CLASSE", "VARCHAR(2) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRFATURADO", "VALOR"},
              {"AUX_PORCENTAGEM", "VALOR"},
              {"AUX_PORCENTAGEMCLASSE", "VALOR"},
              {"AUX_TOTALFATURADO", "VALOR"},
              {"AUX_VLRFATURADODOLAR", "VALOR"},
              {"AUX_VLRFATURADOGRUPO", "VALOR"},
              {"AUX_VLRFATURADOSUBGRUPO", "VALOR"},
              {"AUX_VLRFATURADOCLASSE", "VALOR"},
              {"AUX_PORCENTAGEMITEM", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_GRUPO", "AUX_SUBGRUPO", "AUX_CLASSE", "AUX_PRODUTO"},
  };
  return t;
}

const TableDef& tAuxilia6() {
  static const TableDef t{
      .name = "AUXILIA6",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRTABELA", "VALOR"},
              {"AUX_DESCRICAO", "VARCHAR(50)"},
              {"AUX_VLRFATURADO", "VALOR"},
              {"AUX_TOTAL", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PRODUTO", "AUX_DATA"},
      .indices =
          {
              {.name = "AUXILI6A", .columns = {"AUX_EMPRESA", "AUX_DATA", "AUX_DESCRICAO"}},
              {.name = "AUXILI6B", .columns = {"AUX_EMPRESA", "AUX_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tAuxilia7() {
  static const TableDef t{
      .name = "AUXILIA7",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7)"},
              {"AUX_CLIENTE", "VARCHAR(6)"},
              {"AUX_EMISSAO", "DATE"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRUNITARIO", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PEDIDO"},
  };
  return t;
}

const TableDef& tAuxgruposeq() {
  static const TableDef t{
      .name = "AUXGRUPOSEQ",
      .columns =
          {
              {"AUX_CODIGO", "VARCHAR(3) NOT NULL"},
              {"AUX_DESCRICAO", "VARCHAR(100)"},
              {"AUX_SEQ", "INTEGER"},
          },
      .primaryKey = {"AUX_CODIGO"},
      .indices =
          {
              {.name = "AUXGRUPOSEQA", .columns = {"AUX_DESCRICAO"}},
              {.name = "AUXGRUPOSEQB", .columns = {"AUX_SEQ"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
