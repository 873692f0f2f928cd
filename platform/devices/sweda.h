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
//  - ESC ".1900" + the last four digits of the COO of the coupon just paid + the payment form's index (2 digits) +
//    20 characters (the customer, not printed) + "01" (the closing brace is optional) opens the linked voucher of
//    that payment; a COO that is not the last coupon's is refused as a wrong parameter.
//  - ESC ".13S" (no brace) opens a managerial report; ESC ".080" + text (+ "}") prints the text in the open linked
//    voucher or managerial report (opening a report when none is open), a text of several lines (CR LF) line by
//    line; ESC ".0893" one empty line; ESC ".0897" the blank stretch between two copies of a voucher (eight empty
//    lines), only inside an open voucher or report.
//  - ESC ".08}" ends the open linked voucher or managerial report; ESC ".12" ends the managerial report (the
//    linked voucher when that is open).
//  - Resets, accepted on an idle printer: ESC ".088" ends a pending free-text line (the emulated printer keeps
//    none, so it only answers); ESC ".12}" closes whatever linked voucher or managerial report is open. Neither
//    closes a fiscal coupon or a non-fiscal receipt (refused while one is open).
//  - A closed linked voucher or managerial report keeps the printer printing for `consultasImprimindo` status
//    queries ESC ".28}", which answer ".-P006}" meanwhile (0: printed at once).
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

  // How many ESC ".28}" queries a closed voucher or report keeps the printer busy printing it.
  int consultasImprimindo = 0;

 private:
  QString executa(const QString& comando);
  QString resposta(FiscalAnswer a);
  QString estado28();
  // Ends the open linked voucher or managerial report; the printer then prints it for a while.
  FiscalAnswer fechaDocumento();

  int portaAberta_ = 0;
  FiscalAnswer ultima_ = FiscalAnswer::Ok;
  int imprimindo_ = 0;  // status queries left until the closed document is out
};

}  // namespace vd::devices
