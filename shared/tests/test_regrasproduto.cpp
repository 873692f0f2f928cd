// The product rules of a sale: the promotion quantity limit, the customer's black list, the products related to the
// user and the free-stock block.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/core/clock.h"
#include "platform/ui/guard.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/produtos.h"
#include "shared/tests/bancotest.h"
#include "shared/tests/sharedtest.h"

using namespace funcoes;
using sharedtest::u;

namespace {

// The window title that each scripted message in these tests must carry.
const QString kTitulo = u("VENDRINO - Sistemas Comerciais");

// One call of the audit callback. The fields stand in the order of the callback's arguments,
// because the fixture fills them by position.
struct Auditoria {
  QString pedido, cliente, texto, modulo;
};

// Builds the tables the rules read, records audit calls and supervisor requests, and offers
// helpers to script a supervisor and detect an abort. PEDIVE and LOG are not created here; they
// come from the base fixture.
class RegrasProduto : public sharedtest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    // The base versions of these two tables are replaced by ones with the promotion and free-stock
    // columns. They must be dropped before the CREATE statements below reuse their names.
    for (const char* t : {"PRODUTO", "PEDIVEI"}) db->execSQL(u("DROP TABLE ") + QString::fromLatin1(t));
    for (const char* s : {
             "CREATE TABLE PRODUTO (PRO_EMPRESA VARCHAR(2) NOT NULL, PRO_CODIGO VARCHAR(14) NOT NULL, "
             "PRO_DESCRICAO VARCHAR(40), PRO_QTDEPROMOCAO DOUBLE PRECISION, PRO_DATAPROMOCAO DATE, PRO_DATAFINAL DATE, "
             "PRO_PROMOCAO VARCHAR(5), PRO_BLOQVDASEMESTLIVRE VARCHAR(5), PRO_ESTOQUELIVRE DOUBLE PRECISION, "
             "CONSTRAINT PRODUTO PRIMARY KEY (PRO_EMPRESA, PRO_CODIGO))",
             "CREATE TABLE PEDIVEI (PEDVI_EMPRESA VARCHAR(2) NOT NULL, PEDVI_NUMEROPED VARCHAR(6) NOT NULL, "
             "PEDVI_ORDEM INTEGER NOT NULL, PEDVI_PRODUTO VARCHAR(14), PEDVI_QTDE DOUBLE PRECISION, PEDVI_PROMOCAO "
             "VARCHAR(5), CONSTRAINT PEDIVEI PRIMARY KEY (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_ORDEM))",
             "CREATE TABLE COMANDA (COM_EMPRESA VARCHAR(2) NOT NULL, COM_TIPOCOMANDA VARCHAR(1) NOT NULL, COM_COMANDA "
             "VARCHAR(6) NOT NULL, COM_SEQUENCIA INTEGER NOT NULL, COM_DATA DATE, CONSTRAINT COMANDA PRIMARY KEY "
             "(COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA))",
             "CREATE TABLE COMANDAI (COMI_EMPRESA VARCHAR(2) NOT NULL, COMI_TIPOCOMANDA VARCHAR(1) NOT NULL, "
             "COMI_COMANDA VARCHAR(6) NOT NULL, COMI_SEQUENCIA INTEGER NOT NULL, COMI_SEQUENCIAITEM INTEGER NOT NULL, "
             "COMI_PRODUTO VARCHAR(14), COMI_QTDE DOUBLE PRECISION, COMI_PROMOCAO VARCHAR(5), CONSTRAINT COMANDAI "
             "PRIMARY KEY (COMI_EMPRESA, COMI_TIPOCOMANDA, COMI_COMANDA, COMI_SEQUENCIA, COMI_SEQUENCIAITEM))",
             "CREATE TABLE LISTANEGRAPRODUTO (LNP_EMPRESA VARCHAR(2) NOT NULL, LNP_CLIENTE VARCHAR(6) NOT NULL, "
             "LNP_PRODUTO VARCHAR(14) NOT NULL, LNP_PERMITECOMSENHA VARCHAR(5), CONSTRAINT LISTANEGRAPRODUTO PRIMARY "
             "KEY (LNP_EMPRESA, LNP_CLIENTE, LNP_PRODUTO))",
             "CREATE TABLE PRODUTOUSUARIO (PROUS_EMPRESA VARCHAR(2) NOT NULL, PROUS_PRODUTO VARCHAR(14) NOT NULL, "
             "PROUS_USUARIO VARCHAR(15) NOT NULL, CONSTRAINT PRODUTOUSUARIO PRIMARY KEY (PROUS_EMPRESA, PROUS_PRODUTO, "
             "PROUS_USUARIO))",
         })
      db->execSQL(QString::fromLatin1(s));
    // Audit entries are kept in memory, so a test can check their text and also that none was
    // written.
    contexto().logOperacao = [this](const QString& p, const QString& c, const QString& t, const QString& m) {
      auditoria.push_back({p, c, t, m});
    };
  }
  // The dialog and the clock are set outside the fixture and would outlive it. The dialog's lambda
  // holds this fixture's pointer, so it has to be removed before the fixture is destroyed.
  void TearDown() override {
    DefineDialogoSupervisor({});
    vd::setClock(nullptr);
    BancoTest::TearDown();
  }

  // The supervisor dialog answers `liberacao` and notes what it was asked for.
  void supervisor(Liberacao liberacao) {
    // The answer is captured by value, since the dialog is called long after supervisor() has
    // returned. Calling supervisor() again replaces the answer but keeps the requests noted so
    // far.
    DefineDialogoSupervisor([this, liberacao](const QString& codigo, const QString& titulo) {
      pedidos.push_back(codigo + QStringLiteral(" | ") + titulo);
      return liberacao;
    });
  }
  // Reads the flag back from the database, to show whether a check really ended the promotion. The
  // flag is the text True or False.
  QString promocao(const char* produto) {
    return db
        ->selectValue(u("SELECT PRO_PROMOCAO FROM PRODUTO WHERE PRO_EMPRESA = '01' AND PRO_CODIGO = :P"),
                      {{"P", u(produto)}})
        .toString();
  }
  // Tells whether the call ended in a SilentAbort, the way a rule stops the sale after giving its
  // message. Another exception type is not caught, so it still fails the test.
  template <typename Fn>
  bool aborta(Fn fn) {
    try {
      fn();
      return false;
    } catch (const vd::SilentAbort&) {
      return true;
    }
  }

  std::vector<Auditoria> auditoria;
  QStringList pedidos;
};

