// Production orders, size grades, plans and certificates.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// The first four key columns have the same types as the key of tPedivta, so the materials of one
// order line are found by a key prefix. PMP_MATERIA and PMP_ORDEM then separate the materials: the
// same material may appear twice on a line if PMP_ORDEM differs, for example 1 and 2. The index
// starts at PMP_MATERIA after the company because that column is fifth in the key, where it cannot
// narrow a search unless the order, product and sequence are known as well.
const TableDef& tPedivmp() {
  static const TableDef t{
      .name = "PEDIVMP",
      .columns =
          {
              {"PMP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PMP_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PMP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PMP_SEQUENCIA", "VALOR NOT NULL"},
              {"PMP_MATERIA", "VARCHAR(7) NOT NULL"},
              {"PMP_ORDEM", "VALOR NOT NULL"},
              {"PMP_CONSUMO", "VALOR"},
              {"PMP_DESCRICAO", "VARCHAR(50)"},
              {"PMP_VLRUNIT", "VALOR"},
              {"PMP_VLRTOTAL", "VALOR"},
              {"PMP_LOCALIZACAO", "VARCHAR(5)"},
          },
      .primaryKey = {"PMP_EMPRESA", "PMP_PEDIDO", "PMP_PRODUTO", "PMP_SEQUENCIA", "PMP_MATERIA", "PMP_ORDEM"},
      .indices =
          {
              {.name = "PEDIVMPA", .columns = {"PMP_EMPRESA", "PMP_MATERIA"}},
          },
  };
  // PMP_VLRTOTAL is an ordinary stored column. Nothing here derives it from PMP_CONSUMO and
  // PMP_VLRUNIT, so code that changes either of them has to write the total too.
  return t;
}

// One row per order line, with the sizes spread over the numbered columns PTA_TAM1 to PTA_TAM24
// instead of one row per size. A 25th size would therefore need a new column here and in each
// query that lists the slots. The slots are not declared NOT NULL: unless the VALOR domain rules
// nulls out, a sum such as PTA_TAM1 + PTA_TAM2 is null as soon as one of them is null, so wrap
// each term in COALESCE when adding them up.
const TableDef& tPedivta() {
  static const TableDef t{
      .name = "PEDIVTA",
      .columns =
          {
              {"PTA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PTA_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PTA_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PTA_SEQUENCIA", "VALOR NOT NULL"},
              {"PTA_MULTIPLICADOR", "VALOR"},
              {"PTA_PRODUCAO", "VALOR"},
              {"PTA_ESTOQUE", "VARCHAR(1)"},
              {"PTA_ESTOQUEV", "VARCHAR(1)"},
              {"PTA_TAM1", "VALOR"},
              {"PTA_TAM2", "VALOR"},
              {"PTA_TAM3", "VALOR"},
              {"PTA_TAM4", "VALOR"},
              {"PTA_TAM5", "VALOR"},
              {"PTA_TAM6", "VALOR"},
              {"PTA_TAM7", "VALOR"},
              {"PTA_TAM8", "VALOR"},
              {"PTA_TAM9", "VALOR"},
              {"PTA_TAM10", "VALOR"},
              {"PTA_TAM11", "VALOR"},
              {"PTA_TAM12", "VALOR"},
              {"PTA_TAM13", "VALOR"},
              {"PTA_TAM14", "VALOR"},
              {"PTA_TAM15", "VALOR"},
              {"PTA_TAM16", "VALOR"},
              {"PTA_TAM17", "VALOR"},
              {"PTA_TAM18", "VALOR"},
              {"PTA_TAM19", "VALOR"},
              {"PTA_TAM20", "VALOR"},
              {"PTA_TAM21", "VALOR"},
              {"PTA_TAM22", "VALOR"},
              {"PTA_TAM23", "VALOR"},
              {"PTA_TAM24", "VALOR"},
          },
      .primaryKey = {"PTA_EMPRESA", "PTA_PEDIDO", "PTA_PRODUTO", "PTA_SEQUENCIA"},
  };
  return t;
}

