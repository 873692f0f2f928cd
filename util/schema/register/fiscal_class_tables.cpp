// Fiscal classification, payment forms and sale conditions.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Supplies constant table definitions, each built on first use inside its own function and
// returned by reference. Most hold just columns, a key and indices; CLASFISICMSUFDESTINO, NATOPER
// and SGRUPO add a repair that is tied to a place in the sequence and limited to tables that
// already existed. Some tables use a description as key and keep the short code in an ordinary
// indexed column, so code must check which of the two identifies a row. Related tables, such as
// GRUPO and SGRUPO, agree through column types alone, as no foreign key is stated.
const TableDef& tTelemar() {
  static const TableDef t{
      .name = "TELEMAR",
      .columns =
          {
              {"TELE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TELE_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"TELE_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"TELE_DATA", "DATE"},
              {"TELE_MOTIVOC", "VARCHAR(30)"},
              {"TELE_PRESENTEADO", "VARCHAR(30)"},
              {"TELE_ANIVERSARIO", "VARCHAR(5)"},
              {"TELE_SEXO", "VARCHAR(1)"},
          },
      .primaryKey = {"TELE_EMPRESA", "TELE_PEDIDO", "TELE_CLIENTE"},
      .indices =
          {
              {.name = "TELEMARA", .columns = {"TELE_CLIENTE"}},
          },
  };
  // TELE_CLIENTE is the last of three key columns, so the key cannot serve a search by customer
  // alone; TELEMARA does. TELE_ANIVERSARIO is text of five characters, room for a day and month
  // such as 25/12 but not for a year.
  return t;
}

// Rows are identified by the two-character CFIS_CODIGO, while CFIS_NUMERO is a separate nullable
// column. Nothing here makes the number unique, so a lookup through CLASFISB must be ready for
// several rows or none.
const TableDef& tClasfis() {
  static const TableDef t{
      .name = "CLASFIS",
      .columns =
          {
              {"CFIS_CODIGO", "VARCHAR(2) NOT NULL"},
              {"CFIS_NUMERO", "VARCHAR(12)"},
              {"CFIS_DESCRICAO", "VARCHAR(30)"},
              {"CFIS_IVADENTROESTADO", "VALOR"},
              {"CFIS_IVAFORAESTADO", "VALOR"},
              {"CFIS_ALIQNACIONAL", "VALOR"},
              {"CFIS_ALIQIMPORTADO", "VALOR"},
              {"CFIS_ULTATUALIZACAO", "DATE"},
              {"CFIS_ALIQESTADUAL", "VALOR"},
              {"CFIS_ALIQMUNICIPAL", "VALOR"},
              {"CFIS_IDTABGENERICAICEST", "INTEGER"},
          },
      .primaryKey = {"CFIS_CODIGO"},
      .indices =
          {
              {.name = "CLASFISA", .columns = {"CFIS_DESCRICAO"}},
              {.name = "CLASFISB", .columns = {"CFIS_NUMERO"}},
          },
  };
  return t;
}

// One row holds the rates of one classification for one destination state: classification 01 with
// SP and RJ takes two rows. CFISD_CLASFIS has the type of CFIS_CODIGO, and the two have to change
// together. A state without a row is a different case from a state whose rate is zero.
const TableDef& tClasfisicmsufdestino() {
  static const TableDef t{
      .name = "CLASFISICMSUFDESTINO",
      .columns =
          {
              {"CFISD_CLASFIS", "VARCHAR(2) NOT NULL"},
              {"CFISD_UF", "VARCHAR(2) NOT NULL"},
              {"CFISD_PFCPUFDEST", "VALOR"},
              {"CFISD_PICMSUFDEST", "VALOR"},
              {"CFISD_PICMSINTER", "VALOR"},
          },
      .primaryKey = {"CFISD_CLASFIS", "CFISD_UF"},
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "CLASFISICMSUFDESTINO key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
          },
  };
  // Both key columns are among those redeclared on an existing table, which is why the key repair
  // is placed before the block. A new table skips it through onlyWhenTableExisted. If the key
  // changes, check that redeclaredKeyColumns still fits the new columns.
  return t;
}

