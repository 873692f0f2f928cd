/*
 * Turns a port name into an open byte channel. openPrinterPort tries the name's forms in a fixed
 * order and hands over to openTcp, to a CupsChannel or to openPath, which decides from the kind of
 * file found whether it may be written. Opened descriptors pass to an FdChannel, which writes
 * straight away, while a CupsChannel holds its job in memory until close. Refusals and system
 * errors leave through fail as PrinterError.
 */
#include "platform/devices/printerchannel.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/devices/serialport.h"

namespace vd::devices {

namespace {

// An err of 0 means there is no system reason to append, and the message stands alone.
[[noreturn]] void fail(const QString& what, int err = 0) {
  QString text = what;
  if (err != 0) text += QStringLiteral(": ") + QString::fromLocal8Bit(strerror(err));
  throw PrinterError(text.toStdString());
}

// The system may take fewer bytes than offered, so the loop goes on from done: if 600 of 1000
// bytes are taken, the next call offers 400 from offset 600.
void writeAll(int fd, const QByteArray& bytes, bool socket) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    // Without MSG_NOSIGNAL a printer that dropped the connection would raise SIGPIPE, which by
    // default ends the program, instead of an error that can be reported.
    const ssize_t n = socket ? ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL)
                             : ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno, so EIO is reported in its place. A network send that times out
    // also ends here.
    if (n <= 0) fail(QStringLiteral("A impressora não recebeu os dados"), n < 0 ? errno : EIO);
    done += n;
  }
}

// A device or file opened as a descriptor.
class FdChannel final : public PrinterChannel {
 public:
  FdChannel(int fd, bool socket) : fd_(fd), socket_(socket) {}
  // The result of this close is ignored because a destructor must not throw; call close() to learn
  // of a failure.
  ~FdChannel() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void write(const QByteArray& bytes) override {
    if (fd_ < 0) fail(QStringLiteral("A porta da impressora está fechada"));
    writeAll(fd_, bytes, socket_);
  }
  void close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    // Forgotten before the close, so that when fail throws, the destructor does not close the same
    // number again; it could belong to another file by then.
    fd_ = -1;
    // On Linux an interrupted close has already released the descriptor, so EINTR is neither an
    // error nor a reason to retry.
    if (::close(fd) != 0 && errno != EINTR) fail(QStringLiteral("Falha ao fechar a porta da impressora"), errno);
  }

 private:
  int fd_;
  bool socket_;
};

// A CUPS queue: the job is gathered and handed to `lp` as one raw file when the channel closes.
class CupsChannel final : public PrinterChannel {
 public:
  CupsChannel(QString queue, QString lp) : queue_(std::move(queue)), lp_(std::move(lp)) {}
  void write(const QByteArray& bytes) override { job_ += bytes; }
  void close() override {
    if (closed_) return;
    // Set before the job is handed over: a second close after a failure does nothing and cannot
    // print the job twice.
    closed_ = true;
    if (job_.isEmpty()) return;
    // The file is removed when this scope ends, so it has to outlive the run of lp below.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vendrino-job-XXXXXX"));
    // The flush moves buffered bytes into the file before another process opens it by name.
    if (!file.open() || file.write(job_) != job_.size() || !file.flush())
      fail(QStringLiteral("Não foi possível preparar o trabalho de impressão"));
    RunOptions options;
    options.captureOutput = true;
    options.timeoutMs = 60000;
    const ProcessResult r =
        runAndWait(lp_, {QStringLiteral("-d"), queue_, QStringLiteral("-o"), QStringLiteral("raw"), file.fileName()},
                   QDir::tempPath(), options);
    if (!r.started || r.crashed || r.exitCode != 0)
      fail(QStringLiteral("A fila de impressão %1 recusou o trabalho: %2")
               .arg(queue_, r.error.isEmpty() ? QString::fromLocal8Bit(r.output).trimmed() : r.error));
  }

 private:
  QString queue_, lp_;
  QByteArray job_;
  bool closed_ = false;
};

std::unique_ptr<PrinterChannel> openTcp(const QString& hostPort, int timeoutSeconds) {
  // A host may not contain a colon unless it is in brackets, which keeps IPv6 addresses apart from
  // the port: "[::1]:9100" gives "[::1]" and "9100".
  static const QRegularExpression re(QStringLiteral("^(\\[[^\\]]+\\]|[^:/\\s]+)(?::([0-9]{1,5}))?/?$"));
  const auto m = re.match(hostPort);
  if (!m.hasMatch()) fail(QStringLiteral("Endereço de impressora inválido: %1").arg(hostPort));
  QString host = m.captured(1);
  // getaddrinfo expects an IPv6 address without its brackets.
  if (host.startsWith(u'[')) host = host.mid(1, host.size() - 2);
  const QString port = m.captured(2).isEmpty() ? QStringLiteral("9100") : m.captured(2);
  // The pattern lets through up to five digits, so 0 and 99999 are stopped only here.
  if (port.toInt() < 1 || port.toInt() > 65535) fail(QStringLiteral("Porta de rede inválida: %1").arg(port));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.toUtf8().constData(), port.toLatin1().constData(), &hints, &list) != 0 || !list)
    fail(QStringLiteral("Impressora de rede não encontrada: %1").arg(host));
  int err = ECONNREFUSED;
  int fd = -1;
  // Addresses are tried in the resolver's order until one connects. The time-out applies to each
  // attempt, so a host with several silent addresses can take several times as long; the last
  // error is the one reported.
  for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      err = errno;
      continue;
    }
    // On Linux the send time-out bounds the connect as well.
    timeval tv{timeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      // Saved before the close, which could overwrite errno.
      err = errno;
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(list);
  if (fd < 0) fail(QStringLiteral("A impressora de rede %1:%2 não atende").arg(host, port), err);
  return std::make_unique<FdChannel>(fd, true);
}

