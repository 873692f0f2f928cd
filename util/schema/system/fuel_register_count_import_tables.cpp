// Fuel records, per-register stock, safe, cash closing, stock counts and import items.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes nine tables as constant data and returns them as one list, built on the first call and
// shared by later ones. The primary keys decide how many rows a day or a document may have. COFRE
// ends its key with CF_ORDEM, so one register can have entries 1 and 2 on the same day, while
// ESTOQUECAIXA allows one row per product, register and day. NFITENSIMPORTACAO requires an import
// document number but leaves it out of the key, so an invoice item holds one such document. Links
// between tables, such as IEP_IDINVENTARIO to IE_ID, are not declared as constraints in these
// definitions.
const std::vector<const TableDef*>& fuelRegisterCountImportTables() {
  // LINTERVENCAO: interventions on a fuel nozzle.
  static const TableDef kLINTERVENCAO{
      .name = "LINTERVENCAO",
      .columns =
          {
              {"LIN_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LIN_BICO", "VARCHAR(2) NOT NULL"},
              {"LIN_DATA", "DATE NOT NULL"},
              {"LIN_NROINTERV", "INTEGER NOT NULL"},
              {"LIN_MOTIVOINTERV", "VARCHAR(50)"},
              {"LIN_NOMEINTERV", "VARCHAR(30)"},
              {"LIN_CNPJEMPINTERV", "VARCHAR(14)"},
              {"LIN_CPFTECINTERV", "VARCHAR(11)"},
              {"LIN_LEITURAINICIO", "VALOR"},
          },
      .primaryKey = {"LIN_EMPRESA", "LIN_BICO", "LIN_DATA", "LIN_NROINTERV"},
      .indices =
          {
              {.name = "LINTERVENCAOA", .columns = {"LIN_EMPRESA", "LIN_DATA", "LIN_BICO", "LIN_NROINTERV"}},
          },
  };

  // NFITENSIMPORTACAO: import data of an invoice item (company, invoice number, invoice type, item sequence, product).
  // Columns added to an older table take the CREATE types: NUMERIC(12) would drop the decimals.
  static const TableDef kNFITENSIMPORTACAO{
      .name = "NFITENSIMPORTACAO",
      .columns =
          {
              {"NFII_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFII_CODIGO", "VARCHAR(6) NOT NULL"},
              {"NFII_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFII_SEQUENCIA", "INTEGER NOT NULL"},
              {"NFII_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"NFII_NUMDOCTOIMPORTACAO", "VARCHAR(10) NOT NULL"},
              {"NFII_DATAREGISTRO", "DATE"},
              {"NFII_LOCALDESEMBARACO", "VARCHAR(60)"},
              {"NFII_UFDESEMBARACO", "VARCHAR(2)"},
              {"NFII_DATADESEMBARACO", "DATE"},
              {"NFII_CODIGOEXPORTADOR", "VARCHAR(60)"},
              {"NFII_NUMEROADICAO", "VARCHAR(3)"},
              {"NFII_NUMEROSEQUENCIAL", "INTEGER"},
              {"NFII_CODFABRICANTE", "VARCHAR(60)"},
              {"NFII_DESCONTOITEM", "VALOR"},
              {"NFII_BASECALCULO", "VALOR"},
              {"NFII_DESPESASADEANEIRAS", "VALOR"},
              {"NFII_VLRIMPOSTOIMPORTACAO", "VALOR"},
              {"NFII_VLRIOF", "VALOR"},
          },
      .primaryKey = {"NFII_EMPRESA", "NFII_CODIGO", "NFII_TIPO", "NFII_SEQUENCIA", "NFII_PRODUTO"},
  };

  // ESTOQUECAIXA: stock of a product per cash register and day.
  static const TableDef kESTOQUECAIXA{
      .name = "ESTOQUECAIXA",
      .columns =
          {
              {"ESTC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ESTC_DATA", "DATE NOT NULL"},
              {"ESTC_CAIXA", "VARCHAR(3) NOT NULL"},
              {"ESTC_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ESTC_ESTOQUEINICIAL", "VALOR"},
              {"ESTC_VENDAS", "VALOR"},
              {"ESTC_OUTROSMOVTOS", "VALOR"},
              {"ESTC_ESTOQUEFINAL", "VALOR"},
              {"ESTC_VALORVENDIDO", "VALOR"},
          },
      .primaryKey = {"ESTC_EMPRESA", "ESTC_DATA", "ESTC_CAIXA", "ESTC_PRODUTO"},
  };

  // LEITURATANQUE: fuel tank readings per cash register, tank (one character) and day.
  static const TableDef kLEITURATANQUE{
      .name = "LEITURATANQUE",
      .columns =
          {
              {"LT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LT_CAIXA", "VARCHAR(3) NOT NULL"},
              {"LT_TANQUE", "VARCHAR(1) NOT NULL"},
              {"LT_DATA", "DATE NOT NULL"},
              {"LT_LEITURAINICIAL", "VALOR"},
              {"LT_LEITURAFINAL", "VALOR"},
              {"LT_ENTRADA", "VALOR"},
              {"LT_VENDATANQUE", "VALOR"},
              {"LT_VENDAENCERRANTE", "VALOR"},
              {"LT_DIFERENCA", "VALOR"},
          },
      .primaryKey = {"LT_EMPRESA", "LT_CAIXA", "LT_TANQUE", "LT_DATA"},
      .indices =
          {
              {.name = "LEITURATANQUEA", .columns = {"LT_EMPRESA", "LT_CAIXA", "LT_DATA"}},
              {.name = "LEITURATANQUEB", .columns = {"LT_EMPRESA", "LT_DATA", "LT_TANQUE", "LT_CAIXA"}},
          },
  };

  // COFRE: entries into the safe per cash register and day.
  static const TableDef kCOFRE{
      .name = "COFRE",
      .columns =
          {
              {"CF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CF_CAIXA", "VARCHAR(3) NOT NULL"},
              {"CF_DATA", "DATE NOT NULL"},
              {"CF_ORDEM", "INTEGER NOT NULL"},
              {"CF_TIPO", "VARCHAR(2)"},
              {"CF_VALOR", "VALOR"},
          },
      .primaryKey = {"CF_EMPRESA", "CF_CAIXA", "CF_DATA", "CF_ORDEM"},
      .indices =
          {
              {.name = "COFREA", .columns = {"CF_EMPRESA", "CF_CAIXA", "CF_TIPO", "CF_DATA"}},
          },
  };

  // FECHACAIXA: cash closing per cash register and day.
  static const TableDef kFECHACAIXA{
      .name = "FECHACAIXA",
      .columns =
          {
              {"FC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FC_CAIXA", "VARCHAR(3) NOT NULL"},
              {"FC_DATA", "DATE NOT NULL"},
              {"FC_COBRANCA", "VARCHAR(10) NOT NULL"},
              {"FC_VALOR", "VALOR"},
          },
      .primaryKey = {"FC_EMPRESA", "FC_CAIXA", "FC_DATA", "FC_COBRANCA"},
      .indices =
          {
              {.name = "FECHACAIXAA", .columns = {"FC_EMPRESA", "FC_DATA", "FC_CAIXA"}},
          },
  };

  // INVENTARIOESTOQUE: stock counts of a company.
  static const TableDef kINVENTARIOESTOQUE{
      .name = "INVENTARIOESTOQUE",
      .columns =
          {
              {"IE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"IE_ID", "INTEGER NOT NULL"},
              {"IE_DATA", "DATE"},
              {"IE_REPRESENTANTE", "VARCHAR(4)"},
              {"IE_OBSERVACAO", "VARCHAR(250)"},
              {"IE_FECHADO", "BOLEANO"},
          },
      .primaryKey = {"IE_EMPRESA", "IE_ID"},
  };

  // INVENTARIOESTOQUEPRODUTO: lines of a stock count (IEP_IDINVENTARIO holds the count's IE_ID).
  static const TableDef kINVENTARIOESTOQUEPRODUTO{
      .name = "INVENTARIOESTOQUEPRODUTO",
      .columns =
          {
              {"IEP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"IEP_IDINVENTARIO", "INTEGER NOT NULL"},
              {"IEP_ID", "INTEGER NOT NULL"},
              {"IEP_PRODUTO", "VARCHAR(7)"},
              {"IEP_CODIGOBARRAS", "VARCHAR(13)"},
              {"IEP_LOCALIZACAO", "VARCHAR(5)"},
              {"IEP_LOTE", "VARCHAR(20)"},
              {"IEP_VALIDADELOTE", "DATE"},
              {"IEP_SALDOATUAL", "VALOR"},
              {"IEP_CONTAGEM", "VALOR"},
          },
      .primaryKey = {"IEP_EMPRESA", "IEP_IDINVENTARIO", "IEP_ID"},
  };

  // PEDIVEABAST: fuelling data of a sales order.
  static const TableDef kPEDIVEABAST{
      .name = "PEDIVEABAST",
      .columns =
          {
              {"PEDVA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PEDVA_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"PEDVA_FROTA", "VALOR"},
              {"PEDVA_RODOMETRO", "VALOR"},
              {"PEDVA_STATUS", "VARCHAR(1)"},
              {"PEDVA_DATAPEDIDO", "DATE"},
              {"PEDVA_HORA", "VARCHAR(8)"},
              {"PEDVA_PLACA", "VARCHAR(8)"},
              {"PEDVA_REQUISI", "VARCHAR(30)"},
              {"PEDVA_MOTORISTA", "VARCHAR(50)"},
          },
      .primaryKey = {"PEDVA_EMPRESA", "PEDVA_PEDIDO"},
      .indices =
          {
              {.name = "PEDIVEABASTA", .columns = {"PEDVA_EMPRESA", "PEDVA_STATUS", "PEDVA_DATAPEDIDO"}},
              {.name = "PEDIVEABASTB", .columns = {"PEDVA_EMPRESA", "PEDVA_PLACA", "PEDVA_DATAPEDIDO"}},
          },
  };

  static const std::vector<const TableDef*> tables{
      &kLINTERVENCAO,      &kNFITENSIMPORTACAO,        &kESTOQUECAIXA, &kLEITURATANQUE, &kCOFRE, &kFECHACAIXA,
      &kINVENTARIOESTOQUE, &kINVENTARIOESTOQUEPRODUTO, &kPEDIVEABAST,
  };
  // The reference stays valid until the statics are destroyed at program exit, so callers need not
  // copy the list and must not free what it points to. It is the same vector on every call, and
  // being const it cannot be extended from outside: a caller that wants these tables together with
  // others has to gather the pointers in a container of its own. Copying the pointers is enough
  // for that, since the definitions live as long as the list does. Code running during program
  // exit should not rely on it, because the list is destroyed before the definitions.
  return tables;
}

}  // namespace vd::schema