// A promotion of 10 units from 01/12 to 10/12: 5 sold in orders and 3 in tabs of the period at the promotional
// price, around sales that do not count (before or after it, at the normal price, of another product or company).
class LimitePromocao : public RegrasProduto {
 protected:
  void SetUp() override {
    RegrasProduto::SetUp();
    // Orders count 2 + 3 units and the tab 3, so 8 of the 10 are sold and 2 remain. The sales of
    // 01/12 and 10/12 count, so both ends of the period are included. Tab 000010 has a second
    // sequence dated 12/12, and company 02 reuses order number 000001: joining on the number alone
    // would add their 9 units.
    for (const char* s : {
             "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_QTDEPROMOCAO, PRO_DATAPROMOCAO, "
             "PRO_DATAFINAL, PRO_PROMOCAO) VALUES ('01', 'P1', 'CAFE 500G', 10, '2026-12-01', '2026-12-10', 'True')",
             "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_QTDEPROMOCAO, PRO_PROMOCAO) VALUES "
             "('01', 'P2', 'ACUCAR', 0, 'True')",
             "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA) VALUES ('01', '000001', '2026-12-01')",
             "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA) VALUES ('01', '000002', '2026-12-10')",
             "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA) VALUES ('01', '000003', '2026-11-30')",
             "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA) VALUES ('01', '000004', '2026-12-11')",
             "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA) VALUES ('02', '000001', '2026-12-05')",
             "INSERT INTO PEDIVEI VALUES ('01', '000001', 1, 'P1', 2, 'True')",
             "INSERT INTO PEDIVEI VALUES ('01', '000001', 2, 'P1', 7, 'False')",
             "INSERT INTO PEDIVEI VALUES ('01', '000001', 3, 'P2', 7, 'True')",
             "INSERT INTO PEDIVEI VALUES ('01', '000002', 1, 'P1', 3, 'True')",
             "INSERT INTO PEDIVEI VALUES ('01', '000003', 1, 'P1', 9, 'True')",
             "INSERT INTO PEDIVEI VALUES ('01', '000004', 1, 'P1', 9, 'True')",
             "INSERT INTO PEDIVEI VALUES ('02', '000001', 1, 'P1', 9, 'True')",
             "INSERT INTO COMANDA VALUES ('01', 'M', '000010', 1, '2026-12-05')",
             "INSERT INTO COMANDA VALUES ('01', 'M', '000010', 2, '2026-12-12')",
             "INSERT INTO COMANDAI VALUES ('01', 'M', '000010', 1, 1, 'P1', 3, 'True')",
             "INSERT INTO COMANDAI VALUES ('01', 'M', '000010', 1, 2, 'P1', 4, 'False')",
             "INSERT INTO COMANDAI VALUES ('01', 'M', '000010', 2, 1, 'P1', 9, 'True')",
         })
      db->execSQL(QString::fromLatin1(s));
  }
};

