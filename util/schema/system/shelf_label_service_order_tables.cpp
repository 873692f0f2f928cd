// Shelf labels and the service-order tables.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Sets out seven table definitions and returns pointers to them in a fixed order. Six are keyed by
// company and the eight-character order number; GONDOLA has no company column, so its labels are
// not separated by company. OS_PEDIDO has the six characters of PEDV_NUMERO in PEDIVE, which lets
// a service order name a sales order. The detail tables extend the order key: ORDSERVI adds
// product and sequence, ORDSERVISUB repeats that item key and adds sub-product and room, and
// ORDSERVOTICA adds nothing, so an order has at most one prescription. None of the definitions
// declares a foreign key.
const std::vector<const TableDef*>& shelfLabelServiceOrderTables() {
  // GONDOLA: shelf labels to print, keyed by product, barcode, label number and sequence.
  static const TableDef kGONDOLA{
      .name = "GONDOLA",
      .columns =
          {
              {"GOND_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"GOND_BARRAS", "VARCHAR(13) NOT NULL"},
              {"GOND_NUMERO", "VALOR NOT NULL"},
              {"GOND_SEQUENCIA", "INTEGER NOT NULL"},
              {"GOND_DESCRICAO", "VARCHAR(50)"},
              {"GOND_VALOR", "VALOR"},
              {"GOND_NOMEREDUZIDO", "VARCHAR(30)"},
              {"GOND_STATUS", "VARCHAR(1)"},
              {"GOND_MARCA", "VARCHAR(20)"},
              {"GOND_CODIGOFABRICA", "VARCHAR(20)"},
              {"GOND_GRADE", "VARCHAR(20)"},
              {"GOND_COR", "VARCHAR(20)"},
              {"GOND_APRESENTACAO", "VARCHAR(20)"},
              {"GOND_VALORATACADO", "VALOR"},
              {"GOND_VALIDADE", "DATE"},
          },
      .primaryKey = {"GOND_PRODUTO", "GOND_BARRAS", "GOND_NUMERO", "GOND_SEQUENCIA"},
      .indices =
          {
              {.name = "GONDOLAA", .columns = {"GOND_DESCRICAO"}},
          },
  };

  // ORDSERV: service order header, keyed by company and an eight-character number.
  static const TableDef kORDSERV{
      .name = "ORDSERV",
      .columns =
          {
              {"OS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OS_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OS_CLIENTE", "VARCHAR(6)"},
              {"OS_DATA", "DATE"},
              {"OS_DESCRICAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"OS_DEFEITO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"OS_POSICAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"OS_SERIE", "VARCHAR(20)"},
              {"OS_DATAENTREGA", "DATE"},
              {"OS_VALOR", "VALOR"},
              {"OS_SITUACAO", "VARCHAR(50)"},
              {"OS_PEDIDO", "VARCHAR(6)"},
              {"OS_TECNICO", "VARCHAR(4)"},
              {"OS_TIPO", "VARCHAR(15)"},
              {"OS_PRODUTO", "VARCHAR(7)"},
              {"OS_PORDESCONTO", "VALOR"},
              {"OS_VLRDESCONTO", "VALOR"},
              {"OS_HORAENTREGA", "HORA"},
              {"OS_KMATUAL", "VALOR"},
              {"OS_ACRESDESCMO", "VALOR"},
              {"OS_CLIDEPENDENTE", "VARCHAR(6)"},
              {"OS_FABRICANTE", "VARCHAR(20)"},
              {"OS_HORACONTATO", "HORA"},
              {"OS_DATAAGENDAMENTO", "DATE"},
              {"OS_PERIODOAGENDAMENTO", "VARCHAR(10)"},
          },
      .primaryKey = {"OS_EMPRESA", "OS_NUMERO"},
      .indices =
          {
              {.name = "ORDSERVA", .columns = {"OS_EMPRESA", "OS_DATA"}},
              {.name = "ORDSERVB", .columns = {"OS_EMPRESA", "OS_CLIENTE", "OS_DATA"}},
              {.name = "ORDSERVC", .columns = {"OS_EMPRESA", "OS_DATAENTREGA"}},
              {.name = "ORDSERVD", .columns = {"OS_EMPRESA", "OS_SITUACAO", "OS_DATA"}},
              {.name = "ORDSERVE", .columns = {"OS_EMPRESA", "OS_PEDIDO"}},
              {.name = "ORDSERVF", .columns = {"OS_CLIENTE"}},
          },
  };

  // ORDSERVI: service order items, keyed by company, order, product and sequence.
  static const TableDef kORDSERVI{
      .name = "ORDSERVI",
      .columns =
          {
              {"OSI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSI_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSI_SEQUENCIA", "VALOR NOT NULL"},
              {"OSI_CODIGOBARRA", "VARCHAR(13)"},
              {"OSI_QTDE", "VALOR"},
              {"OSI_VALOR", "VALOR"},
              {"OSI_LOCALIZACAO", "VARCHAR(5)"},
              {"OSI_DESCSERVICO", "VARCHAR(254)"},
          },
      .primaryKey = {"OSI_EMPRESA", "OSI_NUMERO", "OSI_PRODUTO", "OSI_SEQUENCIA"},
      .indices =
          {
              {.name = "ORDSERVIA", .columns = {"OSI_EMPRESA", "OSI_NUMERO", "OSI_CODIGOBARRA", "OSI_SEQUENCIA"}},
              {.name = "ORDSERVIB", .columns = {"OSI_EMPRESA", "OSI_PRODUTO", "OSI_CODIGOBARRA"}},
          },
  };

  // ORDSERVMP: raw materials of a service order item, keyed by company, order, product, position, raw material and
  // barcode.
  static const TableDef kORDSERVMP{
      .name = "ORDSERVMP",
      .columns =
          {
              {"OSMP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSMP_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSMP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSMP_ORDEM", "INTEGER NOT NULL"},
              {"OSMP_MATERIAPRIMA", "VARCHAR(7) NOT NULL"},
              {"OSMP_CODIGOBARRA", "VARCHAR(13) NOT NULL"},
              {"OSMP_QTDE", "VALOR"},
              {"OSMP_VALOR", "VALOR"},
              {"OSMP_LOCALIZACAO", "VARCHAR(5)"},
              {"OSMP_CONSUMOESTIMADO", "VALOR"},
              {"OSMP_CONSUMOREAL", "VALOR"},
              {"OSMP_FLAG", "VARCHAR(1)"},
          },
      .primaryKey = {"OSMP_EMPRESA", "OSMP_NUMERO", "OSMP_PRODUTO", "OSMP_ORDEM", "OSMP_MATERIAPRIMA",
                     "OSMP_CODIGOBARRA"},
      .indices =
          {
              {.name = "ORDSERVMPA",
               .columns = {"OSMP_EMPRESA", "OSMP_NUMERO", "OSMP_PRODUTO", "OSMP_ORDEM", "OSMP_CODIGOBARRA"}},
              {.name = "ORDSERVMPB", .columns = {"OSMP_EMPRESA", "OSMP_MATERIAPRIMA", "OSMP_CODIGOBARRA"}},
          },
  };

  // ORDSERVISUB: sub-products of a service order item by room, keyed by company, order, product, sequence, sub-product
  // and room code.
  static const TableDef kORDSERVISUB{
      .name = "ORDSERVISUB",
      .columns =
          {
              {"OSISUB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSISUB_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSISUB_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSISUB_SEQUENCIA", "VALOR NOT NULL"},
              {"OSISUB_SUBPRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSISUB_AMBIENTE", "VARCHAR(4) NOT NULL"},
              {"OSISUB_COMPRIMENTO", "VALOR"},
              {"OSISUB_LARGURA", "VALOR"},
              {"OSISUB_QUANTIDADE", "VALOR"},
              {"OSISUB_OBSERVACAO", "VARCHAR(150)"},
              {"OSISUB_STATUS", "VARCHAR(1)"},
              {"OSISUB_PLANOPRODUC", "VARCHAR(8)"},
              {"OSISUB_FLAG", "VARCHAR(1)"},
              {"OSISUB_ETAPA", "INTEGER"},
              {"OSISUB_DESCAMBIENTE", "VARCHAR(60)"},
          },
      .primaryKey = {"OSISUB_EMPRESA", "OSISUB_NUMERO", "OSISUB_PRODUTO", "OSISUB_SEQUENCIA", "OSISUB_SUBPRODUTO",
                     "OSISUB_AMBIENTE"},
      .indices =
          {
              {.name = "ORDSERVISUBA", .columns = {"OSISUB_EMPRESA", "OSISUB_NUMERO", "OSISUB_AMBIENTE"}},
              {.name = "ORDSERVISUBB", .columns = {"OSISUB_EMPRESA", "OSISUB_PLANOPRODUC", "OSISUB_SUBPRODUTO"}},
              {.name = "ORDSERVISUBC", .columns = {"OSISUB_EMPRESA", "OSISUB_NUMERO", "OSISUB_DESCAMBIENTE"}},
          },
  };

  // ORDSERVCONSUMO: consumption sheet of a service order, keyed by company, order and sequence.
  static const TableDef kORDSERVCONSUMO{
      .name = "ORDSERVCONSUMO",
      .columns =
          {
              {"OSC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSC_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSC_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSC_TIPO", "VARCHAR(2)"},
              {"OSC_PREVCONSUMO", "VALOR"},
              {"OSC_PRODUTO", "VARCHAR(7)"},
              {"OSC_DESCRICAO", "VARCHAR(50)"},
              {"OSC_COLUNA01", "VARCHAR(30)"},
              {"OSC_COLUNA02", "VARCHAR(30)"},
              {"OSC_COLUNA03", "VARCHAR(30)"},
              {"OSC_COLUNA04", "VARCHAR(30)"},
              {"OSC_COLUNA05", "VARCHAR(30)"},
              {"OSC_COLUNA06", "VARCHAR(30)"},
              {"OSC_COLUNA07", "VARCHAR(30)"},
              {"OSC_COLUNA08", "VARCHAR(30)"},
              {"OSC_COLUNA09", "VARCHAR(30)"},
              {"OSC_COLUNA10", "VARCHAR(30)"},
              {"OSC_COLUNA11", "VARCHAR(30)"},
              {"OSC_COLUNA12", "VARCHAR(30)"},
              {"OSC_COLUNA13", "VARCHAR(30)"},
              {"OSC_COLUNA14", "VARCHAR(30)"},
              {"OSC_COLUNA15", "VARCHAR(30)"},
              {"OSC_COLUNA16", "VARCHAR(30)"},
              {"OSC_COLUNA17", "VARCHAR(30)"},
              {"OSC_COLUNA18", "VARCHAR(30)"},
              {"OSC_COLUNA19", "VARCHAR(30)"},
              {"OSC_COLUNA20", "VARCHAR(30)"},
              {"OSC_SUBPRODUTO", "VARCHAR(7)"},
              {"OSC_ORDEM", "INTEGER"},
          },
      .primaryKey = {"OSC_EMPRESA", "OSC_NUMERO", "OSC_SEQUENCIA"},
      .indices =
          {
              {.name = "ORDSERVCONSUMOA", .columns = {"OSC_EMPRESA", "OSC_NUMERO", "OSC_PRODUTO", "OSC_SUBPRODUTO"}},
              {.name = "ORDSERVCONSUMOB", .columns = {"OSC_EMPRESA", "OSC_NUMERO", "OSC_ORDEM", "OSC_DESCRICAO"}},
          },
  };

  // ORDSERVOTICA: optical prescription of a service order, keyed by company and order.
  static const TableDef kORDSERVOTICA{
      .name = "ORDSERVOTICA",
      .columns =
          {
              {"OSO_EMPRESA", "VARCHAR(2) NOT NULL"}, {"OSO_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSO_FORNECEDOR", "VARCHAR(6)"},       {"OSO_PRODUTOLENTE", "VARCHAR(7)"},
              {"OSO_PRODUTOARMACAO", "VARCHAR(7)"},   {"OSO_LONGEOLHODIREITOESF", "VALOR"},
              {"OSO_LONGEOLHODIREITOCIL", "VALOR"},   {"OSO_LONGEOLHODIREITOEIXO", "VALOR"},
              {"OSO_LONGEOLHOESQUERDOESF", "VALOR"},  {"OSO_LONGEOLHOESQUERDOCIL", "VALOR"},
              {"OSO_LONGEOLHOESQUERDOEIXO", "VALOR"}, {"OSO_PERTOOLHODIREITOESF", "VALOR"},
              {"OSO_PERTOOLHODIREITOCIL", "VALOR"},   {"OSO_PERTOOLHODIREITOEIXO", "VALOR"},
              {"OSO_PERTOOLHOESQUERDOESF", "VALOR"},  {"OSO_PERTOOLHOESQUERDOCIL", "VALOR"},
              {"OSO_PERTOOLHOESQUERDOEIXO", "VALOR"}, {"OSO_DNPOLHODIREITO", "VALOR"},
              {"OSO_DNPOLHOESQUERDO", "VALOR"},       {"OSO_ALTMONTOLHODIREITO", "VALOR"},
              {"OSO_ALTMONTOLHOESQUERDO", "VALOR"},   {"OSO_ARMACAOARO", "VALOR"},
              {"OSO_ARMACAODIAGMAIOR", "VALOR"},      {"OSO_ARMACAOALTURAVERTICAL", "VALOR"},
              {"OSO_ARMACAODIAMETROFINAL", "VALOR"},  {"OSO_TIPOARMACAO", "VARCHAR(20)"},
              {"OSO_ANTIREFLEXO", "BOLEANO"},         {"OSO_ANTIRISCO", "BOLEANO"},
              {"OSO_COLORACAO", "BOLEANO"},           {"OSO_OBSARMACAO", "VARCHAR(250)"},
              {"OSO_OBSERVACAO", "VARCHAR(250)"},     {"OSO_ADICAO", "VALOR"},
          },
      .primaryKey = {"OSO_EMPRESA", "OSO_NUMERO"},
  };

  // The order header stands ahead of its detail tables. Room is part of the ORDSERVISUB key, so
  // one item with the same sub-product in rooms 0001 and 0002 takes two rows, and a second row for
  // room 0001 would be a duplicate key. The sequence is VALOR in both ORDSERVI and ORDSERVISUB and
  // should change type in both together, while ORDSERVMP and ORDSERVCONSUMO number their rows with
  // INTEGER. In ORDSERVCONSUMO the product lies outside the key, so it may repeat within an order.
  // The ORDSERVOTICA columns are laid out two to a line and run left to right, then down.
  static const std::vector<const TableDef*> tables{
      &kGONDOLA, &kORDSERV, &kORDSERVI, &kORDSERVMP, &kORDSERVISUB, &kORDSERVCONSUMO, &kORDSERVOTICA,
  };
  // Callers should bind the result to a const reference: plain auto would copy the vector, though
  // the copy would still point at the same seven tables. Since each TableDef is built once, its
  // address is the same on every call and can serve to identify the table during a run. The
  // definitions are compiled in, so an edit above reaches callers only after a rebuild and by
  // itself changes nothing in an existing database.
  return tables;
}

}  // namespace vd::schema
