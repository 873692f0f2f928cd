// Tax situations, price tables, fuels and small code tables.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Builds the SITTRIB definition once, on the first call, and hands out the same object afterwards;
// the other functions here follow this pattern. The designated initialisers must stay in the order
// in which TableDef declares its members, or the code does not compile. BOLEANO is not a built-in
// Firebird type, so a domain of that name has to exist before these columns are created. The
// widths repair has onlyWhenTableExisted set, because a table newly created from this list already
// has these widths.
const TableDef& tSittrib() {
  static const TableDef t{
      .name = "SITTRIB",
      .columns =
          {
              {"STRI_CODIGO", "VARCHAR(4) NOT NULL"},
              {"STRI_DESCRICAO", "VARCHAR(255)"},
              {"STRI_TRATASUBTRIB", "BOLEANO"},
              {"STRI_MENSAGEMNF", "VARCHAR(250)"},
              {"STRI_RATEIASUBTRIBNFENT", "BOLEANO"},
              {"STRI_DESABDEDUCAOICMS", "BOLEANO"},
          },
      .primaryKey = {"STRI_CODIGO"},
      .indices =
          {
              {.name = "SITTRIBA", .columns = {"STRI_DESCRICAO"}},
          },
      .repairs =
          {
              {.name = "SITTRIB widths",
               .place = RepairPlace::AfterColumns,
               .run = &sittribWidths,
               .onlyWhenTableExisted = true},
          },
      .seeds = {sittribSeed()},
  };
  // The reference stays valid until the program ends, since t is static. sittribSeed() is called
  // during that one initialisation, whereas sittribWidths is only stored as a pointer and does not
  // run here.
  return t;
}

// Only TDOC_TIPO is mandatory, so a row may lack a description or have TDOC_GERASINTEGRA null, and
// readers must allow for that. Repairs, indices and seeds are not set and keep the defaults of
// TableDef.
const TableDef& tTipodoc() {
  static const TableDef t{
      .name = "TIPODOC",
      .columns =
          {
              {"TDOC_TIPO", "VARCHAR(2) NOT NULL"},
              {"TDOC_DESCRICAO", "VARCHAR(20)"},
              {"TDOC_GERASINTEGRA", "BOLEANO"},
          },
      .primaryKey = {"TDOC_TIPO"},
  };
  return t;
}

// The description itself is the primary key, so renaming a price table changes its key, and rows
// elsewhere that hold the old text no longer match. PRE_ID is an ordinary nullable integer and
// nothing here makes it unique. The PERIODOINIC, PERIODOFINAL, CARENCIAMES and DIAVENCTO columns
// come in two sets, with suffixes 1 and 2; a change to one set usually needs the same change in
// the other.
const TableDef& tTprecos() {
  static const TableDef t{
      .name = "TPRECOS",
      .columns =
          {
              {"PRE_DESCRICAO", "VARCHAR(50) NOT NULL"},
              {"PRE_INDICE", "VALOR"},
              {"PRE_DESCONTO", "BOLEANO"},
              {"PRE_NROPARCELAS", "INTEGER"},
              {"PRE_PRIORIDADE", "INTEGER"},
              {"PRE_DESCREC", "VARCHAR(200)"},
              {"PRE_DATAFIXA", "BOLEANO"},
              {"PRE_DIASVENCTO", "INTEGER"},
              {"PRE_HABILITADIAFIXO", "BOLEANO"},
              {"PRE_DIAFIXO", "INTEGER"},
              {"PRE_HABILITAPARAM", "BOLEANO"},
              {"PRE_PERIODOINIC1", "INTEGER"},
              {"PRE_PERIODOFINAL1", "INTEGER"},
              {"PRE_CARENCIAMES1", "INTEGER"},
              {"PRE_DIAVENCTO1", "INTEGER"},
              {"PRE_PERIODOINIC2", "INTEGER"},
              {"PRE_PERIODOFINAL2", "INTEGER"},
              {"PRE_CARENCIAMES2", "INTEGER"},
              {"PRE_DIAVENCTO2", "INTEGER"},
              {"PRE_VENDABLOQUEADA", "BOLEANO"},
              {"PRE_NAOGERAVENCTONF", "BOLEANO"},
              {"PRE_BLOQUEIADESCONTO", "BOLEANO"},
              {"PRE_BLOQUEIAENTRADA", "BOLEANO"},
              {"PRE_PARCELAMINIMA", "VALOR"},
              {"PRE_GERASTPRIMEIRAPARCELA", "BOLEANO"},
              {"PRE_BLOQIMPDIVERGENCIA", "BOLEANO"},
              {"PRE_IDINTEGRACAOWEB", "INTEGER"},
              {"PRE_ID", "INTEGER"},
              {"PRE_COBRANCA", "VARCHAR(15)"},
          },
      .primaryKey = {"PRE_DESCRICAO"},
  };
  return t;
}