// With 8 sold, asking for 2 reaches exactly 10 and passes, while 3 would make 11 and is refused. A
// refusal with units still left does not end the promotion or write an audit entry, since a
// smaller quantity can still be sold at that price.
TEST_P(LimitePromocao, QuantitiesWithinTheLimitPassAndThoseBeyondAreToldWhatRemains) {
  sharedtest::ScriptedDialogs script;
  EXPECT_TRUE(VerificaLimitePromocao(u("P1"), u("000050"), false, 2));
  // The check also reports through contexto() that the product has a promotion limit.
  EXPECT_TRUE(contexto().ProdutoComLimitePromocao);

  script
      ->expect(kTitulo, u("Atenção! Resta(m) apenas 2 unidade(s) deste item em promoção.\rAltere a quantidade na "
                          "venda ou a quantidade em promoção, para vendê-lo com valor promocional.\r\r"))
      .press("OK");
  EXPECT_FALSE(VerificaLimitePromocao(u("P1"), u("000050"), false, 3));
  EXPECT_FALSE(VerificaLimitePromocao(u("P1"), u("000050"), true, 3));  // silent: no word
  EXPECT_EQ(promocao("P1"), u("True"));
  EXPECT_TRUE(auditoria.empty());
}

TEST_P(LimitePromocao, ALimitReachedEndsThePromotionUnlessTheCheckIsSilent) {
  // Brings the total from 8 to 10, so nothing remains and even one unit is too many.
  db->execSQL(u("INSERT INTO PEDIVEI VALUES ('01', '000002', 2, 'P1', 2, 'True')"));  // 10 sold now
  // The silent call comes first because it must leave the flag as it is; the call with a message
  // then switches it off for good.
  EXPECT_FALSE(VerificaLimitePromocao(u("P1"), u("000050"), true, 1));
  EXPECT_EQ(promocao("P1"), u("True"));

  sharedtest::ScriptedDialogs script;
  script
      ->expect(kTitulo, u("Atenção! Qtde. máxima de promoção já foi atiginda!\rO produto sairá da promoção para que "
                          "seja vendido com preço normal.\r\r"))
      .press("OK");
  // The answer is still false although the product has just left the promotion: this quantity was
  // not accepted at the promotional price.
  EXPECT_FALSE(VerificaLimitePromocao(u("P1"), u("000050"), false, 1));
  EXPECT_EQ(promocao("P1"), u("False"));
  // Exactly one entry, so the silent call wrote none. It carries the order number passed in and no
  // customer, because the check is not given one.
  ASSERT_EQ(auditoria.size(), 1u);
  EXPECT_EQ(auditoria[0].pedido, u("000050"));
  EXPECT_EQ(auditoria[0].cliente, QString());
  EXPECT_EQ(auditoria[0].texto,
            u("Produto: P1 - CAFE 500G saiu de promoção por atingir a quantidade máxima de 10 unidade(s) vendida(s)."));
  EXPECT_EQ(auditoria[0].modulo, u("Riziza"));
}

