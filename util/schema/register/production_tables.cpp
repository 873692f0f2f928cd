// Production register and product compositions.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// The key joins CAR_NUMERO with CAR_VEICULO, so one number can stand on several rows: '000123'
// with two vehicles gives two rows, while the same pair a second time is refused. Both columns are
// NOT NULL because Firebird takes no nullable column into a primary key.
const TableDef& tCarga() {
  // Built once, on the first call, and kept until the program ends, so the reference and pointers
  // taken from it stay valid in lists such as producaoTables(). Members left out here keep their
  // defaults from tabledef.h. Those given must follow the order in which the struct declares them,
  // or the designated initialiser does not compile.
  static const TableDef t{
      .name = "CARGA",
      .columns =
          {
              {"CAR_NUMERO", "VARCHAR(6) NOT NULL"},
              {"CAR_VEICULO", "VARCHAR(8) NOT NULL"},
              {"CAR_DESCRICAO", "VARCHAR(20)"},
              {"CAR_METROSCUBICOS", "VALOR"},
              {"CAR_DATASAIDA", "DATE"},
              {"CAR_DESTINO", "VARCHAR(20)"},
              {"CAR_PESO", "VALOR"},
          },
      .primaryKey = {"CAR_NUMERO", "CAR_VEICULO"},
      .indices =
          {
              {.name = "CARGAA", .columns = {"CAR_DATASAIDA"}},
          },
  };
  return t;
}

// FUNCIONA orders by name alone; FUNCIONB and FUNCIONC order by name within one FUNC_FUNCAO or one
// FUNC_LOCAL, and a search on the name alone gains little from them because it is their second
// column. Index names share one namespace across a Firebird database, so a new one must not repeat
// a name used by another table.
const TableDef& tFuncion() {
  // Where redeclaredKeyColumns runs over this definition, a changed width of FUNC_CODIGO decides
  // whether the key is dropped: stored VARCHAR(4) against a declared VARCHAR(6) drops it ahead of
  // the retype, while a declared VARCHAR(3) is narrower and is passed over.
  static const TableDef t{
      .name = "FUNCION",
      .columns =
          {
              {"FUNC_CODIGO", "VARCHAR(4) NOT NULL"},
              {"FUNC_NOME", "VARCHAR(40)"},
              {"FUNC_REGISTRO", "VARCHAR(8)"},
              {"FUNC_CARTEIRA", "VARCHAR(10)"},
              {"FUNC_FUNCAO", "VARCHAR(20)"},
              {"FUNC_LOCAL", "VARCHAR(20)"},
              {"FUNC_ENTRADA", "VARCHAR(5)"},
              {"FUNC_INTERVALOS", "VARCHAR(5)"},
              {"FUNC_INTERVALOE", "VARCHAR(5)"},
              {"FUNC_SAIDA", "VARCHAR(5)"},
              {"FUNC_REPOUSO", "VARCHAR(20)"},
              {"FUNC_TOTAL", "VALOR"},
              {"FUNC_INATIVO", "BOLEANO"},
              {"FUNC_CRQ", "VARCHAR(10)"},
              {"FUNC_REGIAO", "VARCHAR(10)"},
              {"FUNC_VALORHORA", "VALOR"},
              {"FUNC_TERCEIRO", "VARCHAR(5)"},
              {"FUNC_ENDERECO", "VARCHAR(50)"},
              {"FUNC_NUMERO", "VARCHAR(10)"},
              {"FUNC_BAIRRO", "VARCHAR(30)"},
              {"FUNC_CIDADE", "VARCHAR(30)"},
              {"FUNC_ESTADO", "VARCHAR(2)"},
              {"FUNC_CEP", "VARCHAR(8)"},
              {"FUNC_TELEFONE", "VARCHAR(11)"},
              {"FUNC_CELULAR", "VARCHAR(11)"},
              {"FUNC_EMAIL", "VARCHAR(50)"},
              {"FUNC_RG", "VARCHAR(15)"},
              {"FUNC_CPF", "VARCHAR(15)"},
              {"FUNC_NASCIMENTO", "DATE"},
              {"FUNC_SALARIO", "VALOR"},
              {"FUNC_ADMISSAO", "DATE"},
              {"FUNC_DIAPAGTO", "INTEGER"},
          },
      .primaryKey = {"FUNC_CODIGO"},
      .indices =
          {
              {.name = "FUNCIONA", .columns = {"FUNC_NOME"}},
              {.name = "FUNCIONB", .columns = {"FUNC_FUNCAO", "FUNC_NOME"}},
              {.name = "FUNCIONC", .columns = {"FUNC_LOCAL", "FUNC_NOME"}},
          },
  };
  return t;
}

