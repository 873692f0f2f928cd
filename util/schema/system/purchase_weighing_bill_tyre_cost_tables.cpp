// Purchase orders, weighings, trade bills, tyres and cost entities.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Holds the definitions of thirteen tables for purchasing, weighing, billing, tyres and cost
// accounting, and returns them as one shared list of pointers. The definitions are plain constants
// built on the first call, and none of them declares a repair, so this group consists of columns,
// keys and indexes alone. Every primary key begins with the company column, and so does every
// index, which fits lookups that first fix the company. Header and detail tables are tied only by
// repeated key columns: DUPLICATAI extends the key of DUPLICATA with an invoice number, and
// PLACAPNEUI extends that of PLACAPNEU with a date.
const std::vector<const TableDef*>& purchaseWeighingBillTyreCostTables() {
  // PEDICOM: purchase orders to suppliers, keyed by company and order number.
  static const TableDef kPEDICOM{
      .name = "PEDICOM",
      .columns =
          {
              {"PDC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PDC_NUMERO", "VARCHAR(6) NOT NULL"},
              {"PDC_FORNECEDOR", "VARCHAR(6)"},
              {"PDC_DATA", "DATE"},
              {"PDC_ENTREGA", "DATE"},
              {"PDC_FRETE", "VALOR"},
              {"PDC_DESCONTO", "VALOR"},
              {"PDC_NEGOCIACAO", "VARCHAR(20)"},
              {"PDC_OBSERVACAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"PDC_STATUS", "VARCHAR(1)"},
              {"PDC_TRANSPORTADORA", "VARCHAR(4)"},
              {"PDC_VLRFRETE", "VALOR"},
              {"PDC_VLRDESCONTO", "VALOR"},
              {"PDC_FLAG", "VARCHAR(1)"},
              {"PDC_IDTIPOES", "INTEGER"},
          },
      .primaryKey = {"PDC_EMPRESA", "PDC_NUMERO"},
      .indices =
          {
              {.name = "PEDICOMA", .columns = {"PDC_EMPRESA", "PDC_FORNECEDOR", "PDC_DATA"}},
              {.name = "PEDICOMB", .columns = {"PDC_EMPRESA", "PDC_DATA"}},
          },
  };

  // PESAGEM: weighings, keyed by company and a numeric code.
  static const TableDef kPESAGEM{
      .name = "PESAGEM",
      .columns =
          {
              {"PES_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PES_CODIGO", "INTEGER NOT NULL"},
              {"PES_PRODUTO", "VARCHAR(7)"},
              {"PES_TRANSP", "VARCHAR(4)"},
              {"PES_PLACATRANSP", "VARCHAR(8)"},
              {"PES_PEDIDO", "VARCHAR(6)"},
              {"PES_CLIFOR", "VARCHAR(6)"},
              {"PES_TIPO", "VARCHAR(1)"},
              {"PES_TARAINICIAL", "VALOR"},
              {"PES_TARAFINAL", "VALOR"},
              {"PES_SALDO", "VALOR"},
              {"PES_ATENDIDO", "VALOR"},
              {"PES_FECHADO", "VARCHAR(1)"},
              {"PES_VLRUNITFRETE", "VALOR"},
              {"PES_VLRTOTALFRETE", "VALOR"},
              {"PES_DESCRICAO", "VARCHAR(50)"},
              {"PES_DATA", "DATE"},
          },
      .primaryKey = {"PES_EMPRESA", "PES_CODIGO"},
      .indices =
          {
              {.name = "PESAGEMA", .columns = {"PES_EMPRESA", "PES_FECHADO", "PES_CODIGO"}},
              {.name = "PESAGEMB", .columns = {"PES_EMPRESA", "PES_PEDIDO", "PES_PRODUTO", "PES_CODIGO"}},
              {.name = "PESAGEMC", .columns = {"PES_EMPRESA", "PES_PRODUTO", "PES_DATA"}},
              {.name = "PESAGEMD", .columns = {"PES_EMPRESA", "PES_TRANSP", "PES_DATA"}},
              {.name = "PESAGEME", .columns = {"PES_EMPRESA", "PES_TIPO", "PES_CLIFOR", "PES_DATA"}},
              {.name = "PESAGEMF", .columns = {"PES_EMPRESA", "PES_TIPO", "PES_DATA"}},
              {.name = "PESAGEMG", .columns = {"PES_EMPRESA", "PES_TIPO", "PES_CLIFOR", "PES_PLACATRANSP", "PES_DATA"}},
          },
  };

  // DUPLICATA: trade bills (duplicatas), keyed by company, bill number and due date.
  static const TableDef kDUPLICATA{
      .name = "DUPLICATA",
      .columns =
          {
              {"DUP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"DUP_NUMERO", "VARCHAR(10) NOT NULL"},
              {"DUP_VENCIMENTO", "DATE NOT NULL"},
              {"DUP_ORDEM", "VARCHAR(10)"},
              {"DUP_CLIENTE", "VARCHAR(6)"},
              {"DUP_PEDIDO", "VARCHAR(6)"},
              {"DUP_VLRUNIT", "VALOR"},
              {"DUP_VALORFATURADO", "VALOR"},
              {"DUP_VALORPARCELA", "VALOR"},
              {"DUP_EMISSAO", "DATE"},
              {"DUP_QTDENF", "INTEGER"},
              {"DUP_BAIXADOSN", "VARCHAR(1)"},
              {"DUP_DATABAIXA", "DATE"},
              {"DUP_VALORBAIXADO", "VALOR"},
              {"DUP_JUROS", "VALOR"},
              {"DUP_DESCONTOS", "VALOR"},
              {"DUP_FLAG", "VARCHAR(1)"},
              {"DUP_OBSERVACAO", "VARCHAR(255)"},
              {"DUP_MENSAGEMFINANCEIRO", "VARCHAR(255)"},
              {"DUP_NOSSONUMERO", "VARCHAR(40)"},
              {"DUP_OBSERVACAO2", "VARCHAR(255)"},
              {"DUP_OBSERVACAO3", "VARCHAR(255)"},
              {"DUP_TIPOBOLETO", "VARCHAR(20)"},
              {"DUP_HORA", "VARCHAR(8)"},
              {"DUP_AGENCIA", "VARCHAR(5)"},
              {"DUP_CONTACORRENTE", "VARCHAR(9)"},
              {"DUP_EMPRESAIMPRESSAO", "CHAR(2)"},
              {"DUP_ENDERECOUTILIZADO", "VARCHAR(20)"},
              {"DUP_CLIENTEENDERECO", "VARCHAR(6)"},
              {"DUP_PORDESCONTOAPLICADO", "VALOR"},
          },
      .primaryKey = {"DUP_EMPRESA", "DUP_NUMERO", "DUP_VENCIMENTO"},
      .indices =
          {
              {.name = "DUPLICATAA", .columns = {"DUP_EMPRESA", "DUP_PEDIDO", "DUP_EMISSAO"}},
              {.name = "DUPLICATAB", .columns = {"DUP_EMPRESA", "DUP_EMISSAO", "DUP_NUMERO", "DUP_VENCIMENTO"}},
              {.name = "DUPLICATAC", .columns = {"DUP_EMPRESA", "DUP_CLIENTE", "DUP_VENCIMENTO", "DUP_NUMERO"}},
              {.name = "DUPLICATAD", .columns = {"DUP_EMPRESA", "DUP_VENCIMENTO", "DUP_NUMERO"}},
              {.name = "DUPLICATAE", .columns = {"DUP_EMPRESA", "DUP_DATABAIXA", "DUP_NUMERO"}},
              {.name = "DUPLICATAF", .columns = {"DUP_EMPRESA", "DUP_CLIENTE", "DUP_VENCIMENTO"}},
              {.name = "DUPLICATAG", .columns = {"DUP_EMPRESA", "DUP_NOSSONUMERO"}},
              {.name = "DUPLICATAH", .columns = {"DUP_EMPRESA", "DUP_EMISSAO", "DUP_HORA", "DUP_CLIENTE", "DUP_ORDEM"}},
              {.name = "DUPLICATAJ", .columns = {"DUP_EMPRESA", "DUP_VENCIMENTO"}},
              {.name = "DUPLICATAL",
               .columns = {"DUP_EMPRESA", "DUP_EMISSAO", "DUP_HORA", "DUP_CLIENTE", "DUP_VENCIMENTO"}},
              {.name = "DUPLICATAM", .columns = {"DUP_EMPRESA", "DUP_HORA", "DUP_EMISSAO", "DUP_CLIENTE", "DUP_ORDEM"}},
              {.name = "DUPLICATAN", .columns = {"DUP_EMPRESA", "DUP_EMISSAO", "DUP_HORA", "DUP_ORDEM"}},
              {.name = "DUPLICATAO", .columns = {"DUP_EMPRESA", "DUP_HORA", "DUP_EMISSAO", "DUP_ORDEM"}},
          },
  };

  // DUPLICATAI: invoices covered by a trade bill, keyed by company, bill number, due date and invoice number.
  static const TableDef kDUPLICATAI{
      .name = "DUPLICATAI",
      .columns =
          {
              {"DUPI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"DUPI_NUMERO", "VARCHAR(10) NOT NULL"},
              {"DUPI_VENCIMENTO", "DATE NOT NULL"},
              {"DUPI_NOTAFISCAL", "VARCHAR(6) NOT NULL"},
              {"DUPI_ORDEM", "VARCHAR(10)"},
              {"DUPI_EMISSAONF", "DATE"},
              {"DUPI_TONELADAS", "VALOR"},
              {"DUPI_VALORNF", "VALOR"},
          },
      .primaryKey = {"DUPI_EMPRESA", "DUPI_NUMERO", "DUPI_VENCIMENTO", "DUPI_NOTAFISCAL"},
  };

  // RECIBO: receipts, keyed by company and a numeric receipt number.
  static const TableDef kRECIBO{
      .name = "RECIBO",
      .columns =
          {
              {"REC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"REC_NUMERO", "INTEGER NOT NULL"},
              {"REC_CLIENTE", "VARCHAR(6)"},
              {"REC_EMISSAO", "DATE"},
              {"REC_VALOR", "VALOR"},
              {"REC_RAZAO", "VARCHAR(50)"},
              {"REC_ENDERECO", "VARCHAR(150)"},
              {"REC_OBS", "VARCHAR(240)"},
              {"REC_CHEQUE", "VARCHAR(15)"},
              {"REC_BANCO", "VARCHAR(30)"},
              {"REC_AGENCIA", "VARCHAR(15)"},
              {"REC_ASSINATURA", "VARCHAR(50)"},
              {"REC_BOMPARA", "DATE"},
              {"REC_RESPONSAVEL", "VARCHAR(50)"},
              {"REC_CNPJCPF", "VARCHAR(14)"},
          },
      .primaryKey = {"REC_EMPRESA", "REC_NUMERO"},
      .indices =
          {
              {.name = "RECIBOA", .columns = {"REC_EMPRESA", "REC_EMISSAO", "REC_NUMERO"}},
          },
  };

  // CONTPNEUS: tyre register, keyed by company and tyre code.
  static const TableDef kCONTPNEUS{
      .name = "CONTPNEUS",
      .columns =
          {
              {"CP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CP_CODIGO", "VARCHAR(6) NOT NULL"},
              {"CP_NUMERO", "VARCHAR(25)"},
              {"CP_DOT", "VARCHAR(25)"},
              {"CP_SERIE", "VARCHAR(25)"},
              {"CP_MARCA", "VARCHAR(30)"},
              {"CP_LOCAL", "VARCHAR(50)"},
              {"CP_DATACOMPRA", "DATE"},
              {"CP_DATARESSOLAGEM", "DATE"},
              {"CP_TIPO", "VARCHAR(1)"},
              {"CP_ESTOCADO", "BOLEANO"},
          },
      .primaryKey = {"CP_EMPRESA", "CP_CODIGO"},
      .indices =
          {
              {.name = "CONTPNEUSA", .columns = {"CP_EMPRESA", "CP_ESTOCADO", "CP_CODIGO"}},
          },
  };

  // PLACAPNEU: tyres mounted on vehicles, keyed by company, vehicle plate and tyre code.
  static const TableDef kPLACAPNEU{
      .name = "PLACAPNEU",
      .columns =
          {
              {"PP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PP_PLACA", "VARCHAR(8) NOT NULL"},
              {"PP_CODIGO", "VARCHAR(6) NOT NULL"},
              {"PP_DATAINICIO", "DATE"},
              {"PP_KMINICIO", "VALOR"},
              {"PP_DATAFINAL", "DATE"},
              {"PP_KMFINAL", "VALOR"},
          },
      .primaryKey = {"PP_EMPRESA", "PP_PLACA", "PP_CODIGO"},
      .indices =
          {
              {.name = "PLACAPNEUA", .columns = {"PP_EMPRESA", "PP_CODIGO", "PP_PLACA"}},
          },
  };

  // PLACAPNEUI: dated inspections of a mounted tyre, keyed by company, plate, tyre code and date.
  static const TableDef kPLACAPNEUI{
      .name = "PLACAPNEUI",
      .columns =
          {
              {"PPI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PPI_PLACA", "VARCHAR(8) NOT NULL"},
              {"PPI_CODIGO", "VARCHAR(6) NOT NULL"},
              {"PPI_DATA", "DATE NOT NULL"},
              {"PPI_KMATUAL", "VALOR"},
              {"PPI_DESCRICAO", "VARCHAR(240)"},
          },
      .primaryKey = {"PPI_EMPRESA", "PPI_PLACA", "PPI_CODIGO", "PPI_DATA"},
  };

  // ENTIDADE: cost entities, keyed by company and code.
  static const TableDef kENTIDADE{
      .name = "ENTIDADE",
      .columns =
          {
              {"ENT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENT_CODIGO", "VARCHAR(6) NOT NULL"},
              {"ENT_DESCRICAO", "VARCHAR(50)"},
              {"ENT_TIPO", "VARCHAR(1)"},
          },
      .primaryKey = {"ENT_EMPRESA", "ENT_CODIGO"},
      .indices =
          {
              {.name = "ENTIDADEA", .columns = {"ENT_EMPRESA", "ENT_DESCRICAO"}},
          },
  };

  // ENTIDADEHORA: hours booked on a cost entity and cost centre, keyed by company, entity, cost centre, date, start
  // time and end time.
  static const TableDef kENTIDADEHORA{
      .name = "ENTIDADEHORA",
      .columns =
          {
              {"ENTH_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENTH_ENTIDADE", "VARCHAR(6) NOT NULL"},
              {"ENTH_CENTROCUSTO", "VARCHAR(12) NOT NULL"},
              {"ENTH_DATA", "DATE NOT NULL"},
              {"ENTH_HORAINICIAL", "HORA NOT NULL"},
              {"ENTH_HORAFINAL", "DATE NOT NULL"},
              {"ENTH_HORATRABALHO", "DATE"},
              {"ENTH_VALORHORA", "VALOR"},
              {"ENTH_VALORTOTAL", "VALOR"},
              {"ENTH_DESCRICAO", "VARCHAR(150)"},
              {"ENTH_STATUS", "VARCHAR(1)"},
              {"ENTH_TIPOHORA", "VARCHAR(1)"},
          },
      .primaryKey = {"ENTH_EMPRESA", "ENTH_ENTIDADE", "ENTH_CENTROCUSTO", "ENTH_DATA", "ENTH_HORAINICIAL",
                     "ENTH_HORAFINAL"},
      .indices =
          {
              {.name = "ENTIDADEHORAA", .columns = {"ENTH_EMPRESA", "ENTH_CENTROCUSTO", "ENTH_DATA"}},
              {.name = "ENTIDADEHORAB", .columns = {"ENTH_EMPRESA", "ENTH_ENTIDADE", "ENTH_DATA"}},
          },
  };

  // ENTIDADEPRODUTO: production and costs of a product for a cost entity and period, keyed by company, entity, product
  // and period (seven characters).
  static const TableDef kENTIDADEPRODUTO{
      .name = "ENTIDADEPRODUTO",
      .columns =
          {
              {"ENTP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENTP_ENTIDADE", "VARCHAR(6) NOT NULL"},
              {"ENTP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ENTP_PERIODO", "VARCHAR(7) NOT NULL"},
              {"ENTP_PRODUCAO", "VALOR"},
              {"ENTP_CUSTOPRODUCAO", "VALOR"},
              {"ENTP_CUSTOAGREGADO", "VALOR"},
              {"ENTP_CUSTOFINAL", "VALOR"},
              {"ENTP_CUSTOAUXILIAR", "VALOR"},
          },
      .primaryKey = {"ENTP_EMPRESA", "ENTP_ENTIDADE", "ENTP_PRODUTO", "ENTP_PERIODO"},
      .indices =
          {
              {.name = "ENTIDADEPRODUTOA", .columns = {"ENTP_EMPRESA", "ENTP_PERIODO", "ENTP_PRODUTO"}},
              {.name = "ENTIDADEPRODUTOB", .columns = {"ENTP_EMPRESA", "ENTP_ENTIDADE", "ENTP_PERIODO"}},
          },
  };

  // TIPOSERVICO: service types of a company.
  static const TableDef kTIPOSERVICO{
      .name = "TIPOSERVICO",
      .columns =
          {
              {"TS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TS_DESCRICAO", "VARCHAR(100) NOT NULL"},
          },
      .primaryKey = {"TS_EMPRESA", "TS_DESCRICAO"},
  };

  // DESPFIX: fixed expenses of a company, keyed by company and code.
  static const TableDef kDESPFIX{
      .name = "DESPFIX",
      .columns =
          {
              {"DFIX_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"DFIX_CODIGO", "VARCHAR(4) NOT NULL"},
              {"DFIX_DESCRICAO", "VARCHAR(50)"},
              {"DFIX_PORCENTAGEM", "VARCHAR(6)"},
          },
      .primaryKey = {"DFIX_EMPRESA", "DFIX_CODIGO"},
      .indices =
          {
              {.name = "DESPFIXA", .columns = {"DFIX_EMPRESA", "DFIX_DESCRICAO"}},
          },
  };

  // A new definition takes effect for callers only once its address is added here. Detail tables
  // must follow their headers when a key changes: widening DUP_NUMERO beyond VARCHAR(10) without
  // widening DUPI_NUMERO would leave bill numbers that DUPLICATAI cannot hold, and the plate and
  // tyre code of PLACAPNEUI mirror PLACAPNEU in the same way. VALOR, HORA and BOLEANO are not
  // built-in SQL types, so they have to exist in the database as domains before a statement using
  // these column texts can run. PDC_OBSERVACAO is a text blob, BLOB SUB_TYPE 1 in Firebird, and so
  // has no declared maximum length.
  static const std::vector<const TableDef*> tables{
      &kPEDICOM,    &kPESAGEM,  &kDUPLICATA,    &kDUPLICATAI,      &kRECIBO,      &kCONTPNEUS, &kPLACAPNEU,
      &kPLACAPNEUI, &kENTIDADE, &kENTIDADEHORA, &kENTIDADEPRODUTO, &kTIPOSERVICO, &kDESPFIX,
  };
  // Returning by reference is sound because the vector and the definitions live until the program
  // ends; the vector, built last, is destroyed before them. The keys carry rules that callers rely
  // on. The due date is part of the DUPLICATA key, so bill 100 may have one row due in May and
  // another due in June, but not two for the same day. PLACAPNEU has no date in its key, so a tyre
  // has one row per vehicle, and mounting it there again must reuse that row. TIPOSERVICO is keyed
  // by its description, so renaming a service type changes its key.
  return tables;
}

}  // namespace vd::schema
