// Warranties, contracts, service-order work, card postings and consignments.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes the tables for warranty terms, contracts, service-order work, commissions, yearly
// costs, card postings and consignments, and returns them as a fixed list built once. Composite
// keys set how fine a row is: one commission per representative of an order, or one cost row per
// company, year and account with twelve month columns. VALOR and HORA are not built-in Firebird
// types, so those domains must exist before these tables are created. CONSIGNACAORESUMO has the
// barcode in its key while CONSIGNACAOI allows it to be null, so a movement without a barcode
// needs a non-null value in its summary row.
const std::vector<const TableDef*>& warrantyContractCardConsignmentTables() {
  // TERMOGARANTIA: warranty terms.
  static const TableDef kTERMOGARANTIA{
      .name = "TERMOGARANTIA",
      .columns =
          {
              {"TER_CODIGO", "VARCHAR(6) NOT NULL"},
              {"TER_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"TER_CODIGO"},
  };

  // TERMOGARANTIAI: the text lines of a warranty term, keyed by term code and line sequence.
  static const TableDef kTERMOGARANTIAI{
      .name = "TERMOGARANTIAI",
      .columns =
          {
              {"TERI_CODIGO", "VARCHAR(6) NOT NULL"},
              {"TERI_SEQUENCIA", "INTEGER NOT NULL"},
              {"TERI_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"TERI_CODIGO", "TERI_SEQUENCIA"},
      .repairs =
          {
              {.name = "TERMOGARANTIAI text widths",
               .place = RepairPlace::AfterColumns,
               .run = &widenTermoGarantiaTexts,
               .onlyWhenTableExisted = true},
          },
  };

  // CONTRATO: contracts, keyed by company and code.
  static const TableDef kCONTRATO{
      .name = "CONTRATO",
      .columns =
          {
              {"CONT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CONT_CODIGO", "VARCHAR(6) NOT NULL"},
              {"CONT_CONTRATANTE", "VARCHAR(50)"},
              {"CONT_CNPJCPF", "VARCHAR(14)"},
              {"CONT_RGIE", "VARCHAR(14)"},
              {"CONT_ENDERECO", "VARCHAR(200)"},
              {"CONT_CIDADE", "VARCHAR(30)"},
              {"CONT_VALOR", "VALOR"},
              {"CONT_PARCELAS", "INTEGER"},
              {"CONT_PRAZOMESES", "INTEGER"},
              {"CONT_TESTEMUNHA1", "VARCHAR(50)"},
              {"CONT_CPFTEST1", "VARCHAR(14)"},
              {"CONT_TESTEMUNHA2", "VARCHAR(50)"},
              {"CONT_CPFTEST2", "VARCHAR(14)"},
              {"CONT_TESTEMUNHA3", "VARCHAR(50)"},
              {"CONT_CPFTEST3", "VARCHAR(14)"},
              {"CONT_TESTEMUNHA4", "VARCHAR(50)"},
              {"CONT_CPFTEST4", "VARCHAR(14)"},
              {"CONT_TIPOPRAZO", "VARCHAR(1)"},
              {"CONT_DATAINICIAL", "DATE"},
              {"CONT_DATAFINAL", "DATE"},
              {"CONT_ENDERECOSERVICO", "VARCHAR(250)"},
              {"CONT_ESTADOCIVIL", "VARCHAR(10)"},
              {"CONT_FUNCAO", "VARCHAR(20)"},
          },
      .primaryKey = {"CONT_EMPRESA", "CONT_CODIGO"},
  };

  // ORDSERVREPRESE: representatives of a service order and their commission, keyed by company, service-order number,
  // customer and representative.
  static const TableDef kORDSERVREPRESE{
      .name = "ORDSERVREPRESE",
      .columns =
          {
              {"OSR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSR_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSR_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"OSR_REPRESE", "VARCHAR(4) NOT NULL"},
              {"OSR_COMISSAO", "VALOR"},
          },
      .primaryKey = {"OSR_EMPRESA", "OSR_NUMERO", "OSR_CLIENTE", "OSR_REPRESE"},
  };

  // PEDIVEREPRESE: representatives of a sales order and their commission, keyed by company, order, customer and
  // representative.
  static const TableDef kPEDIVEREPRESE{
      .name = "PEDIVEREPRESE",
      .columns =
          {
              {"PEDVR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVR_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PEDVR_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"PEDVR_REPRESE", "VARCHAR(4) NOT NULL"},
              {"PEDVR_COMISSAO", "VALOR"},
          },
      .primaryKey = {"PEDVR_EMPRESA", "PEDVR_PEDIDO", "PEDVR_CLIENTE", "PEDVR_REPRESE"},
  };

  // OSCONSMP: raw material issued for a service-order item and brought back, keyed by company, service order, product
  // and item sequence.
  static const TableDef kOSCONSMP{
      .name = "OSCONSMP",
      .columns =
          {
              {"OSCMP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSCMP_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSCMP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSCMP_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSCMP_FUNCIONARIO", "VARCHAR(4)"},
              {"OSCMP_DATASAIDA", "DATE"},
              {"OSCMP_HORASAIDA", "HORA"},
              {"OSCMP_QTDESAIDA", "VALOR"},
              {"OSCMP_DATAENTRADA", "DATE"},
              {"OSCMP_HORAENTRADA", "HORA"},
              {"OSCMP_QTDEENTRADA", "VALOR"},
          },
      .primaryKey = {"OSCMP_EMPRESA", "OSCMP_NUMERO", "OSCMP_PRODUTO", "OSCMP_SEQUENCIA"},
  };

  // OSFERRAMENTAS: tools issued for a service-order item and brought back, keyed by company, service order, product and
  // item sequence.
  static const TableDef kOSFERRAMENTAS{
      .name = "OSFERRAMENTAS",
      .columns =
          {
              {"OSFER_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSFER_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSFER_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSFER_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSFER_FUNCIONARIO", "VARCHAR(4)"},
              {"OSFER_DATASAIDA", "DATE"},
              {"OSFER_HORASAIDA", "HORA"},
              {"OSFER_QTDESAIDA", "VALOR"},
              {"OSFER_DATAENTRADA", "DATE"},
              {"OSFER_HORAENTRADA", "HORA"},
              {"OSFER_QTDEENTRADA", "VALOR"},
          },
      .primaryKey = {"OSFER_EMPRESA", "OSFER_NUMERO", "OSFER_PRODUTO", "OSFER_SEQUENCIA"},
  };

  // OSSUBFUNC: work of an employee on a sub-product of a service-order item, keyed by company, service order, product,
  // item sequence, sub-product, environment and employee.
  static const TableDef kOSSUBFUNC{
      .name = "OSSUBFUNC",
      .columns =
          {
              {"OSISUBF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSISUBF_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSISUBF_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSISUBF_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSISUBF_SUBPRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSISUBF_AMBIENTE", "VARCHAR(4) NOT NULL"},
              {"OSISUBF_FUNCIONARIO", "VARCHAR(4) NOT NULL"},
              {"OSISUBF_DATAINICIO", "DATE"},
              {"OSISUBF_HORAINICIO", "HORA"},
              {"OSISUBF_DATATERMINO", "DATE"},
              {"OSISUBF_HORATERMINO", "HORA"},
              {"OSISUBF_VALORMO", "VALOR"},
              {"OSISUBF_QTDE", "VALOR"},
              {"OSISUBF_VALORTOTAL", "VALOR"},
              {"OSISUBF_ACRESCIMO", "VALOR"},
              {"OSISUBF_TOTALGERAL", "VALOR"},
              {"OSISUBF_ETAPA", "INTEGER"},
          },
      .primaryKey = {"OSISUBF_EMPRESA", "OSISUBF_NUMERO", "OSISUBF_PRODUTO", "OSISUBF_SEQUENCIA", "OSISUBF_SUBPRODUTO",
                     "OSISUBF_AMBIENTE", "OSISUBF_FUNCIONARIO"},
      .indices =
          {
              {.name = "OSSUBFUNCA", .columns = {"OSISUBF_EMPRESA", "OSISUBF_DATAINICIO", "OSISUBF_DATATERMINO"}},
              {.name = "OSSUBFUNCB",
               .columns = {"OSISUBF_EMPRESA", "OSISUBF_FUNCIONARIO", "OSISUBF_DATAINICIO", "OSISUBF_HORAINICIO",
                           "OSISUBF_NUMERO"}},
              {.name = "OSSUBFUNCC",
               .columns = {"OSISUBF_EMPRESA", "OSISUBF_FUNCIONARIO", "OSISUBF_DATATERMINO", "OSISUBF_HORATERMINO",
                           "OSISUBF_NUMERO"}},
          },
  };

  // CUSTOECONOMICO: economic cost per company, year and account.
  static const TableDef kCUSTOECONOMICO{
      .name = "CUSTOECONOMICO",
      .columns =
          {
              {"CUS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CUS_ANO", "INTEGER NOT NULL"},
              {"CUS_CONTA", "VARCHAR(12) NOT NULL"},
              {"CUS_MES1", "VALOR"},
              {"CUS_MES2", "VALOR"},
              {"CUS_MES3", "VALOR"},
              {"CUS_MES4", "VALOR"},
              {"CUS_MES5", "VALOR"},
              {"CUS_MES6", "VALOR"},
              {"CUS_MES7", "VALOR"},
              {"CUS_MES8", "VALOR"},
              {"CUS_MES9", "VALOR"},
              {"CUS_MES10", "VALOR"},
              {"CUS_MES11", "VALOR"},
              {"CUS_MES12", "VALOR"},
          },
      .primaryKey = {"CUS_EMPRESA", "CUS_ANO", "CUS_CONTA"},
  };

  // LANCACARTAO: card postings, keyed by company, card type, code and sequence.
  static const TableDef kLANCACARTAO{
      .name = "LANCACARTAO",
      .columns =
          {
              {"LANC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LANC_TIPOCARTAO", "INTEGER NOT NULL"},
              {"LANC_CODIGO", "INTEGER NOT NULL"},
              {"LANC_SEQUENCIA", "INTEGER NOT NULL"},
              {"LANC_DATALANCTO", "DATE"},
              {"LANC_DATACREDITO", "DATE"},
              {"LANC_LOTE", "VARCHAR(10)"},
              {"LANC_DOCUMENTO", "VARCHAR(10)"},
              {"LANC_PARCELA", "VARCHAR(5)"},
              {"LANC_TIPO", "VARCHAR(1)"},
              {"LANC_HISTORICO", "VARCHAR(100)"},
              {"LANC_VALOR", "VALOR"},
              {"LANC_TAXAJUROS", "VALOR"},
              {"LANC_TARIFA", "VALOR"},
              {"LANC_BAIXADOSN", "VARCHAR(1)"},
              {"LANC_DATABAIXA", "DATE"},
              {"LANC_FLAG", "VARCHAR(1)"},
          },
      .primaryKey = {"LANC_EMPRESA", "LANC_TIPOCARTAO", "LANC_CODIGO", "LANC_SEQUENCIA"},
      .indices =
          {
              {.name = "LANCACARTAOA", .columns = {"LANC_EMPRESA", "LANC_TIPOCARTAO", "LANC_DATACREDITO"}},
              {.name = "LANCACARTAOB", .columns = {"LANC_EMPRESA", "LANC_TIPOCARTAO", "LANC_DATABAIXA"}},
          },
  };

  // CONSIGNACAO: consignments of goods to a customer, keyed by company and number.
  static const TableDef kCONSIGNACAO{
      .name = "CONSIGNACAO",
      .columns =
          {
              {"CON_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CON_NUMERO", "VARCHAR(6) NOT NULL"},
              {"CON_CLIENTE", "VARCHAR(6)"},
              {"CON_REPRESENTANTE", "VARCHAR(4)"},
              {"CON_DATA", "DATE"},
              {"CON_STATUS", "VARCHAR(10)"},
              {"CON_OBSERVACAO", "VARCHAR(250)"},
              {"CON_TIPOPRECO", "VARCHAR(50)"},
              {"CON_LIMITECREDITO", "VALOR"},
          },
      .primaryKey = {"CON_EMPRESA", "CON_NUMERO"},
      .indices =
          {
              {.name = "CONSIGNACAOA", .columns = {"CON_EMPRESA", "CON_CLIENTE"}},
              {.name = "CONSIGNACAOB", .columns = {"CON_EMPRESA", "CON_DATA"}},
          },
  };

  // CONSIGNACAOI: movements of a consignment, keyed by company, consignment number and sequence.
  static const TableDef kCONSIGNACAOI{
      .name = "CONSIGNACAOI",
      .columns =
          {
              {"CONI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CONI_NUMERO", "VARCHAR(6) NOT NULL"},
              {"CONI_SEQUENCIA", "INTEGER NOT NULL"},
              {"CONI_TIPOPERACAO", "VARCHAR(1)"},
              {"CONI_PRODUTO", "VARCHAR(7)"},
              {"CONI_CODIGOBARRA", "VARCHAR(14)"},
              {"CONI_GRADE", "VARCHAR(3)"},
              {"CONI_COR", "VARCHAR(2)"},
              {"CONI_QUANTIDADE", "VALOR"},
              {"CONI_VALORUNITARIO", "VALOR"},
              {"CONI_VALORTOTAL", "VALOR"},
              {"CONI_DATA", "DATE"},
              {"CONI_HORA", "HORA"},
              {"CONI_PEDIDO", "VARCHAR(6)"},
              {"CONI_JUROS", "VALOR"},
              {"CONI_TIPOPRECO", "VARCHAR(50)"},
          },
      .primaryKey = {"CONI_EMPRESA", "CONI_NUMERO", "CONI_SEQUENCIA"},
      .indices =
          {
              {.name = "CONSIGNACAOIA", .columns = {"CONI_EMPRESA", "CONI_NUMERO", "CONI_PRODUTO", "CONI_CODIGOBARRA"}},
          },
  };

  // CONSIGNACAORESUMO: summary of a consignment per product and barcode.
  static const TableDef kCONSIGNACAORESUMO{
      .name = "CONSIGNACAORESUMO",
      .columns =
          {
              {"CONIR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CONIR_NUMERO", "VARCHAR(6) NOT NULL"},
              {"CONIR_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"CONIR_CODIGOBARRA", "VARCHAR(14) NOT NULL"},
              {"CONIR_QTDECONSIGNADA", "VALOR"},
              {"CONIR_QTDEDEVOLVIDA", "VALOR"},
              {"CONIR_QTDEVENDIDA", "VALOR"},
              {"CONIR_TOTALCONSIGNADA", "VALOR"},
              {"CONIR_TOTALDEVOLVIDA", "VALOR"},
              {"CONIR_TOTALVENDIDA", "VALOR"},
              {"CONIR_FORNECEDOR", "VARCHAR(6)"},
              {"CONIR_NOMEFORNECEDOR", "VARCHAR(50)"},
          },
      .primaryKey = {"CONIR_EMPRESA", "CONIR_NUMERO", "CONIR_PRODUTO", "CONIR_CODIGOBARRA"},
      .indices =
          {
              {.name = "CONSIGNACAORESUMOA", .columns = {"CONIR_EMPRESA", "CONIR_NUMERO", "CONIR_NOMEFORNECEDOR"}},
          },
  };

  // Read the entries across, not down: CONTRATO is third and ORDSERVREPRESE fourth, and this
  // sequence is the block order. Only TERMOGARANTIAI brings a repair. It runs after the columns
  // step and only when the table existed before, since a newly created one already has
  // TERI_DESCRICAO at 250; a stored width of 100 would be widened, while 250 or more is left
  // alone. Grid and colour are not part of the CONSIGNACAORESUMO key, so movements that differ
  // only in those share one summary row. Index names must be unique across a Firebird database,
  // which the table name plus a letter provides here.
  static const std::vector<const TableDef*> tables{
      &kTERMOGARANTIA, &kTERMOGARANTIAI, &kCONTRATO,          &kORDSERVREPRESE, &kPEDIVEREPRESE,
      &kOSCONSMP,      &kOSFERRAMENTAS,  &kOSSUBFUNC,         &kCUSTOECONOMICO, &kLANCACARTAO,
      &kCONSIGNACAO,   &kCONSIGNACAOI,   &kCONSIGNACAORESUMO,
  };
  // Hands back a reference to the static list, so the thirteen definitions are built once, at the
  // first call, and later calls cost only the check that this has happened. C++ makes other
  // threads wait while that first initialisation runs, so no caller sees a partly filled list.
  // Pointers taken from it stay valid until static objects are destroyed at program end. Code that
  // runs during that destruction must not rely on the list, because it may already be gone by
  // then.
  return tables;
}

}  // namespace vd::schema
