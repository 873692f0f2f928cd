// Users, report menu, version, audit and screen-configuration tables.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Builds the schema definitions for screen settings, the report menu and report parameters,
// versions, audit trails and user permissions, and hands them out as one ordered list. Each
// definition is a function-local static, built on the first call and kept until the program ends,
// so the list can hold plain pointers. Nothing here touches the database: repairs are stored as
// function pointers tagged with the place where they run, and unset fields keep their defaults.
// Key columns must stay NOT NULL, as Firebird requires for a primary key. USUARIOEMPRESA is keyed
// by user alone, so a user has at most one company row.
const std::vector<const TableDef*>& userReportVersionAuditTables() {
  // CONFCPROD: per-user settings of a product lookup window.
  static const TableDef kCONFCPROD{
      .name = "CONFCPROD",
      .columns =
          {
              {"CCP_USUARIO", "VARCHAR(15) NOT NULL"},
              {"CCP_MARGEMSUPERIOR", "INTEGER"},
              {"CCP_MARGEMESQUERDA", "INTEGER"},
              {"CCP_ALTURA", "INTEGER"},
              {"CCP_LARGURA", "INTEGER"},
              {"CCP_FILTROPADRAO", "VARCHAR(80)"},
          },
      .primaryKey = {"CCP_USUARIO"},
  };

  // CONFCPRODI: the grid columns of that lookup per user, numbered.
  static const TableDef kCONFCPRODI{
      .name = "CONFCPRODI",
      .columns =
          {
              {"CCPI_USUARIO", "VARCHAR(15) NOT NULL"},
              {"CCPI_ITEM", "INTEGER NOT NULL"},
              {"CCPI_CAMPO", "VARCHAR(40)"},
              {"CCPI_RELACIONAMENTO", "VARCHAR(50)"},
              {"CCPI_TITULO", "VARCHAR(40)"},
              {"CCPI_ALINHAMENTO", "VARCHAR(20)"},
              {"CCPI_LARGURA", "INTEGER"},
          },
      .primaryKey = {"CCPI_USUARIO", "CCPI_ITEM"},
  };

  // USUARIOEMPRESA: the company a user works in, with a location code, a second user name and two bank agency and
  // account pairs.
  static const TableDef kUSUARIOEMPRESA{
      .name = "USUARIOEMPRESA",
      .columns =
          {
              {"USE_USUARIO", "VARCHAR(15) NOT NULL"},
              {"USE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"USE_LOCALIZACAO", "VARCHAR(5)"},
              {"USE_USUAVISOIMPRESSAO", "VARCHAR(15)"},
              {"USE_AGENCIA", "VARCHAR(5)"},
              {"USE_CONTA", "VARCHAR(9)"},
              {"USE_AGENCIAGERENCIAL", "VARCHAR(5)"},
              {"USE_CONTAGERENCIAL", "VARCHAR(9)"},
          },
      .primaryKey = {"USE_USUARIO"},
  };

  // CONFIGOS: print layout of a single model.
  static const TableDef kCONFIGOS{
      .name = "CONFIGOS",
      .columns =
          {
              {"CAMPO", "VARCHAR(3) NOT NULL"},
              {"DESCRICAO", "VARCHAR(30)"},
              {"FONTE", "VARCHAR(20)"},
              {"TAMANHO", "VALOR"},
              {"ESQUERDA", "VALOR"},
              {"TOPO", "VALOR"},
              {"ALTURA", "VALOR"},
              {"LARGURA", "VALOR"},
              {"TIPO", "VARCHAR(1)"},
          },
      .primaryKey = {"CAMPO"},
  };

  // CONFVISUAL: per-user visual setting.
  static const TableDef kCONFVISUAL{
      .name = "CONFVISUAL",
      .columns =
          {
              {"CONVI_USUARIO", "VARCHAR(15) NOT NULL"},
              {"CONVI_CAMINHO", "VARCHAR(250)"},
              {"CONVI_ARQUIVO", "VARCHAR(50)"},
          },
      .primaryKey = {"CONVI_USUARIO"},
  };

  // MENURELATORIO: menu entries.
  static const TableDef kMENURELATORIO{
      .name = "MENURELATORIO",
      .columns =
          {
              {"MENREL_ID", "INTEGER NOT NULL"},
              {"MENREL_NIVEL", "VARCHAR(30)"},
              {"MENREL_DESCRICAO", "VARCHAR(60)"},
              {"MENREL_TIPO", "VARCHAR(20)"},
          },
      .primaryKey = {"MENREL_ID"},
      .repairs =
          {
              {.name = "MENURELATORIO entry kind", .place = RepairPlace::AfterKey, .run = &defaultMenuEntryKind},
          },
  };

  // RELATORIOS: a report.
  static const TableDef kRELATORIOS{
      .name = "RELATORIOS",
      .columns =
          {
              {"RELD_ID", "INTEGER NOT NULL"},
              {"RELD_NOMERELATORIO", "VARCHAR(100)"},
              {"RELD_CAMINHOFISICO", "VARCHAR(250)"},
              {"RELD_IDMENURELATORIO", "INTEGER"},
          },
      .primaryKey = {"RELD_ID"},
  };

  // RELATORIOSACESSO: which user may run which report.
  static const TableDef kRELATORIOSACESSO{
      .name = "RELATORIOSACESSO",
      .columns =
          {
              {"RELA_ID", "INTEGER NOT NULL"},
              {"RELA_IDRELDINAMICOS", "INTEGER"},
              {"RELA_USUARIO", "VARCHAR(15)"},
          },
      .primaryKey = {"RELA_ID"},
      .repairs =
          {
              {.name = "RELATORIOSACESSO empty rebuild",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyAndOutdated},
          },
  };

  // PARAMGMODULOS: help texts per general-parameter code and module.
  static const TableDef kPARAMGMODULOS{
      .name = "PARAMGMODULOS",
      .columns =
          {
              {"PARGM_PARAMETRO", "VARCHAR(10) NOT NULL"},
              {"PARGM_MODULO", "VARCHAR(4) NOT NULL"},
              {"PARGM_LOCALATIVACAO", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
              {"PARGM_DESCPROCESSO", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
              {"PARGM_NIVELSUPERIOR", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
              {"PARGM_NIVELINFERIOR", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
          },
      .primaryKey = {"PARGM_PARAMETRO", "PARGM_MODULO"},
      .repairs =
          {
              {.name = "PARAMGMODULOS empty rebuild",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyAndOutdated},
              {.name = "PARAMGMODULOS help texts", .place = RepairPlace::AfterKey, .run = &fillParameterHelpTexts},
          },
  };

  // RELATORIOSSQLPARAM: the parameters of an SQL report.
  static const TableDef kRELATORIOSSQLPARAM{
      .name = "RELATORIOSSQLPARAM",
      .columns =
          {
              {"RSQLPR_IDRELATORIO", "INTEGER NOT NULL"},
              {"RSQLPR_ID", "INTEGER NOT NULL"},
              {"RSQLPR_NOMEPARAMETRO", "VARCHAR(50)"},
              {"RSQLPR_TIPOPARAMETRO", "VARCHAR(50)"},
              {"RSQLPR_TABELAPARAMETRO", "VARCHAR(50)"},
              {"RSQLPR_NOMEPARAMUSUARIO", "VARCHAR(50)"},
              {"RSQLPR_CAMPORELACIONAL", "VARCHAR(50)"},
              {"RSQLPR_OBRIGATORIO", "VARCHAR(3)"},
          },
      .primaryKey = {"RSQLPR_IDRELATORIO", "RSQLPR_ID"},
      .repairs =
          {
              {.name = "RELATORIOSSQLPARAM empty rebuild",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyAndOutdated},
          },
  };

  // RELATORIOSSQLPARAMCAMPOS: columns of a parameter's table listed for the user.
  static const TableDef kRELATORIOSSQLPARAMCAMPOS{
      .name = "RELATORIOSSQLPARAMCAMPOS",
      .columns =
          {
              {"RSQLPRC_IDRELATORIO", "INTEGER NOT NULL"},
              {"RSQLPRC_IDRELATORIOSSQLPARAM", "INTEGER NOT NULL"},
              {"RSQLPRC_ID", "INTEGER NOT NULL"},
              {"RSQLPRC_NOMECAMPO", "VARCHAR(50)"},
              {"RSQLPRC_NOMEUSUARIO", "VARCHAR(20)"},
          },
      .primaryKey = {"RSQLPRC_IDRELATORIO", "RSQLPRC_IDRELATORIOSSQLPARAM", "RSQLPRC_ID"},
      .repairs =
          {
              {.name = "RELATORIOSSQLPARAMCAMPOS empty rebuild",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyAndOutdated},
          },
  };

  // VERSAO: one row per database version applied.
  static const TableDef kVERSAO{
      .name = "VERSAO",
      .columns =
          {
              {"VER_NUMERO", "VARCHAR(5) NOT NULL"},
              {"VER_DATA", "DATE"},
              {"VER_ATUALIZACOES", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
          },
      .primaryKey = {"VER_NUMERO"},
  };

  // LOGOPERACAO: the audit row of an operation of weight, written by each program.
  static const TableDef kLOGOPERACAO{
      .name = "LOGOPERACAO",
      .columns =
          {
              {"LOG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LOG_CODIGO", "INTEGER NOT NULL"},
              {"LOG_DATA", "DATE"},
              {"LOG_HORA", "HORA"},
              {"LOG_USUARIO", "VARCHAR(15)"},
              {"LOG_PEDIDO", "VARCHAR(6)"},
              {"LOG_OBSERVACAO", "VARCHAR(255)"},
              {"LOG_CLIENTE", "VARCHAR(6)"},
              {"LOG_MODULO", "VARCHAR(10)"},
              {"LOG_MAQUINA", "VARCHAR(20)"},
              {"LOG_USUARIOMAQUINA", "VARCHAR(30)"},
          },
      .primaryKey = {"LOG_EMPRESA", "LOG_CODIGO"},
  };

  // LOG: users and the permission codes they hold.
  static const TableDef kLOG{
      .name = "LOG",
      .columns =
          {
              {"LOG_USUARIO", "VARCHAR(15) NOT NULL"},
              {"LOG_NIVEL", "VARCHAR(15) NOT NULL"},
              {"LOG_SENHA", "VARCHAR(10)"},
              {"LOG_LOCAL", "VARCHAR(1)"},
          },
      .primaryKey = {"LOG_USUARIO", "LOG_NIVEL"},
  };

  // LOGLANCACARTAO: trail of card-payment entries.
  static const TableDef kLOGLANCACARTAO{
      .name = "LOGLANCACARTAO",
      .columns =
          {
              {"LOGC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LOGC_CODIGO", "INTEGER NOT NULL"},
              {"LOGC_PEDIDO", "VARCHAR(6)"},
              {"LOGC_PEDORIGINAL", "VARCHAR(6)"},
              {"LOGC_TIPOTEF", "VARCHAR(50)"},
              {"LOGC_OBS", "VARCHAR(255)"},
              {"LOGC_DATA", "DATE"},
              {"LOGC_VALOR", "VALOR"},
          },
      .primaryKey = {"LOGC_EMPRESA", "LOGC_CODIGO"},
      .indices =
          {
              {.name = "LOGLANCACARTAOB", .columns = {"LOGC_DATA", "LOGC_EMPRESA"}},
          },
      .existing = ExistingColumns::Redeclared,
  };

  // The position here is the block order of the group, and a definition left out of the list does
  // not reach the caller even though it is built above. The vector stores addresses, so the
  // columns and repairs are read from the statics themselves. One entry can carry repairs at two
  // places: an existing, empty PARAMGMODULOS with an older layout is rebuilt before its block, and
  // its help texts are filled only after its key step. A text width that differs from the stored
  // one, say 20 against 30, counts as an older layout; BLOB columns have no declared length to
  // compare.
  static const std::vector<const TableDef*> tables{
      &kCONFCPROD,
      &kCONFCPRODI,
      &kUSUARIOEMPRESA,
      &kCONFIGOS,
      &kCONFVISUAL,
      &kMENURELATORIO,
      &kRELATORIOS,
      &kRELATORIOSACESSO,
      &kPARAMGMODULOS,
      &kRELATORIOSSQLPARAM,
      &kRELATORIOSSQLPARAMCAMPOS,
      &kVERSAO,
      &kLOGOPERACAO,
      &kLOG,
      &kLOGLANCACARTAO,
  };
  // Returns the same vector on every call, by reference and without copying. A caller may copy the
  // pointers into a longer list of its own, because the definitions they point to outlive the
  // call. The vector is built after the definitions and so is destroyed before them at program
  // end, which means it does not hold dangling addresses while it exists. Both the list and the
  // definitions are const: a per-database difference has to be handled by a repair working on its
  // context, not by altering an entry, since a change would be seen by all later callers.
  return tables;
}

}  // namespace vd::schema
