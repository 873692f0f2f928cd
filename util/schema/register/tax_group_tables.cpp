// CFOP relation and tax groups.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes three Firebird tables used for tax classification: pairs of outgoing and incoming CFOP
// codes, tax groups of persons, and tax groups of products. Person groups are shared by the
// companies, while product groups are numbered per company. Each function returns a reference to a
// constant built on its first call.
const TableDef& tRelacaocfopentsai() {
  // The two indexes hold the same columns in opposite order because the relation is looked up both
  // ways: from an outgoing code to its incoming ones through the first, and back through the
  // second. Neither can replace the other, as an index narrows a search from its leading column.
  // REL_ID is the key, so the same pair may appear again under another number, for example with a
  // different REL_APLICACAO.
  static const TableDef t{
      .name = "RELACAOCFOPENTSAI",
      .columns =
          {
              {"REL_ID", "INTEGER NOT NULL"},
              {"REL_CFOPSAIDA", "VARCHAR(4)"},
              {"REL_CFOPENTRADA", "VARCHAR(4)"},
              {"REL_APLICACAO", "VARCHAR(250)"},
          },
      .primaryKey = {"REL_ID"},
      .indices =
          {
              {.name = "RELACAOCFOPENTSAIA", .columns = {"REL_CFOPSAIDA", "REL_CFOPENTRADA"}},
              {.name = "RELACAOCFOPENTSAIB", .columns = {"REL_CFOPENTRADA", "REL_CFOPSAIDA"}},
          },
  };
  return t;
}

// GTPS_ID is unique by itself, so FOR_IDGRUPOTRIBPESSOA in FORNECE can name a group without a
// company.
const TableDef& tGrupotribpessoa() {
  // GTPS_MENSAGEMADICIONALNFE is given two types, VARCHAR(50) and VARCHAR(250), where the other
  // columns have one. They fill different members of the column definition, so keep their order
  // and look up the third member in tabledef.h before changing either width.
  static const TableDef t{
      .name = "GRUPOTRIBPESSOA",
      .columns =
          {
              {"GTPS_ID", "INTEGER NOT NULL"},
              {"GTPS_DESCRICAO", "VARCHAR(50)"},
              {"GTPS_MENSAGEMADICIONALNFE", "VARCHAR(50)", "VARCHAR(250)"},
          },
      .primaryKey = {"GTPS_ID"},
      .indices =
          {
              {.name = "GRUPOTRIBPESSOAA", .columns = {"GTPS_DESCRICAO"}},
          },
  };
  return t;
}

// A product group number has meaning only together with its company: (“01”, 1) and (“02”, 1) are
// separate groups. EXCECAOFISCAL therefore repeats both columns at the start of its key.
const TableDef& tGrupotribproduto() {
  // GRUPOTRIBPRODUTOA leads with the company like the key does, so a company's groups can be
  // listed by description without reading those of the others.
  static const TableDef t{
      .name = "GRUPOTRIBPRODUTO",
      .columns =
          {
              {"GTPT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"GTPT_ID", "INTEGER NOT NULL"},
              {"GTPT_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"GTPT_EMPRESA", "GTPT_ID"},
      .indices =
          {
              {.name = "GRUPOTRIBPRODUTOA", .columns = {"GTPT_EMPRESA", "GTPT_DESCRICAO"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
