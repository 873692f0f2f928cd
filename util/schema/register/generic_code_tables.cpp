// Generic code lists.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Defines the two tables behind the generic code lists: TABGENERICA holds one row per list,
// TABGENERICAI the items, tied to their list by TGI_IDTABGENERICA. Each function builds its
// definition on the first call and hands out the same constant object afterwards, so the seed
// functions run then and not at program start.
const TableDef& tTabgenerica() {
  static const TableDef t{
      .name = "TABGENERICA",
      .columns =
          {
              {"TG_ID", "INTEGER NOT NULL"},
              {"TG_DESCRICAO", "VARCHAR(200)"},
          },
      .primaryKey = {"TG_ID"},
      .indices =
          {
              {.name = "TABGENERICAA", .columns = {"TG_DESCRICAO"}},
          },
      .seeds = {tabGenericaSeed()},
  };
  return t;
}

const TableDef& tTabgenericai() {
  // An item number need be unique only within its list: the key allows item 1 in list 5 and item 1
  // in list 6. TGI_DESCRICAO is part of index TABGENERICAIA, so its width counts toward Firebird's
  // limit on index keys.
  static const TableDef t{
      .name = "TABGENERICAI",
      .columns =
          {
              {"TGI_IDTABGENERICA", "INTEGER NOT NULL"},
              {"TGI_ID", "INTEGER NOT NULL"},
              {"TGI_CODIGO", "INTEGER"},
              {"TGI_DESCRICAO", "VARCHAR(800)"},
          },
      .primaryKey = {"TGI_IDTABGENERICA", "TGI_ID"},
      .indices =
          {
              {.name = "TABGENERICAIA", .columns = {"TGI_IDTABGENERICA", "TGI_DESCRICAO"}},
              {.name = "TABGENERICAIB", .columns = {"TGI_IDTABGENERICA", "TGI_CODIGO"}},
          },
      .repairs =
          {
              {.name = "TABGENERICAI description width",
               .place = RepairPlace::AfterColumns,
               .run = &tabGenericaiDescricaoWidth,
               .onlyWhenTableExisted = true},
              {.name = "generic list 11", .place = RepairPlace::AfterSeeds, .run = &genericList11},
          },
      .seeds = tabGenericaiSeeds(),
  };
  return t;
}

}  // namespace vd::schema::reg
