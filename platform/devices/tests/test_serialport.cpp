#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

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
  ::close(fd);
  ::close(mestre);

  EXPECT_FALSE(testSerialPort("/dev/nao-existe"));
  EXPECT_FALSE(testSerialPort("LPT1"));
}
