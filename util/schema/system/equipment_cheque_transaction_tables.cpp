// Equipment, cheque control and the stock transactions of the web shop.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes four tables as constant data and hands them out as one list, without touching a
// database itself. Each definition pairs column names with SQL types, then repeats some of those
// names as plain strings in its primary key and indices, so the compiler does not notice a
// misspelt or renamed column. Every primary key column is declared NOT NULL, and a column added to
// a key needs the same. In CONTCHEQUE the control number closes the key: one payment can hold
// cheques 000001 and 000002, but a second 000001 for it breaks the key. The definitions are built
// first, the list of their addresses last.
const std::vector<const TableDef*>& equipmentChequeTransactionTables() {
  // EQUIPAMENTOS: customers' equipment and vehicles, keyed by company and a seven-character code.
  static const TableDef kEQUIPAMENTOS{
      .name = "EQUIPAMENTOS",
      .columns =
          {
              {"EQI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EQI_CODIGO", "VARCHAR(7) NOT NULL"},
              {"EQI_DESCRICAO", "VARCHAR(50)"},
              {"EQI_FABRICANTE", "VARCHAR(6)"},
              {"EQI_CHASSI", "VARCHAR(20)"},
              {"EQI_MARCA", "VARCHAR(4)"},
              {"EQI_MODELO", "VARCHAR(6)"},
              {"EQI_COR", "VARCHAR(2)"},
              {"EQI_ANOFAB", "INTEGER"},
              {"EQI_ANOMOD", "INTEGER"},
              {"EQI_VALORKM", "VALOR"},
              {"EQI_VALORHORA", "VALOR"},
              {"EQI_SERIE", "VARCHAR(20)"},
              {"EQI_CLIENTE", "VARCHAR(6)"},
              {"EQI_PRODUTO", "VARCHAR(7)"},
          },
      .primaryKey = {"EQI_EMPRESA", "EQI_CODIGO"},
      .indices =
          {
              {.name = "EQUIPAMENTOSA", .columns = {"EQI_DESCRICAO"}},
              {.name = "EQUIPAMENTOSB", .columns = {"EQI_EMPRESA", "EQI_CHASSI"}},
              {.name = "EQUIPAMENTOSC", .columns = {"EQI_EMPRESA", "EQI_PRODUTO"}},
          },
  };

  // SITUAOS: the list of service-order situations.
  static const TableDef kSITUAOS{
      .name = "SITUAOS",
      .columns =
          {
              {"SIT_DESCRICAO", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"SIT_DESCRICAO"},
  };

  // CONTCHEQUE: cheques received, keyed by the company, order, customer, due date and document of the payment they
  // belong to and a control number.
  static const TableDef kCONTCHEQUE{
      .name = "CONTCHEQUE",
      .columns =
          {
              {"CH_PEMPRESA", "VARCHAR(2) NOT NULL"},
              {"CH_PNUMEROPED", "VARCHAR(6) NOT NULL"},
              {"CH_PCLIENTE", "VARCHAR(6) NOT NULL"},
              {"CH_PVENCDATA", "DATE NOT NULL"},
              {"CH_PDOCTO", "VARCHAR(10) NOT NULL"},
              {"CH_NUMERO", "VARCHAR(6) NOT NULL"},
              {"CH_ENTRADA", "DATE"},
              {"CH_ENDOSSANTE", "VARCHAR(50)"},
              {"CH_ASSINANTE", "VARCHAR(50)"},
              {"CH_BANCO", "VARCHAR(20)"},
              {"CH_NUMEROCHEQUE", "VARCHAR(10)"},
              {"CH_VENCIMENTO", "DATE"},
              {"CH_VALOR", "VALOR"},
              {"CH_SAIDA", "DATE"},
              {"CH_DESTINO", "VARCHAR(10)"},
              {"CH_DESCDESTINO", "VARCHAR(50)"},
              {"CH_PROCESSA", "BOLEANO"},
              {"CH_VENCDATA", "DATE"},
              {"CH_CMC7", "VARCHAR(40)"},
              {"CH_CODBANCO", "VARCHAR(3)"},
              {"CH_CODAGENCIA", "VARCHAR(4)"},
              {"CH_COMPENSACAO", "VARCHAR(3)"},
              {"CH_CODCONTACORRENTE", "VARCHAR(7)"},
              {"CH_EMPORIGEM", "VARCHAR(2)"},
              {"CH_FLAGPEXPORT", "VARCHAR(2)"},
              {"CH_CNPJCPF", "VARCHAR(14)"},
              {"CH_REGISTRO", "VALOR"},
              {"CH_BORDERO", "VARCHAR(10)"},
              {"CH_JUROSMES", "VALOR"},
              {"CH_FLAG", "VARCHAR(1)"},
              {"CH_FORNECEDOR", "VARCHAR(6)"},
              {"CH_REPRESENTANTE", "VARCHAR(4)"},
              {"CH_FILIAL", "VARCHAR(2)"},
              {"CH_NOTAFISCAL", "VARCHAR(6)"},
              {"CH_EMISSAONF", "DATE"},
          },
      .primaryKey = {"CH_PEMPRESA", "CH_PNUMEROPED", "CH_PCLIENTE", "CH_PVENCDATA", "CH_PDOCTO", "CH_NUMERO"},
      .indices =
          {
              {.name = "CONTCHEQUEA", .columns = {"CH_PEMPRESA", "CH_NUMERO"}},
              {.name = "CONTCHEQUEB", .columns = {"CH_PEMPRESA", "CH_BANCO"}},
              {.name = "CONTCHEQUEC", .columns = {"CH_PEMPRESA", "CH_NUMEROCHEQUE"}},
              {.name = "CONTCHEQUED", .columns = {"CH_PEMPRESA", "CH_ENTRADA"}},
              {.name = "CONTCHEQUEE", .columns = {"CH_PEMPRESA", "CH_SAIDA"}},
              {.name = "CONTCHEQUEF", .columns = {"CH_PEMPRESA", "CH_VENCIMENTO"}},
              {.name = "CONTCHEQUEG", .columns = {"CH_PEMPRESA", "CH_ENDOSSANTE", "CH_VENCIMENTO"}},
              {.name = "CONTCHEQUEH", .columns = {"CH_PEMPRESA", "CH_ASSINANTE", "CH_VENCIMENTO"}},
              {.name = "CONTCHEQUEI", .columns = {"CH_PEMPRESA", "CH_NUMERO"}},
              {.name = "CONTCHEQUEJ", .columns = {"CH_PEMPRESA", "CH_CMC7"}},
              {.name = "CONTCHEQUEK",
               .columns = {"CH_PEMPRESA", "CH_CODBANCO", "CH_CODAGENCIA", "CH_COMPENSACAO", "CH_CODCONTACORRENTE"}},
              {.name = "CONTCHEQUEL", .columns = {"CH_PEMPRESA", "CH_EMPORIGEM", "CH_ENTRADA"}},
          },
  };

  // TRANSACAO: stock transactions waiting to be processed, keyed by company and number.
  static const TableDef kTRANSACAO{
      .name = "TRANSACAO",
      .columns =
          {
              {"TRA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TRA_NUMERO", "INTEGER NOT NULL"},
              {"TRA_DATA", "DATE"},
              {"TRA_PRODUTO", "VARCHAR(7)"},
              {"TRA_CODIGOBARRA", "VARCHAR(13)"},
              {"TRA_ORIGEM", "VARCHAR(2)"},
              {"TRA_QTDE", "VALOR"},
              {"TRA_PROCESSADO", "BOLEANO"},
          },
      .primaryKey = {"TRA_EMPRESA", "TRA_NUMERO"},
      .indices =
          {
              {.name = "TRANSACAOA", .columns = {"TRA_EMPRESA", "TRA_PROCESSADO"}},
              {.name = "TRANSACAOB", .columns = {"TRA_PROCESSADO"}},
              {.name = "TRANSACAOC", .columns = {"TRA_EMPRESA", "TRA_PRODUTO", "TRA_PROCESSADO"}},
          },
  };

  // The list stores addresses, not copies, so the definitions above have to be static: as ordinary
  // locals they would be gone once the function returns and each pointer would dangle. A
  // definition takes part only if its address stands here; one that is declared but not listed
  // still compiles, yet callers of this function never receive it. The entries follow the order of
  // the definitions, so a caller walking the list meets EQUIPAMENTOS first and TRANSACAO last.
  // Both the pointers and the tables behind them are const, so a caller cannot alter a definition
  // through the list.
  static const std::vector<const TableDef*> tables{
      &kEQUIPAMENTOS,
      &kSITUAOS,
      &kCONTCHEQUE,
      &kTRANSACAO,
  };
  // This returns a reference to the one static list, so repeated calls cost no rebuild and yield
  // the same addresses, which callers may keep while the program runs. The first call builds the
  // statics from top to bottom, and C++ makes other threads that arrive meanwhile wait for each of
  // them. If building one throws, for instance for lack of memory, the next call tries that one
  // again and keeps those already finished. At program exit they are destroyed in reverse, the
  // list before the tables it points to.
  return tables;
}

}  // namespace vd::schema
