// Order-tab types, stock by location, correspondence and service codes.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes Firebird tables for order tabs, stock by location and lot, contract and correction
// letter texts, internal mail and a set of small code lists. As with the supplier tables, each
// function returns a reference to its own constant definition, built on the first call, and none
// depends on another having run. Parent and detail tables are tied together purely by repeating
// the parent's key columns at the front of the detail's key, as in CARTACORRECAO and
// CARTACORRECAOI or CORREIOINTERNO and CORREIOINTERNOI. A change of type or width in such a parent
// key therefore has to be repeated in its detail table.
const TableDef& tTipocomanda() {
  // TCOM_CODIGO is the whole key, so these settings apply across companies. COMV_TIPOCOMANDA in
  // COMANDAV has the same two-character width and must grow with it. Apart from the code, the
  // columns are nullable and carry no default here, so a reader has to allow for null as well as
  // for a set flag or amount.
  static const TableDef t{
      .name = "TIPOCOMANDA",
      .columns =
          {
              {"TCOM_CODIGO", "VARCHAR(2) NOT NULL"},
              {"TCOM_DESCRICAO", "VARCHAR(30)"},
              {"TCOM_SEQDIA", "BOLEANO"},
              {"TCOM_TAXASERV", "VALOR"},
              {"TCOM_IMPENDCLIENTE", "BOLEANO"},
              {"TCOM_IMPENDEMPRESA", "BOLEANO"},
              {"TCOM_MENSADICIONAL", "VARCHAR(250)"},
              {"TCOM_DIVIDECONTAPESSOA", "BOLEANO"},
              {"TCOM_CONSULTACLIENTE", "VARCHAR(50)"},
              {"TCOM_IMPRIMEOPCOMANDA", "BOLEANO"},
              {"TCOM_PERMITEDESCTOACIMA", "VALOR"},
              {"TCOM_COMANDAINICIALDIA", "INTEGER"},
              {"TCOM_CONSULTADIRETO", "BOLEANO"},
              {"TCOM_COUVER", "VALOR"},
              {"TCOM_CAPTURACOMANDA", "BOLEANO"},
              {"TCOM_ALTERANOMECLIENTE", "BOLEANO"},
          },
      .primaryKey = {"TCOM_CODIGO"},
  };
  return t;
}

// Codes, descriptions and values of additions, keyed by CICOM_CODIGO without a company. The index
// on CICOM_DESCRICAO serves lookup and sorting by text; it does not stop two codes from having the
// same description.
const TableDef& tComplitcomanda() {
  static const TableDef t{
      .name = "COMPLITCOMANDA",
      .columns =
          {
              {"CICOM_CODIGO", "VARCHAR(6) NOT NULL"},
              {"CICOM_DESCRICAO", "VARCHAR(30)"},
              {"CICOM_VALOR", "VALOR"},
              {"CICOM_FLAG", "VARCHAR(1)"},
          },
      .primaryKey = {"CICOM_CODIGO"},
      .indices =
          {
              {.name = "COMPLITCOMANDAA", .columns = {"CICOM_DESCRICAO"}},
          },
  };
  return t;
}

// The key goes down to the document: company, tab type, tab, sequence and COMV_DOCUMENTO. One
// sequence of a tab can thus hold several rows, for example documents "A1" and "A2" with different
// due dates and values, while repeating "A1" for that sequence is refused.
const TableDef& tComandav() {
  // COMV_HORA is plain text of 8 characters, just enough for a time such as "23:59:59", whereas
  // COR_HORA in CORREIOINTERNO uses the HORA domain. Code that compares or converts times can't
  // treat the two columns alike. The order of the key columns matters too: rows of one tab are
  // found through the leading three without another index.
  static const TableDef t{
      .name = "COMANDAV",
      .columns =
          {
              {"COMV_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMV_TIPOCOMANDA", "VARCHAR(2) NOT NULL"},
              {"COMV_COMANDA", "VARCHAR(6) NOT NULL"},
              {"COMV_SEQUENCIA", "INTEGER NOT NULL"},
              {"COMV_DOCUMENTO", "VARCHAR(10) NOT NULL"},
              {"COMV_VENCIMENTO", "DATE"},
              {"COMV_COBRANCA", "VARCHAR(10)"},
              {"COMV_VALOR", "VALOR"},
              {"COMV_HORA", "VARCHAR(8)"},
              {"COMV_SEQIMPRESSAO", "INTEGER"},
          },
      .primaryKey = {"COMV_EMPRESA", "COMV_TIPOCOMANDA", "COMV_COMANDA", "COMV_SEQUENCIA", "COMV_DOCUMENTO"},
  };
  return t;
}

