// Companies, their e-mail settings and interstate ICMS shares.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// EMP_CODIGO is the only column declared NOT NULL here, so a row may hold little more than its
// code and readers must expect nulls elsewhere. Its VARCHAR(2) width is repeated in the company
// columns of the e-mail, ICMS share and commission tables, which have to change with it. No
// foreign key is declared, so removing a company leaves its rows in those tables.
const TableDef& tEmpresa() {
  // The designated initialisers must follow the member order of TableDef, and members left out
  // keep their defaults. The message columns of type BLOB SUB_TYPE 1 hold text without a declared
  // length, and their segment size of 80 is a hint, not a limit; the VARCHAR messages are cut off
  // from longer text by their width. BOLEANO, like VALOR, is a domain that must exist first. The
  // repair entry stores the address of empresaCertificado, so building the definition does not run
  // it.
  static const TableDef t{
      .name = "EMPRESA",
      .columns =
          {
              {"EMP_CODIGO", "VARCHAR(2) NOT NULL"},
              {"EMP_DESCRICAO", "VARCHAR(30)"},
              {"EMP_ENDERECO", "VARCHAR(30)"},
              {"EMP_CIDADE", "VARCHAR(30)"},
              {"EMP_BAIRRO", "VARCHAR(20)"},
              {"EMP_CGC", "VARCHAR(14)"},
              {"EMP_TELEFONE", "VARCHAR(11)"},
              {"EMP_NUMERO", "VARCHAR(10)"},
              {"EMP_CEP", "VARCHAR(8)"},
              {"EMP_ESTADO", "VARCHAR(2)"},
              {"EMP_FAX", "VARCHAR(11)"},
              {"EMP_NOTAFISCAL", "VARCHAR(6)"},
              {"EMP_TIPONOTA", "VARCHAR(2)"},
              {"EMP_INSCRICAO", "VARCHAR(20)"},
              {"EMP_DATAENTRADA", "DATE"},
              {"EMP_MENSAGEM", "VARCHAR(200)"},
              {"EMP_VIAS", "VALOR"},
              {"EMP_DUPLICATA", "VARCHAR(6)"},
              {"EMP_GERA", "VARCHAR(1)"},
              {"EMP_VIASOS", "VALOR"},
              {"EMP_MENSNF", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"EMP_CARENCIA", "VALOR"},
              {"EMP_JUROS", "VALOR"},
              {"EMP_MULTA", "VALOR"},
              {"EMP_CAMINHO", "VARCHAR(100)"},
              {"EMP_PAGINALMC", "VALOR"},
              {"EMP_RAZAO", "VARCHAR(50)"},
              {"EMP_MENSPEDCOM", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"EMP_CARVENDA", "VALOR"},
              {"EMP_ICMS", "VALOR"},
              {"EMP_FATOR", "VALOR"},
              {"EMP_NUMERONF", "VARCHAR(6)"},
              {"EMP_SENHACAIXA", "VARCHAR(20)"},
              {"EMP_TRANSACAO", "INTEGER"},
              {"EMP_DATASALDOINICIAL", "DATE"},
              {"EMP_SALDOINICIAL", "VALOR"},
              {"EMP_SALDOPROCESSADO", "VALOR"},
              {"EMP_PROCESSATRANSACAO", "BOLEANO"},
              {"EMP_ENDCLINF", "VARCHAR(20)"},
              {"EMP_CONTACAPTACAOBANCO", "VARCHAR(20)"},
              {"EMP_CONTAAMORTIZACAOBANCO", "VARCHAR(20)"},
              {"EMP_TIPODEMONSTRATIVO", "VARCHAR(1)"},
              {"EMP_FTP", "VARCHAR(250)"},
              {"EMP_DIRETORIOFTP", "VARCHAR(250)"},
              {"EMP_USUARIO", "VARCHAR(50)"},
              {"EMP_SENHA", "VARCHAR(50)"},
              {"EMP_DIRLOCALENVIO", "VARCHAR(250)"},
              {"EMP_DIRLOCALRECEBIMENTO", "VARCHAR(250)"},
              {"EMP_TEMPOENVIOFTP", "INTEGER"},
              {"EMP_TEMPORECEBIMENTOFTP", "INTEGER"},
              {"EMP_ULTIMOPRODUTO", "VARCHAR(7)"},
              {"EMP_EMAIL", "VARCHAR(50)"},
              {"EMP_SERIENF", "VARCHAR(3)"},
              {"EMP_INSCMUNICIPAL", "VARCHAR(20)"},
              {"EMP_CAMINHOLOGO", "VARCHAR(200)"},
              {"EMP_TEMPOGARANTIA", "VALOR"},
              {"EMP_CAMINHOCONTRATO", "VARCHAR(200)"},
              {"EMP_MENSCONTASRECEBER", "VARCHAR(250)"},
              {"EMP_ISS", "VALOR"},
              {"EMP_IRRF", "VALOR"},
              {"EMP_MENSCARTACOBRANCA", "VARCHAR(255)"},
              {"EMP_OCULTARICMS", "BOLEANO"},
              {"EMP_SITE", "VARCHAR(255)"},
              {"EMP_NUMLANCTO", "INTEGER"},
              {"EMP_NUMNFE", "INTEGER"},
              {"EMP_CNAE", "VARCHAR(7)"},
              {"EMP_CAMINHOBASEINTEGRADA", "VARCHAR(255)"},
              {"EMP_CODFILIAL", "VARCHAR(2)"},
              {"EMP_MODELONF", "VARCHAR(2)"},
              {"EMP_CONTRIPI", "BOLEANO"},
              {"EMP_CONTRSUBTRIB", "BOLEANO"},
              {"EMP_ICMSOUTDESP", "VALOR"},
              {"EMP_LIMITECREDPADRAO", "VALOR"},
              {"EMP_NUMCONTRATO", "VARCHAR(6)"},
              {"EMP_ICMSSIMPLESNACIONAL", "VALOR"},
              {"EMP_CODULTCHEQUE", "VARCHAR(6)"},
              {"EMP_PORLUCROVENDA", "VALOR"},
              {"EMP_CSLL", "VALOR"},
              {"EMP_PIS", "VALOR"},
              {"EMP_COFINS", "VALOR"},
              {"EMP_CALCPISCOFINSCSLL", "VALOR"},
              {"EMP_CALCIRRF", "VALOR"},
              {"EMP_CAMINHOFOTOCARTEIRA", "VARCHAR(200)"},
              {"EMP_NUMEROCERTIFICADO", "INTEGER"},
              {"EMP_CRT", "VARCHAR(1)"},
              {"EMP_TERMOGARANTIA", "VARCHAR(6)"},
              {"EMP_ADE", "VARCHAR(50)"},
              {"EMP_INDNATUREZA", "VARCHAR(2)"},
              {"EMP_TIPOATIVIDADE", "VARCHAR(2)"},
              {"EMP_SUFRAMA", "VARCHAR(9)"},
              {"EMP_CONTRICMS", "BOLEANO"},
              {"EMP_PRECOBDIA", "INTEGER"},
              {"EMP_PRECOBBASEGERACAO", "VARCHAR(40)"},
              {"EMP_PRECOBPERIODOGERACAO", "VARCHAR(40)"},
              {"EMP_PRECOBDETALHACONTATOS", "VARCHAR(5)"},
              {"EMP_AGRUPAVENCPERIODO", "VARCHAR(5)"},
              {"EMP_CLASSECONSUMOSPED", "VARCHAR(2)", "CHAR(2)"},
              {"EMP_COMPLENDERECO", "VARCHAR(30)"},
              {"EMP_INDINCTRIBPERIODO", "VARCHAR(2)"},
              {"EMP_INDSITESPECIAL", "VARCHAR(2)"},
              {"EMP_MENSAGEMOS", "VARCHAR(250)"},
              {"EMP_NUMNFESERVICO", "INTEGER"},
              {"EMP_USUARIOISS", "VARCHAR(100)"},
              {"EMP_SENHAISS", "VARCHAR(50)"},
              {"EMP_SITUACAONFS", "VARCHAR(2)"},
              {"EMP_SERIENFS", "VARCHAR(3)"},
              {"EMP_ULTLOTEPRODUCAO", "VARCHAR(20)"},
              {"EMP_ULTLOTEENTPRODUTO", "VARCHAR(20)"},
              {"EMP_DISTRIBUIDORA", "VARCHAR(50)"},
              {"EMP_EMPBAIXAESTOQUE", "VARCHAR(2)"},
              {"EMP_TIPONFCE", "VARCHAR(2)"},
              {"EMP_NUMERONFCE", "VARCHAR(6)"},
              {"EMP_SERIENFCE", "VARCHAR(3)"},
              {"EMP_CASASDECIMAISLMC", "INTEGER"},
              {"EMP_VALORLIMITENFMES", "VALOR"},
              {"EMP_EMPENTESTOQUE", "VARCHAR(2)"},
              {"EMP_CELULAR", "VARCHAR(11)"},
              {"EMP_MENSAGEMCONSIGNACAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
          },
      .primaryKey = {"EMP_CODIGO"},
      .indices =
          {
              {.name = "EMPRESAA", .columns = {"EMP_DESCRICAO"}},
          },
      .repairs =
          {
              {.name = "EMPRESA certificate column", .place = RepairPlace::BeforeBlock, .run = &empresaCertificado},
          },
  };
  // The same object comes back on each call, which lets cadastro1Tables keep its address.
  return t;
}

// The key spans all four NOT NULL columns, so EMPE_ID alone does not identify a row: company 01
// with id 1 and one name may appear twice with two addresses. Code that updates or deletes by
// company and id can therefore touch several rows.
const TableDef& tEmpresaemail() {
  // EMPE_EMAIL, at 250 characters, is part of both the primary key and EMPRESAEMAILA. Firebird
  // limits the size of an index key, so widening this column can make either index fail to build.
  // EMPRESAEMAILA serves a search by company and address, which the key cannot do well because id
  // and name come between the two.
  static const TableDef t{
      .name = "EMPRESAEMAIL",
      .columns =
          {
              {"EMPE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EMPE_ID", "INTEGER NOT NULL"},
              {"EMPE_NOME", "VARCHAR(50) NOT NULL"},
              {"EMPE_EMAIL", "VARCHAR(250) NOT NULL"},
              {"EMPE_ENVIAPEDIDOVENDA", "BOLEANO"},
              {"EMPE_ENVIAPEDIDOCOMPRA", "BOLEANO"},
              {"EMPE_ENVIADUPLICATA", "BOLEANO"},
          },
      .primaryKey = {"EMPE_EMPRESA", "EMPE_ID", "EMPE_NOME", "EMPE_EMAIL"},
      .indices =
          {
              {.name = "EMPRESAEMAILA", .columns = {"EMPE_EMPRESA", "EMPE_EMAIL"}},
          },
  };
  return t;
}

// EMPEM_MODULO is outside the key and may be null, so the table itself lets one company hold two
// messages for the same module, told apart by EMPEM_ID. The text is in a BLOB and, unlike the
// module name, has no declared maximum.
const TableDef& tEmpresaemailmensagem() {
  static const TableDef t{
      .name = "EMPRESAEMAILMENSAGEM",
      .columns =
          {
              {"EMPEM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EMPEM_ID", "INTEGER NOT NULL"},
              {"EMPEM_MODULO", "VARCHAR(50)"},
              {"EMPEM_DESCRICAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
          },
      .primaryKey = {"EMPEM_EMPRESA", "EMPEM_ID"},
  };
  return t;
}

// One share per company and year: company 01 can have a row for 2016 and another for 2017, but a
// second row for 2016 breaks the key. Code that writes rows must therefore look for the pair first
// or be ready for the key error. EMPP_ANO is a plain INTEGER, so the column itself does not
// restrict which years are stored.
const TableDef& tEmpresaicmsinterpart() {
  // The existing columns are handled as Redeclared, and the first repair goes with that choice: it
  // is placed BeforeBlock to deal with the key ahead of a retype, and onlyWhenTableExisted limits
  // it to databases that already had the table. The second repair, for the rows, is placed
  // AfterIndices and does not set that flag. Keep the two places apart, since the row work belongs
  // after the structure is settled. Both entries hold function addresses, so nothing runs while
  // the definition is built.
  static const TableDef t{
      .name = "EMPRESAICMSINTERPART",
      .columns =
          {
              {"EMPP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EMPP_ANO", "INTEGER NOT NULL"},
              {"EMPP_ICMSINTERPART", "VALOR"},
          },
      .primaryKey = {"EMPP_EMPRESA", "EMPP_ANO"},
      .existing = ExistingColumns::Redeclared,
      .repairs =
          {
              {.name = "EMPRESAICMSINTERPART key before a retype",
               .place = RepairPlace::BeforeBlock,
               .run = &redeclaredKeyColumns,
               .onlyWhenTableExisted = true},
              {.name = "EMPRESAICMSINTERPART rows", .place = RepairPlace::AfterIndices, .run = &icmsInterPartRows},
          },
  };
  // cadastro4Tables keeps the address of this static, so the definition must stay one shared
  // object and not become a value built per call.
  return t;
}

}  // namespace vd::schema::reg
