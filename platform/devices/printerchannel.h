#pragma once
// Text and receipt printers reached as a stream of bytes. The workstation names its printer "port" the
// way the suite always did ("LPT1", "COM2", a file path), plus the forms this machine offers:
//   "LPTn"                 the entry "LPTn" of the folder VENDRINO_PORTAS, else /dev/usb/lp<n-1>
//   "COMn" or "/dev/..."   a device file (serial ports as serialDevicePath maps them)
//   "tcp://host[:port]"    a network printer's raw port (9100 when none is given)
//   "cups:queue"           a CUPS queue, handed over raw with `lp -d queue -o raw` on close
//   any other text         a file (Windows paths mapped by mapWindowsPath)
// A port typed by an operator must never destroy a file: a device file is written without truncation, an
// existing regular file is rewritten only inside the configured spool folder, and anywhere else only a
// fresh file is created. Symbolic links to regular files are not followed.
#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace vd::devices {

class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrinterChannel {
 public:
  virtual ~PrinterChannel() = default;
  // Each throws PrinterError with the reason when the printer does not take the bytes.
  virtual void write(const QByteArray& bytes) = 0;
  virtual void flush() {}
  // Hands over what is still pending; a channel not closed is closed quietly by its destructor.
  virtual void close() = 0;
};

struct PrinterPortOptions {
  // Files inside this folder may be rewritten from the start; empty: none may.
  QString spoolFolder;
  // Seconds to wait for a network printer to accept the connection and the bytes.
  int networkTimeoutSeconds = 10;
  // The program that takes a job for a CUPS queue.
  QString lpProgram = QStringLiteral("lp");
};

// Opens the port for writing; throws PrinterError with the reason when it cannot be opened or the
// name is refused.
std::unique_ptr<PrinterChannel> openPrinterPort(const QString& port, const PrinterPortOptions& options = {});

}  // namespace vd::devices
