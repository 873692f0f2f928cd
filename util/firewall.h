// Opening the Firebird port (TCP 3050, rule "Firebird") in this machine's firewall, through the firewall's
// own tool found on the search path: ufw, or firewalld's firewall-cmd.
#pragma once

#include <QString>

namespace vd::util {

struct FirewallOutcome {
  bool opened = false;
  QString message;  // why not, when it was not opened
};

FirewallOutcome openFirebirdPort();

}  // namespace vd::util
