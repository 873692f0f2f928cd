/*
 * Emulates three fiscal printer libraries without a device. Each call is logged first, so refused
 * calls show in the log too, and then changes or reads the small port or channel state its object
 * keeps. Dataregis status reads and message lines need an open port, and DLLG2 timeouts need a
 * channel from a driver start. A failure planted in a falha... field is handed out by
 * std::exchange, which resets it, so the following call succeeds again.
 */
#include "platform/devices/ecflibraries.h"

#include <utility>

namespace vd::devices {

int EmulatedDataregis::IF_Abre_Serial(const QString& porta) {
  log_->add(QStringLiteral("IF_Abre_Serial(%1)").arg(porta));
  // A planted failure returns before the port is marked open, so the state stays as it was.
  if (const int r = std::exchange(falhaAbertura, 0)) return r;
  portaAberta_ = true;
  porta_ = porta;
  return 0;
}

int EmulatedDataregis::IF_Le_Status(QString& st) {
  log_->add(QStringLiteral("IF_Le_Status"));
  // Checked before the planted failure, which therefore stays pending until a call on an open
  // port.
  if (!portaAberta_) return -1;
  if (const int r = std::exchange(falhaStatus, 0)) return r;
  st = status.left(7);
  return 0;
}

int EmulatedDataregis::IF_Fecha_Serial() {
  log_->add(QStringLiteral("IF_Fecha_Serial"));
  // A failed close leaves the port open; closing an already closed port succeeds.
  if (const int r = std::exchange(falhaFechamento, 0)) return r;
  portaAberta_ = false;
  return 0;
}

int EmulatedDataregis::IF_Prog_Promo(const QString& imprime, const QString& linha) {
  log_->add(QStringLiteral("IF_Prog_Promo(%1,%2)").arg(imprime, linha));
  if (!portaAberta_) return -1;
  if (const int r = std::exchange(falhaPromo, 0)) return r;
  promo_ << imprime + u'|' + linha;
  return 0;
}

bool EmulatedSweda::FechaPorta(int porta) {
  log_->add(QStringLiteral("FechaPorta(%1)").arg(porta));
  // Only the number of the open port frees it; any other number changes nothing and still answers
  // true.
  if (portaAberta_ == porta) portaAberta_ = 0;
  return true;
}

bool EmulatedSweda::AbrePorta(int porta, int parametro) {
  log_->add(QStringLiteral("AbrePorta(%1,%2)").arg(porta).arg(parametro));
  // One port at a time, and only one that exists.
  if (portaAberta_ != 0 || !portasExistentes.count(porta)) return false;
  portaAberta_ = porta;
  return true;
}

int EmulatedDLLG2::DLLG2_IniciaDriver(const QString& porta) {
  log_->add(QStringLiteral("DLLG2_IniciaDriver(%1)").arg(porta));
  if (const int r = std::exchange(falhaInicio, 0)) return r;
  // Numbers start at 0 and are not reused after a channel is closed.
  const int canal = proximo_++;
  canais_.insert(canal);
  return canal;
}

int EmulatedDLLG2::DLLG2_DefineTimeout(int canal, int segundos) {
  log_->add(QStringLiteral("DLLG2_DefineTimeout(%1,%2)").arg(canal).arg(segundos));
  if (!canais_.count(canal)) return -1;
  timeouts_[canal] = segundos;
  return 0;
}

int EmulatedDLLG2::DLLG2_SetaArquivoLog(const QString& arquivo) {
  log_->add(QStringLiteral("DLLG2_SetaArquivoLog(%1)").arg(arquivo));
  arquivoLog_ = arquivo;
  return 0;
}

int EmulatedDLLG2::DLLG2_EncerraDriver(int canal) {
  log_->add(QStringLiteral("DLLG2_EncerraDriver(%1)").arg(canal));
  if (!canais_.erase(canal)) return -1;
  timeouts_.erase(canal);
  return 0;
}

int EmulatedDLLG2::timeout(int canal) const {
  // Looked up without inserting; 0 stands for both a closed channel and one with no timeout set.
  const auto it = timeouts_.find(canal);
  return it == timeouts_.end() ? 0 : it->second;
}

}  // namespace vd::devices
