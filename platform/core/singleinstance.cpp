#include "platform/core/singleinstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace vd {

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
  const QByteArray h = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  serverName_ = QStringLiteral("vendrino-%1-%2").arg(QString::number(::getuid()), QString::fromLatin1(h));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryBecomeFirst() {
  {
    QLocalSocket probe;
    probe.connectToServer(serverName_);
    if (probe.waitForConnected(1000)) {
      probe.write("raise\n");
      probe.waitForBytesWritten(1000);
      probe.disconnectFromServer();
      return false;
    }
  }
  // Nobody answers: a stale socket of a crashed copy may remain; take its place.
  QLocalServer::removeServer(serverName_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(serverName_)) return true;  // cannot guard: run anyway rather than refuse to start
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      emit activationRequested();
    }
  });
  return true;
}

}  // namespace vd
