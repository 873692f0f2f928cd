#pragma once
// Fiscal printer libraries in their makers' own terms. Programs call these interfaces; the default
// binding is an emulator that answers as a healthy printer and logs each call.
#include <QString>
#include <memory>

#include "platform/devices/calllog.h"
#include "platform/devices/epson.h"

namespace vd::devices {

// Presence checks of the other makers' libraries that the sale form makes at each activation.
// Each answers with the makers' "ready" code in the emulator.
class PrinterPresence {
 public:
  virtual ~PrinterPresence() = default;
  virtual int InicializaDLL(const QString& porta) = 0;  // Urano 2EFC: 0 ok
  virtual int EstadoImpressora() = 0;                   // Urano 2EFC: 0 ok
  virtual int FinalizaDLL() = 0;                        // Urano 2EFC: 0 ok
  virtual int OpenCif() = 0;                            // Digiarte: 0 ok
  virtual int CloseCif() = 0;                           // Digiarte: 0 ok
};

class EmulatedPrinterPresence final : public PrinterPresence {
 public:
  explicit EmulatedPrinterPresence(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  int InicializaDLL(const QString& porta) override;
  int EstadoImpressora() override;
  int FinalizaDLL() override;
  int OpenCif() override;
  int CloseCif() override;
  CallLog& log() { return *log_; }
  // What the Digiarte port opening answers (non-zero: the port could not be opened).
  void setOpenCifResult(int r) { openCifResult_ = r; }

 private:
  std::shared_ptr<CallLog> log_;
  bool uranoOpen_ = false;
  int openCifResult_ = 0;
};

}  // namespace vd::devices
