#pragma once
// A copy of the suite's whole-schema database, made the common routines' session for one test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "nfevendrino/registro.h"
#include "shared/contexto.h"
#include "tests/support/fixtures.h"

namespace nfetest {

// The installation's DANFE templates in the program folder's "Report", as the issuing pages require them.
inline void copiaRelatoriosDANFE(const vd::test::TempProgramFolder& pasta) {
  ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("Report")));
  const QDir modelos(QStringLiteral(VD_DANFE_MODELOS));
  for (const QString& nome : modelos.entryList({QStringLiteral("*.fr3")}, QDir::Files))
    ASSERT_TRUE(QFile::copy(modelos.filePath(nome), pasta.filePath(QStringLiteral("Report/") + nome)));
}

class BancoNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    funcoes::reiniciaContexto();
    db = std::make_unique<vd::test::TempFirebirdDatabase>(vd::test::fullSchemaTemplate());
    c = db->connect();
    funcoes::contexto().conexao = c;
    leiturasInteiras = nfevendrino::LeiturasInteiras();
  }
  void TearDown() override {
    // A generation reads the wide registers for the columns listed beside umaLinha; a step that asked for
    // another made its row be read again whole: that column belongs in the list.
    if (!leituraInteiraEsperada) EXPECT_EQ(nfevendrino::LeiturasInteiras(), leiturasInteiras);
    funcoes::reiniciaContexto();
  }
  // A general parameter, added when the database has no row for it.
  void param(const char* codigo, const char* valor) {
    c->execSQL(QStringLiteral("UPDATE OR INSERT INTO PARAMG (PARG_CODIGO, PARG_STATUS) VALUES (:C, :V) MATCHING "
                              "(PARG_CODIGO)"),
               {{"C", QString::fromUtf8(codigo)}, {"V", QString::fromUtf8(valor)}});
  }

  int leiturasInteiras = 0;
  bool leituraInteiraEsperada = false;  // a test of the whole-row read itself
  std::unique_ptr<vd::test::TempFirebirdDatabase> db;
  std::shared_ptr<vd::Connection> c;
};

}  // namespace nfetest
