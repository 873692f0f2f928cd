// Commission parameters, sales targets and agreements.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// The company is part of the key, so two companies can use the same PAC_CODIGO for different rows.
// PAC_DESCRICAO is outside the key and may repeat.
const TableDef& tParamcomissao() {
  static const TableDef t{
      .name = "PARAMCOMISSAO",
      .columns =
          {
              {"PAC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PAC_CODIGO", "VARCHAR(4) NOT NULL"},
              {"PAC_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"PAC_EMPRESA", "PAC_CODIGO"},
  };
  return t;
}

// Repeats the two key columns of tParamcomissao at the same widths and adds PACI_SEQUENCIA, so one
// code can hold several value bands: company 01, code 0001 may have rows 1, 2 and 3. VALOR is not
// a built-in Firebird type and must exist as a domain before the table is created.
const TableDef& tParamcomissaoi() {
  static const TableDef t{
      .name = "PARAMCOMISSAOI",
      .columns =
          {
              {"PACI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PACI_CODIGO", "VARCHAR(4) NOT NULL"},
              {"PACI_SEQUENCIA", "INTEGER NOT NULL"},
              {"PACI_VALORINICIAL", "VALOR"},
              {"PACI_VALORFINAL", "VALOR"},
              {"PACI_COMISSAO", "VALOR"},
          },
      .primaryKey = {"PACI_EMPRESA", "PACI_CODIGO", "PACI_SEQUENCIA"},
  };
  return t;
}

// One commission per pair of REPG_REPRESE and REPG_GRUPO. The key's index starts with the former,
// so REPRESGRUPOA turns the pair round for searches that know only the group.
const TableDef& tRepresgrupo() {
  static const TableDef t{
      .name = "REPRESGRUPO",
      .columns =
          {
              {"REPG_REPRESE", "VARCHAR(4) NOT NULL"},
              {"REPG_GRUPO", "VARCHAR(2) NOT NULL"},
              {"REPG_COMISSAO", "VALOR"},
          },
      .primaryKey = {"REPG_REPRESE", "REPG_GRUPO"},
      .indices =
          {
              {.name = "REPRESGRUPOA", .columns = {"REPG_GRUPO", "REPG_REPRESE"}},
          },
  };
  return t;
}

// REPC_COBRANCA is text of up to 15 characters inside the key, the same width as CONV_COBRANCA in
// tConvenio. A second row for the same pair is refused, so both commissions have to sit in one
// row.
const TableDef& tRepresecobra() {
  static const TableDef t{
      .name = "REPRESECOBRA",
      .columns =
          {
              {"REPC_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"REPC_COBRANCA", "VARCHAR(15) NOT NULL"},
              {"REPC_COMISSAOPRODUTO", "VALOR"},
              {"REPC_COMISSAOSERVICO", "VALOR"},
          },
      .primaryKey = {"REPC_REPRESENTANTE", "REPC_COBRANCA"},
  };
  return t;
}

// CONV_COBRANCA is the one column here with a third value, a second type text of CHAR(15).
// Firebird pads CHAR with blanks and VARCHAR not, so the two are not interchangeable. CONVENIOA is
// not marked unique and two rows may share a description.
const TableDef& tConvenio() {
  static const TableDef t{
      .name = "CONVENIO",
      .columns =
          {
              {"CONV_CODIGO", "VARCHAR(3) NOT NULL"},
              {"CONV_DESCRICAO", "VARCHAR(20)"},
              {"CONV_DESCONTOVISTA", "VALOR"},
              {"CONV_DESCONTOPRAZO", "VALOR"},
              {"CONV_COMISSAO", "VALOR"},
              {"CONV_COBRANCA", "VARCHAR(15)", "CHAR(15)"},
          },
      .primaryKey = {"CONV_CODIGO"},
      .indices =
          {
              {.name = "CONVENIOA", .columns = {"CONV_DESCRICAO"}},
          },
  };
  return t;
}

// CONVG_CONVENIO matches the VARCHAR(3) width of CONV_CODIGO; widening one without the other would
// leave codes that do not fit here.
const TableDef& tConveniogrupo() {
  static const TableDef t{
      .name = "CONVENIOGRUPO",
      .columns =
          {
              {"CONVG_CONVENIO", "VARCHAR(3) NOT NULL"},
              {"CONVG_GRUPO", "VARCHAR(2) NOT NULL"},
              {"CONVG_DESCONTO", "VALOR"},
          },
      .primaryKey = {"CONVG_CONVENIO", "CONVG_GRUPO"},
  };
  return t;
}

// All four key columns are NOT NULL, as a primary key requires. MRG_ANOMES is text and is compared
// as text, so its writers must keep to one format or the same period could get two rows.
const TableDef& tMetasrepresegrupo() {
  static const TableDef t{
      .name = "METASREPRESEGRUPO",
      .columns =
          {
              {"MRG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"MRG_ANOMES", "VARCHAR(7) NOT NULL"},
              {"MRG_REPRESE", "VARCHAR(4) NOT NULL"},
              {"MRG_GRUPO", "VARCHAR(2) NOT NULL"},
              {"MRG_VALORORCADO", "VALOR"},
          },
      .primaryKey = {"MRG_EMPRESA", "MRG_ANOMES", "MRG_REPRESE", "MRG_GRUPO"},
  };
  return t;
}

}  // namespace vd::schema::reg
