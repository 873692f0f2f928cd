// The customer's open debts at the start of a sale, on embedded Firebird: the first order still owed with its
// freight and discount, the open balance stored or summed from the instalments, the limit and what is left of
// it, the instalments of cancelled orders left out and those of other companies shown only to a user allowed
// to see them; the sale screen shows it only for a registered customer when the installation asks for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "riziza/debitob.h"
#include "riziza/tests/filacarga.h"
#include "riziza/tests/vendateste.h"
#include "shared/parametros.h"

namespace riziza::teste {
namespace {

struct Debito : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }

  void pedido(const char* empresa, const char* numero, QDate data, const char* status, double itens,
              const char* tipoFrete = "False", double frete = 0, double desconto = 0) {
    db().exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_STATUS, PEDV_TIPOFRETE, "
        "PEDV_VLRFRETE, PEDV_VLRDESCONTO) VALUES (:E, :N, '000050', :D, :S, :T, :F, :DE)",
        {{"E", empresa}, {"N", numero}, {"D", data}, {"S", status}, {"T", tipoFrete}, {"F", frete}, {"DE", desconto}});
    db().exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_VALORTOTAL) "
        "VALUES (:E, :N, '0000001', 1, :V)",
        {{"E", empresa}, {"N", numero}, {"V", itens}});
  }
  void parcela(const char* empresa, const char* numero, const char* docto, double valor, const char* baixado = "N") {
    db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_DATALANCTO, PEDVV_VENCDATA, "
        "PEDVV_DOCTO, PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES (:E, :N, '000050', :L, :V, :D, :VL, :B)",
        {{"E", empresa},
         {"N", numero},
         {"L", QDate(2026, 3, 1)},
         {"V", QDate(2026, 4, 10)},
         {"D", docto},
         {"VL", valor},
         {"B", baixado}});
  }

  Debito() {
    execSemFila(db(),
                "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_OBSERVACAO, CLI_VALORLIMITE, CLI_SALDOABERTO) VALUES "
                "('000050', 'RUI', 'PAGA NO DIA 10', 100, 40)");
    // The first order owed: items 80, freight 10 charged, discount 5.
    pedido("01", "000601", QDate(2026, 3, 1), "F", 80, "True", 10, 5);
    parcela("01", "000601", "000601-1", 50);
    parcela("01", "000601", "000601-2", 30);
    parcela("01", "000601", "000601-0", 12, "S");
    // A cancelled order, older: its instalment is not owed.
    pedido("01", "000602", QDate(2026, 2, 1), "C", 20);
    parcela("01", "000602", "000602-1", 20);
    // An order of the other company, the oldest, with freight not charged.
    pedido("02", "000603", QDate(2026, 1, 15), "F", 70, "False", 9);
    parcela("02", "000603", "000603-1", 70);
    v.venda->VPedv_Cliente->setText("000050");
  }
};

QStringList coluna(const QTableWidget* g, int c) {
  QStringList l;
  for (int i = 0; i < g->rowCount(); ++i) l << g->item(i, c)->text();
  return l;
}

