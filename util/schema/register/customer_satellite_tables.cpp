// Tables around the customer master.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Builds a constant description of one table per function and hands back a reference to it. Each
// description is a function-local static, made on the first call and shared by later calls, so a
// caller may keep the reference while the program runs. The functions do not call each other or
// touch a database. Links between tables, such as CLIDEPENDENTECURSO to CLIDEPENDENTE, lie in key
// columns of equal type, with no foreign key stated. Designated initializers must follow the
// member order of TableDef. BOLEANO and VALOR are not built-in Firebird types, so they must exist
// as domains first.
const TableDef& tCliplaca() {
  static const TableDef t{
      .name = "CLIPLACA",
      .columns =
          {
              {"CLIP_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLIP_PLACA", "VARCHAR(7) NOT NULL"},
              {"CLIP_DESCRICAO", "VARCHAR(50)"},
              {"CLIP_CIDADEPLACA", "VARCHAR(30)"},
              {"CLIP_MARCA", "VARCHAR(4)"},
              {"CLIP_MODELO", "VARCHAR(6)"},
              {"CLIP_COR", "VARCHAR(2)"},
              {"CLIP_ANOFABRICACAO", "INTEGER"},
              {"CLIP_ANOMODELO", "INTEGER"},
              {"CLIP_TIPOMOTOR", "VARCHAR(20)"},
              {"CLIP_REGIMETRABALHO", "VARCHAR(10)"},
              {"CLIP_MEDIAKMMES", "VALOR"},
              {"CLIP_KM", "VALOR"},
              {"CLIP_MOTORISTA", "VARCHAR(50)"},
          },
      .primaryKey = {"CLIP_CLIENTE", "CLIP_PLACA"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "CLIPLACAA", .columns = {"CLIP_PLACA"}, .mode = KeyMode::Kept},
          },
  };
  // The key starts with CLIP_CLIENTE, so one plate may be stored under two customers, and a search
  // by plate alone cannot use the key. CLIPLACAA serves that search. The Kept mode is set twice,
  // once for the key and once for the index, so a change to one does not carry over to the other.
  return t;
}

