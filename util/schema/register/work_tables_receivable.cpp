// Work tables of receivables and instalments.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// The key ends in AUX_REGISTRO, so a document may occur more than once for the same zone and day
// if the register value differs. AUX_DATA is mandatory and part of the key, while the due date
// AUX_DATAVENCTO may be null; do not swap them in queries. AUXIL13A follows the representative,
// AUXIL13B and AUXIL13C the AUX_COBRANCA value, and AUXIL13C also narrows by AUX_COMPROMISSO
// before the date. All three expect the company to be fixed first.
const TableDef& tAuxili13() {
  static const TableDef t{
      .name = "AUXILI13",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_ZONA", "VARCHAR(3) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_DOCTO", "VARCHAR(10) NOT NULL"},
              {"AUX_REGISTRO", "VALOR NOT NULL"},
              {"AUX_COBRANCA", "VARCHAR(15)"},
              {"AUX_PEDIDO", "VARCHAR(6)"},
              {"AUX_CLIENTE", "VARCHAR(6)"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_REPRESENTANTE", "VARCHAR(4)"},
              {"AUX_COMPROMISSO", "VARCHAR(3)"},
              {"AUX_DATAVENCTO", "DATE"},
              {"AUX_LANCTO", "DATE"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_ZONA", "AUX_DATA", "AUX_DOCTO", "AUX_REGISTRO"},
      .indices =
          {
              {.name = "AUXIL13A",
               .columns = {"AUX_EMPRESA", "AUX_REPRESENTANTE", "AUX_DATA", "AUX_DOCTO", "AUX_REGISTRO"}},
              {.name = "AUXIL13B", .columns = {"AUX_EMPRESA", "AUX_COBRANCA", "AUX_DATA", "AUX_DOCTO"}},
              {.name = "AUXIL13C",
               .columns = {"AUX_EMPRESA", "AUX_COBRANCA", "AUX_COMPROMISSO", "AUX_DATA", "AUX_CLIENTE"}},
          },
  };
  return t;
}

// Lays out the documents of a client side by side in five slots, with suffixes V30, V60, AV30,
// AV90 and AV120. Amounts use other names: AUX_VENCIDOS30 goes with AUX_DOCTOV30, and AUX_VENCER90
// with AUX_DOCTOAV90. The five document columns are in the key and NOT NULL, so an empty slot
// still needs a non-null value. The AUX_DATA columns are VARCHAR(5), not dates, so they compare as
// text.
const TableDef& tAuxili14() {
  static const TableDef t{
      .name = "AUXILI14",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_REPRESENTANTE", "VARCHAR(4) NOT NULL"},
              {"AUX_ZONA", "VARCHAR(3) NOT NULL"},
              {"AUX_DOCTOV30", "VARCHAR(10) NOT NULL"},
              {"AUX_DOCTOV60", "VARCHAR(10) NOT NULL"},
              {"AUX_DOCTOAV30", "VARCHAR(10) NOT NULL"},
              {"AUX_DOCTOAV90", "VARCHAR(10) NOT NULL"},
              {"AUX_DOCTOAV120", "VARCHAR(10) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6)"},
              {"AUX_VENCIDOS30", "VALOR"},
              {"AUX_VENCIDOS60", "VALOR"},
              {"AUX_VENCER30", "VALOR"},
              {"AUX_VENCER90", "VALOR"},
              {"AUX_VENCER120", "VALOR"},
              {"AUX_DATAV30", "VARCHAR(5)"},
              {"AUX_DATAV60", "VARCHAR(5)"},
              {"AUX_DATAAV30", "VARCHAR(5)"},
              {"AUX_DATAAV90", "VARCHAR(5)"},
              {"AUX_DATAAV120", "VARCHAR(5)"},
              {"AUX_COBRANCAV30", "VARCHAR(1)"},
              {"AUX_COBRANCAV60", "VARCHAR(1)"},
              {"AUX_COBRANCAAV30", "VARCHAR(1)"},
              {"AUX_COBRANCAAV90", "VARCHAR(1)"},
              {"AUX_COBRANCAAV120", "VARCHAR(1)"},
              {"AUX_PORTADORV30", "VARCHAR(1)"},
              {"AUX_PORTADORV60", "VARCHAR(1)"},
              {"AUX_PORTADORAV30", "VARCHAR(1)"},
              {"AUX_PORTADORAV90", "VARCHAR(1)"},
              {"AUX_PORTADORAV120", "VARCHAR(1)"},
              {"AUX_VLRCOMISSAOV30", "VALOR"},
              {"AUX_VLRCOMISSAOV60", "VALOR"},
              {"AUX_VLRCOMISSAOAV30", "VALOR"},
              {"AUX_VLRCOMISSAOAV90", "VALOR"},
              {"AUX_VLRCOMISSAOAV120", "VALOR"},
              {"AUX_COMISSAOV30", "VALOR"},
              {"AUX_COMISSAOV60", "VALOR"},
              {"AUX_COMISSAOAV30", "VALOR"},
              {"AUX_COMISSAOAV90", "VALOR"},
              {"AUX_COMISSAOAV120", "VALOR"},
              {"AUX_SEQ", "INTEGER"},
              {"AUX_CLIRAZAO", "VARCHAR(50)"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_CLIENTE", "AUX_REPRESENTANTE", "AUX_ZONA", "AUX_DOCTOV30", "AUX_DOCTOV60",
                     "AUX_DOCTOAV30", "AUX_DOCTOAV90", "AUX_DOCTOAV120"},
      .indices =
          {
              {.name = "AUXILI14A", .columns = {"AUX_EMPRESA", "AUX_CLIENTE", "AUX_SEQ"}},
              {.name = "AUXILI14B", .columns = {"AUX_EMPRESA", "AUX_CLIRAZAO"}},
          },
  };
  // The primary key spans nine columns and up to 2+6+4+3+5*10 = 65 characters. Firebird limits the
  // size of an index key, so count all of them before widening one. AUXILI14A uses AUX_SEQ to read
  // the rows of a client in sequence.
  return t;
}

// The user leads the key and the five indices, so several users can keep their rows here at the
// same time; a query or delete that omits AUX_USUARIO touches the rows of others and cannot seek
// in these indices. AUX_BAIXASN and AUX_BAIXADOSN are two different flags with nearly equal names.
// AUX_VENCIMENTO and AUX_DATABAIXA are nullable, unlike AUX_DATA, which is in the key.
const TableDef& tAuxili20() {
  static const TableDef t{
      .name = "AUXILI20",
      .columns =
          {
              {"AUX_USUARIO", "VARCHAR(15) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_CODIGO", "VARCHAR(10) NOT NULL"},
              {"AUX_SEQ", "INTEGER NOT NULL"},
              {"AUX_VENCIMENTO", "DATE"},
              {"AUX_COBRANCA", "VARCHAR(10)"},
              {"AUX_DATABAIXA", "DATE"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_VALORBAIXADO", "VALOR"},
              {"AUX_BAIXASN", "VARCHAR(1)"},
              {"AUX_TIPO", "VARCHAR(1)"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
              {"AUX_QTDE", "VALOR"},
              {"AUX_VLRTOTAL", "VALOR"},
              {"AUX_CLIENTE", "VARCHAR(6)"},
              {"AUX_VALORCORRIGIDO", "VALOR"},
              {"AUX_OBSERVA", "VARCHAR(255)"},
              {"AUX_BAIXADOSN", "VARCHAR(1)"},
              {"AUX_TIPODOCTO", "VARCHAR(2)"},
              {"AUX_PLACA", "VARCHAR(7)"},
          },
      .primaryKey = {"AUX_USUARIO", "AUX_PEDIDO", "AUX_DATA", "AUX_CODIGO", "AUX_SEQ"},
      .indices =
          {
              {.name = "AUXIL20A", .columns = {"AUX_USUARIO", "AUX_PEDIDO", "AUX_DATA", "AUX_CODIGO", "AUX_SEQ"}},
              {.name = "AUXIL20B",
               .columns = {"AUX_USUARIO", "AUX_CLIENTE", "AUX_PEDIDO", "AUX_DATA", "AUX_CODIGO", "AUX_SEQ"}},
              {.name = "AUXIL20C",
               .columns = {"AUX_USUARIO", "AUX_CLIENTE", "AUX_TIPO", "AUX_DATA", "AUX_PEDIDO", "AUX_CODIGO",
                           "AUX_SEQ"}},
              {.name = "AUXILI20D", .columns = {"AUX_USUARIO", "AUX_CLIENTE", "AUX_PEDIDO", "AUX_TIPO", "AUX_DATA"}},
              {.name = "AUXILI20E",
               .columns = {"AUX_USUARIO", "AUX_CLIENTE", "AUX_PLACA", "AUX_PEDIDO", "AUX_TIPO", "AUX_DATA"}},
          },
  };
  // The indices AUXIL20B to AUXILI20E start with user and client and then differ in whether the
  // order, type or plate comes next. Their names use two spellings, AUXIL20 and AUXILI20, so look
  // for both when dropping or renaming one.
  return t;
}

// The due date stands second in the key, so the rows of a company come out in date order. The
// order number is not in the key: the same document for one client and due date can be stored only
// once, even if it belongs to two orders. AUXILI26A gives the same reading by date within one
// AUX_COBRANCA value, which has 10 characters here against 15 in AUXILI13.
const TableDef& tAuxili26() {
  static const TableDef t{
      .name = "AUXILI26",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_VENCIMENTO", "DATE NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_DOCTO", "VARCHAR(10) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6)"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_REPRESENTANTE", "VARCHAR(4)"},
              {"AUX_OBSERVACAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"AUX_COBRANCA", "VARCHAR(10)"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_VENCIMENTO", "AUX_CLIENTE", "AUX_DOCTO"},
      .indices =
          {
              {.name = "AUXILI26A", .columns = {"AUX_EMPRESA", "AUX_COBRANCA", "AUX_VENCIMENTO", "AUX_DOCTO"}},
          },
  };
  return t;
}

// Page and item are text, so they sort as text: page 10 comes before page 2 unless the numbers are
// padded, for example 0002 and 0010. AUX_QTDEPARCELAS is text too and needs a conversion before
// any arithmetic. A row carries both the sale (AUX_VALOR) and one due item (AUX_VALORVECTO), so
// summing AUX_VALOR over the items of an order may count the sale several times.
const TableDef& tAuxili45() {
  static const TableDef t{
      .name = "AUXILI45",
      .columns =
          {
              {"AUX_PAGINA", "VARCHAR(4) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_ITEM", "VARCHAR(2) NOT NULL"},
              {"AUX_TITULO", "VARCHAR(6)"},
              {"AUX_DATA", "DATE"},
              {"AUX_VENDEDOR", "VARCHAR(4)"},
              {"AUX_PRODCODIGO", "VARCHAR(7)"},
              {"AUX_PRODDESC", "VARCHAR(60)"},
              {"AUX_QTDEPARCELAS", "VARCHAR(4)"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_TIPOVECTO", "VARCHAR(10)"},
              {"AUX_DOCTOVECTO", "VARCHAR(10)"},
              {"AUX_VALORVECTO", "VALOR"},
              {"AUX_OBS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"AUX_DATAPAGTO", "DATE"},
          },
      .primaryKey = {"AUX_PAGINA", "AUX_PEDIDO", "AUX_ITEM"},
  };
  return t;
}

// AUX_DOCUMENTO is NOT NULL but there is no primary key, so the same document number can be
// inserted twice. An update or delete by document number then affects all its rows.
const TableDef& tAuxili47() {
  static const TableDef t{
      .name = "AUXILI47",
      .columns =
          {
              {"AUX_DOCUMENTO", "VARCHAR(10) NOT NULL"},
              {"AUX_SACADO", "VARCHAR(40)"},
              {"AUX_DATAVENCTO", "DATE"},
              {"AUX_VALOR", "VALOR"},
          },
  };
  return t;
}

// The percentage is part of the key, so an order may have two rows for one due date, say 30 and
// 20, but not two with the same percentage. To change a percentage is to change the key. AUXILI48A
// finds the due dates of a company without knowing the order, which the key cannot do because the
// order number stands before the date.
const TableDef& tAuxili48() {
  static const TableDef t{
      .name = "AUXILI48",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_NUMEROPED", "VARCHAR(6) NOT NULL"},
              {"AUX_VENCIMENTO", "DATE NOT NULL"},
              {"AUX_PORCENTAGEM", "VALOR NOT NULL"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_TOTAL", "VALOR"},
              {"AUX_REPRESENTATIVIDADE", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_NUMEROPED", "AUX_VENCIMENTO", "AUX_PORCENTAGEM"},
      .indices =
          {
              {.name = "AUXILI48A", .columns = {"AUX_EMPRESA", "AUX_VENCIMENTO"}},
          },
  };
  return t;
}

// Has the same columns as AUXILIA2; the difference is the key order, with the due date before the
// order number. The key index therefore suits reading a client's documents by date. AUX_EMPRESA is
// outside the key, so equal client, date, order and document values from two companies collide.
const TableDef& tAuxilia1() {
  static const TableDef t{
      .name = "AUXILIA1",
      .columns =
          {
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_VENCIMENTO", "DATE NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_DOCTO", "VARCHAR(10) NOT NULL"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_REPRESENTANTE", "VARCHAR(4)"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
          },
      .primaryKey = {"AUX_CLIENTE", "AUX_VENCIMENTO", "AUX_PEDIDO", "AUX_DOCTO"},
  };
  return t;
}

// The counterpart of AUXILIA1 with the order number before the due date, which suits reading a
// client's instalments order by order. Uniqueness is the same in both, since the key uses the same
// four columns. A column added to one is likely needed in the other.
const TableDef& tAuxilia2() {
  static const TableDef t{
      .name = "AUXILIA2",
      .columns =
          {
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_VENCIMENTO", "DATE NOT NULL"},
              {"AUX_DOCTO", "VARCHAR(10) NOT NULL"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_REPRESENTANTE", "VARCHAR(4)"},
              {"AUX_EMPRESA", "VARCHAR(2)"},
          },
      .primaryKey = {"AUX_CLIENTE", "AUX_PEDIDO", "AUX_VENCIMENTO", "AUX_DOCTO"},
  };
  return t;
}

// One row per company, order, client and due date, so an order with three due dates has three
// rows. AUX_VALORFATURADO and AUX_VALORPARCELA are stored separately, and nothing here checks that
// the instalments add up to the invoiced amount.
const TableDef& tAuxduplicata() {
  static const TableDef t{
      .name = "AUXDUPLICATA",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"AUX_VENCIMENTO", "DATE NOT NULL"},
              {"AUX_VLRUNIT", "VALOR"},
              {"AUX_VALORFATURADO", "VALOR"},
              {"AUX_VALORPARCELA", "VALOR"},
              {"AUX_QTDENF", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PEDIDO", "AUX_CLIENTE", "AUX_VENCIMENTO"},
  };
  return t;
}

// The invoice level below AUXDUPLICATA: the key swaps the client for AUX_NOTAFISCAL, so one due
// date can list several invoices. There is no client column, so the two tables can be joined only
// on company, order and due date. If an order has rows for two clients on one date, such a join
// returns each invoice twice. AUXDUPLICATAIA puts the invoice before the date, to follow one
// invoice through its due dates.
const TableDef& tAuxduplicatai() {
  static const TableDef t{
      .name = "AUXDUPLICATAI",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_VENCIMENTO", "DATE NOT NULL"},
              {"AUX_NOTAFISCAL", "VARCHAR(6) NOT NULL"},
              {"AUX_EMISSAONF", "DATE"},
              {"AUX_TONELADAS", "VALOR"},
              {"AUX_VALORNF", "VALOR"},
              {"AUX_VALORPARCELA", "VALOR"},
              {"AUX_DUPLICATA", "VARCHAR(10)"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PEDIDO", "AUX_VENCIMENTO", "AUX_NOTAFISCAL"},
      .indices =
          {
              {.name = "AUXDUPLICATAIA", .columns = {"AUX_EMPRESA", "AUX_PEDIDO", "AUX_NOTAFISCAL", "AUX_VENCIMENTO"}},
          },
  };
  return t;
}

// AUX_SEQ separates entries of the same company, day and type, so it has to be numbered at least
// within that group. No column holds a client code, so rows cannot be filtered by client once they
// are written.
const TableDef& tAuxiliaclidet() {
  static const TableDef t{
      .name = "AUXILIACLIDET",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_DATA", "DATE NOT NULL"},
              {"AUX_TIPO", "VARCHAR(1) NOT NULL"},
              {"AUX_SEQ", "INTEGER NOT NULL"},
              {"AUX_DESCRICAO", "VARCHAR(255)"},
              {"AUX_VALOR", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_DATA", "AUX_TIPO", "AUX_SEQ"},
  };
  return t;
}

// The key is company, order and a sequence, so the lines of an order are told apart by AUX_SEQ and
// not by document, which is nullable. Representative and city are stored as text next to the codes
// and do not follow later changes in other tables. AUX_VALORPAGO is a stored amount; the database
// does not derive it from AUX_VALOR and AUX_JUROSDESC.
const TableDef& tAuxcontareceberepre() {
  static const TableDef t{
      .name = "AUXCONTARECEBEREPRE",
      .columns =
          {
              {"AUX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AUX_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"AUX_SEQ", "INTEGER NOT NULL"},
              {"AUX_REPRESE", "VARCHAR(4)"},
              {"AUX_DESCREPRESE", "VARCHAR(80)"},
              {"AUX_CLIENTE", "VARCHAR(6)"},
              {"AUX_CIDADE", "VARCHAR(80)"},
              {"AUX_DOCUMENTO", "VARCHAR(10)"},
              {"AUX_VENCIMENTO", "DATE"},
              {"AUX_DATABAIXA", "DATE"},
              {"AUX_VALOR", "VALOR"},
              {"AUX_JUROSDESC", "VALOR"},
              {"AUX_VALORPAGO", "VALOR"},
          },
      .primaryKey = {"AUX_EMPRESA", "AUX_PEDIDO", "AUX_SEQ"},
      .indices =
          {
              {.name = "AUXCONTARECEBEREPREA", .columns = {"AUX_EMPRESA", "AUX_REPRESE", "AUX_DATABAIXA"}},
          },
  };
  // The index orders a representative's rows by AUX_DATABAIXA. That date may be null, and a range
  // condition on it leaves such rows out, so they need their own IS NULL test.
  return t;
}

}  // namespace vd::schema::reg
