// Customer addresses, supplier links, carriers and collection entries.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes, one function per table, the static layout from which a table's columns, key and
// indices are known. Each function builds its TableDef once and returns the same constant object
// from then on, so the order of calls between them does not matter. Rows of related tables meet
// through equal key values, as PRECOBRANCACONTATOS does with PRECOBRANCA, and no foreign key is
// stated, so the types on both sides have to be kept alike by hand. One table, PRECOBRANCA, also
// carries a repair step. HORA, VALOR and BOLEANO are domains that must exist beforehand.
const TableDef& tTurma() {
  static const TableDef t{
      .name = "TURMA",
      .columns =
          {
              {"TUR_CODIGO", "INTEGER NOT NULL"},
              {"TUR_DESCRICAO", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"TUR_CODIGO"},
  };
  // Both columns are NOT NULL, so a row without a description is refused. CLID_TURMA and
  // CLIDC_TURMA share the INTEGER type of this key but are nullable.
  return t;
}

// FORR_SEQI allows several representatives per supplier and counts within the supplier. The
// telephone columns take 11 characters, enough for a two-digit area code and nine digits, so
// separators have to be removed before storing.
const TableDef& tFornecereprese() {
  static const TableDef t{
      .name = "FORNECEREPRESE",
      .columns =
          {
              {"FORR_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"FORR_SEQI", "INTEGER NOT NULL"},
              {"FORR_REPRESENOME", "VARCHAR(50)"},
              {"FORR_REPRESETEL1", "VARCHAR(11)"},
              {"FORR_REPRESETEL2", "VARCHAR(11)"},
              {"FORR_REPRESETEL3", "VARCHAR(11)"},
              {"FORR_REPRESECONTATO", "VARCHAR(50)"},
              {"FORR_REPRESEEMAIL", "VARCHAR(50)"},
              {"FORR_REPRESEOBS", "VARCHAR(200)"},
          },
      .primaryKey = {"FORR_FORNECEDOR", "FORR_SEQI"},
  };
  return t;
}

// PREC_CODIGO is unique within PREC_EMPRESA, so entry 10 can exist in companies 01 and 02 at once,
// and a lookup by number alone may give more than one row.
const TableDef& tPrecobranca() {
  static const TableDef t{
      .name = "PRECOBRANCA",
      .columns =
          {
              {"PREC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PREC_CODIGO", "INTEGER NOT NULL"},
              {"PREC_CLIENTE", "VARCHAR(6)"},
              {"PREC_PERIODO", "VARCHAR(15)"},
              {"PREC_PEDIDO", "VARCHAR(6)"},
              {"PREC_DOCUMENTO", "VARCHAR(10)"},
              {"PREC_VENCIMENTO", "DATE"},
              {"PREC_DATAINCLUSAO", "DATE"},
              {"PREC_VALORABERTO", "VALOR"},
              {"PREC_BAIXADOSN", "VARCHAR(1)"},
              {"PREC_DATABAIXA", "DATE"},
              {"PREC_VALORBAIXADO", "VALOR"},
              {"PREC_COBRANCA", "VARCHAR(15)"},
              {"PREC_NUMDUPLIC", "VARCHAR(25)"},
          },
      .primaryKey = {"PREC_EMPRESA", "PREC_CODIGO"},
      .repairs =
          {
              {.name = "PRECOBRANCA drop when empty", .place = RepairPlace::BeforeBlock, .run = &dropWhenEmpty},
          },
  };
  // The repair is placed before the block, so the outcome of dropWhenEmpty is settled before the
  // rest of the definition is applied. Moving it later would put the drop after the columns had
  // been dealt with. Unlike the key repairs of other tables, it does not set onlyWhenTableExisted.
  // A table with rows has to survive this step, so the emptiness condition must stay in whatever
  // replaces it.
  return t;
}

// The first two key columns repeat the key of PRECOBRANCA, and PRECCON_CODIGO separates the
// contacts of one entry: entry 10 of company 01 with two contacts gives 01/10/1 and 01/10/2. Code
// that deletes an entry has to deal with these rows itself as far as this definition goes.
const TableDef& tPrecobrancacontatos() {
  static const TableDef t{
      .name = "PRECOBRANCACONTATOS",
      .columns =
          {
              {"PRECCON_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRECCON_PRECOBRANCA", "INTEGER NOT NULL"},
              {"PRECCON_CODIGO", "INTEGER NOT NULL"},
              {"PRECCON_DATA", "DATE"},
              {"PRECCON_HORA", "TIME"},
              {"PRECCON_USUARIO", "VARCHAR(15)"},
              {"PRECCON_CONTATO", "VARCHAR(20)"},
              {"PRECCON_OBSERVACAO", "VARCHAR(250)"},
              {"PRECCON_DATAPROXCONT", "DATE"},
              {"PRECCON_HORAPROXCONT", "TIME"},
              {"PRECCON_EFETUADO", "BOLEANO"},
          },
      .primaryKey = {"PRECCON_EMPRESA", "PRECCON_PRECOBRANCA", "PRECCON_CODIGO"},
  };
  return t;
}

// The time is part of the key, so two notes for one supplier on the same date with an equal
// FORH_HORA collide. A note has four columns of 250 characters, which means a longer text must be
// split by the writer: 600 characters fill two columns and 100 characters of the third.
const TableDef& tFornehistorico() {
  static const TableDef t{
      .name = "FORNEHISTORICO",
      .columns =
          {
              {"FORH_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"FORH_DATA", "DATE NOT NULL"},
              {"FORH_HORA", "HORA NOT NULL"},
              {"FORH_OBSERVACAO1", "VARCHAR(250)"},
              {"FORH_OBSERVACAO2", "VARCHAR(250)"},
              {"FORH_OBSERVACAO3", "VARCHAR(250)"},
              {"FORH_OBSERVACAO4", "VARCHAR(250)"},
              {"FORH_USUARIO", "VARCHAR(15)"},
          },
      .primaryKey = {"FORH_FORNECEDOR", "FORH_DATA", "FORH_HORA"},
  };
  return t;
}

// The description is the key and the sole column. Renaming an entry therefore changes its
// identity, and rows elsewhere that hold the old text do not follow by anything stated here.
const TableDef& tRamo() {
  static const TableDef t{
      .name = "RAMO",
      .columns =
          {
              {"RAMO_DESCRICAO", "VARCHAR(30) NOT NULL"},
          },
      .primaryKey = {"RAMO_DESCRICAO"},
  };
  return t;
}

// TRA_CGC takes 14 characters, the length of a CNPJ in bare digits; with punctuation it would need
// 18. TRA_CEP likewise fits the eight digits of a postal code without the dash. Firebird raises an
// error for longer text, so formatting must be stripped first.
const TableDef& tTransp() {
  static const TableDef t{
      .name = "TRANSP",
      .columns =
          {
              {"TRA_CODIGO", "VARCHAR(4) NOT NULL"},
              {"TRA_RAZAO", "VARCHAR(30)"},
              {"TRA_ENDERECO", "VARCHAR(30)"},
              {"TRA_NUMERO", "VARCHAR(10)"},
              {"TRA_CIDADE", "VARCHAR(30)"},
              {"TRA_ESTADO", "VARCHAR(2)"},
              {"TRA_BAIRRO", "VARCHAR(20)"},
              {"TRA_CEP", "VARCHAR(8)"},
              {"TRA_CONTATO", "VARCHAR(30)"},
              {"TRA_TELEFONE", "VARCHAR(11)"},
              {"TRA_FAX", "VARCHAR(11)"},
              {"TRA_CGC", "VARCHAR(14)"},
              {"TRA_IE", "VARCHAR(20)"},
              {"TRA_HORARIO", "VARCHAR(20)"},
              {"TRA_TIPO", "VARCHAR(1)"},
              {"TRA_PLACA", "VARCHAR(8)"},
              {"TRA_REFERENCIA", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"TRA_TIPOPESSOA", "VARCHAR(1)"},
              {"TRA_FORNECEDOR", "VARCHAR(6)"},
              {"TRA_CODIGOANTT", "VARCHAR(20)"},
              {"TRA_EMAIL", "VARCHAR(100)"},
              {"TRA_IDINTEGRACAOWEB", "INTEGER"},
          },
      .primaryKey = {"TRA_CODIGO"},
      .indices =
          {
              {.name = "TRANSPA", .columns = {"TRA_RAZAO"}},
          },
  };
  // TRANSPA supports search and sorting by TRA_RAZAO, which may be null and may repeat.
  // TRA_REFERENCIA is a blob and so could not be a column of such an index.
  return t;
}

// CIDR_TIPOENDERECO matches the INTEGER key of TIPOENDERECO but may be null, so a query that must
// keep untyped addresses needs an outer join.
const TableDef& tCidadeendereco() {
  static const TableDef t{
      .name = "CIDADEENDERECO",
      .columns =
          {
              {"CIDR_CODIGO", "INTEGER NOT NULL"},
              {"CIDR_CIDADE", "VARCHAR(30)"},
              {"CIDR_TIPOENDERECO", "INTEGER"},
              {"CIDR_ENDERECO", "VARCHAR(50)"},
              {"CIDR_BAIRRO", "VARCHAR(40)"},
              {"CIDR_CEP", "VARCHAR(8)"},
              {"CIDR_PONTOREF", "VARCHAR(250)"},
          },
      .primaryKey = {"CIDR_CODIGO"},
  };
  return t;
}

// Expiry can be held as a number of days or as a date, in TPRO_PERIODODIAS and TPRO_PERIODODATA,
// next to TPRO_TIPOEXPIRACAO. All three are nullable and nothing here ties them together, so the
// code that writes a row has to keep them consistent.
const TableDef& tTipopromocao() {
  static const TableDef t{
      .name = "TIPOPROMOCAO",
      .columns =
          {
              {"TPRO_CODIGO", "VARCHAR(4) NOT NULL"},
              {"TPRO_DESCRICAO", "VARCHAR(50)"},
              {"TPRO_VALOR", "VALOR"},
              {"TPRO_PONTOS", "VALOR"},
              {"TPRO_VALORPONTO", "VALOR"},
              {"TPRO_TIPOEXPIRACAO", "VARCHAR(1)"},
              {"TPRO_PERIODODIAS", "INTEGER"},
              {"TPRO_PERIODODATA", "DATE"},
              {"TPRO_DATAINICIAL", "DATE"},
              {"TPRO_DATAFINAL", "DATE"},
              {"TPRO_STATUS", "VARCHAR(1)"},
          },
      .primaryKey = {"TPRO_CODIGO"},
  };
  return t;
}

// The columns share the CLIP_ prefix with CLIPLACA, and CLIP_CLIENTE exists in both tables, so a
// join of the two must qualify column names.
const TableDef& tClipromocao() {
  static const TableDef t{
      .name = "CLIPROMOCAO",
      .columns =
          {
              {"CLIP_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLIP_CODPROMOCAO", "VARCHAR(4) NOT NULL"},
              {"CLIP_DOCUMENTO", "VARCHAR(6) NOT NULL"},
              {"CLIP_DATA", "DATE"},
              {"CLIP_TIPO", "VARCHAR(15)"},
              {"CLIP_PONTOS", "VALOR"},
          },
      .primaryKey = {"CLIP_CLIENTE", "CLIP_CODPROMOCAO", "CLIP_DOCUMENTO"},
      .indices =
          {
              {.name = "CLIPROMOCAOA", .columns = {"CLIP_CLIENTE", "CLIP_CODPROMOCAO", "CLIP_DATA"}},
          },
  };
  // The key allows one row per document within a customer and promotion. CLIPROMOCAOA swaps the
  // document for the date, which suits reading the points of one customer and promotion over a
  // period.
  return t;
}

// Card types are numbered per company, so a reference needs TCAR_EMPRESA as well as TCAR_CODIGO.
// TCAR_COBRANCA has the 15 characters of COB_DESCRICAO, the key of COBRA, so every key value there
// fits.
const TableDef& tTipocartao() {
  static const TableDef t{
      .name = "TIPOCARTAO",
      .columns =
          {
              {"TCAR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TCAR_CODIGO", "INTEGER NOT NULL"},
              {"TCAR_DESCRICAO", "VARCHAR(50)"},
              {"TCAR_PRAZODEPOSITO", "INTEGER"},
              {"TCAR_TAXAJUROS", "VALOR"},
              {"TCAR_TARIFA", "VALOR"},
              {"TCAR_MAXPARCELAS", "INTEGER"},
              {"TCAR_COBRANCA", "VARCHAR(15)"},
              {"TCAR_BANCO", "VARCHAR(3)"},
              {"TCAR_CONTABANCARIA", "VARCHAR(12)"},
              {"TCAR_DOCTO", "VARCHAR(3)"},
              {"TCAR_PLANOCONTA", "VARCHAR(12)"},
          },
      .primaryKey = {"TCAR_EMPRESA", "TCAR_CODIGO"},
  };
  return t;
}

// CLIE_CODIGO separates the addresses of one customer and may repeat for another. CLIE_CNPJCPF
// holds either a CNPJ of 14 bare digits or a CPF of 11, so its length can differ from row to row.
const TableDef& tCliendereco() {
  static const TableDef t{
      .name = "CLIENDERECO",
      .columns =
          {
              {"CLIE_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLIE_CODIGO", "VARCHAR(6) NOT NULL"},
              {"CLIE_RAZAOSOCIAL", "VARCHAR(50)"},
              {"CLIE_ENDERECO", "VARCHAR(50)"},
              {"CLIE_NUMERO", "VARCHAR(10)"},
              {"CLIE_BAIRRO", "VARCHAR(20)"},
              {"CLIE_CIDADE", "VARCHAR(30)"},
              {"CLIE_CEP", "VARCHAR(8)"},
              {"CLIE_TELEFONE", "VARCHAR(11)"},
              {"CLIE_CNPJCPF", "VARCHAR(14)"},
              {"CLIE_IERG", "VARCHAR(20)"},
              {"CLIE_UF", "VARCHAR(2)"},
              {"CLIE_PESSOA", "VARCHAR(1)"},
          },
      .primaryKey = {"CLIE_CLIENTE", "CLIE_CODIGO"},
  };
  return t;
}

// As with RAMO, the text is the key: a different spelling is a different row, and the limit is 15
// characters.
const TableDef& tTimes() {
  static const TableDef t{
      .name = "TIMES",
      .columns =
          {
              {"TIM_DESCRICAO", "VARCHAR(15) NOT NULL"},
          },
      .primaryKey = {"TIM_DESCRICAO"},
  };
  return t;
}

// Codes are text, so they sort as text: 10 comes before 9, while 09 comes before 10. Pad them to
// equal length if order matters.
const TableDef& tTipocompra() {
  static const TableDef t{
      .name = "TIPOCOMPRA",
      .columns =
          {
              {"TC_CODIGO", "VARCHAR(4) NOT NULL"},
              {"TC_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"TC_CODIGO"},
  };
  return t;
}

}  // namespace vd::schema::reg
