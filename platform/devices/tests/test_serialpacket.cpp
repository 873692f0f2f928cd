// Framed packets from a serial port, reached through a pseudo-terminal where an emulated Balmak scale
// answers each request.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/devices/serialpacket.h"
#include "platform/devices/serialport.h"
#include "platform/devices/tests/balmakpty.h"

using namespace vd::devices;

namespace {

// QCoreApplication keeps a reference to argc and uses argv while it lives, so both have static
// storage.
int argc = 1;
char nome[] = "test_devices";
char* argv[] = {nome, nullptr};
// Built on the first call and shared by the tests; the event loop that QSignalSpy::wait runs needs
// it.
QCoreApplication& app() {
  static QCoreApplication a(argc, argv);
  return a;
}

QByteArray pede(SerialPacketPort& porta, QSignalSpy& pacotes) {
  porta.setEnabled(true);
  EXPECT_TRUE(porta.send("\x05"));
  // wait() only notices a new emission, so a packet already recorded is checked for first. A
  // timeout gives an empty array, which fails the caller's comparison.
  if (pacotes.isEmpty() && !pacotes.wait(5000)) return {};
  return pacotes.takeFirst().at(0).toByteArray();
}

}  // namespace

TEST(SerialPacket, AnswersOfTheScaleArriveAsFramedPackets) {
  app();
  vd::test::BalmakPty balanca;
  SerialPacketPort porta;
  QSignalSpy pacotes(&porta, &SerialPacketPort::packet);
  ASSERT_TRUE(porta.open(balanca.porta()));
  porta.setStartString("\x02");
  porta.setEndString("\x03");
  // Weights come as five digits in thousandths: 1.25 gives 01250. The blank also ends the \x02
  // escape, which would otherwise swallow the digits.
  const struct {
    double kg;
    const char* pacote;
  } casos[] = {{1.25, "\x02 01250\x03"}, {0.005, "\x02 00005\x03"}, {12.0, "\x02 12000\x03"}};
  for (const auto& c : casos) {
    balanca.setPeso(c.kg);
    EXPECT_EQ(pede(porta, pacotes), QByteArray(c.pacote)) << c.kg;
  }
  // Noise before the start string is dropped; two packets in one read are handed over one by one.
  balanca.respostas.push_back("lixo\x02 00100\x03\x02 00200\x03");
  EXPECT_EQ(pede(porta, pacotes), QByteArray("\x02 00100\x03"));
  // The second packet is already recorded, with no further request or wait.
  ASSERT_EQ(pacotes.size(), 1);
  EXPECT_EQ(pacotes.takeFirst().at(0).toByteArray(), QByteArray("\x02 00200\x03"));
  // Three weighings plus the noisy answer, whose two packets cost one request.
  EXPECT_EQ(balanca.pedidos, 4);
}

TEST(SerialPacket, AMissingPortIsRefusedAndAWindowsNameFollowsTheInstallationsMap) {
  app();
  SerialPacketPort porta;
  EXPECT_FALSE(porta.open("/dev/nao-existe"));
  EXPECT_FALSE(porta.open("LPT1"));
  EXPECT_FALSE(porta.send("\x05"));

  vd::test::BalmakPty balanca;
  QTemporaryDir mapa;
  ASSERT_TRUE(QFile::link(balanca.porta(), QDir(mapa.path()).filePath("COM3")));
  qputenv("VENDRINO_PORTAS", QFile::encodeName(mapa.path()));
  EXPECT_EQ(serialDevicePath("COM3"), QDir(mapa.path()).filePath("COM3"));
  // COM4 has no link in the folder, so the default numbering applies: 4 - 1 = 3.
  EXPECT_EQ(serialDevicePath("COM4"), "/dev/ttyS3");
  ASSERT_TRUE(porta.open("COM3"));
  // Cleared once the port is open, so later tests see the default names.
  qunsetenv("VENDRINO_PORTAS");
  porta.setStartString("\x02");
  porta.setEndString("\x03");
  balanca.setPeso(2.5);
  QSignalSpy pacotes(&porta, &SerialPacketPort::packet);
  EXPECT_EQ(pede(porta, pacotes), QByteArray("\x02 02500\x03"));
}