// The key holds the order line (OP_PEDIDO, OP_PRODUTO, OP_SEQUENCIA) together with OP_NUMERO and
// OP_COMPONENTE, so one production number has a row for each component. There are ten size slots
// here against twenty-four in tPedivta, so slots 11 to 24 of an order line have no matching column
// in this table. Code that moves sizes between the two has to stop at OP_TAM10.
const TableDef& tOprodu() {
  static const TableDef t{
      .name = "OPRODU",
      .columns =
          {
              {"OP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OP_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"OP_NUMERO", "VALOR NOT NULL"},
              {"OP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OP_SEQUENCIA", "VALOR NOT NULL"},
              {"OP_COMPONENTE", "VARCHAR(15) NOT NULL"},
              {"OP_CLIENTE", "VARCHAR(6)"},
              {"OP_DATA", "DATE"},
              {"OP_SELECIONADO", "VARCHAR(1)"},
              {"OP_TAM1", "VALOR"},
              {"OP_TAM2", "VALOR"},
              {"OP_TAM3", "VALOR"},
              {"OP_TAM4", "VALOR"},
              {"OP_TAM5", "VALOR"},
              {"OP_TAM6", "VALOR"},
              {"OP_TAM7", "VALOR"},
              {"OP_TAM8", "VALOR"},
              {"OP_TAM9", "VALOR"},
              {"OP_TAM10", "VALOR"},
              {"OP_FLAG", "VARCHAR(1)"},
          },
      .primaryKey = {"OP_EMPRESA", "OP_PEDIDO", "OP_NUMERO", "OP_PRODUTO", "OP_SEQUENCIA", "OP_COMPONENTE"},
      .indices =
          {
              {.name = "OPRODUA", .columns = {"OP_EMPRESA", "OP_NUMERO"}},
              {.name = "OPRODUB", .columns = {"OP_EMPRESA", "OP_DATA"}},
              {.name = "OPRODUC", .columns = {"OP_EMPRESA", "OP_CLIENTE"}},
              {.name = "OPRODUD", .columns = {"OP_EMPRESA", "OP_PEDIDO", "OP_PRODUTO", "OP_SEQUENCIA"}},
          },
  };
  // A composite index narrows a search only through its leading columns, which explains the extra
  // ones. OPRODUA finds a production number without knowing the order, as OP_NUMERO stands third
  // in the key. OPRODUD finds the rows of an order line: in the key OP_NUMERO comes between
  // OP_PEDIDO and OP_PRODUTO, so without that number the key would help only as far as the order.
  return t;
}

// The key ties an employee, phase and component to a requisition and to a production order's
// product. OPR_SEQUENCIA stays outside the key and may be null, although OP_SEQUENCIA is part of
// the key in tOprodu. Two rows that differ only in OPR_SEQUENCIA therefore collide: with the other
// key values equal, inserting sequence 2 after sequence 1 is refused as a duplicate.
const TableDef& tOprequi() {
  static const TableDef t{
      .name = "OPREQUI",
      .columns =
          {
              {"OPR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OPR_FUNCIONARIO", "VARCHAR(4) NOT NULL"},
              {"OPR_FASE", "VARCHAR(15) NOT NULL"},
              {"OPR_COMPONENTE", "VARCHAR(15) NOT NULL"},
              {"OPR_REQUISICAO", "VALOR NOT NULL"},
              {"OPR_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"OPR_OPRODUCAO", "VALOR NOT NULL"},
              {"OPR_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OPR_SEQUENCIA", "VALOR"},
              {"OPR_DATAINICIAL", "DATE"},
              {"OPR_DATAFINAL", "DATE"},
              {"OPR_FLAG", "VARCHAR(1)"},
          },
      .primaryKey = {"OPR_EMPRESA", "OPR_FUNCIONARIO", "OPR_FASE", "OPR_COMPONENTE", "OPR_REQUISICAO", "OPR_PEDIDO",
                     "OPR_OPRODUCAO", "OPR_PRODUTO"},
      .indices =
          {
              {.name = "OPREQUIA", .columns = {"OPR_EMPRESA", "OPR_REQUISICAO"}},
              {.name = "OPREQUIB",
               .columns = {"OPR_EMPRESA", "OPR_FUNCIONARIO", "OPR_FASE", "OPR_COMPONENTE", "OPR_PEDIDO",
                           "OPR_OPRODUCAO", "OPR_PRODUTO", "OPR_REQUISICAO"}},
              {.name = "OPREQUIC",
               .columns = {"OPR_EMPRESA", "OPR_PEDIDO", "OPR_OPRODUCAO", "OPR_PRODUTO", "OPR_COMPONENTE", "OPR_FASE"}},
              {.name = "OPREQUID", .columns = {"OPR_EMPRESA", "OPR_OPRODUCAO", "OPR_COMPONENTE", "OPR_FASE"}},
              {.name = "OPREQUIE", .columns = {"OPR_EMPRESA", "OPR_OPRODUCAO", "OPR_FASE"}},
              {.name = "OPREQUIF", .columns = {"OPR_EMPRESA", "OPR_FASE"}},
          },
  };
  // The indices mostly reorder the key's columns for searches that start from another value.
  // OPREQUIB moves OPR_REQUISICAO from fifth place to last, so a search by employee, phase,
  // component, order, production number and product works before the requisition is known.
  // OPREQUID puts the component ahead of the phase; OPREQUIE leaves the component out, so a search
  // by production number and phase can use both of its values. Changing the column order inside
  // one of them changes which searches it can serve, even though the set of columns stays the
  // same.
  return t;
}

// PRC_CONSUMO is the only column outside the key, so a row is one consumption figure for a product
// and a PRC_ORDEM. PRC_ORDEM uses VALOR, like PMP_ORDEM in tPedivmp, so the two compare without a
// type conversion. Changing the type of one alone would lose that.
const TableDef& tPrconsu() {
  static const TableDef t{
      .name = "PRCONSU",
      .columns =
          {
              {"PRC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PRC_ORDEM", "VALOR NOT NULL"},
              {"PRC_CONSUMO", "VALOR"},
          },
      .primaryKey = {"PRC_EMPRESA", "PRC_PRODUTO", "PRC_ORDEM"},
  };
  return t;
}

// One row per company, product and date, with five figures (TAM, ANT, ENT, SAI, ATU) for each of
// twenty-four sizes: 3 key columns plus 24 times 5 gives 123 columns. The columns list is not in
// size order after size 10: it gives SAI and ATU for sizes 11 to 24 first, and only then TAM, ANT
// and ENT for those sizes. Look for a size's figures by name, not by their neighbours, when
// editing it.
const TableDef& tMovprog() {
  static const TableDef t{
      .name = "MOVPROG",
      .columns =
          {
              {"MPG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"MPG_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"MPG_DATA", "DATE NOT NULL"},
              {"MPG_TAM1", "VALOR"},
              {"MPG_ANT1", "VALOR"},
              {"MPG_ENT1", "VALOR"},
              {"MPG_SAI1", "VALOR"},
              {"MPG_ATU1", "VALOR"},
              {"MPG_TAM2", "VALOR"},
              {"MPG_ANT2", "VALOR"},
              {"MPG_ENT2", "VALOR"},
              {"MPG_SAI2", "VALOR"},
              {"MPG_ATU2", "VALOR"},
              {"MPG_TAM3", "VALOR"},
              {"MPG_ANT3", "VALOR"},
              {"MPG_ENT3", "VALOR"},
              {"MPG_SAI3", "VALOR"},
              {"MPG_ATU3", "VALOR"},
              {"MPG_TAM4", "VALOR"},
              {"MPG_ANT4", "VALOR"},
              {"MPG_ENT4", "VALOR"},
              {"MPG_SAI4", "VALOR"},
              {"MPG_ATU4", "VALOR"},
              {"MPG_TAM5", "VALOR"},
              {"MPG_ANT5", "VALOR"},
              {"MPG_ENT5", "VALOR"},
              {"MPG_SAI5", "VALOR"},
              {"MPG_ATU5", "VALOR"},
              {"MPG_TAM6", "VALOR"},
              {"MPG_ANT6", "VALOR"},
              {"MPG_ENT6", "VALOR"},
              {"MPG_SAI6", "VALOR"},
              {"MPG_ATU6", "VALOR"},
              {"MPG_TAM7", "VALOR"},
              {"MPG_ANT7", "VALOR"},
              {"MPG_ENT7", "VALOR"},
              {"MPG_SAI7", "VALOR"},
              {"MPG_ATU7", "VALOR"},
              {"MPG_TAM8", "VALOR"},
              {"MPG_ANT8", "VALOR"},
              {"MPG_ENT8", "VALOR"},
              {"MPG_SAI8", "VALOR"},
              {"MPG_ATU8", "VALOR"},
              {"MPG_TAM9", "VALOR"},
              {"MPG_ANT9", "VALOR"},
              {"MPG_ENT9", "VALOR"},
              {"MPG_SAI9", "VALOR"},
              {"MPG_ATU9", "VALOR"},
              {"MPG_TAM10", "VALOR"},
              {"MPG_ANT10", "VALOR"},
              {"MPG_ENT10", "VALOR"},
              {"MPG_SAI10", "VALOR"},
              {"MPG_ATU10", "VALOR"},
              {"MPG_SAI11", "VALOR"},
              {"MPG_ATU11", "VALOR"},
              {"MPG_SAI12", "VALOR"},
              {"MPG_ATU12", "VALOR"},
              {"MPG_SAI13", "VALOR"},
              {"MPG_ATU13", "VALOR"},
              {"MPG_SAI14", "VALOR"},
              {"MPG_ATU14", "VALOR"},
              {"MPG_SAI15", "VALOR"},
              {"MPG_ATU15", "VALOR"},
              {"MPG_SAI16", "VALOR"},
              {"MPG_ATU16", "VALOR"},
              {"MPG_SAI17", "VALOR"},
              {"MPG_ATU17", "VALOR"},
              {"MPG_SAI18", "VALOR"},
              {"MPG_ATU18", "VALOR"},
              {"MPG_SAI19", "VALOR"},
              {"MPG_ATU19", "VALOR"},
              {"MPG_SAI20", "VALOR"},
              {"MPG_ATU20", "VALOR"},
              {"MPG_SAI21", "VALOR"},
              {"MPG_ATU21", "VALOR"},
              {"MPG_SAI22", "VALOR"},
              {"MPG_ATU22", "VALOR"},
              {"MPG_SAI23", "VALOR"},
              {"MPG_ATU23", "VALOR"},
              {"MPG_SAI24", "VALOR"},
              {"MPG_ATU24", "VALOR"},
              {"MPG_TAM11", "VALOR"},
              {"MPG_ANT11", "VALOR"},
              {"MPG_ENT11", "VALOR"},
              {"MPG_TAM12", "VALOR"},
              {"MPG_ANT12", "VALOR"},
              {"MPG_ENT12", "VALOR"},
              {"MPG_TAM13", "VALOR"},
              {"MPG_ANT13", "VALOR"},
              {"MPG_ENT13", "VALOR"},
              {"MPG_TAM14", "VALOR"},
              {"MPG_ANT14", "VALOR"},
              {"MPG_ENT14", "VALOR"},
              {"MPG_TAM15", "VALOR"},
              {"MPG_ANT15", "VALOR"},
              {"MPG_ENT15", "VALOR"},
              {"MPG_TAM16", "VALOR"},
              {"MPG_ANT16", "VALOR"},
              {"MPG_ENT16", "VALOR"},
              {"MPG_TAM17", "VALOR"},
              {"MPG_ANT17", "VALOR"},
              {"MPG_ENT17", "VALOR"},
              {"MPG_TAM18", "VALOR"},
              {"MPG_ANT18", "VALOR"},
              {"MPG_ENT18", "VALOR"},
              {"MPG_TAM19", "VALOR"},
              {"MPG_ANT19", "VALOR"},
              {"MPG_ENT19", "VALOR"},
              {"MPG_TAM20", "VALOR"},
              {"MPG_ANT20", "VALOR"},
              {"MPG_ENT20", "VALOR"},
              {"MPG_TAM21", "VALOR"},
              {"MPG_ANT21", "VALOR"},
              {"MPG_ENT21", "VALOR"},
              {"MPG_TAM22", "VALOR"},
              {"MPG_ANT22", "VALOR"},
              {"MPG_ENT22", "VALOR"},
              {"MPG_TAM23", "VALOR"},
              {"MPG_ANT23", "VALOR"},
              {"MPG_ENT23", "VALOR"},
              {"MPG_TAM24", "VALOR"},
              {"MPG_ANT24", "VALOR"},
              {"MPG_ENT24", "VALOR"},
          },
      .primaryKey = {"MPG_EMPRESA", "MPG_PRODUTO", "MPG_DATA"},
      .indices =
          {
              {.name = "MOVPROGA", .columns = {"MPG_EMPRESA", "MPG_PRODUTO", "MPG_DATA"}},
              {.name = "MOVPROGB", .columns = {"MPG_EMPRESA", "MPG_DATA", "MPG_PRODUTO"}},
          },
      .addOrder = {"MPG_EMPRESA", "MPG_PRODUTO", "MPG_DATA",  "MPG_TAM1",  "MPG_ANT1",  "MPG_ENT1",  "MPG_SAI1",
                   "MPG_ATU1",    "MPG_TAM2",    "MPG_ANT2",  "MPG_ENT2",  "MPG_SAI2",  "MPG_ATU2",  "MPG_TAM3",
                   "MPG_ANT3",    "MPG_ENT3",    "MPG_SAI3",  "MPG_ATU3",  "MPG_TAM4",  "MPG_ANT4",  "MPG_ENT4",
                   "MPG_SAI4",    "MPG_ATU4",    "MPG_TAM5",  "MPG_ANT5",  "MPG_ENT5",  "MPG_SAI5",  "MPG_ATU5",
                   "MPG_TAM6",    "MPG_ANT6",    "MPG_ENT6",  "MPG_SAI6",  "MPG_ATU6",  "MPG_TAM7",  "MPG_ANT7",
                   "MPG_ENT7",    "MPG_SAI7",    "MPG_ATU7",  "MPG_TAM8",  "MPG_ANT8",  "MPG_ENT8",  "MPG_SAI8",
                   "MPG_ATU8",    "MPG_TAM9",    "MPG_ANT9",  "MPG_ENT9",  "MPG_SAI9",  "MPG_ATU9",  "MPG_TAM10",
                   "MPG_ANT10",   "MPG_ENT10",   "MPG_SAI10", "MPG_ATU10", "MPG_TAM11", "MPG_ANT11", "MPG_ENT11",
                   "MPG_SAI11",   "MPG_ATU11",   "MPG_TAM12", "MPG_ANT12", "MPG_ENT12", "MPG_SAI12", "MPG_ATU12",
                   "MPG_TAM13",   "MPG_ANT13",   "MPG_ENT13", "MPG_SAI13", "MPG_ATU13", "MPG_TAM14", "MPG_ANT14",
                   "MPG_ENT14",   "MPG_SAI14",   "MPG_ATU14", "MPG_TAM15", "MPG_ANT15", "MPG_ENT15", "MPG_SAI15",
                   "MPG_ATU15",   "MPG_TAM16",   "MPG_ANT16", "MPG_ENT16", "MPG_SAI16", "MPG_ATU16", "MPG_TAM17",
                   "MPG_ANT17",   "MPG_ENT17",   "MPG_SAI17", "MPG_ATU17", "MPG_TAM18", "MPG_ANT18", "MPG_ENT18",
                   "MPG_SAI18",   "MPG_ATU18",   "MPG_TAM19", "MPG_ANT19", "MPG_ENT19", "MPG_SAI19", "MPG_ATU19",
                   "MPG_TAM20",   "MPG_ANT20",   "MPG_ENT20", "MPG_SAI20", "MPG_ATU20", "MPG_TAM21", "MPG_ANT21",
                   "MPG_ENT21",   "MPG_SAI21",   "MPG_ATU21", "MPG_TAM22", "MPG_ANT22", "MPG_ENT22", "MPG_SAI22",
                   "MPG_ATU22",   "MPG_TAM23",   "MPG_ANT23", "MPG_ENT23", "MPG_SAI23", "MPG_ATU23", "MPG_TAM24",
                   "MPG_ANT24",   "MPG_ENT24",   "MPG_SAI24", "MPG_ATU24"},
  };
  // The addOrder list names the same 123 columns as the columns list, but runs strictly by size.
  // MPG_SAI11, for instance, is 54th in columns, right after MPG_ATU10, and 57th in addOrder,
  // after MPG_TAM11, MPG_ANT11 and MPG_ENT11. A column added, renamed or dropped in one list needs
  // the same change in the other to keep them matched. Because the orders differ, queries should
  // name their columns and not count positions. MOVPROGB puts the date before the product, which
  // serves a search for a day's rows across products.
  return t;
}

// The document is identified by supplier, type and number together, so suppliers 000010 and 000011
// can both have a document 123 of the same type. ENTG_SEQUENCIA then lets a product occur more
// than once in one document, each time with its own set of twenty-four size slots, the same number
// as in tPedivta. Leaving ENTG_SEQUENCIA out of an update or delete would touch each of those
// lines at once.
const TableDef& tEntgrad() {
  static const TableDef t{
      .name = "ENTGRAD",
      .columns =
          {
              {"ENTG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENTG_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"ENTG_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"ENTG_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"ENTG_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ENTG_SEQUENCIA", "INTEGER NOT NULL"},
              {"ENTG_TAM1", "VALOR"},
              {"ENTG_TAM2", "VALOR"},
              {"ENTG_TAM3", "VALOR"},
              {"ENTG_TAM4", "VALOR"},
              {"ENTG_TAM5", "VALOR"},
              {"ENTG_TAM6", "VALOR"},
              {"ENTG_TAM7", "VALOR"},
              {"ENTG_TAM8", "VALOR"},
              {"ENTG_TAM9", "VALOR"},
              {"ENTG_TAM10", "VALOR"},
              {"ENTG_TAM11", "VALOR"},
              {"ENTG_TAM12", "VALOR"},
              {"ENTG_TAM13", "VALOR"},
              {"ENTG_TAM14", "VALOR"},
              {"ENTG_TAM15", "VALOR"},
              {"ENTG_TAM16", "VALOR"},
              {"ENTG_TAM17", "VALOR"},
              {"ENTG_TAM18", "VALOR"},
              {"ENTG_TAM19", "VALOR"},
              {"ENTG_TAM20", "VALOR"},
              {"ENTG_TAM21", "VALOR"},
              {"ENTG_TAM22", "VALOR"},
              {"ENTG_TAM23", "VALOR"},
              {"ENTG_TAM24", "VALOR"},
          },
      .primaryKey = {"ENTG_EMPRESA", "ENTG_FORNECEDOR", "ENTG_TIPODOCTO", "ENTG_NUMERODOCTO", "ENTG_PRODUTO",
                     "ENTG_SEQUENCIA"},
  };
  return t;
}

// Unlike tEntgrad, the key has no sequence, so a product has one row per COMG_NUMERO and a
// repeated product must be merged into that row. The ten sizes are stored as pairs, COMG_TAM1 with
// COMG_ATE1 up to COMG_TAM10 with COMG_ATE10, so a new size needs both columns. The index lets a
// product be found across numbers, which the key cannot do, since COMG_NUMERO comes before
// COMG_PRODUTO in it.
const TableDef& tComgrad() {
  static const TableDef t{
      .name = "COMGRAD",
      .columns =
          {
              {"COMG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMG_NUMERO", "VARCHAR(6) NOT NULL"},
              {"COMG_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COMG_TAM1", "VALOR"},
              {"COMG_ATE1", "VALOR"},
              {"COMG_TAM2", "VALOR"},
              {"COMG_ATE2", "VALOR"},
              {"COMG_TAM3", "VALOR"},
              {"COMG_ATE3", "VALOR"},
              {"COMG_TAM4", "VALOR"},
              {"COMG_ATE4", "VALOR"},
              {"COMG_TAM5", "VALOR"},
              {"COMG_ATE5", "VALOR"},
              {"COMG_TAM6", "VALOR"},
              {"COMG_ATE6", "VALOR"},
              {"COMG_TAM7", "VALOR"},
              {"COMG_ATE7", "VALOR"},
              {"COMG_TAM8", "VALOR"},
              {"COMG_ATE8", "VALOR"},
              {"COMG_TAM9", "VALOR"},
              {"COMG_ATE9", "VALOR"},
              {"COMG_TAM10", "VALOR"},
              {"COMG_ATE10", "VALOR"},
          },
      .primaryKey = {"COMG_EMPRESA", "COMG_NUMERO", "COMG_PRODUTO"},
      .indices =
          {
              {.name = "COMGRADA", .columns = {"COMG_EMPRESA", "COMG_PRODUTO"}},
          },
  };
  return t;
}

// A product has a single row with twenty-four numbered slots, as many as the size columns of
// tPedivta, tEntgrad and tMovprog. The key has neither date nor sequence, so a changed value
// overwrites the old one and this table keeps no earlier figures.
const TableDef& tPrbases() {
  static const TableDef t{
      .name = "PRBASES",
      .columns =
          {
              {"PRB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRB_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PRB_BASE1", "VALOR"},
              {"PRB_BASE2", "VALOR"},
              {"PRB_BASE3", "VALOR"},
              {"PRB_BASE4", "VALOR"},
              {"PRB_BASE5", "VALOR"},
              {"PRB_BASE6", "VALOR"},
              {"PRB_BASE7", "VALOR"},
              {"PRB_BASE8", "VALOR"},
              {"PRB_BASE9", "VALOR"},
              {"PRB_BASE10", "VALOR"},
              {"PRB_BASE11", "VALOR"},
              {"PRB_BASE12", "VALOR"},
              {"PRB_BASE13", "VALOR"},
              {"PRB_BASE14", "VALOR"},
              {"PRB_BASE15", "VALOR"},
              {"PRB_BASE16", "VALOR"},
              {"PRB_BASE17", "VALOR"},
              {"PRB_BASE18", "VALOR"},
              {"PRB_BASE19", "VALOR"},
              {"PRB_BASE20", "VALOR"},
              {"PRB_BASE21", "VALOR"},
              {"PRB_BASE22", "VALOR"},
              {"PRB_BASE23", "VALOR"},
              {"PRB_BASE24", "VALOR"},
          },
      .primaryKey = {"PRB_EMPRESA", "PRB_PRODUTO"},
  };
  return t;
}

// The parent row of a plan: tPlanoproducos and tPlanoproduci repeat its company and code, with the
// same types, at the front of their own keys. The definitions shown for these tables declare no
// foreign key, so code that deletes or renumbers a plan has to take care of both dependent tables
// itself.
const TableDef& tPlanoproduc() {
  static const TableDef t{
      .name = "PLANOPRODUC",
      .columns =
          {
              {"PLA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PLA_CODIGO", "VARCHAR(8) NOT NULL"},
              {"PLA_DATA", "DATE"},
              {"PLA_OBSERVACAO", "VARCHAR(250)"},
          },
      .primaryKey = {"PLA_EMPRESA", "PLA_CODIGO"},
  };
  return t;
}

// PLAOS_OS is in the key, so a plan can list many of them but each one only once. The same
// PLAOS_OS may still appear under another plan, because PLAOS_CODIGO is part of the key as well.
const TableDef& tPlanoproducos() {
  static const TableDef t{
      .name = "PLANOPRODUCOS",
      .columns =
          {
              {"PLAOS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PLAOS_CODIGO", "VARCHAR(8) NOT NULL"},
              {"PLAOS_OS", "VARCHAR(8) NOT NULL"},
              {"PLAOS_CLIENTE", "VARCHAR(6)"},
          },
      .primaryKey = {"PLAOS_EMPRESA", "PLAOS_CODIGO", "PLAOS_OS"},
  };
  return t;
}

// PLAI_OS is outside the key and may be null, so a product and subproduct pair has one row per
// plan and that row can name at most one PLAI_OS. If a plan holds product 0000012 with subproduct
// 0000034 for one PLAI_OS, the same pair for a second one has to share the row or be refused.
const TableDef& tPlanoproduci() {
  static const TableDef t{
      .name = "PLANOPRODUCI",
      .columns =
          {
              {"PLAI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PLAI_CODIGO", "VARCHAR(8) NOT NULL"},
              {"PLAI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PLAI_SUBPRODUTO", "VARCHAR(7) NOT NULL"},
              {"PLAI_QUANTIDADE", "VALOR"},
              {"PLAI_AGUA", "VALOR"},
              {"PLAI_QTDEPUXADA", "VALOR"},
              {"PLAI_OS", "VARCHAR(8)"},
          },
      .primaryKey = {"PLAI_EMPRESA", "PLAI_CODIGO", "PLAI_PRODUTO", "PLAI_SUBPRODUTO"},
      .indices =
          {
              {.name = "PLANOPRODUCIA",
               .columns = {"PLAI_EMPRESA", "PLAI_CODIGO", "PLAI_OS", "PLAI_PRODUTO", "PLAI_SUBPRODUTO"}},
          },
  };
  // The index holds the key's four columns with PLAI_OS placed before the product, so the items of
  // a plan can be read grouped by PLAI_OS, which the key order does not give.
  return t;
}

// Holds the analysis lines of a product, numbered by PRODC_SEQUENCIA. The three text columns have
// the same VARCHAR(50) size as their counterparts in tCertificadoi, so a line can be copied there
// without being cut. If one side is widened, widen the other too, because Firebird raises an error
// when a text is too long for its column.
const TableDef& tProdcertificado() {
  static const TableDef t{
      .name = "PRODCERTIFICADO",
      .columns =
          {
              {"PRODC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRODC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PRODC_SEQUENCIA", "INTEGER NOT NULL"},
              {"PRODC_ANALISE", "VARCHAR(50)"},
              {"PRODC_METODO", "VARCHAR(50)"},
              {"PRODC_LIMITES", "VARCHAR(50)"},
          },
      .primaryKey = {"PRODC_EMPRESA", "PRODC_PRODUTO", "PRODC_SEQUENCIA"},
  };
  return t;
}

// The number alone identifies a certificate within a company. Client, product, lot and dates may
// all be null, so a certificate can be saved before they are known, and readers must cope with a
// missing product when they join to the product's lines.
const TableDef& tCertificado() {
  static const TableDef t{
      .name = "CERTIFICADO",
      .columns =
          {
              {"CER_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CER_NUMERO", "INTEGER NOT NULL"},
              {"CER_BOLETIM", "VARCHAR(10)"},
              {"CER_CLIENTE", "VARCHAR(6)"},
              {"CER_PRODUTO", "VARCHAR(7)"},
              {"CER_LOTE", "VARCHAR(20)"},
              {"CER_DATA", "DATE"},
              {"CER_ANALISTA", "VARCHAR(4)"},
              {"CER_DATAFABRICACAO", "DATE"},
              {"CER_DATAVALIDADE", "DATE"},
              {"CER_OBSERVACAO", "VARCHAR(250)"},
          },
      .primaryKey = {"CER_EMPRESA", "CER_NUMERO"},
  };
  return t;
}

// The lines of a certificate: the key is that of tCertificado plus a sequence. Analysis, method
// and limits are stored here again beside CERI_RESULTADO, so a result keeps its own copy of the
// limits, and editing a row of tProdcertificado does not by itself change certificates already
// saved.
const TableDef& tCertificadoi() {
  static const TableDef t{
      .name = "CERTIFICADOI",
      .columns =
          {
              {"CERI_EMPRESA", "CHAR(2) NOT NULL"},
              {"CERI_NUMERO", "INTEGER NOT NULL"},
              {"CERI_SEQUENCIA", "INTEGER NOT NULL"},
              {"CERI_ANALISE", "VARCHAR(50)"},
              {"CERI_METODO", "VARCHAR(50)"},
              {"CERI_LIMITES", "VARCHAR(50)"},
              {"CERI_RESULTADO", "VARCHAR(50)"},
          },
      .primaryKey = {"CERI_EMPRESA", "CERI_NUMERO", "CERI_SEQUENCIA"},
  };
  return t;
}

// The balance is kept per date, bulletin, product, grade, colour and location, so the same product
// in two locations has two rows. Primary key columns cannot be null, so a product without grade or
// colour still needs some agreed non-null value in PRODL_GRADE and PRODL_COR, the same one each
// time, or its rows will not be found again. The bar code is outside the key and holds 13
// characters, one fewer than PROCB_CODIGOBARRAS in tProdutocodbarras, so a 14-character code does
// not fit here.
const TableDef& tProduclocal() {
  static const TableDef t{
      .name = "PRODUCLOCAL",
      .columns =
          {
              {"PRODL_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRODL_DATA", "DATE NOT NULL"},
              {"PRODL_BOLETIM", "VARCHAR(10) NOT NULL"},
              {"PRODL_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PRODL_GRADE", "VARCHAR(3) NOT NULL"},
              {"PRODL_COR", "VARCHAR(2) NOT NULL"},
              {"PRODL_LOCALIZACAO", "VARCHAR(5) NOT NULL"},
              {"PRODL_CODIGOBARRA", "VARCHAR(13)"},
              {"PRODL_QTDE", "VALOR"},
              {"PRODL_SALDO", "VALOR"},
          },
      .primaryKey = {"PRODL_EMPRESA", "PRODL_DATA", "PRODL_BOLETIM", "PRODL_PRODUTO", "PRODL_GRADE", "PRODL_COR",
                     "PRODL_LOCALIZACAO"},
  };
  // PRODL_SALDO is stored beside PRODL_QTDE and not computed from it: a row with quantity 100 and
  // balance 40 is valid as far as this definition goes, and whoever takes stock out has to update
  // the balance.
  return t;
}

}  // namespace vd::schema::reg
