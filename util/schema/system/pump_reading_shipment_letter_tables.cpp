// Pump readings, purchase links, shipments and correction letters.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes seven tables as constant data: column types, primary keys, indexes and, for the first
// four, repair steps that each pair a function pointer with the point at which it is due. The
// function itself touches no database; it builds the definitions once and hands out one shared
// list of pointers to them. Parts of a definition depend on each other by text or number: keys and
// indexes name columns as strings, which the compiler cannot check, and a repair tied to one
// column gives its position. LEITURAB also has two repairs for LB_QTDES, one placed before the
// block and one after the columns.
const std::vector<const TableDef*>& pumpReadingShipmentLetterTables() {
  // LEITURAE: totaliser readings of the pump nozzles per company, nozzle, day and sequence.
  static const TableDef kLEITURAE{
      .name = "LEITURAE",
      .columns =
          {
              {"LEE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LEE_BICO", "VARCHAR(2) NOT NULL"},
              {"LEE_DATA", "DATE NOT NULL"},
              {"LEE_SEQUENCIA", "VALOR NOT NULL"},
              {"LEE_LEITURA", "VALOR"},
              {"LEE_VALORUNIT", "VALOR"},
          },
      .primaryKey = {"LEE_EMPRESA", "LEE_BICO", "LEE_DATA", "LEE_SEQUENCIA"},
      .indices =
          {
              {.name = "LEITURAEA", .columns = {"LEE_EMPRESA", "LEE_DATA", "LEE_BICO", "LEE_SEQUENCIA"}},
              {.name = "LEITURAEB", .columns = {"LEE_EMPRESA", "LEE_BICO", "LEE_DATA", "LEE_SEQUENCIA"}},
          },
      .repairs =
          {
              {.name = "LEITURAE layout without company",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "LEITURAE added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // LEITURAB: fuellings read from the pumps, per company, nozzle, day, time, quantity and register.
  static const TableDef kLEITURAB{
      .name = "LEITURAB",
      .columns =
          {
              {"LB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LB_BICO", "VALOR NOT NULL"},
              {"LB_DATA", "DATE NOT NULL"},
              {"LB_HORA", "VARCHAR(9) NOT NULL"},
              {"LB_QTDE", "VALOR NOT NULL"},
              {"LB_REG", "VARCHAR(4) NOT NULL"},
              {"LB_FLAG", "VARCHAR(1)"},
              {"LB_PAGO", "VARCHAR(1)"},
              {"LB_ENCERFINAL", "VARCHAR(10)"},
              {"LB_ENCERINICIAL", "VARCHAR(10)"},
              {"LB_CLIENTE", "VARCHAR(6)"},
              {"LB_REPRESE", "VARCHAR(4)"},
              {"LB_PLACA", "VARCHAR(8)"},
              {"LB_ORIGEM", "VARCHAR(1)"},
              {"LB_ESTADO", "VARCHAR(1)"},
              {"LB_PRECOUNIT", "VALOR"},
              {"LB_VLRTOTAL", "VALOR"},
              {"LB_QTDES", "VARCHAR(20)"},
          },
      .primaryKey = {"LB_EMPRESA", "LB_BICO", "LB_DATA", "LB_HORA", "LB_QTDE", "LB_REG"},
      .indices =
          {
              {.name = "LEITURABA", .columns = {"LB_EMPRESA", "LB_DATA", "LB_HORA"}},
              {.name = "LEITURABB",
               .columns = {"LB_EMPRESA", "LB_BICO", "LB_QTDE", "LB_ENCERFINAL", "LB_ESTADO", "LB_PRECOUNIT",
                           "LB_VLRTOTAL"}},
              {.name = "LEITURABC", .columns = {"LB_EMPRESA", "LB_BICO", "LB_DATA", "LB_HORA", "LB_QTDES", "LB_REG"}},
          },
      .repairs =
          {
              {.name = "LEITURAB layout without company",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "LEITURAB LB_QTDES presence",
               .place = RepairPlace::BeforeBlock,
               .run = &noteLeiturabTextQuantity},
              {.name = "LEITURAB LB_HORA width",
               .place = RepairPlace::AfterColumn,
               .position = 3,
               .run = &widenLeiturabHora,
               .onlyWhenTableExisted = true},
              {.name = "LEITURAB LB_QTDES fill",
               .place = RepairPlace::AfterColumns,
               .run = &fillLeiturabTextQuantity,
               .onlyWhenTableExisted = true},
              {.name = "LEITURAB added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // AFERIR: calibration checks of the pump nozzles per company, nozzle, day and sequence.
  static const TableDef kAFERIR{
      .name = "AFERIR",
      .columns =
          {
              {"AFE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"AFE_BICO", "VARCHAR(2) NOT NULL"},
              {"AFE_DATA", "DATE NOT NULL"},
              {"AFE_SEQUENCIA", "VALOR NOT NULL"},
              {"AFE_LEITURA", "VALOR"},
              {"AFE_CAIXA", "VARCHAR(3)"},
          },
      .primaryKey = {"AFE_EMPRESA", "AFE_BICO", "AFE_DATA", "AFE_SEQUENCIA"},
      .indices =
          {
              {.name = "AFERIRA", .columns = {"AFE_EMPRESA", "AFE_DATA", "AFE_BICO", "AFE_SEQUENCIA"}},
          },
      .repairs =
          {
              {.name = "AFERIR layout without company",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "AFERIR added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // ENTRAPPC: links between the items of a purchase entry (supplier, document type and number, product, sequence) and
  // the purchase-order items that they receive (order and item sequence), with the quantity.
  static const TableDef kENTRAPPC{
      .name = "ENTRAPPC",
      .columns =
          {
              {"ENTPPC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENTPPC_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"ENTPPC_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"ENTPPC_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"ENTPPC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ENTPPC_SEQUENCIA", "INTEGER NOT NULL"},
              {"ENTPPC_PEDIDOCOMPRA", "VARCHAR(6) NOT NULL"},
              {"ENTPPC_SEQCPEDCOMPRA", "INTEGER NOT NULL"},
              {"ENTPPC_QUANTIDADE", "VALOR"},
          },
      .primaryKey = {"ENTPPC_EMPRESA", "ENTPPC_FORNECEDOR", "ENTPPC_TIPODOCTO", "ENTPPC_NUMERODOCTO", "ENTPPC_PRODUTO",
                     "ENTPPC_SEQUENCIA", "ENTPPC_PEDIDOCOMPRA", "ENTPPC_SEQCPEDCOMPRA"},
      .repairs =
          {
              {.name = "ENTRAPPC empty rebuild",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyAndOutdated},
          },
  };

  // SEDEX: postal shipments per company and code.
  static const TableDef kSEDEX{
      .name = "SEDEX",
      .columns =
          {
              {"SDX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SDX_CODIGO", "INTEGER NOT NULL"},
              {"SDX_DATA", "DATE"},
              {"SDX_HORA", "TIME"},
              {"SDX_TIPO", "VARCHAR(1)"},
              {"SDX_TIPOPESSOA", "VARCHAR(25)"},
              {"SDX_PESSOA", "VARCHAR(6)"},
              {"SDX_CLIENTE", "VARCHAR(6)"},
              {"SDX_REPRESENTANTE", "VARCHAR(4)"},
              {"SDX_APARELHOMARCA", "INTEGER"},
              {"SDX_APARELHOMODELO", "INTEGER"},
              {"SDX_OFICIO", "VARCHAR(15)"},
              {"SDX_NOTAFISCAL", "VARCHAR(15)"},
              {"SDX_ORDEMSERVICO", "VARCHAR(15)"},
              {"SDX_NUMEROSEDEX", "VARCHAR(20)"},
              {"SDX_OBSERVACAO", "VARCHAR(250)"},
              {"SDX_DATARETORNO", "DATE"},
              {"SDX_HORARETORNO", "TIME"},
              {"SDX_OBSERVACAORETORNO", "VARCHAR(250)"},
              {"SDX_TIPOSEDEX", "INTEGER"},
          },
      .primaryKey = {"SDX_EMPRESA", "SDX_CODIGO"},
      .indices =
          {
              {.name = "SEDEXA", .columns = {"SDX_EMPRESA", "SDX_CLIENTE", "SDX_CODIGO"}},
          },
  };

  // SEDEXITENS: products of a postal shipment with quantity and note.
  static const TableDef kSEDEXITENS{
      .name = "SEDEXITENS",
      .columns =
          {
              {"SDXI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SDXI_CODIGOSEDEX", "INTEGER NOT NULL"},
              {"SDXI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"SDXI_QUANTIDADE", "VALOR"},
              {"SDXI_OBSERVACAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SDXI_EMPRESA", "SDXI_CODIGOSEDEX", "SDXI_PRODUTO"},
  };

  // NFCARTACORRECAO: NF-e correction letters per company, invoice number, type and sequence.
  // NFCC_CHAVEACESSO is added with its CREATE width; a narrower one would cut access keys.
  static const TableDef kNFCARTACORRECAO{
      .name = "NFCARTACORRECAO",
      .columns =
          {
              {"NFCC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFCC_CODIGO", "VARCHAR(6) NOT NULL"},
              {"NFCC_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFCC_SEQUENCIA", "INTEGER NOT NULL"},
              {"NFCC_DATA", "DATE NOT NULL"},
              {"NFCC_HORA", "TIME NOT NULL"},
              {"NFCC_CORRECAO1", "VARCHAR(250)"},
              {"NFCC_CORRECAO2", "VARCHAR(250)"},
              {"NFCC_CORRECAO3", "VARCHAR(250)"},
              {"NFCC_CORRECAO4", "VARCHAR(250)"},
              {"NFCC_PROTOCOLO", "VARCHAR(100)"},
              {"NFCC_CHAVEACESSO", "VARCHAR(200)"},
              {"NFCC_CAMINHOXML", "VARCHAR(255)"},
          },
      .primaryKey = {"NFCC_EMPRESA", "NFCC_CODIGO", "NFCC_TIPO", "NFCC_SEQUENCIA"},
  };

  // Definitions are local to this function, so a table left out of this list cannot be reached by
  // callers. Column order matters to the repairs: in LEITURAB, LB_EMPRESA, LB_BICO and LB_DATA
  // stand at 0, 1 and 2, so LB_HORA is column 3 counting from zero, the position given in its
  // width repair. A column inserted ahead of LB_HORA would move it to 4 while the repair still
  // said 3, so change both together; columns appended after it leave the number valid. Designated
  // initialisers must follow the order in which the members are declared, which is why position
  // stands before run.
  static const std::vector<const TableDef*> tables{
      &kLEITURAE, &kLEITURAB, &kAFERIR, &kENTRAPPC, &kSEDEX, &kSEDEXITENS, &kNFCARTACORRECAO,
  };
  // The reference stays valid after the return because the vector is static, and so do the
  // pointers in it because each definition is static too. Initialisation runs once, on the first
  // call, even if several threads arrive together; later calls get the same vector and the same
  // addresses. Callers own nothing here and must not delete the pointers. When editing a
  // definition, keep its key columns NOT NULL, as they all are now, since a primary key cannot
  // hold nulls. SEDEXITENS shows how a key limits rows: company, shipment and product form it, so
  // a product can appear only once per shipment.
  return tables;
}

}  // namespace vd::schema
