#pragma once
// The exchange folder of the Epson agent: a program drops a request file holding one command line
// ("EPSON_Fiscal_Pagamento|3|0000000001234|2|||" and a "." line), the agent carries it out on the printer and
// leaves one reply file ("*.FPO") whose first line holds the status digit at its 9th character (0 carried
// out) and the data a query returns from its 11th. The emulated agent here serves the folder with an Epson
// library (our emulator), so that the whole exchange runs on real files.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/devices/epson.h"

namespace vd::devices {

namespace epagente {
inline const QString kRequestFile = QStringLiteral("EPSON.FPI");
inline const QString kReplyFilter = QStringLiteral("*.FPO");
// Waits, serving the event loop, until `folder` holds exactly one reply file or `boundMs` have passed; the
// reply's path, or empty when the wait ran out. The folder is watched, not polled.
QString waitForReply(const QString& folder, int boundMs);
}  // namespace epagente

class EmulatedEPAgente final : public QObject {
  Q_OBJECT
 public:
  // Serves `folder` (created when missing) with `epson` until destroyed.
  EmulatedEPAgente(const QString& folder, std::shared_ptr<EpsonLibrary> epson);
  // Requests carried out so far, as their command lines.
  const QStringList& requests() const { return requests_; }
  // The agent stops answering (a request is consumed and no reply written) until told otherwise.
  void setSilent(bool silent) { silent_ = silent; }

 private:
  void serve();
  // The status digit and the data of one command.
  std::pair<int, QString> execute(const QString& line);

  QString folder_;
  std::shared_ptr<EpsonLibrary> epson_;
  QFileSystemWatcher watcher_;
  QStringList requests_;
  int replies_ = 0;
  bool silent_ = false;
};

}  // namespace vd::devices
