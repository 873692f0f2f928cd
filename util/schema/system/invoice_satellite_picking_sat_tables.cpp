// Invoice satellites, order picking and the SAT series.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes nine tables around invoices, service reports, order picking and SAT series, and
// returns them as one list of pointers. The groups are independent definitions that declare no
// foreign keys, so related rows meet only through matching key columns such as company and order
// or company, number and type. In the picking group the key grows by level: an order has two
// columns, an item to be picked has six, and a picking or verification record repeats those six
// and adds an id. Only NFITENSCUPOM carries repairs; the other tables consist of columns and a
// primary key. All of it is built on the first call and then reused.
const std::vector<const TableDef*>& invoiceSatellitePickingSatTables() {
  // NFITENSCUPOM: links the items of an invoice to the fiscal coupons they were sold on.
  static const TableDef kNFITENSCUPOM{
      .name = "NFITENSCUPOM",
      .columns =
          {
              {"NFC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFC_NFISCAL", "VARCHAR(6) NOT NULL"},
              {"NFC_NFTIPO", "VARCHAR(2) NOT NULL"},
              {"NFC_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"NFC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"NFC_DATA", "DATE"},
              {"NFC_CUPOM", "VARCHAR(12)"},
              {"NFC_QTDE", "VALOR"},
              {"NFC_VLRUNIT", "VALOR"},
              {"NFC_VLRTOTAL", "VALOR"},
              {"NFC_FROTA", "VALOR"},
              {"NFC_ECF", "VARCHAR(10)"},
          },
      .primaryKey = {"NFC_EMPRESA", "NFC_NFISCAL", "NFC_NFTIPO", "NFC_PEDIDO", "NFC_PRODUTO"},
      .repairs =
          {
              {.name = "NFITENSCUPOM layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "NFITENSCUPOM added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // ORDSERVBOLETIM: service reports of a service order (company, eight-character order number, report sequence).
  static const TableDef kORDSERVBOLETIM{
      .name = "ORDSERVBOLETIM",
      .columns =
          {
              {"OSB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSB_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSB_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSB_DATA", "DATE"},
              {"OSB_NUMBOLETIM", "VARCHAR(10)"},
              {"OSB_ATENDENTE", "VARCHAR(4)"},
              {"OSB_AUXILIAR", "VARCHAR(4)"},
              {"OSB_SERVICOPRESTADO", "VARCHAR(7)"},
              {"OSB_EQUIPAMENTO", "VARCHAR(7)"},
              {"OSB_VLRHORAATENDENTE", "VALOR"},
              {"OSB_VLRHORAAUXILIAR", "VALOR"},
              {"OSB_VLRKMCARRO", "VALOR"},
              {"OSB_VLRHORAMUNK", "VALOR"},
              {"OSB_SERVICODATAINICIO", "DATE"},
              {"OSB_SERVICOHORAINICIO", "HORA"},
              {"OSB_SERVICODATAFINAL", "DATE"},
              {"OSB_SERVICOHORAFINAL", "HORA"},
              {"OSB_SERVICOSALDO", "VALOR"},
              {"OSB_KMINICIO", "VALOR"},
              {"OSB_KMFINAL", "VALOR"},
              {"OSB_KMSALDO", "VALOR"},
              {"OSB_MUNKDATAINICIO", "DATE"},
              {"OSB_MUNKHORAINICIO", "HORA"},
              {"OSB_MUNKDATAFINAL", "DATE"},
              {"OSB_MUNKHORAFINAL", "HORA"},
              {"OSB_MUNKSALDO", "VALOR"},
              {"OSB_TOTALMUNK", "VALOR"},
              {"OSB_TOTALPECAS", "VALOR"},
              {"OSB_TOTALHORASTRAB", "VALOR"},
              {"OSB_TOTALKM", "VALOR"},
              {"OSB_TOTALFINAL", "VALOR"},
          },
      .primaryKey = {"OSB_EMPRESA", "OSB_NUMERO", "OSB_SEQUENCIA"},
  };

  // NFISCALTOTAIS: totals of an invoice (company, number, type).
  static const TableDef kNFISCALTOTAIS{
      .name = "NFISCALTOTAIS",
      .columns =
          {
              {"NFT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFT_NUMERO", "VARCHAR(6) NOT NULL"},
              {"NFT_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFT_BASECALCICMS", "VALOR"},
              {"NFT_VALORICMS", "VALOR"},
              {"NFT_BASECALCICMSST", "VALOR"},
              {"NFT_VALORICMSST", "VALOR"},
              {"NFT_VALORTOTALPRODUTOS", "VALOR"},
              {"NFT_VALORFRETE", "VALOR"},
              {"NFT_VALORSEGURO", "VALOR"},
              {"NFT_VALORDESCONTO", "VALOR"},
              {"NFT_VALORIMPIMPORTACAO", "VALOR"},
              {"NFT_VALOROUTRAS", "VALOR"},
              {"NFT_VALORIPI", "VALOR"},
              {"NFT_VALORPIS", "VALOR"},
              {"NFT_VALORCOFINS", "VALOR"},
              {"NFT_VALORTOTALNOTA", "VALOR"},
              {"NFT_VFCPUFDEST", "VALOR"},
              {"NFT_VICMSUFDEST", "VALOR"},
              {"NFT_VICMSUFREMT", "VALOR"},
          },
      .primaryKey = {"NFT_EMPRESA", "NFT_NUMERO", "NFT_TIPO"},
  };

  // NFISCALREF: documents referenced by an invoice (company, number, type, reference id).
  static const TableDef kNFISCALREF{
      .name = "NFISCALREF",
      .columns =
          {
              {"NFR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFR_NUMERO", "VARCHAR(6) NOT NULL"},
              {"NFR_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFR_ID", "INTEGER NOT NULL"},
              {"NFR_REFNFE", "VARCHAR(44)"},
              {"NFR_NFCUF", "VARCHAR(2)"},
              {"NFR_NFAAMM", "VARCHAR(4)"},
              {"NFR_NFCNPJ", "VARCHAR(14)"},
              {"NFR_NFMOD", "VARCHAR(2)"},
              {"NFR_NFSERIE", "VARCHAR(3)"},
              {"NFR_NFNUMERO", "VARCHAR(9)"},
              {"NFR_NFREFCTE", "VARCHAR(44)"},
              {"NFR_NFIE", "VARCHAR(20)"},
          },
      .primaryKey = {"NFR_EMPRESA", "NFR_NUMERO", "NFR_TIPO", "NFR_ID"},
  };

  // SGAPEDIVE: sales orders in the order-picking flow (company, order).
  static const TableDef kSGAPEDIVE{
      .name = "SGAPEDIVE",
      .columns =
          {
              {"SPEDV_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SPEDV_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"SPEDV_TERMINAL", "INTEGER"},
              {"SPEDV_USUSEPARACAO", "VARCHAR(15)"},
              {"SPEDV_USUCONFERENCIA", "VARCHAR(15)"},
              {"SPEDV_STATUS", "VARCHAR(30)"},
          },
      .primaryKey = {"SPEDV_EMPRESA", "SPEDV_PEDIDO"},
  };

  // SGAATENDIM: items of an order to be picked.
  static const TableDef kSGAATENDIM{
      .name = "SGAATENDIM",
      .columns =
          {
              {"SATEND_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SATEND_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"SATEND_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"SATEND_SEQUENCIA", "INTEGER NOT NULL"},
              {"SATEND_DATA", "DATE NOT NULL"},
              {"SATEND_SEQUENCIAL", "INTEGER NOT NULL"},
              {"SATEND_CODIGOBARRA", "VARCHAR(13)"},
              {"SATEND_QTDE", "VALOR"},
              {"SATEND_LOCALIZACAO", "VARCHAR(5)"},
              {"SATEND_LOTE", "VARCHAR(20)"},
          },
      .primaryKey = {"SATEND_EMPRESA", "SATEND_PEDIDO", "SATEND_PRODUTO", "SATEND_SEQUENCIA", "SATEND_DATA",
                     "SATEND_SEQUENCIAL"},
  };

  // SGAATENDSEPARACAO: picking records of an order item.
  static const TableDef kSGAATENDSEPARACAO{
      .name = "SGAATENDSEPARACAO",
      .columns =
          {
              {"SSATEND_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SSATEND_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"SSATEND_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"SSATEND_SEQUENCIA", "INTEGER NOT NULL"},
              {"SSATEND_DATA", "DATE NOT NULL"},
              {"SSATEND_SEQUENCIAL", "INTEGER NOT NULL"},
              {"SSATEND_ID", "INTEGER NOT NULL"},
              {"SSATEND_CODIGOBARRA", "VARCHAR(13)"},
              {"SSATEND_LOCALIZACAO", "VARCHAR(5)"},
              {"SSATEND_LOTE", "VARCHAR(20)"},
              {"SSATEND_QTDE", "VALOR"},
              {"SSATEND_USUARIO", "VARCHAR(15)"},
              {"SSATEND_DATASEPARACAO", "DATE"},
              {"SSATEND_HORASEPARACAO", "TIME"},
          },
      .primaryKey = {"SSATEND_EMPRESA", "SSATEND_PEDIDO", "SSATEND_PRODUTO", "SSATEND_SEQUENCIA", "SSATEND_DATA",
                     "SSATEND_SEQUENCIAL", "SSATEND_ID"},
  };

  // SGAATENDCONFERENCIA: verification records of an order item after picking, laid out like SGAATENDSEPARACAO, with the
  // date and time of the verification.
  static const TableDef kSGAATENDCONFERENCIA{
      .name = "SGAATENDCONFERENCIA",
      .columns =
          {
              {"SCATEND_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SCATEND_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"SCATEND_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"SCATEND_SEQUENCIA", "INTEGER NOT NULL"},
              {"SCATEND_DATA", "DATE NOT NULL"},
              {"SCATEND_SEQUENCIAL", "INTEGER NOT NULL"},
              {"SCATEND_ID", "INTEGER NOT NULL"},
              {"SCATEND_CODIGOBARRA", "VARCHAR(13)"},
              {"SCATEND_LOCALIZACAO", "VARCHAR(5)"},
              {"SCATEND_LOTE", "VARCHAR(20)"},
              {"SCATEND_QTDE", "VALOR"},
              {"SCATEND_USUARIO", "VARCHAR(15)"},
              {"SCATEND_DATACONF", "DATE"},
              {"SCATEND_HORACONF", "TIME"},
          },
      .primaryKey = {"SCATEND_EMPRESA", "SCATEND_PEDIDO", "SCATEND_PRODUTO", "SCATEND_SEQUENCIA", "SCATEND_DATA",
                     "SCATEND_SEQUENCIAL", "SCATEND_ID"},
  };

  // NFSERIESAT: CF-e SAT series of a company per document type (company, series number, type).
  static const TableDef kNFSERIESAT{
      .name = "NFSERIESAT",
      .columns =
          {
              {"NFSS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFSS_SERIESAT", "INTEGER NOT NULL"},
              {"NFSS_TIPO", "VARCHAR(2) NOT NULL"},
          },
      .primaryKey = {"NFSS_EMPRESA", "NFSS_SERIESAT", "NFSS_TIPO"},
  };

  // A table defined above is handed out only if its address is listed here. The picking tables are
  // listed from order to item to the picking and verification records, so a parent precedes its
  // children. The last key column decides how many rows a parent may have: one item can have
  // picking records with SSATEND_ID 1 and 2, since the six leading columns may repeat as long as
  // the id differs, while NFISCALTOTAIS has no such id and therefore allows a single totals row
  // per company, number and type. NFISCALREF adds NFR_ID to those same three columns, so an
  // invoice can reference several documents.
  static const std::vector<const TableDef*> tables{
      &kNFITENSCUPOM, &kORDSERVBOLETIM,    &kNFISCALTOTAIS,       &kNFISCALREF, &kSGAPEDIVE,
      &kSGAATENDIM,   &kSGAATENDSEPARACAO, &kSGAATENDCONFERENCIA, &kNFSERIESAT,
  };
  // The vector and the definitions it points to have static storage, so the reference and the
  // pointers remain usable after the function returns. The contents are const and shared by all
  // callers, which means a change to a table has to be made in its definition above and cannot be
  // applied through this list.
  return tables;
}

}  // namespace vd::schema
