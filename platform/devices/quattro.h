#pragma once
// The Quattro fiscal printer library: one function, TXRX, sends a command of the printer's dotted language
// on a port and leaves the printer's answer as the first line of "RespAPF.Txt" in the program folder.
// TXRX returns 0 when the exchange took place (the printer answered, perhaps with a refusal) and 1 when it
// did not (no answer, also after a bounded wait on a busy printer, or a command the printer did not take).
//
// Answers of the emulator, by character position (from 1):
//  - to ".23": character 2 "+" (paper) or "-" (the roll ran out), character 3 "P", character 6 "0" ready,
//    character 8 "A" a coupon open or "F" none, characters 10-15 the last document's number (COO) and
//    17-22 the coupon counter (CCF);
//  - to a refused command: characters 7 to 10 "ERRO" and the two-digit code at 21 and 22 (09 tax code,
//    13 total above quantity times price, 17 no coupon open, 19 not allowed now, 43/44 an X or Z reading
//    due, 55 payment form not active, 61 day closed, 68 out of paper);
//  - to any other accepted command: ".+OK".
// Commands: ".17" opens the coupon; ".01" + code + quantity (7, thousandths) + unit price (9, cents) + total
// (12, cents) + description (24) + tax index (3) sells an item at the total given (a total below quantity
// times price prints the difference as the item's discount); ".10" + form (2) + amount (12, cents) pays,
// the first payment totalling the coupon; ".11" + "D" (discount) or "A" (surcharge) + amount (12, cents)
// totals the coupon with that adjustment; ".121" + text closes the coupon; ".21" opens the drawer; ".04"
// cancels the last item still on the coupon; ".05" cancels the coupon; ".13" the X reading, ".14" the Z
// reduction; ".36" switches the clock between summer and normal time (one command for both ways).
#include <QString>
#include <memory>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class QuattroLibrary {
 public:
  virtual ~QuattroLibrary() = default;
  virtual int TXRX(int porta, int tempo, const QString& comando) = 0;
};

class EmulatedQuattro final : public QuattroLibrary, public EmulatedFiscalLibrary {
 public:
  explicit EmulatedQuattro(QString folder = {}, std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(folder), std::move(log)) {}
  explicit EmulatedQuattro(std::shared_ptr<FiscalPrinterCore> core,
                           std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int TXRX(int porta, int tempo, const QString& comando) override;

 private:
  FiscalAnswer executa(const QString& comando);
  void responde(const QString& linha);
  static QString erro(int codigo);
};

}  // namespace vd::devices
