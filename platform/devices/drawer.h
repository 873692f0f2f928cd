#pragma once
// The cash drawer on a serial channel of its own, in the terms of its maker's library: GavetaDll takes the
// channel (n of "COMn"), a command code and 0. The drawer is armed by 73 and opened by 66; it is closed by
// hand. Answers: 0 done; 2 an invalid command; 3 an invalid serial channel (no such port, or it cannot be
// opened).
#include <memory>

#include "platform/devices/calllog.h"

namespace vd::devices {

class Drawer {
 public:
  static constexpr int kArma = 73, kAbre = 66;
  virtual ~Drawer() = default;
  virtual int GavetaDll(int canal, int comando, int reservado) = 0;
};

// The drawer on the serial port "COM<channel>" (mapped as serialDevicePath maps it): each command is written to
// the port as its code's byte.
class SerialDrawer final : public Drawer {
 public:
  int GavetaDll(int canal, int comando, int reservado) override;
};

class EmulatedDrawer final : public Drawer {
 public:
  explicit EmulatedDrawer(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  int GavetaDll(int canal, int comando, int reservado) override;
  bool aberta() const { return open_; }
  void fecha() { open_ = false; }
  int vezesAberta() const { return opened_; }
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  bool armed_ = false;
  bool open_ = false;
  int opened_ = 0;
};

}  // namespace vd::devices
