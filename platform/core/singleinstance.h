#pragma once
// One running copy of a program per user and name: a second start asks the first to come to the front
// and then ends.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace vd {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `name` identifies the program (its title). The socket lives in a folder only the user can create
  // entries in ($XDG_RUNTIME_DIR, else "<temp>/vendrino-<uid>" made with mode 0700); when no such folder can
  // be had the program runs unguarded rather than meet a socket another user placed.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this process is the first: it then listens for later starts and emits activationRequested.
  // False when another copy runs: that copy has been asked to come to the front.
  bool tryBecomeFirst();

  QString serverName() const { return serverName_; }  // the socket's full path; empty: unguarded

 signals:
  void activationRequested();

 private:
  QString serverName_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vd
