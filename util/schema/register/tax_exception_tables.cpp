// Tax exceptions, operation types and card operation types.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes the Firebird tables that hold tax settings: exceptions per product tax group, card
// operation types, operation types, and rates per destination state for an operation type. The
// first three are read as plain definitions of columns, keys and indexes, while the last two also
// attach repair functions declared in repairs.h, which act on databases where the table already
// existed. Operation types and exceptions carry many of the same tax columns under the prefixes
// TES_ and EXF_, so a new tax setting usually has to be considered in both. The functions
// themselves just return constant definitions and may be called in any order.
const TableDef& tExcecaofiscal() {
  // The leading key columns have the types of GTPT_EMPRESA and GTPT_ID in GRUPOTRIBPRODUTO, and
  // EXF_ID numbers the exceptions of one group. EXF_IDGRUPOTRIBPESSOA and EXF_UF are nullable and
  // outside the key, so two exceptions for the same person group and state can coexist under
  // different numbers; the key won't catch that. EXF_CST and EXF_CSOSN hold 2 and 3 characters,
  // the length of the tax situation codes in sittribSeed without their leading origin digit: "110"
  // there is origin 1 plus "10".
  static const TableDef t{
      .name = "EXCECAOFISCAL",
      .columns =
          {
              {"EXF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EXF_IDGRUPOTRIBPRODUTO", "INTEGER NOT NULL"},
              {"EXF_ID", "INTEGER NOT NULL"},
              {"EXF_IDGRUPOTRIBPESSOA", "INTEGER"},
              {"EXF_UF", "VARCHAR(2)"},
              {"EXF_PORICMSDENTROUF", "VALOR"},
              {"EXF_PORICMSFORAUF", "VALOR"},
              {"EXF_PORREDBCICMS", "VALOR"},
              {"EXF_PORICMSST", "VALOR"},
              {"EXF_PORIVAST", "VALOR"},
              {"EXF_PORDEDUCAOICMSST", "VALOR"},
              {"EXF_PORREDBCICMSST", "VALOR"},
              {"EXF_PORIPI", "VALOR"},
              {"EXF_PORISS", "VALOR"},
              {"EXF_PORPISSAIDA", "VALOR"},
              {"EXF_PORCOFINSSAIDA", "VALOR"},
              {"EXF_PORPISENTRADA", "VALOR"},
              {"EXF_PORCOFINSENTRADA", "VALOR"},
              {"EXF_PORDESCSUFRAMA", "VALOR"},
              {"EXF_PORICMSFRETE", "VALOR"},
              {"EXF_DEPTOFIS", "VARCHAR(2)"},
              {"EXF_VLRPISENTRADA", "VALOR"},
              {"EXF_VLRPISSAIDA", "VALOR"},
              {"EXF_VLRCOFINSENTRADA", "VALOR"},
              {"EXF_VLRCOFINSSAIDA", "VALOR"},
              {"EXF_DESCSUFRAMAICMS", "BOLEANO"},
              {"EXF_DESCSUFRAMAICMSST", "BOLEANO"},
              {"EXF_DESCSUFRAMAIPI", "BOLEANO"},
              {"EXF_DESCSUFRAMAPIS", "BOLEANO"},
              {"EXF_DESCSUFRAMACOFINS", "BOLEANO"},
              {"EXF_CFOP", "VARCHAR(4)"},
              {"EXF_CST", "VARCHAR(2)"},
              {"EXF_CSOSN", "VARCHAR(3)"},
              {"EXF_CSTPISENTRADA", "INTEGER"},
              {"EXF_CSTPISSAIDA", "INTEGER"},
              {"EXF_CSTCOFINSENTRADA", "INTEGER"},
              {"EXF_CSTCOFINSSAIDA", "INTEGER"},
              {"EXF_INDPRES", "VARCHAR(50)"},
              {"EXF_SOMAIPIBCICMS", "BOLEANO"},
              {"EXF_IPICENQ", "INTEGER"},
              {"EXF_PFCPUFDEST", "VALOR"},
              {"EXF_PICMSUFDEST", "VALOR"},
              {"EXF_PICMSINTER", "VALOR"},
          },
      .primaryKey = {"EXF_EMPRESA", "EXF_IDGRUPOTRIBPRODUTO", "EXF_ID"},
  };
  // The rate columns are nullable, and Firebird keeps null apart from 0. Code that reads an
  // exception must not merge the two without deciding whether a missing rate and a rate of zero
  // mean the same.
  return t;
}