// NCM_CODIGO is not the key, so one code can appear in several rows with different validity
// periods or versions. A reader that wants the rate for a day has to filter by NCM_VIGENCIAINICIO
// and NCM_VIGENCIAFIM as well, and decide what a null bound means. NCMIMPOSTOMETROA narrows the
// search to the code and leaves the dates to be tested on the rows found.
const TableDef& tNcmimpostometro() {
  static const TableDef t{
      .name = "NCMIMPOSTOMETRO",
      .columns =
          {
              {"NCM_ID", "INTEGER NOT NULL"},
              {"NCM_CODIGO", "VARCHAR(12)"},
              {"NCM_DESCRICAO", "VARCHAR(150)"},
              {"NCM_ALIQUOTANACIONAL", "VALOR"},
              {"NCM_ALIQUOTAIMPORTADO", "VALOR"},
              {"NCM_ALIQUOTAESTADUAL", "VALOR"},
              {"NCM_ALIQUOTAMUNICIPAL", "VALOR"},
              {"NCM_VIGENCIAINICIO", "DATE"},
              {"NCM_VIGENCIAFIM", "DATE"},
              {"NCM_CHAVE", "VARCHAR(50)"},
              {"NCM_VERSAO", "VARCHAR(20)"},
              {"NCM_FONTE", "VARCHAR(30)"},
          },
      .primaryKey = {"NCM_ID"},
      .indices =
          {
              {.name = "NCMIMPOSTOMETROA", .columns = {"NCM_CODIGO"}},
          },
  };
  return t;
}

// COB_DESCRICAO is the key, so changing the text of a payment form changes its identity. Rows that
// store the text, in columns such as the 15-character COB_COBRANCATROCO, keep the old value unless
// they are updated too. COB_CODIGO is an ordinary nullable column: COBRAB speeds up a search by it
// but does not keep two forms from sharing a code.
const TableDef& tCobra() {
  static const TableDef t{
      .name = "COBRA",
      .columns =
          {
              {"COB_DESCRICAO", "VARCHAR(15) NOT NULL"},
              {"COB_REDUZIDO", "VARCHAR(1)"},
              {"COB_PRIORIDADE", "VARCHAR(2)"},
              {"COB_TIPOCOB", "VARCHAR(2)"},
              {"COB_VALORCORRECAO", "VALOR"},
              {"COB_CODIGO", "VARCHAR(2)"},
              {"COB_CORRIGE", "BOLEANO"},
              {"COB_BAIXAGERAL", "BOLEANO"},
              {"COB_FINANCEIRO", "BOLEANO"},
              {"COB_EMITENF", "BOLEANO"},
              {"COB_MENSAGEM", "VARCHAR(100)"},
              {"COB_IMPRIMEVINCULADO", "BOLEANO"},
              {"COB_HABILITATEF", "BOLEANO"},
              {"COB_TIPOOPERACAO", "VARCHAR(1)"},
              {"COB_TIPOTEF", "VARCHAR(1)"},
              {"COB_IMPRIMECHEQUE", "BOLEANO"},
              {"COB_CAIXAINFORMATIVO", "BOLEANO"},
              {"COB_MINITECLADO", "VARCHAR(1)"},
              {"COB_HABILITADATAFIXA", "BOLEANO"},
              {"COB_PERIODOINIC1", "VALOR"},
              {"COB_PERIODOFIN1", "VALOR"},
              {"COB_DIAGERACAO1", "VALOR"},
              {"COB_PERIODOINIC2", "VALOR"},
              {"COB_PERIODOFIN2", "VALOR"},
              {"COB_DIAGERACAO2", "VALOR"},
              {"COB_BAIXAPARCIAL", "BOLEANO"},
              {"COB_CAPTURACHEQUE", "BOLEANO"},
              {"COB_FINALIZADORAGZ", "VARCHAR(3)"},
              {"COB_TRNCENTRE", "BOLEANO"},
              {"COB_PARCELABAIXA", "BOLEANO"},
              {"COB_EPHARMA", "BOLEANO"},
              {"COB_OCULTARIZIZA", "BOLEANO"},
              {"COB_GERAPARTIDADOBRADA", "BOLEANO"},
              {"COB_COBRANCARECCELULAR", "VARCHAR(50)"},
              {"COB_HABILITACONTRAVALE", "BOLEANO"},
              {"COB_NAOGERARVENCTORIZIZA", "BOLEANO"},
              {"COB_GERAVENCTOAUTORIZIZA", "BOLEANO"},
              {"COB_GERAPARCBAIXADRIZIZA", "BOLEANO"},
              {"COB_COBRANCATROCO", "VARCHAR(15)"},
              {"COB_IGNORAPRECOBRANCA", "BOLEANO", "VARCHAR(5)"},
              {"COB_IMPPARCECF", "BOLEANO", "VARCHAR(5)"},
              {"COB_BOTAO", "VARCHAR(20)"},
              {"COB_FORMPAGNFCE", "VARCHAR(20)"},
              {"COB_BLOQUEIADESCTO", "BOLEANO"},
              {"COB_HABILITAVENCIMENTO", "BOLEANO"},
              {"COB_TIPOVENCIMENTO", "VARCHAR(1)", "CHAR(1)"},
              {"COB_DIASVENCIMENTO", "INTEGER"},
              {"COB_IDINTEGRACAOWEB", "INTEGER"},
          },
      .primaryKey = {"COB_DESCRICAO"},
      .indices =
          {
              {.name = "COBRAA", .columns = {"COB_PRIORIDADE"}},
              {.name = "COBRAB", .columns = {"COB_CODIGO"}},
          },
  };
  // COB_IGNORAPRECOBRANCA, COB_IMPPARCECF and COB_TIPOVENCIMENTO list a second type after the
  // first, unlike the other columns. The order of the two matters: for COB_TIPOVENCIMENTO they are
  // VARCHAR(1) and then CHAR(1), which differ in that CHAR pads a short value with a space. Do not
  // merge or swap them as if they were duplicates. The numbered period columns form two sets of
  // start, end and day, so a third set would need three new columns.
  return t;
}

