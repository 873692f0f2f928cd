// The shoe-size grid on embedded Firebird: one column per size in the size table's order over the current
// order's size rows, and the quantity it hands to the sale: the sum of the sizes of the row under the cursor.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

#include "riziza/gradeb.h"
#include "riziza/tests/filacarga.h"
#include "riziza/tests/vendateste.h"
#include "shared/parametros.h"

namespace riziza::teste {
namespace {

struct Grade : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }

  void tamanhos(int n) {
    execSemFila(db(), "DELETE FROM PRTAMAN");
    for (int i = n; i >= 1; --i)
      execSemFila(db(), "INSERT INTO PRTAMAN (PRT_NUMERO) VALUES (:N)", {{"N", QString::number(20 + i)}});
  }
  void linha(const char* pedido, int seq, std::initializer_list<int> qtdes) {
    QStringList colunas, marcas;
    QVariantMap p{{"P", pedido}, {"S", seq}};
    int i = 0;
    for (int q : qtdes) {
      ++i;
      colunas << QStringLiteral("PTA_TAM%1").arg(i);
      marcas << QStringLiteral(":T%1").arg(i);
      p.insert(QStringLiteral("T%1").arg(i), q);
    }
    execSemFila(db(),
                "INSERT INTO PEDIVTA (PTA_EMPRESA, PTA_PEDIDO, PTA_PRODUTO, PTA_SEQUENCIA, " + colunas.join(", ") +
                    ") VALUES ('01', :P, '0000001', :S, " + marcas.join(", ") + ")",
                p);
  }

  Grade() {
    tamanhos(3);
    linha("000123", 1, {1, 2, 0});
    linha("000123", 2, {0, 0, 4});
    linha("000999", 1, {9, 9, 9});
    v.venda->sale.NumeroPedido = "000123";
  }
};

QStringList titulos(const QTableWidget* g) {
  QStringList l;
  for (int i = 0; i < g->columnCount(); ++i) l << g->horizontalHeaderItem(i)->text();
  return l;
}

QStringList linhaDe(const QTableWidget* g, int r) {
  QStringList l;
  for (int i = 0; i < g->columnCount(); ++i) l << (g->item(r, i) ? g->item(r, i)->text() : QString());
  return l;
}

TEST_F(Grade, ShowsTheOrdersSizeRowsOneColumnPerSize) {
  TFGradeB d(*v.venda);
  EXPECT_EQ(d.windowTitle(), "[0987] VENDRINO - Grade de Sapatos");
  EXPECT_EQ(titulos(d.DBGrid1), QStringList({"Produto", "Seq.", "21", "22", "23"}));
  ASSERT_EQ(d.DBGrid1->rowCount(), 2);
  EXPECT_EQ(linhaDe(d.DBGrid1, 0), QStringList({"0000001", "1", "1", "2", "0"}));
  EXPECT_EQ(linhaDe(d.DBGrid1, 1), QStringList({"0000001", "2", "0", "0", "4"}));
  // More sizes than the rows have columns for: the extra sizes stay empty.
  tamanhos(25);
  TFGradeB muitos(*v.venda);
  ASSERT_EQ(muitos.DBGrid1->columnCount(), 27);
  EXPECT_EQ(muitos.DBGrid1->horizontalHeaderItem(26)->text(), "45");
  EXPECT_EQ(linhaDe(muitos.DBGrid1, 0).mid(2, 3), QStringList({"1", "2", "0"}));
  EXPECT_EQ(linhaDe(muitos.DBGrid1, 0).last(), "");
}

// "Sair" or the close box hand over the quantity of the row under the cursor; an order without size rows
// leaves the quantity typed.
TEST_F(Grade, LeavingHandsTheRowsQuantityToTheSale) {
  vd::DialogScript& dialogos = *v.inst.dialogos;
  struct Caso {
    const char* nome;
    const char* pedido;
    int linha;
    bool fechaPelaCaixa;
    QString quantidade;
  };
  const Caso casos[] = {
      {"first row", "000123", 0, false, "3"},
      {"second row, close box", "000123", 1, true, "4"},
      {"no rows", "000555", -1, false, "7"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    v.venda->sale.NumeroPedido = c.pedido;
    v.venda->VPedvi_Qtde->setText("7");
    auto& passo = dialogos.expect("[0987] VENDRINO - Grade de Sapatos", std::nullopt).act([&](QDialog& d) {
      if (c.linha >= 0) d.findChild<QTableWidget*>("DBGrid1")->setCurrentCell(c.linha, 0);
    });
    if (c.fechaPelaCaixa)
      passo.closeBox();
    else
      passo.press("Sair");
    v.venda->telas.abre("TFGradeB");
    dialogos.verifyDone();
    EXPECT_EQ(v.venda->VPedvi_Qtde->text(), c.quantidade);
  }
}

TEST_F(Grade, OpensForInstallationsSellingBySizeWithoutBarCodes) {
  const std::tuple<const char*, const char*, bool> casos[] = {
      {"True", "C", true}, {"True", "B", false}, {"False", "C", false}, {"", "C", false}};
  for (const auto& [grade, codigo, abre] : casos) {
    SCOPED_TRACE(std::string(grade) + codigo);
    db().exec("UPDATE INF_CLIENTE SET GRADE = :G, CODIGORIZIZA = :C",
              {{"G", QString(grade).isEmpty() ? QVariant() : QVariant(grade)}, {"C", codigo}});
    ::funcoes::EsqueceParametros();
    EXPECT_EQ(UsaGradeTamanhos(*v.venda), abre);
  }
}

}  // namespace
}  // namespace riziza::teste