// P2 has a limit of 0, which means no limit, so even 1000 units pass.
TEST_P(LimitePromocao, NoLimitPassesAndAnUnknownProductDoesNot) {
  // The flag starts as true in both halves, so that clearing it for P2 can be told from leaving it
  // alone for the unknown P9.
  contexto().ProdutoComLimitePromocao = true;
  EXPECT_TRUE(VerificaLimitePromocao(u("P2"), u("000050"), false, 1000));
  EXPECT_FALSE(contexto().ProdutoComLimitePromocao);
  contexto().ProdutoComLimitePromocao = true;
  EXPECT_FALSE(VerificaLimitePromocao(u("P9"), u("000050"), false, 1));
  EXPECT_TRUE(contexto().ProdutoComLimitePromocao);  // left as it was
}

// A listed product is refused outright or can be released, depending on LNP_PERMITECOMSENHA. For
// one that can be released, the user's own right is tried first and the supervisor dialog only
// after it.
TEST_P(RegrasProduto, TheBlackListRefusesOrAsksForASupervisorOnFirebirdOnly) {
  // P1 can never be released and P2 can. GERENTE holds the right that releases it.
  for (const char* s : {"INSERT INTO LISTANEGRAPRODUTO VALUES ('01', '000007', 'P1', 'False')",
                        "INSERT INTO LISTANEGRAPRODUTO VALUES ('01', '000007', 'P2', 'True')",
                        "INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('GERENTE', '4.01.11.028')"})
    db->execSQL(QString::fromLatin1(s));
  // A supervisor who refuses is installed even where no dialog is expected, so an unwanted request
  // shows up in pedidos.
  supervisor({});
  // On the local engine the list has no effect: even P1, which is listed without release, passes
  // and nobody is asked.
  if (!firebird()) {
    for (const char* produto : {"P1", "P2", "P3"}) EXPECT_TRUE(VerificaListaNegra(u("000007"), u(produto)));
    EXPECT_TRUE(pedidos.isEmpty());
    return;
  }
  // The entry must match both customer and product: P3 is not listed for this customer, and P1 is
  // not listed for customer 000008.
  EXPECT_TRUE(VerificaListaNegra(u("000007"), u("P3")));
  EXPECT_TRUE(VerificaListaNegra(u("000008"), u("P1")));
  EXPECT_FALSE(VerificaListaNegra(u("000007"), u("P1")));  // no password can release it
  // The same user who holds the right is still refused P1, so the product's own setting is
  // stronger than the right.
  contexto().UsuarioLogado = u("GERENTE");
  EXPECT_FALSE(VerificaListaNegra(u("000007"), u("P1")));
  EXPECT_TRUE(VerificaListaNegra(u("000007"), u("P2")));  // the user's own right
  EXPECT_TRUE(pedidos.isEmpty());

  // CAIXA lacks the right, so P2 now depends on the dialog. The first answer releases it and the
  // second refuses it; only the refusal shows a message, and neither is audited.
  contexto().UsuarioLogado = u("CAIXA");
  supervisor({true, u("GERENTE")});
  EXPECT_TRUE(VerificaListaNegra(u("000007"), u("P2")));
  EXPECT_EQ(pedidos, QStringList{u("4.01.11.028 | PRODUTO NA LISTA NEGRA")});
  supervisor({});
  sharedtest::ScriptedDialogs script;
  script->expect(kTitulo, u("Usuário sem permissão para vender produtos da lista negra.\r\r")).press("OK");
  EXPECT_FALSE(VerificaListaNegra(u("000007"), u("P2")));
  EXPECT_TRUE(auditoria.empty());
}

