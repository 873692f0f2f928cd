// Product satellites and stock places.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

const TableDef& tProdutoinfnutr() {
  static const TableDef t{
      .name = "PRODUTOINFNUTR",
      .columns =
          {
              {"PROIN_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROIN_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROIN_SEQUENCIA", "INTEGER NOT NULL"},
              {"PROIN_DESCRICAO", "VARCHAR(30)"},
              {"PROIN_VALORCALORICO", "VARCHAR(15)"},
              {"PROIN_VALORDIARIO", "VARCHAR(15)"},
          },
      .primaryKey = {"PROIN_EMPRESA", "PROIN_PRODUTO", "PROIN_SEQUENCIA"},
  };
  return t;
}

// The key has no company column, so one set of units is shared between companies. VALOR is not a
// built-in Firebird type: it has to exist as a domain before this table can be created.
const TableDef& tUnidadeconversao() {
  static const TableDef t{
      .name = "UNIDADECONVERSAO",
      .columns =
          {
              {"UNC_SIGLA", "VARCHAR(5) NOT NULL"},
              {"UNC_DESCRICAO", "VARCHAR(30) NOT NULL"},
              {"UNC_CONVERSAO", "VALOR NOT NULL"},
          },
      .primaryKey = {"UNC_SIGLA"},
      .indices =
          {
              {.name = "UNIDADECONVERSAOA", .columns = {"UNC_DESCRICAO"}},
          },
  };
  return t;
}

// The text columns carry a second type string after the declared one, a member explained in
// tabledef.h. PROANP_PMIXGN leaves it out, so that member takes its default there.
const TableDef& tProdutosanp() {
  static const TableDef t{
      .name = "PRODUTOSANP",
      .columns =
          {
              {"PROANP_CODIGO", "VARCHAR(9) NOT NULL", "CHAR(9)"},
              {"PROANP_FAMILIA", "VARCHAR(50)", "CHAR(50)"},
              {"PROANP_GRUPO", "VARCHAR(50)", "CHAR(50)"},
              {"PROANP_SUBGRUPO", "VARCHAR(30)", "CHAR(50)"},
              {"PROANP_SUBSGRUPO", "VARCHAR(50)", "CHAR(50)"},
              {"PROANP_DESCRICAO", "VARCHAR(100)", "CHAR(100)"},
              {"PROANP_UNIDADEGRANDEZA", "VARCHAR(10)", "CHAR(10)"},
              {"PROANP_UNIDADEMEDIDASIMP", "VARCHAR(2)", "CHAR(2)"},
              {"PROANP_PMIXGN", "VALOR"},
          },
      .primaryKey = {"PROANP_CODIGO"},
      .indices =
          {
              {.name = "PRODUTOSANPA", .columns = {"PROANP_DESCRICAO"}},
          },
  };
  return t;
}

