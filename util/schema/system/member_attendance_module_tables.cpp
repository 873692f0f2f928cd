// Member attendance records and the optional modules.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Builds, on the first call, the constant definitions of eight tables and hands out one list of
// pointers to them; it runs no SQL itself. Every table but MODULOS starts its primary key with a
// company column, so numbers can repeat between companies: attendance 1 may exist under both "01"
// and "02". MODULOS has no company column and is the one table with a seed. Its keyCount of 1
// makes MOD_CODIGO the matching column, and updateColumns names just the description, so the
// upsert is declared to leave MOD_ATIVO of an existing module as it was.
const std::vector<const TableDef*>& memberAttendanceModuleTables() {
  // ASATENDIMENTO: attendances of an association's members.
  static const TableDef kASATENDIMENTO{
      .name = "ASATENDIMENTO",
      .columns =
          {
              {"ASAT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ASAT_CODIGO", "INTEGER NOT NULL"},
              {"ASAT_ASSOCIADO", "VARCHAR(6)"},
              {"ASAT_DATA", "DATE"},
              {"ASAT_HORA", "HORA"},
              {"ASAT_APARELHOMARCA", "INTEGER"},
              {"ASAT_APARELHOMODELO", "INTEGER"},
              {"ASAT_HOSPITAL", "VARCHAR(6)"},
              {"ASAT_DATAIMPLANT", "DATE"},
              {"ASAT_ATENDENTE", "VARCHAR(4)"},
              {"ASAT_TIPOATENDIMENTO", "INTEGER"},
              {"ASAT_RESUMOASSUNTO", "VARCHAR(150)"},
              {"ASAT_ASSUNTO1", "VARCHAR(250)"},
              {"ASAT_ASSUNTO2", "VARCHAR(250)"},
              {"ASAT_ASSUNTO3", "VARCHAR(250)"},
              {"ASAT_ASSUNTO4", "VARCHAR(250)"},
              {"ASAT_ASSUNTO5", "VARCHAR(250)"},
              {"ASAT_ASSUNTO6", "VARCHAR(250)"},
              {"ASAT_ASSUNTO7", "VARCHAR(250)"},
              {"ASAT_ASSUNTO8", "VARCHAR(250)"},
              {"ASAT_ASSUNTO9", "VARCHAR(250)"},
              {"ASAT_ASSUNTO10", "VARCHAR(250)"},
              {"ASAT_ASSUNTO11", "VARCHAR(250)"},
              {"ASAT_ASSUNTO12", "VARCHAR(250)"},
              {"ASAT_ASSUNTO13", "VARCHAR(250)"},
              {"ASAT_ASSUNTO14", "VARCHAR(250)"},
              {"ASAT_ASSUNTO15", "VARCHAR(250)"},
              {"ASAT_ASSUNTO16", "VARCHAR(250)"},
              {"ASAT_PROVIDENCIA1", "VARCHAR(250)"},
              {"ASAT_PROVIDENCIA2", "VARCHAR(250)"},
              {"ASAT_PROVIDENCIA3", "VARCHAR(250)"},
              {"ASAT_PROVIDENCIA4", "VARCHAR(250)"},
              {"ASAT_OBSERVACAO1", "VARCHAR(250)"},
              {"ASAT_OBSERVACAO2", "VARCHAR(250)"},
              {"ASAT_OBSERVACAO3", "VARCHAR(250)"},
              {"ASAT_OBSERVACAO4", "VARCHAR(250)"},
              {"ASAT_MOTIVOATENDIMENTO", "INTEGER"},
              {"ASAT_DETALHESATENDIMENTO", "INTEGER"},
              {"ASAT_CRITICAS", "VARCHAR(150)"},
              {"ASAT_USUARIO", "VARCHAR(15)"},
          },
      .primaryKey = {"ASAT_EMPRESA", "ASAT_CODIGO"},
      .indices =
          {
              {.name = "ASATENDIMENTOA", .columns = {"ASAT_EMPRESA", "ASAT_ASSOCIADO"}},
              {.name = "ASATENDIMENTOB", .columns = {"ASAT_EMPRESA", "ASAT_ASSOCIADO", "ASAT_CODIGO"}},
          },
  };

  // MODULOS: optional modules by number, with a description and an active text ("Não" for a newly seeded module).
  static const TableDef kMODULOS{
      .name = "MODULOS",
      .columns =
          {
              {"MOD_CODIGO", "INTEGER NOT NULL"},
              {"MOD_DESCRICAO", "VARCHAR(50)"},
              {"MOD_ATIVO", "VARCHAR(3)"},
          },
      .primaryKey = {"MOD_CODIGO"},
      .seeds = {{.rule = SeedRule::Upsert,
                 .columns = {"MOD_CODIGO", "MOD_DESCRICAO", "MOD_ATIVO"},
                 .keyCount = 1,
                 .updateColumns = {"MOD_DESCRICAO"},
                 .rows = {{"1", "SERVIÇO SOCIAL", "Não"}}}},
  };

  // ASEVOLUCAO: evolution notes of a member.
  static const TableDef kASEVOLUCAO{
      .name = "ASEVOLUCAO",
      .columns =
          {
              {"ASEV_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ASEV_CODIGO", "INTEGER NOT NULL"},
              {"ASEV_ASSOCIADO", "VARCHAR(6)"},
              {"ASEV_DATA", "DATE"},
              {"ASEV_HORA", "HORA"},
              {"ASEV_APARELHOMARCA", "INTEGER"},
              {"ASEV_APARELHOMODELO", "INTEGER"},
              {"ASEV_HOSPITAL", "VARCHAR(6)"},
              {"ASEV_DATAIMPLANTE", "DATE"},
              {"ASEV_ATENDENTE", "VARCHAR(4)"},
              {"ASEV_RESPONSAVEL", "VARCHAR(100)"},
              {"ASEV_DESCEVOLUCAO1", "VARCHAR(250)"},
              {"ASEV_DESCEVOLUCAO2", "VARCHAR(250)"},
              {"ASEV_DESCEVOLUCAO3", "VARCHAR(250)"},
              {"ASEV_DESCEVOLUCAO4", "VARCHAR(250)"},
          },
      .primaryKey = {"ASEV_EMPRESA", "ASEV_CODIGO"},
  };

  // ASNOVOSSOCIOS: first contacts of prospective members.
  static const TableDef kASNOVOSSOCIOS{
      .name = "ASNOVOSSOCIOS",
      .columns =
          {
              {"ASNS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ASNS_CODIGO", "INTEGER NOT NULL"},
              {"ASNS_ATENDENTE", "VARCHAR(4)"},
              {"ASNS_DATA", "DATE"},
              {"ASNS_HORA", "HORA"},
              {"ASNS_NOMEDOIMPLANTADO", "VARCHAR(50)"},
              {"ASNS_NOMEDOCONTATO", "VARCHAR(50)"},
              {"ASNS_CIDADE", "VARCHAR(50)"},
              {"ASNS_ESTADO", "VARCHAR(2)"},
              {"ASNS_TELEFONE1", "VARCHAR(11)"},
              {"ASNS_TELEFONE2", "VARCHAR(11)"},
              {"ASNS_CELULAR1", "VARCHAR(11)"},
              {"ASNS_CELULAR2", "VARCHAR(11)"},
              {"ASNS_FAX", "VARCHAR(11)"},
              {"ASNS_EMAIL", "VARCHAR(50)"},
              {"ASNS_TIPOATENDIMENTO", "INTEGER"},
              {"ASNS_COMOSOUBE", "VARCHAR(50)"},
              {"ASNS_HOSPITAL", "VARCHAR(6)"},
              {"ASNS_APARELHOMARCA", "INTEGER"},
              {"ASNS_APARELHOMODELO", "INTEGER"},
              {"ASNS_DATAIMPLANTE", "DATE"},
              {"ASNS_ORIENTACOES", "VARCHAR(30)"},
              {"ASNS_ENVIOFICHA", "VARCHAR(20)"},
              {"ASNS_ASSOCIOUSE", "VARCHAR(3)"},
              {"ASNS_OBSERVACAO1", "VARCHAR(250)"},
              {"ASNS_OBSERVACAO2", "VARCHAR(250)"},
              {"ASNS_OBSERVACAO3", "VARCHAR(250)"},
              {"ASNS_OBSERVACAO4", "VARCHAR(250)"},
          },
      .primaryKey = {"ASNS_EMPRESA", "ASNS_CODIGO"},
  };

  // BACKUPAPARELHO: spare devices.
  static const TableDef kBACKUPAPARELHO{
      .name = "BACKUPAPARELHO",
      .columns =
          {
              {"BCK_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"BCK_CODIGO", "INTEGER NOT NULL"},
              {"BCK_APARELHOMARCA", "INTEGER"},
              {"BCK_APARELHOMODELO", "INTEGER"},
              {"BCK_SERIE", "VARCHAR(30)"},
              {"BCK_ACESSORIO", "VARCHAR(7)"},
              {"BCK_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"BCK_EMPRESA", "BCK_CODIGO"},
  };

  // BACKUPAPEMPRESTIMO: loans of a spare device to a member.
  static const TableDef kBACKUPAPEMPRESTIMO{
      .name = "BACKUPAPEMPRESTIMO",
      .columns =
          {
              {"BCKE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"BCKE_BACKUP", "INTEGER NOT NULL"},
              {"BCKE_SEQUENCIA", "INTEGER NOT NULL"},
              {"BCKE_ASSOCIADO", "VARCHAR(6)"},
              {"BCKE_APARELHOMARCA", "INTEGER"},
              {"BCKE_APARELHOMODELO", "INTEGER"},
              {"BCKE_DTEMPRESTIMO", "DATE"},
              {"BCKE_DTENVIOEMP", "DATE"},
              {"BCKE_DTRETORNOEMP", "DATE"},
              {"BCKE_STATUS", "VARCHAR(20)"},
          },
      .primaryKey = {"BCKE_EMPRESA", "BCKE_BACKUP", "BCKE_SEQUENCIA"},
  };

  // FONOATENDIMENTO: speech-therapy attendances of a member.
  static const TableDef kFONOATENDIMENTO{
      .name = "FONOATENDIMENTO",
      .columns =
          {
              {"FON_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FON_CODIGO", "INTEGER NOT NULL"},
              {"FON_ASSOCIADO", "VARCHAR(6)"},
              {"FON_DATA", "DATE"},
              {"FON_HORA", "HORA"},
              {"FON_ATENDENTE", "VARCHAR(4)"},
              {"FON_TIPOATEND", "INTEGER"},
              {"FON_HISTORICO1", "VARCHAR(250)"},
              {"FON_HISTORICO2", "VARCHAR(250)"},
              {"FON_HISTORICO3", "VARCHAR(250)"},
              {"FON_HISTORICO4", "VARCHAR(250)"},
          },
      .primaryKey = {"FON_EMPRESA", "FON_CODIGO"},
  };

  // FONOESTAPARELHO: device tests of a speech-therapy attendance (FTA_CODIGOFONO).
  static const TableDef kFONOESTAPARELHO{
      .name = "FONOESTAPARELHO",
      .columns =
          {
              {"FTA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FTA_CODIGOFONO", "INTEGER NOT NULL"},
              {"FTA_ASSOCIADO", "VARCHAR(6)"},
              {"FTA_DATA", "DATE"},
              {"FTA_HORA", "HORA"},
              {"FTA_ATENDENTE", "VARCHAR(4)"},
              {"FTA_TIPOATENDIMENTO", "INTEGER"},
              {"FTA_HISTORICOTESTE1", "VARCHAR(250)"},
              {"FTA_HISTORICOTESTE2", "VARCHAR(250)"},
              {"FTA_HISTORICOTESTE3", "VARCHAR(250)"},
              {"FTA_HISTORICOTESTE4", "VARCHAR(250)"},
          },
      .primaryKey = {"FTA_EMPRESA", "FTA_CODIGOFONO"},
  };

  // Callers reach a definition through this list, so a ninth TableDef added above without an entry
  // here would compile and yet never be seen. The definitions are built before the vector that
  // points at them and stay until the program ends, which keeps the pointers valid. Each
  // referred-to table stands ahead of its dependent one: BACKUPAPARELHO before BACKUPAPEMPRESTIMO,
  // FONOATENDIMENTO before FONOESTAPARELHO. Loans need a third key part, so device 7 lent twice
  // gives ("01", 7, 1) and ("01", 7, 2). FONOESTAPARELHO has no such sequence, so its key admits
  // one row per company and attendance number.
  static const std::vector<const TableDef*> tables{
      &kASATENDIMENTO,      &kMODULOS,         &kASEVOLUCAO,      &kASNOVOSSOCIOS, &kBACKUPAPARELHO,
      &kBACKUPAPEMPRESTIMO, &kFONOATENDIMENTO, &kFONOESTAPARELHO,
  };
  // The caller gets a reference to the static list, the same one on each call, and owns neither
  // the vector nor the definitions behind it. C++ runs the initialisation of such local statics
  // once, even if several threads make the first call together. The definitions have to remain
  // static: as plain locals they would be gone on return and the list would hold dangling
  // pointers. When extending one, keep the designated initialisers in the order in which TableDef
  // declares its members, as C++ demands, with primaryKey ahead of indices or seeds.
  return tables;
}

}  // namespace vd::schema
