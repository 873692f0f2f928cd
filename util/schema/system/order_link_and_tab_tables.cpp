// Order audit texts, invoice links and the order-tab tables.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes ten tables for order texts, invoice links and order tabs as constant data and returns
// pointers to them; it does not touch the database. All except ULTCODPED, which declares no key,
// begin their primary key with a company column. The tab tables form a chain: COMANDA is
// identified by four columns, COMANDAI adds product and item sequence, and COMANDAIMP adds the raw
// material to those six. So tab ("01", "01", "000012", 1) may have item (..., "0000007", 1). Child
// tables must keep the types and lengths of the repeated columns, or the values no longer match.
const std::vector<const TableDef*>& orderLinkAndTabTables() {
  // PEDIVEATENDIMENTO: audit texts of a sales order.
  static const TableDef kPEDIVEATENDIMENTO{
      .name = "PEDIVEATENDIMENTO",
      .columns =
          {
              {"PEDVAT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVAT_NUMEROPED", "VARCHAR(6) NOT NULL"},
              {"PEDVAT_SEQUENCIA", "INTEGER NOT NULL"},
              {"PEDVAT_DATA", "DATE"},
              {"PEDVAT_HORA", "HORA"},
              {"PEDVAT_USUARIO", "VARCHAR(15)"},
              {"PEDVAT_COMENTARIO1", "VARCHAR(250)"},
              {"PEDVAT_COMENTARIO2", "VARCHAR(250)"},
              {"PEDVAT_COMENTARIO3", "VARCHAR(250)"},
              {"PEDVAT_COMENTARIO4", "VARCHAR(250)"},
          },
      .primaryKey = {"PEDVAT_EMPRESA", "PEDVAT_NUMEROPED", "PEDVAT_SEQUENCIA"},
  };

  // NFEXPORTACAO: export data of an invoice.
  static const TableDef kNFEXPORTACAO{
      .name = "NFEXPORTACAO",
      .columns =
          {
              {"NFEX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFEX_DECLARACAO", "VARCHAR(11) NOT NULL"},
              {"NFEX_REGISTROEXP", "VARCHAR(12) NOT NULL"},
              {"NFEX_NOTAFISCAL", "VARCHAR(6) NOT NULL"},
              {"NFEX_DATADECLARACAO", "DATE"},
              {"NFEX_AVERBACAO", "VARCHAR(1)"},
              {"NFEX_DATAREGISTROEXP", "DATE"},
              {"NFEX_CONHECIMENTOEMBARQUE", "VARCHAR(16)"},
              {"NFEX_DATACONHECIMENTO", "DATE"},
              {"NFEX_TIPOCONHECIMENTO", "VARCHAR(2)"},
              {"NFEX_CODDESTINO", "VARCHAR(4)"},
              {"NFEX_COMPROVANTEEXP", "VARCHAR(8)"},
              {"NFEX_DATACOMPROVANTEEXP", "DATE"},
              {"NFEX_DATANOTAFISCAL", "DATE"},
              {"NFEX_RELACIONAMENTO", "VARCHAR(1)"},
          },
      .primaryKey = {"NFEX_EMPRESA", "NFEX_DECLARACAO", "NFEX_REGISTROEXP", "NFEX_NOTAFISCAL"},
      .indices =
          {
              {.name = "NFEXPORTACAOA", .columns = {"NFEX_EMPRESA", "NFEX_NOTAFISCAL"}},
          },
  };

  // PEDICOMV: due dates of a purchase order.
  static const TableDef kPEDICOMV{
      .name = "PEDICOMV",
      .columns =
          {
              {"PDCV_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PDCV_NUMERO", "VARCHAR(6) NOT NULL"},
              {"PDCV_VENCIMENTO", "DATE NOT NULL"},
              {"PDCV_DOCUMENTO", "VARCHAR(10) NOT NULL"},
              {"PDCV_COBRANCA", "VARCHAR(10)"},
              {"PDCV_VALOR", "VALOR"},
          },
      .primaryKey = {"PDCV_EMPRESA", "PDCV_NUMERO", "PDCV_VENCIMENTO", "PDCV_DOCUMENTO"},
  };

  // PEDIVNF: links between invoices and sales orders.
  static const TableDef kPEDIVNF{
      .name = "PEDIVNF",
      .columns =
          {
              {"PEDVNF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVNF_NFISCAL", "VARCHAR(6) NOT NULL"},
              {"PEDVNF_TIPO", "VARCHAR(2) NOT NULL"},
              {"PEDVNF_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PEDVNF_VLRPEDIDO", "VALOR"},
          },
      .primaryKey = {"PEDVNF_EMPRESA", "PEDVNF_NFISCAL", "PEDVNF_TIPO", "PEDVNF_PEDIDO"},
      .indices =
          {
              {.name = "PEDIVNFA", .columns = {"PEDVNF_EMPRESA", "PEDVNF_PEDIDO", "PEDVNF_TIPO", "PEDVNF_NFISCAL"}},
          },
  };

  // ULTCODPED: a one-value table holding the last order code issued (ULTIMOCODIGO).
  static const TableDef kULTCODPED{
      .name = "ULTCODPED",
      .columns =
          {
              {"ULTIMOCODIGO", "VALOR"},
          },
  };

  // COMANDA: order tab header, keyed by company, tab type, tab number and sequence.
  static const TableDef kCOMANDA{
      .name = "COMANDA",
      .columns =
          {
              {"COM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COM_TIPOCOMANDA", "VARCHAR(2) NOT NULL"},
              {"COM_COMANDA", "VARCHAR(6) NOT NULL"},
              {"COM_SEQUENCIA", "INTEGER NOT NULL"},
              {"COM_CLIENTE", "VARCHAR(6)"},
              {"COM_STATUS", "VARCHAR(1)"},
              {"COM_OBSERVACAO", "VARCHAR(255)"},
              {"COM_DATA", "DATE"},
              {"COM_REPRESENTANTE", "VARCHAR(4)"},
              {"COM_HORAABERTURA", "HORA"},
              {"COM_HORAFECHAMENTO", "HORA"},
              {"COM_FLAG", "VARCHAR(1)"},
              {"COM_PEDIDO", "VARCHAR(6)"},
              {"COM_CAIXA", "VARCHAR(3)"},
              {"COM_VLRDESCONTO", "VALOR"},
              {"COM_PORDESCONTO", "VALOR"},
              {"COM_EDICAO", "VARCHAR(5)"},
              {"COM_EDICAOREPRESE", "VARCHAR(4)"},
              {"COM_REGISTROBLOQUEADO", "VARCHAR(50)"},
              {"COM_TAXASERVICO", "VALOR"},
              {"COM_TAXAENTREGA", "VALOR"},
              {"COM_OCORREUEVENTO", "BOLEANO"},
              {"COM_REABERTO", "BOLEANO"},
              {"COM_COUVER", "VALOR"},
              {"COM_MESA", "INTEGER"},
              {"COM_CONSIGNACAO", "VARCHAR(6)"},
          },
      .primaryKey = {"COM_EMPRESA", "COM_TIPOCOMANDA", "COM_COMANDA", "COM_SEQUENCIA"},
      .indices =
          {
              {.name = "COMANDAA",
               .columns = {"COM_EMPRESA", "COM_TIPOCOMANDA", "COM_STATUS", "COM_COMANDA", "COM_SEQUENCIA"}},
              {.name = "COMANDAB", .columns = {"COM_EMPRESA", "COM_STATUS", "COM_CLIENTE"}},
              {.name = "COMANDAC", .columns = {"COM_EMPRESA", "COM_DATA"}},
              {.name = "COMANDAD", .columns = {"COM_EMPRESA", "COM_COMANDA", "COM_STATUS"}},
              {.name = "COMANDAE", .columns = {"COM_EMPRESA", "COM_TIPOCOMANDA", "COM_DATA"}},
              {.name = "COMANDAF", .columns = {"COM_EMPRESA", "COM_COMANDA", "COM_DATA", "COM_HORAABERTURA"}},
              {.name = "COMANDAG", .columns = {"COM_EMPRESA", "COM_COMANDA", "COM_DATA", "COM_STATUS"}},
          },
  };

  // COMANDAI: order tab items, keyed by the tab's key, product and item sequence.
  static const TableDef kCOMANDAI{
      .name = "COMANDAI",
      .columns =
          {
              {"COMI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMI_TIPOCOMANDA", "VARCHAR(2) NOT NULL"},
              {"COMI_COMANDA", "VARCHAR(6) NOT NULL"},
              {"COMI_SEQUENCIA", "INTEGER NOT NULL"},
              {"COMI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COMI_SEQUENCIAITEM", "INTEGER NOT NULL"},
              {"COMI_QTDE", "VALOR"},
              {"COMI_SEQIMPRESSAO", "INTEGER"},
              {"COMI_TOTAL", "VALOR"},
              {"COMI_OBSERVACAO", "VARCHAR(255)"},
              {"COMI_FLAG", "VARCHAR(1)"},
              {"COMI_STATUS", "VARCHAR(1)"},
              {"COMI_VLRUNITVISTA", "VALOR"},
              {"COMI_VLRUNITPRAZO", "VALOR"},
              {"COMI_CODIGOBARRA", "VARCHAR(13)"},
              {"COMI_PROMOCAO", "BOLEANO"},
              {"COMI_HORA", "HORA"},
              {"COMI_TIPOPRECO", "VARCHAR(50)"},
              {"COMI_SEQPRODUCAO", "INTEGER"},
          },
      .primaryKey = {"COMI_EMPRESA", "COMI_TIPOCOMANDA", "COMI_COMANDA", "COMI_SEQUENCIA", "COMI_PRODUTO",
                     "COMI_SEQUENCIAITEM"},
      .indices =
          {
              {.name = "COMANDAIA",
               .columns = {"COMI_EMPRESA", "COMI_TIPOCOMANDA", "COMI_COMANDA", "COMI_PRODUTO", "COMI_OBSERVACAO"}},
              {.name = "COMANDAIB",
               .columns = {"COMI_EMPRESA", "COMI_TIPOCOMANDA", "COMI_COMANDA", "COMI_SEQUENCIA", "COMI_SEQUENCIAITEM",
                           "COMI_PRODUTO"}},
          },
  };

  // COMANDAIEVENTO: events on order tab items, keyed like an item.
  static const TableDef kCOMANDAIEVENTO{
      .name = "COMANDAIEVENTO",
      .columns =
          {
              {"COMIE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMIE_TIPOCOMANDA", "VARCHAR(2) NOT NULL"},
              {"COMIE_COMANDA", "VARCHAR(6) NOT NULL"},
              {"COMIE_SEQUENCIA", "INTEGER NOT NULL"},
              {"COMIE_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COMIE_SEQUENCIAITEM", "INTEGER NOT NULL"},
              {"COMIE_QTDE", "VALOR"},
              {"COMIE_SEQIMPRESSAO", "INTEGER"},
              {"COMIE_TOTAL", "VALOR"},
              {"COMIE_EVENTO", "VARCHAR(4)"},
          },
      .primaryKey = {"COMIE_EMPRESA", "COMIE_TIPOCOMANDA", "COMIE_COMANDA", "COMIE_SEQUENCIA", "COMIE_PRODUTO",
                     "COMIE_SEQUENCIAITEM"},
  };

  // COMANDALOGEVENTO: event log of an order tab, keyed by the tab's key and the time.
  static const TableDef kCOMANDALOGEVENTO{
      .name = "COMANDALOGEVENTO",
      .columns =
          {
              {"COMLG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMLG_TIPOCOMANDA", "VARCHAR(2) NOT NULL"},
              {"COMLG_COMANDA", "VARCHAR(6) NOT NULL"},
              {"COMLG_SEQUENCIA", "INTEGER NOT NULL"},
              {"COMLG_HORA", "TIME NOT NULL"},
              {"COMLG_MOTIVOEVENTO", "VARCHAR(250)"},
          },
      .primaryKey = {"COMLG_EMPRESA", "COMLG_TIPOCOMANDA", "COMLG_COMANDA", "COMLG_SEQUENCIA", "COMLG_HORA"},
  };

  // COMANDAIMP: raw-material products recorded for an order tab item, one row per item and raw material.
  static const TableDef kCOMANDAIMP{
      .name = "COMANDAIMP",
      .columns =
          {
              {"COMIMP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"COMIMP_TIPOCOMANDA", "VARCHAR(2) NOT NULL"},
              {"COMIMP_COMANDA", "VARCHAR(6) NOT NULL"},
              {"COMIMP_SEQUENCIA", "INTEGER NOT NULL"},
              {"COMIMP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COMIMP_SEQUENCIAITEM", "INTEGER NOT NULL"},
              {"COMIMP_MATERIAPRIMA", "VARCHAR(7) NOT NULL"},
          },
      .primaryKey = {"COMIMP_EMPRESA", "COMIMP_TIPOCOMANDA", "COMIMP_COMANDA", "COMIMP_SEQUENCIA", "COMIMP_PRODUTO",
                     "COMIMP_SEQUENCIAITEM", "COMIMP_MATERIAPRIMA"},
  };

  // A table has to be listed here to be seen by callers; its definition alone is not enough.
  // COMANDA precedes the four tables that repeat its key, and COMANDAI precedes COMANDAIEVENTO and
  // COMANDAIMP. Some keys carry data that limits what can be stored. In COMANDALOGEVENTO the time
  // is the last key part, so two events of one tab with the same time value collide and the second
  // insert fails. In PEDICOMV due date and document are both in the key, so two instalments due on
  // one day need different document numbers.
  static const std::vector<const TableDef*> tables{
      &kPEDIVEATENDIMENTO, &kNFEXPORTACAO, &kPEDICOMV,       &kPEDIVNF,          &kULTCODPED,
      &kCOMANDA,           &kCOMANDAI,     &kCOMANDAIEVENTO, &kCOMANDALOGEVENTO, &kCOMANDAIMP,
  };
  // The list and the definitions are static, so this reference stays valid after the return and is
  // the same on each call. Before changing an index, note that a composite index serves searches
  // from its first column onward. PEDIVNF shows why that matters: its primary key goes from
  // invoice to order, while PEDIVNFA holds the same four columns beginning with company and order,
  // for finding the invoices of an order. Likewise COMANDAB helps a search by company and status,
  // but little when just company and client are known, as the status stands between them.
  return tables;
}

}  // namespace vd::schema