// EMPE_ID is unique only within a company, so a row must be looked up by both key columns: 01 with
// 1 and 02 with 1 are different rows.
const TableDef& tEmpresaest() {
  static const TableDef t{
      .name = "EMPRESAEST",
      .columns =
          {
              {"EMPE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EMPE_ID", "INTEGER NOT NULL"},
              {"EMPE_DESCRICAO", "VARCHAR(50)"},
              {"EMPE_CONTROLAVENCTO", "BOLEANO"},
              {"EMPE_REGISTROSEQUENCIAL", "BOLEANO"},
              {"EMPE_REGISTROATUAL", "INTEGER"},
          },
      .primaryKey = {"EMPE_EMPRESA", "EMPE_ID"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

// A pure link row: its three columns are the whole key, so a product is tied to a given place at
// most once. PROEE_IDEMPRESAEST has the same INTEGER type as EMPE_ID in tEmpresaest; keep the two
// alike, since nothing in this definition declares a foreign key.
const TableDef& tProdempest() {
  static const TableDef t{
      .name = "PRODEMPEST",
      .columns =
          {
              {"PROEE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROEE_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROEE_IDEMPRESAEST", "INTEGER NOT NULL"},
          },
      .primaryKey = {"PROEE_EMPRESA", "PROEE_PRODUTO", "PROEE_IDEMPRESAEST"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

// The key of tProdempest plus PROEEI_ID, so one product in one place can hold several rows, each
// with its own code and expiry date. The stock figures are plain columns, not computed ones.
const TableDef& tProdempesti() {
  static const TableDef t{
      .name = "PRODEMPESTI",
      .columns =
          {
              {"PROEEI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROEEI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROEEI_IDEMPRESAEST", "INTEGER NOT NULL"},
              {"PROEEI_ID", "INTEGER NOT NULL"},
              {"PROEEI_CODIGO", "VARCHAR(30)"},
              {"PROEEI_ESTOQUEFISICO", "VALOR"},
              {"PROEEI_ATENDER", "VALOR"},
              {"PROEEI_ESTOQUELIVRE", "VALOR"},
              {"PROEEI_VENCIMENTO", "DATE"},
          },
      .primaryKey = {"PROEEI_EMPRESA", "PROEEI_PRODUTO", "PROEEI_IDEMPRESAEST", "PROEEI_ID"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

const TableDef& tTipoinventariofiscal() {
  static const TableDef t{
      .name = "TIPOINVENTARIOFISCAL",
      .columns =
          {
              {"TIN_CODIGO", "VARCHAR(4) NOT NULL"},
              {"TIN_DESCRICAO", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"TIN_CODIGO"},
      .indices =
          {
              {.name = "TIPOINVENTARIOFISCALA", .columns = {"TIN_DESCRICAO"}},
          },
  };
  return t;
}

// The index leads with the company, as the key does, so one company's families can be searched by
// description without reading the others.
const TableDef& tProdutofamilia() {
  static const TableDef t{
      .name = "PRODUTOFAMILIA",
      .columns =
          {
              {"PROFA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROFA_ID", "INTEGER NOT NULL"},
              {"PROFA_DESCRICAO", "VARCHAR(100)"},
          },
      .primaryKey = {"PROFA_EMPRESA", "PROFA_ID"},
      .indices =
          {
              {.name = "PRODUTOFAMILIAA", .columns = {"PROFA_EMPRESA", "PROFA_DESCRICAO"}},
          },
  };
  return t;
}

// One row per company, date and tank: a second figure for the same tank and date has to update the
// row, because inserting it breaks the key.
const TableDef& tEsttanque() {
  static const TableDef t{
      .name = "ESTTANQUE",
      .columns =
          {
              {"EST_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EST_DATA", "DATE NOT NULL"},
              {"EST_TANQUE", "VARCHAR(1) NOT NULL"},
              {"EST_ESTOQUE", "VALOR"},
          },
      .primaryKey = {"EST_EMPRESA", "EST_DATA", "EST_TANQUE"},
  };
  return t;
}

const TableDef& tTipocodigobarra() {
  static const TableDef t{
      .name = "TIPOCODIGOBARRA",
      .columns =
          {
              {"TCB_ID", "INTEGER NOT NULL"},
              {"TCB_DESCRICAO", "VARCHAR(100)"},
              {"TCB_TIPO", "VARCHAR(20)"},
              {"TCB_APRESENTACAO", "VARCHAR(100)"},
          },
      .primaryKey = {"TCB_ID"},
  };
  return t;
}

// A product holds at most one bar code per type, and the code itself is not in the key, so this
// definition does not stop two products from sharing it.
const TableDef& tProdutocodbarras() {
  static const TableDef t{
      .name = "PRODUTOCODBARRAS",
      .columns =
          {
              {"PROCB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROCB_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROCB_IDTIPOCODIGOBARRA", "INTEGER NOT NULL"},
              {"PROCB_CODIGOBARRAS", "VARCHAR(14)"},
          },
      .primaryKey = {"PROCB_EMPRESA", "PROCB_PRODUTO", "PROCB_IDTIPOCODIGOBARRA"},
  };
  return t;
}

// The repair is stored as a function pointer and not called here. It is marked to run before this
// table's block and only if the table already existed, so a newly created table skips it.
const TableDef& tProdutoicmsufdestino() {
  static const TableDef t{
      .name = "PRODUTOICMSUFDESTINO",
      .columns =
          {
              {"PROD_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROD_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROD_UF", "VARCHAR(2) NOT NULL"},
              {"PROD_PFCPUFDEST", "VALOR"},
              {"PROD_PICMSUFDEST", "VALOR"},
              {"PROD_PICMSINTER", "VALOR"},
          },
      .primaryKey = {"PROD_EMPRESA", "PROD_PRODUTO", "PROD_UF"},
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "PRODUTOICMSUFDESTINO key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