// True only for a file lying directly in the folder, with links and ".." resolved: for "/spool",
// "/spool/a.txt" passes and "/spool/x/a.txt" does not. A folder that is unset or does not exist
// accepts nothing.
bool insideFolder(const QString& canonicalFile, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString root = QFileInfo(folder).canonicalFilePath();
  return !root.isEmpty() && QFileInfo(canonicalFile).canonicalPath() == root;
}

// deviceOnly: a port name such as "LPT1" names a device, never a file to create.
std::unique_ptr<PrinterChannel> openPath(const QString& path, const PrinterPortOptions& options,
                                         bool deviceOnly = false) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) {
    if (errno != ENOENT || deviceOnly) fail(QStringLiteral("Não foi possível abrir %1").arg(path), errno);
    // A fresh file: created here and now, never one that appeared in between.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (fd < 0) fail(QStringLiteral("Não foi possível criar %1").arg(path), errno);
    return std::make_unique<FdChannel>(fd, false);
  }
  // Remembered now because the stat below replaces st with the link's target. Links to devices and
  // pipes are followed; links to regular files are refused further down.
  const bool link = S_ISLNK(st.st_mode);
  if (link && ::stat(native.constData(), &st) != 0) fail(QStringLiteral("Não foi possível abrir %1").arg(path), errno);
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    // A device or a pipe is written as it is; no truncation exists for it. Non-blocking only to open
    // (a pipe without a reader answers at once), then blocking writes.
    const int fd = ::open(native.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(QStringLiteral("Não foi possível abrir %1").arg(path), errno);
    struct stat opened {};
    // The path could have come to name something else between the stat and the open, so the opened
    // descriptor itself is checked.
    if (::fstat(fd, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode))) {
      ::close(fd);
      fail(QStringLiteral("%1 mudou ao ser aberto").arg(path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<FdChannel>(fd, false);
  }
  if (!S_ISREG(st.st_mode) || link || deviceOnly)
    fail(QStringLiteral("%1 não é uma impressora nem um arquivo de impressão").arg(path));
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (!insideFolder(canonical, options.spoolFolder))
    fail(QStringLiteral("O arquivo %1 já existe fora da pasta de impressão e não será sobrescrito").arg(path));
  // Opened without O_TRUNC: nothing may be erased until the descriptor is known to be the file
  // that was checked.
  const int fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail(QStringLiteral("Não foi possível abrir %1").arg(path), errno);
  struct stat opened {};
  // The order matters: ftruncate runs only after the type and inode number have matched, so a file
  // swapped in meanwhile keeps its contents.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino || ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    fail(QStringLiteral("Não foi possível abrir %1").arg(path), err);
  }
  return std::make_unique<FdChannel>(fd, false);
}

}  // namespace

// The prefixed forms are tested first, then LPT, then serial names; what none of them claims is
// treated as a file path.
std::unique_ptr<PrinterChannel> openPrinterPort(const QString& port, const PrinterPortOptions& options) {
  const QString name = port.trimmed();
  if (name.isEmpty()) fail(QStringLiteral("Nenhuma porta de impressora configurada"));
  if (name.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
    return openTcp(name.mid(6), options.networkTimeoutSeconds);
  if (name.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive)) {
    const QString queue = name.mid(5);
    // CUPS queue names: no blank, no slash, no '#', and nothing that `lp` could read as an option.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@-]{0,126}$"));
    if (!valid.match(queue).hasMatch()) fail(QStringLiteral("Fila de impressão inválida: %1").arg(queue));
    return std::make_unique<CupsChannel>(queue, options.lpProgram);
  }
  static const QRegularExpression lpt(QStringLiteral("^LPT([1-9])$"), QRegularExpression::CaseInsensitiveOption);
  if (const auto m = lpt.match(name); m.hasMatch()) {
    // Printer names count from 1 and the devices from 0, so "LPT1" becomes /dev/usb/lp0. An
    // existing entry in the mapped folder takes precedence.
    QString device = QStringLiteral("/dev/usb/lp%1").arg(m.captured(1).toInt() - 1);
    const QString map = qEnvironmentVariable("VENDRINO_PORTAS");
    if (!map.isEmpty()) {
      const QString linked = QDir(map).filePath(QStringLiteral("LPT") + m.captured(1));
      if (QFileInfo::exists(linked)) device = linked;
    }
    return openPath(device, options, true);
  }
  const QString serial = serialDevicePath(name);
  // A mapped name such as "COM2" must already exist as a device, or a missing port would be
  // created as a file. A path typed with a leading "/" follows the ordinary file rules.
  if (!serial.isEmpty()) return openPath(serial, options, !name.startsWith(u'/'));
  return openPath(mapWindowsPath(name), options);
}

}  // namespace vd::devices
