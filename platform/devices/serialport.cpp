#include "platform/devices/serialport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vd::devices {

QString serialDevicePath(const QString& portName) {
  const QString nome = portName.trimmed();
  if (nome.startsWith(u'/')) return nome;
  static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                      QRegularExpression::CaseInsensitiveOption);
  const auto m = com.match(nome);
  if (!m.hasMatch()) return {};
  // A folder of the installation may map the Windows names onto other devices ("COM3" a link to a
  // USB adapter or a pseudo-terminal).
  const QString mapa = qEnvironmentVariable("VENDRINO_PORTAS");
  if (!mapa.isEmpty()) {
    const QString ligado = QDir(mapa).filePath(QStringLiteral("COM") + m.captured(1));
    if (QFileInfo::exists(ligado)) return ligado;
  }
  return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
}

bool testSerialPort(const QString& portName) {
  const QString caminho = serialDevicePath(portName);
  if (caminho.isEmpty()) return false;
  // Non-blocking, and never the controlling terminal of this program.
  const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  // Not shared: a port another program holds is not taken from it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  termios t{};
  bool ok = ::tcgetattr(fd, &t) == 0;
  if (ok) {
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    t.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 1;  // tenths of a second
    ok = ::tcsetattr(fd, TCSANOW, &t) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace vd::devices
