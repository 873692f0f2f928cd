// The covenant card password before a covenant customer's sale: when it is asked, which passwords let the sale
// go on, a customer that cannot be found stops it, and the password is never shown or written.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/ui/guard.h"
#include "riziza/gravacao.h"
#include "riziza/senhacartao.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("[1028] VENDRINO - Senha do Cartão");

// Customer 000077, a covenant customer of a class that asks for the card, with the installation asking too.
struct Cartao {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  Cartao() {
    v.venda->gravacao = std::make_shared<GravacaoRiziza>();
    db().exec(
        "INSERT INTO TIPOCLIENTE (TIP_CODIGO, TIP_DESCRICAO, TIP_SOLCARTEIRACONVENIO) VALUES ('C', "
        "'CONVENIADO', 'True')");
    db().exec(
        "INSERT INTO TIPOCLIENTE (TIP_CODIGO, TIP_DESCRICAO, TIP_SOLCARTEIRACONVENIO) VALUES ('L', 'LIVRE', "
        "'False')");
    db().exec("DELETE FROM CLICOM WHERE CLI_CODIGO = '000077'");
    db().exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_TIPOCLIENTE, CLI_SENHA) VALUES ('000077', 'ANA', "
        "'C', 'k7#p2')");
    db().exec("INSERT INTO CLICOM (CLI_CODIGO, CLI_CONVENIO) VALUES ('000077', '001')");
    v.inst.parametro("4.18.278", "Sim");
    v.venda->VPedv_Cliente->setText("000077");
  }
};

struct SenhaCartao : ::testing::Test, Cartao {};

// The card is asked only of a covenant customer whose class asks for it, with the installation asking too.
TEST(SenhaCartaoExigida, AskedOnlyOfACovenantCustomerWhoseClassAsksForIt) {
  EXPECT_TRUE(ExigeSenhaCartao(*Cartao().v.venda));
  struct Caso {
    const char* nome;
    std::function<void(Cartao&)> muda;
  };
  const Caso casos[] = {
      {"no covenant",
       [](Cartao& c) { c.db().exec("UPDATE CLICOM SET CLI_CONVENIO = '' WHERE CLI_CODIGO = '000077'"); }},
      {"the installation does not ask", [](Cartao& c) { c.v.inst.parametro("4.18.278", "Não"); }},
      {"the class does not ask",
       [](Cartao& c) { c.db().exec("UPDATE CLIENTE SET CLI_TIPOCLIENTE = 'L' WHERE CLI_CODIGO = '000077'"); }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cartao f;
    k.muda(f);
    EXPECT_FALSE(ExigeSenhaCartao(*f.v.venda));
    EXPECT_TRUE(PedeSenhaCartao(*f.v.venda));  // no dialog: the script would report one
  }
}

// Only the customer's own password lets the sale go on; a customer that cannot be found stops it. The typed
// password appears in no message and no audit row, and is gone from the field when the dialog closes.
TEST_F(SenhaCartao, OnlyTheCustomersOwnPasswordLetsTheSaleGoOn) {
  struct Caso {
    const char* nome;
    const char* cliente;
    const char* digitada;
    const char* aviso;  // null: none
  };
  const Caso casos[] = {
      {"right password", "000077", "k7#p2", nullptr},
      {"wrong password", "000077", "k7#p3",
       "Não é permitido vender para este cliente pois a senha do cartão é inválida!"},
      {"empty password", "000077", "", "Não é permitido vender para este cliente pois a senha do cartão é inválida!"},
      {"customer not found", "000099", "k7#p2",
       "Cliente 000099 não encontrado! Não é permitido vender sem conferir a senha do cartão."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    TFSenhaCartao d(*v.venda);
    EXPECT_EQ(d.Edt_Senha->echoMode(), QLineEdit::Password);
    v.venda->VPedv_Cliente->setText(k.cliente);
    d.Edt_Senha->setText(k.digitada);
    if (k.aviso) caixa(dialogos(), DialogKind::Warning, kTitulo, QString::fromUtf8(k.aviso));
    d.BtnSair->click();
    dialogos().verifyDone();
    EXPECT_EQ(d.senhaValida(), k.aviso == nullptr);
    EXPECT_TRUE(d.Edt_Senha->text().isEmpty());
  }
  EXPECT_EQ(db().selectFirst("COUNT(*) AS N", "FROM LOGOPERACAO")->value("N").toInt(), 0);
}

// The whole ask: the dialog shown, the password typed and the window closed by its close box.
TEST_F(SenhaCartao, TheAskStopsTheSaleOnAWrongPasswordWhateverWayTheDialogCloses) {
  dialogos().expect(kTitulo, std::nullopt).type("Edt_Senha", "errada").closeBox();
  caixa(dialogos(), DialogKind::Warning, kTitulo,
        "Não é permitido vender para este cliente pois a senha do cartão é inválida!");
  EXPECT_FALSE(PedeSenhaCartao(*v.venda));
  dialogos().expect(kTitulo, std::nullopt).type("Edt_Senha", "k7#p2").press("Sair");
  EXPECT_TRUE(PedeSenhaCartao(*v.venda));
  dialogos().verifyDone();
}

// The order of a customer who must show the card is opened only after the right password: a wrong one writes no
// header and leaves the sale without an order number.
TEST_F(SenhaCartao, TheOrderHeaderWaitsForTheCardPassword) {
  auto pedidos = [&] { return db().selectFirst("COUNT(*) AS N", "FROM PEDIVE")->value("N").toInt(); };
  const int antes = pedidos();
  dialogos().expect(kTitulo, std::nullopt).type("Edt_Senha", "errada").press("Sair");
  caixa(dialogos(), DialogKind::Warning, kTitulo,
        "Não é permitido vender para este cliente pois a senha do cartão é inválida!");
  EXPECT_FALSE(vd::runGuarded([&] { v.venda->gravacao->GravarPedido(*v.venda); }));
  dialogos().verifyDone();
  EXPECT_EQ(pedidos(), antes);
  EXPECT_TRUE(v.venda->sale.NumeroPedido.isEmpty());

  // The sale went back to the customer field; the same customer again, with the right password.
  v.venda->VPedv_Cliente->setText("000077");
  dialogos().expect(kTitulo, std::nullopt).type("Edt_Senha", "k7#p2").press("Sair");
  EXPECT_TRUE(vd::runGuarded([&] { v.venda->gravacao->GravarPedido(*v.venda); }));
  dialogos().verifyDone();
  EXPECT_EQ(pedidos(), antes + 1);
  EXPECT_FALSE(v.venda->sale.NumeroPedido.isEmpty());
}

}  // namespace
}  // namespace riziza::teste
