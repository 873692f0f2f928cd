#include "platform/devices/fiscalprinter.h"

namespace vd::devices {

int EmulatedEpson::EPSON_Serial_Obter_Estado_Com() {
  log_->add(QStringLiteral("EPSON_Serial_Obter_Estado_Com"));
  return portOpen_ ? 1 : 0;
}

int EmulatedEpson::EPSON_Serial_Abrir_PortaEx() {
  log_->add(QStringLiteral("EPSON_Serial_Abrir_PortaEx"));
  portOpen_ = true;
  return 0;
}

int EmulatedEpson::EPSON_Serial_Fechar_Porta() {
  log_->add(QStringLiteral("EPSON_Serial_Fechar_Porta"));
  portOpen_ = false;
  return 0;
}

int EmulatedEpson::EPSON_Config_Operador(const QString& operador) {
  log_->add(QStringLiteral("EPSON_Config_Operador(%1)").arg(operador));
  if (!portOpen_) return 1;  // the library refuses a command on a closed port
  operador_ = operador;
  return 0;
}

int EmulatedEpson::EPSON_Config_Corte_Papel(int corta) {
  log_->add(QStringLiteral("EPSON_Config_Corte_Papel(%1)").arg(corta));
  cortaPapel_ = corta != 0;
  return 0;
}

int EmulatedEpson::EPSON_Obter_Estado_Impressora(QString& estado) {
  log_->add(QStringLiteral("EPSON_Obter_Estado_Impressora"));
  if (!portOpen_) return 1;  // no answer through a closed port
  estado = QStringLiteral("%1").arg(estado_, 4, 16, QLatin1Char('0'));
  return estado_;
}

int EmulatedPrinterPresence::Daruma_FI_VerificaImpressoraLigada() {
  log_->add(QStringLiteral("Daruma_FI_VerificaImpressoraLigada"));
  return 1;
}

int EmulatedPrinterPresence::Elgin_VerificaImpressoraLigada() {
  log_->add(QStringLiteral("Elgin_VerificaImpressoraLigada"));
  return 1;
}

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
