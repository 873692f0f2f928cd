// Devices, hospitals, schools, terminals and other small registers.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Holds the table definitions of small registers, from device brands and models to hospitals,
// courses, terminals and order complements. Each function returns one constant definition, and the
// tables refer to each other by plain column values, such as the brand number in AMOD_MARCA.
// CURSO, TIPOBOLSAESTUDO and MANTENEDOR leave the key mode at its default and the others set
// KeyMode::Kept, so check this when copying an entry.
const TableDef& tAparelhomarca() {
  static const TableDef t{
      .name = "APARELHOMARCA",
      .columns =
          {
              {"AMAR_CODIGO", "INTEGER NOT NULL"},
              {"AMAR_DESCRICAO", "VARCHAR(100)"},
          },
      .primaryKey = {"AMAR_CODIGO"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "APARELHOMARCAA", .columns = {"AMAR_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tAparelhomodelo() {
  // AMOD_OBSERVACAO is given two types, VARCHAR(255) and CHAR(255). Firebird returns a CHAR value
  // padded with blanks to its full length, so trim this text before comparing it. The index sets
  // its own key mode besides that of the primary key. AMOD_MARCA may be null, so a model can stand
  // without a brand.
  static const TableDef t{
      .name = "APARELHOMODELO",
      .columns =
          {
              {"AMOD_CODIGO", "INTEGER NOT NULL"},
              {"AMOD_MARCA", "INTEGER"},
              {"AMOD_DESCRICAO", "VARCHAR(100)"},
              {"AMOD_OBSERVACAO", "VARCHAR(255)", "CHAR(255)"},
          },
      .primaryKey = {"AMOD_CODIGO"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "APARELHOMODELOA", .columns = {"AMOD_DESCRICAO"}, .mode = KeyMode::Kept},
          },
  };
  return t;
}

const TableDef& tAparelhomodeloitens() {
  static const TableDef t{
      .name = "APARELHOMODELOITENS",
      .columns =
          {
              {"AMODI_CODIGO", "INTEGER NOT NULL"},
              {"AMODI_SEQUENCIA", "INTEGER NOT NULL"},
              {"AMODI_DESCRICAO", "VARCHAR(50)", "VARCHAR(200)"},
              {"AMODI_VALOR", "VALOR"},
          },
      .primaryKey = {"AMODI_CODIGO", "AMODI_SEQUENCIA"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

const TableDef& tAparelhomodeloitenscusto() {
  static const TableDef t{
      .name = "APARELHOMODELOITENSCUSTO",
      .columns =
          {
              {"AMODIC_CODIGO", "INTEGER NOT NULL"},
              {"AMODIC_SEQUENCIA", "INTEGER NOT NULL"},
              {"AMODIC_DESCRICAO", "VARCHAR(200)"},
          },
      .primaryKey = {"AMODIC_CODIGO", "AMODIC_SEQUENCIA"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

const TableDef& tHospital() {
  // The key is text, so 1 and 000001 are two different hospitals. The narrow columns leave no room
  // for punctuation: HOSP_CEP takes 12345678 but not 12345-678, which has nine characters, and a
  // phone number of a two-digit area code and nine digits fills all 11 places.
  static const TableDef t{
      .name = "HOSPITAL",
      .columns =
          {
              {"HOSP_CODIGO", "VARCHAR(6) NOT NULL"},
              {"HOSP_NOME", "VARCHAR(50)"},
              {"HOSP_ENDERECO", "VARCHAR(50)"},
              {"HOSP_NUMERO", "VARCHAR(15)"},
              {"HOSP_BAIRRO", "VARCHAR(50)"},
              {"HOSP_CIDADE", "VARCHAR(30)"},
              {"HOSP_ESTADO", "VARCHAR(2)"},
              {"HOSP_CEP", "VARCHAR(8)"},
              {"HOSP_TELEFONE", "VARCHAR(11)"},
              {"HOSP_FAX", "VARCHAR(11)"},
              {"HOSP_CELULAR", "VARCHAR(11)"},
              {"HOSP_OBSERVACAO", "VARCHAR(250)"},
          },
      .primaryKey = {"HOSP_CODIGO"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "HOSPITALA", .columns = {"HOSP_NOME"}, .mode = KeyMode::Kept},
          },
  };
  return t;
}

const TableDef& tCid() {
  // CID_ID identifies the row, while CID_CODIGO may be null and is reached through index CIDA.
  // Correcting a code therefore leaves the key as it was.
  static const TableDef t{
      .name = "CID",
      .columns =
          {
              {"CID_ID", "INTEGER NOT NULL"},
              {"CID_CODIGO", "VARCHAR(15)"},
              {"CID_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"CID_ID"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "CIDA", .columns = {"CID_CODIGO"}},
          },
  };
  return t;
}

const TableDef& tCurso() {
  // CUR_DESCRICAO is NOT NULL, unlike the description in TIPOBOLSAESTUDO: an insert that gives
  // only the number is refused.
  static const TableDef t{
      .name = "CURSO",
      .columns =
          {
              {"CUR_CODIGO", "INTEGER NOT NULL"},
              {"CUR_DESCRICAO", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"CUR_CODIGO"},
  };
  return t;
}

const TableDef& tTipobolsaestudo() {
  static const TableDef t{
      .name = "TIPOBOLSAESTUDO",
      .columns =
          {
              {"TBOL_CODIGO", "INTEGER NOT NULL"},
              {"TBOL_DESCRICAO", "VARCHAR(50)"},
              {"TBOL_DESCONTO", "VALOR"},
          },
      .primaryKey = {"TBOL_CODIGO"},
  };
  return t;
}

const TableDef& tMantenedor() {
  static const TableDef t{
      .name = "MANTENEDOR",
      .columns =
          {
              {"MAN_CODIGO", "INTEGER NOT NULL"},
              {"MAN_NOME", "VARCHAR(100)"},
              {"MAN_CONTATO", "VARCHAR(50)"},
              {"MAN_CIDADE", "VARCHAR(30)"},
              {"MAN_ESTADO", "VARCHAR(2)"},
              {"MAN_TELEFONE", "VARCHAR(11)"},
              {"MAN_CELULAR", "VARCHAR(11)"},
              {"MAN_FAX", "VARCHAR(11)"},
          },
      .primaryKey = {"MAN_CODIGO"},
      .indices =
          {
              {.name = "MANTENEDORA", .columns = {"MAN_NOME"}},
          },
  };
  return t;
}

const TableDef& tTerminais() {
  // The numbering repair is placed after the columns, so it can count on the columns listed here.
  // onlyWhenTableExisted limits it to a table that was there before, as a table just created has
  // no old rows to work on.
  static const TableDef t{
      .name = "TERMINAIS",
      .columns =
          {
              {"TER_ID", "INTEGER NOT NULL"},
              {"TER_DESCRICAO", "VARCHAR(50)"},
              {"TER_ATIVO", "BOLEANO"},
              {"TER_PROTOCOLO", "INTEGER"},
              {"TER_DISPLAY", "INTEGER"},
              {"TER_IP", "VARCHAR(30)"},
              {"TER_PORTAIMPRESSAO", "INTEGER"},
              {"TER_PORTABALANCA", "INTEGER"},
              {"TER_CAMINHOREDECOMANDA", "VARCHAR(250)"},
              {"TER_PORTAIMPPRODUCAO", "INTEGER"},
              {"TER_TIPOTERMINAL", "VARCHAR(30)"},
              {"TER_TEMPOESPERA", "INTEGER"},
          },
      .primaryKey = {"TER_ID"},
      .keyMode = KeyMode::Kept,
      .repairs =
          {
              {.name = "TERMINAIS numbers",
               .place = RepairPlace::AfterColumns,
               .run = &terminaisNumbering,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

const TableDef& tLogimportacaowebsite() {
  // Apart from the key every column may be null, so a run can be logged at its start and get its
  // end later. Date and time are separate columns; take both to order or measure runs, since one
  // from 23:50 to 00:10 crosses into the next day.
  static const TableDef t{
      .name = "LOGIMPORTACAOWEBSITE",
      .columns =
          {
              {"LOGIW_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LOGIW_ID", "INTEGER NOT NULL"},
              {"LOGIW_DATAINICIAL", "DATE"},
              {"LOGIW_HORAINICIAL", "TIME"},
              {"LOGIW_DATAFINAL", "DATE"},
              {"LOGIW_HORAFINAL", "TIME"},
              {"LOGIW_USUARIO", "VARCHAR(15)"},
              {"LOGIW_COMPUTADOR", "VARCHAR(20)"},
              {"LOGIW_USUARIOCOMPUTADOR", "VARCHAR(30)"},
              {"LOGIW_STATUS", "VARCHAR(30)"},
          },
      .primaryKey = {"LOGIW_EMPRESA", "LOGIW_ID"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

const TableDef& tPediveicomplemento() {
  // The key leads from the original order line, the index from the return order, so the lines a
  // return refers to can be found by company and PEDVICP_PEDIDODEVOLUCAO. The return columns may
  // be null, so a row can exist before anything is returned.
  static const TableDef t{
      .name = "PEDIVEICOMPLEMENTO",
      .columns =
          {
              {"PEDVICP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVICP_NUMEROPED", "VARCHAR(6) NOT NULL"},
              {"PEDVICP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PEDVICP_SEQUENCIA", "INTEGER NOT NULL"},
              {"PEDVICP_PEDIDODEVOLUCAO", "VARCHAR(6)"},
              {"PEDVICP_SEQUENCIADEVOLUCAO", "INTEGER"},
              {"PEDVICP_QTDEDEVOLVIDA", "VALOR"},
          },
      .primaryKey = {"PEDVICP_EMPRESA", "PEDVICP_NUMEROPED", "PEDVICP_PRODUTO", "PEDVICP_SEQUENCIA"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "PEDIVEICOMPLEMENTOA",
               .columns = {"PEDVICP_EMPRESA", "PEDVICP_PEDIDODEVOLUCAO", "PEDVICP_PRODUTO",
                           "PEDVICP_SEQUENCIADEVOLUCAO"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
