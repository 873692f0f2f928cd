// A register process for the interrupted-sale test: in the installation folder it is given, it sells two
// items on the emulated fiscal printer and pays them in two payments. When the printer reaches the state it
// is told to stop at, it says so on its standard output and waits there for the test to kill it.
//
//   vendainterrompida_filho <folder> fechado   stop once the coupon is closed (before the database commit)
//   vendainterrompida_filho <folder> pagando   stop after the last payment is registered, before the close
#include <unistd.h>

#include <QApplication>
#include <cstdio>

#include "riziza/tests/vendafiscal.h"

namespace {

// The pause the coupon routines take between printer steps is where the process is stopped.
class ParaNoEstado final : public vd::Sleeper {
 public:
  ParaNoEstado(const vd::devices::FiscalPrinterCore& ecf, bool fechado) : ecf_(ecf), fechado_(fechado) {}
  void sleepMs(int) override {
    const auto& c = ecf_.coupon();
    const bool chegou = fechado_ ? c.state == vd::devices::CouponState::Closed
                                 : c.state == vd::devices::CouponState::Paying && c.payments.size() == 2;
    if (!chegou) return;
    std::printf("%s\n", fechado_ ? "fechado" : "pagando");
    std::fflush(stdout);
    char c1 = 0;
    while (read(STDIN_FILENO, &c1, 1) != 0) {
    }  // the test kills the process; an end of input ends the wait too
    std::_Exit(3);
  }

 private:
  const vd::devices::FiscalPrinterCore& ecf_;
  bool fechado_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s <pasta> fechado|pagando\n", argv[0]);
    return 2;
  }
  using namespace riziza::teste;
  VendaFiscal v(NaPasta{QString::fromLocal8Bit(argv[1])});
  v.novaVenda("000001", "CONSUMIDOR");
  v.vende("7891000100103");  // 21,90
  v.vende("7891000100202");  // 12,00
  v.paga("TICKET", "10,00", "VISTA");
  vd::setSleeper(std::make_shared<ParaNoEstado>(*v.ecf, std::string(argv[2]) == "fechado"));
  v.paga("DINHEIRO", "50,00", "VISTA");  // 23,90 due, 26,10 change: closes the coupon
  std::fprintf(stderr, "the sale ended without reaching the state asked\n");
  return 1;
}
