#pragma once
// Scale libraries of the sale program: the Filizola reader, the Toledo and Urano ports, the Balmak serial port.
#include <QString>
#include <memory>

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
