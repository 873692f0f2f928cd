#include "platform/devices/scale.h"

#include <utility>

namespace vd::devices {

bool EmulatedScale::InicializaLeitura(int porta) {
  log_->add(QStringLiteral("InicializaLeitura(%1)").arg(porta));
  return true;
}

void EmulatedScale::AlteraModeloBalanca(int modelo) {
  log_->add(QStringLiteral("AlteraModeloBalanca(%1)").arg(modelo));
  modelo_ = modelo;
}

void EmulatedScale::AlteraModoOperacao(int modo) {
  log_->add(QStringLiteral("AlteraModoOperacao(%1)").arg(modo));
  modo_ = modo;
}

bool EmulatedScale::AbrePortaSerial(const QString& porta) {
  log_->add(QStringLiteral("AbrePortaSerial(%1)").arg(porta));
  return true;
}

bool EmulatedScale::FinalizaLeitura() {
  log_->add(QStringLiteral("FinalizaLeitura"));
  return !std::exchange(falhaFechamento, false);
}

bool EmulatedScale::FechaPorta() {
  log_->add(QStringLiteral("FechaPorta"));
  return !std::exchange(falhaFechamento, false);
}

bool EmulatedScale::FechaPortaSerial() {
  log_->add(QStringLiteral("FechaPortaSerial"));
  return !std::exchange(falhaFechamento, false);
}

void EmulatedScale::DefinePortaBalmak(int porta) {
  log_->add(QStringLiteral("DefinePortaBalmak(%1)").arg(porta));
  portaBalmak_ = porta;
}

void EmulatedScale::FechaPortaBalmak() {
  log_->add(QStringLiteral("FechaPortaBalmak"));
}

}  // namespace vd::devices
