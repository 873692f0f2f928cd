// States, tax rates, invoice layout and fiscal printer models.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes, as constant data, the invoice layout, the states, the tax rates and the fiscal
// printer models. Each function builds its description once and returns the same object on later
// calls. States and printer models also carry seed rows, and the states have repair steps whose
// place relative to columns and seeds matters. In CONFIGNF the description is part of the key, so
// one field code may appear with several descriptions.
const TableDef& tConfignf() {
  static const TableDef t{
      .name = "CONFIGNF",
      .columns =
          {
              {"CAMPO", "CHAR(3) NOT NULL"},
              {"DESCRICAO", "VARCHAR(30) NOT NULL"},
              {"FONTE", "VARCHAR(20)"},
              {"TAMANHO", "VALOR"},
              {"ESQUERDA", "VALOR"},
              {"TOPO", "VALOR"},
              {"ALTURA", "VALOR"},
              {"LARGURA", "VALOR"},
              {"TIPO", "CHAR(1)"},
          },
      .primaryKey = {"CAMPO", "DESCRICAO"},
  };
  return t;
}

// The width repair waits until the columns are complete and is skipped for a new table, which is
// created with the current width. The ICMS switch runs after the seeds because a new table has no
// states before them; it has no such restriction, so it serves new and existing tables alike.
const TableDef& tEstados() {
  static const TableDef t{
      .name = "ESTADOS",
      .columns =
          {
              {"EST_SIGLA", "VARCHAR(2) NOT NULL"},
              {"EST_DESCRICAO", "VARCHAR(30)"},
              {"EST_ICMS", "VALOR"},
              {"EST_CODUFIBGE", "VARCHAR(2)"},
              {"EST_IVAST", "VALOR"},
              {"EST_ICMSSUBTRIB", "VALOR"},
              {"EST_ACEITARBC", "VARCHAR(3)"},
              {"EST_REDBASECALCULO", "VALOR"},
              {"EST_VERSAONFE", "VARCHAR(4)"},
              {"EST_FRETE", "VALOR"},
              {"EST_REGIAO", "VARCHAR(20)"},
              {"EST_SITTRIB", "VARCHAR(4)"},
              {"EST_HABILITAICMS", "VARCHAR(5)"},
              {"EST_FORNECEDORST", "VARCHAR(6)"},
              {"EST_DIAVENCTO", "INTEGER"},
              {"EST_PARAMDATA", "VARCHAR(30)"},
              {"EST_AGRUPALANCTOST", "VARCHAR(3)"},
          },
      .primaryKey = {"EST_SIGLA"},
      .indices =
          {
              {.name = "ESTADOSA", .columns = {"EST_CODUFIBGE"}},
              {.name = "ESTADOSB", .columns = {"EST_REGIAO"}},
              {.name = "ESTADOSC", .columns = {"EST_REGIAO", "EST_SIGLA"}},
          },
      .repairs =
          {
              {.name = "ESTADOS tax situation width",
               .place = RepairPlace::AfterColumns,
               .run = &estadosSittribWidth,
               .onlyWhenTableExisted = true},
              {.name = "ESTADOS ICMS switch", .place = RepairPlace::AfterSeeds, .run = &estadosHabilitaIcms},
          },
      .seeds = {estadosSeed()},
  };
  return t;
}

// No seed is listed, so this definition supplies no rates.
const TableDef& tAliquotas() {
  static const TableDef t{
      .name = "ALIQUOTAS",
      .columns =
          {
              {"ALI_CODIGO", "VARCHAR(5) NOT NULL"},
              {"ALI_DESCRICAO", "VARCHAR(20)"},
              {"ALI_VALOR", "VALOR"},
          },
      .primaryKey = {"ALI_CODIGO"},
  };
  return t;
}

// The seed is noted in seeds.h as rewriting the table, so a model that must last belongs in
// codecfSeed() and not only in a database. The seed is built once, with the description.
const TableDef& tCodecf() {
  static const TableDef t{
      .name = "CODECF",
      .columns =
          {
              {"CECF_IDENTIFICACAO", "VARCHAR(6) NOT NULL"},
              {"CECF_MARCA", "VARCHAR(30)"},
              {"CECF_MODELO", "VARCHAR(30)"},
              {"CECF_VERSAOSB", "VARCHAR(30)"},
          },
      .primaryKey = {"CECF_IDENTIFICACAO"},
      .indices =
          {
              {.name = "CODECFA", .columns = {"CECF_MODELO"}},
              {.name = "CODECFB", .columns = {"CECF_MARCA"}},
          },
      .seeds = {codecfSeed()},
  };
  return t;
}

}  // namespace vd::schema::reg