// Stock figures per company, product and location, one row for each combination. A product kept in
// two places of one company has two rows, so its total there is the sum over EST_LOCALIZACAO and
// not the value of a single row.
const TableDef& tEstlocal() {
  // The key's index starts with company and product, which leaves two searches uncovered.
  // ESTLOCALA serves the contents of one location, skipping over the product, and ESTLOCALB serves
  // one product across companies. The quantities are separate stored columns, not computed ones,
  // so code that changes EST_ESTOQUEATUAL must itself update any other figure that depends on it.
  static const TableDef t{
      .name = "ESTLOCAL",
      .columns =
          {
              {"EST_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EST_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"EST_LOCALIZACAO", "VARCHAR(5) NOT NULL"},
              {"EST_ESTOQUEATUAL", "VALOR"},
              {"EST_ATENDER", "VALOR"},
              {"EST_ESTOQUELIVRE", "VALOR"},
              {"EST_GERENCIAL", "VALOR"},
          },
      .primaryKey = {"EST_EMPRESA", "EST_PRODUTO", "EST_LOCALIZACAO"},
      .indices =
          {
              {.name = "ESTLOCALA", .columns = {"EST_EMPRESA", "EST_LOCALIZACAO"}},
              {.name = "ESTLOCALB", .columns = {"EST_PRODUTO"}},
          },
  };
  return t;
}

// Splits the stock of a location by lot. The first three key columns repeat the key of ESTLOCAL
// with the same widths, and the lot is added as the fourth, so lots "L1" and "L2" of one product
// in one place are two rows under a single ESTLOCAL row.
const TableDef& tEstlocallote() {
  // ESTL_VALIDADE is outside the key, so a lot has one expiry date per company, product and
  // location; the same lot with a second date in the same place can't be stored as another row.
  // ESTL_LOTE is NOT NULL because it belongs to the key, so stock without a lot can't be entered
  // here with a null lot.
  static const TableDef t{
      .name = "ESTLOCALLOTE",
      .columns =
          {
              {"ESTL_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ESTL_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ESTL_LOCALIZACAO", "VARCHAR(5) NOT NULL"},
              {"ESTL_LOTE", "VARCHAR(20) NOT NULL"},
              {"ESTL_VALIDADE", "DATE"},
              {"ESTL_ESTOQUEATUAL", "VALOR"},
          },
      .primaryKey = {"ESTL_EMPRESA", "ESTL_PRODUTO", "ESTL_LOCALIZACAO", "ESTL_LOTE"},
  };
  return t;
}

// Contract texts per company, as numbered items of eight text columns each.
const TableDef& tParamcontratovenda() {
  // One item holds at most 8 × 250 = 2000 characters. At four bytes per character, as Firebird
  // reserves for UTF8, that is 8000 bytes, which counts towards its limit of about 64 KB for a
  // row. Text has to be divided among the columns by the writer, since a piece of 251 characters
  // is an error and does not run on into the next column.
  static const TableDef t{
      .name = "PARAMCONTRATOVENDA",
      .columns =
          {
              {"PCT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PCT_ITEM", "INTEGER NOT NULL"},
              {"PCT_DESCRICAO1", "VARCHAR(250)"},
              {"PCT_DESCRICAO2", "VARCHAR(250)"},
              {"PCT_DESCRICAO3", "VARCHAR(250)"},
              {"PCT_DESCRICAO4", "VARCHAR(250)"},
              {"PCT_DESCRICAO5", "VARCHAR(250)"},
              {"PCT_DESCRICAO6", "VARCHAR(250)"},
              {"PCT_DESCRICAO7", "VARCHAR(250)"},
              {"PCT_DESCRICAO8", "VARCHAR(250)"},
          },
      .primaryKey = {"PCT_EMPRESA", "PCT_ITEM"},
  };
  return t;
}

// Code list for correction letters, shared by the companies. CARI_PARAMCARTA in CARTACORRECAOI has
// the same two-character type, so codes fit there unchanged.
const TableDef& tParamcartacorrecao() {
  static const TableDef t{
      .name = "PARAMCARTACORRECAO",
      .columns =
          {
              {"PCC_CODIGO", "VARCHAR(2) NOT NULL"},
              {"PCC_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"PCC_CODIGO"},
  };
  return t;
}

// Header of a correction letter, identified by company, invoice number and date. Because the date
// is in the key and has no time of day, an invoice can have letters on different days but just one
// per day; further corrections on that day belong in the detail rows.
const TableDef& tCartacorrecao() {
  static const TableDef t{
      .name = "CARTACORRECAO",
      .columns =
          {
              {"CAR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CAR_NOTAFISCAL", "VARCHAR(6) NOT NULL"},
              {"CAR_DATACARTA", "DATE NOT NULL"},
              {"CAR_OBSERVACAO", "VARCHAR(250)"},
          },
      .primaryKey = {"CAR_EMPRESA", "CAR_NOTAFISCAL", "CAR_DATACARTA"},
  };
  return t;
}

// Lines of a correction letter. The key is the header's three columns plus CARI_PARAMCARTA, so a
// given code can appear once per letter: codes "01" and "02" make two lines, a second "01" is
// refused.
const TableDef& tCartacorrecaoi() {
  // SQL must use the spelling CARI_OBSEVACAO01 and CARI_OBSEVACAO02 as it stands, since these are
  // the column names the table is defined with. Changing the text here would name different
  // columns.
  static const TableDef t{
      .name = "CARTACORRECAOI",
      .columns =
          {
              {"CARI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CARI_NOTAFISCAL", "VARCHAR(6) NOT NULL"},
              {"CARI_DATACARTA", "DATE NOT NULL"},
              {"CARI_PARAMCARTA", "VARCHAR(2) NOT NULL"},
              {"CARI_OBSEVACAO01", "VARCHAR(250)"},
              {"CARI_OBSEVACAO02", "VARCHAR(250)"},
          },
      .primaryKey = {"CARI_EMPRESA", "CARI_NOTAFISCAL", "CARI_DATACARTA", "CARI_PARAMCARTA"},
  };
  return t;
}

// Header of an internal message, with sender, recipient, subject and status; the body is held in
// CORREIOINTERNOI under the same code. COR_CODIGO alone is the key, so numbers are unique across
// users and companies.
const TableDef& tCorreiointerno() {
  // CORREIOINTERNOA indexes the key column a second time, but descending. Firebird walks an index
  // in one direction only, and the key's own index is ascending, so listing codes 3, 2, 1 or
  // finding the highest code needs this second index. Removing it as a duplicate would leave such
  // queries to sort or scan the table.
  static const TableDef t{
      .name = "CORREIOINTERNO",
      .columns =
          {
              {"COR_CODIGO", "INTEGER NOT NULL"},
              {"COR_DATA", "DATE"},
              {"COR_HORA", "HORA"},
              {"COR_USUARIODE", "VARCHAR(15)"},
              {"COR_USUARIOPARA", "VARCHAR(15)"},
              {"COR_ASSUNTO", "VARCHAR(50)"},
              {"COR_STATUS", "VARCHAR(20)"},
          },
      .primaryKey = {"COR_CODIGO"},
      .indices =
          {
              {.name = "CORREIOINTERNOA", .columns = {"COR_CODIGO"}, .descending = true},
          },
  };
  return t;
}

// Body text of a message, in rows numbered by CORI_SEQI under the header's code. A row takes at
// most 250 characters, so a text of 600 needs three rows, 250 + 250 + 100, and must be read in
// order of CORI_SEQI to come out right.
const TableDef& tCorreiointernoi() {
  static const TableDef t{
      .name = "CORREIOINTERNOI",
      .columns =
          {
              {"CORI_CODIGO", "INTEGER NOT NULL"},
              {"CORI_SEQI", "INTEGER NOT NULL"},
              {"CORI_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"CORI_CODIGO", "CORI_SEQI"},
  };
  return t;
}

// Types of service contact. The integer code sorts numerically, so 9 comes before 10, unlike the
// text codes in some of the other lists, and the index supports listing by description.
const TableDef& tTipoatendimento() {
  static const TableDef t{
      .name = "TIPOATENDIMENTO",
      .columns =
          {
              {"TAT_CODIGO", "INTEGER NOT NULL"},
              {"TAT_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"TAT_CODIGO"},
      .indices =
          {
              {.name = "TIPOATENDIMENTOA", .columns = {"TAT_DESCRICAO"}},
          },
  };
  return t;
}

// Reasons for a service contact. MAT_CODIGO has the same INTEGER type as DEAT_MOTIVOATENDIMENTO,
// which opens the key of DETALHESATENDIMENTO, so a change of type here affects that table as well.
const TableDef& tMotivoatendimento() {
  static const TableDef t{
      .name = "MOTIVOATENDIMENTO",
      .columns =
          {
              {"MAT_CODIGO", "INTEGER NOT NULL"},
              {"MAT_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"MAT_CODIGO"},
      .indices =
          {
              {.name = "MOTIVOATENDIMENTOA", .columns = {"MAT_DESCRICAO"}},
          },
  };
  return t;
}

// Shaped like the neighbouring code lists but without an index on TOR_DESCRICAO, so sorting or
// searching by description has to read and sort the rows.
const TableDef& tTipoorientacao() {
  static const TableDef t{
      .name = "TIPOORIENTACAO",
      .columns =
          {
              {"TOR_CODIGO", "INTEGER NOT NULL"},
              {"TOR_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"TOR_CODIGO"},
  };
  return t;
}

// Details that belong to a reason. With DEAT_MOTIVOATENDIMENTO first in the key, DEAT_CODIGO
// counts within a reason: (1, 1) and (2, 1) are different details, and a detail code without its
// reason identifies nothing.
const TableDef& tDetalhesatendimento() {
  // No secondary index is needed to list the details of one reason, because the key's index
  // already starts with that column. Reversing the two key columns would keep uniqueness but lose
  // this.
  static const TableDef t{
      .name = "DETALHESATENDIMENTO",
      .columns =
          {
              {"DEAT_MOTIVOATENDIMENTO", "INTEGER NOT NULL"},
              {"DEAT_CODIGO", "INTEGER NOT NULL"},
              {"DEAT_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"DEAT_MOTIVOATENDIMENTO", "DEAT_CODIGO"},
  };
  return t;
}

// Department list with a single integer key, common to the companies. Uniqueness covers DEP_CODIGO
// but not DEP_DESCRICAO, so callers must store the code and not the text to refer to a department.
const TableDef& tDepartamento() {
  static const TableDef t{
      .name = "DEPARTAMENTO",
      .columns =
          {
              {"DEP_CODIGO", "INTEGER NOT NULL"},
              {"DEP_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"DEP_CODIGO"},
      .indices =
          {
              {.name = "DEPARTAMENTOA", .columns = {"DEP_DESCRICAO"}},
          },
  };
  return t;
}

// Code list of postal service types, keyed and indexed in the same way as the department list.
const TableDef& tTiposedex() {
  static const TableDef t{
      .name = "TIPOSEDEX",
      .columns =
          {
              {"TSDX_CODIGO", "INTEGER NOT NULL"},
              {"TSDX_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"TSDX_CODIGO"},
      .indices =
          {
              {.name = "TIPOSEDEXA", .columns = {"TSDX_DESCRICAO"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
