// Work tables of stock, purchasing and production reports.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes the scratch tables that stock, purchasing and production reports fill, as constant
// data with no database access of its own. Every function has the same shape: a function-local
// static TableDef holds the name, the columns with their Firebird types, the primary key and, for
// some tables, extra indices, and the caller gets a reference to it. The functions share no state
// and can be called in any order. Key and index entries name columns by text, so renaming a column
// means changing each list that mentions it. VALOR is not a built-in Firebird type, so the domain
// must exist before a statement using these types can run.
const TableDef& tAuxili10() {
  // The static is built the first time control reaches it and is reused afterwards; C++ makes
  // concurrent first callers wait for that one construction. The designated initialisers must stay
  // in the order in which TableDef declares its members, or the code does not compile. Both key
  // columns are NOT NULL, as Firebird requires of a primary key. The three indices begin with the
  // company, so a report on one company can read its products by group, manufacturer or location,
  // with the description as the last sort column.
  static const TableDef t{
      .name = "AUXILI10",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_GRUPO", "VARCHAR(2)"},
              {"AUX_ESTANTERIOR", "VALOR"},
              {"AUX_ENTRADA", "VALOR"},
              {"AUX_SAIDA", "VALOR"},
              {"AUX_ESTATUAL", "VALOR"},
              {"AUX_ESTANTERIORNF", "VALOR"},
              {"AUX_ENTRADANF", "VALOR"},
              {"AUX_SAIDANF", "VALOR"},
              {"AUX_ESTATUALNF", "VALOR"},
              {"AUX_FABRICANTE", "VARCHAR(6)"},
              {"AUX_LOCALIZACAO", "VARCHAR(5)"},
              {"AUX_SUBGRUPO", "VARCHAR(2)"},
              {"AUX_DESCRICAO", "VARCHAR(50)"},
              {"AUX_VALORCOMPRA", "VALOR"},
              {"AUX_ESTATUALCOMPRA", "VALOR"},
              {"AUX_UNIDADE", "VARCHAR(3)"},
              {"AUX_APRESENTACAO", "VARCHAR(20)"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PRODUTO"},
      .indices =
          {
              {.name = "AUXIL10A", .columns = {"AUX_EMPRESA", "AUX_GRUPO", "AUX_SUBGRUPO", "AUX_DESCRICAO"}},
              {.name = "AUXIL10B", .columns = {"AUX_EMPRESA", "AUX_FABRICANTE", "AUX_DESCRICAO"}},
              {.name = "AUXIL10C", .columns = {"AUX_EMPRESA", "AUX_LOCALIZACAO", "AUX_DESCRICAO"}},
          },
  };
  // Returning a reference is valid because the static outlives the call, so a caller may keep the
  // address. A plain local here would leave that address dangling.
  return t;
}

// The key is supplier, document type and document number, so a second row with the same three
// values is refused even if its product differs. The product and the company are nullable columns
// outside the key. No indices are given, so that member keeps its default.
const TableDef& tAuxili11() {
  static const TableDef t{
      .name = "AUXILI11",
      .columns =
          {
              {"AUX_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"AUX_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"AUX_DOCUMENTO", "VARCHAR(10) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7)"},
              {"AUX_DATAENTRADA", "DATE"},
              {"AUX_PEDIDO", "VARCHAR(6)"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRUNITARIO", "VALOR"},
              {"AUX_IPI", "VALOR"},
              {"AUX_ICMS", "VALOR"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
          },
      .primaryKey = {"AUX_FORNECEDOR", "AUX_TIPODOCTO", "AUX_DOCUMENTO"},
  };
  return t;
}

// Both document numbers belong to the key and are NOT NULL, so a movement with just one document
// still needs a non-null value in the other column. The two indices hold the same columns in
// opposite order: AUXIL19A serves a search by type and then date, AUXIL19B one by date and then
// type, because a compound index helps from its leading column onwards.
const TableDef& tAuxili19() {
  static const TableDef t{
      .name = "AUXILI19",
      .columns =
          {
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_CODIGO", "VARCHAR(6) NOT NULL"},
              {"AUX_DOCUMENTO1", "VARCHAR(10) NOT NULL"},
              {"AUX_DOCUMENTO2", "VARCHAR(10) NOT NULL"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRUNIT", "VALOR"},
              {"AUX_IPI", "VALOR"},
              {"AUX_VLRTOTAL", "VALOR"},
              {"AUX_TIPO", "VARCHAR(7)"},
              {"AUX_NEGOCIACAO", "VARCHAR(20)"},
              {"AUX_TAM1", "VALOR"},
              {"AUX_TAM2", "VALOR"},
              {"AUX_TAM3", "VALOR"},
              {"AUX_TAM4", "VALOR"},
              {"AUX_TAM5", "VALOR"},
              {"AUX_TAM6", "VALOR"},
              {"AUX_TAM7", "VALOR"},
              {"AUX_TAM8", "VALOR"},
              {"AUX_TAM9", "VALOR"},
              {"AUX_TAM10", "VALOR"},
              {"AUX_HISTORICOOPERACAO", "VARCHAR(150)"},
              {"AUX_LOTEMEDICAMENTO", "VARCHAR(13)"},
          },
      .primaryKey = {"AUX_DATA", "AUX_CODIGO", "AUX_DOCUMENTO1", "AUX_DOCUMENTO2"},
      .indices =
          {
              {.name = "AUXIL19A", .columns = {"AUX_TIPO", "AUX_DATA"}},
              {.name = "AUXIL19B", .columns = {"AUX_DATA", "AUX_TIPO"}},
          },
  };
  return t;
}

// The sequence number closes the six-column key so that a product can occur more than once on one
// document: two lines of the same product can be stored as sequence 1 and 2, while a repeated 1 is
// refused. AUXIL21A suits a period of one company across suppliers, AUXIL21B the purchase history
// of one product by date.
const TableDef& tAuxili21() {
  static const TableDef t{
      .name = "AUXILI21",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"AUX_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"AUX_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_SEQUENCIA", "INTEGER NOT NULL"},
              {"AUX_FRETE", "VALOR"},
              {"AUX_DESCONTO", "VALOR"},
              {"AUX_OUTROS", "VALOR"},
              {"AUX_VLRNOTA", "VALOR"},
              {"AUX_PEDIDO", "VARCHAR(6)"},
              {"AUX_DATACOMPRA", "DATE"},
              {"AUX_DATAENTRADA", "DATE"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRUNITARIO", "VALOR"},
              {"AUX_IPI", "VALOR"},
              {"AUX_ICMS", "VALOR"},
              {"AUX_TOTAL", "VALOR"},
              {"AUX_VLRICMSST", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_FORNECEDOR", "AUX_TIPODOCTO", "AUX_NUMERODOCTO", "AUX_PRODUTO",
                     "AUX_SEQUENCIA"},
      .indices =
          {
              {.name = "AUXIL21A", .columns = {"AUX_EMPRESA", "AUX_DATAENTRADA", "AUX_FORNECEDOR", "AUX_PRODUTO"}},
              {.name = "AUXIL21B", .columns = {"AUX_EMPRESA", "AUX_PRODUTO", "AUX_DATAENTRADA"}},
          },
  };
  return t;
}

// One row is kept per product and supplier. The supplier is the second key column, so the key's
// own index does not help a search by supplier alone, which is why AUXILI33A exists. AUXILI33C
// orders the rows of a product by AUX_VLRREAL. That column is nullable here, unlike in AUXILI34,
// where it is part of the key.
const TableDef& tAuxili33() {
  static const TableDef t{
      .name = "AUXILI33",
      .columns =
          {
              {"AUX_CODPROD", "VARCHAR(7) NOT NULL"},
              {"AUX_FORNECEDOR", "VARCHAR(40) NOT NULL"},
              {"AUX_DESCPROD", "VARCHAR(50)"},
              {"AUX_LOJA1", "VALOR"},
              {"AUX_LOJA2", "VALOR"},
              {"AUX_LOJA3", "VALOR"},
              {"AUX_LOJA4", "VALOR"},
              {"AUX_FIX", "VALOR"},
              {"AUX_FOR", "VALOR"},
              {"AUX_PRZ", "VARCHAR(3)"},
              {"AUX_VLRDIG", "VALOR"},
              {"AUX_UNIT", "VALOR"},
              {"AUX_VLRREAL", "VALOR"},
              {"AUX_PORC", "VALOR"},
              {"AUX_PRECOVENDA", "VALOR"},
              {"AUX_COTACAO", "VARCHAR(15)"},
              {"AUX_CHAVEINDICE", "VARCHAR(6)"},
          },
      .primaryKey = {"AUX_CODPROD", "AUX_FORNECEDOR"},
      .indices =
          {
              {.name = "AUXILI33A", .columns = {"AUX_FORNECEDOR"}},
              {.name = "AUXILI33B", .columns = {"AUX_CODPROD", "AUX_FORNECEDOR", "AUX_VLRREAL"}},
              {.name = "AUXILI33C", .columns = {"AUX_CODPROD", "AUX_VLRREAL"}},
          },
  };
  return t;
}

// The value stands between product and supplier in the key, so the key's index runs through a
// product's rows by ascending value. Two suppliers at 10.00 give two rows, and one supplier at
// 10.00 and 12.50 also gives two. Column types differ from AUXILI33, for example AUX_PRZ is VALOR
// here and VARCHAR(3) there, so rows cannot be copied across by position.
const TableDef& tAuxili34() {
  static const TableDef t{
      .name = "AUXILI34",
      .columns =
          {
              {"AUX_CODPROD", "VARCHAR(7) NOT NULL"},
              {"AUX_VLRREAL", "VALOR NOT NULL"},
              {"AUX_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"AUX_DESCPROD", "VARCHAR(50)"},
              {"AUX_LOJA1", "VALOR"},
              {"AUX_LOJA2", "VALOR"},
              {"AUX_LOJA3", "VALOR"},
              {"AUX_LOJA4", "VALOR"},
              {"AUX_FIX", "VALOR"},
              {"AUX_FOR", "VALOR"},
              {"AUX_PRZ", "VALOR"},
              {"AUX_VLRDIG", "VALOR"},
              {"AUX_VLRUNIT", "VALOR"},
              {"AUX_PORC", "VALOR"},
              {"AUX_PRECOVENDA", "VALOR"},
              {"AUX_COTACAO", "VARCHAR(15)"},
              {"AUX_CHAVEINDICE", "VARCHAR(6)"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
          },
      .primaryKey = {"AUX_CODPROD", "AUX_VLRREAL", "AUX_FORNECEDOR"},
      .indices =
          {
              {.name = "AUXILI34A", .columns = {"AUX_CHAVEINDICE"}},
              {.name = "AUXILI34B", .columns = {"AUX_FORNECEDOR"}},
          },
  };
  return t;
}

// One row holds the four store figures of a product within a quotation. A fifth store would need a
// new column here and in the other tables that carry AUX_LOJA1 to AUX_LOJA4.
const TableDef& tAuxili41() {
  static const TableDef t{
      .name = "AUXILI41",
      .columns =
          {
              {"AUX_COTACAO", "VARCHAR(15) NOT NULL"},
              {"AUX_CODPROD", "VARCHAR(6) NOT NULL"},
              {"AUX_LOJA1", "VALOR"},
              {"AUX_LOJA2", "VALOR"},
              {"AUX_LOJA3", "VALOR"},
              {"AUX_LOJA4", "VALOR"},
          },
      .primaryKey = {"AUX_COTACAO", "AUX_CODPROD"},
  };
  return t;
}

// Figures are kept per company, product and salesperson, so a total per product has to be summed
// over the salesperson rows.
const TableDef& tAuxili42() {
  static const TableDef t{
      .name = "AUXILI42",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"AUX_VENDEDOR", "VARCHAR(4) NOT NULL"},
              {"AUX_ENTRADA", "VALOR"},
              {"AUX_DEVOLUCAO", "VALOR"},
              {"AUX_VENDAS", "VALOR"},
              {"AUX_UNITARIO", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PRODUTO", "AUX_VENDEDOR"},
  };
  return t;
}

// The four text columns carry a third value, a CHAR type of the same length as the VARCHAR before
// it; keep both lengths equal when changing one. AUX_MATPRIMA and AUX_UN are NOT NULL although
// they are outside the key, so an insert must supply them too.
const TableDef& tAuxproduc() {
  static const TableDef t{
      .name = "AUXPRODUC",
      .columns =
          {
              {"AUX_CODPROD", "VARCHAR(7) NOT NULL", "CHAR(7)"},
              {"AUX_CODIGO", "VARCHAR(7) NOT NULL", "CHAR(7)"},
              {"AUX_MATPRIMA", "VARCHAR(50) NOT NULL", "CHAR(50)"},
              {"AUX_UN", "VARCHAR(3) NOT NULL", "CHAR(3)"},
              {"AUX_QTDPREVISTA", "VALOR"},
              {"AUX_QTDUTILIZADA", "VALOR"},
              {"AUX_DIFERENCA", "VALOR"},
              {"AUX_PORDIFERENCA", "VALOR"},
          },
      .primaryKey = {"AUX_CODPROD", "AUX_CODIGO"},
  };
  return t;
}

}  // namespace vd::schema::reg