// The rule passes in silence, or clears the product and aborts, or goes on with an audit entry.
// Which one depends on the relation, the user's own right and who releases the sale.
TEST_P(RegrasProduto, AProductNotRelatedToTheUserNeedsTheRightOrAnAuditedRelease) {
  // The relation of P2 belongs to company 02, so it does not count for this sale. FISCAL holds a
  // right, but the one for the black list, so a release by that user must not be accepted here.
  for (const char* s : {"INSERT INTO PRODUTOUSUARIO VALUES ('01', 'P1', 'CAIXA')",
                        "INSERT INTO PRODUTOUSUARIO VALUES ('02', 'P2', 'CAIXA')",
                        "INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('GERENTE', '4.01.12.023')",
                        "INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('FISCAL', '4.01.11.028')"})
    db->execSQL(QString::fromLatin1(s));
  // The audit text contains the day of the release, so the clock is fixed to make that text
  // predictable.
  vd::setClock(std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 19), QTime(10, 0))));
  int limpezas = 0;
  // The rule receives only the product code. It clears the product and learns the order, the
  // customer and the product text through these callbacks, which the test has to supply.
  contexto().limpaProduto = [&] { ++limpezas; };
  contexto().pedidoNaTela = [] { return Contexto::PedidoNaTela{u("000123"), u("000007")}; };
  contexto().textoProduto = [] { return u("CAFE 500G"); };
  supervisor({});

  // P2 is unrelated, yet it passes here because the check applies only once TemProdutoUsuario is
  // set.
  ValidaProdutoUsuario(u("P2"));  // the user is not restricted
  contexto().TemProdutoUsuario = true;
  ValidaProdutoUsuario(u("P1"));  // related
  EXPECT_TRUE(pedidos.isEmpty());

  // Refused: not released, or released by someone without the right.
  sharedtest::ScriptedDialogs script;
  // The supervisor's answer alone is not enough: the named user must also hold right 4.01.12.023.
  // FISCAL and an empty name are therefore refused in the same way as no release at all.
  for (const Liberacao& l : {Liberacao{}, Liberacao{true, u("FISCAL")}, Liberacao{true, QString()}}) {
    supervisor(l);
    script
        ->expect(kTitulo,
                 u("Operação Bloqueada. Usuário sem permissão para vender item sem relação com o usuário logado!\r\r"))
        .press("OK");
    EXPECT_TRUE(aborta([] { ValidaProdutoUsuario(u("P2")); })) << l.UsuarioSupervisor.toStdString();
  }
  // Each refusal clears the product once and asks once, so three rounds give three of each.
  EXPECT_EQ(limpezas, 3);
  EXPECT_EQ(pedidos.size(), 3);
  EXPECT_EQ(pedidos.first(), u("4.01.12.023 | Produto sem relação com o usuário"));
  EXPECT_TRUE(auditoria.empty());

  // A valid release lets the sale go on and leaves one entry naming who released it, with the
  // order and customer taken from the screen callbacks.
  supervisor({true, u("GERENTE")});
  EXPECT_FALSE(aborta([] { ValidaProdutoUsuario(u("P2")); }));
  ASSERT_EQ(auditoria.size(), 1u);
  EXPECT_EQ(auditoria[0].pedido, u("000123"));
  EXPECT_EQ(auditoria[0].cliente, u("000007"));
  EXPECT_EQ(auditoria[0].texto, u("Permissão concedida pelo usuário:GERENTE para vender item sem relação com o "
                                  "usuário do produto CAFE 500G ocorrido em 19/12/2026"));
  EXPECT_EQ(auditoria[0].modulo, u("Venda Balcão"));

  contexto().UsuarioLogado = u("GERENTE");  // holds the right: no dialog
  pedidos.clear();
  ValidaProdutoUsuario(u("P2"));
  EXPECT_TRUE(pedidos.isEmpty());
  // The count is still the 3 of the refusals, so neither the release nor the user's own right
  // cleared the product.
  EXPECT_EQ(limpezas, 3);
}

