#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/devices/drawer.h"
#include "platform/devices/serialport.h"

using namespace vd::devices;

TEST(SerialPort, WindowsNamesMapToDevices) {
  const struct {
    const char* nome;
    const char* caminho;
  } casos[] = {
      {"COM1", "/dev/ttyS0"}, {"com3", "/dev/ttyS2"}, {" COM10 ", "/dev/ttyS9"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"COM0", ""},           {"LPT1", ""},           {"COM1;rm", ""},           {"", ""}};
  for (const auto& c : casos) EXPECT_EQ(serialDevicePath(c.nome), QString::fromLatin1(c.caminho)) << c.nome;
}

// A pseudo-terminal stands for a real port: it is opened and set to 9600 baud.
TEST(SerialPort, OpensAndSetsUpAPortAndRefusesAMissingOne) {
  const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(mestre, 0);
  ASSERT_EQ(grantpt(mestre), 0);
  ASSERT_EQ(unlockpt(mestre), 0);
  const QString escravo = QString::fromLatin1(ptsname(mestre));
  EXPECT_TRUE(testSerialPort(escravo));
  const int fd = ::open(escravo.toLatin1().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  // Held by another program, the port is not shared.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(testSerialPort(escravo));
  ::close(fd);
  EXPECT_TRUE(testSerialPort(escravo));
  ::close(mestre);

  EXPECT_FALSE(testSerialPort("/dev/nao-existe"));
  EXPECT_FALSE(testSerialPort("LPT1"));
}

// The drawer on its own serial port: the arming and opening commands reach the port as their bytes; an
// unknown command and a port that does not exist are refused with their codes.
TEST(SerialDrawer, WritesItsCommandsToThePort) {
  const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(mestre, 0);
  ASSERT_EQ(grantpt(mestre), 0);
  ASSERT_EQ(unlockpt(mestre), 0);
  QTemporaryDir portas;
  ASSERT_TRUE(QFile::link(QString::fromLatin1(ptsname(mestre)), portas.filePath("COM3")));
  qputenv("VENDRINO_PORTAS", portas.path().toLocal8Bit());
  // Kept open so the port keeps its settings between the drawer's openings.
  const int mantem = ::open(ptsname(mestre), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(mantem, 0);
  SerialDrawer gaveta;
  EXPECT_EQ(gaveta.GavetaDll(3, Drawer::kArma, 0), 0);
  EXPECT_EQ(gaveta.GavetaDll(3, Drawer::kAbre, 0), 0);
  // The terminal may hand the two bytes over in two reads.
  QByteArray lidos;
  while (lidos.size() < 2) {
    pollfd p{mestre, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    char b[8];
    const ssize_t n = ::read(mestre, b, sizeof b);
    if (n <= 0) break;
    lidos.append(b, n);
  }
  EXPECT_EQ(lidos, QByteArray("IB"));
  EXPECT_EQ(gaveta.GavetaDll(3, 99, 0), 2);
  EXPECT_EQ(gaveta.GavetaDll(999, Drawer::kArma, 0), 3);  // no such port
  EXPECT_EQ(gaveta.GavetaDll(0, Drawer::kArma, 0), 3);
  qunsetenv("VENDRINO_PORTAS");
  ::close(mantem);
  ::close(mestre);
}
