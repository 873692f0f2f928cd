// Service bulletins, protective equipment and finance tables.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes six database tables as constant data and hands them out as one list; nothing here
// touches a database. The first call builds the definitions and then the list of their addresses,
// and later calls return that same list. Column entries pair a name with SQL type text, and the
// key columns are declared NOT NULL, as a SQL primary key needs. VALOR is not a built-in SQL type,
// so the database must have a domain of that name before these columns can be declared. Header and
// detail tables are tied by matching key columns alone, because no foreign key is declared.
const std::vector<const TableDef*>& bulletinEpiFinanceTables() {
  // ORDSERVBOLETIMCOMP: complement lines of a service-order bulletin.
  static const TableDef kORDSERVBOLETIMCOMP{
      .name = "ORDSERVBOLETIMCOMP",
      .columns =
          {
              {"OSBC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSBC_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSBC_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSBC_ITEM", "INTEGER NOT NULL"},
              {"OSBC_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"OSBC_EMPRESA", "OSBC_NUMERO", "OSBC_SEQUENCIA", "OSBC_ITEM"},
  };

  // ORDSERVBOLETIMITEM: products used in a service-order bulletin.
  static const TableDef kORDSERVBOLETIMITEM{
      .name = "ORDSERVBOLETIMITEM",
      .columns =
          {
              {"OSBI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSBI_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSBI_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSBI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSBI_QUANTIDADE", "VALOR"},
              {"OSBI_VALORUNITARIO", "VALOR"},
              {"OSBI_VALORTOTAL", "VALOR"},
          },
      .primaryKey = {"OSBI_EMPRESA", "OSBI_NUMERO", "OSBI_SEQUENCIA", "OSBI_PRODUTO"},
  };

  // EPI: handouts of protective equipment to an employee.
  static const TableDef kEPI{
      .name = "EPI",
      .columns =
          {
              {"EPI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EPI_CODIGO", "VARCHAR(6) NOT NULL"},
              {"EPI_FUNCIONARIO", "VARCHAR(4)"},
              {"EPI_DATA", "DATE"},
              {"EPI_OBSERVACAO", "VARCHAR(250)"},
              {"EPI_REQUISI", "VARCHAR(8)"},
          },
      .primaryKey = {"EPI_EMPRESA", "EPI_CODIGO"},
  };

  // EPIITENS: items of a protective-equipment handout.
  static const TableDef kEPIITENS{
      .name = "EPIITENS",
      .columns =
          {
              {"EPII_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EPII_CODIGO", "VARCHAR(6) NOT NULL"},
              {"EPII_SEQUENCIA", "INTEGER NOT NULL"},
              {"EPII_PRODUTO", "VARCHAR(7)"},
              {"EPII_NUMEROCA", "VARCHAR(20)"},
              {"EPII_VALIDADE", "INTEGER"},
              {"EPII_STATUS", "VARCHAR(1)"},
          },
      .primaryKey = {"EPII_EMPRESA", "EPII_CODIGO", "EPII_SEQUENCIA"},
  };

  // FECHAMENTOFIN: monthly financial closing per year-month text and account.
  static const TableDef kFECHAMENTOFIN{
      .name = "FECHAMENTOFIN",
      .columns =
          {
              {"FECH_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FECH_ANOMES", "VARCHAR(6) NOT NULL"},
              {"FECH_CONTA", "VARCHAR(12) NOT NULL"},
              {"FECH_TIPO", "VARCHAR(1)"},
              {"FECH_VALORABERTO", "VALOR"},
              {"FECH_VALORBAIXADO", "VALOR"},
          },
      .primaryKey = {"FECH_EMPRESA", "FECH_ANOMES", "FECH_CONTA"},
  };

  // RETORNOBANCO: settlements read from bank return files.
  static const TableDef kRETORNOBANCO{
      .name = "RETORNOBANCO",
      .columns =
          {
              {"RET_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"RET_AGENCIA", "VARCHAR(5) NOT NULL"},
              {"RET_CONTACORRENTE", "VARCHAR(10) NOT NULL"},
              {"RET_CODCLIENTE", "VARCHAR(6) NOT NULL"},
              {"RET_NOSSONUMERO", "VARCHAR(20) NOT NULL"},
              {"RET_DATABAIXA", "DATE NOT NULL"},
              {"RET_DATAVENCTO", "DATE"},
              {"RET_PEDIDO", "VARCHAR(6)"},
              {"RET_DATAEMISSAO", "DATE"},
              {"RET_VALOR", "VALOR"},
              {"RET_VALORPAGO", "VALOR"},
              {"RET_OBS", "VARCHAR(250)"},
              {"RET_DATARETORNO", "DATE"},
              {"RET_HORA", "VARCHAR(8)"},
              {"RET_CONTA", "VARCHAR(12)"},
          },
      .primaryKey = {"RET_EMPRESA", "RET_AGENCIA", "RET_CONTACORRENTE", "RET_CODCLIENTE", "RET_NOSSONUMERO",
                     "RET_DATABAIXA"},
      .indices =
          {
              {.name = "RETORNOBANCOA", .columns = {"RET_EMPRESA", "RET_HORA", "RET_DATARETORNO"}},
              {.name = "RETORNOBANCOB",
               .columns = {"RET_EMPRESA", "RET_HORA", "RET_DATARETORNO", "RET_CONTA", "RET_NOSSONUMERO"}},
          },
  };

  // A definition reaches the caller through this list alone, so a new TableDef above has no effect
  // until its address is added here. EPI stands before EPIITENS, whose key extends the same
  // company and code with a sequence: handout 000010 with two items is one EPI row plus EPIITENS
  // rows with sequences 1 and 2. RETORNOBANCO has the settlement date in its key, so the same bank
  // number may be stored again under another date. Its two indices both begin with company, time
  // and return date, and a search that leaves out the time can use just the company part.
  static const std::vector<const TableDef*> tables{
      &kORDSERVBOLETIMCOMP, &kORDSERVBOLETIMITEM, &kEPI, &kEPIITENS, &kFECHAMENTOFIN, &kRETORNOBANCO,
  };
  // Returns a reference, so no list is copied and callers share one object. The definitions are
  // static as well, which keeps the stored addresses valid after the function returns; a plain
  // local TableDef would leave a dangling pointer in the list. The definitions are built before
  // the list and therefore destroyed after it at program exit. C++ makes the first initialization
  // of such statics thread-safe, so concurrent first calls need no lock of their own.
  return tables;
}

}  // namespace vd::schema
