#pragma once
// Scale libraries called when the sale program starts: the Filizola reader and the Urano set-up.
#include <QString>

#include <memory>

#include "calllog.h"

namespace vd::devices {

class ScaleLibrary {
 public:
  virtual ~ScaleLibrary() = default;
  virtual bool InicializaLeitura(int porta) = 0;              // Filizola
  virtual void AlteraModeloBalanca(int modelo) = 0;            // Urano
  virtual void AlteraModoOperacao(int modo) = 0;               // Urano
  virtual bool AbrePortaSerial(const QString& porta) = 0;      // Urano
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
};

}  // namespace vd::devices
