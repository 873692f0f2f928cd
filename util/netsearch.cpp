/*
 * Finds computers by walking a tree of containers and reporting progress through callbacks.
 * enumeraComputador starts the recursive walk, which asks a NetworkEnumerator for the entries of
 * each container and goes down into those that are containers themselves. LanEnumerator supplies
 * two levels: networks at the top, and below each one the hosts that accept a TCP connection on
 * the port. Names carry the meaning between the two sides: two leading backslashes mark a
 * computer, anything else a group.
 */
#include "util/netsearch.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace vd::util {

namespace {

constexpr int kBatch = 255;  // entries taken from one container: one fetch, no more

QStringList localNetworks() {
  QStringList out;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry& e : i.addressEntries()) {
      if (e.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      // The group is the first three numbers whatever the netmask, so a wider network is searched
      // only in the part around this machine's address. Two interfaces on the same group yield it
      // once.
      const QString net = e.ip().toString().section(QLatin1Char('.'), 0, 2);
      if (!out.contains(net)) out << net;
    }
  }
  return out;
}

// The addresses of the group whose port answers within the wait, all tried at once.
QStringList answering(const QString& network, quint16 port, int waitMs) {
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  QStringList found;
  QEventLoop loop;
  int open = 0;
  for (int host = 1; host < 255; ++host) {
    auto s = std::make_unique<QTcpSocket>();
    const QString address = network + QLatin1Char('.') + QString::number(host);
    QTcpSocket* raw = s.get();
    ++open;
    auto done = [&, raw, address](bool ok) {
      // Counts each socket once: one that connected and then reports an error would otherwise
      // lower open twice and end the wait too early.
      if (!raw->property("done").isNull()) return;
      raw->setProperty("done", true);
      if (ok) found << address;
      if (--open == 0) loop.quit();
    };
    QObject::connect(raw, &QTcpSocket::connected, &loop, [done] { done(true); });
    QObject::connect(raw, &QTcpSocket::errorOccurred, &loop, [done] { done(false); });
    raw->connectToHost(QHostAddress(address), port);
    sockets.push_back(std::move(s));
  }
  // Hosts that stay silent never report, so the timer bounds the wait for all of them together.
  QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
  // If every attempt has already ended, quit was called before the loop started and would have no
  // effect, so the loop is skipped. User input is held back, which keeps clicks and keys from
  // starting something else during the search.
  if (open > 0) loop.exec(QEventLoop::ExcludeUserInputEvents);
  for (auto& s : sockets) s->abort();
  // Sorted by number, since as text a host ending in 10 would come before one ending in 9.
  std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
    return QHostAddress(a).toIPv4Address() < QHostAddress(b).toIPv4Address();
  });
  return found;
}

}  // namespace

std::optional<QList<NetResource>> LanEnumerator::entries(const NetResource* container) {
  QList<NetResource> out;
  if (!container) {
    for (const QString& net : networks.isEmpty() ? localNetworks() : networks) out << NetResource{net, true};
    return out;
  }
  for (const QString& address : answering(container->remoteName, port_, waitMs_)) {
    // A blocking reverse lookup for each host found; the address stands in when no name comes
    // back.
    const QString name = QHostInfo::fromName(address).hostName();
    out << NetResource{QStringLiteral("\\\\") + (name.isEmpty() ? address : name), false};
  }
  return out;
}

namespace {

// `group`: the group in hand, which a computer found later in a nested container is shown with.
void walk(NetworkEnumerator& net, const NetResource* container, QStringList& computers, QString& group,
          const std::function<void(const QString&)>& status, const std::function<void()>& repaint) {
  const std::optional<QList<NetResource>> entries = net.entries(container);
  // A container that cannot be opened adds nothing, and the walk goes on with its siblings.
  if (!entries) return;
  const QString searching = QStringLiteral("Aguarde... Localizando Computador na rede...");
  status(searching);
  repaint();
  for (const NetResource& e : entries->mid(0, kBatch)) {
    QString name = e.remoteName;
    if (!name.startsWith(QLatin1String("\\\\"))) {
      group = name;
      status(searching + QStringLiteral(" Grupo.: ") + group);
    } else {
      const int slashes = int(name.count(QLatin1Char('\\')));
      name.remove(QLatin1Char('\\'));
      // "\\PC1" has two backslashes and is listed as PC1; "\\PC1\data" has three and is passed
      // over.
      if (slashes <= 2) {  // more is a share of a computer
        computers << name;
        status(searching + QStringLiteral(" Grupo.: ") + group + QStringLiteral(" / Computador.: ") + name);
      }
    }
    if (e.container) {
      walk(net, &e, computers, group, status, repaint);
      repaint();
    }
  }
}

}  // namespace

void enumeraComputador(NetworkEnumerator& net, const NetResource* container, QStringList& computers,
                       const std::function<void(const QString&)>& status, const std::function<void()>& repaint) {
  // Starts empty for each search and is shared by reference through all levels; computers is added
  // to, not cleared.
  QString group;
  walk(net, container, computers, group, status, repaint);
}

}  // namespace vd::util
