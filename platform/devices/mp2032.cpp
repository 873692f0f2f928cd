/*
 * Answers 1 when a call is carried out and 0 when it is refused, logging both; cuts are counted
 * under the open port's name as given, so the totals outlive FechaPorta.
 */
#include "platform/devices/mp2032.h"

namespace vd::devices {

int EmulatedMP2032::IniciaPorta(const QString& porta) {
  log_->add(QStringLiteral("IniciaPorta(%1)").arg(porta));
  if (porta.trimmed().isEmpty()) return 0;
  porta_ = porta;
  return 1;
}

int EmulatedMP2032::AcionaGuilhotina(int modo) {
  log_->add(QStringLiteral("AcionaGuilhotina(%1)").arg(modo));
  // The cutter answers only through an open port.
  if (porta_.isEmpty() || (modo != 0 && modo != 1)) return 0;
  ++cortes_[porta_];
  return 1;
}

int EmulatedMP2032::FechaPorta() {
  log_->add(QStringLiteral("FechaPorta()"));
  if (porta_.isEmpty()) return 0;
  porta_.clear();
  return 1;
}

}  // namespace vd::devices
