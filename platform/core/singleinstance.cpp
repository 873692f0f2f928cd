#include "platform/core/singleinstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

namespace vd {

namespace {

// A folder only this user can create entries in: it is a real folder (no link), owned by the user and
// closed to group and others.
bool onlyMine(const QString& folder) {
  struct stat st {};
  if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The user's runtime folder when the session has one; else a folder of the user's own in the temporary
// folder, made closed. Empty when neither can be trusted (someone else made or opened the folder).
QString privateSocketFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && onlyMine(runtime)) return runtime;
  const QString own = QDir::tempPath() + QStringLiteral("/vendrino-") + QString::number(::getuid());
  ::mkdir(QFile::encodeName(own).constData(), 0700);  // fails harmlessly when it exists; judged below
  return onlyMine(own) ? own : QString();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
  const QString folder = privateSocketFolder();
  if (folder.isEmpty()) {
    qWarning("Pasta do usuário para a instância única não é segura: o programa roda sem essa proteção.");
    return;
  }
  const QByteArray h = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  serverName_ = folder + QStringLiteral("/vendrino-") + QString::fromLatin1(h);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryBecomeFirst() {
  // Without a folder of the user's own there is no socket to trust: run rather than let another user stop us.
  if (serverName_.isEmpty()) return true;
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