TEST_F(Debito, ShowsTheFirstOrderOwedTheBalanceAndTheLimit) {
  struct Caso {
    const char* nome;
    const char* fonteSaldo;  // 4.18.239
    bool todasEmpresas;      // right 4.01.01.004
    double limite;
    QString total, data, valorPedido, limiteTexto, disponivel;
    bool vermelho;
    QStringList documentos;
  };
  const Caso casos[] = {
      {"the stored balance",
       "CLIENTE",
       false,
       100,
       "40,00",
       "01/03/2026",
       "85,00",
       "100,00",
       "60,00",
       false,
       {"000601-1", "000601-2"}},
      {"the instalments' balance",
       "PEDIVEV",
       false,
       100,
       "80,00",
       "01/03/2026",
       "85,00",
       "100,00",
       "20,00",
       false,
       {"000601-1", "000601-2"}},
      {"every company",
       "PEDIVEV",
       true,
       100,
       "150,00",
       "15/01/2026",
       "70,00",
       "100,00",
       "-50,00",
       true,
       {"000601-1", "000601-2", "000603-1"}},
      {"no limit",
       "PEDIVEV",
       false,
       0,
       "80,00",
       "01/03/2026",
       "85,00",
       "0.00",
       "0.00",
       false,
       {"000601-1", "000601-2"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    v.inst.parametro("4.18.239", c.fonteSaldo);
    db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA' AND LOG_NIVEL = '4.01.01.004'");
    if (c.todasEmpresas) db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.01.01.004')");
    execSemFila(db(), "UPDATE CLIENTE SET CLI_VALORLIMITE = :L WHERE CLI_CODIGO = '000050'", {{"L", c.limite}});
    ::funcoes::EsqueceParametros();
    TFDebitoB d(*v.venda);
    EXPECT_EQ(d.windowTitle(), "[0982] VENDRINO - Débito do Cliente");
    EXPECT_EQ(d.pnlCliente->text(), "RUI");
    EXPECT_EQ(d.PObservacao->toPlainText(), "PAGA NO DIA 10");
    EXPECT_EQ(d.PTotal->text(), c.total);
    EXPECT_EQ(d.PData->text(), c.data);
    EXPECT_EQ(d.PValor->text(), c.valorPedido);
    EXPECT_EQ(d.pnlLimiteCredito->text(), c.limiteTexto);
    EXPECT_EQ(d.pnlSaldoDisponivel->text(), c.disponivel);
    EXPECT_EQ(d.pnlSaldoDisponivel->styleSheet().contains("red"), c.vermelho);
    QStringList documentos = coluna(d.DBGrid1, 3);
    documentos.sort();
    EXPECT_EQ(documentos, c.documentos);
  }
}

// A code the register does not hold and a customer who owes nothing: empty texts and zeros, no error.
TEST_F(Debito, ACustomerWithoutDebtsOrUnknownShowsZeros) {
  v.inst.parametro("4.18.239", "PEDIVEV");
  ::funcoes::EsqueceParametros();
  for (const char* codigo : {"000051", "999999"}) {
    SCOPED_TRACE(codigo);
    if (QString(codigo) == "000051")
      execSemFila(db(), "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_VALORLIMITE) VALUES ('000051', 'ZE', 30)");
    v.venda->VPedv_Cliente->setText(codigo);
    TFDebitoB d(*v.venda);
    EXPECT_EQ(d.pnlCliente->text(), QString(codigo) == "000051" ? "ZE" : "");
    EXPECT_EQ(d.PData->text(), "");
    EXPECT_EQ(d.PValor->text(), "0.00");
    EXPECT_EQ(d.PTotal->text(), "0,00");
    EXPECT_EQ(d.pnlLimiteCredito->text(), QString(codigo) == "000051" ? "30,00" : "0.00");
    EXPECT_EQ(d.DBGrid1->rowCount(), 0);
  }
}

// Entering the product field of a sale without items shows the debts of a registered customer when the
// installation checks them; the walk-in customer and an installation that does not check see nothing.
TEST_F(Debito, TheSaleScreenShowsItAtTheStartOfASale) {
  vd::DialogScript& dialogos = *v.inst.dialogos;
  struct Caso {
    const char* nome;
    const char* checa;
    const char* cliente;
    bool mostra;
  };
  const Caso casos[] = {
      {"registered customer", "True", "000050", true},
      {"walk-in customer", "True", "000001", false},
      {"not checked", "False", "000050", false},
  };
  v.inst.parametro("4.18.239", "CLIENTE");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    db().exec("UPDATE PARAMP SET PAR_CHECADEBITO = :C", {{"C", c.checa}});
    ::funcoes::EsqueceParametros();
    QString mostrado;
    if (c.mostra)
      dialogos.expect("[0982] VENDRINO - Débito do Cliente", std::nullopt)
          .check([&](QDialog& d) { mostrado = d.findChild<QLabel*>("PTotal")->text(); })
          .press("Sair");
    v.venda->VPedv_Cliente->setText(c.cliente);
    vd::runGuarded([&] { v.venda->VPedvi_ProdutoEnter(); });
    QApplication::processEvents();
    dialogos.verifyDone();
    EXPECT_EQ(mostrado, c.mostra ? "40,00" : "");
  }
}

}  // namespace
}  // namespace riziza::teste
