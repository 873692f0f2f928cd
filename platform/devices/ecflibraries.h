#pragma once
// Fiscal printer libraries of the Dataregis, Sweda and DLLG2 (Dataregis MFD, Termoprinter) families, in
// their makers' own terms. The emulators keep the port and driver state a program can observe and can
// be told to fail the way the real libraries do, so that every answer a program handles can occur here.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>

#include "platform/devices/calllog.h"

namespace vd::devices {

// Dataregis serial library. Results: 0 or more is success; -1 to -5 are the library's failures.
class DataregisLibrary {
 public:
  virtual ~DataregisLibrary() = default;
  virtual int IF_Abre_Serial(const QString& porta) = 0;
  // The printer's 7-character status (first character: the state; fifth: the last error letter).
  virtual int IF_Le_Status(QString& status) = 0;
  // One line of the coupon's closing message: `imprime` "S" prints it, "N" leaves it out.
  virtual int IF_Prog_Promo(const QString& imprime, const QString& linha) = 0;
  virtual int IF_Fecha_Serial() = 0;
};

class EmulatedDataregis final : public DataregisLibrary {
 public:
  explicit EmulatedDataregis(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  int IF_Abre_Serial(const QString& porta) override;
  int IF_Le_Status(QString& status) override;
  int IF_Prog_Promo(const QString& imprime, const QString& linha) override;
  int IF_Fecha_Serial() override;

  // What the printer reports; "L" (free) with no error by default.
  QString status = QStringLiteral("L      ");
  // The result the next call of each kind gives instead of success, once (0: none). A status read on
  // a closed port answers -1, as the library does when nothing replies.
  int falhaAbertura = 0;
  int falhaStatus = 0;
  int falhaPromo = 0;
  int falhaFechamento = 0;

  bool portaAberta() const { return portaAberta_; }
  QString porta() const { return porta_; }
  // The message lines as programmed: "S|text" or "N|text".
  QStringList promo() const { return promo_; }
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  bool portaAberta_ = false;
  QString porta_;
  QStringList promo_;
};

// Sweda library, whose port calls are imported by ordinal: 3 closes the port, 1 opens it.
class SwedaLibrary {
 public:
  virtual ~SwedaLibrary() = default;
  virtual bool FechaPorta(int porta) = 0;                // ordinal 3
  virtual bool AbrePorta(int porta, int parametro) = 0;  // ordinal 1
};

class EmulatedSweda final : public SwedaLibrary {
 public:
  explicit EmulatedSweda(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  bool FechaPorta(int porta) override;
  bool AbrePorta(int porta, int parametro) override;

  // Ports that exist on this machine (COM1 and COM2 by default); opening another one fails.
  std::set<int> portasExistentes{1, 2};
  int portaAberta() const { return portaAberta_; }  // 0: none
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  int portaAberta_ = 0;
};

// DLLG2 driver: channels are numbers from 0 up; negative results are failures.
class DLLG2Library {
 public:
  virtual ~DLLG2Library() = default;
  virtual int DLLG2_IniciaDriver(const QString& porta) = 0;  // the channel
  virtual int DLLG2_DefineTimeout(int canal, int segundos) = 0;
  virtual int DLLG2_SetaArquivoLog(const QString& arquivo) = 0;
  virtual int DLLG2_EncerraDriver(int canal) = 0;
};

class EmulatedDLLG2 final : public DLLG2Library {
 public:
  explicit EmulatedDLLG2(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  int DLLG2_IniciaDriver(const QString& porta) override;
  int DLLG2_DefineTimeout(int canal, int segundos) override;
  int DLLG2_SetaArquivoLog(const QString& arquivo) override;
  int DLLG2_EncerraDriver(int canal) override;

  // Result of the next driver start instead of a channel, once (0: start normally).
  int falhaInicio = 0;
  const std::set<int>& canaisAbertos() const { return canais_; }
  int timeout(int canal) const;
  QString arquivoLog() const { return arquivoLog_; }
  CallLog& log() { return *log_; }

 private:
  std::shared_ptr<CallLog> log_;
  std::set<int> canais_;
  std::map<int, int> timeouts_;
  int proximo_ = 0;
  QString arquivoLog_;
};

}  // namespace vd::devices
