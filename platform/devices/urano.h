#pragma once
// The Urano 2EFC fiscal printer library: named functions that return an integer code, 0 (or 33) on
// success. Each routine of a program opens the library on the port and finishes it at its end.
//
// Codes of the emulator: 1 opened twice; 2 not opened; 8 the printer does not answer (also after a bounded
// wait on a busy printer); 36 tax not programmed; 50 a Z reduction of an earlier day is due; 51 the Z of
// today was issued; 52 out of sequence; 54 payments do not cover the coupon; 87 out of paper; 94 payment
// form not available; 108 an invalid argument; 29 a refusal of the printer.
// Printer states (`EstadoImpressora`): 118 no coupon open, 119 selling items, 120 in payment, 124 day closed,
// 126 managerial report, 127 linked voucher; 87 (out of paper) before any of them.
// Registers (`LeRegistrador`): "18" the last document number (COO), "19" the fiscal coupon counter (CCF).
#include <QString>
#include <memory>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class UranoLibrary {
 public:
  virtual ~UranoLibrary() = default;
  virtual int InicializaDLL(const QString& porta) = 0;
  virtual int FinalizaDLL() = 0;
  virtual int EstadoImpressora() = 0;
  virtual int LeRegistrador(const QString& registrador, QString& valor) = 0;
  // Quantity "000,000" (three decimals); unit price 8 digits, cents when `casas` is "0", thousandths when "1".
  virtual int VendaItem(const QString& codigo, const QString& descricao, const QString& quantidade,
                        const QString& preco, const QString& aliquota, const QString& unidade,
                        const QString& casas) = 0;
  // The item by its number on the coupon.
  virtual int CancelaItem(const QString& texto, const QString& item) = 0;
  virtual int CancelaCupom() = 0;
  // Amounts in cents.
  virtual int AcrescimoSubtotal(const QString& tipo, const QString& texto, const QString& valor) = 0;
  virtual int DescontoSubtotal(const QString& tipo, const QString& texto, const QString& valor) = 0;
  virtual int Pagamento(const QString& forma, const QString& texto, const QString& valor, const QString& via) = 0;
  virtual int AbreGaveta() = 0;
  virtual int Propaganda(const QString& tipo, const QString& texto) = 0;
  virtual int FechaCupom(const QString& vendedor) = 0;
  virtual int EmiteVinculado(const QString& coo, const QString& forma) = 0;
  virtual int LinhasLivres(const QString& texto) = 0;
  virtual int AvancaLinhas(const QString& linhas) = 0;
  virtual int FinalizaRelatorio(const QString& texto) = 0;
  // The day reports: "0" the X reading, "1" the Z reduction; 33 when printed.
  virtual int Relatorio_XZ(const QString& tipo) = 0;
  // The clock: "1" to summer time, "2" back to normal time (the other two texts are the date and time, blank to
  // keep them).
  virtual int ProgramaRelogio(const QString& modo, const QString& data, const QString& hora) = 0;
};

class EmulatedUrano final : public UranoLibrary, public EmulatedFiscalLibrary {
 public:
  explicit EmulatedUrano(QString folder = {}, std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(folder), std::move(log)) {}
  explicit EmulatedUrano(std::shared_ptr<FiscalPrinterCore> core,
                         std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int InicializaDLL(const QString& porta) override;
  int FinalizaDLL() override;
  int EstadoImpressora() override;
  int LeRegistrador(const QString& registrador, QString& valor) override;
  int VendaItem(const QString& codigo, const QString& descricao, const QString& quantidade, const QString& preco,
                const QString& aliquota, const QString& unidade, const QString& casas) override;
  int CancelaItem(const QString& texto, const QString& item) override;
  int CancelaCupom() override;
  int AcrescimoSubtotal(const QString& tipo, const QString& texto, const QString& valor) override;
  int DescontoSubtotal(const QString& tipo, const QString& texto, const QString& valor) override;
  int Pagamento(const QString& forma, const QString& texto, const QString& valor, const QString& via) override;
  int AbreGaveta() override;
  int Propaganda(const QString& tipo, const QString& texto) override;
  int FechaCupom(const QString& vendedor) override;
  int EmiteVinculado(const QString& coo, const QString& forma) override;
  int LinhasLivres(const QString& texto) override;
  int AvancaLinhas(const QString& linhas) override;
  int FinalizaRelatorio(const QString& texto) override;
  int Relatorio_XZ(const QString& tipo) override;
  int ProgramaRelogio(const QString& modo, const QString& data, const QString& hora) override;

  bool inicializada() const { return inicializada_; }
  // The code of a core answer.
  static int codigo(FiscalAnswer a);

 private:
  template <typename F>
  int run(const QString& call, F&& command);

  bool inicializada_ = false;
  QString propaganda_;
};

}  // namespace vd::devices
