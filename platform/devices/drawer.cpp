/*
 * Opens a cash drawer with command bytes on a serial port, or imitates that in memory with an
 * armed and an open state.
 */
#include "platform/devices/drawer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "platform/devices/serialport.h"

namespace vd::devices {

int SerialDrawer::GavetaDll(int canal, int comando, int) {
  if (comando != kArma && comando != kAbre) return 2;
  if (canal < 1) return 3;
  const QString caminho = serialDevicePath(QStringLiteral("COM%1").arg(canal));
  if (caminho.isEmpty() || !testSerialPort(caminho)) return 3;
  // O_NONBLOCK keeps the open from waiting for a carrier signal.
  const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return 3;
  const char byte = char(comando);
  const bool escrito = ::write(fd, &byte, 1) == 1;
  ::close(fd);
  return escrito ? 0 : 3;
}

int EmulatedDrawer::GavetaDll(int canal, int comando, int reservado) {
  log_->add(QStringLiteral("GavetaDll(%1|%2|%3)").arg(canal).arg(comando).arg(reservado));
  if (comando != kArma && comando != kAbre) return 2;
  if (canal < 1) return 3;
  if (comando == kArma) {
    armed_ = true;
  } else if (armed_) {
    // Opening uses up the arming, so a second opening command alone changes nothing, though it
    // still answers 0.
    armed_ = false;
    open_ = true;
    ++opened_;
  }
  return 0;
}

}  // namespace vd::devices
