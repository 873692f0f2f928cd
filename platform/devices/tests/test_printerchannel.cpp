// Text-printer ports: files under the rules that keep an operator's typo from destroying a file, device
// files, a network printer's raw port on 127.0.0.1 and a CUPS queue through its `lp` command.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/devices/printerchannel.h"
#include "platform/devices/textprinter.h"

using namespace vd::devices;

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void print(const QString& port, const QByteArray& bytes, const PrinterPortOptions& options = {}) {
  auto channel = openPrinterPort(port, options);
  channel->write(bytes);
  channel->close();
}

QByteArray drain(int fd) {
  QByteArray got;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) got.append(buf, n);
  return got;
}

}  // namespace

TEST(PrinterPort, FilesAreCreatedFreshOrRewrittenOnlyInTheSpoolFolder) {
  QTemporaryDir dir;
  const QString spool = dir.filePath("spool");
  ASSERT_TRUE(QDir().mkpath(spool));
  PrinterPortOptions options;
  options.spoolFolder = spool;

  // A fresh file anywhere is created.
  print(dir.filePath("novo.txt"), "CUPOM\r\n", options);
  EXPECT_EQ(readFile(dir.filePath("novo.txt")), "CUPOM\r\n");

  // The same name again: it exists outside the spool folder, so it is left whole.
  EXPECT_THROW(print(dir.filePath("novo.txt"), "X", options), PrinterError);
  EXPECT_EQ(readFile(dir.filePath("novo.txt")), "CUPOM\r\n");

  // Inside the spool folder a file is rewritten from the start.
  writeFile(spool + "/LPT.TXT", "a much longer earlier coupon\r\n");
  print(spool + "/LPT.TXT", "NOVO\r\n", options);
  EXPECT_EQ(readFile(spool + "/LPT.TXT"), "NOVO\r\n");

  // Without a spool folder nothing existing is rewritten.
  EXPECT_THROW(print(spool + "/LPT.TXT", "X"), PrinterError);
  EXPECT_EQ(readFile(spool + "/LPT.TXT"), "NOVO\r\n");

  // A link in the spool folder to a file elsewhere, a folder, and a file in a missing folder are refused.
  writeFile(dir.filePath("dados.db"), "precious");
  ASSERT_EQ(
      ::symlink(dir.filePath("dados.db").toLocal8Bit().constData(), (spool + "/link.txt").toLocal8Bit().constData()),
      0);
  EXPECT_THROW(print(spool + "/link.txt", "X", options), PrinterError);
  EXPECT_EQ(readFile(dir.filePath("dados.db")), "precious");
  EXPECT_THROW(print(spool, "X", options), PrinterError);
  EXPECT_THROW(print(dir.filePath("nao/existe.txt"), "X", options), PrinterError);
  EXPECT_THROW(print("   ", "X", options), PrinterError);
}

TEST(PrinterPort, DeviceNamesReachDevicesAndNeverCreateFiles) {
  QTemporaryDir dir;
  // "LPT2" mapped by the installation's port folder onto a pipe the test reads.
  const QString fifo = dir.filePath("LPT2");
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::setenv("VENDRINO_PORTAS", dir.path().toLocal8Bit().constData(), 1), 0);
  print("LPT2", QByteArray("\x12TEXTO\r\n\n"));
  EXPECT_EQ(drain(reader), QByteArray("\x12TEXTO\r\n\n"));
  ::close(reader);

  // A Windows port name whose device is missing is refused, and nothing is created in its place.
  EXPECT_THROW(print("LPT3", "X"), PrinterError);
  EXPECT_THROW(print("COM9", "X"), PrinterError);
  EXPECT_FALSE(QFile::exists(dir.filePath("LPT3")));
  ::unsetenv("VENDRINO_PORTAS");

  // A pseudo-terminal stands for a serial printer given by its device path.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  print(QString::fromLatin1(ptsname(master)), "AB");
  char buf[8] = {};
  ASSERT_EQ(::read(master, buf, 2), 2);
  EXPECT_EQ(QByteArray(buf, 2), "AB");
  ::close(master);
}

TEST(PrinterPort, NetworkPrinterOnItsRawPort) {
  const int server = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(server, 1), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const int port = ntohs(addr.sin_port);

  // The connection waits in the listener's backlog; the bytes in the socket buffers.
  const QByteArray job = QByteArray("\x1b\x45\x01NEGRITO\r\n\x1b\x69", 14) + QByteArray(3000, 'x');
  print(QStringLiteral("tcp://127.0.0.1:%1").arg(port), job);
  const int peer = ::accept(server, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(drain(peer), job);
  ::close(peer);
  ::close(server);

  // Nobody listens any more: a clear error, not a silent loss.
  EXPECT_THROW(print(QStringLiteral("tcp://127.0.0.1:%1").arg(port), "X"), PrinterError);
  for (const char* bad : {"tcp://", "tcp://host:99999", "tcp://a b:9100"})
    EXPECT_THROW(print(bad, "X"), PrinterError) << bad;
}

TEST(PrinterPort, CupsQueueGetsTheJobRawThroughLp) {
  QTemporaryDir dir;
  // Our stand-in for `lp`: it records its arguments and the job it was given.
  const QString lp = dir.filePath("lp");
  writeFile(lp,
            QStringLiteral(
                "#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/args'\nfor a; do last=\"$a\"; done\ncat \"$last\" > '%1/job'\n")
                .arg(dir.path())
                .toUtf8());
  ASSERT_TRUE(QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  PrinterPortOptions options;
  options.lpProgram = lp;

  print("cups:Termica_Caixa1", "\x1b\x69JOB", options);
  const QList<QByteArray> args = readFile(dir.filePath("args")).split('\n');
  ASSERT_GE(args.size(), 5);
  EXPECT_EQ(args.mid(0, 4), (QList<QByteArray>{"-d", "Termica_Caixa1", "-o", "raw"}));
  EXPECT_EQ(readFile(dir.filePath("job")), "\x1b\x69JOB");

  // A queue name that `lp` could read as an option, or with blanks, is refused before anything runs.
  QFile::remove(dir.filePath("args"));
  for (const char* bad : {"cups:-h evil", "cups:", "cups:a b", "cups:../x"})
    EXPECT_THROW(openPrinterPort(bad, options), PrinterError) << bad;
  EXPECT_FALSE(QFile::exists(dir.filePath("args")));

  // A queue that refuses the job is an error at close.
  writeFile(lp, "#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
  auto channel = openPrinterPort("cups:Nenhuma", options);
  channel->write("X");
  EXPECT_THROW(channel->close(), PrinterError);
}

TEST(PrinterText, BytesAndCentring) {
  PrinterText t;
  t.raw(esc::boldOn).line(u"Ação").feed(2).text(u"é");
  EXPECT_EQ(t.bytes(), QByteArray("\x1b\x45\x01"
                                  "A\xe7\xe3o\r\n\n\n\xe9",
                                  12));
  // (width - length) / 2 with halves to the even neighbour.
  const struct {
    int width, length, blanks;
  } cases[] = {{42, 41, 0}, {42, 39, 2}, {42, 37, 2}, {31, 20, 6}, {31, 22, 4}, {31, 31, 0}, {31, 40, 0}, {40, 39, 0}};
  for (const auto& c : cases) EXPECT_EQ(centring(c.width, c.length).size(), c.blanks) << c.width << " " << c.length;
  EXPECT_EQ(leftAligned(4, "ABCDEF"), "ABCD");
  EXPECT_EQ(leftAligned(4, "AB"), "AB  ");
  EXPECT_EQ(paddedRight(2, "ABC"), "ABC");
}
