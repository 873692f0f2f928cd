// The web-shop change queue and the sale satellite tables.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Builds eight table definitions as function-local statics and hands out a list of pointers to
// them; no database is touched here. The definitions are pure data: an engine that walks the list
// creates or completes each table, then handles its key and indices. Seven of them rely on that
// common path alone. CARGAWEB also carries two repair steps and a reopen: old columns are moved
// before the block, columns added to an already existing table are committed after the add-list
// walk, and the connection is reopened between dropping and adding the key, whose nine segments
// are all of the table's columns.
const std::vector<const TableDef*>& webshopQueueSaleSatelliteTables() {
  // CUPOMPDV: fiscal coupons of points of sale.
  static const TableDef kCUPOMPDV{
      .name = "CUPOMPDV",
      .columns =
          {
              {"CUPOM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CUPOM_NUMERO", "VARCHAR(12) NOT NULL"},
              {"CUPOM_DATA", "DATE"},
              {"CUPOM_PEDIDO", "VARCHAR(6)"},
          },
      .primaryKey = {"CUPOM_EMPRESA", "CUPOM_NUMERO"},
      .indices =
          {
              {.name = "CUPOMPDVA", .columns = {"CUPOM_EMPRESA", "CUPOM_DATA"}},
          },
  };

  // ACERTOE: stock adjustments of products.
  static const TableDef kACERTOE{
      .name = "ACERTOE",
      .columns =
          {
              {"ACER_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ACER_SEQI", "INTEGER NOT NULL"},
              {"ACER_DATA", "DATE NOT NULL"},
              {"ACER_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ACER_TIPO", "VARCHAR(1) NOT NULL"},
              {"ACER_CODIGOBARRA", "VARCHAR(13)"},
              {"ACER_QTDE", "VALOR"},
              {"ACER_HISTORICO", "VARCHAR(150)"},
              {"ACER_NOTAFISCAL", "VARCHAR(9)"},
              {"ACER_CNPJ", "VARCHAR(14)"},
              {"ACER_LOTE", "VARCHAR(10)"},
              {"ACER_TIPOACERTO", "VARCHAR(1)"},
              {"ACER_MOTIVOPERDA", "VARCHAR(2)"},
              {"ACER_TIPOUNIDADE", "VARCHAR(2)"},
              {"ACER_SNGPC", "VARCHAR(6)"},
              {"ACER_LOCALIZACAO", "VARCHAR(5)"},
              {"ACER_USUARIO", "VARCHAR(15)"},
              {"ACER_COMPUTADOR", "VARCHAR(20)"},
              {"ACER_NUMEROPED", "VARCHAR(6)"},
              {"ACER_SEQIPED", "INTEGER"},
              {"ACER_VALIDADE", "DATE"},
              {"ACER_IDINVENTARIO", "INTEGER"},
              {"ACER_IDINVENTARIOPRODUTO", "INTEGER"},
          },
      .primaryKey = {"ACER_EMPRESA", "ACER_SEQI", "ACER_DATA", "ACER_PRODUTO", "ACER_TIPO"},
      .indices =
          {
              {.name = "ACERTOEA", .columns = {"ACER_EMPRESA", "ACER_PRODUTO", "ACER_DATA"}},
              {.name = "ACERTOEB", .columns = {"ACER_EMPRESA", "ACER_PRODUTO", "ACER_CODIGOBARRA", "ACER_DATA"}},
              {.name = "ACERTOEC", .columns = {"ACER_EMPRESA", "ACER_DATA", "ACER_PRODUTO", "ACER_CODIGOBARRA"}},
              {.name = "ACERTOED", .columns = {"ACER_EMPRESA", "ACER_CODIGOBARRA"}},
          },
  };

  // CARGAWEB: change queue for the web side.
  static const TableDef kCARGAWEB{
      .name = "CARGAWEB",
      .columns =
          {
              {"CWEB_TABELA", "VARCHAR(30) NOT NULL"},
              {"CWEB_CHAVE1", "VARCHAR(20) NOT NULL"},
              {"CWEB_CHAVE2", "VARCHAR(20) NOT NULL"},
              {"CWEB_CHAVE3", "VARCHAR(20) NOT NULL"},
              {"CWEB_CHAVE4", "VARCHAR(20) NOT NULL"},
              {"CWEB_CHAVE5", "VARCHAR(20) NOT NULL"},
              {"CWEB_CHAVE6", "VARCHAR(20) NOT NULL"},
              {"CWEB_OPERACAO", "VARCHAR(1) NOT NULL"},
              {"CWEB_CHAVE7", "VARCHAR(20) NOT NULL"},
          },
      .primaryKey = {"CWEB_TABELA", "CWEB_CHAVE1", "CWEB_CHAVE2", "CWEB_CHAVE3", "CWEB_CHAVE4", "CWEB_CHAVE5",
                     "CWEB_CHAVE6", "CWEB_OPERACAO", "CWEB_CHAVE7"},
      .reopenBeforeKey = true,
      .repairs =
          {
              {.name = "CARGAWEB old columns", .place = RepairPlace::BeforeBlock, .run = &moveCargawebOldColumns},
              {.name = "CARGAWEB added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // PEDIVEVDUPLICATA: links an instalment of a sales order to the duplicate issued for it.
  static const TableDef kPEDIVEVDUPLICATA{
      .name = "PEDIVEVDUPLICATA",
      .columns =
          {
              {"PEDVDUP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVDUP_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PEDVDUP_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"PEDVDUP_VENCDATA", "DATE NOT NULL"},
              {"PEDVDUP_DOCTO", "VARCHAR(10) NOT NULL"},
              {"PEDVDUP_DUPNUMERO", "VARCHAR(10) NOT NULL"},
              {"PEDVDUP_DUPVENCTO", "DATE NOT NULL"},
              {"PEDVDUP_NFISCAL", "VARCHAR(6)"},
              {"PEDVDUP_TIPONF", "VARCHAR(2)"},
          },
      .primaryKey = {"PEDVDUP_EMPRESA", "PEDVDUP_PEDIDO", "PEDVDUP_CLIENTE", "PEDVDUP_VENCDATA", "PEDVDUP_DOCTO",
                     "PEDVDUP_DUPNUMERO", "PEDVDUP_DUPVENCTO"},
  };

  // PEDIVEVRENEGOCIACAO: renegotiation entries of a sales-order instalment.
  static const TableDef kPEDIVEVRENEGOCIACAO{
      .name = "PEDIVEVRENEGOCIACAO",
      .columns =
          {
              {"PEDVVR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVVR_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PEDVVR_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"PEDVVR_VENCDATA", "DATE NOT NULL"},
              {"PEDVVR_DOCTO", "VARCHAR(10) NOT NULL"},
              {"PEDVVR_CONTA", "VARCHAR(12) NOT NULL"},
              {"PEDVVR_VALOR", "VALOR"},
          },
      .primaryKey = {"PEDVVR_EMPRESA", "PEDVVR_PEDIDO", "PEDVVR_CLIENTE", "PEDVVR_VENCDATA", "PEDVVR_DOCTO",
                     "PEDVVR_CONTA"},
  };

  // PEDIVEIADICIONAIS: additional data of a sales-order item (company, order, product, item sequence).
  static const TableDef kPEDIVEIADICIONAIS{
      .name = "PEDIVEIADICIONAIS",
      .columns =
          {
              {"PEDVIA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVIA_NUMEROPED", "VARCHAR(6) NOT NULL"},
              {"PEDVIA_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PEDVIA_SEQUENCIA", "INTEGER NOT NULL"},
              {"PEDVIA_REPRESENTANTE", "VARCHAR(4)"},
          },
      .primaryKey = {"PEDVIA_EMPRESA", "PEDVIA_NUMEROPED", "PEDVIA_PRODUTO", "PEDVIA_SEQUENCIA"},
  };

  // NFISCALSERV: service-invoice data of an invoice (company, seven-character invoice number, invoice type).
  static const TableDef kNFISCALSERV{
      .name = "NFISCALSERV",
      .columns =
          {
              {"NFS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFS_NF", "VARCHAR(7) NOT NULL"},
              {"NFS_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFS_NUMEROMUNICIPIO", "VARCHAR(20) NOT NULL"},
              {"NFS_AUTENTICIDADE", "VARCHAR(20) NOT NULL"},
              {"NFS_DATAAUTORIZACAO", "DATE NOT NULL"},
              {"NFS_LINKIMPRESSAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
          },
      .primaryKey = {"NFS_EMPRESA", "NFS_NF", "NFS_TIPO", "NFS_NUMEROMUNICIPIO", "NFS_AUTENTICIDADE"},
      .indices =
          {
              {.name = "NFISCALSERVA", .columns = {"NFS_EMPRESA", "NFS_DATAAUTORIZACAO"}},
          },
  };

  // CORG: colours of a company.
  static const TableDef kCORG{
      .name = "CORG",
      .columns =
          {
              {"CRG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CRG_CODIGO", "VARCHAR(2) NOT NULL"},
              {"CRG_DESCRICAO", "VARCHAR(30)"},
              {"CRG_FLAG", "VARCHAR(1)"},
          },
      .primaryKey = {"CRG_EMPRESA", "CRG_CODIGO"},
      .indices =
          {
              {.name = "CORGA", .columns = {"CRG_EMPRESA", "CRG_DESCRICAO"}},
          },
  };

  // The list stores addresses, not copies, so each definition has to be static; an automatic one
  // would leave a dangling pointer after the return. A new definition reaches callers only once
  // its address is added here, and position matters because allTables() keeps the order of each
  // builder's list. No column above sets addType, so addTypeOf() derives it from the create type:
  // CWEB_CHAVE7, "VARCHAR(20) NOT NULL", would be added to an older table as "VARCHAR(20)". Keys
  // and indices keep the default KeyMode::Rebuilt, so changing the columns of one here makes the
  // engine drop and recreate it in existing databases.
  static const std::vector<const TableDef*> tables{
      &kCUPOMPDV,          &kACERTOE,     &kCARGAWEB, &kPEDIVEVDUPLICATA, &kPEDIVEVRENEGOCIACAO,
      &kPEDIVEIADICIONAIS, &kNFISCALSERV, &kCORG,
  };
  // Returns a reference to the one static list, so its address stays the same from call to call
  // and is valid until static destruction at program exit. That matters because BuilderDef::tables
  // holds a pointer to a vector: a list returned by value would be a temporary, and a pointer kept
  // to it would dangle. The first call constructs the definitions and then the list, in the order
  // written; later calls skip that work, and the language guarantees that concurrent first calls
  // initialise each static only once. The const element type and const reference keep callers from
  // altering the shared definitions through this list.
  return tables;
}

}  // namespace vd::schema
