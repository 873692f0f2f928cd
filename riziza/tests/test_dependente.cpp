// The choice of the dependant who buys on the customer's account, on embedded Firebird: the list follows the
// name typed, "Ok" hands the dependant under the cursor to the sale only for the sale screen, "Cancelar" and an
// empty list hand none.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "riziza/dependente.h"
#include "riziza/tests/filacarga.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

struct Dependente : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }

  Dependente() {
    execSemFila(db(), "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000060', 'CARLOS SOUZA')");
    execSemFila(db(), "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000061', 'SEM DEPENDENTES')");
    const char* const dependentes[][4] = {{"000060", "01", "MARIANA SOUZA", "11122233344"},
                                          {"000060", "02", "ANA SOUZA", "55566677788"},
                                          {"000060", "03", "PEDRO SOUZA", ""},
                                          {"000062", "01", "ANA DE OUTRO", ""}};
    for (const auto& d : dependentes)
      execSemFila(
          db(),
          "INSERT INTO CLIDEPENDENTE (CLID_CLIENTE, CLID_CODIGO, CLID_DESCRICAO, CLID_CPF) VALUES (:C, :D, :N, :P)",
          {{"C", d[0]}, {"D", d[1]}, {"N", d[2]}, {"P", d[3]}});
    v.venda->VPedv_Cliente->setText("000060");
    v.venda->sale.ChamadorDependente = "FVendaRiziza";
  }
};

QStringList nomes(const QTableWidget* g) {
  QStringList l;
  for (int i = 0; i < g->rowCount(); ++i) l << g->item(i, 0)->text();
  return l;
}

// Only the customer's dependants, in name order, those whose name holds the text anywhere.
TEST_F(Dependente, TheListFollowsTheNameTyped) {
  TFDependente d(*v.venda);
  EXPECT_EQ(d.windowTitle(), "[1034] VENDRINO - Dependentes");
  EXPECT_EQ(d.Label2->text(), "CARLOS SOUZA");
  const std::pair<const char*, QStringList> casos[] = {
      {"", {"ANA SOUZA", "MARIANA SOUZA", "PEDRO SOUZA"}},
      {"ana", {"ANA SOUZA", "MARIANA SOUZA"}},
      {"DRO", {"PEDRO SOUZA"}},
      {"OUTRO", {}},
      {"%", {"ANA SOUZA", "MARIANA SOUZA", "PEDRO SOUZA"}},
  };
  for (const auto& [texto, esperado] : casos) {
    SCOPED_TRACE(texto);
    d.Edt_Pesquisa->clear();
    QTest::keyClicks(d.Edt_Pesquisa, texto);  // typed: small letters become capitals
    EXPECT_EQ(d.Edt_Pesquisa->text(), QString(texto).toUpper());
    EXPECT_EQ(nomes(d.DBGrid1), esperado);
  }
  EXPECT_EQ(d.DBGrid1->item(0, 1)->text(), "55566677788");
  EXPECT_EQ(d.DBGrid1->item(2, 1)->text(), "");
}

// What the sale keeps after the dialog: the code and name of the dependant chosen, or nothing.
TEST_F(Dependente, TheSaleKeepsTheDependantChosen) {
  vd::DialogScript& dialogos = *v.inst.dialogos;
  struct Caso {
    const char* nome;
    const char* cliente;
    const char* chamador;
    const char* pesquisa;
    const char* botao;
    QString codigo, nomeDependente;
  };
  const Caso casos[] = {
      {"Ok on the row found", "000060", "FVendaRiziza", "MARI", "Ok", "01", "MARIANA SOUZA"},
      {"Ok on the first row", "000060", "FVendaRiziza", "", "Ok", "02", "ANA SOUZA"},
      {"Cancelar", "000060", "FVendaRiziza", "MARI", "Cancelar", "", ""},
      {"another caller", "000060", "FOutro", "MARI", "Ok", "", ""},
      {"an empty list", "000061", "FVendaRiziza", "", "Ok", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    v.venda->VPedv_Cliente->setText(c.cliente);
    v.venda->sale.ChamadorDependente = c.chamador;
    v.venda->sale.CodigoDependente = "XX";
    v.venda->sale.NomeDependente = "XX";
    dialogos.expect("[1034] VENDRINO - Dependentes", std::nullopt).type("Edt_Pesquisa", c.pesquisa).press(c.botao);
    v.venda->telas.abre("TFDependente");
    dialogos.verifyDone();
    EXPECT_EQ(v.venda->sale.CodigoDependente, c.codigo);
    EXPECT_EQ(v.venda->sale.NomeDependente, c.nomeDependente);
  }
}

}  // namespace
}  // namespace riziza::teste