// Both columns form the key, so the same PDET_DESCRICAO may occur under two groups but once in
// each. Changing a text here means changing the key, and no foreign key is declared that would
// carry the change into PRODTIP1.
const TableDef& tProddeta() {
  static const TableDef t{
      .name = "PRODDETA",
      .columns =
          {
              {"PDET_GRUPO", "VARCHAR(20) NOT NULL"},
              {"PDET_DESCRICAO", "VARCHAR(20) NOT NULL"},
          },
      .primaryKey = {"PDET_GRUPO", "PDET_DESCRICAO"},
  };
  return t;
}

// The text is its own key, with no code beside it: two spellings are two rows.
const TableDef& tProdgrup() {
  static const TableDef t{
      .name = "PRODGRUP",
      .columns =
          {
              {"PGRU_DESCRICAO", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"PGRU_DESCRICAO"},
  };
  return t;
}

// PTIP1_GRUPO and PTIP1_DETALHE have the widths of the two key columns of PRODDETA. As they lead
// the key, its index also finds the descriptions below one such pair; a search by PTIP1_DESCRICAO
// alone cannot start from it.
const TableDef& tProdtip1() {
  static const TableDef t{
      .name = "PRODTIP1",
      .columns =
          {
              {"PTIP1_GRUPO", "VARCHAR(20) NOT NULL"},
              {"PTIP1_DETALHE", "VARCHAR(20) NOT NULL"},
              {"PTIP1_DESCRICAO", "VARCHAR(20) NOT NULL"},
          },
      .primaryKey = {"PTIP1_GRUPO", "PTIP1_DETALHE", "PTIP1_DESCRICAO"},
  };
  return t;
}

// Unlike in PRODTIP1, no group or detail qualifies the key, so a description occurs once in the
// whole table.
const TableDef& tProdtip2() {
  static const TableDef t{
      .name = "PRODTIP2",
      .columns =
          {
              {"PTIP2_DESCRICAO", "VARCHAR(20) NOT NULL"},
          },
      .primaryKey = {"PTIP2_DESCRICAO"},
  };
  return t;
}

// Six columns identify a row, so within one company, date and bulletin a product takes one row per
// grade and colour: product '0000100' in grade '001' with colours '01' and '02' makes two rows,
// and a third with colour '01' is refused.
const TableDef& tProduc() {
  // PRODUCA and PRODUCB hold the same columns in a different order: the first suits one product
  // over a span of dates, the second a span of dates over many products. PRODUCE serves a search
  // by PROD_BOLETIM without a date, which the primary key cannot narrow because PROD_DATA stands
  // before it.
  static const TableDef t{
      .name = "PRODUC",
      .columns =
          {
              {"PROD_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROD_DATA", "DATE NOT NULL"},
              {"PROD_BOLETIM", "VARCHAR(10) NOT NULL"},
              {"PROD_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROD_GRADE", "VARCHAR(3) NOT NULL"},
              {"PROD_COR", "VARCHAR(2) NOT NULL"},
              {"PROD_QTDE", "VALOR"},
              {"PROD_DOCTO", "BOLEANO"},
              {"PROD_STATUS", "VARCHAR(1)"},
              {"PROD_FLAG", "VARCHAR(1)"},
              {"PROD_REQUISICAO", "VARCHAR(8)"},
              {"PROD_CODIGOBARRAS", "VARCHAR(13)"},
              {"PROD_LOCALIZACAO", "VARCHAR(5)"},
              {"PROD_BOLETO", "VARCHAR(6)"},
              {"PROD_LOTE", "VARCHAR(20)"},
              {"PROD_PEDIDO", "VARCHAR(6)"},
              {"PROD_REQUISITANTE", "VARCHAR(4)"},
              {"PROD_AUTORIZADOPOR", "VARCHAR(4)"},
              {"PROD_PREPARADOPOR", "VARCHAR(4)"},
              {"PROD_ENTREGA", "VARCHAR(20)"},
              {"PROD_SITUACAO", "VARCHAR(20)"},
              {"PROD_APROVADO", "BOLEANO"},
              {"PROD_EMBALAGEM", "VARCHAR(50)"},
              {"PROD_QTDEEMBALAGEM", "VALOR"},
              {"PROD_OBSERVACAO", "VARCHAR(250)"},
              {"PROD_VLRUNITARIO", "VALOR"},
              {"PROD_REGISTROBLOQUEADO", "VARCHAR(50)"},
              {"PROD_VALIDADE", "DATE"},
          },
      .primaryKey = {"PROD_EMPRESA", "PROD_DATA", "PROD_BOLETIM", "PROD_PRODUTO", "PROD_GRADE", "PROD_COR"},
      .indices =
          {
              {.name = "PRODUCA", .columns = {"PROD_EMPRESA", "PROD_PRODUTO", "PROD_DATA"}},
              {.name = "PRODUCB", .columns = {"PROD_EMPRESA", "PROD_DATA", "PROD_PRODUTO"}},
              {.name = "PRODUCC", .columns = {"PROD_EMPRESA", "PROD_DATA", "PROD_PRODUTO", "PROD_GRADE", "PROD_COR"}},
              {.name = "PRODUCD", .columns = {"PROD_EMPRESA", "PROD_PRODUTO", "PROD_GRADE", "PROD_COR"}},
              {.name = "PRODUCE", .columns = {"PROD_EMPRESA", "PROD_BOLETIM"}},
          },
  };
  return t;
}

// REQ_EMPRESA leads the key. companyLayoutRebuild and companyOfKeptRows take primaryKey.front() as
// the company column, so in a table they are applied to, it has to stay first. The eight
// characters of REQ_REQUISICAO are repeated in REQI_REQUISICAO and PROD_REQUISICAO; widen them
// together, or a longer number fits in one table and not in the others.
const TableDef& tRequisi() {
  static const TableDef t{
      .name = "REQUISI",
      .columns =
          {
              {"REQ_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"REQ_REQUISICAO", "VARCHAR(8) NOT NULL"},
              {"REQ_FUNCIONARIO", "VARCHAR(4)"},
              {"REQ_DATA", "DATE"},
              {"REQ_LOTE", "VARCHAR(20)"},
              {"REQ_CORRECAO", "VALOR"},
          },
      .primaryKey = {"REQ_EMPRESA", "REQ_REQUISICAO"},
      .indices =
          {
              {.name = "REQUISIA", .columns = {"REQ_EMPRESA", "REQ_DATA"}},
          },
  };
  return t;
}

// REQI_PRODUTO is part of the key, so the sequence number alone does not identify a line: sequence
// 1 with product '0000100' and sequence 1 with '0000200' can both exist in one requisition. The
// key's first two columns fetch a whole requisition; REQUISITA finds a product across
// requisitions.
const TableDef& tRequisit() {
  static const TableDef t{
      .name = "REQUISIT",
      .columns =
          {
              {"REQI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"REQI_REQUISICAO", "VARCHAR(8) NOT NULL"},
              {"REQI_SEQUENCIA", "INTEGER NOT NULL"},
              {"REQI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"REQI_QTDE", "VALOR"},
              {"REQI_VLRUNITARIO", "VALOR"},
              {"REQI_CODIGOBARRAS", "VARCHAR(13)"},
              {"REQI_LOCALIZACAO", "VARCHAR(5)"},
              {"REQI_LOTE", "VARCHAR(20)"},
              {"REQI_CORRECAO", "VALOR"},
              {"REQI_TIPO", "VARCHAR(1)"},
              {"REQI_HISTORICO", "VARCHAR(250)"},
          },
      .primaryKey = {"REQI_EMPRESA", "REQI_REQUISICAO", "REQI_SEQUENCIA", "REQI_PRODUTO"},
      .indices =
          {
              {.name = "REQUISITA", .columns = {"REQI_EMPRESA", "REQI_PRODUTO"}},
          },
  };
  return t;
}

// All eight key columns are NOT NULL, so a row without a grade or colour has to store a code or an
// empty text there. Firebird keeps '' apart from NULL and accepts it in the key.
const TableDef& tPrisref() {
  // Each index begins with company and product, as the key does, but then skips REF_SEQUENCIA. A
  // search that leaves the sequence open can use just the first two key columns, so these narrow
  // it further by description, colour, sub-item, or grade with colour.
  static const TableDef t{
      .name = "PRISREF",
      .columns =
          {
              {"REF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"REF_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"REF_SEQUENCIA", "INTEGER NOT NULL"},
              {"REF_GRADE", "VARCHAR(3) NOT NULL"},
              {"REF_COR", "VARCHAR(2) NOT NULL"},
              {"REF_GRADEMP", "VARCHAR(3) NOT NULL"},
              {"REF_CORMP", "VARCHAR(2) NOT NULL"},
              {"REF_SUBITEM", "VARCHAR(7) NOT NULL"},
              {"REF_CONSUMO", "VALOR"},
              {"REF_FIXO", "BOLEANO"},
              {"REF_DESCRICAO", "VARCHAR(50)"},
              {"REF_CODIGOBARRAS", "VARCHAR(13)"},
              {"REF_CODIGOBARRASMP", "VARCHAR(13)"},
              {"REF_FASE", "VARCHAR(1)"},
              {"REF_UTILREFPRODUCAONFE", "BOLEANO"},
          },
      .primaryKey = {"REF_EMPRESA", "REF_PRODUTO", "REF_SEQUENCIA", "REF_GRADE", "REF_COR", "REF_GRADEMP", "REF_CORMP",
                     "REF_SUBITEM"},
      .indices =
          {
              {.name = "PRISREFA", .columns = {"REF_EMPRESA", "REF_PRODUTO", "REF_DESCRICAO"}},
              {.name = "PRISREFB", .columns = {"REF_EMPRESA", "REF_PRODUTO", "REF_COR"}},
              {.name = "PRISREFC", .columns = {"REF_EMPRESA", "REF_PRODUTO", "REF_SUBITEM"}},
              {.name = "PRISREFD", .columns = {"REF_EMPRESA", "REF_PRODUTO", "REF_GRADE", "REF_COR"}},
          },
  };
  return t;
}

// FASE_DESCRICAO has the width of PRF_DESCRICAO, the key of PRFASES. FASE_VALOR is held per
// company and product, whereas PRF_VALOR is held once per phase.
const TableDef& tPrfaref() {
  static const TableDef t{
      .name = "PRFAREF",
      .columns =
          {
              {"FASE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FASE_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"FASE_DESCRICAO", "VARCHAR(15) NOT NULL"},
              {"FASE_VALOR", "VALOR"},
          },
      .primaryKey = {"FASE_EMPRESA", "FASE_PRODUTO", "FASE_DESCRICAO"},
  };
  return t;
}

// COMP_DESCRICAO is a column name in PRCOMPO too, so a query that joins the two tables has to
// qualify it.
const TableDef& tPrcoref() {
  static const TableDef t{
      .name = "PRCOREF",
      .columns =
          {
              {"COMP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COMP_DESCRICAO", "VARCHAR(15) NOT NULL"},
          },
      .primaryKey = {"COMP_EMPRESA", "COMP_PRODUTO", "COMP_DESCRICAO"},
  };
  return t;
}

// PRT_NUMERO is text, so '10' sorts before '2', and '2' and '02' are two different keys.
const TableDef& tPrtaman() {
  static const TableDef t{
      .name = "PRTAMAN",
      .columns =
          {
              {"PRT_NUMERO", "VARCHAR(2) NOT NULL"},
              {"PRT_QTDE", "VALOR"},
          },
      .primaryKey = {"PRT_NUMERO"},
  };
  return t;
}

// PRF_PRIORIDADE is nullable and stands outside the key; PRFASESA supports reading the rows in its
// order.
const TableDef& tPrfases() {
  static const TableDef t{
      .name = "PRFASES",
      .columns =
          {
              {"PRF_DESCRICAO", "VARCHAR(15) NOT NULL"},
              {"PRF_PRIORIDADE", "VALOR"},
              {"PRF_VALOR", "VALOR"},
              {"PRF_TIPO", "VARCHAR(1)"},
              {"PRF_STARGERA", "BOLEANO"},
              {"PRF_FUNPAD", "VARCHAR(4)"},
          },
      .primaryKey = {"PRF_DESCRICAO"},
      .indices =
          {
              {.name = "PRFASESA", .columns = {"PRF_PRIORIDADE"}},
          },
  };
  return t;
}

// The width of 15 is also that of COMP_DESCRICAO in PRCOREF; change both together, or a text
// accepted here may not fit there.
const TableDef& tPrcompo() {
  static const TableDef t{
      .name = "PRCOMPO",
      .columns =
          {
              {"COMP_DESCRICAO", "VARCHAR(15) NOT NULL"},
          },
      .primaryKey = {"COMP_DESCRICAO"},
  };
  return t;
}

}  // namespace vd::schema::reg
