/*
 * Logs each emulated call and answers 0, with two exceptions: EstadoImpressora gives 1 unless
 * InicializaDLL has run with no FinalizaDLL since, and OpenCif gives whatever result was last set
 * on the emulator.
 */
#include "platform/devices/fiscalprinter.h"

namespace vd::devices {

int EmulatedPrinterPresence::InicializaDLL(const QString& porta) {
  log_->add(QStringLiteral("InicializaDLL(%1)").arg(porta));
  uranoOpen_ = true;
  return 0;
}

int EmulatedPrinterPresence::EstadoImpressora() {
  log_->add(QStringLiteral("EstadoImpressora"));
  return uranoOpen_ ? 0 : 1;
}

int EmulatedPrinterPresence::FinalizaDLL() {
  log_->add(QStringLiteral("FinalizaDLL"));
  uranoOpen_ = false;
  return 0;
}

int EmulatedPrinterPresence::OpenCif() {
  log_->add(QStringLiteral("OpenCif"));
  return openCifResult_;
}

int EmulatedPrinterPresence::CloseCif() {
  log_->add(QStringLiteral("CloseCif"));
  return 0;
}

}  // namespace vd::devices
