#pragma once
// Fiscal printer libraries in their makers' own terms. Programs call these interfaces; the default
// binding is an emulator that answers as a healthy printer and logs each call.
#include <QString>
#include <memory>

#include "platform/devices/calllog.h"

namespace vd::devices {

// The functions of the Epson fiscal printer library that the sale program calls at start and login.
// Return codes follow the library: 0 is success for the configuration calls; the port state is 1
// while the port is open and 0 while it is closed.
class EpsonLibrary {
 public:
  virtual ~EpsonLibrary() = default;
  virtual int EPSON_Serial_Obter_Estado_Com() = 0;
  virtual int EPSON_Serial_Abrir_PortaEx() = 0;
  virtual int EPSON_Serial_Fechar_Porta() = 0;
  virtual int EPSON_Config_Operador(const QString& operador) = 0;
  virtual int EPSON_Config_Corte_Papel(int corta) = 0;
  // The printer's state word in `estado`; answers 0 when the printer can take commands, else the
  // library's error code (the port must be open).
  virtual int EPSON_Obter_Estado_Impressora(QString& estado) = 0;
};

class EmulatedEpson final : public EpsonLibrary {
 public:
  explicit EmulatedEpson(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  int EPSON_Serial_Obter_Estado_Com() override;
  int EPSON_Serial_Abrir_PortaEx() override;
  int EPSON_Serial_Fechar_Porta() override;
  int EPSON_Config_Operador(const QString& operador) override;
  int EPSON_Config_Corte_Papel(int corta) override;
  int EPSON_Obter_Estado_Impressora(QString& estado) override;

  // What the printer answers when asked for its state: 0 ready, else an error code (out of paper,
  // cover open...).
  void setEstadoImpressora(int codigo) { estado_ = codigo; }
  bool portOpen() const { return portOpen_; }
  QString operador() const { return operador_; }
  bool cortaPapel() const { return cortaPapel_; }
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  bool portOpen_ = false;
  QString operador_;
  bool cortaPapel_ = false;
  int estado_ = 0;
};

// Presence checks of the other makers' libraries that the sale form makes at each activation.
// Each answers with the makers' "ready" code in the emulator.
class PrinterPresence {
 public:
  virtual ~PrinterPresence() = default;
  virtual int Daruma_FI_VerificaImpressoraLigada() = 0;  // 1: on
  virtual int Elgin_VerificaImpressoraLigada() = 0;      // 1: on
  virtual int InicializaDLL(const QString& porta) = 0;   // Urano 2EFC: 0 ok
  virtual int EstadoImpressora() = 0;                    // Urano 2EFC: 0 ok
  virtual int FinalizaDLL() = 0;                         // Urano 2EFC: 0 ok
  virtual int OpenCif() = 0;                             // Digiarte: 0 ok
  virtual int CloseCif() = 0;                            // Digiarte: 0 ok
};

class EmulatedPrinterPresence final : public PrinterPresence {
 public:
  explicit EmulatedPrinterPresence(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  int Daruma_FI_VerificaImpressoraLigada() override;
  int Elgin_VerificaImpressoraLigada() override;
  int InicializaDLL(const QString& porta) override;
  int EstadoImpressora() override;
  int FinalizaDLL() override;
  int OpenCif() override;
  int CloseCif() override;
  CallLog& log() { return *log_; }
  // What the Digiarte port opening answers (non-zero: the port could not be opened).
  void setOpenCifResult(int r) { openCifResult_ = r; }

 private:
  std::shared_ptr<CallLog> log_;
  bool uranoOpen_ = false;
  int openCifResult_ = 0;
};

}  // namespace vd::devices
