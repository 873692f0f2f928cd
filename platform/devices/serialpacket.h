#pragma once
// A serial port that hands over framed packets: what arrives from a start string up to an end string,
// both included, as a scale answers a request. The port is read through the event loop; nothing waits.
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace vd::devices {

class SerialPacketPort : public QObject {
  Q_OBJECT
 public:
  explicit SerialPacketPort(QObject* parent = nullptr);
  ~SerialPacketPort() override;
  // Opens the port ("COMn" or a device path), raw at 9600 baud 8N1; a port already open is reopened.
  // False when it cannot be opened or set up.
  bool open(const QString& porta);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  void setStartString(const QByteArray& inicio) { inicio_ = inicio; }
  void setEndString(const QByteArray& fim) { fim_ = fim; }
  // Writes every byte; false when the port is closed or the write fails.
  bool send(const QByteArray& dados);
  // Packets are handed over only while enabled; bytes read while disabled are dropped.
  void setEnabled(bool ligado);
  bool enabled() const { return enabled_; }

 signals:
  void packet(const QByteArray& dados);

 private:
  void leDisponivel();
  int fd_ = -1;
  QSocketNotifier* notificador_ = nullptr;
  QByteArray buffer_, inicio_, fim_;
  bool enabled_ = false;
};

}  // namespace vd::devices
