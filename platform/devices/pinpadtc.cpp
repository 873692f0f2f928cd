#include "platform/devices/pinpadtc.h"

namespace vd::devices {

int EmulatedPinPadTrnCentre::GetTrack(QString& buffer, const QString& operadora) {
  operadoras_ << operadora;
  if (cartoes_.isEmpty()) return -1;
  // The library writes the card data over the start of the buffer and leaves it zero-terminated.
  const QString trilha = cartoes_.takeFirst();
  buffer = trilha;
  return int(trilha.size());
}

}  // namespace vd::devices
