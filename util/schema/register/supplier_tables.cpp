// Suppliers, bank accounts, chart of accounts and cost centres.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes six Firebird tables as constant data: suppliers and their bank accounts, the bank
// register, the chart of accounts, cost centres and dated cost centre entries. Each function
// builds its TableDef in a local static on the first call and then hands back a reference to that
// same object, so the functions share no state and can be called in any order. The supplier tables
// are keyed without a company column, while the other four lead their key with a two-character
// company code. No foreign keys are stated, so matching column widths between related tables have
// to be kept by hand.
const TableDef& tFornece() {
  // FOR_CODIGO is text, so codes compare character by character: "10" sorts before "9" unless
  // codes are padded to equal length. Firebird raises an error instead of cutting a string that is
  // too long for its VARCHAR, so narrowing a width here can make existing writes fail. BOLEANO and
  // VALOR are not built-in Firebird types; they must exist as domains before a table using them
  // can be created. FOR_REFERENCIA is a text blob, whose SEGMENT SIZE of 80 is a hint and not a
  // limit on its length.
  static const TableDef t{
      .name = "FORNECE",
      .columns =
          {
              {"FOR_CODIGO", "VARCHAR(6) NOT NULL"},
              {"FOR_RAZAO", "VARCHAR(50)"},
              {"FOR_FANTASIA", "VARCHAR(30)"},
              {"FOR_ENDERECO", "VARCHAR(50)"},
              {"FOR_NUMERO", "VARCHAR(10)"},
              {"FOR_BAIRRO", "VARCHAR(20)"},
              {"FOR_CIDADE", "VARCHAR(30)"},
              {"FOR_CEP", "VARCHAR(8)"},
              {"FOR_ESTADO", "VARCHAR(2)"},
              {"FOR_TELEFONE", "VARCHAR(11)"},
              {"FOR_FAX", "VARCHAR(11)"},
              {"FOR_EMAIL", "VARCHAR(50)"},
              {"FOR_CONTATO", "VARCHAR(30)"},
              {"FOR_HOMEPAGE", "VARCHAR(50)"},
              {"FOR_CGC", "VARCHAR(14)"},
              {"FOR_IE", "VARCHAR(20)"},
              {"FOR_REFERENCIA", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"FOR_TELEFONE2", "VARCHAR(11)"},
              {"FOR_GRUPO", "VARCHAR(2)"},
              {"FOR_SUBGRUPO", "VARCHAR(2)"},
              {"FOR_CLASSE", "VARCHAR(2)"},
              {"FOR_TRANSPORTADORA", "BOLEANO"},
              {"FOR_TIPO", "VARCHAR(1)"},
              {"FOR_VALORMINIMOCOMPRA", "VALOR"},
              {"FOR_TRANSP", "VARCHAR(4)"},
              {"FOR_ADIFRETEBASECALC", "VARCHAR(5)"},
              {"FOR_ADISEGUROBASECALC", "VARCHAR(5)"},
              {"FOR_ADIDESCONTOBASECALC", "VARCHAR(5)"},
              {"FOR_ADIOUTROSBASECALC", "VARCHAR(5)"},
              {"FOR_ADIIPIBASECALC", "VARCHAR(5)"},
              {"FOR_ADIFRETEBASECALCST", "VARCHAR(5)"},
              {"FOR_ADISEGUROBASECALCST", "VARCHAR(5)"},
              {"FOR_ADIDESCONTOBASECALCST", "VARCHAR(5)"},
              {"FOR_ADIOUTROSBASECALCST", "VARCHAR(5)"},
              {"FOR_ADIIPIBASECALCST", "VARCHAR(5)"},
              {"FOR_BANCO", "VARCHAR(3)"},
              {"FOR_AGENCIA", "VARCHAR(10)"},
              {"FOR_CONTA", "VARCHAR(10)"},
              {"FOR_IDGRUPOTRIBPESSOA", "INTEGER"},
              {"FOR_ADIFRETEBASECALCIPI", "VARCHAR(5)"},
              {"FOR_INDIEDEST", "INTEGER"},
              {"FOR_CODPAGTOGPS", "INTEGER"},
              {"FOR_IDENTIFICACAOGPS", "VARCHAR(14)"},
          },
      .primaryKey = {"FOR_CODIGO"},
      .indices =
          {
              {.name = "FORNECEA", .columns = {"FOR_RAZAO"}},
              {.name = "FORNECEB", .columns = {"FOR_CGC"}},
              {.name = "FORNECEC", .columns = {"FOR_FANTASIA"}},
          },
  };
  // The static lives until the program ends, so callers may keep the reference or pointers into
  // it. C++ also guarantees that concurrent first calls build it just once. Being const, it can't
  // be adjusted for one database without affecting the definition others see; such a change needs
  // a copy.
  return t;
}

