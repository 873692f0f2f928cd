#pragma once
// Scale libraries of the sale program: the Filizola reader, the Toledo and Urano ports, the Balmak serial port.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "platform/devices/calllog.h"

namespace vd::devices {

class ScaleLibrary {
 public:
  virtual ~ScaleLibrary() = default;
  virtual bool InicializaLeitura(int porta) = 0;           // Filizola
  virtual void AlteraModeloBalanca(int modelo) = 0;        // Urano
  virtual void AlteraModoOperacao(int modo) = 0;           // Urano
  virtual bool AbrePortaSerial(const QString& porta) = 0;  // Urano
  virtual bool FinalizaLeitura() = 0;                      // Filizola
  virtual bool FechaPorta() = 0;                           // Toledo
  virtual bool FechaPortaSerial() = 0;                     // Urano
  virtual void DefinePortaBalmak(int porta) = 0;           // Balmak serial port number
  virtual void FechaPortaBalmak() = 0;
  // Readings. Filizola: item 0 the status, 8 the decimal count, 1 the weight in grams.
  virtual double ObtemInformacao(int canal, int item) = 0;
  // Toledo: opens the port (numbered from 1); non-zero when it opened.
  virtual int AbrePorta(int porta, int baudRate, int dataBits, int paridade) = 0;
  // Toledo: asks for the weight; non-zero when the request reached the scale, which then writes
  // "PESO.TXT" (grams, or a five-letter status) and "OK.TXT" into the hand-over folder.
  virtual int PegaPeso(int modo, QByteArray& buffer, const QString& pasta) = 0;
  // Urano: the reading as the scale sends it (blank first character: unstable; character 7 "-":
  // negative; characters 8 to 13 the weight; character 14 the unit).
  virtual QString LePeso() = 0;
  // The weight the emulated scale shows, in kilograms.
  virtual double peso() const = 0;
};

class EmulatedScale final : public ScaleLibrary {
 public:
  explicit EmulatedScale(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  bool InicializaLeitura(int porta) override;
  void AlteraModeloBalanca(int modelo) override;
  void AlteraModoOperacao(int modo) override;
  bool AbrePortaSerial(const QString& porta) override;
  bool FinalizaLeitura() override;
  bool FechaPorta() override;
  bool FechaPortaSerial() override;
  void DefinePortaBalmak(int porta) override;
  void FechaPortaBalmak() override;
  double ObtemInformacao(int canal, int item) override;
  int AbrePorta(int porta, int baudRate, int dataBits, int paridade) override;
  int PegaPeso(int modo, QByteArray& buffer, const QString& pasta) override;
  QString LePeso() override;
  // What the scale answers besides the weight: the Filizola status (2 = a usable weight) and decimal
  // count, a Toledo status line in place of the weight ("IIIII", "NNNNN", "SSSSS"), a Urano reading in
  // place of the one made from the weight, and refusals of the Toledo port and request.
  int statusFilizola = 2;
  int decimaisFilizola = 3;
  QString linhaToledo;
  std::optional<QString> leituraUrano;
  bool recusaPorta = false;
  bool recusaPedido = false;
  // A port close that fails, once.
  bool falhaFechamento = false;
  int portaBalmak() const { return portaBalmak_; }
  double peso() const override { return peso_; }
  void setPeso(double kg) { peso_ = kg; }
  int modelo() const { return modelo_; }
  int modo() const { return modo_; }
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  double peso_ = 0;
  int modelo_ = -1;
  int modo_ = -1;
  int portaBalmak_ = 0;
};

}  // namespace vd::devices
