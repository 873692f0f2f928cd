// Scales, pharmacy, veterinary and other small registers.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes, as constant data, a group of small registers: scales and their items, doctors,
// vehicle-style make and model lists, pharmacy price lists, and animals with their follow-up
// records. Each function builds one description on its first call and returns the same object
// afterwards, independent of the others. Larger records point to the small lists by code, for
// example an animal to its species, breed and coat. Those links are by value only, since no
// foreign key is listed, so code widths must agree on both sides and deletions do not cascade.
const TableDef& tBfilizo() {
  static const TableDef t{
      .name = "BFILIZO",
      .columns =
          {
              {"BFIL_BALANCA", "VARCHAR(6) NOT NULL"},
              {"BFIL_SETOR", "VARCHAR(12)"},
              {"BFIL_ETIQ", "VARCHAR(2)"},
          },
      .primaryKey = {"BFIL_BALANCA"},
      .indices =
          {
              {.name = "BFILIZOA", .columns = {"BFIL_SETOR"}},
          },
  };
  return t;
}

// PFIL_CODIGO alone is the key, so a code has one row and therefore one sector. PFIL_SETOR has the
// same width as BFIL_SETOR, which allows a match by value; only the BFILIZO side has an index on
// the sector.
const TableDef& tPfilizo() {
  static const TableDef t{
      .name = "PFILIZO",
      .columns =
          {
              {"PFIL_CODIGO", "VARCHAR(7) NOT NULL"},
              {"PFIL_TIPO", "VARCHAR(1)"},
              {"PFIL_INDICE", "VALOR"},
              {"PFIL_VALIDADE", "VALOR"},
              {"PFIL_TECLA", "VALOR"},
              {"PFIL_DESCRICAO", "VARCHAR(50)"},
              {"PFIL_SETOR", "VARCHAR(12)"},
              {"PFIL_DIAMES", "VARCHAR(1)"},
          },
      .primaryKey = {"PFIL_CODIGO"},
      .indices =
          {
              {.name = "PFILIZOA", .columns = {"PFIL_INDICE"}},
              {.name = "PFILIZOB", .columns = {"PFIL_TECLA"}},
              {.name = "PFILIZOC", .columns = {"PFIL_DESCRICAO"}},
          },
  };
  return t;
}

// Only MED_CODIGO identifies a doctor. MEDICOB narrows a search by registration number alone, so a
// lookup that must tell 12345 of one state's council from 12345 of another has to compare
// MED_CONSELHOREGIONAL and MED_UFCONSELHOREGIONAL as well.
const TableDef& tMedico() {
  static const TableDef t{
      .name = "MEDICO",
      .columns =
          {
              {"MED_CODIGO", "VARCHAR(6) NOT NULL"},
              {"MED_NOME", "VARCHAR(50)"},
              {"MED_NUMEROREGISTRO", "VARCHAR(30)"},
              {"MED_CONSELHOREGIONAL", "VARCHAR(10)"},
              {"MED_UFCONSELHOREGIONAL", "VARCHAR(2)"},
              {"MED_TELEFONE", "VARCHAR(11)"},
              {"MED_OBSERVACAO", "VARCHAR(255)"},
          },
      .primaryKey = {"MED_CODIGO"},
      .indices =
          {
              {.name = "MEDICOA", .columns = {"MED_NOME"}},
              {.name = "MEDICOB", .columns = {"MED_NUMEROREGISTRO"}},
          },
  };
  return t;
}

