#pragma once
// What the emulated fiscal-printer libraries share: the printer they drive (the core of a folder, opened at
// the first call, or one given), the call log, the bounded wait on a busy printer and the reading of the
// numbers the libraries receive as texts.
#include <QString>
#include <memory>
#include <optional>

#include "platform/devices/calllog.h"
#include "platform/devices/fiscalcore.h"

namespace vd::devices {

// A number as a library receives it: plain digits carry `decimals` implied places ("0001500" with 3 is
// 1.5); a text with a comma, a dot or a sign is a decimal number ("-1,50", "1.234,56", "12,5").
std::optional<Currency> libraryNumber(const QString& text, int decimals);

class EmulatedFiscalLibrary {
 public:
  // How many times a busy printer is asked again, and the pause between the tries: a library never waits
  // longer than this for one command.
  static constexpr int kBusyTries = 10;
  static constexpr int kBusyPauseMs = 100;

  FiscalPrinterCore& core();
  CallLog& log() { return *log_; }

 protected:
  EmulatedFiscalLibrary(QString folder, std::shared_ptr<CallLog> log)
      : folder_(std::move(folder)), log_(std::move(log)) {}
  EmulatedFiscalLibrary(std::shared_ptr<FiscalPrinterCore> core, std::shared_ptr<CallLog> log)
      : core_(std::move(core)), log_(std::move(log)) {}
  ~EmulatedFiscalLibrary() = default;

  // Runs a printer command, asking again while the printer is busy; a printer still busy after the tries
  // is taken as one that does not answer.
  template <typename F>
  FiscalAnswer attempt(F&& command);
  // A payment by the index of its form in the printer's table ("01" the first form); a code that is not an
  // index is the form's own name. Empty for an index beyond the table.
  QString formaPorCodigo(const QString& codigo);
  // Pays in the coupon, totalling it first when it is still in its items (the libraries whose first payment
  // totals the coupon).
  FiscalAnswer pagaTotalizando(const QString& codigo, Currency valor);
  // Sells one item, the first one opening the coupon (for the buyer named, where the library keeps one).
  FiscalAnswer vendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                         const QString& unidade, Currency quantidade, Currency unitario,
                         const QString& consumidor = {});

 private:
  void pause();

  QString folder_;
  std::shared_ptr<FiscalPrinterCore> core_;
  std::shared_ptr<CallLog> log_;
};

template <typename F>
FiscalAnswer EmulatedFiscalLibrary::attempt(F&& command) {
  FiscalAnswer a = command();
  for (int tries = 1; a == FiscalAnswer::Busy && tries < kBusyTries; ++tries) {
    pause();
    a = command();
  }
  return a == FiscalAnswer::Busy ? FiscalAnswer::NoAnswer : a;
}

}  // namespace vd::devices
