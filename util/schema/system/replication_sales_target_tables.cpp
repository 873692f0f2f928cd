// Replication list, regions and sales targets.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes eight tables as constant data and hands them out as one list of pointers; it runs no
// SQL itself. Each TableDef is a function-local static, built on the first call, and its
// designated initialisers must follow the order in which TableDef declares its fields. A field
// left out, such as indices here, keeps its default. Every primary-key column is declared NOT
// NULL, and no other column carries that constraint here. Three tables also have an addOrder,
// which repeats exactly the names in columns in another sequence, so adding, renaming or dropping
// a column there means editing both lists to keep them matched.
const std::vector<const TableDef*>& replicationSalesTargetTables() {
  // TABELASRECENVREPLICADOR: the tables that a replicator receives and sends.
  static const TableDef kTABELASRECENVREPLICADOR{
      .name = "TABELASRECENVREPLICADOR",
      .columns =
          {
              {"TRER_ID", "INTEGER NOT NULL"},
              {"TRER_TABELA", "VARCHAR(50)"},
              {"TRER_RECEBE", "VARCHAR(5)"},
              {"TRER_ENVIA", "VARCHAR(5)"},
              {"TRER_TEMPOSINCONIZAR", "INTEGER"},
          },
      .primaryKey = {"TRER_ID"},
  };

  // REGIAO: sales regions.
  static const TableDef kREGIAO{
      .name = "REGIAO",
      .columns =
          {
              {"REG_ID", "INTEGER NOT NULL"},
              {"REG_DESCRICAO", "VARCHAR(30)"},
          },
      .primaryKey = {"REG_ID"},
  };

  // METASVENDAS: sales-target sets.
  // MET_FILIAL is added with its CREATE type: a boolean domain cannot hold a branch code.
  static const TableDef kMETASVENDAS{
      .name = "METASVENDAS",
      .columns =
          {
              {"MET_ID", "INTEGER NOT NULL"},    {"MET_DESCRICAO", "VARCHAR(100)"}, {"MET_ANOBASE", "INTEGER"},
              {"MET_DATAINICIOCALCULO", "DATE"}, {"MET_FILIAL", "VARCHAR(2)"},      {"MET_GRUPO", "VARCHAR(2)"},
              {"MET_QTDEMESESATIVO", "INTEGER"}, {"MET_MES01FECHADO", "BOLEANO"},   {"MET_MES02FECHADO", "BOLEANO"},
              {"MET_MES03FECHADO", "BOLEANO"},   {"MET_MES04FECHADO", "BOLEANO"},   {"MET_MES05FECHADO", "BOLEANO"},
              {"MET_MES06FECHADO", "BOLEANO"},   {"MET_MES07FECHADO", "BOLEANO"},   {"MET_MES08FECHADO", "BOLEANO"},
              {"MET_MES09FECHADO", "BOLEANO"},   {"MET_MES10FECHADO", "BOLEANO"},   {"MET_MES11FECHADO", "BOLEANO"},
              {"MET_MES12FECHADO", "BOLEANO"},   {"MET_PROCESSAPF", "BOLEANO"},
          },
      .primaryKey = {"MET_ID"},
      .addOrder =
          {
              "MET_ID",           "MET_DESCRICAO",      "MET_ANOBASE",      "MET_DATAINICIOCALCULO",
              "MET_GRUPO",        "MET_QTDEMESESATIVO", "MET_MES01FECHADO", "MET_MES02FECHADO",
              "MET_MES03FECHADO", "MET_MES04FECHADO",   "MET_MES05FECHADO", "MET_MES06FECHADO",
              "MET_MES07FECHADO", "MET_MES08FECHADO",   "MET_MES09FECHADO", "MET_MES10FECHADO",
              "MET_MES11FECHADO", "MET_MES12FECHADO",   "MET_FILIAL",       "MET_PROCESSAPF",
          },
  };

  // METASVENDASGERAL: overall targets of a target set per period (seven characters), group and subgroup.
  static const TableDef kMETASVENDASGERAL{
      .name = "METASVENDASGERAL",
      .columns =
          {
              {"METG_IDMETASVENDAS", "INTEGER NOT NULL"},
              {"METG_PERIODO", "VARCHAR(7) NOT NULL"},
              {"METG_GRUPO", "VARCHAR(2) NOT NULL"},
              {"METG_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"METG_QTDEMEDIAVENDA", "VALOR"},
              {"METG_PORCACRESCMEDIAVENDA", "VALOR"},
              {"METG_QTDEMETA", "VALOR"},
              {"METG_PORCSOBTOTALMETA", "VALOR"},
              {"METG_QTDEREALIZADO", "VALOR"},
              {"METG_PORCSBMETAREALIZADO", "VALOR"},
              {"METG_QTDECLIENTEATIVO", "INTEGER"},
              {"METG_QTDECLIENTEINATIVO", "INTEGER"},
              {"METG_QTDECLIENTETOTAL", "INTEGER"},
              {"METG_QTDECLIENTEATENDIDO", "INTEGER"},
              {"METG_PORCCLIENTEATENDIDO", "VALOR"},
              {"METG_ACRESCMEDIAVENDAFUTURA", "VALOR"},
          },
      .primaryKey = {"METG_IDMETASVENDAS", "METG_PERIODO", "METG_GRUPO", "METG_SUBGRUPO"},
  };

  // METASVENDASGRUPOSUBGRUPO: the product groups and subgroups that a target set covers.
  static const TableDef kMETASVENDASGRUPOSUBGRUPO{
      .name = "METASVENDASGRUPOSUBGRUPO",
      .columns =
          {
              {"METGSG_IDMETASVENDAS", "INTEGER NOT NULL"},
              {"METGSG_GRUPO", "VARCHAR(2) NOT NULL"},
              {"METGSG_SUBGRUPO", "VARCHAR(2) NOT NULL"},
          },
      .primaryKey = {"METGSG_IDMETASVENDAS", "METGSG_GRUPO", "METGSG_SUBGRUPO"},
  };

  // METASVENDASREGIAO: targets of a target set per region, period, group and subgroup, with the measures of
  // METASVENDASGERAL.
  static const TableDef kMETASVENDASREGIAO{
      .name = "METASVENDASREGIAO",
      .columns =
          {
              {"METR_IDMETASVENDAS", "INTEGER NOT NULL"},
              {"METR_IDREGIAO", "INTEGER NOT NULL"},
              {"METR_PERIODO", "VARCHAR(7) NOT NULL"},
              {"METR_GRUPO", "VARCHAR(2) NOT NULL"},
              {"METR_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"METR_QTDEMEDIAVENDA", "VALOR"},
              {"METR_PORCACRESCMEDIAVENDA", "VALOR"},
              {"METR_QTDEMETA", "VALOR"},
              {"METR_PORCSOBTOTALMETA", "VALOR"},
              {"METR_QTDEREALIZADO", "VALOR"},
              {"METR_PORCSBMETAREALIZADO", "VALOR"},
              {"METR_QTDECLIENTEATIVO", "INTEGER"},
              {"METR_QTDECLIENTEINATIVO", "INTEGER"},
              {"METR_QTDECLIENTETOTAL", "INTEGER"},
              {"METR_QTDECLIENTEATENDIDO", "INTEGER"},
              {"METR_PORCCLIENTEATENDIDO", "VALOR"},
              {"METR_ACRESCMEDIAVENDAFUTURA", "VALOR"},
          },
      .primaryKey = {"METR_IDMETASVENDAS", "METR_IDREGIAO", "METR_PERIODO", "METR_GRUPO", "METR_SUBGRUPO"},
      .addOrder =
          {
              "METR_IDMETASVENDAS",
              "METR_PERIODO",
              "METR_GRUPO",
              "METR_SUBGRUPO",
              "METR_QTDEMEDIAVENDA",
              "METR_PORCACRESCMEDIAVENDA",
              "METR_QTDEMETA",
              "METR_PORCSOBTOTALMETA",
              "METR_QTDEREALIZADO",
              "METR_PORCSBMETAREALIZADO",
              "METR_QTDECLIENTEATIVO",
              "METR_QTDECLIENTEINATIVO",
              "METR_QTDECLIENTETOTAL",
              "METR_QTDECLIENTEATENDIDO",
              "METR_PORCCLIENTEATENDIDO",
              "METR_IDREGIAO",
              "METR_ACRESCMEDIAVENDAFUTURA",
          },
  };

  // METASVENDASREPRESE: targets of a target set per region, representative, period, group and subgroup, with the
  // measures of METASVENDASGERAL.
  static const TableDef kMETASVENDASREPRESE{
      .name = "METASVENDASREPRESE",
      .columns =
          {
              {"METRP_IDMETASVENDAS", "INTEGER NOT NULL"},
              {"METRP_IDREGIAO", "INTEGER NOT NULL"},
              {"METRP_IDREPRESE", "VARCHAR(4) NOT NULL"},
              {"METRP_PERIODO", "VARCHAR(7) NOT NULL"},
              {"METRP_GRUPO", "VARCHAR(2) NOT NULL"},
              {"METRP_SUBGRUPO", "VARCHAR(2) NOT NULL"},
              {"METRP_QTDEMEDIAVENDA", "VALOR"},
              {"METRP_PORCACRESCMEDIAVENDA", "VALOR"},
              {"METRP_QTDEMETA", "VALOR"},
              {"METRP_PORCSOBTOTALMETA", "VALOR"},
              {"METRP_QTDEREALIZADO", "VALOR"},
              {"METRP_PORCSBMETAREALIZADO", "VALOR"},
              {"METRP_QTDECLIENTEATIVO", "INTEGER"},
              {"METRP_QTDECLIENTEINATIVO", "INTEGER"},
              {"METRP_QTDECLIENTETOTAL", "INTEGER"},
              {"METRP_QTDECLIENTEATENDIDO", "INTEGER"},
              {"METRP_PORCCLIENTEATENDIDO", "VALOR"},
              {"METRP_ACRESCMEDIAVENDAFUTURA", "VALOR"},
          },
      .primaryKey = {"METRP_IDMETASVENDAS", "METRP_IDREGIAO", "METRP_IDREPRESE", "METRP_PERIODO", "METRP_GRUPO",
                     "METRP_SUBGRUPO"},
      .addOrder =
          {
              "METRP_IDMETASVENDAS",
              "METRP_PERIODO",
              "METRP_GRUPO",
              "METRP_SUBGRUPO",
              "METRP_QTDEMEDIAVENDA",
              "METRP_PORCACRESCMEDIAVENDA",
              "METRP_QTDEMETA",
              "METRP_PORCSOBTOTALMETA",
              "METRP_QTDEREALIZADO",
              "METRP_PORCSBMETAREALIZADO",
              "METRP_QTDECLIENTEATIVO",
              "METRP_QTDECLIENTEINATIVO",
              "METRP_QTDECLIENTETOTAL",
              "METRP_QTDECLIENTEATENDIDO",
              "METRP_PORCCLIENTEATENDIDO",
              "METRP_IDREGIAO",
              "METRP_IDREPRESE",
              "METRP_ACRESCMEDIAVENDAFUTURA",
          },
  };

  // METASVENDASREPRESECLI: customer counts of a representative's targets per region and period.
  static const TableDef kMETASVENDASREPRESECLI{
      .name = "METASVENDASREPRESECLI",
      .columns =
          {
              {"METRPC_IDMETASVENDAS", "INTEGER NOT NULL"},
              {"METRPC_IDREGIAO", "INTEGER NOT NULL"},
              {"METRPC_IDREPRESE", "VARCHAR(4) NOT NULL"},
              {"METRPC_PERIODO", "VARCHAR(7) NOT NULL"},
              {"METRPC_ATIVOS", "VALOR"},
              {"METRPC_INATIVOS", "VALOR"},
              {"METRPC_ATENDIDOS", "VALOR"},
          },
      .primaryKey = {"METRPC_IDMETASVENDAS", "METRPC_IDREGIAO", "METRPC_IDREPRESE", "METRPC_PERIODO"},
  };

  // Only tables named in this list reach the caller, so a new definition above needs an entry here
  // too. The target set comes before the tables whose keys begin with its id, and REGIAO before
  // those keyed by region, though these definitions declare no foreign key. Keys grow with detail:
  // four columns in METASVENDASGERAL, five with the region, six with the representative.
  // METASVENDASREPRESECLI drops group and subgroup, so a representative with targets for three
  // subgroups in one region and period has three rows in METASVENDASREPRESE but a single row of
  // customer counts.
  static const std::vector<const TableDef*> tables{
      &kTABELASRECENVREPLICADOR,
      &kREGIAO,
      &kMETASVENDAS,
      &kMETASVENDASGERAL,
      &kMETASVENDASGRUPOSUBGRUPO,
      &kMETASVENDASREGIAO,
      &kMETASVENDASREPRESE,
      &kMETASVENDASREPRESECLI,
  };
  // Each call returns a reference to the same vector, so callers may keep the pointers while the
  // function's statics live and must not delete them. The first call does the building; if another
  // thread enters meanwhile, the language makes it wait until initialisation is complete. Should
  // an allocation throw on the way, the static being built counts as uninitialised and the next
  // call starts it again, while tables already finished are kept. The vector and the tables are
  // const, so a caller that wants another order or selection has to build its own list.
  return tables;
}

}  // namespace vd::schema
