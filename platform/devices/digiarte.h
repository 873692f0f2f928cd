#pragma once
// The Digiarte fiscal printer library: named functions, each answering 0 on success. The library is opened
// (OpenCif) when the sale screen starts and closed (CloseCif) when it ends.
//
// The status string that TransStatus fills, by position (from 1):
//  1       "0" ready;
//  8       "1" a coupon is open, "0" none;
//  3, 5, 9-11, 18-22, 24-32  "1" when their condition holds: 3 an earlier day's Z is due, 18 paper low,
//          29 out of paper (the others never set by the emulator);
//  33-38   the number (COO) of the last document; 39-44 the coupon counter (CCF).
// Answers of the emulator's functions: 0 done; 1 the printer does not answer (also after a bounded wait on a
// busy printer); 2 out of paper; 3 not allowed now; 4 an invalid argument; 5 tax code not programmed;
// 6 payment form not programmed; 7 the day is closed or an earlier day's Z is due; 9 refused.
// FechaCupomFiscal answers -98 when no coupon is open and the last one is closed (a closing sent again
// finds its work done).
//
// Arguments the emulator reads: VendaItem's quantity (thousandths), unit price (cents), discount (percentage
// with two decimals, on the item), unit, code and description; TotalizarCupom's kind (68 'D' a discount,
// 65 'A' a surcharge, any other none), mode (36 '$' the value in cents, 37 '%' a percentage with two
// decimals) and value; Pagamento's form (its index in the printer's table) and amount (cents).
#include <QString>
#include <memory>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class DigiarteLibrary {
 public:
  virtual ~DigiarteLibrary() = default;
  virtual int OpenCif() = 0;
  virtual int CloseCif() = 0;
  virtual int TransStatus(int modo, QString& status) = 0;
  virtual int AbreCupomFiscalCPF_CNPJ(const QString& consumidor) = 0;
  virtual int VendaItem(int modo, const QString& quantidade, const QString& preco, const QString& aliquota,
                        int tipoDesconto, const QString& desconto, const QString& unidade, const QString& codigo,
                        int tipoCodigo, const QString& descricao, const QString& complemento) = 0;
  virtual int CancelamentoItem(const QString& item) = 0;
  virtual int TotalizarCupom(int tipo, int modo, const QString& valor, const QString& texto) = 0;
  virtual int Pagamento(const QString& forma, const QString& valor, const QString& troco) = 0;
  virtual int FechaCupomFiscal(const QString& modo, const QString& mensagem) = 0;
  virtual int CancelaCupomFiscal() = 0;
  virtual int AbrirGaveta(int a, int b, int c) = 0;
  // The X reading (`modo` 1 printed); a non-fiscal line of at most `colunas` characters, the first one opening
  // the non-fiscal document unless a linked voucher is open; the end of that document or voucher.
  virtual int LeituraX(int modo) = 0;
  virtual int ImprimeLinhaNaoFiscal(int colunas, const QString& linha) = 0;
  virtual int EncerraCupomNaoFiscal() = 0;
  // Opens a linked voucher of the last coupon's card payment (its last payment).
  virtual int AbreCupomVinculado() = 0;
  // The Z reduction (`modo` 1 printed); the clock to summer time ('+') or back to normal time ('-').
  virtual int ReducaoZ(int modo) = 0;
  virtual int ProgramaHorarioVerao(int codigo) = 0;
};

class EmulatedDigiarte final : public DigiarteLibrary, public EmulatedFiscalLibrary {
 public:
  explicit EmulatedDigiarte(QString folder = {}, std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(folder), std::move(log)) {}
  explicit EmulatedDigiarte(std::shared_ptr<FiscalPrinterCore> core,
                            std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int OpenCif() override;
  int CloseCif() override;
  int TransStatus(int modo, QString& status) override;
  int AbreCupomFiscalCPF_CNPJ(const QString& consumidor) override;
  int VendaItem(int modo, const QString& quantidade, const QString& preco, const QString& aliquota, int tipoDesconto,
                const QString& desconto, const QString& unidade, const QString& codigo, int tipoCodigo,
                const QString& descricao, const QString& complemento) override;
  int CancelamentoItem(const QString& item) override;
  int TotalizarCupom(int tipo, int modo, const QString& valor, const QString& texto) override;
  int Pagamento(const QString& forma, const QString& valor, const QString& troco) override;
  int FechaCupomFiscal(const QString& modo, const QString& mensagem) override;
  int CancelaCupomFiscal() override;
  int AbrirGaveta(int a, int b, int c) override;
  int LeituraX(int modo) override;
  int ImprimeLinhaNaoFiscal(int colunas, const QString& linha) override;
  int EncerraCupomNaoFiscal() override;
  int AbreCupomVinculado() override;
  int ReducaoZ(int modo) override;
  int ProgramaHorarioVerao(int codigo) override;

  // The code of a core answer.
  static int codigo(FiscalAnswer a);

 private:
  template <typename F>
  int run(const QString& call, F&& command);
};

}  // namespace vd::devices
