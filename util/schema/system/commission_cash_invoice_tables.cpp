// Commission entries, the cash book and the invoice tables.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Defines ten tables as static data and returns them as one shared list, built on the first call.
// The definitions of NFISCAL and NFITENS also carry repairs, which pair a function address with
// the point at which it is due: before the table's block, after a given column or after the
// indices. The functions are stored and not called here, so their effect depends on the code that
// walks the list. The invoice tables form two families, NFISCAL with NFITENS and NFVENCS, and
// NFISCALT with NFITENST and NFVENCST, linked by key values and not by declared foreign keys.
const std::vector<const TableDef*>& commissionCashInvoiceTables() {
  // CONTAS: commission entries of the sales representatives.
  // CONTASD has one definition for new and upgraded databases alike, so that a second run changes nothing.
  static const TableDef kCONTAS{
      .name = "CONTAS",
      .columns =
          {
              {"CON_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CON_REPRESENTANTES", "VARCHAR(4) NOT NULL"},
              {"CON_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"CON_DATAVECTO", "DATE NOT NULL"},
              {"CON_DOCTO", "VARCHAR(10) NOT NULL"},
              {"CON_PRODUTO", "VARCHAR(7)"},
              {"CON_VALORVENCIDO", "VALOR"},
              {"CON_PORCCOMISSAO", "VALOR"},
              {"CON_VALORCOMISSAO", "VALOR"},
              {"CON_OBSERVACAO", "VARCHAR(30)"},
              {"CON_PAGO", "VARCHAR(1)"},
              {"CON_DATAPAGTO", "DATE"},
              {"CON_VLRPAGO", "VALOR"},
              {"CON_DATADOCTO", "DATE"},
              {"CON_CLIENTE", "VARCHAR(6)"},
              {"CON_LIBERADO", "VARCHAR(1)"},
          },
      .primaryKey = {"CON_EMPRESA", "CON_REPRESENTANTES", "CON_PEDIDO", "CON_DATAVECTO", "CON_DOCTO"},
      .indices =
          {
              {.name = "CONTASA", .columns = {"CON_EMPRESA", "CON_REPRESENTANTES", "CON_PAGO"}},
              {.name = "CONTASB", .columns = {"CON_EMPRESA", "CON_REPRESENTANTES", "CON_DATAVECTO"}},
              {.name = "CONTASC", .columns = {"CON_EMPRESA", "CON_REPRESENTANTES", "CON_DATAPAGTO"}},
              {.name = "CONTASD", .columns = {"CON_EMPRESA", "CON_PEDIDO", "CON_DATAVECTO"}},
              {.name = "CONTASE", .columns = {"CON_EMPRESA", "CON_DATAVECTO", "CON_REPRESENTANTES"}},
              {.name = "CONTASF", .columns = {"CON_EMPRESA", "CON_LIBERADO", "CON_DATAVECTO"}},
              {.name = "CONTASG", .columns = {"CON_EMPRESA", "CON_DATADOCTO"}},
              {.name = "CONTASH", .columns = {"CON_EMPRESA", "CON_CLIENTE", "CON_DATAVECTO"}},
          },
  };

  // CAIXA: daily cash summary of a company.
  static const TableDef kCAIXA{
      .name = "CAIXA",
      .columns =
          {
              {"CAI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CAI_DATA", "DATE NOT NULL"},
              {"CAI_SALDOANTERIOR", "VALOR"},
              {"CAI_VLRPEDIDOSDIA", "VALOR"},
              {"CAI_VLRVISTA", "VALOR"},
              {"CAI_VLRPRAZO", "VALOR"},
              {"CAI_RECBTOCONTAS", "VALOR"},
              {"CAI_PAGTOS", "VALOR"},
              {"CAI_REFORCO", "VALOR"},
              {"CAI_SANGRIA", "VALOR"},
              {"CAI_SALDOATUAL", "VALOR"},
          },
      .primaryKey = {"CAI_EMPRESA", "CAI_DATA"},
  };

  // CAIXALA: cash book.
  static const TableDef kCAIXALA{
      .name = "CAIXALA",
      .columns =
          {
              {"CXLA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CXLA_CAIXA", "VARCHAR(3) NOT NULL"},
              {"CXLA_DATA", "DATE NOT NULL"},
              {"CXLA_ORDEM", "VALOR NOT NULL"},
              {"CXLA_TIPO", "VARCHAR(1)"},
              {"CXLA_DESCRICAO", "VARCHAR(100)"},
              {"CXLA_VALOR", "VALOR"},
              {"CXLA_FUNCIONARIO", "VARCHAR(4)"},
              {"CXLA_FECHADO", "BOLEANO"},
              {"CXLA_HORAABRE", "HORA"},
              {"CXLA_HORAFECHA", "HORA"},
              {"CXLA_CONTA", "VARCHAR(12)"},
              {"CXLA_BALANCETE", "BOLEANO"},
              {"CXLA_DOCTO", "VARCHAR(15)"},
              {"CXLA_CENTROCUSTO", "VARCHAR(12)"},
              {"CXLA_PROCESSA", "BOLEANO"},
              {"CXLA_USUARIOBAIXA", "VARCHAR(15)"},
              {"CXLA_FORNECEDOR", "VARCHAR(6)"},
              {"CXLA_NUMLANCTO", "INTEGER"},
              {"CXLA_COBRANCA", "VARCHAR(15)"},
              {"CXLA_TIPOLACTO", "VARCHAR(2)"},
              {"CXLA_PEDIDO", "VARCHAR(6)"},
              {"CXLA_TIPOOPERACAO", "VARCHAR(2)"},
              {"CXLA_FUNCIONARIO2", "VARCHAR(4)"},
              {"CXLA_ESTOQUEPROCESSADO", "BOLEANO"},
              {"CXLA_CAIXARECEBIMENTO", "BOLEANO"},
          },
      .primaryKey = {"CXLA_EMPRESA", "CXLA_CAIXA", "CXLA_DATA", "CXLA_ORDEM"},
      .indices =
          {
              {.name = "CAIXALAA", .columns = {"CXLA_EMPRESA", "CXLA_DATA", "CXLA_CAIXA", "CXLA_ORDEM"}},
              {.name = "CAIXALAB", .columns = {"CXLA_EMPRESA", "CXLA_CONTA", "CXLA_DATA", "CXLA_ORDEM"}},
              {.name = "CAIXALAC", .columns = {"CXLA_EMPRESA", "CXLA_CAIXA", "CXLA_DATA", "CXLA_COBRANCA"}},
              {.name = "CAIXALAD", .columns = {"CXLA_EMPRESA", "CXLA_FORNECEDOR", "CXLA_NUMLANCTO"}},
          },
      .redeclarePosition = 5,
  };

  // CAIXAPE: cash balance of each cash register and day.
  static const TableDef kCAIXAPE{
      .name = "CAIXAPE",
      .columns =
          {
              {"CXPE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CXPE_CAIXA", "VARCHAR(3) NOT NULL"},
              {"CXPE_DATA", "DATE NOT NULL"},
              {"CXPE_SALDOANTERIOR", "VALOR"},
              {"CXPE_VISTA", "VALOR"},
              {"CXPE_CONTAS", "VALOR"},
              {"CXPE_ENTRADAS", "VALOR"},
              {"CXPE_SAIDAS", "VALOR"},
              {"CXPE_SALDOATUAL", "VALOR"},
              {"CXPE_PRAZO", "VALOR"},
          },
      .primaryKey = {"CXPE_EMPRESA", "CXPE_CAIXA", "CXPE_DATA"},
      .indices =
          {
              {.name = "CAIXAPEA", .columns = {"CXPE_EMPRESA", "CXPE_CAIXA", "CXPE_DATA"}},
              {.name = "CAIXAPEB", .columns = {"CXPE_EMPRESA", "CXPE_DATA", "CXPE_CAIXA"}},
          },
  };

  // NFISCAL: invoice header, keyed by company, number and type.
  // NF_CLIENTEFORNECEDOR is created with the table too: new and upgraded databases have the same columns.
  static const TableDef kNFISCAL{
      .name = "NFISCAL",
      .columns =
          {
              {"NF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NF_NUMERO", "VARCHAR(6) NOT NULL"},
              {"NF_TIPO", "VARCHAR(2) NOT NULL"},
              {"NF_EMISSAO", "DATE"},
              {"NF_NATUREZA", "VARCHAR(4)"},
              {"NF_PEDIDO", "VARCHAR(6)"},
              {"NF_CLIENTE", "VARCHAR(6)"},
              {"NF_FATURA", "BOLEANO"},
              {"NF_VALORSEGURO", "VALOR"},
              {"NF_OUTRAS", "VALOR"},
              {"NF_TRANSPORTADORA", "VARCHAR(4)"},
              {"NF_PLACA", "VARCHAR(8)"},
              {"NF_ESTADO", "VARCHAR(2)"},
              {"NF_QTDE", "VALOR"},
              {"NF_ESPECIE", "VARCHAR(10)"},
              {"NF_MARCA", "VARCHAR(15)"},
              {"NF_PESOBRUTO", "VALOR"},
              {"NF_PESOLIQUIDO", "VALOR"},
              {"NF_HORAEMISSAO", "HORA"},
              {"NF_ADICIONAIS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"NF_VALOR", "VALOR"},
              {"NF_VLRICMS", "VALOR"},
              {"NF_OPERACAO", "BOLEANO"},
              {"NF_CLIRAZAO", "VARCHAR(50)"},
              {"NF_CLIENDERECO", "VARCHAR(50)"},
              {"NF_CLIBAIRRO", "VARCHAR(40)"},
              {"NF_CLICEP", "VARCHAR(8)"},
              {"NF_CLICIDADE", "VARCHAR(30)"},
              {"NF_CLIUF", "VARCHAR(2)"},
              {"NF_CLIIE", "VARCHAR(20)"},
              {"NF_CLICGC", "VARCHAR(14)"},
              {"NF_CLITELEFONE", "VARCHAR(14)"},
              {"NF_PORDESCONTO", "VALOR"},
              {"NF_VLRDESCONTO", "VALOR"},
              {"NF_TIPOFRETE", "VARCHAR(1)"},
              {"NF_PORFRETE", "VALOR"},
              {"NF_VLRFRETE", "VALOR"},
              {"NF_NFEMITIDA", "VARCHAR(6)"},
              {"NF_BASEICMS", "VALOR"},
              {"NF_VLOUTRASIPI", "VALOR"},
              {"NF_VLDIVERSOS", "VALOR"},
              {"NF_ALIQUOTAICMS", "VALOR"},
              {"NF_VLISENTOICMS", "VALOR"},
              {"NF_VLSUBSTRIB", "VALOR"},
              {"NF_OUTRASDESPESAS", "VALOR"},
              {"NF_ORDEMOPERACAO", "VARCHAR(12)"},
              {"NF_NUMEROECF", "VARCHAR(10)"},
              {"NF_STATUS", "VARCHAR(1)"},
              {"NF_ADICIONAISCORPO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"NF_ADICIONAISCORPO2", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"NF_DOCFORNECEDOR", "VARCHAR(2)"},
              {"NF_NUMERODOC", "VARCHAR(10)"},
              {"NF_NUMERODUPLICATA", "VARCHAR(10)"},
              {"NF_ADICIONAISCORPO3", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"NF_ADICIONALSERVICO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"NF_NATUREZASERVICO", "VARCHAR(4)"},
              {"NF_MOTIVOCANCELAMENTO", "VARCHAR(255)"},
              {"NF_FLAG", "VARCHAR(1)"},
              {"NF_DATASAIDA", "DATE"},
              {"NF_BASEICMSSUBSTITUICAO", "VALOR"},
              {"NF_ICMSSUBSTITUICAO", "VALOR"},
              {"NF_ADICIONAIS2", "VARCHAR(200)"},
              {"NF_ADICIONAIS3", "VARCHAR(200)"},
              {"NF_CODANTECIPACAOSUBS", "INTEGER"},
              {"NF_NUMNFE", "INTEGER"},
              {"NF_NUMNFEREF", "INTEGER"},
              {"NF_ICMSFRETE", "VALOR"},
              {"NF_FORMAEMISSAONFE", "INTEGER"},
              {"NF_AMBIENTENFE", "INTEGER"},
              {"NF_FORMATODANFE", "INTEGER"},
              {"NF_DATAAUTORIZACAONFE", "DATE"},
              {"NF_RETORNONFE", "VARCHAR(255)"},
              {"NF_CHAVEACESSONFE", "VARCHAR(200)"},
              {"NF_NRORECIBONFE", "VARCHAR(200)"},
              {"NF_DANFEIMPRESSO", "BOLEANO"},
              {"NF_REJEITADA", "BOLEANO"},
              {"NF_CANCELADA", "BOLEANO"},
              {"NF_CODENDERECO", "VARCHAR(6)"},
              {"NF_DESCSUFRAMA", "VALOR"},
              {"NF_USUARIO", "VARCHAR(15)"},
              {"NF_VLRSUFRAMA", "VALOR"},
              {"NF_CAIXA", "VARCHAR(3)"},
              {"NF_STATUSNFE", "VARCHAR(1)"},
              {"NF_CAMINHONFE", "VARCHAR(255)"},
              {"NF_PROTOCOLOENVIO", "VARCHAR(100)"},
              {"NF_RECALCTOTALNF", "VARCHAR(5)"},
              {"NF_INDPAG", "VARCHAR(1)"},
              {"NF_DEVOLUCAO", "VARCHAR(5)"},
              {"NF_CCF", "VARCHAR(6)"},
              {"NF_BASEISS", "VALOR"},
              {"NF_ALIQUOTAISS", "VALOR"},
              {"NF_VALORISS", "VALOR"},
              {"NF_IDTIPOES", "INTEGER"},
              {"NF_INDPRES", "VARCHAR(50)"},
              {"NF_VERSAOLEIAUTE", "INTEGER"},
              {"NF_SERIEEQUIPAMENTOSAT", "INTEGER"},
              {"NF_CAMINHONFECANCELADA", "VARCHAR(255)"},
              {"NF_CHAVEACESSONFECANC", "VARCHAR(200)"},
              {"NF_UFSAIDAPAIS", "VARCHAR(2)"},
              {"NF_XLOCEXPORTA", "VARCHAR(60)"},
              {"NF_XLOCDESPACHO", "VARCHAR(60)"},
              {"NF_CLIENTEFORNECEDOR", "BOLEANO"},
          },
      .primaryKey = {"NF_EMPRESA", "NF_NUMERO", "NF_TIPO"},
      .indices =
          {
              {.name = "NFISCALA", .columns = {"NF_EMPRESA", "NF_EMISSAO", "NF_NUMERO"}},
              {.name = "NFISCALB", .columns = {"NF_EMPRESA", "NF_CLIENTE", "NF_EMISSAO"}},
              {.name = "NFISCALC", .columns = {"NF_EMPRESA", "NF_TIPO", "NF_PEDIDO"}},
              {.name = "NFISCALD", .columns = {"NF_EMPRESA", "NF_PEDIDO"}},
              {.name = "NFISCALE", .columns = {"NF_EMPRESA", "NF_NATUREZA", "NF_EMISSAO"}},
              {.name = "NFISCALF", .columns = {"NF_EMPRESA", "NF_TIPO", "NF_NUMERO"}},
              {.name = "NFISCALG", .columns = {"NF_EMPRESA", "NF_NUMNFE", "NF_CHAVEACESSONFE", "NF_STATUSNFE"}},
              {.name = "NFISCALH", .columns = {"NF_EMPRESA", "NF_CHAVEACESSONFE"}},
              {.name = "NFISCALI", .columns = {"NF_EMPRESA", "NF_STATUSNFE"}},
              {.name = "NFISCALJ", .columns = {"NF_EMPRESA", "NF_EMISSAO", "NF_DATAAUTORIZACAONFE"}},
              {.name = "NFISCALL", .columns = {"NF_EMPRESA", "NF_CLICGC"}},
              {.name = "NFISCALM", .columns = {"NF_EMPRESA", "NF_CLIRAZAO"}},
              {.name = "NFISCALN", .columns = {"NF_EMPRESA", "NF_TRANSPORTADORA", "NF_EMISSAO"}},
              {.name = "NFISCALO", .columns = {"NF_EMPRESA", "NF_CLIENTE", "NF_EMISSAO", "NF_NUMERO"}},
          },
      .redeclarePosition = 93,
      .repairs =
          {
              {.name = "NFISCAL cancelled-key column",
               .place = RepairPlace::BeforeBlock,
               .run = &moveNfiscalCancelledKey},
              {.name = "NFISCAL NF_CLIBAIRRO width",
               .place = RepairPlace::AfterColumn,
               .position = 25,
               .run = &widenNfiscalBairro,
               .onlyWhenTableExisted = true},
          },
  };

  // NFITENS: invoice items, keyed by company, invoice number and type, item sequence, product and unit price.
  static const TableDef kNFITENS{
      .name = "NFITENS",
      .columns =
          {
              {"NFI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFI_CODIGO", "VARCHAR(6) NOT NULL"},
              {"NFI_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFI_SEQI", "VALOR NOT NULL"},
              {"NFI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"NFI_VLRUNIT", "VALOR NOT NULL"},
              {"NFI_DESCRICAO", "VARCHAR(50)"},
              {"NFI_CLASFIS", "VARCHAR(2)"},
              {"NFI_SITUACAO", "VARCHAR(4)"},
              {"NFI_UNIDADE", "VARCHAR(3)"},
              {"NFI_QTDE", "VALOR"},
              {"NFI_VLRTOTAL", "VALOR"},
              {"NFI_ALIQUOTAICMS", "VALOR"},
              {"NFI_ALIQUOTAIPI", "VALOR"},
              {"NFI_TOTALIPI", "VALOR"},
              {"NFI_PRODUTOSERVICO", "VARCHAR(1)"},
              {"NFI_REDBASECALCULO", "VALOR"},
              {"NFI_NF", "VARCHAR(6)"},
              {"NFI_NATUREZAOPERACAO", "VARCHAR(4)"},
              {"NFI_IVAST", "VALOR"},
              {"NFI_ALIQUOTAICMSSUBST", "VALOR"},
              {"NFI_CODIGOBARRA", "VARCHAR(13)"},
              {"NFI_LOCALIZACAO", "VARCHAR(5)"},
              {"NFI_DADOSADICIONAIS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"NFI_ALIQUOTAISS", "VALOR"},
              {"NFI_IDTIPOES", "INTEGER"},
              {"NFI_PEDCOMPFORN", "VARCHAR(20)"},
              {"NFI_ITEMPEDCOMPFORN", "VARCHAR(20)"},
              {"NFI_LOTE", "VARCHAR(20)"},
              {"NFI_QTDEORIGNALDEVOL", "VALOR"},
          },
      .primaryKey = {"NFI_EMPRESA", "NFI_CODIGO", "NFI_TIPO", "NFI_SEQI", "NFI_PRODUTO", "NFI_VLRUNIT"},
      .indices =
          {
              {.name = "NFITENSA", .columns = {"NFI_EMPRESA", "NFI_PRODUTO", "NFI_TIPO"}},
              {.name = "NFITENSB", .columns = {"NFI_EMPRESA", "NFI_CODIGO", "NFI_TIPO", "NFI_PRODUTO", "NFI_VLRUNIT"}},
          },
      .repairs =
          {
              {.name = "NFITENS NFI_SITUACAO width",
               .place = RepairPlace::AfterIndices,
               .run = &widenNfitensSituacao,
               .onlyWhenTableExisted = true},
          },
  };

  // NFVENCS: due dates of an invoice, keyed by company, invoice number and type, document, due date and value.
  static const TableDef kNFVENCS{
      .name = "NFVENCS",
      .columns =
          {
              {"NFV_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFV_NF", "VARCHAR(7) NOT NULL"},
              {"NFV_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFV_DOCTO", "VARCHAR(10) NOT NULL"},
              {"NFV_VENCDATA", "DATE NOT NULL"},
              {"NFV_VALOR", "VALOR NOT NULL"},
              {"NFV_COBRANCA", "VARCHAR(15)"},
              {"NFV_SUBTRIB", "BOLEANO"},
              {"NFV_CAUTCARTAO", "VARCHAR(30)"},
              {"NFV_BANDEIRACAR", "VARCHAR(20)"},
          },
      .primaryKey = {"NFV_EMPRESA", "NFV_NF", "NFV_TIPO", "NFV_DOCTO", "NFV_VENCDATA", "NFV_VALOR"},
      .indices =
          {
              {.name = "NFVENCSA", .columns = {"NFV_EMPRESA", "NFV_DOCTO", "NFV_VENCDATA", "NFV_VALOR"}},
              {.name = "NFVENCSB", .columns = {"NFV_EMPRESA", "NFV_NF", "NFV_TIPO", "NFV_VENCDATA"}},
          },
  };

  // NFISCALT: a second invoice header with a reduced set of the columns of NFISCAL (prefix NFT_), keyed by company,
  // number and type.
  static const TableDef kNFISCALT{
      .name = "NFISCALT",
      .columns =
          {
              {"NFT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFT_NUMERO", "VARCHAR(6) NOT NULL"},
              {"NFT_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFT_EMISSAO", "DATE"},
              {"NFT_NATUREZA", "VARCHAR(3)"},
              {"NFT_PEDIDO", "VARCHAR(6)"},
              {"NFT_CLIENTE", "VARCHAR(6)"},
              {"NFT_FATURA", "BOLEANO"},
              {"NFT_VALORSEGURO", "VALOR"},
              {"NFT_OUTRASDESPESAS", "VALOR"},
              {"NFT_TRANSPORTADORA", "VARCHAR(4)"},
              {"NFT_PLACA", "VARCHAR(8)"},
              {"NFT_ESTADO", "VARCHAR(2)"},
              {"NFT_QTDE", "VALOR"},
              {"NFT_ESPECIE", "VARCHAR(10)"},
              {"NFT_MARCA", "VARCHAR(15)"},
              {"NFT_PESOBRUTO", "VALOR"},
              {"NFT_PESOLIQUIDO", "VALOR"},
              {"NFT_HORAEMISSAO", "HORA"},
              {"NFT_ADICIONAIS", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"NFT_VALOR", "VALOR"},
              {"NFT_VLRICMS", "VALOR"},
              {"NFT_OPERACAO", "BOLEANO"},
              {"NFT_CLIRAZAO", "VARCHAR(50)"},
              {"NFT_CLIENDERECO", "VARCHAR(50)"},
              {"NFT_CLIBAIRRO", "VARCHAR(20)"},
              {"NFT_CLICEP", "VARCHAR(8)"},
              {"NFT_CLICIDADE", "VARCHAR(30)"},
              {"NFT_CLIUF", "VARCHAR(2)"},
              {"NFT_CLIIE", "VARCHAR(20)"},
              {"NFT_CLICGC", "VARCHAR(14)"},
              {"NFT_CLITELEFONE", "VARCHAR(14)"},
              {"NFT_PORDESCONTO", "VALOR"},
              {"NFT_VLRDESCONTO", "VALOR"},
              {"NFT_TIPOFRETE", "VARCHAR(1)"},
              {"NFT_PORFRETE", "VALOR"},
              {"NFT_VLRFRETE", "VALOR"},
              {"NFT_NFEMITIDA", "VARCHAR(6)"},
              {"NFT_BASEICMS", "VALOR"},
              {"NFT_VLOUTRAS", "VALOR"},
              {"NFT_VLDIVERSOS", "VALOR"},
              {"NFT_BASEICMSSUBST", "VALOR"},
              {"NFT_VLICMSSUBST", "VALOR"},
          },
      .primaryKey = {"NFT_EMPRESA", "NFT_NUMERO", "NFT_TIPO"},
  };

  // NFITENST: items of the second invoice header NFISCALT (prefix NFIT_), keyed by company, invoice, product code and
  // description.
  static const TableDef kNFITENST{
      .name = "NFITENST",
      .columns =
          {
              {"NFIT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFIT_NF", "VARCHAR(7) NOT NULL"},
              {"NFIT_CODIGO", "VARCHAR(7) NOT NULL"},
              {"NFIT_DESCRICAO", "VARCHAR(50) NOT NULL"},
              {"NFIT_CLASFIS", "VARCHAR(2)"},
              {"NFIT_SITUACAO", "VARCHAR(3)"},
              {"NFIT_UNIDADE", "VARCHAR(3)"},
              {"NFIT_QTDE", "VALOR"},
              {"NFIT_VLRUNIT", "VALOR"},
              {"NFIT_VLRTOTAL", "VALOR"},
              {"NFIT_ALIQUOTAICMS", "VALOR"},
              {"NFIT_ALIQUOTAIPI", "VALOR"},
              {"NFIT_TOTALIPI", "VALOR"},
          },
      .primaryKey = {"NFIT_EMPRESA", "NFIT_NF", "NFIT_CODIGO", "NFIT_DESCRICAO"},
  };

  // NFVENCST: due dates of the second invoice header NFISCALT (prefix NFVT_), keyed by company, invoice, document, due
  // date and value.
  static const TableDef kNFVENCST{
      .name = "NFVENCST",
      .columns =
          {
              {"NFVT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFVT_NF", "VARCHAR(7) NOT NULL"},
              {"NFVT_DOCTO", "VARCHAR(10) NOT NULL"},
              {"NFVT_VENCDATA", "DATE NOT NULL"},
              {"NFVT_VALOR", "VALOR NOT NULL"},
          },
      .primaryKey = {"NFVT_EMPRESA", "NFVT_NF", "NFVT_DOCTO", "NFVT_VENCDATA", "NFVT_VALOR"},
  };

  // The column repair of NFISCAL names its place by number: counting from zero, NF_EMPRESA is 0,
  // NF_CLIENDERECO is 24 and NF_CLIBAIRRO is 25, the position given. A column inserted before
  // NF_CLIBAIRRO would make 25 point at its neighbour, so new columns belong at the end or the
  // number must move too. The redeclarePosition values of CAIXALA and NFISCAL are bare numbers as
  // well, and the compiler cannot tie them to a column name. The width repairs are marked
  // onlyWhenTableExisted; a table newly created from these lists already has the declared widths,
  // VARCHAR(40) and VARCHAR(4).
  static const std::vector<const TableDef*> tables{
      &kCONTAS, &kCAIXA, &kCAIXALA, &kCAIXAPE, &kNFISCAL, &kNFITENS, &kNFVENCS, &kNFISCALT, &kNFITENST, &kNFVENCST,
  };
  // Returns the shared list without copying it; the static definitions keep its pointers valid.
  // Code joining the first invoice family must match company, number and type, because the key of
  // NFISCAL lets number 000123 exist once under each type. NFITENS adds sequence, product and unit
  // price to its key, so changing a price changes the row's identity, and NFVENCS does the same
  // with due date and value. In Firebird index names are unique across the whole database, and
  // starting them with the table name, as in CONTASA or NFISCALA, helps keep them apart.
  return tables;
}

}  // namespace vd::schema
