// Daily stock movement, payables, purchase entries and quotations.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes nine tables as static data: columns in order with Firebird types, primary keys,
// secondary indices and, for ENTRAC and ENTRAP, repair steps for older databases. Nothing here
// touches a database; the definitions are built on the first call and handed out as pointers
// through operacoes1Tables. The widening repairs read their target width from these columns, so a
// stored VARCHAR(10) ENTC_REPRESE becomes VARCHAR(15), while a wider one stays. AfterColumn
// positions count from zero (ENTC_REPRESE is 22, ENTC_RATEIAFRETEEMITENTE 38), so a column
// inserted ahead of them shifts both. VALOR, BOLEANO and HORA are not built-in types and must
// exist as domains first.
const std::vector<const TableDef*>& stockPayablesPurchaseTables() {
  // MOVPRO: daily stock movement of a product, per company, product and date.
  static const TableDef kMOVPRO{
      .name = "MOVPRO",
      .columns =
          {
              {"MPRO_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"MPRO_CODIGO", "VARCHAR(7) NOT NULL"},
              {"MPRO_DATA", "DATE NOT NULL"},
              {"MPRO_ESTANTERIOR", "VALOR"},
              {"MPRO_ENTRADA", "VALOR"},
              {"MPRO_SAIDA", "VALOR"},
              {"MPRO_ESTATUAL", "VALOR"},
              {"MPRO_ESTANTERIORNF", "VALOR"},
              {"MPRO_ENTRADANF", "VALOR"},
              {"MPRO_SAIDANF", "VALOR"},
              {"MPRO_ESTATUALNF", "VALOR"},
              {"MPRO_ESTANTERIORCOMPRA", "VALOR"},
              {"MPRO_COMPRADO", "VALOR"},
              {"MPRO_COMPRADOENTRADA", "VALOR"},
              {"MPRO_ESTATUALCOMPRA", "VALOR"},
          },
      .primaryKey = {"MPRO_EMPRESA", "MPRO_CODIGO", "MPRO_DATA"},
      .indices =
          {
              {.name = "MOVPROA", .columns = {"MPRO_EMPRESA", "MPRO_CODIGO", "MPRO_DATA"}},
              {.name = "MOVPROB", .columns = {"MPRO_EMPRESA", "MPRO_DATA", "MPRO_CODIGO"}},
          },
  };

  // PAGAR: accounts payable, keyed by company, supplier, document type and number, due date and duplicate number.
  static const TableDef kPAGAR{
      .name = "PAGAR",
      .columns =
          {
              {"PAG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PAG_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"PAG_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"PAG_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"PAG_DATAVECTO", "DATE NOT NULL"},
              {"PAG_NUMERODUPLI", "VARCHAR(10) NOT NULL"},
              {"PAG_DATAENTRADA", "DATE"},
              {"PAG_VALOR", "VALOR"},
              {"PAG_COBRANCA", "VARCHAR(15)"},
              {"PAG_BAIXASN", "VARCHAR(1)"},
              {"PAG_VALORBAIXADO", "VALOR"},
              {"PAG_CONTA", "VARCHAR(12)"},
              {"PAG_DATABAIXA", "DATE"},
              {"PAG_OBS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"PAG_CENTROCUSTO", "VARCHAR(12)"},
              {"PAG_REALIZADO", "BOLEANO"},
              {"PAG_TONELADAS", "VALOR"},
              {"PAG_VLRUNITFRETE", "VALOR"},
              {"PAG_PLACA", "VARCHAR(8)"},
              {"PAG_PROCESSA", "BOLEANO"},
              {"PAG_FLAG", "VARCHAR(1)"},
              {"PAG_NUMLANCTO", "INTEGER"},
              {"PAG_BANCOGNRE", "VARCHAR(3)"},
              {"PAG_AGENCIAGNRE", "VARCHAR(4)"},
              {"PAG_NUMEROGNRE", "VARCHAR(20)"},
              {"PAG_UFSUBSTITUTO", "VARCHAR(2)"},
              {"PAG_UFFAVORECIDA", "VARCHAR(2)"},
          },
      .primaryKey = {"PAG_EMPRESA", "PAG_FORNECEDOR", "PAG_TIPODOCTO", "PAG_NUMERODOCTO", "PAG_DATAVECTO",
                     "PAG_NUMERODUPLI"},
      .indices =
          {
              {.name = "PAGARA",
               .columns = {"PAG_EMPRESA", "PAG_DATAENTRADA", "PAG_FORNECEDOR", "PAG_TIPODOCTO", "PAG_NUMERODOCTO"}},
              {.name = "PAGARB", .columns = {"PAG_EMPRESA", "PAG_FORNECEDOR", "PAG_DATAENTRADA"}},
              {.name = "PAGARC",
               .columns = {"PAG_EMPRESA", "PAG_DATAVECTO", "PAG_FORNECEDOR", "PAG_TIPODOCTO", "PAG_NUMERODOCTO"}},
              {.name = "PAGARD",
               .columns = {"PAG_EMPRESA", "PAG_DATABAIXA", "PAG_FORNECEDOR", "PAG_TIPODOCTO", "PAG_NUMERODOCTO"}},
              {.name = "PAGARE", .columns = {"PAG_EMPRESA", "PAG_CONTA", "PAG_DATABAIXA"}},
              {.name = "PAGARF", .columns = {"PAG_EMPRESA", "PAG_FORNECEDOR", "PAG_DATAVECTO"}},
              {.name = "PAGARG",
               .columns = {"PAG_EMPRESA", "PAG_CONTA", "PAG_DATAENTRADA", "PAG_FORNECEDOR", "PAG_TIPODOCTO",
                           "PAG_NUMERODOCTO"}},
              {.name = "PAGARH",
               .columns = {"PAG_EMPRESA", "PAG_CONTA", "PAG_DATAVECTO", "PAG_FORNECEDOR", "PAG_TIPODOCTO",
                           "PAG_NUMERODOCTO"}},
              {.name = "PAGARI",
               .columns = {"PAG_EMPRESA", "PAG_CONTA", "PAG_DATABAIXA", "PAG_FORNECEDOR", "PAG_TIPODOCTO",
                           "PAG_NUMERODOCTO"}},
              {.name = "PAGARJ", .columns = {"PAG_EMPRESA", "PAG_FORNECEDOR", "PAG_NUMERODUPLI"}},
              {.name = "PAGARK", .columns = {"PAG_EMPRESA", "PAG_FORNECEDOR", "PAG_NUMERODOCTO"}},
          },
  };

  // ATENDIM: fulfilment records of sales-order items, keyed by company, order, product, item sequence, date and a
  // running number.
  static const TableDef kATENDIM{
      .name = "ATENDIM",
      .columns =
          {
              {"ATEND_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ATEND_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"ATEND_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ATEND_SEQUENCIA", "VALOR NOT NULL"},
              {"ATEND_DATA", "DATE NOT NULL"},
              {"ATEND_SEQUENCIAL", "VALOR NOT NULL"},
              {"ATEND_CODIGOBARRA", "VARCHAR(13)"},
              {"ATEND_QTDE", "VALOR"},
              {"ATEND_OPERACAO", "VARCHAR(1)"},
              {"ATEND_NOTAFISCAL", "VARCHAR(10)"},
              {"ATEND_TIPO", "VARCHAR(1)"},
              {"ATEND_PESAGEM", "INTEGER"},
              {"ATEND_CFOP", "VARCHAR(4)"},
              {"ATEND_LOCALIZACAO", "VARCHAR(5)"},
              {"ATEND_HORA", "HORA"},
              {"ATEND_TIPONF", "VARCHAR(2)"},
              {"ATEND_OBSERVACAO", "VARCHAR(255)"},
              {"ATEND_LOTE", "VARCHAR(20)"},
          },
      .primaryKey = {"ATEND_EMPRESA", "ATEND_PEDIDO", "ATEND_PRODUTO", "ATEND_SEQUENCIA", "ATEND_DATA",
                     "ATEND_SEQUENCIAL"},
      .indices =
          {
              {.name = "ATENDIMA", .columns = {"ATEND_EMPRESA", "ATEND_PEDIDO", "ATEND_DATA"}},
              {.name = "ATENDIMB", .columns = {"ATEND_EMPRESA", "ATEND_DATA"}},
              {.name = "ATENDIMC", .columns = {"ATEND_EMPRESA", "ATEND_PRODUTO", "ATEND_SEQUENCIA", "ATEND_DATA"}},
              {.name = "ATENDIMD",
               .columns = {"ATEND_EMPRESA", "ATEND_PEDIDO", "ATEND_CODIGOBARRA", "ATEND_SEQUENCIA"}},
              {.name = "ATENDIME", .columns = {"ATEND_EMPRESA", "ATEND_PRODUTO", "ATEND_CODIGOBARRA"}},
              {.name = "ATENDIMF",
               .columns = {"ATEND_EMPRESA", "ATEND_PEDIDO", "ATEND_PRODUTO", "ATEND_SEQUENCIA", "ATEND_DATA",
                           "ATEND_HORA"}},
              {.name = "ATENDIMGG", .columns = {"ATEND_EMPRESA", "ATEND_NOTAFISCAL", "ATEND_TIPONF"}},
          },
  };

  // ENTRAC: purchase entry header (a supplier's invoice received), keyed by company, supplier, document type and
  // number.
  static const TableDef kENTRAC{
      .name = "ENTRAC",
      .columns =
          {
              {"ENTC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENTC_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"ENTC_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"ENTC_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"ENTC_NUMEROPEDIDO", "VARCHAR(6)"},
              {"ENTC_DATACOMPRA", "DATE"},
              {"ENTC_DATAENTRADA", "DATE"},
              {"ENTC_VLRFRETE", "VALOR"},
              {"ENTC_VLRNOTA", "VALOR"},
              {"ENTC_DESCONTO", "VALOR"},
              {"ENTC_OUTROS", "VALOR"},
              {"ENTC_OBSERVA", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"ENTC_NEGOCIA", "VARCHAR(20)"},
              {"ENTC_PROCESSA", "BOLEANO"},
              {"ENTC_ICMSSUB", "VALOR"},
              {"ENTC_CODANTECIPACAOSUBS", "INTEGER"},
              {"ENTC_SERIE", "VARCHAR(3)"},
              {"ENTC_NATUREZAOPERACAO", "VARCHAR(4)"},
              {"ENTC_BASEICMSSUB", "VALOR"},
              {"ENTC_MODELONF", "VARCHAR(2)"},
              {"ENTC_FRETEPORCONTA", "VARCHAR(1)"},
              {"ENTC_SUBSERIE", "VARCHAR(2)"},
              {"ENTC_REPRESE", "VARCHAR(15)"},
              {"ENTC_CHAVENFE", "VARCHAR(50)"},
              {"ENTC_TOTALPRODST", "VALOR"},
              {"ENTC_VLRICMSST", "VALOR"},
              {"ENTC_VLRTOTALNOTA", "VALOR"},
              {"ENTC_VLRSEGURO", "VALOR"},
              {"ENTC_VLRBCICMS", "VALOR"},
              {"ENTC_VLRICMS", "VALOR"},
              {"ENTC_VLRBCPIS", "VALOR"},
              {"ENTC_VLRTOTPIS", "VALOR"},
              {"ENTC_VLRBCCOFINS", "VALOR"},
              {"ENTC_VLRTOTCOFINS", "VALOR"},
              {"ENTC_VLRTOTPISRETIDO", "VALOR"},
              {"ENTC_VLRTOTCOFINSRETIDO", "VALOR"},
              {"ENTC_VLRISS", "VALOR"},
              {"ENTC_VLRIPI", "VALOR"},
              {"ENTC_RATEIAFRETEEMITENTE", "VARCHAR(5)"},
              {"ENTC_IDTIPOES", "INTEGER"},
              {"ENTC_TRANSPORTADORA", "VARCHAR(4)"},
              {"ENTC_PLACATRANSP", "VARCHAR(7)"},
              {"ENTC_UFPLACATRANSP", "VARCHAR(2)"},
              {"ENTC_DEVOLUCAOCLIENTE", "BOLEANO"},
              {"ENTC_IDCTEFATURA", "INTEGER"},
              {"ENTC_IDCTEENTRADA", "INTEGER"},
              {"ENTC_EMPRESAPEDIDOVENDA", "VARCHAR(2)"},
              {"ENTC_NUMEROPEDIDOVENDA", "VARCHAR(6)"},
          },
      .primaryKey = {"ENTC_EMPRESA", "ENTC_FORNECEDOR", "ENTC_TIPODOCTO", "ENTC_NUMERODOCTO"},
      .indices =
          {
              {.name = "ENTRACA", .columns = {"ENTC_EMPRESA", "ENTC_DATAENTRADA", "ENTC_FORNECEDOR"}},
              {.name = "ENTRACB", .columns = {"ENTC_EMPRESA", "ENTC_FORNECEDOR", "ENTC_DATAENTRADA", "ENTC_TIPODOCTO"}},
              {.name = "ENTRACC", .columns = {"ENTC_EMPRESA", "ENTC_CHAVENFE"}},
              {.name = "ENTRACD",
               .columns = {"ENTC_EMPRESA", "ENTC_FORNECEDOR", "ENTC_TIPODOCTO", "ENTC_NUMERODOCTO", "ENTC_CHAVENFE"}},
          },
      .repairs =
          {
              {.name = "ENTRAC ENTC_REPRESE width",
               .place = RepairPlace::AfterColumn,
               .position = 22,
               .run = &widenEntracReprese,
               .onlyWhenTableExisted = true},
              {.name = "ENTRAC ENTC_RATEIAFRETEEMITENTE width",
               .place = RepairPlace::AfterColumn,
               .position = 38,
               .run = &widenEntracRateio,
               .onlyWhenTableExisted = true},
          },
  };

  // ENTRAP: purchase entry items, keyed by the entry's key, product and sequence.
  static const TableDef kENTRAP{
      .name = "ENTRAP",
      .columns =
          {
              {"ENTP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENTP_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"ENTP_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"ENTP_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"ENTP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ENTP_SEQUENCIA", "INTEGER NOT NULL"},
              {"ENTP_CODIGOBARRA", "VARCHAR(13)"},
              {"ENTP_QUANTIDADE", "VALOR"},
              {"ENTP_VLRUNITARIO", "VALOR"},
              {"ENTP_IPI", "VALOR"},
              {"ENTP_ICMSDIF", "VALOR"},
              {"ENTP_VLRTOTAL", "VALOR"},
              {"ENTP_DESCRICAO", "VARCHAR(50)"},
              {"ENTP_DATACOMPRA", "DATE"},
              {"ENTP_COMBUSTIVEL", "VARCHAR(2)"},
              {"ENTP_TANQUE", "VARCHAR(2)"},
              {"ENTP_DESCONTO", "VALOR"},
              {"ENTP_VLRCONF", "VALOR"},
              {"ENTP_PESAGEM", "INTEGER"},
              {"ENTP_GRADE", "VARCHAR(3)"},
              {"ENTP_LOTE", "VARCHAR(20)"},
              {"ENTP_UNENTRADA", "VARCHAR(1)"},
              {"ENTP_SNGPC", "VARCHAR(6)"},
              {"ENTP_CFOP", "VARCHAR(4)"},
              {"ENTP_SITTRIB", "VARCHAR(4)"},
              {"ENTP_IVAST", "VALOR"},
              {"ENTP_ALIQUOTAICMSSUBST", "VALOR"},
              {"ENTP_TIPOIVAST", "VARCHAR(1)"},
              {"ENTP_UNCONVERSAOIVA", "VALOR"},
              {"ENTP_REDBASECALCULO", "VALOR"},
              {"ENTP_LOCALIZACAO", "VARCHAR(5)"},
              {"ENTP_RATEIOST", "VALOR"},
              {"ENTP_UNIDADECONVERSAO", "VARCHAR(5)"},
              {"ENTP_QTDECONVERSAO", "VALOR"},
              {"ENTP_PEDIDOCOMPRA", "VARCHAR(6)"},
              {"ENTP_VLRBCICMS", "VALOR"},
              {"ENTP_VLRICMS", "VALOR"},
              {"ENTP_VLRBCICMSST", "VALOR"},
              {"ENTP_VLRBCIPI", "VALOR"},
              {"ENTP_VLRIPI", "VALOR"},
              {"ENTP_STPIS", "VARCHAR(2)"},
              {"ENTP_VLRBCPIS", "VALOR"},
              {"ENTP_ALIQUOTAPIS", "VALOR"},
              {"ENTP_VLRPIS", "VALOR"},
              {"ENTP_VLRPISRETIDO", "VALOR"},
              {"ENTP_STCOFINS", "VARCHAR(2)"},
              {"ENTP_VLRBCCOFINS", "VALOR"},
              {"ENTP_ALIQUOTACOFINS", "VALOR"},
              {"ENTP_VLRCOFINS", "VALOR"},
              {"ENTP_VLRCOFINSRETIDO", "VALOR"},
              {"ENTP_VLRISS", "VALOR"},
              {"ENTP_CODSERVICO", "VARCHAR(4)"},
              {"ENTP_VLRFRETE", "VALOR"},
              {"ENTP_VLRSEGURO", "VALOR"},
              {"ENTP_VLRDESPESASACES", "VALOR"},
              {"ENTP_IDTIPOES", "INTEGER"},
              {"ENTP_LOTEINTERNO", "VARCHAR(20)"},
              {"ENTP_VALIDADE", "DATE"},
              {"ENTP_QTDECONTABIL", "VALOR"},
              {"ENTP_NFCLIENTE", "VARCHAR(6)"},
          },
      .primaryKey = {"ENTP_EMPRESA", "ENTP_FORNECEDOR", "ENTP_TIPODOCTO", "ENTP_NUMERODOCTO", "ENTP_PRODUTO",
                     "ENTP_SEQUENCIA"},
      .indices =
          {
              {.name = "ENTRAPA", .columns = {"ENTP_EMPRESA", "ENTP_FORNECEDOR", "ENTP_PRODUTO", "ENTP_SEQUENCIA"}},
              {.name = "ENTRAPB", .columns = {"ENTP_EMPRESA", "ENTP_PRODUTO", "ENTP_FORNECEDOR"}},
              {.name = "ENTRAPC", .columns = {"ENTP_EMPRESA", "ENTP_PRODUTO", "ENTP_DATACOMPRA"}},
              {.name = "ENTRAPD",
               .columns = {"ENTP_EMPRESA", "ENTP_FORNECEDOR", "ENTP_TIPODOCTO", "ENTP_NUMERODOCTO", "ENTP_CODIGOBARRA",
                           "ENTP_SEQUENCIA"}},
              {.name = "ENTRAPE", .columns = {"ENTP_EMPRESA", "ENTP_PRODUTO", "ENTP_CODIGOBARRA"}},
              {.name = "ENTRAPF",
               .columns = {"ENTP_EMPRESA", "ENTP_FORNECEDOR", "ENTP_TIPODOCTO", "ENTP_NUMERODOCTO", "ENTP_SEQUENCIA"}},
              {.name = "ENTRAPG", .columns = {"ENTP_PRODUTO"}},
          },
      .repairs =
          {
              {.name = "ENTRAP ENTP_SITTRIB width",
               .place = RepairPlace::AfterIndices,
               .run = &widenEntrapSitTrib,
               .onlyWhenTableExisted = true},
              {.name = "ENTRAP converted quantity",
               .place = RepairPlace::AfterIndices,
               .run = &fillEntrapConvertedQuantity},
          },
  };

  // COTACAO: products of a purchase quotation, keyed by quotation, product and store.
  static const TableDef kCOTACAO{
      .name = "COTACAO",
      .columns =
          {
              {"COTAA_COTACAO", "VARCHAR(15) NOT NULL"},
              {"COTAA_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COTAA_LOJA", "VARCHAR(1) NOT NULL"},
              {"COTAA_QTDE", "VALOR"},
              {"COTAA_DATA", "DATE"},
              {"COTAA_DESCRICAO", "VARCHAR(50)"},
          },
      .primaryKey = {"COTAA_COTACAO", "COTAA_PRODUTO", "COTAA_LOJA"},
      .indices =
          {
              {.name = "COTACAOA", .columns = {"COTAA_COTACAO", "COTAA_DESCRICAO"}},
          },
  };

  // COTACAOC: suppliers' prices in a purchase quotation, keyed by quotation, product and supplier.
  static const TableDef kCOTACAOC{
      .name = "COTACAOC",
      .columns =
          {
              {"COTACC_COTACAO", "VARCHAR(15) NOT NULL"},
              {"COTACC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COTACC_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"COTACC_QTDEEMBALAGEM", "VALOR"},
              {"COTACC_PRECO", "VALOR"},
              {"COTACC_ICMS", "VALOR"},
              {"COTACC_PEDIDO", "VARCHAR(6)"},
              {"COTACC_CHAVE", "VARCHAR(6)"},
              {"COTACC_QTDEPEDIDA", "VALOR"},
          },
      .primaryKey = {"COTACC_COTACAO", "COTACC_PRODUTO", "COTACC_FORNECEDOR"},
      .indices =
          {
              {.name = "COTACAOCA", .columns = {"COTACC_COTACAO", "COTACC_CHAVE"}},
              {.name = "COTACAOCB", .columns = {"COTACC_FORNECEDOR", "COTACC_COTACAO", "COTACC_PRODUTO"}},
              {.name = "COTACAOCC", .columns = {"COTACC_PEDIDO"}},
          },
  };

  // COTAFOR: a supplier's conditions for quotations, keyed by supplier.
  static const TableDef kCOTAFOR{
      .name = "COTAFOR",
      .columns =
          {
              {"COTAF_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"COTAF_TAXAFINAN", "VALOR"},
              {"COTAF_DESCONTO", "VALOR"},
              {"COTAF_PRAZO", "VALOR"},
              {"COTAF_FRETE", "VALOR"},
              {"COTAF_ICMS", "VALOR"},
          },
      .primaryKey = {"COTAF_FORNECEDOR"},
  };

  // COTACAOP: purchase orders of a quotation, keyed by quotation, date and product.
  static const TableDef kCOTACAOP{
      .name = "COTACAOP",
      .columns =
          {
              {"COTAP_COTACAO", "VARCHAR(15) NOT NULL"},
              {"COTAP_DATA", "DATE NOT NULL"},
              {"COTAP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"COTAP_PEDIDO", "VARCHAR(6)"},
              {"COTAP_FORNECEDOR", "VARCHAR(6)"},
              {"COTAP_QTDEPEDIDAL1", "VALOR"},
              {"COTAP_QTDEPEDIDAL2", "VALOR"},
              {"COTAP_QTDEPEDIDAL3", "VALOR"},
              {"COTAP_QTDEPEDIDAL4", "VALOR"},
              {"COTAP_VLRUNIT", "VALOR"},
              {"COTAP_QTDEEMBAL", "VALOR"},
              {"COTAP_VLREMBAL", "VALOR"},
              {"COTAP_VLRTOTAL", "VALOR"},
              {"COTAP_PORC", "VALOR"},
              {"COTAP_PRECOVENDA", "VALOR"},
              {"COTAP_VLRREAL", "VALOR"},
          },
      .primaryKey = {"COTAP_COTACAO", "COTAP_DATA", "COTAP_PRODUTO"},
      .indices =
          {
              {.name = "COTACAOPA", .columns = {"COTAP_COTACAO", "COTAP_PEDIDO"}},
              {.name = "COTACAOPB", .columns = {"COTAP_PEDIDO"}},
              {.name = "COTACAOPC", .columns = {"COTAP_FORNECEDOR", "COTAP_DATA", "COTAP_COTACAO"}},
          },
  };

  // A definition reaches the builder only through this list, so a new table must be added here as
  // well as declared above. The order is kept by concat and becomes the order within the first
  // operations builder, with the ENTRAC header ahead of its ENTRAP items. Storing plain pointers
  // works because each definition is a function-local static that lives until the program ends; an
  // automatic variable would leave a dangling pointer after the return. The list owns nothing, and
  // nobody may delete through it.
  static const std::vector<const TableDef*> tables{
      &kMOVPRO, &kPAGAR, &kATENDIM, &kENTRAC, &kENTRAP, &kCOTACAO, &kCOTACAOC, &kCOTAFOR, &kCOTACAOP,
  };
  // The reference stays valid after the call, and later calls return the same vector without
  // building it again. When operacoes1Tables joins this group with others it copies the pointers,
  // not the definitions, so both lists lead to the same TableDef objects.
  return tables;
}

}  // namespace vd::schema