// TPEN_CODIGO has the same type as CIDR_TIPOENDERECO in CIDADEENDERECO, which refers to it by
// value. Change both types together.
const TableDef& tTipoendereco() {
  static const TableDef t{
      .name = "TIPOENDERECO",
      .columns =
          {
              {"TPEN_CODIGO", "INTEGER NOT NULL"},
              {"TPEN_DESCRICAO", "VARCHAR(50)"},
              {"TPEN_ABREVIATURA", "VARCHAR(10)"},
          },
      .primaryKey = {"TPEN_CODIGO"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

// CLIAP_SEQUENCIA tells apart the devices of one customer, so its numbers may start again for the
// next: customer A with 1 and 2 and customer B with 1 make three valid rows. Whoever inserts must
// supply the number, as no default is given.
const TableDef& tClienteaparelho() {
  static const TableDef t{
      .name = "CLIENTEAPARELHO",
      .columns =
          {
              {"CLIAP_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLIAP_SEQUENCIA", "INTEGER NOT NULL"},
              {"CLIAP_MARCA", "INTEGER"},
              {"CLIAP_MODELO", "INTEGER"},
              {"CLIAP_NUMEROSERIE", "VARCHAR(30)"},
              {"CLIAP_STATUS", "VARCHAR(20)"},
              {"CLIAP_DATAINIMANUTENCAO", "DATE"},
              {"CLIAP_DATACOMPRA", "DATE"},
              {"CLIAP_DATATROCA", "DATE"},
              {"CLIAP_TROCA", "DATE"},
              {"CLIAP_CONVENIO", "VARCHAR(4)"},
              {"CLIAP_DATAIMPLANTE", "DATE"},
              {"CLIAP_TIPOIC", "VARCHAR(20)"},
              {"CLIAP_COR", "VARCHAR(2)"},
          },
      .primaryKey = {"CLIAP_CLIENTE", "CLIAP_SEQUENCIA"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "CLIENTEAPARELHOA", .columns = {"CLIAP_CLIENTE", "CLIAP_MARCA", "CLIAP_MODELO"}},
          },
  };
  // Kept is set here for the primary key, while CLIENTEAPARELHOA names no mode and takes the
  // default of its own type. The index leads with the customer, so it helps to find a brand or
  // model within one customer, not across customers.
  return t;
}

// One row stands for one product of one customer in one company. The same pair in a second company
// needs its own row, and LNP_PERMITECOMSENHA can then differ between the two.
const TableDef& tListanegraproduto() {
  static const TableDef t{
      .name = "LISTANEGRAPRODUTO",
      .columns =
          {
              {"LNP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LNP_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"LNP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"LNP_PERMITECOMSENHA", "BOLEANO"},
          },
      .primaryKey = {"LNP_EMPRESA", "LNP_CLIENTE", "LNP_PRODUTO"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

// CLID_CODIGO is unique within a customer, not across the table, so a dependent has to be
// addressed by both key columns. CLID_CPF has 14 characters, which is just enough for a CPF with
// its punctuation: 11 digits, two dots and a dash.
const TableDef& tClidependente() {
  static const TableDef t{
      .name = "CLIDEPENDENTE",
      .columns =
          {
              {"CLID_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLID_CODIGO", "VARCHAR(6) NOT NULL"},
              {"CLID_DESCRICAO", "VARCHAR(50)"},
              {"CLID_CPF", "VARCHAR(14)"},
              {"CLID_RG", "VARCHAR(20)"},
              {"CLID_GRAUPARENTESCO", "VARCHAR(30)"},
              {"CLID_DTNASCIMENTO", "DATE"},
              {"CLID_SALARIO", "VALOR"},
              {"CLID_CELULAR", "VARCHAR(11)"},
              {"CLID_EMAIL", "VARCHAR(50)"},
              {"CLID_CURSO", "INTEGER"},
              {"CLID_TURMA", "INTEGER"},
              {"CLID_TIPOBOLSAESTUDO", "INTEGER"},
              {"CLID_RA", "VARCHAR(20)"},
              {"CLID_INATIVO", "VARCHAR(5)"},
          },
      .primaryKey = {"CLID_CLIENTE", "CLID_CODIGO"},
      .indices =
          {
              {.name = "CLIDEPENDENTEA", .columns = {"CLID_CLIENTE", "CLID_DESCRICAO"}},
          },
  };
  return t;
}

// The first two key columns repeat the key of CLIDEPENDENTE with the same VARCHAR(6) types, and
// CLIDC_SEQI counts the rows below one dependent. A dependent with two courses has rows 1 and 2.
// Widening CLID_CLIENTE or CLID_CODIGO means widening the columns here too.
const TableDef& tClidependentecurso() {
  static const TableDef t{
      .name = "CLIDEPENDENTECURSO",
      .columns =
          {
              {"CLIDC_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLIDC_DEPENDENTE", "VARCHAR(6) NOT NULL"},
              {"CLIDC_SEQI", "INTEGER NOT NULL"},
              {"CLIDC_CURSO", "INTEGER"},
              {"CLIDC_TURMA", "INTEGER"},
              {"CLIDC_TIPOBOLSAESTUDO", "INTEGER"},
              {"CLIDC_MATRICULADO", "VARCHAR(3)"},
              {"CLIDC_ANOLETIVO", "INTEGER"},
          },
      .primaryKey = {"CLIDC_CLIENTE", "CLIDC_DEPENDENTE", "CLIDC_SEQI"},
  };
  return t;
}

// A one-character key caps the table at one row per character: with digits alone, ten types. A
// longer code is refused by Firebird with a truncation error, not cut.
const TableDef& tTipocliente() {
  static const TableDef t{
      .name = "TIPOCLIENTE",
      .columns =
          {
              {"TIP_CODIGO", "VARCHAR(1) NOT NULL"},
              {"TIP_DESCRICAO", "VARCHAR(50)"},
              {"TIP_BLOQUEIAVENDAPRAZO", "BOLEANO"},
              {"TIP_SOLCARTEIRACONVENIO", "BOLEANO"},
          },
      .primaryKey = {"TIP_CODIGO"},
      .indices =
          {
              {.name = "TIPOCLIENTEA", .columns = {"TIP_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tFuncaocliente() {
  static const TableDef t{
      .name = "FUNCAOCLIENTE",
      .columns =
          {
              {"FUN_CODIGO", "VARCHAR(2) NOT NULL"},
              {"FUN_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"FUN_CODIGO"},
      .indices =
          {
              {.name = "FUNCAOCLIENTEA", .columns = {"FUN_DESCRICAO"}},
          },
  };
  return t;
}

// The key uses the VALOR domain, not INTEGER as other numeric codes here do, so a column that
// refers to it should use VALOR as well. OPCEL_DESCRICAO is NOT NULL, so an insert has to give
// both columns.
const TableDef& tOperadoracelular() {
  static const TableDef t{
      .name = "OPERADORACELULAR",
      .columns =
          {
              {"OPCEL_CODIGO", "VALOR NOT NULL"},
              {"OPCEL_DESCRICAO", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"OPCEL_CODIGO"},
      .indices =
          {
              {.name = "OPERADORACELULARA", .columns = {"OPCEL_DESCRICAO"}},
          },
  };
  return t;
}

// PGD_VALOR is outside the key. Two amounts for the same customer, account and due date therefore
// collide, and have to be merged into one row or placed on another date or account.
const TableDef& tParamgerduplic() {
  static const TableDef t{
      .name = "PARAMGERDUPLIC",
      .columns =
          {
              {"PGD_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"PGD_CONTA", "VARCHAR(12) NOT NULL"},
              {"PGD_VENCTO", "DATE NOT NULL"},
              {"PGD_VALOR", "VALOR"},
          },
      .primaryKey = {"PGD_CLIENTE", "PGD_CONTA", "PGD_VENCTO"},
  };
  return t;
}

const TableDef& tClientecobra() {
  static const TableDef t{
      .name = "CLIENTECOBRA",
      .columns =
          {
              {"CLIC_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLIC_COBRANCA", "VARCHAR(10) NOT NULL"},
          },
      .primaryKey = {"CLIC_CLIENTE", "CLIC_COBRANCA"},
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "CLIENTECOBRA key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
          },
  };
  // Both columns belong to the key, so a row carries nothing but the pairing and the same pair
  // cannot be stored twice. The repair is placed before the block, ahead of the redeclared
  // columns, and is limited to a table that already existed, since a new one gets its key straight
  // from this definition.
  return t;
}

// REC_ID alone identifies a complaint, so REC_CLIENTE may be null. RECLAMACAOA adds REC_ID after
// the customer, which gives the complaints of one customer in number order.
const TableDef& tReclamacao() {
  static const TableDef t{
      .name = "RECLAMACAO",
      .columns =
          {
              {"REC_ID", "INTEGER NOT NULL"},
              {"REC_CLIENTE", "VARCHAR(6)"},
              {"REC_DATA", "DATE"},
              {"REC_HORA", "TIME"},
              {"REC_CONTATO", "VARCHAR(50)", kNeverAdd},
              {"REC_STATUS", "VARCHAR(30)"},
          },
      .primaryKey = {"REC_ID"},
      .indices =
          {
              {.name = "RECLAMACAOA", .columns = {"REC_CLIENTE", "REC_ID"}},
          },
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "RECLAMACAO key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
          },
  };
  // REC_CONTATO carries the kNeverAdd marker that its neighbours lack. Keep it when editing the
  // list, because dropping it would put the column under the ordinary handling.
  return t;
}

// RECH_IDRECLAMACAO holds the REC_ID of the complaint and RECH_ID numbers its entries: complaint 7
// with three entries has the keys 7/1, 7/2 and 7/3. RECH_HISTORICO is a text blob, whose segment
// size of 80 is a hint for transfer and not a limit on length.
const TableDef& tReclamacaohist() {
  static const TableDef t{
      .name = "RECLAMACAOHIST",
      .columns =
          {
              {"RECH_IDRECLAMACAO", "INTEGER NOT NULL"},
              {"RECH_ID", "INTEGER NOT NULL"},
              {"RECH_DATA", "DATE"},
              {"RECH_HORA", "TIME"},
              {"RECH_CONTATO", "VARCHAR(50)"},
              {"RECH_HISTORICO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80", kNeverAdd},
          },
      .primaryKey = {"RECH_IDRECLAMACAO", "RECH_ID"},
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "RECLAMACAOHIST key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
