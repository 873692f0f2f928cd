#pragma once
// The Bematech receipt-printer library in its maker's terms: the port is opened by name, the cutter
// driven, the port closed; each function answers 1 when done. The emulator keeps the open port and the
// cuts made on each port.
#include <QMap>
#include <QString>
#include <memory>

#include "platform/devices/calllog.h"

namespace vd::devices {

class MP2032Library {
 public:
  virtual ~MP2032Library() = default;
  virtual int IniciaPorta(const QString& porta) = 0;
  // 0 a full cut, 1 a partial one.
  virtual int AcionaGuilhotina(int modo) = 0;
  virtual int FechaPorta() = 0;
};

class EmulatedMP2032 final : public MP2032Library {
 public:
  explicit EmulatedMP2032(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  int IniciaPorta(const QString& porta) override;
  int AcionaGuilhotina(int modo) override;
  int FechaPorta() override;
  // Cuts made on a port since the emulator was created.
  int cortes(const QString& porta) const { return cortes_.value(porta); }
  bool portaAberta() const { return !porta_.isEmpty(); }
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  QString porta_;
  QMap<QString, int> cortes_;
};

}  // namespace vd::devices