// The code is text, here and in the other small lists, so 1 and 0001 are different keys and 10
// sorts before 9. Writers must keep to one padding. The description may be null, so a row can
// consist of its code alone.
const TableDef& tAmbientes() {
  static const TableDef t{
      .name = "AMBIENTES",
      .columns =
          {
              {"AMB_CODIGO", "VARCHAR(4) NOT NULL"},
              {"AMB_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"AMB_CODIGO"},
      .indices =
          {
              {.name = "AMBIENTESA", .columns = {"AMB_DESCRICAO"}},
          },
  };
  return t;
}

// MAV_CODIGO has the width of MOV_MARCA in MODELOV, which holds it as the first part of its key;
// change both together.
const TableDef& tMarcav() {
  static const TableDef t{
      .name = "MARCAV",
      .columns =
          {
              {"MAV_CODIGO", "VARCHAR(4) NOT NULL"},
              {"MAV_DESCRICAO", "VARCHAR(30)"},
          },
      .primaryKey = {"MAV_CODIGO"},
      .indices =
          {
              {.name = "MARCAVA", .columns = {"MAV_DESCRICAO"}},
          },
  };
  return t;
}

// Model codes count within a make: make 0001 with model 000010 and make 0002 with model 000010 are
// two rows, so a model code is not enough to find one. MODELOVA starts with the make as well,
// which gives the models of one make in order of description.
const TableDef& tModelov() {
  static const TableDef t{
      .name = "MODELOV",
      .columns =
          {
              {"MOV_MARCA", "VARCHAR(4) NOT NULL"},
              {"MOV_CODIGO", "VARCHAR(6) NOT NULL"},
              {"MOV_DESCRICAO", "VARCHAR(60)"},
          },
      .primaryKey = {"MOV_MARCA", "MOV_CODIGO"},
      .indices =
          {
              {.name = "MODELOVA", .columns = {"MOV_MARCA", "MOV_DESCRICAO"}},
          },
  };
  return t;
}

// The company is part of the key, so each company keeps its own copy of the list and its own
// prices. ABCFARMAB is needed beside ABCFARMAA because the latter has the laboratory before the
// description and cannot narrow by description when the laboratory is unknown. ABC_CODIGOBARRA is
// in no index, so a search by bar code gets no help beyond the company.
const TableDef& tAbcfarma() {
  static const TableDef t{
      .name = "ABCFARMA",
      .columns =
          {
              {"ABC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ABC_CODIGO", "VARCHAR(9) NOT NULL"},
              {"ABC_CTR", "VARCHAR(1)"},
              {"ABC_CODLAB", "VARCHAR(6)"},
              {"ABC_LABORATORIO", "VARCHAR(30)"},
              {"ABC_DESCRICAO", "VARCHAR(45)"},
              {"ABC_APRESENTACAO", "VARCHAR(45)"},
              {"ABC_VALORCOMPRA", "VALOR"},
              {"ABC_VALORVENDA", "VALOR"},
              {"ABC_CODIGOBARRA", "VARCHAR(13)"},
              {"ABC_GENERICO", "VARCHAR(3)"},
              {"ABC_NEGPOS", "VARCHAR(1)"},
              {"ABC_PRINCIPIO", "VARCHAR(130)"},
              {"ABC_REGIMS", "VARCHAR(13)"},
          },
      .primaryKey = {"ABC_EMPRESA", "ABC_CODIGO"},
      .indices =
          {
              {.name = "ABCFARMAA", .columns = {"ABC_EMPRESA", "ABC_LABORATORIO", "ABC_DESCRICAO"}},
              {.name = "ABCFARMAB", .columns = {"ABC_EMPRESA", "ABC_DESCRICAO"}},
          },
  };
  return t;
}

// Repeats ABCFARMA column by column, with the same order, types and widths under the prefix ABCN_.
// Keep the two definitions in step: if a column is widened in only one of them, a long value can
// fit one table and be rejected by the other.
const TableDef& tAbcfarmanovos() {
  static const TableDef t{
      .name = "ABCFARMANOVOS",
      .columns =
          {
              {"ABCN_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ABCN_CODIGO", "VARCHAR(9) NOT NULL"},
              {"ABCN_CTR", "VARCHAR(1)"},
              {"ABCN_CODLAB", "VARCHAR(6)"},
              {"ABCN_LABORATORIO", "VARCHAR(30)"},
              {"ABCN_DESCRICAO", "VARCHAR(45)"},
              {"ABCN_APRESENTACAO", "VARCHAR(45)"},
              {"ABCN_VALORCOMPRA", "VALOR"},
              {"ABCN_VALORVENDA", "VALOR"},
              {"ABCN_CODIGOBARRA", "VARCHAR(13)"},
              {"ABCN_GENERICO", "VARCHAR(3)"},
              {"ABCN_NEGPOS", "VARCHAR(1)"},
              {"ABCN_PRINCIPIO", "VARCHAR(130)"},
              {"ABCN_REGIMS", "VARCHAR(13)"},
          },
      .primaryKey = {"ABCN_EMPRESA", "ABCN_CODIGO"},
      .indices =
          {
              {.name = "ABCFARMANOVOSA", .columns = {"ABCN_EMPRESA", "ABCN_LABORATORIO", "ABCN_DESCRICAO"}},
              {.name = "ABCFARMANOVOSB", .columns = {"ABCN_EMPRESA", "ABCN_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tEspecie() {
  static const TableDef t{
      .name = "ESPECIE",
      .columns =
          {
              {"ESP_CODIGO", "VARCHAR(3) NOT NULL"},
              {"ESP_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"ESP_CODIGO"},
      .indices =
          {
              {.name = "ESPECIEA", .columns = {"ESP_DESCRICAO"}},
          },
  };
  return t;
}

// A breed code is unique only within its species, so breed 001 can exist under species 001 and
// again under 002. RACAB exists because the key starts with the species and cannot serve a search
// by breed code alone; such a search may return several rows.
const TableDef& tRaca() {
  static const TableDef t{
      .name = "RACA",
      .columns =
          {
              {"RAC_ESPECIE", "VARCHAR(3) NOT NULL"},
              {"RAC_CODIGO", "VARCHAR(3) NOT NULL"},
              {"RAC_DESCRICAO", "VARCHAR(50)"},
              {"RAC_PORTE", "VARCHAR(20)"},
          },
      .primaryKey = {"RAC_ESPECIE", "RAC_CODIGO"},
      .indices =
          {
              {.name = "RACAA", .columns = {"RAC_DESCRICAO"}},
              {.name = "RACAB", .columns = {"RAC_CODIGO"}},
          },
  };
  return t;
}

const TableDef& tPelagem() {
  static const TableDef t{
      .name = "PELAGEM",
      .columns =
          {
              {"PEL_CODIGO", "VARCHAR(4) NOT NULL"},
              {"PEL_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"PEL_CODIGO"},
      .indices =
          {
              {.name = "PELAGEMA", .columns = {"PEL_DESCRICAO"}},
          },
  };
  return t;
}

// An animal is identified by client and code together, so clients 000001 and 000002 can both have
// an animal 000001. ANIMALA finds rows by the code alone, and its result has to be narrowed by
// client. ANI_RACA needs ANI_ESPECIE beside it to name one row of RACA, as both are in the key
// there.
const TableDef& tAnimal() {
  static const TableDef t{
      .name = "ANIMAL",
      .columns =
          {
              {"ANI_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"ANI_CODIGO", "VARCHAR(6) NOT NULL"},
              {"ANI_ESPECIE", "VARCHAR(3)"},
              {"ANI_RACA", "VARCHAR(3)"},
              {"ANI_PELAGEM", "VARCHAR(4)"},
              {"ANI_NOME", "VARCHAR(50)"},
              {"ANI_DATANASC", "DATE"},
              {"ANI_SEXO", "VARCHAR(5)"},
              {"ANI_SINAIS", "VARCHAR(100)"},
              {"ANI_OBSERVACAO", "VARCHAR(100)"},
              {"ANI_PORTE", "VARCHAR(15)"},
              {"ANI_PEDIGRE", "VARCHAR(3)"},
              {"ANI_DATAOBTO", "DATE"},
              {"ANI_CAMINHOFOTO", "VARCHAR(250)"},
          },
      .primaryKey = {"ANI_CLIENTE", "ANI_CODIGO"},
      .indices =
          {
              {.name = "ANIMALA", .columns = {"ANI_CODIGO"}},
              {.name = "ANIMALB", .columns = {"ANI_CLIENTE", "ANI_NOME"}},
          },
  };
  return t;
}

// MOT_CODIGO is as wide as ACOI_MOTIVO in ACOMPANHAMENTOI, which can hold it; neither should be
// widened alone.
const TableDef& tMotivoconsulta() {
  static const TableDef t{
      .name = "MOTIVOCONSULTA",
      .columns =
          {
              {"MOT_CODIGO", "VARCHAR(3) NOT NULL"},
              {"MOT_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"MOT_CODIGO"},
      .indices =
          {
              {.name = "MOTIVOCONSULTAA", .columns = {"MOT_DESCRICAO"}},
          },
  };
  return t;
}

// This is the head of a follow-up, and its lines are in ACOMPANHAMENTOI under the same company and
// code. ACOMPANHAMENTOA covers company and animal but not client; since animal codes repeat
// between clients, a query for one animal must also compare ACO_CLIENTE.
const TableDef& tAcompanhamento() {
  static const TableDef t{
      .name = "ACOMPANHAMENTO",
      .columns =
          {
              {"ACO_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ACO_CODIGO", "VARCHAR(6) NOT NULL"},
              {"ACO_CLIENTE", "VARCHAR(6)"},
              {"ACO_ANIMAL", "VARCHAR(6)"},
              {"ACO_OBSERVACAO", "VARCHAR(250)"},
          },
      .primaryKey = {"ACO_EMPRESA", "ACO_CODIGO"},
      .indices =
          {
              {.name = "ACOMPANHAMENTOA", .columns = {"ACO_EMPRESA", "ACO_ANIMAL"}},
              {.name = "ACOMPANHAMENTOB", .columns = {"ACO_EMPRESA", "ACO_CLIENTE"}},
          },
  };
  return t;
}

// ACOI_SEQUENCIA numbers the lines under one head, so the key finds the lines of a known
// follow-up. Client and animal are stored again here so that the index can also give the history
// of one animal across follow-ups, by date and then sequence, without reading the head. Code that
// changes either value in the head must change it in the lines too.
const TableDef& tAcompanhamentoi() {
  static const TableDef t{
      .name = "ACOMPANHAMENTOI",
      .columns =
          {
              {"ACOI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ACOI_CODIGO", "VARCHAR(6) NOT NULL"},
              {"ACOI_SEQUENCIA", "INTEGER NOT NULL"},
              {"ACOI_CLIENTE", "VARCHAR(6)"},
              {"ACOI_ANIMAL", "VARCHAR(6)"},
              {"ACOI_DATA", "DATE"},
              {"ACOI_MOTIVO", "VARCHAR(3)"},
              {"ACOI_DESCRICAO", "VARCHAR(100)"},
              {"ACOI_PESO", "VALOR"},
              {"ACOI_DOSE", "VARCHAR(50)"},
              {"ACOI_DATARETORNO", "DATE"},
              {"ACOI_STATUS", "VARCHAR(20)"},
          },
      .primaryKey = {"ACOI_EMPRESA", "ACOI_CODIGO", "ACOI_SEQUENCIA"},
      .indices =
          {
              {.name = "ACOMPANHAMENTOIA",
               .columns = {"ACOI_EMPRESA", "ACOI_CLIENTE", "ACOI_ANIMAL", "ACOI_DATA", "ACOI_SEQUENCIA"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
