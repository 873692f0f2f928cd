// Item complements, pharmacy catalogues and the fiscal-printer file records.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

const std::vector<const TableDef*>& itemComplementPharmacyCat52Tables() {
  // PEDIVEICOMP: complementary description lines of a sales-order item, keyed by the item's key in PEDIVEI (company,
  // order, product, item sequence) and a line number PEDVIC_ORDEM.
  static const TableDef kPEDIVEICOMP{
      .name = "PEDIVEICOMP",
      .columns =
          {
              {"PEDVIC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVIC_NUMEROPED", "VARCHAR(6) NOT NULL"},
              {"PEDVIC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PEDVIC_SEQUENCIA", "INTEGER NOT NULL"},
              {"PEDVIC_ORDEM", "INTEGER NOT NULL"},
              {"PEDVIC_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"PEDVIC_EMPRESA", "PEDVIC_NUMEROPED", "PEDVIC_PRODUTO", "PEDVIC_SEQUENCIA", "PEDVIC_ORDEM"},
  };

  // ORDSERVCOMP: complementary description lines of a service-order item, keyed by company, service-order number,
  // product, item sequence and a line number ORDC_ORDEM.
  static const TableDef kORDSERVCOMP{
      .name = "ORDSERVCOMP",
      .columns =
          {
              {"ORDC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ORDC_NUMEROPED", "VARCHAR(8) NOT NULL"},
              {"ORDC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ORDC_SEQUENCIA", "INTEGER NOT NULL"},
              {"ORDC_ORDEM", "INTEGER NOT NULL"},
              {"ORDC_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"ORDC_EMPRESA", "ORDC_NUMEROPED", "ORDC_PRODUTO", "ORDC_SEQUENCIA", "ORDC_ORDEM"},
  };

  // PATOLOGIA: pathologies.
  static const TableDef kPATOLOGIA{
      .name = "PATOLOGIA",
      .columns =
          {
              {"PAT_CODIGO", "VARCHAR(4) NOT NULL"},
              {"PAT_DESCRICAO", "VARCHAR(30)"},
          },
      .primaryKey = {"PAT_CODIGO"},
      .indices =
          {
              {.name = "PATOLOGIAA", .columns = {"PAT_DESCRICAO"}},
          },
  };

  // PRINCIPIO: active principles of medicines.
  static const TableDef kPRINCIPIO{
      .name = "PRINCIPIO",
      .columns =
          {
              {"PRI_CODIGO", "VARCHAR(4) NOT NULL"},
              {"PRI_DESCRICAO", "VARCHAR(130)"},
          },
      .primaryKey = {"PRI_CODIGO"},
      .indices =
          {
              {.name = "PRINCIPIOA", .columns = {"PRI_DESCRICAO"}},
          },
  };

  // UNIDADE: units of measure.
  static const TableDef kUNIDADE{
      .name = "UNIDADE",
      .columns =
          {
              {"UNI_CODIGO", "VARCHAR(3) NOT NULL"},
              {"UNI_DESCRICAO", "VARCHAR(20)"},
              {"UNI_TIPOCALCULO", "VARCHAR(40)"},
              {"UNI_UMMEDICAMENTO", "INTEGER"},
          },
      .primaryKey = {"UNI_CODIGO"},
      .indices =
          {
              {.name = "UNIDADEA", .columns = {"UNI_DESCRICAO"}},
          },
  };

  // PEDIVESNGPC: prescription data of a controlled medicine sold, one row per order item, keyed by company, order,
  // customer, product and item sequence.
  static const TableDef kPEDIVESNGPC{
      .name = "PEDIVESNGPC",
      .columns =
          {
              {"PEDVS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVS_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PEDVS_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"PEDVS_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PEDVS_SEQI", "VALOR NOT NULL"},
              {"PEDVS_TIPORECEITUARIO", "VARCHAR(2)"},
              {"PEDVS_NUMERONOTIFICACAO", "VARCHAR(10)"},
              {"PEDVS_DATAPRESCRICAO", "DATE"},
              {"PEDVS_MEDICO", "VARCHAR(6)"},
              {"PEDVS_USOMEDICAMENTO", "VARCHAR(1)"},
              {"PEDVS_TIPODOCTO", "VARCHAR(3)"},
              {"PEDVS_NUMERODOCTO", "VARCHAR(30)"},
              {"PEDVS_ORGAOEXPEDIDOR", "VARCHAR(10)"},
              {"PEDVS_UFEMISSAODOCTO", "VARCHAR(2)"},
              {"PEDVS_LOTEMEDICAMENTO", "VARCHAR(13)"},
              {"PEDVS_UNIDADEMEDIDA", "VARCHAR(2)"},
              {"PEDVS_NOMECLIENTE", "VARCHAR(50)"},
              {"PEDVS_UNIDADEFARMACOTECNI", "VARCHAR(2)"},
              {"PEDVS_PACNOME", "VARCHAR(50)"},
              {"PEDVS_PACIDADE", "INTEGER"},
              {"PEDVS_PACUNIDADE", "INTEGER"},
              {"PEDVS_PACSEXO", "INTEGER"},
              {"PEDVS_PACCID", "INTEGER"},
              {"PEDVS_PACUSOPROLONGADO", "VARCHAR(3)"},
          },
      .primaryKey = {"PEDVS_EMPRESA", "PEDVS_PEDIDO", "PEDVS_CLIENTE", "PEDVS_PRODUTO", "PEDVS_SEQI"},
      .indices =
          {
              {.name = "PEDIVESNGPCA", .columns = {"PEDVS_EMPRESA", "PEDVS_CLIENTE", "PEDVS_TIPODOCTO"}},
              {.name = "PEDIVESNGPCB", .columns = {"PEDVS_EMPRESA", "PEDVS_TIPODOCTO", "PEDVS_NUMERODOCTO"}},
              {.name = "PEDIVESNGPCC", .columns = {"PEDVS_EMPRESA", "PEDVS_PRODUTO", "PEDVS_LOTEMEDICAMENTO"}},
          },
  };

  // SNGPC: transmissions to the national controlled-medicine system (SNGPC), keyed by company and code.
  static const TableDef kSNGPC{
      .name = "SNGPC",
      .columns =
          {
              {"SNGPC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SNGPC_CODIGO", "VARCHAR(6) NOT NULL"},
              {"SNGPC_DATATRANSMISSAO", "DATE"},
              {"SNGPC_DATAINICIAL", "DATE"},
              {"SNGPC_DATAFINAL", "DATE"},
              {"SNGPC_CPFTRANSMISSOR", "VARCHAR(14)"},
              {"SNGPC_USUARIO", "VARCHAR(50)"},
              {"SNGPC_SENHA", "VARCHAR(30)"},
              {"SNGPC_TIPOENVIO", "VARCHAR(1)"},
          },
      .primaryKey = {"SNGPC_EMPRESA", "SNGPC_CODIGO"},
  };

  // CAT52E14: record E14 (fiscal coupon) of the CAT 52 fiscal-printer file, one row per sales order, keyed by company
  // and order.
  static const TableDef kCAT52E14{
      .name = "CAT52E14",
      .columns =
          {
              {"CE14_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CE14_NUMEROPED", "VARCHAR(6) NOT NULL"},
              {"CE14_CCF", "VARCHAR(6)"},
              {"CE14_SUBTOTALDOCTO", "VALOR"},
              {"CE14_SUBTOTALDESC", "VALOR"},
              {"CE14_TIPODESC", "VARCHAR(1)"},
              {"CE14_SUBTOTALACRES", "VALOR"},
              {"CE14_TIPOACRES", "VARCHAR(1)"},
              {"CE14_VALORLIQUIDO", "VALOR"},
              {"CE14_CANCELADO", "VARCHAR(1)"},
              {"CE14_CANCELACRES", "VALOR"},
              {"CE14_ORDEMDESCACRES", "VARCHAR(1)"},
              {"CE14_NOMECLIENTE", "VARCHAR(40)"},
          },
      .primaryKey = {"CE14_EMPRESA", "CE14_NUMEROPED"},
  };

  // CAT52E15: record E15 (coupon items) of the CAT 52 fiscal-printer file, keyed by company, order and item sequence.
  static const TableDef kCAT52E15{
      .name = "CAT52E15",
      .columns =
          {
              {"CE15_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CE15_NUMEROPED", "VARCHAR(6) NOT NULL"},
              {"CE15_SEQUENCIA", "INTEGER NOT NULL"},
              {"CE15_PRODUTO", "VARCHAR(14)"},
              {"CE15_DESCRICAO", "VARCHAR(100)"},
              {"CE15_QUANTIDADE", "VALOR"},
              {"CE15_VALORUNITARIO", "VALOR"},
              {"CE15_DESCITEM", "VALOR"},
              {"CE15_ACRESITEM", "VALOR"},
              {"CE15_VALORTOTAL", "VALOR"},
              {"CE15_TOTALIZADOR", "VARCHAR(7)"},
              {"CE15_CANCELADO", "VARCHAR(1)"},
              {"CE15_QTDECANCELADA", "VALOR"},
              {"CE15_VALORCANCELADO", "VALOR"},
              {"CE15_CANCELACRES", "VALOR"},
          },
      .primaryKey = {"CE15_EMPRESA", "CE15_NUMEROPED", "CE15_SEQUENCIA"},
  };

  // CAT52E16: record E16 (other documents issued by the fiscal printer) of the CAT 52 fiscal-printer file, keyed by
  // company, printer serial number and COO.
  static const TableDef kCAT52E16{
      .name = "CAT52E16",
      .columns =
          {
              {"CE16_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CE16_NUMEROFABRECF", "VARCHAR(20) NOT NULL"},
              {"CE16_COO", "VARCHAR(6) NOT NULL"},
              {"CE16_GNF", "VARCHAR(6)"},
              {"CE16_GRG", "VARCHAR(6)"},
              {"CE16_CDC", "VARCHAR(6)"},
              {"CE16_CRZ", "VARCHAR(6)"},
              {"CE16_DENOMINACAO", "VARCHAR(2)"},
              {"CE16_DATAFINALEMISSAO", "DATE"},
              {"CE16_HORAFINALEMISSAO", "HORA"},
          },
      .primaryKey = {"CE16_EMPRESA", "CE16_NUMEROFABRECF", "CE16_COO"},
  };

  static const std::vector<const TableDef*> tables{
      &kPEDIVEICOMP, &kORDSERVCOMP, &kPATOLOGIA, &kPRINCIPIO, &kUNIDADE,
      &kPEDIVESNGPC, &kSNGPC,       &kCAT52E14,  &kCAT52E15,  &kCAT52E16,
  };
  return tables;
}

}  // namespace vd::schema
