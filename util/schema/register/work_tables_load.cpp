// Work tables of loads, deliveries, fuel and service orders.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Holds one row per AUX_CARGA: a second row for the same load breaks the key, so amounts for a
// load have to be accumulated into its existing row. No company or user column separates the rows,
// and code that fills the table must not assume that such a split exists. VALOR is a domain, not a
// Firebird type, and must exist before the table is created.
const TableDef& tAuxili16() {
  static const TableDef t{
      .name = "AUXILI16",
      .columns =
          {
              {"AUX_CARGA", "VARCHAR(6) NOT NULL"},
              {"AUX_METROS", "VALOR"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VEICULO", "VARCHAR(40)"},
              {"AUX_PLACA", "VARCHAR(10)"},
          },
      .primaryKey = {"AUX_CARGA"},
  };
  return t;
}

const TableDef& tAuxili35() {
  static const TableDef t{
      .name = "AUXILI35",
      .columns =
          {
              {"CARCEP_CEP", "VARCHAR(8) NOT NULL"},
              {"CARCEP_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"CARCEP_DATA", "DATE NOT NULL"},
              {"CARCEP_CLIENTE", "VARCHAR(6)"},
              {"CARCEP_PECAS", "VALOR"},
              {"CARCEP_METROS", "VALOR"},
              {"CARCEP_EMPRESA", "VARCHAR(2)"},
          },
      .primaryKey = {"CARCEP_CEP", "CARCEP_PEDIDO", "CARCEP_DATA"},
      .indices =
          {
              {.name = "AUXIL35A", .columns = {"CARCEP_DATA", "CARCEP_CEP", "CARCEP_PEDIDO"}},
          },
  };
  return t;
}

// One row per company, MB_BICO and day. MB_LITRAGEM is a stored column, not one computed from
// MB_INICIAL, MB_FINAL and MB_AFERICAO, so whoever changes those values must also write the
// litres. As MB_EMPRESA leads the key and is NOT NULL, the table registers the same two company
// repairs as COMBUS, TANQUE and BICOS, with the rebuild at BeforeBlock and the step for kept rows
// at AfterColumns.
const TableDef& tAuxili40() {
  static const TableDef t{
      .name = "AUXILI40",
      .columns =
          {
              {"MB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"MB_BICO", "INTEGER NOT NULL"},
              {"MB_DATA", "DATE NOT NULL"},
              {"MB_PRODUTO", "VARCHAR(7)"},
              {"MB_INICIAL", "VALOR"},
              {"MB_FINAL", "VALOR"},
              {"MB_AFERICAO", "VALOR"},
              {"MB_LITRAGEM", "VALOR"},
              {"MB_VLRVENDA", "VALOR"},
          },
      .primaryKey = {"MB_EMPRESA", "MB_BICO", "MB_DATA"},
      .repairs =
          {
              {.name = "AUXILI40 company layout", .place = RepairPlace::BeforeBlock, .run = &companyLayoutRebuild},
              {.name = "AUXILI40 company of kept rows",
               .place = RepairPlace::AfterColumns,
               .run = &companyOfKeptRows,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

// The product alone is the key. AUX_CARGA and AUX_EMPRESA are plain nullable columns, so a product
// that occurs in two loads still gets only one row here, and a second insert for it fails.
const TableDef& tAuxilia4() {
  static const TableDef t{
      .name = "AUXILIA4",
      .columns =
          {
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_METROS", "VALOR"},
              {"AUX_CARGA", "VARCHAR(6)"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_PESO", "VALOR"},
          },
      .primaryKey = {"AUX_PRODUTO"},
  };
  return t;
}

// Uses the same three key parts as AUXILI35, under the AUX_ prefix and without the client and
// company columns. AUXILI5A puts the date first, so a range of days can be read without scanning
// all postal codes. Index names are unique across a Firebird database, not per table; check the
// other tables before adding one.
const TableDef& tAuxilia5() {
  static const TableDef t{
      .name = "AUXILIA5",
      .columns =
          {
              {"AUX_CEP", "VARCHAR(8) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_PECAS", "VALOR"},
              {"AUX_METROS", "VALOR"},
          },
      .primaryKey = {"AUX_CEP", "AUX_PEDIDO", "AUX_DATA"},
      .indices =
          {
              {.name = "AUXILI5A", .columns = {"AUX_DATA", "AUX_CEP", "AUX_PEDIDO"}},
          },
  };
  return t;
}

// Each room (AUX_COMODO) of a service order is one row with eighteen numbered slots, where
// AUX_MEDIDAn, AUX_STATUSn and AUX_OBSn belong together by their number. Slots 10 to 18 stand
// after the whole block of 1 to 9, so AUX_MEDIDA10 does not follow AUX_MEDIDA9; address the
// columns by name, not by position. AUX_OBSERVACAO is a separate free text and not one of the
// slots. A nineteenth slot would need all three columns.
const TableDef& tAuxordserv() {
  static const TableDef t{
      .name = "AUXORDSERV",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_ORDEMSERVICO", "VARCHAR(8) NOT NULL"},
              {"AUX_COMODO", "VARCHAR(4) NOT NULL"},
              {"AUX_COMPRIMENTO", "VALOR"},
              {"AUX_LARGURA", "VALOR"},
              {"AUX_MEDIDA1", "VALOR"},
              {"AUX_MEDIDA2", "VALOR"},
              {"AUX_MEDIDA3", "VALOR"},
              {"AUX_MEDIDA4", "VALOR"},
              {"AUX_MEDIDA5", "VALOR"},
              {"AUX_MEDIDA6", "VALOR"},
              {"AUX_MEDIDA7", "VALOR"},
              {"AUX_MEDIDA8", "VALOR"},
              {"AUX_MEDIDA9", "VALOR"},
              {"AUX_ITEM", "INTEGER"},
              {"AUX_DESCRICAO", "VARCHAR(50)"},
              {"AUX_FLAG", "VARCHAR(1)"},
              {"AUX_STATUS1", "VARCHAR(1)"},
              {"AUX_STATUS2", "VARCHAR(1)"},
              {"AUX_STATUS3", "VARCHAR(1)"},
              {"AUX_STATUS4", "VARCHAR(1)"},
              {"AUX_STATUS5", "VARCHAR(1)"},
              {"AUX_STATUS6", "VARCHAR(1)"},
              {"AUX_STATUS7", "VARCHAR(1)"},
              {"AUX_STATUS8", "VARCHAR(1)"},
              {"AUX_STATUS9", "VARCHAR(1)"},
              {"AUX_OBSERVACAO", "VARCHAR(250)"},
              {"AUX_OBS1", "VARCHAR(2)"},
              {"AUX_OBS2", "VARCHAR(2)"},
              {"AUX_OBS3", "VARCHAR(2)"},
              {"AUX_OBS4", "VARCHAR(2)"},
              {"AUX_OBS5", "VARCHAR(2)"},
              {"AUX_OBS6", "VARCHAR(2)"},
              {"AUX_OBS7", "VARCHAR(2)"},
              {"AUX_OBS8", "VARCHAR(2)"},
              {"AUX_OBS9", "VARCHAR(2)"},
              {"AUX_MEDIDA10", "VALOR"},
              {"AUX_MEDIDA11", "VALOR"},
              {"AUX_MEDIDA12", "VALOR"},
              {"AUX_MEDIDA13", "VALOR"},
              {"AUX_MEDIDA14", "VALOR"},
              {"AUX_MEDIDA15", "VALOR"},
              {"AUX_MEDIDA16", "VALOR"},
              {"AUX_MEDIDA17", "VALOR"},
              {"AUX_MEDIDA18", "VALOR"},
              {"AUX_STATUS10", "VARCHAR(1)"},
              {"AUX_STATUS11", "VARCHAR(1)"},
              {"AUX_STATUS12", "VARCHAR(1)"},
              {"AUX_STATUS13", "VARCHAR(1)"},
              {"AUX_STATUS14", "VARCHAR(1)"},
              {"AUX_STATUS15", "VARCHAR(1)"},
              {"AUX_STATUS16", "VARCHAR(1)"},
              {"AUX_STATUS17", "VARCHAR(1)"},
              {"AUX_STATUS18", "VARCHAR(1)"},
              {"AUX_OBS10", "VARCHAR(2)"},
              {"AUX_OBS11", "VARCHAR(2)"},
              {"AUX_OBS12", "VARCHAR(2)"},
              {"AUX_OBS13", "VARCHAR(2)"},
              {"AUX_OBS14", "VARCHAR(2)"},
              {"AUX_OBS15", "VARCHAR(2)"},
              {"AUX_OBS16", "VARCHAR(2)"},
              {"AUX_OBS17", "VARCHAR(2)"},
              {"AUX_OBS18", "VARCHAR(2)"},
              {"AUX_SEQI", "INTEGER"},
              {"AUX_DESCRICAOAMBIENTE", "VARCHAR(50)"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_ORDEMSERVICO", "AUX_COMODO"},
      .indices =
          {
              {.name = "AUXORDSERVA",
               .columns = {"AUX_EMPRESA", "AUX_ORDEMSERVICO", "AUX_SEQI", "AUX_DESCRICAOAMBIENTE"}},
          },
  };
  // AUXORDSERVA reads the rooms of an order by AUX_SEQI and then by description. AUX_SEQI is
  // nullable and not declared unique, so two rooms may share a number, and the description then
  // decides their order.
  return t;
}

// One row per company and employee. The figures come in two parallel sets, VALORMO, DIASMO and
// MEDIADIA, and the same names with a final R. The averages are stored, not computed by the
// database: 900 over 6 days has to be written as 150 by the code that fills the row, which must
// also handle zero days.
const TableDef& tAuxrelmaoobra() {
  static const TableDef t{
      .name = "AUXRELMAOOBRA",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_FUNCIONARIO", "VARCHAR(4) NOT NULL"},
              {"AUX_NOMEFUNCIONARIO", "VARCHAR(40)"},
              {"AUX_VLRVENDA", "VALOR"},
              {"AUX_VALORMO", "VALOR"},
              {"AUX_DIASMO", "VALOR"},
              {"AUX_MEDIADIA", "VALOR"},
              {"AUX_VALORMOR", "VALOR"},
              {"AUX_DIASMOR", "VALOR"},
              {"AUX_MEDIADIAR", "VALOR"},
              {"AUX_VLRRECEBIDO", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_FUNCIONARIO"},
  };
  return t;
}

// Six columns form the key, so the same product may appear several times in an order when its
// sequence, grade or colour differs. All six are NOT NULL, which means a product without grade or
// colour still needs some non-null value there. The sold, delivered, open and to-serve quantities
// are independent columns; the database does not keep them consistent with one another.
const TableDef& tAuxentregamerc() {
  static const TableDef t{
      .name = "AUXENTREGAMERC",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_SEQUENCIA", "VALOR NOT NULL"},
              {"AUX_GRADE", "VARCHAR(3) NOT NULL"},
              {"AUX_COR", "VARCHAR(2) NOT NULL"},
              {"AUX_DESCPRODUTO", "VARCHAR(50)"},
              {"AUX_UNIDADE", "VARCHAR(2)"},
              {"AUX_CODIGOBARRA", "VARCHAR(13)"},
              {"AUX_QTDEVENDIDA", "VALOR"},
              {"AUX_QTDEBAIXADA", "VALOR"},
              {"AUX_QTDEABERTO", "VALOR"},
              {"AUX_QTDEATENDER", "VALOR"},
              {"AUX_LOCALIZACAO", "VARCHAR(5)"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PEDIDO", "AUX_PRODUTO", "AUX_SEQUENCIA", "AUX_GRADE", "AUX_COR"},
  };
  return t;
}

}  // namespace vd::schema::reg
