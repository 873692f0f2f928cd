// Representatives, zones, quotas, visits and titles.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes, as constant data, the tables for representatives, their price descriptions, zones,
// quotas, visits, titles and commissions. Each function builds its description on the first call
// and returns a reference to that same object from then on; no SQL is run here. The functions
// share no state and can be called in any order. Tables relate only through matching values, such
// as the four-character representative codes, because the definitions list no foreign keys. None
// of them has repairs or seeds, so they ask for nothing beyond the common create-or-complete path.
const TableDef& tReprese() {
  static const TableDef t{
      .name = "REPRESE",
      .columns =
          {
              {"REP_CODIGO", "VARCHAR(4) NOT NULL"},
              {"REP_NOME", "VARCHAR(30)"},
              {"REP_ENDERECO", "VARCHAR(30)"},
              {"REP_NUMERO", "VARCHAR(10)"},
              {"REP_CIDADE", "VARCHAR(30)"},
              {"REP_ESTADO", "VARCHAR(2)"},
              {"REP_BAIRRO", "VARCHAR(20)"},
              {"REP_CEP", "VARCHAR(8)"},
              {"REP_CONTATO", "VARCHAR(30)"},
              {"REP_TELEFONEBIP", "VARCHAR(11)"},
              {"REP_TELEFONE", "VARCHAR(11)"},
              {"REP_CODIGOBIP", "VARCHAR(10)"},
              {"REP_CELULAR", "VARCHAR(11)"},
              {"REP_FAX", "VARCHAR(11)"},
              {"REP_CGC", "VARCHAR(14)"},
              {"REP_IE", "VARCHAR(20)"},
              {"REP_SEDE", "VARCHAR(30)"},
              {"REP_TIPO", "VARCHAR(1)"},
              {"REP_PORCENTAGEM", "VALOR"},
              {"REP_QUOTA", "VALOR"},
              {"REP_DATASAIDA", "DATE"},
              {"REP_OBS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"REP_CONTATO2", "VARCHAR(30)"},
              {"REP_CONTATO3", "VARCHAR(30)"},
              {"REP_VERBA", "VALOR"},
              {"REP_SENHAVENDA", "VARCHAR(8)"},
              {"REP_RATEIACOMISSAO", "BOLEANO"},
              {"REP_INTERNOEXTERNO", "BOLEANO"},
              {"REP_FUNCAO", "VARCHAR(30)"},
              {"REP_PLANOCONTA", "VARCHAR(12)"},
              {"REP_USUARIO", "VARCHAR(15)"},
              {"REP_GERENTE", "VARCHAR(4)"},
              {"REP_CODIGOWEB", "INTEGER"},
              {"REP_LOCALIZACAO", "VARCHAR(5)"},
              {"REP_CENTROCUSTO", "VARCHAR(12)"},
              {"REP_EMAIL", "VARCHAR(50)"},
              {"REP_DATANASCIMENTO", "DATE"},
              {"REP_DATAADMISSAO", "DATE"},
              {"REP_USERFARMPOP", "VARCHAR(20)"},
              {"REP_PASSFARMPOP", "VARCHAR(20)"},
              {"REP_DATABASECOMISSAO", "VARCHAR(1)"},
              {"REP_HOST", "VARCHAR(60)"},
              {"REP_SENHAEMAIL", "VARCHAR(60)"},
              {"REP_PORTA", "INTEGER"},
              {"REP_PARAMCOMISSAO", "VARCHAR(4)"},
              {"REP_DEPARTAMENTO", "INTEGER"},
              {"REP_SMTPCONEXSEGSSL", "VARCHAR(5)"},
              {"REP_FORNECEDOR", "VARCHAR(6)"},
              {"REP_DIAVENCTOCP", "INTEGER"},
              {"REP_OCULTACLINAORELAC", "BOLEANO"},
              {"REP_EMAIL2", "VARCHAR(50)"},
              {"REP_IDREGIAO", "INTEGER"},
          },
      .primaryKey = {"REP_CODIGO"},
      .indices =
          {
              {.name = "REPRESEA", .columns = {"REP_NOME"}},
              {.name = "REPRESEB", .columns = {"REP_CODIGOWEB"}},
              {.name = "REPRESEC", .columns = {"REP_USUARIO"}},
          },
  };
  // The static object lives until the program ends, so a caller may keep the reference, and C++
  // runs the initialiser once even if two threads make the first call together. The four
  // characters of REP_CODIGO are repeated in REPT_CODIGO, QTA_REPRESENTANTE, VR_REPRESENTANTE and
  // CONP_REPRESENTANTES. Widen them together, because Firebird rejects a text that is too long for
  // its column instead of cutting it.
  return t;
}

// The key spans every column, so changing a description changes the identity of the row. For code
// 0001 and id 1, the descriptions A and B are two valid rows. The extra index leaves out REPT_ID
// because the key can only narrow by description once the id is known.
const TableDef& tRepresetprecos() {
  static const TableDef t{
      .name = "REPRESETPRECOS",
      .columns =
          {
              {"REPT_CODIGO", "VARCHAR(4) NOT NULL"},
              {"REPT_ID", "INTEGER NOT NULL"},
              {"REPT_PRECODESC", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"REPT_CODIGO", "REPT_ID", "REPT_PRECODESC"},
      .indices =
          {
              {.name = "REPRESETPRECOSA", .columns = {"REPT_CODIGO", "REPT_PRECODESC"}},
          },
  };
  return t;
}

// VALOR and BOLEANO are not built-in Firebird types, so they must exist as domains before the
// table can be created. The same holds for them, and for HORA, in the other definitions.
const TableDef& tZona() {
  static const TableDef t{
      .name = "ZONA",
      .columns =
          {
              {"ZONA_CODIGO", "VARCHAR(3) NOT NULL"},
              {"ZONA_DESCRICAO", "VARCHAR(50)"},
              {"ZONA_OBSERVACAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"ZONA_VALORMINIMOVENDA", "VALOR"},
              {"ZONA_NEGOCIACAOBLOQUEADO", "VARCHAR(20)"},
              {"ZONA_NEGOCIACAOLIBERADO", "VARCHAR(20)"},
              {"ZONA_TRATALIMITECREDITO", "BOLEANO"},
              {"ZONA_QTDEMINVDAATACADO", "VALOR"},
              {"ZONA_TRATATPRECOVDBLOQ", "BOLEANO"},
              {"ZONA_TRATATPRECOCLIENTE", "BOLEANO"},
              {"ZONA_TRATATPRECOPARCMIN", "BOLEANO"},
              {"ZONA_TRATACTARECATRASO", "BOLEANO"},
          },
      .primaryKey = {"ZONA_CODIGO"},
      .indices =
          {
              {.name = "ZONAA", .columns = {"ZONA_DESCRICAO"}},
          },
  };
  return t;
}

// One row holds the quota of one representative in one company and period. QTA_MESANO is text and
// compares character by character: if the month is written first, 122023 sorts after 012024, so a
// range over it does not follow the calendar. QUOTAA reaches all representatives of a period,
// which the key cannot do directly because the representative comes before the period there.
const TableDef& tQuota() {
  static const TableDef t{
      .name = "QUOTA",
      .columns =
          {
              {"QTA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"QTA_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"QTA_MESANO", "VARCHAR(6) NOT NULL"},
              {"QTA_VALOR", "VALOR"},
          },
      .primaryKey = {"QTA_EMPRESA", "QTA_REPRESENTANTE", "QTA_MESANO"},
      .indices =
          {
              {.name = "QUOTAA", .columns = {"QTA_EMPRESA", "QTA_MESANO"}},
          },
  };
  return t;
}

// VIS_SEQUENCIA lets one client have several visits on the same day. The note columns run from
// VIS_OBS, which has no number, through VIS_OBS2 to VIS_OBS20, so code that builds these names in
// a loop must treat the first one apart. They are also not adjacent in the list, which makes
// access by name safer than by position.
const TableDef& tVisitas() {
  static const TableDef t{
      .name = "VISITAS",
      .columns =
          {
              {"VIS_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"VIS_DATA", "DATE NOT NULL"},
              {"VIS_SEQUENCIA", "INTEGER NOT NULL"},
              {"VIS_OBS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS2", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS3", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS4", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_NOMECONTATO", "VARCHAR(30)"},
              {"VIS_DATANOVOCONTATO", "DATE"},
              {"VIS_HORANOVOCONTATO", "HORA"},
              {"VIS_NOMENOVOCONTATO", "VARCHAR(30)"},
              {"VIS_OBSNOVOCONTATO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_USUARIO", "VARCHAR(15)"},
              {"VIS_VISUALIZADO", "BOLEANO"},
              {"VIS_RESUMOCONTATO", "VARCHAR(100)"},
              {"VIS_HORA", "HORA"},
              {"VIS_OBS5", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS6", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS7", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS8", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS9", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS10", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS11", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS12", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS13", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS14", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS15", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS16", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS17", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS18", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS19", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_OBS20", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"VIS_TIPO", "VARCHAR(30)"},
          },
      .primaryKey = {"VIS_CLIENTE", "VIS_DATA", "VIS_SEQUENCIA"},
      .indices =
          {
              {.name = "VISITASA", .columns = {"VIS_DATANOVOCONTATO", "VIS_HORANOVOCONTATO", "VIS_USUARIO"}},
              {.name = "VISITASB", .columns = {"VIS_NOMECONTATO"}},
              {.name = "VISITASC", .columns = {"VIS_DATANOVOCONTATO", "VIS_USUARIO", "VIS_HORANOVOCONTATO"}},
              {.name = "VISITASD", .columns = {"VIS_DATANOVOCONTATO", "VIS_USUARIO", "VIS_VISUALIZADO"}},
              {.name = "VISITASE", .columns = {"VIS_USUARIO", "VIS_VISUALIZADO", "VIS_DATANOVOCONTATO"}},
              {.name = "VISITASF", .columns = {"VIS_CLIENTE", "VIS_TIPO", "VIS_DATA", "VIS_SEQUENCIA"}},
          },
  };
  // The order of columns within each index matters, although several share the same ones. VISITASA
  // sorts a day by hour and then user, while VISITASC goes to one user's day and sorts it by hour.
  // VISITASE starts with user and viewed flag, so a range of dates can follow two fixed values;
  // VISITASD starts with the date and suits a single day.
  return t;
}

// The key has no company column, so a title code can occur only once in the whole database.
const TableDef& tTitulos() {
  static const TableDef t{
      .name = "TITULOS",
      .columns =
          {
              {"TIT_CODIGO", "VARCHAR(8) NOT NULL"},
              {"TIT_PORTADOR", "VARCHAR(4)"},
              {"TIT_PEDIDO", "VARCHAR(6)"},
              {"TIT_DATAENTREGA", "DATE"},
          },
      .primaryKey = {"TIT_CODIGO"},
      .indices =
          {
              {.name = "TITULOSA", .columns = {"TIT_PORTADOR"}},
          },
  };
  return t;
}

// VR_SALDO is an ordinary stored column, not a computed one, so whoever changes sales, available
// amount or withdrawals has to write the balance too. The indices leave out the company: a search
// by representative and date runs across companies unless the query also filters on VR_EMPRESA.
const TableDef& tVerbar() {
  static const TableDef t{
      .name = "VERBAR",
      .columns =
          {
              {"VR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"VR_CODIGO", "INTEGER NOT NULL"},
              {"VR_REPRESENTANTE", "VARCHAR(4)"},
              {"VR_DATA", "DATE"},
              {"VR_VENDAS", "VALOR"},
              {"VR_DISPONIVEL", "VALOR"},
              {"VR_SAQUES", "VALOR"},
              {"VR_SALDO", "VALOR"},
          },
      .primaryKey = {"VR_EMPRESA", "VR_CODIGO"},
      .indices =
          {
              {.name = "VERBARA", .columns = {"VR_REPRESENTANTE", "VR_DATA"}},
              {.name = "VERBARB", .columns = {"VR_DATA"}},
          },
  };
  return t;
}

// A code owns several rows, numbered by GRUC_SEQI, each with its own minimum, maximum and
// commission. The key tells rows apart by that number and not by their limits, so it does not
// compare one range with another.
const TableDef& tGrupocomissao() {
  static const TableDef t{
      .name = "GRUPOCOMISSAO",
      .columns =
          {
              {"GRUC_CODIGO", "VARCHAR(2) NOT NULL"},
              {"GRUC_SEQI", "INTEGER NOT NULL"},
              {"GRUC_FATMINIMO", "VALOR"},
              {"GRUC_FATMAXIMO", "VALOR"},
              {"GRUC_COMISSAO", "VALOR"},
          },
      .primaryKey = {"GRUC_CODIGO", "GRUC_SEQI"},
  };
  return t;
}

// All seven key columns are needed to name a row, and CONP_DATAVECTO is one of them, so moving a
// due date changes the key. CONP_SEQI separates lines that agree in the other six. With no further
// index, the key helps a search only from the left: company, then representative, then order. A
// search by product alone gets no help from it.
const TableDef& tContasproduto() {
  static const TableDef t{
      .name = "CONTASPRODUTO",
      .columns =
          {
              {"CONP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CONP_REPRESENTANTES", "VARCHAR(4) NOT NULL"},
              {"CONP_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"CONP_DATAVECTO", "DATE NOT NULL"},
              {"CONP_DOCTO", "VARCHAR(10) NOT NULL"},
              {"CONP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"CONP_SEQI", "INTEGER NOT NULL"},
              {"CONP_QTDE", "VALOR"},
              {"CONP_VALORUNIT", "VALOR"},
              {"CONP_VALORTOTAL", "VALOR"},
              {"CONP_PORCOMISSAO", "VALOR"},
              {"CONP_VALORCOMISSAO", "VALOR"},
          },
      .primaryKey = {"CONP_EMPRESA", "CONP_REPRESENTANTES", "CONP_PEDIDO", "CONP_DATAVECTO", "CONP_DOCTO",
                     "CONP_PRODUTO", "CONP_SEQI"},
  };
  return t;
}

}  // namespace vd::schema::reg
