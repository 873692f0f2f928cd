// A register process for the several-registers test. On the installation folder it is given (whose connection
// files name the shared database) it works as register <caixa>: it says "pronto" once its sale form is up,
// waits for a line on its standard input so that every register starts together, then records <vendas> whole
// sales on its own emulated fiscal printer, the walk-in customer's and the registered customer's in turn, each
// checked against its coupon as it closes. Each closed order's number goes to the standard output; the exit
// code is 0 only when every check held.
//
//   vendacaixa_filho <folder> <caixa> <vendas>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "riziza/tests/vendafiscal.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "uso: %s <pasta> <caixa> <vendas>\n", argv[0]);
    return 2;
  }
  using namespace riziza::teste;
  const QString caixa = QString::fromLocal8Bit(argv[2]);
  const int vendas = std::atoi(argv[3]);
  VendaFiscal v(NaPasta{QString::fromLocal8Bit(argv[1])});
  // No dialog is expected: one shown ends the process at once rather than leaving it waiting for an answer.
  v.dialogos = std::make_shared<vd::DialogScript>([](const QString& m) {
    std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(m));
    std::_Exit(4);
  });
  vd::setDialogHost(v.dialogos);
  v.venda->sessao().Caixa = caixa;
  v.venda->setPanel(1, caixa);
  std::printf("pronto\n");
  std::fflush(stdout);
  for (char c = 0; read(STDIN_FILENO, &c, 1) == 1 && c != '\n';) {
  }
  for (int i = 0; i < vendas && !::testing::Test::HasFailure(); ++i) {
    const int coo = v.ecf->counters().coo + 1;
    const QString pedido = i % 2 == 0 ? v.vendeAVista() : v.vendeAPrazo();
    EXPECT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
    v.confereCupom(pedido, coo);
    std::printf("%s\n", qPrintable(pedido));
    std::fflush(stdout);
  }
  return ::testing::Test::HasFailure() ? 1 : 0;
}
