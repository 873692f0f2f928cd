// The parameter help texts as a new database receives them, and what later updates do to the table.
#include "util/seeds/help_texts.h"
#include "util/seeds/tests/seed_database.h"

namespace vd::seeds::test {
namespace {

// Reads and refills PARAMGMODULOS, whose rows are addressed by parameter and module together. One
// parameter may have rows for several modules.
class HelpTexts : public SeedDatabase {
 protected:
  // Returns the four texts in the order of the SELECT: activation place, process description,
  // superior level, inferior level. Index 1 is therefore the description. A missing row gives an
  // empty list, which callers can tell apart from a row with blank texts by its size.
  QVariantList texts(const char* parametro, const char* modulo) {
    const auto r = rows(
        "SELECT PARGM_LOCALATIVACAO, PARGM_DESCPROCESSO, PARGM_NIVELSUPERIOR, PARGM_NIVELINFERIOR FROM PARAMGMODULOS "
        "WHERE PARGM_PARAMETRO = ? AND PARGM_MODULO = ?",
        {u(parametro), u(modulo)});
    return r.isEmpty() ? QVariantList() : r.first();
  }
  qint64 rowsOf(const char* parametro) {
    return count("SELECT COUNT(*) FROM PARAMGMODULOS WHERE PARGM_PARAMETRO = ?", {u(parametro)});
  }
  // Runs the whole fill in a context of its own and returns how many statements that run alone
  // issued. An error that the fill lets through reaches the caller.
  int update() {
    ConnectionContext ctx(conn());
    processaParamGModulo(ctx);
    return ctx.statements;
  }
};

// One expected row. The four texts stand in the same order as the columns that texts() selects.
struct Quoted {
  const char *parametro, *modulo, *local, *descricao, *superior, *inferior;  // nullptr: not compared
};

// The quoted texts keep their tabs, bare carriage returns, doubled blanks and misspellings,
// because the comparison is exact. An editor that normalises whitespace or line ends in these
// literals would make the test fail.
TEST_F(HelpTexts, NewDatabaseHoldsEveryKeyWithTheQuotedTextsByteForByte) {
  EXPECT_EQ(count("SELECT COUNT(*) FROM PARAMGMODULOS"), 794);
  // One slot per step; a further step needs a larger array and another figure in the comparison.
  // The six sizes add up to 802 entries against 794 rows, and the difference of eight fits keys
  // that are listed more than once.
  int steps[6] = {};
  for (size_t i = 0; i < helpTextSteps().size(); ++i) steps[i] = int(helpTextSteps()[i].size());
  EXPECT_EQ(std::vector<int>(steps, steps + 6), (std::vector<int>{126, 137, 97, 192, 234, 16}));

  const Quoted quoted[] = {
      {"4.18.010", "0009", "No cancelamento de Item pelo Balcão e Orçamento botão <F7 Cancela Item>.",
       "1.\tCaso este parâmetro esteja habilitado, o sistema irá permitir o cancelamento dos itens mesmo se a "
       "impressora estiver desconectada, com isso ele cancela o item selecionado do pedido normalmente.",
       "1.\tNão se Aplica",
       "1.\tNa tela VENDRINO - Utilitários - Manutenção de usuários.\r2.\tNa paleta {Operações}.\r3.\tNo nível "
       "4.19.02.005 Cancela Cupom, habilitar para o usuário"},
      {"1.01.006", "0072", "Na criação do Form (Tela). Onshow.",
       "1. Se o parâmetro estiver como [Sim] o sistema irá habilitar o botão <Recalcular> para o usuario, \r2. Caso "
       "estiver [Não] cada vez que abrir a tela de comissão ele irá efetuar o recalculo das comissões. \r3. (Não é "
       "recomendado utilizar este parâmetro como [Não])",
       "1.\tNa tela VENDRINO - Utilitários - Manutenção de usuários; \r2.\tNa paleta {Operações}; \r3.\tNo nível "
       "4.13.02.003 Recalcular Comissões - habilitar para o usuário; ",
       "1.\tNão se aplica."},
      {"4.18.091", "0032", "Impressão do Recibo de Pagamento.",
       "Se o parâmetro estiver configurado como [Sim], as parcelas pagas serão impressas ao final do recibo.",
       "1.\tParâmetro 4.18.019, ‘TIPO DO RECIBO DO CONTAS A RECEBER’, deve estar configurado como [Cupom].",
       "1.\tNão se aplica"},
      {"4.18.153", "0112", "1. Ao clicar no botão <Excluir>\r2. Ao abrir o formulário.", nullptr, nullptr, nullptr},
      {"4.18.189", "0107", "Movimento de Caixa - Ao clicar no botão [Gravar], ao fechar o caixa.",
       "Se o parâmetro estiver como [Sim],  gravar o fechamento de caixa, no final da impressão do fechamento, será "
       "impresso o Resumo de Vendas do caixa.",
       "1. Não se aplica.", "1. Não se aplica."},
      {"4.18.582", "0060", "1. [0060] VENDRINO - Geração de Duplicatas",
       "1. 1.1.1\tCaso o parâmetro esteja com o valor [Cliente] os boletos gerados por lote serão impressos "
       "ordenados pelo Cliente, caso esteja com valor [Nº Ordem] serão ordenados pelo número de ordem.",
       "1.\tNão se aplica", "1.\tNão se aplica"},
      {"4.18.210", "0008",
       "Pedido de Vendas.\r1.1.1 Ao abrir a tela Vendrino - Pedido de Vendas. \r1.1.2 Ao entrar na paleta "
       "{Vencimentos}. \r1.1.3 Ao clicar no botão [Finalizar]. \r1.1.4 Ao clicar no botão [Gravar NF].",
       nullptr, nullptr, "1.1.1 Não se aplica.\r1.1.2 Não se aplica.\r1.1.3 Não se aplica.\r1.1.4 Não se aplica."},
      {"4.18.320", "0008", "Ao entrar no campo [C. Interno]",
       "Se o valor do parâmetro for [Sim], o foco será jogado para o campo [C. Barras]", "Não se aplica",
       "Não se aplica"},
      {"4.18.300", "0054", "1.2.1 Ao clicar em <Gravar>\r1.2.2 Ao clicar em <Baixar> na aba {Baixar Vencimentos}",
       "1.2.1 e 1.2.2 Se o valor do parâmetro for [Sim], o tipo de cobrança lançada será o determinado para cada "
       "conta ao invéz de ser um tipo unico (fixado como parâmetro)",
       "1.2.1 Não se aplica", "1.2.1 Não se aplica"},
      {"4.18.304", "0009", "1.1.1 Ao teclar F11 ou a tecla de tira-teima do mini teclado",
       "1.1.1 Se o valor do parâmetro for [Sim] será aberto o formulário VENDRINO - Consulta de Produtos ao invés do "
       "tira-teima.",
       "1.1 Não se aplica", "1.1.1 4.18.049 UTILIZA CONSULTA DE PRODUTOS PARAMETRIZA"},
      {"4.18.140", "0032", "No momento da baixa.",
       "Se o parâmetro estiver com valor [Sim],ao dar a baixa o lançamento continua o anterior sem ser alterado.",
       "Não se aplica.", "Não se aplica."},
      {"4.18.426", "0115", "1.1 Ao vender produto",
       "1.1.1\tCaso o parâmetro estiver [Sim], ao tentar vender um produto não cadastrado é emitido um Beep.",
       "1.1.1 Não se aplica ", "1.1.1 Não se aplica "},
      {"4.18.530", "1387", "1 [1387] VENDRINO - Posto de Combustíveis",
       "1.1 Caso valor do parâmetro esteja [Sim] o sistema só irá permitir vender combustível caso exista alguma "
       "leitura do bico em aberto no sistema. Caso esteja [Não] o sistema irá permitir vender combustível através do "
       "código de barras normalmente ou através de leituras.",
       "1.1 Não se aplica.", "1.1 Parâmetro 4.18.531 = Não;"},
  };
  for (const Quoted& q : quoted) {
    SCOPED_TRACE(std::string(q.parametro) + " / " + q.modulo);
    const QVariantList t = texts(q.parametro, q.modulo);
    // ASSERT and not EXPECT, because the loop below indexes four texts and a missing row gives an
    // empty list.
    ASSERT_EQ(t.size(), 4);
    // Must follow the column order of texts(), since both lists are read with the same index.
    const char* expected[] = {q.local, q.descricao, q.superior, q.inferior};
    for (int i = 0; i < 4; ++i)
      if (expected[i]) EXPECT_EQ(t[i].toString(), u(expected[i])) << "text " << i;
  }

  // Several screens per parameter; parameters that no step documents.
  const std::pair<const char*, int> perParameter[] = {
      {"4.18.513", 3}, {"4.18.318", 6}, {"4.18.090", 7}, {"4.18.156", 2}, {"4.18.062", 5},
      {"4.18.046", 0}, {"4.18.211", 0}, {"4.18.330", 0}, {"4.18.405", 0}, {"4.18.568", 0},
  };
  // The zeros matter as much as the other counts: those parameters must not gain a help row from
  // any step.
  for (const auto& [parametro, n] : perParameter) EXPECT_EQ(rowsOf(parametro), n) << parametro;
  // A key written twice within one run ends with its last texts.
  EXPECT_EQ(texts("4.18.392", "0008").value(1).toString(), u(helpTextSteps()[4][17].descProcesso));
  // Ties the fixed position, entry 17 of the fifth step, to its key. If an entry is inserted
  // before it, this check fails and both indexes have to move.
  EXPECT_EQ(u(helpTextSteps()[4][17].parametro), u("4.18.392"));
}

// The template already holds the final texts. A key listed twice with different texts must not
// swing to the first version and back, as that would count as two statements.
TEST_F(HelpTexts, SecondUpdateWritesNothing) {
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM PARAMGMODULOS"), 794);
}

TEST_F(HelpTexts, UpdateRestoresEditedTextsAndKeepsRowsOfOtherKeys) {
  // Two columns of one row are changed, one of them to NULL. The row comes back with a single
  // statement, so the edits are not counted per column.
  conn().execPositional(
      "UPDATE PARAMGMODULOS SET PARGM_DESCPROCESSO = ?, PARGM_NIVELINFERIOR = NULL "
      "WHERE PARGM_PARAMETRO = '4.18.189' AND PARGM_MODULO = '0107'",
      {u("texto do usuário")});
  conn().execPositional("DELETE FROM PARAMGMODULOS WHERE PARGM_PARAMETRO = '4.18.320' AND PARGM_MODULO = '0008'", {});
  // No step documents this parameter, as the zero in the counts per parameter shows, so the row
  // stands for help that a user added.
  conn().execPositional(
      "INSERT INTO PARAMGMODULOS (PARGM_PARAMETRO, PARGM_MODULO, PARGM_DESCPROCESSO) "
      "VALUES ('4.18.046', '0008', ?)",
      {u("ajuda própria")});
  conn().execPositional(
      "UPDATE PARAMGMODULOS SET PARGM_DESCPROCESSO = ? "
      "WHERE PARGM_PARAMETRO = '4.18.189' AND PARGM_MODULO = '0009'",
      {u("outra")});

  // One statement for each of the two edited rows and one for the deleted row. The user's own row
  // costs none.
  EXPECT_EQ(update(), 3);
  EXPECT_EQ(texts("4.18.189", "0107"),
            (QVariantList{u("Movimento de Caixa - Ao clicar no botão [Gravar], ao fechar o caixa."),
                          u("Se o parâmetro estiver como [Sim],  gravar o fechamento de caixa, no final da impressão "
                            "do fechamento, será impresso o Resumo de Vendas do caixa."),
                          u("1. Não se aplica."), u("1. Não se aplica.")}));
  EXPECT_EQ(texts("4.18.320", "0008").value(0).toString(), u("Ao entrar no campo [C. Interno]"));
  EXPECT_EQ(texts("4.18.046", "0008").value(1).toString(), u("ajuda própria"));
  // 794 seeded rows, less one deleted and plus one added, are 794 before the update; restoring the
  // deleted row makes 795.
  EXPECT_EQ(count("SELECT COUNT(*) FROM PARAMGMODULOS"), 795);
}

// A trigger that refuses chosen keys stands for any error of a row.
class FailingHelpTexts : public HelpTexts {
 protected:
  // Makes the fill fail on chosen rows, each key written as "parameter/module". The rows are
  // deleted as well, because a row that is already current would not be written and the trigger
  // would never fire.
  void refuse(const QStringList& keys) {
    // The exception has to exist before the trigger that names it is created.
    conn().execPositional("CREATE EXCEPTION E_AJUDA_RECUSADA 'ajuda recusada'", {});
    QStringList conds;
    for (const QString& k : keys) {
      const QStringList p = k.split('/');
      // The keys are placed in the text because a trigger body takes no bound parameters. Two keys
      // give two bracketed conditions joined by OR, so either one raises the exception.
      conds << QStringLiteral("(NEW.PARGM_PARAMETRO = '%1' AND NEW.PARGM_MODULO = '%2')").arg(p[0], p[1]);
      conn().execPositional("DELETE FROM PARAMGMODULOS WHERE PARGM_PARAMETRO = ? AND PARGM_MODULO = ?", {p[0], p[1]});
    }
    conn().execPositional(QStringLiteral("CREATE TRIGGER T_AJUDA_RECUSADA FOR PARAMGMODULOS BEFORE INSERT OR UPDATE "
                                         "AS BEGIN IF (%1) THEN EXCEPTION E_AJUDA_RECUSADA; END")
                              .arg(conds.join(" OR ")),
                          {});
    // Removes a row that the trigger does not refuse. Whether it is back after an update tells if
    // the fill went on past the failures.
    conn().execPositional("DELETE FROM PARAMGMODULOS WHERE PARGM_PARAMETRO = '1.01.007'", {});
  }
  // The reporter is set through a free function and outlives the test, while the lambdas in the
  // tests refer to a local list. Without this reset, a later report would write to a list that no
  // longer exists.
  void TearDown() override { setHelpTextReporter({}); }
};

// A refused row costs only itself: the fill reports it and goes on to the next one.
TEST_F(FailingHelpTexts, AGuardedRowIsReportedOnceWithItsPrefixAndTheOthersAreWritten) {
  refuse({"1.01.003/0055", "1.01.005/0072", "4.18.582/0060"});
  QStringList reported;
  setHelpTextReporter([&](const QString& t) { reported << t; });
  update();
  ASSERT_EQ(reported.size(), 3);
  // The first refused row is reported without a colon after "informa", the other two with one. The
  // second condition is needed to pin this difference, so the wording cannot be made uniform
  // without changing the test.
  EXPECT_TRUE(reported[0].startsWith("Vendrino informa ") && !reported[0].startsWith("Vendrino informa:"))
      << reported[0].toStdString();
  for (const QString& r : reported) EXPECT_TRUE(r.contains("ajuda recusada")) << r.toStdString();
  EXPECT_TRUE(reported[1].startsWith("Vendrino informa: "));
  EXPECT_TRUE(reported[2].startsWith("Vendrino informa: "));
  // The rows after each failure are written, and the failed ones are not.
  EXPECT_EQ(rowsOf("1.01.007"), 1);
  EXPECT_TRUE(texts("1.01.003", "0055").isEmpty());
  EXPECT_EQ(texts("1.01.005", "0033").size(), 4);
  // Only the three refused rows are missing, so the marker row deleted by refuse() is counted as
  // restored.
  EXPECT_EQ(count("SELECT COUNT(*) FROM PARAMGMODULOS"), 794 - 3);
}

// The first row is not guarded like the others: its error leaves the fill, nothing is reported,
// and the marker row stays absent because no later row is reached.
TEST_F(FailingHelpTexts, AFailingFirstRowEndsTheFillWithTheError) {
  refuse({"1.01.001/0055"});
  QStringList reported;
  setHelpTextReporter([&](const QString& t) { reported << t; });
  EXPECT_ANY_THROW(update());
  EXPECT_TRUE(reported.isEmpty());
  EXPECT_EQ(rowsOf("1.01.007"), 0);
}

}  // namespace
}  // namespace vd::seeds::test
