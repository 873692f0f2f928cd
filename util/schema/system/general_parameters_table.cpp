// The general parameters table (its default rows live in general_parameter_rows.cpp).
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes the single table PARAMG for the schema code and hands it out as a one-element list.
// The definition combines a primary key on the code, a secondary index on the name and one repair
// placed after the indices, which runs seedGeneralParameters. Everything is built on the first
// call and reused afterwards.
const std::vector<const TableDef*>& generalParametersTable() {
  // PARAMG: general parameters.
  static const TableDef kPARAMG{
      .name = "PARAMG",
      .columns =
          {
              {"PARG_CODIGO", "VARCHAR(10) NOT NULL"},
              {"PARG_NOME", "VARCHAR(100)"},
              {"PARG_STATUS", "VARCHAR(20)"},
          },
      .primaryKey = {"PARG_CODIGO"},
      .indices =
          {
              {.name = "PARAMGA", .columns = {"PARG_NOME"}},
          },
      .repairs =
          {
              {.name = "PARAMG default rows", .place = RepairPlace::AfterIndices, .run = &seedGeneralParameters},
          },
  };

  // The list holds addresses rather than copies, which works because kPARAMG is static and
  // outlives the call.
  static const std::vector<const TableDef*> tables{
      &kPARAMG,
  };
  // Callers get a reference to the one shared list, so repeated calls return the same object and
  // nobody has to free it.
  return tables;
}

}  // namespace vd::schema
