#pragma once
// The DLLG2 command library of the Dataregis MFD and Termoprinter printers: the program opens a channel on a
// port, fills a list of named parameters, executes a command by name and reads back an error code and a
// reply text. ExecutaComando answers negative for an unknown channel, 0 while the printer is busy (the
// program tries again) and a positive number when the printer took the command; ObtemCodErro then tells
// whether it was carried out.
//
// Error codes of the emulator: 7003 out of paper, 8000 out of sequence, 8005 tax not programmed, 8014
// payment form not defined, 8017 payments below the total, 8018 managerial report not defined, 8078 a
// second subtotal operation, 11002 an invalid parameter value, 11005 a parameter missing, 11006 an unknown
// command, 11007 a state that does not allow the command (a refusal), 11010 the printer did not answer,
// 15007 the day closed, 15009 a Z reduction due.
// Reply texts carry the value from their 14th character ("ValorInteiro=" before it). "LeInteiro" reads
// "EstadoFiscal" ("1" nothing open, "2" a coupon in its items, "4" a coupon in its payments, "32" a
// managerial report, "64" a linked voucher), "COO", "CCF" and "TipoUltimoDocEmitido" (the last document: "1" a
// fiscal coupon, "12" a credit or debit voucher, "13" the reversal of one, "2" a managerial report, "4" a
// non-fiscal receipt, "5" an X reading, "6" a Z reduction, "0" none); "EstornaCreditoDebito" prints the
// reversal of the last coupon's credit or debit voucher whose COO its parameter "COO" gives; "DefineGerencial" gives the report's index
// (two digits), defining the name at its first use. "ImprimeCheque" fills a cheque from its parameters ("Valor"
// required) and "ExpulsaDocumento" hands the document back.
// "EmiteLeituraX" and "EmiteReducaoZ" print the day reports; "AcertaHorarioVerao" with "EntradaHV" "1" puts the
// clock on summer time, "0" back on normal time.
// Parameter values in decimal form use a comma; "\n" (backslash and n) in a text breaks the line.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class DLLG2Library {
 public:
  virtual ~DLLG2Library() = default;
  virtual int DLLG2_IniciaDriver(const QString& porta) = 0;  // the channel; negative: not started
  virtual int DLLG2_DefineTimeout(int canal, int segundos) = 0;
  virtual int DLLG2_SetaArquivoLog(const QString& arquivo) = 0;
  virtual int DLLG2_EncerraDriver(int canal) = 0;
  virtual void DLLG2_LimpaParams(int canal) = 0;
  virtual void DLLG2_AdicionaParam(int canal, const QString& nome, const QString& valor, int tipo) = 0;
  virtual int DLLG2_ExecutaComando(int canal, const QString& comando) = 0;
  virtual int DLLG2_ObtemCodErro(int canal) = 0;
  virtual QString DLLG2_ObtemRetornos(int canal, int tamanho) = 0;
};

class EmulatedDLLG2 final : public DLLG2Library, public EmulatedFiscalLibrary {
 public:
  explicit EmulatedDLLG2(std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(QString(), std::move(log)) {}
  explicit EmulatedDLLG2(std::shared_ptr<FiscalPrinterCore> core,
                         std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int DLLG2_IniciaDriver(const QString& porta) override;
  int DLLG2_DefineTimeout(int canal, int segundos) override;
  int DLLG2_SetaArquivoLog(const QString& arquivo) override;
  int DLLG2_EncerraDriver(int canal) override;
  void DLLG2_LimpaParams(int canal) override;
  void DLLG2_AdicionaParam(int canal, const QString& nome, const QString& valor, int tipo) override;
  int DLLG2_ExecutaComando(int canal, const QString& comando) override;
  int DLLG2_ObtemCodErro(int canal) override;
  QString DLLG2_ObtemRetornos(int canal, int tamanho) override;

  // Result of the next driver start instead of a channel, once (0: start normally).
  int falhaInicio = 0;
  std::set<int> canaisAbertos() const;
  int timeout(int canal) const;
  QString arquivoLog() const { return arquivoLog_; }
  QStringList gerenciais() const { return gerenciais_; }
  // The cheques "ImprimeCheque" printed, each with its parameters in the order given (names, values, positions),
  // and how many documents "ExpulsaDocumento" handed back.
  using Parametros = std::vector<std::pair<QString, QString>>;
  const std::vector<Parametros>& cheques() const { return cheques_; }
  int documentosExpulsos() const { return expulsos_; }
  static int codigo(FiscalAnswer a);

 private:
  struct Canal {
    int timeout = 0;
    std::vector<std::pair<QString, QString>> params;
    int erro = 0;
    QString retorno;
  };
  // The error code of a command (0 carried out, -1 the printer busy).
  int executa(Canal& c, const QString& comando);
  QString param(const Canal& c, const QString& nome, bool* existe = nullptr) const;

  std::map<int, Canal> canais_;
  int proximo_ = 0;
  QString arquivoLog_;
  QStringList gerenciais_;
  QString textoCupom_;
  std::vector<Parametros> cheques_;
  int expulsos_ = 0;
};

}  // namespace vd::devices