// Card operation types per company, each with a discount, bank account data and up to four
// periods. The periods are stored as numbered column pairs, from TIP_PERIODOINICIAL1 and
// TIP_PERIODOFINAL1 to the fourth pair, so a fifth would need new columns here and in the code
// that reads them.
const TableDef& tTipoopcartao() {
  // TIPOOPCARTAOA lists a company's types by name. TIPOOPCARTAOB starts from bank and account and
  // leaves out the company, so a search through it can return types of several companies; add
  // TIP_EMPRESA to the condition where just one is wanted. TIP_DIASACRESCIMO and the period bounds
  // use the VALOR domain although other whole numbers in this schema are INTEGER.
  static const TableDef t{
      .name = "TIPOOPCARTAO",
      .columns =
          {
              {"TIP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TIP_CODIGO", "VARCHAR(3) NOT NULL"},
              {"TIP_NOME", "VARCHAR(50)"},
              {"TIP_DESCONTO", "VALOR"},
              {"TIP_BANCO", "VARCHAR(3)"},
              {"TIP_CONTA", "VARCHAR(12)"},
              {"TIP_DOCPADRAO", "VARCHAR(3)"},
              {"TIP_DIASACRESCIMO", "VALOR"},
              {"TIP_PLANOCONTA", "VARCHAR(12)"},
              {"TIP_TIPORECEBIMENTO", "VARCHAR(20)"},
              {"TIP_PERIODOINICIAL1", "VALOR"},
              {"TIP_PERIODOFINAL1", "VALOR"},
              {"TIP_PERIODOINICIAL2", "VALOR"},
              {"TIP_PERIODOFINAL2", "VALOR"},
              {"TIP_PERIODOINICIAL3", "VALOR"},
              {"TIP_PERIODOFINAL3", "VALOR"},
              {"TIP_PERIODOINICIAL4", "VALOR"},
              {"TIP_PERIODOFINAL4", "VALOR"},
              {"TIP_DIAFECHAMENTO", "VARCHAR(7)"},
          },
      .primaryKey = {"TIP_EMPRESA", "TIP_CODIGO"},
      .indices =
          {
              {.name = "TIPOOPCARTAOA", .columns = {"TIP_EMPRESA", "TIP_NOME"}},
              {.name = "TIPOOPCARTAOB", .columns = {"TIP_BANCO", "TIP_CONTA", "TIP_NOME"}},
          },
  };
  return t;
}

