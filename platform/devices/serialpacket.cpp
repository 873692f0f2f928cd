/*
 * Receives delimited packets from a serial line without blocking. open sets the line to raw 9600
 * baud and attaches a notifier, so reception needs a running Qt event loop. Each activation runs
 * leDisponivel, which gathers bytes in buffer_ and emits packet for each stretch from inicio_ to
 * fim_.
 */
#include "platform/devices/serialpacket.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/devices/serialport.h"

namespace vd::devices {

SerialPacketPort::SerialPacketPort(QObject* parent) : QObject(parent) {}

SerialPacketPort::~SerialPacketPort() {
  close();
}

bool SerialPacketPort::open(const QString& porta) {
  // An earlier port is given up first, so a failed open leaves the object closed.
  close();
  const QString caminho = serialDevicePath(porta);
  if (caminho.isEmpty()) return false;
  // O_NOCTTY keeps the line from becoming the controlling terminal; O_NONBLOCK lets the read loop
  // stop once the input is drained.
  const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    ::close(fd);
    return false;
  }
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  // Eight data bits, no parity, one stop bit; CLOCAL ignores the modem control lines.
  t.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CSIZE);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  buffer_.clear();
  notificador_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notificador_, &QSocketNotifier::activated, this, [this] { leDisponivel(); });
  return true;
}

void SerialPacketPort::close() {
  // The notifier goes before the descriptor, which it must not watch once closed.
  delete notificador_;
  notificador_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
}

bool SerialPacketPort::send(const QByteArray& dados) {
  if (fd_ < 0) return false;
  qsizetype feito = 0;
  while (feito < dados.size()) {
    const ssize_t n = ::write(fd_, dados.constData() + feito, size_t(dados.size() - feito));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += n;
  }
  return true;
}

void SerialPacketPort::setEnabled(bool ligado) {
  enabled_ = ligado;
  // Half a packet must not join up with bytes that arrive after enabling again.
  if (!ligado) buffer_.clear();
}

void SerialPacketPort::leDisponivel() {
  char bloco[256];
  for (;;) {
    const ssize_t n = ::read(fd_, bloco, sizeof bloco);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Bytes are read even while disabled and then dropped, or the notifier would keep firing for
    // them.
    if (enabled_) buffer_.append(bloco, n);
  }
  // Every whole packet in what arrived, in order; bytes before a start string are noise.
  while (enabled_) {
    const qsizetype inicio = inicio_.isEmpty() ? 0 : buffer_.indexOf(inicio_);
    if (inicio < 0) {
      buffer_.clear();
      return;
    }
    // Searching past the start string lets both delimiters be the same text.
    const qsizetype fim = buffer_.indexOf(fim_, inicio + inicio_.size());
    if (fim_.isEmpty() || fim < 0) {
      // Noise is dropped and the unfinished packet waits for more bytes: with "A" and "Z" as
      // delimiters, "xxA12" leaves "A12".
      buffer_.remove(0, inicio);
      return;
    }
    const QByteArray dados = buffer_.mid(inicio, fim + fim_.size() - inicio);
    // Removed before the signal, so a slot that closes or disables the port does not disturb a
    // packet still being cut; enabled_ is tested again each round.
    buffer_.remove(0, fim + fim_.size());
    emit packet(dados);
  }
}

}  // namespace vd::devices
