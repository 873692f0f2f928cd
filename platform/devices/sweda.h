#pragma once
// The Sweda fiscal printer library, bound by ordinal: 1 opens the port, 2 exchanges one command of the
// printer's text language and returns its reply line, 3 closes the port. Every command begins with ESC
// and a full stop; a reply that begins ".+" is success, any other is a failure.
//
// The emulator's replies (the printer's language beyond the commands the programs send is ours):
//  - failures: ".-P006}" when the printer does not answer (also after a bounded wait on a busy printer),
//    ".-P002}" when the port is not open, ".-E" + three digits + "}" for a refusal (kErroSequencia...);
//  - ESC ".28}": 255 characters, ".+" first; character 10 "C" while no coupon is open ("A" otherwise),
//    character 46 "!", character 96 "S" on little paper, character 125 "S" while the printer has paper;
//  - ESC ".23}": ".+0000}" on a healthy printer, else the refusal of the last command;
//  - ESC ".271}" and ESC ".272}": the COO and the CCF as six digits from character 14.
//  - ESC ".04" + item number (3 digits) + "}" cancels an item, ESC ".05}" the coupon.
//  - ESC ".13N}" the X reading; ESC ".14N" + ddmmyy (+ hhmmss on MFD printers) + "}" the Z reduction; ESC ".36S}"
//    the clock to summer time, ESC ".36N}" back to normal time.
// Items: a description that begins with "~" carries a unit price with three decimals, else two.
#include <QString>
#include <memory>
#include <set>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class SwedaLibrary {
 public:
  virtual ~SwedaLibrary() = default;
  virtual bool AbrePorta(int porta, int parametro) = 0;      // ordinal 1
  virtual QString EnviaComando(const QString& comando) = 0;  // ordinal 2: the reply line
  virtual bool FechaPorta(int porta) = 0;                    // ordinal 3
};

class EmulatedSweda final : public SwedaLibrary, public EmulatedFiscalLibrary {
 public:
  explicit EmulatedSweda(std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(QString(), std::move(log)) {}
  explicit EmulatedSweda(std::shared_ptr<FiscalPrinterCore> core,
                         std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  bool AbrePorta(int porta, int parametro) override;
  QString EnviaComando(const QString& comando) override;
  bool FechaPorta(int porta) override;

  // Refusal codes of the ".-E000}" replies.
  enum Erro {
    kErroSequencia = 1,
    kErroParametro = 2,
    kErroAliquota = 3,
    kErroPapel = 4,
    kErroFormaPagamento = 5,
    kErroPagamento = 6,
    kErroDiaFechado = 7,
    kErroReducaoPendente = 8,
    kErroRecusado = 9,
  };

  // Ports that exist on this machine (COM1 and COM2 by default); opening another one fails.
  std::set<int> portasExistentes{1, 2};
  int portaAberta() const { return portaAberta_; }

 private:
  QString executa(const QString& comando);
  QString resposta(FiscalAnswer a);
  QString estado28();

  int portaAberta_ = 0;
  FiscalAnswer ultima_ = FiscalAnswer::Ok;
};

}  // namespace vd::devices
