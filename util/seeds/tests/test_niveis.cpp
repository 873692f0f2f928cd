// The permission catalogue as a new database receives it, and what later updates do to existing rows.
#include "util/seeds/niveis.h"
#include "util/seeds/tests/seed_database.h"

namespace vd::seeds::test {
namespace {

// The catalogue fields of one permission code. The defaulted comparison covers all three, so
// comparing two rows also catches a change in a flag.
struct Nivel {
  QVariant descricao, ativado, menu;
  bool operator==(const Nivel&) const = default;
};

class Niveis : public SeedDatabase {
 protected:
  // Reads the whole table into a map by code, which lets tests compare complete states before and
  // after an update. TRIM keeps blanks around the menu flag from affecting the comparisons.
  std::map<QString, Nivel> catalogue() {
    std::map<QString, Nivel> out;
    for (const QVariantList& r : rows("SELECT NIV_NIVEL, NIV_DESCRICAO, NIV_ATIVADO, TRIM(NIV_MENU) FROM NIVEIS"))
      out[r[0].toString()] = {r[1], r[2], r[3]};
    return out;
  }
  // Reads the table again on each call, so it shows the current state. An unknown code gives an
  // empty Nivel and no error; use catalogue().count() to test for presence.
  Nivel row(const char* code) { return catalogue()[u(code)]; }
  // Deletes first, so the row ends up with exactly these values whether or not the code existed.
  void put(const char* code, const QVariant& descricao, const QVariant& ativado, const QVariant& menu) {
    conn().execPositional("DELETE FROM NIVEIS WHERE NIV_NIVEL = ?", {u(code)});
    conn().execPositional("INSERT INTO NIVEIS (NIV_NIVEL, NIV_DESCRICAO, NIV_ATIVADO, NIV_MENU) VALUES (?, ?, ?, ?)",
                          {u(code), descricao, ativado, menu});
  }
  // The two fills run in this order because the second ends with the pass that sets the activation
  // on every row, including those the first one appended.
  void update() {
    ConnectionContext ctx(conn());
    insereNiveis(ctx);
    insereNiveis2(ctx);
  }
};

Nivel n(const char* descricao, const char* menu) {
  return {u(descricao), u("Sim"), u(menu)};
}

TEST_F(Niveis, NewDatabaseHoldsEveryAppendedCodeWithItsCaptionAndFlags) {
  // Blocks that delete a code are counted apart: none of their codes may be present in a new
  // database, while each appended code found there counts.
  int appended = 0, deleted = 0;
  const auto cat = catalogue();
  for (const NivelBlock& b : firstNiveisBlocks()) {
    const bool present = cat.count(u(b.code)) > 0;
    if (b.kind == NivelBlock::Kind::Delete)
      deleted += present;
    else
      appended += present;
  }
  EXPECT_EQ(appended, 1407);
  EXPECT_EQ(deleted, 0);
  int second = 0;
  for (const NivelBlock& b : secondNiveisBlocks()) second += cat.count(u(b.code)) > 0;
  EXPECT_EQ(second, 571);
  // 1407 + 571 = 1978. A code counted for both fills, or a row that comes from neither, would
  // upset the sum.
  EXPECT_EQ(cat.size(), 1407u + 571u);

  // A null menu means that only the start of the caption is checked, so for "4.17" just the
  // indentation is compared. The leading blanks are part of the caption.
  struct Sample {
    const char* code;
    const char* descricao;
    const char* menu;
  };
  const Sample expected[] = {
      {"1.01", "   Empresas", "True"},
      {"1.01.02.002", "      Paleta Parâmetros 1", "False"},
      {"1.02.03.97", "         Metas Vendas Representante/Grupo/Mês", "False"},
      {"1.09.68.002", "         Incluir", "True"},
      {"1.10.03.010", "         Ocultar Informações do Sistema Externo do Cliente", "False"},
      {"4.01.04.007.001", "            ", nullptr},
      {"4.11.03.163", "         Movimento de Saída do Almoxarifado", nullptr},
      {"4.17", "   ", nullptr},
      {"4.60.01.014.010", "            Estornar Finalização", "False"},
      {"4.61", "   FuelDesk - Balcão Posto", "True"},
      {"5.01.01.001", "      Paleta Lançamentos", "False"},
      {"5.04.02.002", "         Botão Gerar Duplicatas", "False"},
      {"5.11.03.004", "            Incluir", "False"},
      {"6.05", "   Balancete", "True"},
      {"7.15.001", "   Validação Obrigatória de Vendas em Aberto", "False"},
      {"7.19.05", "      Gerador de Relatórios em FastReport", "True"},
      {"7.22.05.001", "         Excluir Lançamentos", "False"},
      {"7.26.01", "      Alterar preço de bombas pelo PumpReader", "False"},
  };
  for (const Sample& s : expected) {
    // Stops the test here, since at() below would throw for an absent code.
    ASSERT_TRUE(cat.count(u(s.code))) << s.code;
    const Nivel& got = cat.at(u(s.code));
    if (s.menu) {
      EXPECT_EQ(got, n(s.descricao, s.menu)) << s.code;
    } else {
      EXPECT_TRUE(got.descricao.toString().startsWith(u(s.descricao))) << s.code;
    }
    EXPECT_EQ(got.ativado, u("Sim")) << s.code;  // the final pass sets it on every row
  }
  EXPECT_EQ(cat.count(u("1.10.06.001")), 0u);
  EXPECT_EQ(cat.count(u("4.30.01.005")), 0u);
  for (const auto& [code, r] : cat) {
    EXPECT_TRUE(r.menu == u("True") || r.menu == u("False")) << code.toStdString();
    EXPECT_LE(r.descricao.toString().size(), 100);
  }
}

// Some blocks hold one caption for appending a row and another for a row that exists. Code 6.05 is
// appended as "Balancete", and the next update renames it to "Gerenciais". From then on the row
// already holds the second caption, so the table settles.
TEST_F(Niveis, SecondUpdateChangesOnlyTheCaptionsWordedForExistingRowsAndAThirdNothing) {
  const auto first = catalogue();
  update();
  const auto second = catalogue();
  ASSERT_EQ(second.size(), first.size());
  // Collects the new caption of each row that differs in any field. A changed flag would also add
  // its code here and make the comparison fail.
  std::map<QString, QVariant> changed;
  for (const auto& [code, r] : second)
    if (!(first.at(code) == r)) changed[code] = r.descricao;
  const std::map<QString, QVariant> expected = {
      {u("1.10.03.010"), u("         Ocultar grupo Dados SPED")},
      {u("1.41"), u("   Parâmetros Comissão")},
      {u("4.11.03.163"), u("         Movimento do Almoxarifado")},
      {u("4.11.03.165"), u("         Movimento do Almoxarifado por Produto")},
      {u("6.05"), u("   Gerenciais")},
  };
  EXPECT_EQ(changed, expected);

  ConnectionContext third(conn());
  insereNiveis(third);
  insereNiveis2(third);
  // Compares contents and not the number of statements, so this says only that the table stays the
  // same.
  EXPECT_EQ(catalogue(), second);
}

// Each row is put into a state that differs from the seeded one, and a single update then shows
// which fields its block rewrites. Rows with the opposite flag or a foreign caption are chosen so
// that "kept" and "rewritten" cannot look alike.
TEST_F(Niveis, ExistingRowsKeepWhatTheirBlocksDoNotName) {
  put("1.01", u("   Minhas Empresas"), u("Não"), u("False"));        // menu forced back to True
  put("1.01.01.001", u("   Outra legenda"), QVariant(), u("True"));  // append-only: kept whole
  put("4.55", u("   Qualquer"), u("Sim"), u("True"));                // the one update to "False"
  put("5.14.01", u("      Botão"), u("Sim"), u("True"));             // updated to "False"
  put("4.61.01", u("      Operações"), u("Sim"), u("True"));         // no update: keeps "True"
  put("5.04.02.002", u("x"), u("Sim"), u("False"));                  // caption rewritten
  put("5.01.03.062", u("x"), u("Sim"), u("False"));                  // caption kept
  put("7.19.05", u("x"), u("Sim"), u("False"));                      // menu kept
  put("9.99", u("   Própria"), QVariant(), u("False"));              // no block: final pass only
  put("9.98", u("   Própria"), QVariant(), u("True"));
  put("1.10.06.001", u("   Obsoleta"), u("Sim"), u("True"));                         // obsolete code
  put("7.27.01.001", u("         Filtrar Contas a Receber"), u("Sim"), u("False"));  // former screen
  put("7.27.01.002", u("         Outra coisa"), u("Sim"), u("False"));
  conn().execPositional("DELETE FROM NIVEIS WHERE NIV_NIVEL = ?", {u("1.02")});  // appended again
  update();

  // The caption stays; the second fill's last pass makes every activation "Sim".
  EXPECT_EQ(row("1.01"), (Nivel{u("   Minhas Empresas"), u("Sim"), u("True")}));
  EXPECT_EQ(row("1.01.01.001"), (Nivel{u("   Outra legenda"), u("Sim"), u("True")}));
  EXPECT_EQ(row("4.55").menu, u("False"));
  EXPECT_EQ(row("5.14.01").menu, u("False"));
  EXPECT_EQ(row("4.61.01").menu, u("True"));
  EXPECT_EQ(row("5.04.02.002").descricao, u("         Botão Gerar Duplicatas"));
  EXPECT_EQ(row("5.01.03.062").descricao, u("x"));
  EXPECT_EQ(row("7.19.05").menu, u("False"));
  // Both rows began without an activation and now have "Sim", while their opposite menu flags are
  // untouched: the final pass changes the activation only.
  EXPECT_EQ(row("9.99"), (Nivel{u("   Própria"), u("Sim"), u("False")}));
  EXPECT_EQ(row("9.98"), (Nivel{u("   Própria"), u("Sim"), u("True")}));
  // The row was deleted before the update, so it returns with the seeded caption and flags.
  EXPECT_EQ(row("1.02"), n("   Representantes", "True"));
  const auto cat = catalogue();
  EXPECT_EQ(cat.count(u("1.10.06.001")), 0u);
  EXPECT_EQ(cat.count(u("7.27.01.001")), 0u);
  EXPECT_EQ(cat.count(u("7.27.01.002")), 1u);
  EXPECT_EQ(cat.count(u("7.22.10.001")), 1u);  // the same caption under the new code stays
}

}  // namespace
}  // namespace vd::seeds::test
