// The sales-order header and the sale-side tables around it.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Declares the columns, keys and indexes of eight tables, the sales-order header being the
// largest, and returns them as pointers in one fixed list. Column entries pair a name with the
// text of its type; BOLEANO, VALOR and HORA are not SQL's own types, so DDL that uses them needs
// those domains in the database first, spelled exactly so. Tables relate only through matching
// columns: PEDIVEIFP repeats the company and order number of PEDIVE at the same widths, as
// TRNPREAUTITEM does with the company and NSU of TRNPREAUT. Widening one side therefore means
// widening the other.
const std::vector<const TableDef*>& salesOrderHeaderTables() {
  // PEDIVE: header of a sales order.
  static const TableDef kPEDIVE{
      .name = "PEDIVE",
      .columns =
          {
              {"PEDV_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDV_NUMERO", "VARCHAR(6) NOT NULL"},
              {"PEDV_CLIENTE", "VARCHAR(6)"},
              {"PEDV_DATA", "DATE"},
              {"PEDV_VISTAPRAZO", "BOLEANO"},
              {"PEDV_REPRESENTANTE", "VARCHAR(4)"},
              {"PEDV_COMISSAO", "VALOR"},
              {"PEDV_NEGOCIACAO", "VARCHAR(20)"},
              {"PEDV_PRAZOENTREGA", "DATE"},
              {"PEDV_TIPOFRETE", "BOLEANO"},
              {"PEDV_PORFRETE", "VALOR"},
              {"PEDV_VLRFRETE", "VALOR"},
              {"PEDV_PORDESCONTO", "VALOR"},
              {"PEDV_VLRDESCONTO", "VALOR"},
              {"PEDV_COMISSAOINT", "VALOR"},
              {"PEDV_NF", "BOLEANO"},
              {"PEDV_VENCIMENTOS", "VARCHAR(100)"},
              {"PEDV_REPRESENTANTEINTERNO", "VARCHAR(4)"},
              {"PEDV_ATENDIMENTOPEDIDO", "VARCHAR(1)"},
              {"PEDV_CARGA", "VARCHAR(6)"},
              {"PEDV_DATADIGITACAO", "DATE"},
              {"PEDV_PEDIDOREPRESENTANTE", "VARCHAR(10)"},
              {"PEDV_OBS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"PEDV_APROVADO", "VARCHAR(1)"},
              {"PEDV_DUPLICATA", "VARCHAR(6)"},
              {"PEDV_FATURA", "BOLEANO"},
              {"PEDV_DATAEMISSAO", "DATE"},
              {"PEDV_NOTAFISCAL", "VARCHAR(6)"},
              {"PEDV_CORRECAO", "VALOR"},
              {"PEDV_ZONA", "VARCHAR(3)"},
              {"PEDV_STATUS", "VARCHAR(1)"},
              {"PEDV_CAIXA", "VARCHAR(3)"},
              {"PEDV_IMPETIQUETA", "VARCHAR(1)"},
              {"PEDV_IMPORDEM", "VARCHAR(1)"},
              {"PEDV_PRAZO", "VARCHAR(50)"},
              {"PEDV_TIPOPRECO", "VARCHAR(50)"},
              {"PEDV_STATUSV", "VARCHAR(1)"},
              {"PEDV_MARCADO", "BOLEANO"},
              {"PEDV_FLAG", "VARCHAR(1)"},
              {"PEDV_VALIDADE", "DATE"},
              {"PEDV_HORA", "VARCHAR(8)"},
              {"PEDV_SENHA", "VARCHAR(10)"},
              {"PEDV_DATAFIXA", "DATE"},
              {"PEDV_OS", "VARCHAR(8)"},
              {"PEDV_COO", "VARCHAR(6)"},
              {"PEDV_CNPJCPF", "VARCHAR(14)"},
              {"PEDV_FABRICACAOIF", "VARCHAR(20)"},
              {"PEDV_TIPOCOMANDA", "VARCHAR(2)"},
              {"PEDV_CONTRATO", "VARCHAR(6)"},
              {"PEDV_ORDEMOPERACAO", "VARCHAR(12)"},
              {"PEDV_ICMSFRETE", "VALOR"},
              {"PEDV_FECHADO", "BOLEANO"},
              {"PEDV_STATUSIMPRESSAO", "VARCHAR(1)"},
              {"PEDV_NUMCONTRATO", "VARCHAR(6)"},
              {"PEDV_COMPUTADOR", "VARCHAR(20)"},
              {"PEDV_NSUTRNCENTRE", "VARCHAR(6)"},
              {"PEDV_CONSIGNACAO", "VARCHAR(6)"},
              {"PEDV_VENDACOMDESCONTO", "BOLEANO"},
              {"PEDV_PEDIDOWEB", "VARCHAR(6)"},
              {"PEDV_RETIRADOPOR", "VARCHAR(50)"},
              {"PEDV_TIPOATENDIMENTO", "VARCHAR(30)"},
              {"PEDV_CONTATO", "VARCHAR(50)"},
              {"PEDV_TRANSACAOSITEF", "VARCHAR(5)"},
              {"PEDV_ENDERECO", "VARCHAR(20)"},
              {"PEDV_CLIAUTORIZADO", "VARCHAR(6)"},
              {"PEDV_REGISTROBLOQUEADO", "VARCHAR(50)"},
              {"PEDV_PEDIDOPDV", "VARCHAR(6)"},
              {"PEDV_TRANSP", "VARCHAR(4)"},
              {"PEDV_NUMDESPACHO", "VARCHAR(40)"},
              {"PEDV_DATADESPACHO", "DATE"},
              {"PEDV_HORADESPACHO", "HORA"},
              {"PEDV_CLIDEPENDENTE", "VARCHAR(6)"},
              {"PEDV_NSUPHARMALINK", "VARCHAR(10)"},
              {"PEDV_TIPOENDENTREGA", "VARCHAR(10)"},
              {"PEDV_ENDERECOENTREGA", "VARCHAR(250)"},
              {"PEDV_IDTABELAPRECO", "INTEGER"},
              {"PEDV_PLACA", "VARCHAR(8)"},
              {"PEDV_IDTIPOES", "INTEGER"},
              {"PEDV_NUMEROECF", "VARCHAR(10)"},
              {"PEDV_CCF", "VARCHAR(6)"},
              {"PEDV_SERIEEQUIPAMENTOSAT", "INTEGER"},
              {"PEDV_IDINTEGRACAOPEDWEB", "INTEGER"},
              {"PEDV_DESCARGAPDV", "BOLEANO"},
          },
      .primaryKey = {"PEDV_EMPRESA", "PEDV_NUMERO"},
      .indices =
          {
              {.name = "PEDIVEA", .columns = {"PEDV_EMPRESA", "PEDV_CLIENTE", "PEDV_DATA"}},
              {.name = "PEDIVEB", .columns = {"PEDV_EMPRESA", "PEDV_DATA", "PEDV_CLIENTE"}},
              {.name = "PEDIVEC", .columns = {"PEDV_EMPRESA", "PEDV_ATENDIMENTOPEDIDO"}},
              {.name = "PEDIVED", .columns = {"PEDV_EMPRESA", "PEDV_REPRESENTANTE", "PEDV_DATA"}},
              {.name = "PEDIVEE", .columns = {"PEDV_EMPRESA", "PEDV_DATA", "PEDV_NUMERO"}},
              {.name = "PEDIVEF", .columns = {"PEDV_EMPRESA", "PEDV_DATADIGITACAO"}},
              {.name = "PEDIVEG", .columns = {"PEDV_EMPRESA", "PEDV_PRAZOENTREGA"}},
              {.name = "PEDIVEH", .columns = {"PEDV_EMPRESA", "PEDV_DATAEMISSAO", "PEDV_NOTAFISCAL", "PEDV_CAIXA"}},
              {.name = "PEDIVEII", .columns = {"PEDV_EMPRESA", "PEDV_CAIXA", "PEDV_DATAEMISSAO", "PEDV_CARGA"}},
              {.name = "PEDIVEJ", .columns = {"PEDV_EMPRESA", "PEDV_NEGOCIACAO"}},
              {.name = "PEDIVEK", .columns = {"PEDV_EMPRESA", "PEDV_CLIENTE", "PEDV_NEGOCIACAO"}},
              {.name = "PEDIVEL", .columns = {"PEDV_EMPRESA", "PEDV_CARGA"}},
              {.name = "PEDIVEM", .columns = {"PEDV_EMPRESA", "PEDV_PEDIDOWEB"}},
              {.name = "PEDIVEN", .columns = {"PEDV_EMPRESA", "PEDV_NOTAFISCAL"}},
              {.name = "PEDIVEO", .columns = {"PEDV_EMPRESA", "PEDV_PEDIDOPDV", "PEDV_DATA", "PEDV_CAIXA"}},
              {.name = "PEDIVEP", .columns = {"PEDV_CLIENTE"}},
              {.name = "PEDIVEQ", .columns = {"PEDV_DATA"}},
          },
  };

  // PRODUCAOMENSAL: monthly production figures per cost centre.
  static const TableDef kPRODUCAOMENSAL{
      .name = "PRODUCAOMENSAL",
      .columns =
          {
              {"PM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PM_PERIODO", "VARCHAR(7) NOT NULL"},
              {"PM_CENTROCUSTO", "VARCHAR(12) NOT NULL"},
              {"PM_TONELADAS", "VALOR"},
              {"PM_KM", "VALOR"},
          },
      .primaryKey = {"PM_EMPRESA", "PM_PERIODO", "PM_CENTROCUSTO"},
  };

  // PEDIVEIFP: government pharmacy-programme authorisations of the items of a sales order.
  static const TableDef kPEDIVEIFP{
      .name = "PEDIVEIFP",
      .columns =
          {
              {"PEDFP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDFP_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PEDFP_AUTORIZACAODATASUS", "VARCHAR(21) NOT NULL"},
              {"PEDFP_CODIGOBARRA", "VARCHAR(13) NOT NULL"},
              {"PEDFP_QTDESOLICITADA", "VALOR"},
              {"PEDFP_QTDEAPROVADA", "VALOR"},
              {"PEDFP_VALORPARCELAMS", "VALOR"},
              {"PEDFP_VALORPARCELACLI", "VALOR"},
              {"PEDFP_VALORUNITARIO", "VALOR"},
              {"PEDFP_CRM", "VARCHAR(9)"},
              {"PEDFP_ESTADOCRM", "VARCHAR(2)"},
              {"PEDFP_STATUS", "VARCHAR(4)"},
          },
      .primaryKey = {"PEDFP_EMPRESA", "PEDFP_PEDIDO", "PEDFP_AUTORIZACAODATASUS", "PEDFP_CODIGOBARRA"},
  };

  // MARCA: brand names.
  static const TableDef kMARCA{
      .name = "MARCA",
      .columns =
          {
              {"MAR_DESCRICAO", "VARCHAR(50) NOT NULL"},
          },
      .primaryKey = {"MAR_DESCRICAO"},
  };

  // OSFUNCTEMP: the start, by date and time, of an employee's work on an item of a service order.
  static const TableDef kOSFUNCTEMP{
      .name = "OSFUNCTEMP",
      .columns =
          {
              {"OSFT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSFT_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSFT_SEQI", "INTEGER NOT NULL"},
              {"OSFT_FUNCIONARIO", "VARCHAR(4) NOT NULL"},
              {"OSFT_DATAINICIAL", "DATE"},
              {"OSFT_HORAINICIAL", "HORA"},
          },
      .primaryKey = {"OSFT_EMPRESA", "OSFT_NUMERO", "OSFT_SEQI", "OSFT_FUNCIONARIO"},
  };

  // INVENTARIO: monthly stock inventory per product.
  static const TableDef kINVENTARIO{
      .name = "INVENTARIO",
      .columns =
          {
              {"INV_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"INV_ANO", "INTEGER NOT NULL"},
              {"INV_MES", "INTEGER NOT NULL"},
              {"INV_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"INV_VALORUNIT", "VALOR"},
              {"INV_ESTINICIAL", "VALOR"},
              {"INV_ENTRADAS", "VALOR"},
              {"INV_SAIDAS", "VALOR"},
              {"INV_ESTFINAL", "VALOR"},
              {"INV_DESCRICAOPRODUTO", "VARCHAR(50)"},
              {"INV_CODIGOBARRA", "VARCHAR(13)"},
          },
      .primaryKey = {"INV_EMPRESA", "INV_ANO", "INV_MES", "INV_PRODUTO"},
      .indices =
          {
              {.name = "INVENTARIOA", .columns = {"INV_EMPRESA", "INV_ANO", "INV_MES", "INV_DESCRICAOPRODUTO"}},
          },
  };

  // TRNPREAUT: Transaction Centre pre-authorisations by NSU.
  static const TableDef kTRNPREAUT{
      .name = "TRNPREAUT",
      .columns =
          {
              {"TRN_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TRN_NSU", "VARCHAR(6) NOT NULL"},
              {"TRN_OPERADORA", "VARCHAR(20)"},
              {"TRN_CODIGOTERMINAL", "VARCHAR(8)"},
              {"TRN_DATA", "DATE"},
              {"TRN_HORA", "HORA"},
              {"TRN_TRILHACARTAO", "VARCHAR(200)"},
              {"TRN_COMPLEMENTO1", "VARCHAR(250)"},
              {"TRN_COMPLEMENTO2", "VARCHAR(250)"},
              {"TRN_COMPLEMENTO3", "VARCHAR(250)"},
              {"TRN_COMPLEMENTO4", "VARCHAR(250)"},
              {"TRN_NSUADMIN", "VARCHAR(12)"},
              {"TRN_DATAHORATRANS", "VARCHAR(12)"},
              {"TRN_INSTRUCAOATENDENTE", "VARCHAR(40)"},
              {"TRN_STATUSMENSAGEM", "VARCHAR(2)"},
              {"TRN_PARAMCOMPLEMENTAR1", "VARCHAR(250)"},
              {"TRN_PARAMCOMPLEMENTAR2", "VARCHAR(250)"},
              {"TRN_PARAMCOMPLEMENTAR3", "VARCHAR(250)"},
              {"TRN_PARAMCOMPLEMENTAR4", "VARCHAR(250)"},
              {"TRN_ITENSENVIADOS", "INTEGER"},
              {"TRN_ITENSAPROVADOS", "INTEGER"},
              {"TRN_STATUS", "VARCHAR(1)"},
              {"TRN_VLRTOTALLIQ", "VALOR"},
              {"TRN_VLRTOTALVISTA", "VALOR"},
              {"TRN_LOTE", "VARCHAR(10)"},
              {"TRN_CODAUTOR", "VARCHAR(6)"},
              {"TRN_VLRPAGAMENTO", "VALOR"},
              {"TRN_CPFCNPJ", "VARCHAR(14)"},
          },
      .primaryKey = {"TRN_EMPRESA", "TRN_NSU"},
      .indices =
          {
              {.name = "TRNPREAUTA", .columns = {"TRN_EMPRESA", "TRN_TRILHACARTAO", "TRN_DATA"}},
          },
  };

  // TRNPREAUTITEM: items of a Transaction Centre pre-authorisation.
  static const TableDef kTRNPREAUTITEM{
      .name = "TRNPREAUTITEM",
      .columns =
          {
              {"TRNI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TRNI_NSU", "VARCHAR(6) NOT NULL"},
              {"TRNI_PRODUTO", "VARCHAR(20) NOT NULL"},
              {"TRNI_NSUADMIN", "VARCHAR(12)"},
              {"TRNI_DATA", "DATE"},
              {"TRNI_HORA", "HORA"},
              {"TRNI_CODIGOBARRAS", "VARCHAR(13)"},
              {"TRNI_QTDE", "VALOR"},
              {"TRNI_PRECOBRUTO", "VALOR"},
              {"TRNI_PRECOLIQUIDO", "VALOR"},
              {"TRNI_COMPLEMENTOPROD", "VARCHAR(16)"},
              {"TRNI_DATAHORATRANS", "VARCHAR(12)"},
              {"TRNI_INSTRUCAOATENDENTE", "VARCHAR(40)"},
              {"TRNI_STATUSMENSAGEM", "VARCHAR(2)"},
              {"TRNI_QTDEAPROVADA", "VALOR"},
              {"TRNI_STATUSPRODUTO", "VARCHAR(2)"},
              {"TRNI_QTDEITEMAPROVADA", "VALOR"},
              {"TRNI_DESCONTO", "VALOR"},
              {"TRNI_VLRLOJA", "VALOR"},
              {"TRNI_FLAG", "VARCHAR(1)"},
              {"TRNI_EFETIVADO", "BOLEANO"},
          },
      .primaryKey = {"TRNI_EMPRESA", "TRNI_NSU", "TRNI_PRODUTO"},
      .indices =
          {
              {.name = "TRNPREAUTITEMA", .columns = {"TRNI_EMPRESA", "TRNI_NSU", "TRNI_CODIGOBARRAS"}},
              {.name = "TRNPREAUTITEMB", .columns = {"TRNI_EMPRESA", "TRNI_DATA"}},
          },
  };

  // PEDIVE has seventeen indexes, and column order decides what each can serve: PEDIVEA finds one
  // customer's orders by date, while PEDIVEB, with the same three columns, starts from the date.
  // Fifteen lead with the company; PEDIVEP and PEDIVEQ leave it out, so they suit a search by
  // customer or by date across companies. The one after PEDIVEH is named PEDIVEII, so index names
  // cannot be derived from their position. Keys set what may repeat: one order can hold several
  // authorisations in PEDIVEIFP, but a barcode just once within each authorisation.
  static const std::vector<const TableDef*> tables{
      &kPEDIVE, &kPRODUCAOMENSAL, &kPEDIVEIFP, &kMARCA, &kOSFUNCTEMP, &kINVENTARIO, &kTRNPREAUT, &kTRNPREAUTITEM,
  };
  // The vector holds addresses, and these outlive the call because the tables have static storage;
  // with plain locals they would dangle as soon as the function returned. At program exit, statics
  // are destroyed in reverse order of construction, so the vector goes first and its tables after
  // it. The destructor of another static object can therefore rely on this reference only if that
  // object finished its construction after the first call here had completed.
  return tables;
}

}  // namespace vd::schema
