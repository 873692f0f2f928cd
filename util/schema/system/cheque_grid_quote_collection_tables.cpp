// Cheques, size grids, quotes, labels and bank-collection settings.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Provides fourteen table definitions as static data, collected in one list that is built on the
// first call and shared afterwards. Besides columns, keys and indices, the ATENDIMG definition
// carries a repair: a name, a place and the address of a function. That function is merely stored
// here; whoever processes the definition has to call it, at the place marked BeforeBlock. Some
// tables work as pairs through equal key columns, such as ORCAMENTO and ORCAMENTOI through the
// quote number. CONCNB names no primary key, so its definition does not stop duplicate rows.
const std::vector<const TableDef*>& chequeGridQuoteCollectionTables() {
  // CHEQUES: cheques on record, keyed by cheque number.
  static const TableDef kCHEQUES{
      .name = "CHEQUES",
      .columns =
          {
              {"CHQ_NUMERO", "VARCHAR(20) NOT NULL"},
              {"CHQ_BANCO", "VARCHAR(30)"},
              {"CHQ_CLIENTE", "VARCHAR(50)"},
              {"CHQ_DATA", "DATE"},
              {"CHQ_VALOR", "VALOR"},
              {"CHQ_BAIXADOSN", "VARCHAR(1)"},
              {"CHQ_DATABAIXA", "DATE"},
              {"CHQ_CODCLIENTE", "VARCHAR(6)"},
              {"CHQ_DATALANCTO", "DATE"},
          },
      .primaryKey = {"CHQ_NUMERO"},
      .indices =
          {
              {.name = "CHEQUESA", .columns = {"CHQ_BANCO"}},
              {.name = "CHEQUESB", .columns = {"CHQ_CLIENTE"}},
              {.name = "CHEQUESC", .columns = {"CHQ_DATA", "CHQ_CODCLIENTE"}},
              {.name = "CHEQUESD", .columns = {"CHQ_CODCLIENTE"}},
              {.name = "CHEQUESE", .columns = {"CHQ_DATABAIXA", "CHQ_CODCLIENTE"}},
              {.name = "CHEQUESF", .columns = {"CHQ_DATALANCTO"}},
          },
  };

  // ATENDIMG: size-grid quantities of one delivery of a sales-order item.
  static const TableDef kATENDIMG{
      .name = "ATENDIMG",
      .columns =
          {
              {"ATNDG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ATNDG_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"ATNDG_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ATNDG_SEQUENCIA", "INTEGER NOT NULL"},
              {"ATNDG_DATA", "DATE NOT NULL"},
              {"ATNDG_SEQUENCIAL", "VALOR NOT NULL"},
              {"ATNDG_SEQUENCIAP", "VALOR NOT NULL"},
              {"ATNDG_TAM1", "VALOR"},
              {"ATNDG_TAM2", "VALOR"},
              {"ATNDG_TAM3", "VALOR"},
              {"ATNDG_TAM4", "VALOR"},
              {"ATNDG_TAM5", "VALOR"},
              {"ATNDG_TAM6", "VALOR"},
              {"ATNDG_TAM7", "VALOR"},
              {"ATNDG_TAM8", "VALOR"},
              {"ATNDG_TAM9", "VALOR"},
              {"ATNDG_TAM10", "VALOR"},
              {"ATNDG_TAM11", "VALOR"},
              {"ATNDG_TAM12", "VALOR"},
              {"ATNDG_TAM13", "VALOR"},
              {"ATNDG_TAM14", "VALOR"},
              {"ATNDG_TAM15", "VALOR"},
              {"ATNDG_TAM16", "VALOR"},
              {"ATNDG_TAM17", "VALOR"},
              {"ATNDG_TAM18", "VALOR"},
              {"ATNDG_TAM19", "VALOR"},
              {"ATNDG_TAM20", "VALOR"},
              {"ATNDG_TAM21", "VALOR"},
              {"ATNDG_TAM22", "VALOR"},
              {"ATNDG_TAM23", "VALOR"},
              {"ATNDG_TAM24", "VALOR"},
          },
      .primaryKey = {"ATNDG_EMPRESA", "ATNDG_PEDIDO", "ATNDG_PRODUTO", "ATNDG_SEQUENCIA", "ATNDG_DATA",
                     "ATNDG_SEQUENCIAL", "ATNDG_SEQUENCIAP"},
      .indices =
          {
              {.name = "ATENDIMGA", .columns = {"ATNDG_EMPRESA", "ATNDG_PEDIDO", "ATNDG_PRODUTO", "ATNDG_SEQUENCIAP"}},
              {.name = "ATENDIMGB",
               .columns = {"ATNDG_EMPRESA", "ATNDG_PEDIDO", "ATNDG_PRODUTO", "ATNDG_SEQUENCIAL", "ATNDG_SEQUENCIAP"}},
          },
      .repairs =
          {
              {.name = "ATENDIMG empty rebuild",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyAndOutdated},
          },
  };

  // ORDSERVG: size-grid quantities of a service-order item, keyed like the service-order items of ORDSERVI (company,
  // order number, product, item sequence).
  static const TableDef kORDSERVG{
      .name = "ORDSERVG",
      .columns =
          {
              {"OSG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"OSG_NUMERO", "VARCHAR(8) NOT NULL"},
              {"OSG_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"OSG_SEQUENCIA", "INTEGER NOT NULL"},
              {"OSG_QTDE", "VALOR"},
              {"OSG_TAM1", "VALOR"},
              {"OSG_TAM2", "VALOR"},
              {"OSG_TAM3", "VALOR"},
              {"OSG_TAM4", "VALOR"},
              {"OSG_TAM5", "VALOR"},
              {"OSG_TAM6", "VALOR"},
              {"OSG_TAM7", "VALOR"},
              {"OSG_TAM8", "VALOR"},
              {"OSG_TAM9", "VALOR"},
              {"OSG_TAM10", "VALOR"},
              {"OSG_TAM11", "VALOR"},
              {"OSG_TAM12", "VALOR"},
              {"OSG_TAM13", "VALOR"},
              {"OSG_TAM14", "VALOR"},
              {"OSG_TAM15", "VALOR"},
              {"OSG_TAM16", "VALOR"},
              {"OSG_TAM17", "VALOR"},
              {"OSG_TAM18", "VALOR"},
              {"OSG_TAM19", "VALOR"},
              {"OSG_TAM20", "VALOR"},
              {"OSG_TAM21", "VALOR"},
              {"OSG_TAM22", "VALOR"},
              {"OSG_TAM23", "VALOR"},
              {"OSG_TAM24", "VALOR"},
          },
      .primaryKey = {"OSG_EMPRESA", "OSG_NUMERO", "OSG_PRODUTO", "OSG_SEQUENCIA"},
  };

  // ORCAMENTO: quotes, keyed by quote number.
  static const TableDef kORCAMENTO{
      .name = "ORCAMENTO",
      .columns =
          {
              {"ORC_NUMERO", "VARCHAR(6) NOT NULL"},
              {"ORC_DATA", "DATE"},
              {"ORC_CLIENTE", "VARCHAR(6)"},
              {"ORC_NOMECLIENTE", "VARCHAR(50)"},
              {"ORC_NEGOCIACAO", "VARCHAR(20)"},
              {"ORC_VENDEDOR", "VARCHAR(4)"},
              {"ORC_TOTALVISTA", "VALOR"},
              {"ORC_PORC2V", "VALOR"},
              {"ORC_TOTAL2V", "VALOR"},
              {"ORC_PORC3V", "VALOR"},
              {"ORC_TOTAL3V", "VALOR"},
              {"ORC_PORC4V", "VALOR"},
              {"ORC_TOTAL4V", "VALOR"},
              {"ORC_CODORCA", "VALOR"},
              {"ORC_ENDERECO", "VARCHAR(50)"},
              {"ORC_ENDNUMERO", "VARCHAR(10)"},
              {"ORC_BAIRRO", "VARCHAR(20)"},
              {"ORC_CIDADE", "VARCHAR(30)"},
              {"ORC_CEP", "VARCHAR(9)"},
              {"ORC_ESTADO", "VARCHAR(2)"},
              {"ORC_TELEFONE", "VARCHAR(14)"},
              {"ORC_REPRESENTANTE", "VARCHAR(4)"},
              {"ORC_TIPOCLIENTE", "VARCHAR(1)"},
              {"ORC_CNPJCPF", "VARCHAR(18)"},
              {"ORC_IERG", "VARCHAR(20)"},
          },
      .primaryKey = {"ORC_NUMERO"},
      .indices =
          {
              {.name = "ORCAMENTOA", .columns = {"ORC_CODORCA"}},
              {.name = "ORCAMENTOB", .columns = {"ORC_CLIENTE"}},
          },
  };

  // ORCAMENTOI: quote items.
  static const TableDef kORCAMENTOI{
      .name = "ORCAMENTOI",
      .columns =
          {
              {"ORCI_NUMERO", "VARCHAR(6) NOT NULL"},
              {"ORCI_CODPRODUTO", "VARCHAR(7) NOT NULL"},
              {"ORCI_QUANTIDADE", "VALOR"},
              {"ORCI_VLRUNITARIO", "VALOR"},
              {"ORCI_VLRTOTAL", "VALOR"},
          },
      .primaryKey = {"ORCI_NUMERO", "ORCI_CODPRODUTO"},
  };

  // PARCTEMP: instalments being worked out for an order.
  static const TableDef kPARCTEMP{
      .name = "PARCTEMP",
      .columns =
          {
              {"PARCT_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PARCT_DATA", "DATE NOT NULL"},
              {"PARCT_VALOR", "VALOR"},
          },
      .primaryKey = {"PARCT_PEDIDO", "PARCT_DATA"},
  };

  // ENTCOMB: fuel deliveries into tanks, keyed by company, supplier, document type and number, product, fuel code and
  // tank.
  static const TableDef kENTCOMB{
      .name = "ENTCOMB",
      .columns =
          {
              {"ENT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENT_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"ENT_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"ENT_DOCUMENTO", "VARCHAR(10) NOT NULL"},
              {"ENT_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ENT_COMBUSTIVEL", "VARCHAR(1) NOT NULL"},
              {"ENT_TANQUE", "VARCHAR(2) NOT NULL"},
              {"ENT_DATA", "DATE"},
              {"ENT_QTDE", "VALOR"},
              {"ENT_DTNF", "DATE"},
              {"ENT_QTDECONTABIL", "VALOR"},
              {"ENT_CAIXA", "VARCHAR(3)"},
          },
      .primaryKey = {"ENT_EMPRESA", "ENT_FORNECEDOR", "ENT_TIPODOCTO", "ENT_DOCUMENTO", "ENT_PRODUTO",
                     "ENT_COMBUSTIVEL", "ENT_TANQUE"},
      .indices =
          {
              {.name = "ENTCOMBA", .columns = {"ENT_EMPRESA", "ENT_DATA"}},
              {.name = "ENTCOMBB", .columns = {"ENT_EMPRESA", "ENT_CAIXA", "ENT_DATA"}},
          },
  };

  // AUXETIQCLI: work list of address labels per user (user and running key).
  static const TableDef kAUXETIQCLI{
      .name = "AUXETIQCLI",
      .columns =
          {
              {"AUXETIQ_USUARIO", "VARCHAR(15) NOT NULL"},
              {"AUXETIQ_CHAVE", "INTEGER NOT NULL"},
              {"AUXETIQ_CODIGO", "VARCHAR(7)"},
              {"AUXETIQ_TIPO", "CHAR(1)"},
              {"AUXETIQ_QTDE", "VALOR"},
              {"AUXETIQ_OBSERVACAO", "VARCHAR(50)"},
              {"AUXETIQ_TIPOENDERECO", "VARCHAR(50)"},
              {"AUXETIQ_ENTENDERECO", "VARCHAR(50)"},
              {"AUXETIQ_ENTBAIRRO", "VARCHAR(40)"},
              {"AUXETIQ_ENTMUNICIPIO", "VARCHAR(30)"},
              {"AUXETIQ_ENTCEP", "VARCHAR(8)"},
              {"AUXETIQ_ENTESTADO", "VARCHAR(2)"},
              {"AUXETIQ_COMPLEEND", "VARCHAR(50)"},
          },
      .primaryKey = {"AUXETIQ_USUARIO", "AUXETIQ_CHAVE"},
  };

  // ETIQCLI: address labels queued for printing, one row per user, addressee code and kind.
  static const TableDef kETIQCLI{
      .name = "ETIQCLI",
      .columns =
          {
              {"ETQ_USUARIO", "VARCHAR(15) NOT NULL"},
              {"ETQ_CODIGO", "VARCHAR(6) NOT NULL"},
              {"ETQ_TIPO", "VARCHAR(1) NOT NULL"},
              {"ETQ_QTDE", "VALOR"},
              {"ETQ_OBSERVACAO", "VARCHAR(50)"},
              {"ETQ_TIPOENDERECO", "VARCHAR(50)"},
              {"ETQ_ENTENDERECO", "VARCHAR(50)"},
              {"ETQ_ENTBAIRRO", "VARCHAR(40)"},
              {"ETQ_ENTMUNICIPIO", "VARCHAR(30)"},
              {"ETQ_ENTCEP", "VARCHAR(8)"},
              {"ETQ_ENTESTADO", "VARCHAR(2)"},
              {"ETQ_COMPLEEND", "VARCHAR(50)"},
          },
      .primaryKey = {"ETQ_USUARIO", "ETQ_CODIGO", "ETQ_TIPO"},
  };

  // HISTORICOETIQUETA: record of printed address labels, keyed by company, user and running code.
  static const TableDef kHISTORICOETIQUETA{
      .name = "HISTORICOETIQUETA",
      .columns =
          {
              {"HIST_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"HIST_USUARIO", "VARCHAR(15) NOT NULL"},
              {"HIST_CODIGO", "INTEGER NOT NULL"},
              {"HIST_DATA", "DATE"},
              {"HIST_HORA", "HORA"},
              {"HIST_CODCLIENTE", "VARCHAR(6)"},
              {"HIST_NOME", "VARCHAR(50)"},
              {"HIST_ENDERECO", "VARCHAR(60)"},
              {"HIST_BAIRRO", "VARCHAR(40)"},
              {"HIST_CIDADE", "VARCHAR(30)"},
              {"HIST_ESTADO", "VARCHAR(2)"},
              {"HIST_CEP", "VARCHAR(8)"},
              {"HIST_OBS", "VARCHAR(50)"},
              {"HIST_TIPOENDERECO", "VARCHAR(50)"},
          },
      .primaryKey = {"HIST_EMPRESA", "HIST_USUARIO", "HIST_CODIGO"},
  };

  // COBRASIL: bank-collection settings of one agreement, keyed by agency, account and agreement number.
  static const TableDef kCOBRASIL{
      .name = "COBRASIL",
      .columns =
          {
              {"CB_NROAGENCIA", "VARCHAR(5) NOT NULL"},
              {"CB_NROCONTACORRENTE", "VARCHAR(9) NOT NULL"},
              {"CB_NROCONVENIO", "VARCHAR(20) NOT NULL"},
              {"CB_SEQREMESSA", "VARCHAR(7)"},
              {"CB_NROBANCO", "VARCHAR(6)"},
              {"CB_INDSACADOR", "VARCHAR(1)"},
              {"CB_CODRESPONSAB", "VARCHAR(6)"},
              {"CB_CARTEIRA", "VARCHAR(3)"},
              {"CB_COMANDO", "VARCHAR(2)"},
              {"CB_DATAVECTO", "VARCHAR(6)"},
              {"CB_ESPECIETIT", "VARCHAR(2)"},
              {"CB_ACEITE", "VARCHAR(1)"},
              {"CB_INSTCODIF", "VARCHAR(2)"},
              {"CB_VLRDESC", "VALOR"},
              {"CB_VLRIOF", "VALOR"},
              {"CB_QTDEUV", "VALOR"},
              {"CB_ESPECIEUV", "VARCHAR(1)"},
              {"CB_VLRABATIM", "VALOR"},
              {"CB_NRODIAPROT", "VALOR"},
              {"CB_JUROSMORA", "VALOR"},
              {"CB_MENSAGEM1", "VARCHAR(255)"},
              {"CB_MENSAGEM2", "VARCHAR(255)"},
              {"CB_TIPOBOLETO", "VARCHAR(4)"},
              {"CB_CEDENTE", "VARCHAR(7)"},
              {"CB_TIPOCONVENIO", "VARCHAR(15)"},
              {"CB_NROCLIENTE", "VARCHAR(9)"},
              {"CB_NRODVCLIENTE", "VARCHAR(1)"},
              {"CB_NOMECEDENTE", "VARCHAR(50)"},
              {"CB_PORCMULTA", "VALOR"},
              {"CB_NUMEROTITULO", "INTEGER"},
              {"CB_NUMERACAOCARGOBANCO", "VARCHAR(5)"},
              {"CB_TIPOINSTRUCAOBOLETO", "VARCHAR(1)"},
              {"CB_EMPRESA", "VARCHAR(2)"},
              {"CB_OCULTARCNPJBENEF", "VARCHAR(3)"},
              {"CB_IMPRIMECODCLIENTE", "VARCHAR(3)"},
              {"CB_VARIACAOCARTEIRA", "VARCHAR(3)"},
              {"CB_DIADESCONTO", "INTEGER"},
              {"CB_DIAABATIMENTO", "INTEGER"},
              {"CB_TIPODIASPROTESTO", "VARCHAR(10)"},
              {"CB_NRODIASJUROSMORA", "INTEGER"},
          },
      .primaryKey = {"CB_NROAGENCIA", "CB_NROCONTACORRENTE", "CB_NROCONVENIO"},
      .indices =
          {
              {.name = "COBRASILA", .columns = {"CB_TIPOBOLETO"}},
          },
  };

  // SCCFINA: daily financial balance per company and date.
  static const TableDef kSCCFINA{
      .name = "SCCFINA",
      .columns =
          {
              {"SCC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SCC_DATA", "DATE NOT NULL"},
              {"SCC_SALDOANTERIOR", "VALOR"},
              {"SCC_CREDITO", "VALOR"},
              {"SCC_DEBITO", "VALOR"},
              {"SCC_SALDOATUAL", "VALOR"},
          },
      .primaryKey = {"SCC_EMPRESA", "SCC_DATA"},
  };

  // CONCNB: print settings of a bank-collection document.
  static const TableDef kCONCNB{
      .name = "CONCNB",
      .columns =
          {
              {"CNS_CED", "VARCHAR(30)"},
              {"CNS_NNRO", "VARCHAR(11)"},
              {"CNS_ESPDOC", "VARCHAR(2)"},
              {"CNS_AGE", "VARCHAR(4)"},
              {"CNS_MOD", "VARCHAR(2)"},
              {"CNS_CTACOR", "VARCHAR(9)"},
              {"CNS_CODCAR", "VARCHAR(2)"},
              {"CNS_CODMOE", "VARCHAR(1)"},
              {"CNS_DESMOE", "VARCHAR(6)"},
              {"CNS_ACEITE", "VARCHAR(1)"},
              {"CNS_LIN1", "VARCHAR(50)"},
              {"CNS_LIN2", "VARCHAR(50)"},
              {"CNS_LIN3", "VARCHAR(50)"},
              {"CNS_LIN4", "VARCHAR(50)"},
          },
  };

  // COBRADES: bank-collection settings of a second bank's layout, keyed by agency.
  static const TableDef kCOBRADES{
      .name = "COBRADES",
      .columns =
          {
              {"CB_AGENCIA", "VARCHAR(5) NOT NULL"},
              {"CB_DIGAGENCIA", "VARCHAR(1)"},
              {"CB_RAZAOCC", "VARCHAR(5)"},
              {"CB_CCORRENTE", "VARCHAR(7)"},
              {"CB_DIGCC", "VARCHAR(1)"},
              {"CB_CARTEIRA", "VARCHAR(2)"},
              {"CB_BCODEBITO", "VARCHAR(3)"},
              {"CB_NOSSONUMERO", "VARCHAR(11)"},
              {"CB_DIGNN", "VARCHAR(1)"},
              {"CB_CODCOB", "VARCHAR(56)"},
              {"CB_IDENTOCORRENCIA", "VARCHAR(40)"},
              {"CB_ENCCOBR", "VARCHAR(3)"},
              {"CB_AGENDEPO", "VARCHAR(5)"},
              {"CB_ESPTITULO", "VARCHAR(25)"},
              {"CB_IDENTIFICACAO", "VARCHAR(15)"},
              {"CB_INSTRUCAO", "VARCHAR(45)"},
              {"CB_APOS", "VALOR"},
              {"CB_ATRASODIA", "VALOR"},
              {"CB_CONCESSAO", "DATE"},
              {"CB_DESCONTO", "VALOR"},
              {"CB_ABATIMENTO", "VALOR"},
              {"CB_DOCUMENTO", "VARCHAR(10)"},
              {"CB_BONIFICACAO", "VALOR"},
              {"CB_IOF", "VALOR"},
              {"CB_SEQARQUIVO", "VALOR"},
              {"CB_CODEMP", "VARCHAR(20)"},
              {"CB_ULTIMOARQUIVO", "VARCHAR(20)"},
              {"CB_ULTIMAREMESSA", "DATE"},
          },
      .primaryKey = {"CB_AGENCIA"},
  };

  // Check the keys before changing a table. ORCAMENTOI is keyed by quote and product, so a product
  // fits once per quote, and PARCTEMP takes one instalment per order and date. ENTCOMB includes
  // the tank, so a delivery split over tanks 01 and 02 becomes two rows. AUXETIQCLI uses a running
  // key and can repeat an addressee for a user, while ETIQCLI holds one row per user, code and
  // kind. COBRASIL and COBRADES share the prefix CB_ and even a column CB_CARTEIRA, with widths 3
  // and 2, so a query over both must qualify its column names.
  static const std::vector<const TableDef*> tables{
      &kCHEQUES,    &kATENDIMG, &kORDSERVG,          &kORCAMENTO, &kORCAMENTOI, &kPARCTEMP, &kENTCOMB,
      &kAUXETIQCLI, &kETIQCLI,  &kHISTORICOETIQUETA, &kCOBRASIL,  &kSCCFINA,    &kCONCNB,   &kCOBRADES,
  };
  // The pointers in the returned list keep the order written above, and a loop over it meets
  // ORCAMENTO before ORCAMENTOI. Callers may hold on to the reference while the program runs,
  // since list and definitions are static, but must not use it after static objects are destroyed
  // at exit. Of the two ATENDIMG indices, ATENDIMGA serves searches that give ATNDG_SEQUENCIAP
  // without ATNDG_SEQUENCIAL; in ATENDIMGB the latter comes first, so such a search could use just
  // the company, order and product part of it.
  return tables;
}

}  // namespace vd::schema