// Operation types per company with their default tax treatment. TES_CFOPDENTROUF and
// TES_CFOPFORAUF keep separate codes for operations inside and outside the state, as
// TES_PORICMSDUF and TES_PORICMSFUF do for the rate, where an EXCECAOFISCAL row has a single
// EXF_CFOP. TES_TESDEVOLUCAO has the type of TES_ID and may be null, so a type can exist without
// one.
const TableDef& tTipoes() {
  // The repair is tied to tables that existed before, because a newly created TIPOES gets
  // TES_INDPRES as VARCHAR(50) straight from the column list. It is placed after the columns, so
  // that TES_INDPRES can be relied on to be there when tipoesIndPres runs; an earlier place would
  // lose that. If the width of TES_INDPRES changes here, check tipoesIndPres and EXF_INDPRES,
  // which has the same type. Designated initializers must follow the member order of TableDef, so
  // .repairs has to stay after .indices.
  static const TableDef t{
      .name = "TIPOES",
      .columns =
          {
              {"TES_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TES_ID", "INTEGER NOT NULL"},
              {"TES_DESCRICAO", "VARCHAR(100)"},
              {"TES_TIPO", "VARCHAR(1)"},
              {"TES_TESDEVOLUCAO", "INTEGER"},
              {"TES_NEGOCIACAOPADRAO", "VARCHAR(20)"},
              {"TES_CST", "VARCHAR(2)"},
              {"TES_CSOSN", "VARCHAR(3)"},
              {"TES_CFOPDENTROUF", "VARCHAR(4)"},
              {"TES_CFOPFORAUF", "VARCHAR(4)"},
              {"TES_PORICMSDUF", "VALOR"},
              {"TES_PORICMSFUF", "VALOR"},
              {"TES_PORIPI", "VALOR"},
              {"TES_PORISS", "VALOR"},
              {"TES_PORREDBCICMS", "VALOR"},
              {"TES_PORIVAST", "VALOR"},
              {"TES_PORICMSST", "VALOR"},
              {"TES_PORREDBCICMSST", "VALOR"},
              {"TES_PORDEDUCAOICMSST", "VALOR"},
              {"TES_DEPTOFIS", "VARCHAR(2)"},
              {"TES_PORDESCSUFRAMA", "VALOR"},
              {"TES_PORICMSFRETE", "VALOR"},
              {"TES_MODDETBCICMS", "INTEGER"},
              {"TES_MODDETBCICMSST", "INTEGER"},
              {"TES_CSTIPIENTRADA", "INTEGER"},
              {"TES_CSTIPISAIDA", "INTEGER"},
              {"TES_CSTPISENTRADA", "INTEGER"},
              {"TES_PORPISENTRADA", "VALOR"},
              {"TES_VLRPISENTRADA", "VALOR"},
              {"TES_CSTPISSAIDA", "INTEGER"},
              {"TES_PORPISSAIDA", "VALOR"},
              {"TES_VLRPISSAIDA", "VALOR"},
              {"TES_CSTCOFINSENTRADA", "INTEGER"},
              {"TES_PORCOFINSENTRADA", "VALOR"},
              {"TES_VLRCOFINSENTRADA", "VALOR"},
              {"TES_CSTCOFINSSAIDA", "INTEGER"},
              {"TES_PORCOFINSSAIDA", "VALOR"},
              {"TES_VLRCOFINSSAIDA", "VALOR"},
              {"TES_DEPTOFISREDUZIDO", "BOLEANO"},
              {"TES_DESTACAICMS", "BOLEANO"},
              {"TES_DESTACAICMSST", "BOLEANO"},
              {"TES_DESTACAIPI", "BOLEANO"},
              {"TES_HABILITAIMPOSTOTES", "BOLEANO"},
              {"TES_DESCSUFRAMAICMS", "BOLEANO"},
              {"TES_DESCSUFRAMAICMSST", "BOLEANO"},
              {"TES_DESCSUFRAMAIPI", "BOLEANO"},
              {"TES_DESCSUFRAMAPIS", "BOLEANO"},
              {"TES_DESCSUFRAMACOFINS", "BOLEANO"},
              {"TES_INDPRES", "VARCHAR(50)"},
              {"TES_SOMAIPIBCICMS", "BOLEANO"},
              {"TES_IPICENQ", "INTEGER"},
          },
      .primaryKey = {"TES_EMPRESA", "TES_ID"},
      .indices =
          {
              {.name = "TIPOESA", .columns = {"TES_EMPRESA", "TES_DESCRICAO"}},
          },
      .repairs =
          {
              {.name = "TIPOES presence indicator width",
               .place = RepairPlace::AfterColumns,
               .run = &tipoesIndPres,
               .onlyWhenTableExisted = true},
          },
  };
  // The definition stores the address of tipoesIndPres and does not call it, so fetching the
  // TableDef has no effect on a database. The work happens when the code that applies the
  // definition reaches the repair.
  return t;
}

// Rates per destination state for an operation type. The key takes the company and TIPOES number
// and adds the state, so operation type 5 can have one row for "SP" and another for "RJ", but not
// two for "SP". An EXCECAOFISCAL row keeps the same three rates, EXF_PFCPUFDEST, EXF_PICMSUFDEST
// and EXF_PICMSINTER, directly among its own columns.
const TableDef& tTipoesicmsufdestino() {
  // Among the tables here, this one alone sets .existing, to ExistingColumns::Redeclared, and the
  // repair goes with it: redeclaredKeyColumns is placed before the block so that the key is dealt
  // with ahead of any retyping of columns. Moving it to a later place, or dropping it while
  // keeping Redeclared, would break that order. A table created from scratch already has the
  // declared types and skips the repair.
  static const TableDef t{
      .name = "TIPOESICMSUFDESTINO",
      .columns =
          {
              {"TESD_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TESD_TIPOES", "INTEGER NOT NULL"},
              {"TESD_UF", "VARCHAR(2) NOT NULL"},
              {"TESD_PFCPUFDEST", "VALOR"},
              {"TESD_PICMSUFDEST", "VALOR"},
              {"TESD_PICMSINTER", "VALOR"},
          },
      .primaryKey = {"TESD_EMPRESA", "TESD_TIPOES", "TESD_UF"},
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "TIPOESICMSUFDESTINO key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
          },
  };
  // As the three key columns are the ones touched by the repair, a change to their types or to the
  // key itself should be checked against redeclaredKeyColumns and not made in this list alone.
  return t;
}

}  // namespace vd::schema::reg
