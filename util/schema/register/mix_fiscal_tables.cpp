// Mix Fiscal staging tables (made only while the Mix Fiscal switch is on).
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/mix_fiscal_views.h"
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Describes three work tables for product tax data: PIS and COFINS, outgoing ICMS and incoming
// ICMS. They share the key of product code and EAN, the MixFiscal condition and a repair placed at
// BeforeBlock. The export views hang on the last of the three at AfterSeeds, because they have to
// come after the tables.
const TableDef& tMxfTmpPisCofins() {
  // EAN is numeric, so leading zeros are not kept: 0012345678905 becomes 12345678905. The CST
  // codes are text and do keep them, so 01 stays 01. With both CODIGO_PRODUTO and EAN in the key,
  // one product can have a row for each of its barcodes, and neither value may be null.
  static const TableDef t{
      .name = "MXF_TMP_PIS_COFINS",
      .columns =
          {
              {"CODIGO_PRODUTO", "BIGINT NOT NULL"},
              {"EAN", "BIGINT NOT NULL"},
              {"NCM", "VARCHAR(10)"},
              {"NCM_EX", "VARCHAR(3)"},
              {"COD_NATUREZA_RECEITA", "VARCHAR(4)"},
              {"CREDITO_PRESUMIDO", "BIGINT"},
              {"PIS_CST_E", "VARCHAR(3)"},
              {"PIS_CST_S", "VARCHAR(3)"},
              {"PIS_ALQ_E", "VALOR"},
              {"PIS_ALQ_S", "VALOR"},
              {"COFINS_CST_E", "VARCHAR(3)"},
              {"COFINS_CST_S", "VARCHAR(3)"},
              {"COFINS_ALQ_E", "VALOR"},
              {"COFINS_ALQ_S", "VALOR"},
              {"FUNDAMENTO_LEGAL", "VARCHAR(500)"},
          },
      .primaryKey = {"CODIGO_PRODUTO", "EAN"},
      .condition = Condition::MixFiscal,
      .repairs =
          {
              {.name = "MXF_TMP_PIS_COFINS made anew while empty",
               .place = RepairPlace::BeforeBlock,
               .run = &mixFiscalDropEmpty},
          },
  };
  return t;
}

const TableDef& tMxfTmpIcmsSaida() {
  // After the key come four groups, SAC, SAS, SVC and SNC, each with CST, ALQ, ALQST, RBC and
  // RBCST in that order. icmsColumns in mix_fiscal_views.cpp produces the same twenty names in
  // lower case for the ICMS view, so a column renamed here has to be renamed there to keep the two
  // layouts alike.
  static const TableDef t{
      .name = "MXF_TMP_ICMS_SAIDA",
      .columns =
          {
              {"CODIGO_PRODUTO", "BIGINT NOT NULL"},
              {"EAN", "BIGINT NOT NULL"},
              {"SAC_CST", "VARCHAR(3)"},
              {"SAC_ALQ", "VALOR"},
              {"SAC_ALQST", "VALOR"},
              {"SAC_RBC", "VALOR"},
              {"SAC_RBCST", "VALOR"},
              {"SAS_CST", "VARCHAR(3)"},
              {"SAS_ALQ", "VALOR"},
              {"SAS_ALQST", "VALOR"},
              {"SAS_RBC", "VALOR"},
              {"SAS_RBCST", "VALOR"},
              {"SVC_CST", "VARCHAR(3)"},
              {"SVC_ALQ", "VALOR"},
              {"SVC_ALQST", "VALOR"},
              {"SVC_RBC", "VALOR"},
              {"SVC_RBCST", "VALOR"},
              {"SNC_CST", "VARCHAR(3)"},
              {"SNC_ALQ", "VALOR"},
              {"SNC_ALQST", "VALOR"},
              {"SNC_RBC", "VALOR"},
              {"SNC_RBCST", "VALOR"},
              {"FUNDAMENTO_LEGAL", "VARCHAR(500)"},
          },
      .primaryKey = {"CODIGO_PRODUTO", "EAN"},
      .condition = Condition::MixFiscal,
      .repairs =
          {
              {.name = "MXF_TMP_ICMS_SAIDA made anew while empty",
               .place = RepairPlace::BeforeBlock,
               .run = &mixFiscalDropEmpty},
          },
  };
  return t;
}

const TableDef& tMxfTmpIcmsEntrada() {
  // EI, ED and ES repeat the five-column pattern of the outgoing table, while the NF columns have
  // a single rate, NF_ALQ. The repair here is mixFiscalDropEmptyGuarded, where the other two
  // tables use mixFiscalDropEmpty; mind this when copying a definition. createMixFiscalViews is
  // listed on this table alone because it loops over the companies itself, and a second entry
  // would only repeat its work.
  static const TableDef t{
      .name = "MXF_TMP_ICMS_ENTRADA",
      .columns =
          {
              {"CODIGO_PRODUTO", "BIGINT NOT NULL"},
              {"EAN", "BIGINT NOT NULL"},
              {"TIPO_MVA", "VARCHAR(2)"},
              {"MVA", "VALOR"},
              {"MVA_DATA_INI", "DATE"},
              {"MVA_DATA_FIM", "DATE"},
              {"CREDITO_OUTORGADO", "BIGINT"},
              {"GERA_DEBITO", "BIGINT"},
              {"SUB_RBC_ALQ", "BIGINT"},
              {"EI_CST", "VARCHAR(3)"},
              {"EI_ALQ", "VALOR"},
              {"EI_ALQST", "VALOR"},
              {"EI_RBC", "VALOR"},
              {"EI_RBCST", "VALOR"},
              {"ED_CST", "VARCHAR(3)"},
              {"ED_ALQ", "VALOR"},
              {"ED_ALQST", "VALOR"},
              {"ED_RBC", "VALOR"},
              {"ED_RBCST", "VALOR"},
              {"ES_CST", "VARCHAR(3)"},
              {"ES_ALQ", "VALOR"},
              {"ES_ALQST", "VALOR"},
              {"ES_RBC", "VALOR"},
              {"ES_RBCST", "VALOR"},
              {"NFI_CST", "VARCHAR(3)"},
              {"NFD_CST", "VARCHAR(3)"},
              {"NFS_CSOSN", "VARCHAR(4)"},
              {"NF_ALQ", "VALOR"},
              {"FUNDAMENTO_LEGAL", "VARCHAR(500)"},
          },
      .primaryKey = {"CODIGO_PRODUTO", "EAN"},
      .condition = Condition::MixFiscal,
      .repairs =
          {
              {.name = "MXF_TMP_ICMS_ENTRADA made anew while empty",
               .place = RepairPlace::BeforeBlock,
               .run = &mixFiscalDropEmptyGuarded},
              {.name = "Mix Fiscal export views", .place = RepairPlace::AfterSeeds, .run = &createMixFiscalViews},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