// The rule blocks a quantity only when it is larger than the free stock and the product has the
// block switched on. A refusal shows the figures, moves the focus and aborts.
TEST_P(RegrasProduto, AProductBlockedBeyondItsFreeStockRefusesALargerQuantity) {
  // The flag of P1 is stored with a trailing blank, so the comparison has to ignore it; an exact
  // match with True would let the sale through.
  for (const char* s : {"INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_BLOQVDASEMESTLIVRE, "
                        "PRO_ESTOQUELIVRE) VALUES ('01', 'P1', 'CAFE 500G', 'True ', 1500.5)",
                        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_BLOQVDASEMESTLIVRE, "
                        "PRO_ESTOQUELIVRE) VALUES ('01', 'P2', 'ACUCAR', 'False', 0)"})
    db->execSQL(QString::fromLatin1(s));
  // Focus can only be checked on controls in a shown and active window, hence the real window in
  // place of loose fields.
  QWidget janela;
  auto* campo = new QLineEdit(&janela);
  auto* outro = new QLineEdit(&janela);
  auto* terceiro = new QLineEdit(&janela);
  auto* layout = new QVBoxLayout(&janela);
  for (QWidget* w : {campo, outro, terceiro}) layout->addWidget(w);
  janela.show();
  QApplication::setActiveWindow(&janela);

  // A quantity equal to the free stock passes. P2 passes with no stock because its block is off,
  // and P9, like P1 in company 02, has no product row to block it.
  const struct {
    const char* empresa;
    const char* produto;
    double qtde;
  } passam[] = {{"01", "P1", 1500.5}, {"01", "P2", 10}, {"01", "P9", 10}, {"02", "P1", 2000}};
  for (const auto& c : passam)
    EXPECT_FALSE(aborta([&] { VerificaEstoqueLivre(u(c.empresa), u(c.produto), campo, outro, c.qtde); }))
        << c.produto << " " << c.qtde;

  // Figures use a dot for thousands and a comma for decimals, so 1500.75 becomes 1.500,75.
  const QString aviso =
      u("Atenção!\n\nProduto P1 - CAFE 500G está parâmetrizado para Bloquear Venda sem Estoque "
        "Livre.\n\nA Quantidade atual da Venda: 1.500,75 é maior que o estoque Livre do Produto: "
        "1.500,50. A operação será Cancelada!\n");
  sharedtest::ScriptedDialogs script;
  // The focus goes to the first control given, or to the second when the first is null.
  const struct {
    QLineEdit* campo;
    QLineEdit* outro;
    QLineEdit* focado;
  } recusas[] = {{campo, outro, campo}, {nullptr, outro, outro}, {nullptr, nullptr, terceiro}};
  for (const auto& c : recusas) {
    // The focus is put back on the third field before each round. Otherwise the focus left by the
    // previous round could make the check pass by accident.
    terceiro->setFocus();
    script->expect(kTitulo, aviso).press("OK");
    EXPECT_TRUE(aborta([&] { VerificaEstoqueLivre(u("01"), u("P1"), c.campo, c.outro, 1500.75); }));
    EXPECT_TRUE(c.focado->hasFocus());  // with no control given the focus stays where it was
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RegrasProduto, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);
// An instantiation does not carry over to a derived fixture, so without this one the promotion
// tests would not run.
INSTANTIATE_TEST_SUITE_P(Engines, LimitePromocao, ::testing::Values(vd::Engine::Firebird, vd::Engine::Local),
                         sharedtest::engineName);

}  // namespace
