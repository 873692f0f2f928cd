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
  // `name` identifies the program (its title); the user's id is added so that users do not meet.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this process is the first: it then listens for later starts and emits activationRequested.
  // False when another copy runs: that copy has been asked to come to the front.
  bool tryBecomeFirst();

  QString serverName() const { return serverName_; }

 signals:
  void activationRequested();

 private:
  QString serverName_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vd
