// The network search of the configuration window: computers are gathered from an enumeration of the
// network's containers (groups) and their entries, named as network resources are ("\\COMPUTER" for a
// computer, "\\COMPUTER\share" for a share, a bare name for a group).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vd::util {

struct NetResource {
  QString remoteName;
  bool container = false;
};

class NetworkEnumerator {
 public:
  virtual ~NetworkEnumerator() = default;
  // The entries below `container` (the top of the network when null); nullopt when it cannot be opened.
  virtual std::optional<QList<NetResource>> entries(const NetResource* container) = 0;
};

// Gathers the computers below `container`, depth first: at most 255 entries are taken from each container;
// `status` hears the texts the window shows in its status bar, `repaint` lets the window paint.
void enumeraComputador(NetworkEnumerator& net, const NetResource* container, QStringList& computers,
                       const std::function<void(const QString&)>& status, const std::function<void()>& repaint);

// This machine's networks: one group per local IPv4 network (its first three numbers), holding the
// computers of that network whose Firebird port answers, named by the name the resolver gives them.
class LanEnumerator : public NetworkEnumerator {
 public:
  explicit LanEnumerator(quint16 port = 3050, int waitMs = 700) : port_(port), waitMs_(waitMs) {}
  std::optional<QList<NetResource>> entries(const NetResource* container) override;
  // The groups searched; this machine's own networks unless set (tests set "127.0.0").
  QStringList networks;

 private:
  quint16 port_;
  int waitMs_;
};

}  // namespace vd::util