// Fuel codes are unique per company: code G may exist under company 01 and again under 02. The
// first repair is placed at BeforeBlock and leaves onlyWhenTableExisted at its default; the second
// is placed at AfterColumns and has it set. Both function pointers are shared with TANQUE, BICOS
// and AUXILI40, so a change to either function reaches all four tables.
const TableDef& tCombus() {
  static const TableDef t{
      .name = "COMBUS",
      .columns =
          {
              {"COMB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMB_CODIGO", "VARCHAR(1) NOT NULL"},
              {"COMB_DESCRICAO", "VARCHAR(20)"},
              {"COMB_PAGINALMC", "VALOR"},
              {"COMB_CAPACIDADEARMAZ", "VALOR"},
              {"COMB_CODIGOPRODUTOEFD", "VARCHAR(60)"},
          },
      .primaryKey = {"COMB_EMPRESA", "COMB_CODIGO"},
      .indices =
          {
              {.name = "COMBUSA", .columns = {"COMB_EMPRESA", "COMB_DESCRICAO"}},
          },
      .repairs =
          {
              {.name = "COMBUS company layout", .place = RepairPlace::BeforeBlock, .run = &companyLayoutRebuild},
              {.name = "COMBUS company of kept rows",
               .place = RepairPlace::AfterColumns,
               .run = &companyOfKeptRows,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

// The fuel is part of the key, so within company 01 a tank 1 may exist under fuel G and another
// under fuel A. A search by company and tank alone cannot use the key beyond its first column,
// which is what TANQUEB covers.
const TableDef& tTanque() {
  static const TableDef t{
      .name = "TANQUE",
      .columns =
          {
              {"TANQ_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TANQ_COMBUS", "VARCHAR(1) NOT NULL"},
              {"TANQ_TANQUE", "VARCHAR(1) NOT NULL"},
              {"TANQ_DESCRICAO", "VARCHAR(20)"},
              {"TANQ_ESTOQUE", "VALOR"},
          },
      .primaryKey = {"TANQ_EMPRESA", "TANQ_COMBUS", "TANQ_TANQUE"},
      .indices =
          {
              {.name = "TANQUEA", .columns = {"TANQ_EMPRESA", "TANQ_DESCRICAO"}},
              {.name = "TANQUEB", .columns = {"TANQ_EMPRESA", "TANQ_TANQUE"}},
          },
      .repairs =
          {
              {.name = "TANQUE company layout", .place = RepairPlace::BeforeBlock, .run = &companyLayoutRebuild},
              {.name = "TANQUE company of kept rows",
               .place = RepairPlace::AfterColumns,
               .run = &companyOfKeptRows,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

// BICO_NUMERO is unique only within a company. The five indices start with BICO_EMPRESA and add
// one search column each, so they help queries that fix the company first. BICO_COMBUS and
// BICO_TANQUE have the widths of COMB_CODIGO and TANQ_TANQUE; no foreign key is declared here, so
// keep those widths in step by hand.
const TableDef& tBicos() {
  static const TableDef t{
      .name = "BICOS",
      .columns =
          {
              {"BICO_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"BICO_NUMERO", "INTEGER NOT NULL"},
              {"BICO_REFERENCIA", "VARCHAR(2)"},
              {"BICO_COMBUS", "VARCHAR(1)"},
              {"BICO_TANQUE", "VARCHAR(1)"},
              {"BICO_PRODUTO", "VARCHAR(7)"},
              {"BICO_RATIOTANQUE", "VARCHAR(50)"},
              {"BICO_CORRIGELBOMBA", "VALOR"},
              {"BICO_BOMBA", "VARCHAR(2)"},
              {"BICO_BLOQUEADO", "BOLEANO"},
              {"BICO_VALORVENDA", "VALOR"},
          },
      .primaryKey = {"BICO_EMPRESA", "BICO_NUMERO"},
      .indices =
          {
              {.name = "BICOSA", .columns = {"BICO_EMPRESA", "BICO_REFERENCIA"}},
              {.name = "BICOSB", .columns = {"BICO_EMPRESA", "BICO_COMBUS"}},
              {.name = "BICOSC", .columns = {"BICO_EMPRESA", "BICO_PRODUTO"}},
              {.name = "BICOSD", .columns = {"BICO_EMPRESA", "BICO_TANQUE"}},
              {.name = "BICOSE", .columns = {"BICO_EMPRESA", "BICO_BOMBA"}},
          },
      .repairs =
          {
              {.name = "BICOS company layout", .place = RepairPlace::BeforeBlock, .run = &companyLayoutRebuild},
              {.name = "BICOS company of kept rows",
               .place = RepairPlace::AfterColumns,
               .run = &companyOfKeptRows,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

// ANF_DESCRICAO is a text blob (sub type 1), which allows long texts but cannot be a column of an
// ordinary Firebird index; rows are found through ANF_CODIGO.
const TableDef& tAdinf() {
  static const TableDef t{
      .name = "ADINF",
      .columns =
          {
              {"ANF_CODIGO", "VARCHAR(2) NOT NULL"},
              {"ANF_DESCRICAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
          },
      .primaryKey = {"ANF_CODIGO"},
  };
  return t;
}

// The single column has the same name as the table. With no primary key, nothing here limits the
// number of rows or tells two rows apart.
const TableDef& tRecados() {
  static const TableDef t{
      .name = "RECADOS",
      .columns =
          {
              {"RECADOS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
          },
  };
  return t;
}

// A three-level code: 01/02/03 and 01/05/03 are different rows although CLA_CODIGO is the same, so
// lookups need all three parts. CLASSEA lists the entries of one group and subgroup by
// description.
const TableDef& tClasse() {
  static const TableDef t{
      .name = "CLASSE",
      .columns =
          {
              {"CLA_GRUPO", "VARCHAR(2) NOT NULL"},
              {"CLA_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"CLA_CODIGO", "VARCHAR(2) NOT NULL"},
              {"CLA_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"CLA_GRUPO", "CLA_SUBGRUPO", "CLA_CODIGO"},
      .indices =
          {
              {.name = "CLASSEA", .columns = {"CLA_GRUPO", "CLA_SUBGRUPO", "CLA_DESCRICAO"}},
          },
  };
  return t;
}

// Each origin account has at most one destination because the origin alone is the key, while
// several origins may share a destination. The destination is nullable, so a row can exist before
// its target account is filled in.
const TableDef& tTabconversao() {
  static const TableDef t{
      .name = "TABCONVERSAO",
      .columns =
          {
              {"TAB_CONTAORIGEM", "VARCHAR(12) NOT NULL"},
              {"TAB_CONTADESTINO", "VARCHAR(12)"},
              {"TAB_DESCRICAODESTINO", "VARCHAR(50)"},
          },
      .primaryKey = {"TAB_CONTAORIGEM"},
  };
  return t;
}

}  // namespace vd::schema::reg
