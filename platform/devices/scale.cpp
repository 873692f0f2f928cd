#include "scale.h"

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

}  // namespace vd::devices
