// The Mix Fiscal export views and import triggers on a copy of the whole schema, with the switch on.
#include <gtest/gtest.h>

#include "util/engine.h"
#include "util/progress.h"
#include "util/schema/register/register_tables.h"
#include "util/tests/fbfixture.h"

namespace vd::util::testing {
namespace {

namespace reg = vd::schema::reg;

// The fixture copies the full schema, fills it with three companies and four products, and runs
// the update with mixFiscal on, so each test starts with the views and import triggers in place.
// View tests read the per-company views. Import tests insert a row into a work table, whose
// trigger does the rest, then look at PRODUTO, LOGOPERACAO and the work table itself. The expected
// figures come from the rows of SetUp, so a change there moves them. The statement log grows over
// every update of a test, so a test about one run has to clear it first.
class MixFiscal : public ::testing::Test {
 protected:
  // EMPRESA has to be filled before update() runs, because the views are made for the company
  // codes found at that moment.
  void SetUp() override {
    // The copied schema may bring rows of its own, so the tables are emptied before the known ones
    // go in. Code 77 is taken out of list 5 so that an import with PIS_CST_S = '77' finds no entry
    // there.
    for (const char* sql : {
             "DELETE FROM EMPRESA",
             "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES ('01', 'MATRIZ')",
             "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES ('02', 'FILIAL')",
             // A code that would break out of a view's text gets no views; the others still do.
             "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES ('9''', 'ESTRANHA')",
             "DELETE FROM DEPTOFIS",
             "INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_ALIQUOTA) VALUES ('01', 18)",
             "INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_ALIQUOTA) VALUES ('02', 12)",
             "DELETE FROM CLASFIS",
             "INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO) VALUES ('05', '12345678')",
             "DELETE FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 5 AND TGI_CODIGO = 77",
             "DELETE FROM PRODUTO",
         })
      db.exec(QString::fromUtf8(sql));
    // The same code and barcode go into companies 01 and 02, so a test can tell whether one work
    // row reaches both. The old values are there to show which fields an import replaces, which it
    // empties and which it keeps.
    product("01", "0000123", "CANETA", "789",
            "PRO_STPIS = 'ANTIGO', PRO_ALIQUOTACOFINS = 3, "
            "PRO_NATRECEITAISENTAPIS = '101', PRO_REDBASECALCULO = 7");
    product("02", "0000123", "CANETA", "789",
            "PRO_STPIS = 'ANTIGO', PRO_ALIQUOTACOFINS = 3, "
            "PRO_NATRECEITAISENTAPIS = '101', PRO_REDBASECALCULO = 7");
    // Each value here drives one expectation: the flag turns the rbcst columns to 0, the inactive
    // mark gives status Inativo, and department 02 supplies the rate of 12.
    product("02", "0000200", "LAPIS", "790",
            "PRO_NAOSUBRBCICMSSUB = 'True', PRO_INATIVO = 'True', PRO_REDBASECALCULO = 10, PRO_DEPTOFIS = '02'");
    // This product must stay out of both views of company 02, which are expected to list 0000123
    // and 0000200 and nothing else.
    product("02", "0000201", "BORRACHA", "", "");
    update();
  }
  // The set text is pasted into the UPDATE as its list of assignments, so it must be valid SQL,
  // while the other values are bound. An empty text skips the UPDATE, which would be invalid
  // without an assignment.
  void product(const char* company, const char* code, const char* description, const char* barcode,
               const QString& set) {
    db.exec("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_CODIGOBARRA) VALUES (?, ?, ?, ?)",
            {company, code, description, barcode});
    if (!set.isEmpty())
      db.exec(QStringLiteral("UPDATE PRODUTO SET %1 WHERE PRO_EMPRESA = ? AND PRO_CODIGO = ?").arg(set),
              {company, code});
  }
  // The work tables (with the views at their end) and the triggers, as the update makes them.
  void update() {
    EngineOptions options;
    options.mixFiscal = true;
    // Statements are appended and never cleared here, so after a second call the list holds both
    // runs.
    options.statementLog = [this](const QString& sql) { statements << sql; };
    SilentProgress progress;
    SchemaEngine engine(*db.conn, progress, options);
    for (const schema::TableDef* t : {&reg::tMxfTmpPisCofins(), &reg::tMxfTmpIcmsSaida(), &reg::tMxfTmpIcmsEntrada()})
      engine.runTable(*t);
    // The triggers come last because a trigger can only be created on a table that exists.
    engine.createTriggers();
  }
  // If no product matches, value(0) yields an empty list rather than failing, so callers that
  // index the result check its size first.
  QVariantList productRow(const char* company, const char* code, const char* columns) {
    return db
        .rows(QStringLiteral("SELECT %1 FROM PRODUTO WHERE PRO_EMPRESA = ? AND PRO_CODIGO = ?").arg(columns),
              {company, code})
        .value(0);
  }
  qint64 count(const QString& sql) { return db.value(sql).toLongLong(); }

