// The sale program's query helper on both engines: errors reach the caller as the data layer's, with
// their codes; the first row comes from the engine's own row limit; a failed unit of work leaves nothing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/data/dberror.h"
#include "riziza/tests/fixture.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

class AjudanteBanco : public ::testing::TestWithParam<Motor> {};

TEST_P(AjudanteBanco, KeyViolationKeepsItsCodeThroughTheHelper) {
  Instalacao inst(GetParam());
  try {
    inst.db().exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES (:C, :N)", {{"C", "0001"}, {"N", "OUTRO"}});
    FAIL() << "a duplicate key was accepted";
  } catch (const vd::DbError& e) {
    EXPECT_EQ(e.code(), vd::DbErrorCode::KeyViolation) << e.message().toStdString();
    EXPECT_NE(e.engineCode(), 0);
  }
}

TEST_P(AjudanteBanco, FirstRowFollowsTheOrderAndNothingWhenNoRow) {
  Instalacao inst(GetParam());
  const auto primeiro = inst.db().selectFirst("REP_CODIGO, REP_NOME", "FROM REPRESE ORDER BY REP_CODIGO DESC");
  ASSERT_TRUE(primeiro.has_value());
  EXPECT_EQ(primeiro->value("REP_CODIGO").toString(), "0007");
  EXPECT_EQ(primeiro->value("REP_NOME").toString(), "MARIA");
  EXPECT_FALSE(inst.db().selectFirst("REP_CODIGO", "FROM REPRESE WHERE REP_CODIGO = :C", {{"C", "9999"}}));
}

TEST_P(AjudanteBanco, FailedUnitOfWorkIsRolledBackAndItsErrorKept) {
  Instalacao inst(GetParam());
  try {
    inst.db().transaction([&] {
      inst.db().exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES (:C, :N)", {{"C", "0002"}, {"N", "NOVO"}});
      inst.db().exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES (:C, :N)", {{"C", "0007"}, {"N", "DUPLO"}});
    });
    FAIL() << "a duplicate key was accepted";
  } catch (const vd::DbError& e) {
    EXPECT_EQ(e.code(), vd::DbErrorCode::KeyViolation);
  }
  EXPECT_FALSE(inst.db().selectFirst("REP_CODIGO", "FROM REPRESE WHERE REP_CODIGO = :C", {{"C", "0002"}}));
}

TEST_P(AjudanteBanco, UpdateTouchesOnlyTheKeyedRowAndBindsEveryValue) {
  Instalacao inst(GetParam());
  auto& db = inst.db();
  db.insere("REPRESE", {{"REP_CODIGO", "0002"}, {"REP_NOME", "ANTIGO"}});
  // The key column is also one of the columns set, and a value carries SQL of its own.
  const QString nome = "X'; DELETE FROM REPRESE; --";
  EXPECT_EQ(db.atualiza("REPRESE", {{"REP_CODIGO", "0003"}, {"REP_NOME", nome}}, {{"REP_CODIGO", "0002"}}), 1);
  const auto linhas = db.select("SELECT REP_CODIGO, REP_NOME FROM REPRESE ORDER BY REP_CODIGO");
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].value("REP_CODIGO").toString(), "0001");
  EXPECT_EQ(linhas[1].value("REP_CODIGO").toString(), "0003");
  EXPECT_EQ(linhas[1].value("REP_NOME").toString(), nome);
  EXPECT_EQ(linhas[2].value("REP_NOME").toString(), "MARIA");
  // No row under the key: nothing touched, nothing added.
  EXPECT_EQ(db.atualiza("REPRESE", {{"REP_NOME", "X"}}, {{"REP_CODIGO", "0002"}}), 0);
  EXPECT_EQ(db.select("SELECT REP_CODIGO FROM REPRESE").size(), 3u);
  // Without a key the whole table would be rewritten: refused before reaching the engine.
  EXPECT_THROW(db.atualiza("REPRESE", {{"REP_NOME", "X"}}, {}), std::invalid_argument);
  EXPECT_EQ(db.select("SELECT REP_CODIGO FROM REPRESE WHERE REP_NOME = 'X'").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Motores, AjudanteBanco, ::testing::Values(Motor::Firebird, Motor::Local),
                         [](const auto& info) { return info.param == Motor::Firebird ? "Firebird" : "Local"; });

}  // namespace
