// Pumps, seals, closings and totalizer readings of a fuel station.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes fuel station tables as constant data that schema code can read to create or update
// them. Each function builds its definition once, on the first call, and returns a reference to
// that same object afterwards, so callers share it and must not expect a fresh copy. Primary keys
// start with the _EMPRESA column. Two tables also carry a repair, a function pointer marked to run
// before the block, for databases whose existing table differs from the definition.
const TableDef& tBombas() {
  static const TableDef t{
      .name = "BOMBAS",
      .columns =
          {
              {"BOM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"BOM_CODIGO", "VARCHAR(2) NOT NULL"},
              {"BOM_DESCRICAO", "VARCHAR(30)"},
              {"BOM_NUMEROSERIE", "VARCHAR(50)"},
              {"BOM_NOMEFABRICANTE", "VARCHAR(60)"},
              {"BOM_MODELO", "VARCHAR(50)"},
              {"BOM_TIPOMEDICAO", "VARCHAR(1)"},
          },
      .primaryKey = {"BOM_EMPRESA", "BOM_CODIGO"},
  };
  return t;
}

// LBO_SEQ is part of the key so that one pump can hold several rows: EMPRESA 01 and BOMBA 02 may
// appear with SEQ 1 and again with SEQ 2.
const TableDef& tLacrebomba() {
  static const TableDef t{
      .name = "LACREBOMBA",
      .columns =
          {
              {"LBO_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LBO_BOMBA", "VARCHAR(2) NOT NULL"},
              {"LBO_SEQ", "INTEGER NOT NULL"},
              {"LBO_NUMEROLACRE", "VARCHAR(20)"},
              {"LBO_DATA", "DATE"},
          },
      .primaryKey = {"LBO_EMPRESA", "LBO_BOMBA", "LBO_SEQ"},
  };
  return t;
}

// The index holds the same four columns as the primary key but puts FBOM_BICO before FBOM_CAIXA. A
// search by EMPRESA, DATA and BICO without a CAIXA can match three leading columns here, against
// two in the key.
const TableDef& tFechabom() {
  static const TableDef t{
      .name = "FECHABOM",
      .columns =
          {
              {"FBOM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FBOM_DATA", "DATE NOT NULL"},
              {"FBOM_CAIXA", "VARCHAR(3) NOT NULL"},
              {"FBOM_BICO", "INTEGER NOT NULL"},
              {"FBOM_LEITURAI", "VALOR"},
              {"FBOM_LEITURAF", "VALOR"},
              {"FBOM_VENDIDO", "VALOR"},
              {"FBOM_AFERIDO", "VALOR"},
              {"FBOM_LEITURAIVALOR", "VALOR"},
              {"FBOM_LEITURAFVALOR", "VALOR"},
              {"FBOM_LEITURAREAL", "VALOR"},
              {"FBOM_DIFERENCA", "VALOR"},
              {"FBOM_EDITOUREG", "BOLEANO"},
          },
      .primaryKey = {"FBOM_EMPRESA", "FBOM_DATA", "FBOM_CAIXA", "FBOM_BICO"},
      .indices =
          {
              {.name = "FECHABOMA", .columns = {"FBOM_EMPRESA", "FBOM_DATA", "FBOM_BICO", "FBOM_CAIXA"}},
          },
  };
  return t;
}

// The rebuild does not set onlyWhenTableExisted, unlike the repair of ENCERRANTES, so the member's
// default decides whether it also runs for a new table.
const TableDef& tFechacombus() {
  static const TableDef t{
      .name = "FECHACOMBUS",
      .columns =
          {
              {"FCOM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FCOM_DATA", "DATE NOT NULL"},
              {"FCOM_CAIXA", "VARCHAR(3) NOT NULL"},
              {"FCOM_COMBUS", "VARCHAR(1) NOT NULL"},
              {"FCOM_VENDIDO", "VALOR"},
              {"FCOM_LEITURA", "VALOR"},
              {"FCOM_DIFERENCA", "VALOR"},
          },
      .primaryKey = {"FCOM_EMPRESA", "FCOM_DATA", "FCOM_CAIXA", "FCOM_COMBUS"},
      .repairs =
          {
              {.name = "FECHACOMBUS layout", .place = RepairPlace::BeforeBlock, .run = &fechacombusRebuild},
          },
  };
  return t;
}

// Existing columns are declared again here, and three of them form the key, so the key repair has
// to come before the retype. A table just created already has the declared types, hence
// onlyWhenTableExisted.
const TableDef& tEncerrantes() {
  static const TableDef t{
      .name = "ENCERRANTES",
      .columns =
          {
              {"ENC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENC_DATA", "DATE NOT NULL"},
              {"ENC_BICO", "VARCHAR(3) NOT NULL"},
              {"ENC_BOMBA", "VARCHAR(2)"},
              {"ENC_INICIAL", "VARCHAR(8)"},
              {"ENC_FINAL", "VARCHAR(8)"},
              {"ENC_ABASTECIDO", "BOLEANO"},
          },
      .primaryKey = {"ENC_EMPRESA", "ENC_DATA", "ENC_BICO"},
      .indices =
          {
              {.name = "ENCERRANTESA", .columns = {"ENC_EMPRESA", "ENC_BICO", "ENC_BOMBA", "ENC_DATA"}},
          },
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "ENCERRANTES key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
