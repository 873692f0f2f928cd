// Cities and countries.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// The key joins name and zone, so one CID_DESCRICAO may appear in two zones. CIDADEA holds the
// same pair reversed, because the key's index cannot serve a search by CID_ZONA alone.
const TableDef& tCidade() {
  static const TableDef t{
      .name = "CIDADE",
      .columns =
          {
              {"CID_DESCRICAO", "VARCHAR(30) NOT NULL"},
              {"CID_ZONA", "VARCHAR(3) NOT NULL"},
              {"CID_REPRESENTANTE", "VARCHAR(4)"},
              {"CID_AJUDA", "VARCHAR(1)"},
              {"CID_CODMUNIBGE", "VARCHAR(7)"},
              {"CID_CODPAIS", "VARCHAR(5)"},
          },
      .primaryKey = {"CID_DESCRICAO", "CID_ZONA"},
      .indices =
          {
              {.name = "CIDADEA", .columns = {"CID_ZONA", "CID_DESCRICAO"}},
              {.name = "CIDADEB", .columns = {"CID_REPRESENTANTE", "CID_DESCRICAO"}},
              {.name = "CIDADEC", .columns = {"CID_ZONA", "CID_CODMUNIBGE"}},
          },
  };
  return t;
}

// PAS_CODIGO has the same VARCHAR(5) width as CID_CODPAIS in tCidade; change both together, as no
// foreign key ties them here. paisSeed() is called while the static is being built, so its result
// is stored once and shared by later calls.
const TableDef& tPais() {
  static const TableDef t{
      .name = "PAIS",
      .columns =
          {
              {"PAS_CODIGO", "VARCHAR(5) NOT NULL"},
              {"PAS_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"PAS_CODIGO"},
      .indices =
          {
              {.name = "PAISA", .columns = {"PAS_DESCRICAO"}},
          },
      .seeds = {paisSeed()},
  };
  return t;
}

}  // namespace vd::schema::reg