  // A new fixture object is built for each test, so each works on its own copy and sees no rows of
  // another.
  TempDatabase db{vd::test::fullSchemaTemplate()};
  QStringList statements;
};

TEST_F(MixFiscal, EachCompanyGetsItsViewsOverItsOwnProductsWithDescriptionAndBarcode) {
  // RDB$VIEW_BLR is filled for views and null for tables. The comparison covers every view
  // starting with EMP_, so one made for the third company would make it fail.
  EXPECT_EQ(
      db.rows("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL AND "
              "RDB$RELATION_NAME STARTING WITH 'EMP_' ORDER BY 1"),
      (QList<QVariantList>{
          {"EMP_01_MXF_VW_ICMS"}, {"EMP_01_MXF_VW_PIS_COFINS"}, {"EMP_02_MXF_VW_ICMS"}, {"EMP_02_MXF_VW_PIS_COFINS"}}));
  EXPECT_EQ(db.rows("SELECT codigo_produto, ean FROM EMP_02_MXF_VW_ICMS ORDER BY 1"),
            (QList<QVariantList>{{"0000123", "789"}, {"0000200", "790"}}));
  // No reduction of the substitution base: 0 in the four rbcst columns, the reduction in the rbc ones.
  const QVariantList lapis = db.rows(
                                   "SELECT sac_rbc, sas_rbc, svc_rbc, snc_rbc, sac_rbcst, sas_rbcst, svc_rbcst, "
                                   "snc_rbcst, snc_alq FROM EMP_02_MXF_VW_ICMS WHERE codigo_produto = '0000200'")
                                 .value(0);
  // The loops below index up to 8, so a missing row has to stop the test here.
  ASSERT_EQ(lapis.size(), 9);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(lapis[i].toDouble(), 10.0);
  for (int i = 4; i < 8; ++i) EXPECT_DOUBLE_EQ(lapis[i].toDouble(), 0.0);
  // 12 is the rate of department 02 in DEPTOFIS: the view looks the rate up through the product's
  // department.
  EXPECT_DOUBLE_EQ(lapis[8].toDouble(), 12.0);
  // Without the flag the reduction also applies to the substitution base, so the 7 of this product
  // shows in snc_rbcst.
  EXPECT_DOUBLE_EQ(db.value("SELECT snc_rbcst FROM EMP_02_MXF_VW_ICMS WHERE codigo_produto = '0000123'").toDouble(),
                   7.0);
  EXPECT_EQ(db.rows("SELECT codigo_produto, status FROM EMP_02_MXF_VW_PIS_COFINS ORDER BY 1"),
            (QList<QVariantList>{{"0000123", "Ativo"}, {"0000200", "Inativo"}}));
  // Company 01 has one product and company 02 has three, so a higher count would mean the view
  // reads across companies.
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_01_MXF_VW_PIS_COFINS"), 1);
}

TEST_F(MixFiscal, ASecondUpdateLeavesViewsAndTriggersAsTheyAre) {
  // SetUp has already logged the statements that created the views and triggers, and these would
  // fail the checks below.
  statements.clear();
  update();
  for (const QString& sql : statements) {
    if (sql.startsWith("--")) continue;  // the names of the steps that ran
    EXPECT_FALSE(sql.contains("VIEW", Qt::CaseInsensitive)) << sql.toStdString();
    // A CREATE TRIGGER statement names its work table, so this catches a trigger made again as
    // well as a changed work table.
    EXPECT_FALSE(sql.contains("MXF_TMP_")) << sql.toStdString();
  }
}

TEST_F(MixFiscal, PisCofinsImportUpdatesEveryCompanysProductLogsOnceAndClearsTheWorkRow) {
  // The descriptions are read from the database, so the expected text follows its lists: 5 for PIS
  // and 6 for COFINS.
  const QString pisDescription =
      db.value("SELECT TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 5 AND TGI_CODIGO = 1").toString();
  const QString cofinsDescription =
      db.value("SELECT TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 6 AND TGI_CODIGO = 1").toString();
  // An empty description would reduce the expected text to "01 - " and let the check prove little.
  ASSERT_FALSE(pisDescription.isEmpty());
  const qint64 logs = count("SELECT COUNT(*) FROM LOGOPERACAO");
  // The row mixes the cases: 123 has to find 0000123, nature '0' asks for the field to be emptied,
  // CST 77 is not in list 5, and the COFINS exit CST and rate are absent.
  db.exec(
      "INSERT INTO MXF_TMP_PIS_COFINS (CODIGO_PRODUTO, EAN, NCM, COD_NATUREZA_RECEITA, PIS_CST_E, PIS_CST_S, "
      "PIS_ALQ_E, PIS_ALQ_S, COFINS_CST_E, COFINS_CST_S, COFINS_ALQ_E, COFINS_ALQ_S) "
      "VALUES (123, 789, '12345678', '0', '01', '77', 1.65, 1.65, '01', NULL, 7.6, NULL)");
  for (const char* company : {"01", "02"}) {
    SCOPED_TRACE(company);
    const QVariantList p = productRow(company, "0000123",
                                      "PRO_CLASFISCAL, PRO_NATRECEITAISENTAPIS, PRO_NATRECEITAISENTACOFIN, "
                                      "PRO_STPISENTRADA, PRO_STPIS, PRO_ALIQUOTAPISENT, PRO_ALIQUOTAPIS, "
                                      "PRO_STCOFINSENTRADA, PRO_STCOFINS, PRO_ALIQUOTACOFINSENT, PRO_ALIQUOTACOFINS");
    ASSERT_EQ(p.size(), 11);
    // The product gets the CLASFIS code, not the NCM: 12345678 is looked up in CFIS_NUMERO and
    // gives 05.
    EXPECT_EQ(p[0].toString(), "05");
    // Nature '0' is not stored as such: it replaces the old '101' with null.
    EXPECT_TRUE(p[1].isNull());
    EXPECT_TRUE(p[2].isNull());
    // The stored text is the CST, a dash and at most the first 250 characters of the description.
    EXPECT_EQ(p[3].toString(), "01 - " + pisDescription.left(250));
    EXPECT_EQ(p[4].toString(), "ANTIGO") << "a CST missing from list 5 keeps the product's";
    EXPECT_DOUBLE_EQ(p[5].toDouble(), 1.65);
    EXPECT_DOUBLE_EQ(p[6].toDouble(), 1.65);
    EXPECT_EQ(p[7].toString(), "01 - " + cofinsDescription.left(250));
    EXPECT_TRUE(p[8].isNull());
    EXPECT_DOUBLE_EQ(p[9].toDouble(), 7.6);
    EXPECT_DOUBLE_EQ(p[10].toDouble(), 3.0) << "an absent rate keeps the product's";
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM MXF_TMP_PIS_COFINS"), 0);
  // Two product rows were updated, one per company, yet the work row leaves a single log entry.
  ASSERT_EQ(count("SELECT COUNT(*) FROM LOGOPERACAO"), logs + 1);
  const QVariantList log =
      db.rows("SELECT LOG_MODULO, LOG_OBSERVACAO FROM LOGOPERACAO WHERE LOG_OBSERVACAO STARTING WITH 'Update PRODUTO'")
          .value(0);
  EXPECT_EQ(log.value(0).toString(), "UTIL");
  // The log shows the values as they were imported: rates get two decimals, so 7.6 reads 7.60, and
  // absent values read null.
  EXPECT_EQ(log.value(1).toString(),
            "Update PRODUTO: 0000123 MIXFISCAL CodProd = 123 Ean = 789 Ncm = 12345678 NatReceita = 0 PisCstE = 01 "
            "PisCstS = 77 Pis%E = 1.65 Pis%S = 1.65 CofCstE = 01 CofCstS = null Cof%E = 7.60 Cof%S = null");

  // A second import is numbered apart from the first.
  db.exec("INSERT INTO MXF_TMP_PIS_COFINS (CODIGO_PRODUTO, EAN, COD_NATUREZA_RECEITA) VALUES (200, 790, '105')");
  EXPECT_EQ(productRow("02", "0000200", "PRO_NATRECEITAISENTAPIS").value(0).toString(), "105");
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOGOPERACAO"), logs + 2);
}

TEST_F(MixFiscal, AnImportForNoKnownProductChangesNothingAndIsClearedAllTheSame) {
  const qint64 logs = count("SELECT COUNT(*) FROM LOGOPERACAO");
  // 10000123 cut to seven digits would be product 0000123.
  for (const char* code : {"999", "10000123"}) {
    // Barcode 789 does belong to product 0000123, so this also proves that a matching barcode is
    // not enough without the code.
    db.exec(QStringLiteral("INSERT INTO MXF_TMP_PIS_COFINS (CODIGO_PRODUTO, EAN, NCM, PIS_ALQ_S) "
                           "VALUES (%1, 789, '12345678', 9)")
                .arg(code));
    db.exec(QStringLiteral("INSERT INTO MXF_TMP_ICMS_SAIDA (CODIGO_PRODUTO, EAN, SNC_CST, SNC_ALQ) "
                           "VALUES (%1, 789, '60', 18)")
                .arg(code));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM MXF_TMP_PIS_COFINS"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MXF_TMP_ICMS_SAIDA"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOGOPERACAO"), logs);
  // Had either import matched, it would have set one of these: 12345678 gives class 05, the PIS
  // rate is 9 and the CST is 60.
  EXPECT_EQ(productRow("01", "0000123", "PRO_CLASFISCAL, PRO_ALIQUOTAPIS, PRO_SITTRIB"),
            (QVariantList{QVariant(), QVariant(), QVariant()}));
}

TEST_F(MixFiscal, IcmsImportSetsSituationDepartmentAndRatesThatAreGiven) {
  db.exec(
      "INSERT INTO MXF_TMP_ICMS_SAIDA (CODIGO_PRODUTO, EAN, SNC_CST, SNC_ALQ, SNC_ALQST, SNC_RBC) "
      "VALUES (123, 789, '60', 18, 4.5, NULL)");
  const QVariantList p =
      productRow("02", "0000123", "PRO_SITTRIB, PRO_DEPTOFIS, PRO_ICMSSUBSTITUICAO, PRO_REDBASECALCULO");
  ASSERT_EQ(p.size(), 4);
  // The two-digit CST is stored with a leading zero, so 60 becomes 060.
  EXPECT_EQ(p[0].toString(), "060");
  // The department is found by its rate: 18 belongs to department 01 in DEPTOFIS.
  EXPECT_EQ(p[1].toString(), "01");
  EXPECT_DOUBLE_EQ(p[2].toDouble(), 4.5);
  // SNC_RBC came as NULL, so the reduction of 7 from SetUp stays.
  EXPECT_DOUBLE_EQ(p[3].toDouble(), 7.0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MXF_TMP_ICMS_SAIDA"), 0);
  // Unlike the PIS/COFINS entry, this one leaves the absent SNC_RBC out instead of writing null.
  EXPECT_EQ(
      db.value("SELECT LOG_OBSERVACAO FROM LOGOPERACAO WHERE LOG_OBSERVACAO STARTING WITH 'Update PRODUTO'").toString(),
      "Update PRODUTO: 0000123 MIXFISCAL CodProd = 123 Ean = 789 SNC_CST = 60 SNC_ALQ = 18.00 SNC_ALQST = 4.50");
  // A rate no tax department has leaves the department as it was.
  db.exec("INSERT INTO MXF_TMP_ICMS_SAIDA (CODIGO_PRODUTO, EAN, SNC_ALQ) VALUES (200, 790, 25)");
  EXPECT_EQ(productRow("02", "0000200", "PRO_DEPTOFIS").value(0).toString(), "02");
}

// This test does not use the fixture, whose SetUp would run the update with the switch on.
TEST(MixFiscalOff, AnUpdateWithTheSwitchOffMakesNoViewsNorImportTriggers) {
  TempDatabase db{vd::test::fullSchemaTemplate()};
  // An underscore matches any single character in LIKE, so each one is escaped to stand for
  // itself.
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME LIKE 'EMP\\_%\\_MXF\\_VW\\_%' "
                     "ESCAPE '\\'")
                .toInt(),
            0);
  EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'MXF_'").toInt(), 0);
}

}  // namespace
}  // namespace vd::util::testing
