#include "platform/devices/drawer.h"

namespace vd::devices {

bool EmulatedDrawer::abre() {
  log_->add(QStringLiteral("AbreGaveta"));
  open_ = true;
  ++opened_;
  return true;
}

}  // namespace vd::devices
