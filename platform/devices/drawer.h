#pragma once
// A cash drawer: opened on command, closed by hand (the emulator's close() stands for the hand).
#include <memory>

#include "platform/devices/calllog.h"

namespace vd::devices {

class Drawer {
 public:
  virtual ~Drawer() = default;
  virtual bool abre() = 0;
  virtual bool aberta() const = 0;
};

class EmulatedDrawer final : public Drawer {
 public:
  explicit EmulatedDrawer(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  bool abre() override;
  bool aberta() const override { return open_; }
  void fecha() { open_ = false; }
  int vezesAberta() const { return opened_; }
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  bool open_ = false;
  int opened_ = 0;
};

}  // namespace vd::devices
