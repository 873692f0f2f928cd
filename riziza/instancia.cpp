#include "instancia.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include "core/paths.h"

namespace riziza {

InstanciaUnica::InstanciaUnica(const QString& nome, QObject* parent) : QObject(parent) {
  // Per installation folder as well, so that separate installations (and test runs) do not meet.
  const QByteArray h =
      QCryptographicHash::hash((nome + u'\n' + vd::programFolder()).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  nome_ = QStringLiteral("vendrino-%1-%2").arg(getuid()).arg(QString::fromLatin1(h));
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::tornaPrimeira() {
  {
    QLocalSocket s;
    s.connectToServer(nome_);
    if (s.waitForConnected(500)) {
      s.write("ativa\n");
      s.waitForBytesWritten(500);
      s.disconnectFromServer();
      return false;
    }
  }
  servidor_ = std::make_unique<QLocalServer>();
  servidor_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!servidor_->listen(nome_)) {
    // A socket left by a crashed run: nobody answered on it, so it can go.
    QLocalServer::removeServer(nome_);
    if (!servidor_->listen(nome_)) return true;  // still the only one running; just not reachable
  }
  connect(servidor_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* c = servidor_->nextPendingConnection()) {
      connect(c, &QLocalSocket::readyRead, this, [this, c] {
        c->readAll();
        emit ativacaoPedida();
        c->disconnectFromServer();
      });
      connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
    }
  });
  return true;
}

}  // namespace riziza
