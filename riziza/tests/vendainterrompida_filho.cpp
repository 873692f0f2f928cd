// A register process for the interrupted-sale test: in the installation folder it is given, it sells two
// items on the emulated fiscal printer and pays them in two payments. When the printer reaches the state it
// is told to stop at, it says so on its standard output and waits there for the test to kill it.
//
//   vendainterrompida_filho <folder> fechado   stop once the coupon is closed (before the database commit)
//   vendainterrompida_filho <folder> pagando   stop after the last payment is registered, before the close
//   vendainterrompida_filho <folder> item      stop once the second item is printed, before its rows
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "riziza/tests/vendafiscal.h"

namespace {

// The pause the coupon routines take between printer steps is where the process is stopped.
class ParaNoEstado final : public vd::Sleeper {
 public:
  ParaNoEstado(const vd::devices::FiscalPrinterCore& ecf, std::string estado) : ecf_(ecf), estado_(std::move(estado)) {}
  void sleepMs(int) override {
    using vd::devices::CouponState;
    const auto& c = ecf_.coupon();
    const bool chegou = estado_ == "fechado"   ? c.state == CouponState::Closed
                        : estado_ == "pagando" ? c.state == CouponState::Paying && c.payments.size() == 2
                                               : c.state == CouponState::Selling && c.items.size() == 2;
    if (!chegou) return;
    std::printf("%s\n", estado_.c_str());
    std::fflush(stdout);
    char c1 = 0;
    while (read(STDIN_FILENO, &c1, 1) != 0) {
    }  // the test kills the process; an end of input ends the wait too
    std::_Exit(3);
  }

 private:
  const vd::devices::FiscalPrinterCore& ecf_;
  std::string estado_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s <pasta> fechado|pagando|item\n", argv[0]);
    return 2;
  }
  using namespace riziza::teste;
  VendaFiscal v(NaPasta{QString::fromLocal8Bit(argv[1])});
  const std::string estado = argv[2];
  v.novaVenda("000001", "CONSUMIDOR");
  v.vende("7891000100103");  // 21,90
  if (estado == "item") vd::setSleeper(std::make_shared<ParaNoEstado>(*v.ecf, estado));
  v.vende("7891000100202");  // 12,00
  v.paga("TICKET", "10,00", "VISTA");
  vd::setSleeper(std::make_shared<ParaNoEstado>(*v.ecf, estado));
  v.paga("DINHEIRO", "50,00", "VISTA");  // 23,90 due, 26,10 change: closes the coupon
  std::fprintf(stderr, "the sale ended without reaching the state asked\n");
  return 1;
}
