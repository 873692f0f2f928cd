// The bank payment-file code tables as a new database receives them, and an update over edited tables.
#include "util/seeds/bank_codes.h"
#include "util/seeds/tests/seed_database.h"

namespace vd::seeds::test {
namespace {

using BankCodes = SeedDatabase;

// The fixture hands over a copy of the template and no fill runs here, so these figures describe
// what a new installation already holds. A row added to or dropped from a code table has to be
// followed by its count here.
TEST_F(BankCodes, NewDatabaseHoldsEveryTableWithItsRows) {
  const std::pair<const char*, int> counts[] = {
      {"SPGTIPOPAG", 11},       {"SPGFORMAPAG", 23},        {"SPGTIPOFORMAPAG", 82},
      {"SPGFINALIDADEDOC", 14}, {"SPGFINALIDADETED", 43},   {"SPGSTATUSFUNCIONARIO", 25},
      {"SPGTIPOMOVIMENTO", 4},  {"SPGTABELAPAGTOGPS", 159}, {"SPGTABELACODIGORECEITA", 848},
      {"SPGOCORRENCIA", 110},
  };
  for (const auto& [table, n] : counts)
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), n) << table;

  struct Sample {
    const char* sql;
    QVariantList key;
    const char* text;
  };
  // Each key is bound to the single ? of its query. Numeric codes are bound as numbers and
  // occurrence codes as text, because "00" must keep its leading zero. The accented texts show
  // that the encoding survives the trip into the database.
  const Sample samples[] = {
      {"SELECT SPGFP_DESCRICAO FROM SPGFORMAPAG WHERE SPGFP_CODBANCO = '341' AND SPGFP_CODIGO = ?", {3}, "DOC \"C\""},
      {"SELECT SPGTP_DESCRICAO FROM SPGTIPOPAG WHERE SPGTP_CODIGO = ?", {15}, "Debêntures"},
      {"SELECT SPGFTED_DESCRICAO FROM SPGFINALIDADETED WHERE SPGFTED_CODIGO = ?", {99999}, "Outros"},
      {"SELECT SPGOC_DESCRICAO FROM SPGOCORRENCIA WHERE SPGOC_CODIGO = ?", {u("00")}, "PAGAMENTO EFETUADO"},
      {"SELECT SPGOC_DESCRICAO FROM SPGOCORRENCIA WHERE SPGOC_CODIGO = ?", {u("X4")}, "FORMA 32 INVÁLIDA"},
      {"SELECT SPGGPS_DESCRICAO FROM SPGTABELAPAGTOGPS WHERE SPGGPS_CODIGO = ?", {2100}, "Empresas em Geral - CNPJ"},
      {"SELECT SPGTCR_DESCRICAO FROM SPGTABELACODIGORECEITA WHERE SPGTCR_CODIGO = ?",
       {462},
       "ICMS - Regime periódico de apuração"},
      {"SELECT SPGTCR_DESCRICAO FROM SPGTABELACODIGORECEITA WHERE SPGTCR_CODIGO = ?",
       {220},
       "IRPJ-PJ OBRIGADAS AO LUCRO REAL - ENTIDADES NÃO FINANCEIRAS - BALANÇO TRIMESTRAL"},
  };
  for (const Sample& s : samples) EXPECT_EQ(value(s.sql, s.key).toString(), u(s.text)) << s.sql;
  // The pairs run 1 to 83 without 60, and keep the forms the form table does not hold.
  EXPECT_EQ(count("SELECT COUNT(*) FROM SPGTIPOFORMAPAG WHERE SPGTFP_ID = 60"), 0);
  // Ids 1 to 83 without 60 give 82 rows, the count expected for this table above.
  EXPECT_EQ(count("SELECT MAX(SPGTFP_ID) FROM SPGTIPOFORMAPAG"), 83);
  EXPECT_EQ(count("SELECT COUNT(*) FROM SPGTIPOFORMAPAG WHERE SPGTFP_CODIGOSPGTIPOPAG = 22 AND "
                  "SPGTFP_CODIGOSPGFORMAPAG IN (25, 27)"),
            2);
}

TEST_F(BankCodes, UpdateRestoresEditedTablesAndWritesNothingOverCurrentOnes) {
  // Code 77 belongs to no seed row, so only emptying the table can remove it; appending missing
  // rows would leave it there.
  conn().execSQL("INSERT INTO SPGTIPOPAG (SPGTP_CODBANCO, SPGTP_CODIGO, SPGTP_DESCRICAO) VALUES ('341', 77, 'MEU')");
  conn().execSQL("UPDATE SPGOCORRENCIA SET SPGOC_DESCRICAO = 'X' WHERE SPGOC_CODIGO = 'RJ'");
  const QList<QVariantList> receitas = rows("SELECT * FROM SPGTABELACODIGORECEITA ORDER BY 1");

  ConnectionContext ctx(conn());
  // The expected 123 statements are one emptying for each of the two edited tables, then 11
  // payment types and 110 occurrences inserted again.
  insereTabelasSisPag(ctx);
  EXPECT_EQ(count("SELECT COUNT(*) FROM SPGTIPOPAG WHERE SPGTP_CODIGO = 77"), 0);
  EXPECT_EQ(value("SELECT SPGOC_DESCRICAO FROM SPGOCORRENCIA WHERE SPGOC_CODIGO = 'RJ'").toString(),
            u("REGISTRO REJEITADO"));
  EXPECT_EQ(rows("SELECT * FROM SPGTABELACODIGORECEITA ORDER BY 1"), receitas);
  // Only the two edited tables were emptied and filled again.
  EXPECT_EQ(ctx.statements, 2 + 11 + 110);

  // A new context starts its own count, so zero means that this second run found every table
  // current.
  ConnectionContext again(conn());
  insereTabelasSisPag(again);
  EXPECT_EQ(again.statements, 0);
}

TEST_F(BankCodes, FailureKeepsEveryTableAsItWas) {
  // A table that already matches is left alone, so it is emptied to force the fill to insert into
  // it and meet the constraint.
  conn().execSQL("DELETE FROM SPGOCORRENCIA");
  // Leaves 10 of the 11 rows. The fill restores the eleventh before it fails on the later table,
  // so finding 10 afterwards proves the rollback covers both tables.
  conn().execSQL("DELETE FROM SPGTIPOPAG WHERE SPGTP_CODIGO = 10");
  // A stand-in table the fill cannot write: a check refuses every description it would write.
  conn().execSQL("ALTER TABLE SPGOCORRENCIA ADD CONSTRAINT SPGOC_TESTE CHECK (SPGOC_DESCRICAO = 'nada')");
  ConnectionContext ctx(conn());
  EXPECT_ANY_THROW(insereTabelasSisPag(ctx));
  EXPECT_EQ(count("SELECT COUNT(*) FROM SPGTIPOPAG"), 10);  // the earlier table's refill went back too
  EXPECT_EQ(count("SELECT COUNT(*) FROM SPGOCORRENCIA"), 0);
}

}  // namespace
}  // namespace vd::seeds::test