// Lets one supplier hold several bank accounts, where the FORNECE row has room for a single
// FOR_BANCO, FOR_AGENCIA and FOR_CONTA. The key pairs the supplier with a number, so numbering may
// restart per supplier: ("000001", 1), ("000001", 2) and ("000002", 1) can coexist, but a second
// ("000001", 1) is refused.
const TableDef& tFornececontabancaria() {
  // FORCB_FORNECEDOR has the same VARCHAR(6) as FOR_CODIGO, so a full-length supplier code fits;
  // widen the two together. It comes first in the key, which lets the key's own index find a
  // supplier's accounts without a further index. FORCB_AGENCIA takes 6 characters against 10 in
  // FOR_AGENCIA, so a value that fits there may not fit here.
  static const TableDef t{
      .name = "FORNECECONTABANCARIA",
      .columns =
          {
              {"FORCB_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"FORCB_ID", "INTEGER NOT NULL"},
              {"FORCB_CODBANCO", "VARCHAR(3)"},
              {"FORCB_AGENCIA", "VARCHAR(6)"},
              {"FORCB_DIGAGENCIA", "VARCHAR(2)"},
              {"FORCB_CONTA", "VARCHAR(10)"},
              {"FORCB_DIGCONTA", "VARCHAR(2)"},
          },
      .primaryKey = {"FORCB_FORNECEDOR", "FORCB_ID"},
  };
  return t;
}

// Bank accounts of a company, identified by CAD_CODIGO within CAD_EMPRESA. The bank's own
// CAD_CODBANCO is outside the key and may be null, so two rows of one company can carry the same
// bank code as long as their CAD_CODIGO differs.
const TableDef& tCadbanco() {
  // The check digits have columns of their own, so CAD_AGENCIA and CAD_CONTACORRENTE need not hold
  // them. CAD_CAMINHOREMESSA is limited to 254 characters, and a longer path is rejected when it
  // is stored, not shortened.
  static const TableDef t{
      .name = "CADBANCO",
      .columns =
          {
              {"CAD_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CAD_CODIGO", "VARCHAR(4) NOT NULL"},
              {"CAD_CODBANCO", "VARCHAR(4)"},
              {"CAD_AGENCIA", "VARCHAR(5)"},
              {"CAD_DIGAGENCIA", "VARCHAR(1)"},
              {"CAD_CONTACORRENTE", "VARCHAR(12)"},
              {"CAD_DIGCONTACORRENTE", "VARCHAR(1)"},
              {"CAD_DIGAGCONTA", "VARCHAR(1)"},
              {"CAD_DESCEMPRESA", "VARCHAR(30)"},
              {"CAD_BANCO", "VARCHAR(30)"},
              {"CAD_SEQUENCIAL", "INTEGER"},
              {"CAD_INSCRICAOEMPRESA", "VARCHAR(14)"},
              {"CAD_CONVENIOBANCO", "VARCHAR(9)"},
              {"CAD_TAXAEFETIVA", "VALOR"},
              {"CAD_TAC", "VALOR"},
              {"CAD_CAMINHOREMESSA", "VARCHAR(254)"},
              {"CAD_IOF", "VALOR"},
          },
      .primaryKey = {"CAD_EMPRESA", "CAD_CODIGO"},
  };
  return t;
}

// The same account code may occur once per company, because the key is the pair CON_EMPRESA and
// CON_CODIGO. CON_CENTROCUSTO is as wide as CEN_CODIGO in CENTROCUSTOS, 12 characters, and should
// change with it.
const TableDef& tConta() {
  // Both secondary indexes begin with CON_EMPRESA, so they help queries that fix the company first
  // and then search by description or product. A search on CON_DESCRICAO alone can't narrow CONTAA
  // by its leading column.
  static const TableDef t{
      .name = "CONTA",
      .columns =
          {
              {"CON_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CON_CODIGO", "VARCHAR(12) NOT NULL"},
              {"CON_DESCRICAO", "VARCHAR(30)"},
              {"CON_TIPO", "VARCHAR(1)"},
              {"CON_TIPOSA", "VARCHAR(1)"},
              {"CON_GRAU", "VALOR"},
              {"CON_PROCESSA", "BOLEANO"},
              {"CON_CENTROCUSTO", "VARCHAR(12)"},
              {"CON_TIPOCUSTO", "VARCHAR(1)"},
              {"CON_CLASSIFICACAO", "VARCHAR(40)"},
              {"CON_RATEIACUSTO", "VARCHAR(3)"},
              {"CON_PRODUTO", "VARCHAR(7)"},
              {"CON_NLANCPAGAR", "BOLEANO"},
          },
      .primaryKey = {"CON_EMPRESA", "CON_CODIGO"},
      .indices =
          {
              {.name = "CONTAA", .columns = {"CON_EMPRESA", "CON_DESCRICAO"}},
              {.name = "CONTAB", .columns = {"CON_EMPRESA", "CON_PRODUTO"}},
          },
  };
  return t;
}

// Cost centres by company and code. CENTROCUSTOSA allows a company's centres to be read in order
// of description, and since descriptions are not part of the key, two centres may share one.
const TableDef& tCentrocustos() {
  static const TableDef t{
      .name = "CENTROCUSTOS",
      .columns =
          {
              {"CEN_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CEN_CODIGO", "VARCHAR(12) NOT NULL"},
              {"CEN_DESCRICAO", "VARCHAR(50)"},
              {"CEN_CLASSIFICACAO", "VARCHAR(30)"},
          },
      .primaryKey = {"CEN_EMPRESA", "CEN_CODIGO"},
      .indices =
          {
              {.name = "CENTROCUSTOSA", .columns = {"CEN_EMPRESA", "CEN_DESCRICAO"}},
          },
  };
  return t;
}

// Entries against cost centres, keyed by company, date and an order number. The number need only
// be unique within one company and day, so it can start again at 1 on the next date; whoever
// inserts a row must pick a free number for that day, or the key refuses it.
const TableDef& tCentrocustola() {
  // CENTROCUSTOLAA puts the date last so that one centre can be read over a period: company and
  // centre are matched exactly, then the date is scanned as a range. With the date ahead of the
  // centre, the same query would walk through the other centres' entries for those days.
  // CCL_CENTROCUSTO is nullable and is not in the key, so an entry without a centre can be stored.
  static const TableDef t{
      .name = "CENTROCUSTOLA",
      .columns =
          {
              {"CCL_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CCL_DATA", "DATE NOT NULL"},
              {"CCL_ORDEM", "INTEGER NOT NULL"},
              {"CCL_CENTROCUSTO", "VARCHAR(12)"},
              {"CCL_DESCRICAO", "VARCHAR(50)"},
              {"CCL_VALOR", "VALOR"},
              {"CCL_PROCESSA", "BOLEANO"},
          },
      .primaryKey = {"CCL_EMPRESA", "CCL_DATA", "CCL_ORDEM"},
      .indices =
          {
              {.name = "CENTROCUSTOLAA", .columns = {"CCL_EMPRESA", "CCL_CENTROCUSTO", "CCL_DATA"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
