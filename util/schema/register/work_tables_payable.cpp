// Work tables of payables, accounts and cash.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// One row per supplier, with the months laid out as columns AUX_MES01 to AUX_MES12. addOrder names
// the same columns as the list above it but puts AUX_BAIXADOS before AUX_VENCIDOS, so the two
// orders differ on purpose of the data and must not be merged blindly. A new column has to be
// considered for both lists. Month names are zero-padded here, unlike in AUXILI43 and AUXILI50.
const TableDef& tAuxili27() {
  static const TableDef t{
      .name = "AUXILI27",
      .columns =
          {
              {"AUX_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"AUX_NOME", "VARCHAR(30)"},
              {"AUX_TIPO", "VARCHAR(1)"},
              {"AUX_VENCIDOS", "VALOR"},
              {"AUX_BAIXADOS", "VALOR"},
              {"AUX_MES01", "VALOR"},
              {"AUX_MES02", "VALOR"},
              {"AUX_MES03", "VALOR"},
              {"AUX_MES04", "VALOR"},
              {"AUX_MES05", "VALOR"},
              {"AUX_MES06", "VALOR"},
              {"AUX_MES07", "VALOR"},
              {"AUX_MES08", "VALOR"},
              {"AUX_MES09", "VALOR"},
              {"AUX_MES10", "VALOR"},
              {"AUX_MES11", "VALOR"},
              {"AUX_MES12", "VALOR"},
          },
      .primaryKey = {"AUX_FORNECEDOR"},
      .addOrder = {"AUX_FORNECEDOR", "AUX_NOME", "AUX_TIPO", "AUX_BAIXADOS", "AUX_VENCIDOS", "AUX_MES01", "AUX_MES02",
                   "AUX_MES03", "AUX_MES04", "AUX_MES05", "AUX_MES06", "AUX_MES07", "AUX_MES08", "AUX_MES09",
                   "AUX_MES10", "AUX_MES11", "AUX_MES12"},
  };
  return t;
}

// Similar to AUXILI27 but split into fifteen day columns, and without addOrder. AUX_NOME has 20
// characters here against 30 there: Firebird raises a truncation error instead of cutting the
// text, so a name of 25 characters copied from AUXILI27 must be shortened first. AUXILI28A groups
// suppliers by type and sorts them by name.
const TableDef& tAuxili28() {
  static const TableDef t{
      .name = "AUXILI28",
      .columns =
          {
              {"AUX_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"AUX_NOME", "VARCHAR(20)"},
              {"AUX_TIPO", "VARCHAR(1)"},
              {"AUX_VENCIDOS", "VALOR"},
              {"AUX_DIA01", "VALOR"},
              {"AUX_DIA02", "VALOR"},
              {"AUX_DIA03", "VALOR"},
              {"AUX_DIA04", "VALOR"},
              {"AUX_DIA05", "VALOR"},
              {"AUX_DIA06", "VALOR"},
              {"AUX_DIA07", "VALOR"},
              {"AUX_DIA08", "VALOR"},
              {"AUX_DIA09", "VALOR"},
              {"AUX_DIA10", "VALOR"},
              {"AUX_DIA11", "VALOR"},
              {"AUX_DIA12", "VALOR"},
              {"AUX_DIA13", "VALOR"},
              {"AUX_DIA14", "VALOR"},
              {"AUX_DIA15", "VALOR"},
          },
      .primaryKey = {"AUX_FORNECEDOR"},
      .indices =
          {
              {.name = "AUXILI28A", .columns = {"AUX_TIPO", "AUX_NOME"}},
          },
  };
  return t;
}

// One row per account, with no date or company in the key, so the table can hold the balances of
// only one period at a time. AUX_SALDOATUAL is stored like the other amounts and is not derived
// from the earlier balance, debits and credits.
const TableDef& tAuxili30() {
  static const TableDef t{
      .name = "AUXILI30",
      .columns =
          {
              {"AUX_CONTA", "VARCHAR(12) NOT NULL"},
              {"AUX_SALDOANTERIOR", "VALOR"},
              {"AUX_DEBITOS", "VALOR"},
              {"AUX_CREDITOS", "VALOR"},
              {"AUX_SALDOATUAL", "VALOR"},
          },
      .primaryKey = {"AUX_CONTA"},
  };
  return t;
}

// The description is part of the key, so one client may have several rows. addOrder moves
// AUX_TOTAL from before AUX_VISTA to after AUX_RECBTO and leaves the rest in the order of the
// column list. AUXILI31A and AUXILI31B serve listings by description, for all rows or within a
// zone, which the key cannot do because it starts with the client.
const TableDef& tAuxili31() {
  static const TableDef t{
      .name = "AUXILI31",
      .columns =
          {
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_DESCRICAO", "VARCHAR(50) NOT NULL"},
              {"AUX_TOTAL", "VALOR"},
              {"AUX_VISTA", "VALOR"},
              {"AUX_PRAZO", "VALOR"},
              {"AUX_CONTAS", "VALOR"},
              {"AUX_RECBTO", "VALOR"},
              {"AUX_COMISPAGAS", "VALOR"},
              {"AUX_CONTASPAGAS", "VALOR"},
              {"AUX_ZONA", "VARCHAR(3)"},
              {"AUX_DESCONTOS", "VALOR"},
          },
      .primaryKey = {"AUX_CLIENTE", "AUX_DESCRICAO"},
      .indices =
          {
              {.name = "AUXILI31A", .columns = {"AUX_DESCRICAO"}},
              {.name = "AUXILI31B", .columns = {"AUX_ZONA", "AUX_DESCRICAO"}},
          },
      .addOrder = {"AUX_CLIENTE", "AUX_DESCRICAO", "AUX_VISTA", "AUX_PRAZO", "AUX_CONTAS", "AUX_RECBTO", "AUX_TOTAL",
                   "AUX_COMISPAGAS", "AUX_CONTASPAGAS", "AUX_ZONA", "AUX_DESCONTOS"},
  };
  return t;
}

// Holds the same amounts as AUXILI31 but per day, without client, description or zone. As there,
// addOrder places AUX_TOTAL after AUX_RECBTO. The date alone is the key, so the values of several
// companies for one day have to be summed into a single row.
const TableDef& tAuxili32() {
  static const TableDef t{
      .name = "AUXILI32",
      .columns =
          {
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_TOTAL", "VALOR"},
              {"AUX_VISTA", "VALOR"},
              {"AUX_PRAZO", "VALOR"},
              {"AUX_CONTAS", "VALOR"},
              {"AUX_RECBTO", "VALOR"},
              {"AUX_COMISPAGAS", "VALOR"},
              {"AUX_CONTASPAGAS", "VALOR"},
              {"AUX_DESCONTOS", "VALOR"},
          },
      .primaryKey = {"AUX_DATA"},
      .addOrder = {"AUX_DATA", "AUX_VISTA", "AUX_PRAZO", "AUX_CONTAS", "AUX_RECBTO", "AUX_TOTAL", "AUX_COMISPAGAS",
                   "AUX_CONTASPAGAS", "AUX_DESCONTOS"},
  };
  return t;
}

// The balance columns of AUXILI30 kept per account and day. The names carry no AUX_ prefix, so SQL
// text written for AUXILI30 does not work here unchanged. AUXIL39B starts with the date, which
// lets one day be read across all accounts; the key helps only once the account is known.
const TableDef& tAuxili39() {
  static const TableDef t{
      .name = "AUXILI39",
      .columns =
          {
              {"CONTA", "VARCHAR(12) NOT NULL"},
              {"DATA", "DATE NOT NULL"},
              {"SALDOANTERIOR", "VALOR"},
              {"DEBITOS", "VALOR"},
              {"CREDITOS", "VALOR"},
              {"SALDOATUAL", "VALOR"},
          },
      .primaryKey = {"CONTA", "DATA"},
      .indices =
          {
              {.name = "AUXIL39A", .columns = {"CONTA", "DATA"}},
              {.name = "AUXIL39B", .columns = {"DATA"}},
          },
  };
  return t;
}

// AUX_COBRANCA alone is the key. AUX_EMPRESA is only an attribute, so two companies cannot both
// hold a row for the same value. Month names are not padded: March is AUX_MES3 here but AUX_MES03
// in AUXILI27, which matters to code that builds column names from a month number. AUXILI43A reads
// the rows group by group.
const TableDef& tAuxili43() {
  static const TableDef t{
      .name = "AUXILI43",
      .columns =
          {
              {"AUX_COBRANCA", "VARCHAR(20) NOT NULL"},
              {"AUX_MES1", "VALOR"},
              {"AUX_MES2", "VALOR"},
              {"AUX_MES3", "VALOR"},
              {"AUX_MES4", "VALOR"},
              {"AUX_MES5", "VALOR"},
              {"AUX_MES6", "VALOR"},
              {"AUX_MES7", "VALOR"},
              {"AUX_MES8", "VALOR"},
              {"AUX_MES9", "VALOR"},
              {"AUX_MES10", "VALOR"},
              {"AUX_MES11", "VALOR"},
              {"AUX_MES12", "VALOR"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
              {"AUX_DESCRICAO", "VARCHAR(50)"},
              {"AUX_AGRUPAMENTO", "VARCHAR(12)"},
              {"AUX_CENTROCUSTO", "VARCHAR(12)"},
              {"AUX_SOMAVALOR", "VARCHAR(1)"},
          },
      .primaryKey = {"AUX_COBRANCA"},
      .indices =
          {
              {.name = "AUXILI43A", .columns = {"AUX_AGRUPAMENTO", "AUX_COBRANCA"}},
              {.name = "AUXILI43B", .columns = {"AUX_DESCRICAO"}},
          },
  };
  return t;
}

// AUX_SEQI completes the key, so an account can have many entries on one day as long as each gets
// its own number. AUX_NUMLANCTO is nullable and takes no part in uniqueness. AUXILI49A sorts by
// type and history text within a company, independent of account and date.
const TableDef& tAuxili49() {
  static const TableDef t{
      .name = "AUXILI49",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_CONTA", "VARCHAR(12) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_SEQI", "INTEGER NOT NULL"},
              {"AUX_HISTORICO", "VARCHAR(75)"},
              {"AUX_TIPO", "VARCHAR(1)"},
              {"AUX_ORIGEM", "VARCHAR(2)"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_BANCO", "VARCHAR(3)"},
              {"AUX_CONTABANCARIA", "VARCHAR(12)"},
              {"AUX_DOCTO", "VARCHAR(3)"},
              {"AUX_NUMERO", "VARCHAR(12)"},
              {"AUX_NUMLANCTO", "INTEGER"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_CONTA", "AUX_DATA", "AUX_SEQI"},
      .indices =
          {
              {.name = "AUXILI49A", .columns = {"AUX_EMPRESA", "AUX_TIPO", "AUX_HISTORICO"}},
          },
  };
  return t;
}

// Twelve unpadded month columns as in AUXILI43, but keyed by grouping account and account, so an
// account may be repeated under several groups. AUX_AGRUPAMENTO is a separate nullable column of
// 12 characters; do not mistake it for AUX_CONTAAGRUPAMENTO, which has 20 and is in the key.
const TableDef& tAuxili50() {
  static const TableDef t{
      .name = "AUXILI50",
      .columns =
          {
              {"AUX_CONTAAGRUPAMENTO", "VARCHAR(20) NOT NULL"},
              {"AUX_CONTA", "VARCHAR(20) NOT NULL"},
              {"AUX_MES1", "VALOR"},
              {"AUX_MES2", "VALOR"},
              {"AUX_MES3", "VALOR"},
              {"AUX_MES4", "VALOR"},
              {"AUX_MES5", "VALOR"},
              {"AUX_MES6", "VALOR"},
              {"AUX_MES7", "VALOR"},
              {"AUX_MES8", "VALOR"},
              {"AUX_MES9", "VALOR"},
              {"AUX_MES10", "VALOR"},
              {"AUX_MES11", "VALOR"},
              {"AUX_MES12", "VALOR"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
              {"AUX_DESCRICAO", "VARCHAR(50)"},
              {"AUX_AGRUPAMENTO", "VARCHAR(12)"},
          },
      .primaryKey = {"AUX_CONTAAGRUPAMENTO", "AUX_CONTA"},
  };
  return t;
}

// One row per AUX_FINALIZADORA, with two amounts side by side. The difference between them is not
// stored, so readers have to compute it and allow for nulls, since SQL yields null when either
// amount is null.
const TableDef& tAuxili52() {
  static const TableDef t{
      .name = "AUXILI52",
      .columns =
          {
              {"AUX_FINALIZADORA", "VARCHAR(20) NOT NULL"},
              {"AUX_VALORFIN", "VALOR"},
              {"AUX_VALORREAL", "VALOR"},
          },
      .primaryKey = {"AUX_FINALIZADORA"},
  };
  return t;
}

}  // namespace vd::schema::reg