// The two bounds are independent nullable columns and nothing here compares them. An interval such
// as 22:00 to 06:00 can be stored, so a reader that tests start <= time <= end has to treat that
// case apart.
const TableDef& tIntervalo() {
  static const TableDef t{
      .name = "INTERVALO",
      .columns =
          {
              {"INT_CODIGO", "INTEGER NOT NULL"},
              {"INT_HORAINICIAL", "HORA"},
              {"INT_HORAFINAL", "HORA"},
          },
      .primaryKey = {"INT_CODIGO"},
  };
  return t;
}

// LEG_SEQUENCIA counts within a company, so company 01 and company 02 may both have an entry 1.
// Take the next number from the rows of the same company, and expect a key violation if two
// writers pick the same one.
const TableDef& tLegislacaoepi() {
  static const TableDef t{
      .name = "LEGISLACAOEPI",
      .columns =
          {
              {"LEG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LEG_SEQUENCIA", "INTEGER NOT NULL"},
              {"LEG_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"LEG_EMPRESA", "LEG_SEQUENCIA"},
  };
  return t;
}

// DFIS_ALIQUOTA is a VALOR, but DFIS_ALIQUOTAREDUZIDA is text of two characters, so it cannot hold
// a rate with decimals such as 12.5 and should not be handled as its numeric counterpart.
// DFIS_INDICE has its own index because it is searched apart from the key.
const TableDef& tDeptofis() {
  static const TableDef t{
      .name = "DEPTOFIS",
      .columns =
          {
              {"DFIS_CODIGO", "VARCHAR(2) NOT NULL"},
              {"DFIS_DESCRICAO", "VARCHAR(20)"},
              {"DFIS_ALIQUOTA", "VALOR"},
              {"DFIS_INDICE", "VARCHAR(3)"},
              {"DFIS_TOTALIZADOR", "VARCHAR(7)"},
              {"DFIS_ALIQUOTAREDUZIDA", "VARCHAR(2)"},
              {"DFIS_INVENTARIOMIRV", "VARCHAR(3)"},
          },
      .primaryKey = {"DFIS_CODIGO"},
      .indices =
          {
              {.name = "DEPTOFISA", .columns = {"DFIS_DESCRICAO"}},
              {.name = "DEPTOFISB", .columns = {"DFIS_INDICE"}},
          },
  };
  return t;
}

// GRU_CODIGO also forms the first part of the SGRUPO key, in SGRU_GRUPO, with the same VARCHAR(2)
// type. Widening it here alone would allow groups whose code does not fit into a subgroup row.
const TableDef& tGrupo() {
  static const TableDef t{
      .name = "GRUPO",
      .columns =
          {
              {"GRU_CODIGO", "VARCHAR(2) NOT NULL"},
              {"GRU_DESCRICAO", "VARCHAR(50)"},
              {"GRU_PRAZOENTREGA", "INTEGER"},
          },
      .primaryKey = {"GRU_CODIGO"},
      .indices =
          {
              {.name = "GRUPOA", .columns = {"GRU_DESCRICAO"}},
          },
  };
  return t;
}

// LOC_LIMITE and LOC_PRIORIDADEESTOQUE may be null, which is not the same as zero: in SQL a
// comparison with null is not true, so such a location drops out of a plain filter on either
// column.
const TableDef& tLocal() {
  static const TableDef t{
      .name = "LOCAL",
      .columns =
          {
              {"LOC_CODIGO", "VARCHAR(5) NOT NULL"},
              {"LOC_DESCRICAO", "VARCHAR(50)"},
              {"LOC_LIMITE", "VALOR"},
              {"LOC_CAMINHOCOMANDA", "VARCHAR(150)"},
              {"LOC_PRIORIDADEESTOQUE", "INTEGER"},
          },
      .primaryKey = {"LOC_CODIGO"},
      .indices =
          {
              {.name = "LOCALA", .columns = {"LOC_DESCRICAO"}},
          },
  };
  return t;
}

// Six tax columns come in pairs of equal type, one plain and one for entries: NAT_STPIS with
// NAT_STPISENTRADA, NAT_ALIQUOTAPIS with NAT_ALIQUOTAPISENT, NAT_VALORPIS with NAT_VALORPISENT,
// and the same three for COFINS. A change of type on one side should be made on the other, or a
// value accepted for one direction may fail for the other.
const TableDef& tNatoper() {
  static const TableDef t{
      .name = "NATOPER",
      .columns =
          {
              {"NAT_CODIGO", "VARCHAR(4) NOT NULL"},
              {"NAT_DESCRICAO", "VARCHAR(20)"},
              {"NAT_DUPLICATA", "BOLEANO"},
              {"NAT_ORDEM", "BOLEANO"},
              {"NAT_REDUCAO", "VALOR"},
              {"NAT_MENSAGEM", "VARCHAR(240)"},
              {"NAT_OPERACAO", "VARCHAR(1)"},
              {"NAT_DESABILITAICMS", "BOLEANO"},
              {"NAT_MENSAGEMADICIONAL", "VARCHAR(250)"},
              {"NAT_UTILCFOP_PRODUTO", "BOLEANO"},
              {"NAT_TIPO", "VARCHAR(15)"},
              {"NAT_TRATASUBSTITUICAO", "BOLEANO"},
              {"NAT_CREDITOICMSSN", "BOLEANO"},
              {"NAT_GERACOMISSAO", "BOLEANO"},
              {"NAT_BAIXAESTOQUE", "VARCHAR(1)"},
              {"NAT_STPIS", "VARCHAR(255)"},
              {"NAT_STCOFINS", "VARCHAR(255)"},
              {"NAT_ALIQUOTAPIS", "VALOR"},
              {"NAT_ALIQUOTACOFINS", "VALOR"},
              {"NAT_VALORPIS", "VALOR"},
              {"NAT_VALORCOFINS", "VALOR"},
              {"NAT_STPISENTRADA", "VARCHAR(255)"},
              {"NAT_STCOFINSENTRADA", "VARCHAR(255)"},
              {"NAT_ALIQUOTAPISENT", "VALOR"},
              {"NAT_ALIQUOTACOFINSENT", "VALOR"},
              {"NAT_VALORPISENT", "VALOR"},
              {"NAT_VALORCOFINSENT", "VALOR"},
              {"NAT_TRATACIAP", "VARCHAR(1)", "CHAR(1)"},
              {"NAT_IGNORACARGATRIBNFE", "BOLEANO"},
              {"NAT_IGNORAPARAMSIMPLES", "BOLEANO"},
              {"NAT_INDPRES", "VARCHAR(50)"},
              {"NAT_HABILITADEVOLMERC", "BOLEANO"},
              {"NAT_IMPRIMERELATORIO", "BOLEANO"},
              {"NAT_CONTROLALIMITEMES", "BOLEANO"},
              {"NAT_TRATAANP", "CHAR(1)"},
          },
      .primaryKey = {"NAT_CODIGO"},
      .indices =
          {
              {.name = "NATOPERA", .columns = {"NAT_DESCRICAO"}},
          },
      .repairs =
          {
              {.name = "NATOPER presence indicator width",
               .place = RepairPlace::AfterColumns,
               .run = &natoperIndPres,
               .onlyWhenTableExisted = true},
          },
  };
  // The repair deals with NAT_INDPRES and is placed after the columns, so it runs once the column
  // list has been worked through. Placed before the block, it could meet an older table that does
  // not have the column yet. A new table is created with VARCHAR(50) at once and needs no repair,
  // hence onlyWhenTableExisted. If the width changes here, compare it with natoperIndPres.
  // NAT_TRATACIAP lists two types, VARCHAR(1) and CHAR(1), while NAT_TRATAANP has CHAR(1) alone,
  // so the two are not declared alike.
  return t;
}

// The 20-character description identifies the row, and NEG_CODIGO is a nullable attribute with an
// index that states no uniqueness. A lookup by code must therefore cope with more than one match.
// Most settings are BOLEANO columns, but NEG_ESTOQUESN and NEG_BAIXA are single characters and
// NEG_COMISSAO is text of five, so they need their own comparisons and not the BOLEANO ones.
const TableDef& tNegocia() {
  static const TableDef t{
      .name = "NEGOCIA",
      .columns =
          {
              {"NEG_DESCRICAO", "VARCHAR(20) NOT NULL"},
              {"NEG_BAIXAPEDIDO", "BOLEANO"},
              {"NEG_TIPO", "VARCHAR(1)"},
              {"NEG_CODIGO", "VARCHAR(2)"},
              {"NEG_COMISSAO", "VARCHAR(5)"},
              {"NEG_ESTOQUESN", "VARCHAR(1)"},
              {"NEG_CONTA", "VARCHAR(12)"},
              {"NEG_BAIXA", "VARCHAR(1)"},
              {"NEG_TRATAMP", "BOLEANO"},
              {"NEG_DESCONTO", "BOLEANO"},
              {"NEG_RELATORIO", "BOLEANO"},
              {"NEG_IMPPEDIDODIRETO", "BOLEANO"},
              {"NEG_BLOQIMPSEMVECTO", "BOLEANO"},
              {"NEG_BLOQVECTOVISTA", "BOLEANO"},
              {"NEG_BLOQFINALIZACAO", "BOLEANO"},
              {"NEG_GERADUPLICATA", "BOLEANO"},
              {"NEG_IGNORAESTCONSIGNADO", "BOLEANO"},
              {"NEG_COBRANCA", "VARCHAR(250)"},
              {"NEG_QTDENEGATIVA", "BOLEANO"},
              {"NEG_NAOGERANF", "BOLEANO"},
              {"NEG_CLASDRE", "VARCHAR(20)"},
              {"NEG_FECHAPEDIDO", "BOLEANO"},
              {"NEG_BLOQUEADA", "BOLEANO"},
              {"NEG_HABQTDENEGATIVA", "BOLEANO"},
              {"NEG_TIPOPEDIDORESUMIDO", "VARCHAR(50)"},
              {"NEG_HABILITATRNCENTRE", "BOLEANO"},
              {"NEG_LETRAPEDIDO", "VARCHAR(1)"},
              {"NEG_ULTIMOPEDIDO", "VARCHAR(5)"},
              {"NEG_NAOGERAVENCRIZIZA", "BOLEANO"},
              {"NEG_HABILITAEPHARMA", "BOLEANO"},
              {"NEG_OCULTARELCRECEBER", "BOLEANO"},
              {"NEG_IGNORAVENCTO", "BOLEANO"},
              {"NEG_HABPHARMALINK", "BOLEANO"},
              {"NEG_BLOQUEIADESCACRES", "BOLEANO"},
              {"NEG_AGREGAPEDIDOS", "BOLEANO"},
              {"NEG_BLOQDESCACRESAGREGPED", "BOLEANO"},
              {"NEG_BLOQDESCACRESCONTAREC", "BOLEANO"},
              {"NEG_HABILITAVENDAABERTA", "BOLEANO"},
              {"NEG_STATUSCOR", "VARCHAR(30)"},
              {"NEG_ALTERANEGZONA", "BOLEANO"},
              {"NEG_EMAILVDAFINALIZACAO", "BOLEANO"},
              {"NEG_BLOQUEIAVENCTO", "BOLEANO"},
          },
      .primaryKey = {"NEG_DESCRICAO"},
      .indices =
          {
              {.name = "NEGOCIAA", .columns = {"NEG_CODIGO"}},
          },
  };
  // NEG_ULTIMOPEDIDO is text of five characters beside the one-character NEG_LETRAPEDIDO. As text
  // it compares character by character, so 00010 sorts after 00009, but 10 sorts before 9. Numbers
  // kept there need leading zeros if they are compared or sorted in SQL.
  return t;
}

// The description is the key here too, and POR_REDUZIDO has neither an index nor a uniqueness
// rule, so do not use it to identify a row.
const TableDef& tPortador() {
  static const TableDef t{
      .name = "PORTADOR",
      .columns =
          {
              {"POR_DESCRICAO", "VARCHAR(20) NOT NULL"},
              {"POR_REDUZIDO", "VARCHAR(1)"},
          },
      .primaryKey = {"POR_DESCRICAO"},
  };
  return t;
}

// A subgroup code has meaning within its group: 01 under group 01 and 01 under group 02 are two
// rows, so a reference must carry both columns. SGRUPOA finds a description across groups, while
// SGRUPOB lists the subgroups of one group by description. The first cannot replace the second for
// that, as it does not hold the group.
const TableDef& tSgrupo() {
  static const TableDef t{
      .name = "SGRUPO",
      .columns =
          {
              {"SGRU_GRUPO", "VARCHAR(2) NOT NULL"},
              {"SGRU_CODIGO", "VARCHAR(2) NOT NULL"},
              {"SGRU_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"SGRU_GRUPO", "SGRU_CODIGO"},
      .indices =
          {
              {.name = "SGRUPOA", .columns = {"SGRU_DESCRICAO"}},
              {.name = "SGRUPOB", .columns = {"SGRU_GRUPO", "SGRU_DESCRICAO"}},
          },
      .repairs =
          {
              {.name = "SGRUPO description width",
               .place = RepairPlace::AfterColumn,
               .position = 2,
               .run = &sgrupoDescricaoWidth,
               .onlyWhenTableExisted = true},
          },
  };
  // The repair is tied to one column by position. Counted from zero, SGRU_GRUPO is 0, SGRU_CODIGO
  // is 1 and SGRU_DESCRICAO is 2, the column that sgrupoDescricaoWidth is named for. Inserting or
  // moving a column ahead of the description means adjusting the position, as the compiler cannot
  // notice the mismatch. A new table has VARCHAR(50) from the start, so the step is limited to
  // tables that already existed.
  return t;
}

}  // namespace vd::schema::reg
