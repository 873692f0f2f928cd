#pragma once
// The Bematech fiscal printer library in its maker's terms: every function returns an integer, 1 when the
// printer accepted the command. The default binding drives the emulated fiscal printer core.
//
// Results of the emulator: 1 accepted; 0 the printer does not answer (also after a bounded wait on a
// printer that stays busy); 128 out of paper; -1 the command could not be carried out (a voucher reversal when
// the last coupon has no credit or debit voucher left to reverse); -2 an argument the library cannot read; -3 a
// tax code not programmed; -27 the printer's status does not allow the command (out of sequence, day closed, Z
// due); -36 the payments do not cover the coupon.
//
// Side files, as the library leaves them for the programs:
//  - "STATUS.RET" in the program folder, rewritten after every command: one line per condition, its
//    message from the 12th character ("hh:mm:ss - Cupom Fiscal Aberto!", "... - Pouco Papel!", the text
//    of a refusal); empty while the printer is idle and well.
//  - "Retorno.txt" in the folder named by [Sistema] Path of "BemaFI32.ini", after the calls that read a
//    number (coupon number, coupon counter): the number on the first line. The emulator installs
//    "BemaFI32.ini" in the system folder ("C:\Windows\System32", mapped) with Path "C:\dravo\bematechmfd"
//    when there is none.
#include <QString>
#include <memory>

#include "platform/devices/calllog.h"
#include "platform/devices/fiscalcore.h"

namespace vd::devices {

class BematechLibrary {
 public:
  virtual ~BematechLibrary() = default;
  virtual int Bematech_FI_AbrePortaSerial() = 0;
  virtual int Bematech_FI_FechaPortaSerial() = 0;
  virtual int Bematech_FI_AbreCupom(const QString& cpfCnpj) = 0;
  virtual int Bematech_FI_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) = 0;
  // The COO in `numero` (six digits).
  virtual int Bematech_FI_NumeroCupom(QString& numero) = 0;
  // The CCF in `numero` (six digits).
  virtual int Bematech_FI_ContadorCupomFiscalMFD(QString& numero) = 0;
  // The fiscal flags: bit 0 a coupon is open, bit 1 its closing (payments) has begun.
  virtual int Bematech_FI_FlagsFiscais(int& flags) = 0;
  // The description of the next item, up to 200 characters, in place of the one the sale call passes.
  virtual int Bematech_FI_AumentaDescricaoItem(const QString& descricao) = 0;
  // Quantity kind "I" (integer, 4 digits) or "F" (7 digits, thousandths); price decimals 2 or 3 (unit
  // price 8 digits); discount kind "$" (cents, or a "0,00" text: negative a discount, positive a
  // surcharge) or "%" (hundredths of a per cent).
  virtual int Bematech_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                    const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                                    const QString& valorUnitario, const QString& tipoDesconto,
                                    const QString& desconto) = 0;
  // Unit price in thousandths (8 digits), quantity in thousandths (7 digits), surcharge and discount in
  // cents (digits) or as "0,00" texts.
  virtual int Bematech_FI_VendeItemDepartamento(const QString& codigo, const QString& descricao,
                                                const QString& aliquota, const QString& valorUnitario,
                                                const QString& quantidade, const QString& acrescimo,
                                                const QString& desconto, const QString& indiceDepartamento,
                                                const QString& unidadeMedida) = 0;
  // The item by its number on the coupon ("003").
  virtual int Bematech_FI_CancelaItemGenerico(const QString& numeroItem) = 0;
  virtual int Bematech_FI_CancelaCupom() = 0;
  // The same, naming the buyer on the cancellation.
  virtual int Bematech_FI_CancelaCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) = 0;
  // Opens the reversal of the last coupon's credit or debit voucher (closed by
  // Bematech_FI_FechaComprovanteNaoFiscalVinculado); the coupon is cancelled only after its vouchers are reversed.
  virtual int Bematech_FI_EstornoNaoFiscalVinculadoMFD(const QString& cpfCnpj, const QString& nome,
                                                       const QString& endereco) = 0;
  // "A" surcharge or "D" discount, "$" cents or "%" hundredths of a per cent.
  virtual int Bematech_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                                const QString& valor) = 0;
  virtual int Bematech_FI_IniciaFechamentoCupomMFD(const QString& acrescimoDesconto, const QString& tipo,
                                                   const QString& valorAcrescimo, const QString& valorDesconto) = 0;
  // Amount in cents (digits) or as a "0,00" text.
  virtual int Bematech_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) = 0;
  virtual int Bematech_FI_EfetuaFormaPagamentoMFD(const QString& forma, const QString& valor, const QString& parcelas,
                                                  const QString& descricao) = 0;
  virtual int Bematech_FI_TerminaFechamentoCupom(const QString& mensagem) = 0;
  virtual int Bematech_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                            const QString& numeroCupom) = 0;
  virtual int Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(const QString& forma, const QString& valor,
                                                               const QString& numeroCupom, const QString& cpf,
                                                               const QString& nome, const QString& endereco) = 0;
  virtual int Bematech_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) = 0;
  virtual int Bematech_FI_FechaComprovanteNaoFiscalVinculado() = 0;
  virtual int Bematech_FI_RelatorioGerencial(const QString& texto) = 0;
  virtual int Bematech_FI_FechaRelatorioGerencial() = 0;
  // The printer's card mode: between its start and its end the printer's keys are held and the open linked
  // voucher takes whole blocks of lines (each line ended by CR LF) in one call; outside it that call is refused.
  virtual int Bematech_FI_IniciaModoTEF() = 0;
  virtual int Bematech_FI_FinalizaModoTEF() = 0;
  virtual int Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF(const QString& texto) = 0;
  // Change fund and bleed: the amount with a decimal comma ("1234,56"), the change fund's payment form by name.
  virtual int Bematech_FI_Suprimento(const QString& valor, const QString& forma) = 0;
  virtual int Bematech_FI_Sangria(const QString& valor) = 0;
  virtual int Bematech_FI_LeituraX() = 0;
  virtual int Bematech_FI_ReducaoZ(const QString& data, const QString& hora) = 0;
  // Switches the clock between summer and normal time (one command for both ways).
  virtual int Bematech_FI_ProgramaHorarioVerao() = 0;
  virtual int Bematech_FI_AcionaGaveta() = 0;
  // ACK 6 when the printer answered (21 refused, 0 silent); ST1 and ST2 the printer's status bits.
  virtual int Bematech_FI_RetornoImpressora(int& ack, int& st1, int& st2) = 0;
};

class EmulatedBematech final : public BematechLibrary {
 public:
  // The printer of `folder` (the program folder when empty), opened at the first call. Side files go
  // to the program folder as it is at each call.
  explicit EmulatedBematech(QString folder = {}, std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : folder_(std::move(folder)), log_(std::move(log)) {}
  // Over a printer already open (tests, another program's layer on the same printer).
  explicit EmulatedBematech(std::shared_ptr<FiscalPrinterCore> core,
                            std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : core_(std::move(core)), log_(std::move(log)) {}

  int Bematech_FI_AbrePortaSerial() override;
  int Bematech_FI_FechaPortaSerial() override;
  int Bematech_FI_AbreCupom(const QString& cpfCnpj) override;
  int Bematech_FI_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) override;
  int Bematech_FI_NumeroCupom(QString& numero) override;
  int Bematech_FI_ContadorCupomFiscalMFD(QString& numero) override;
  int Bematech_FI_FlagsFiscais(int& flags) override;
  int Bematech_FI_AumentaDescricaoItem(const QString& descricao) override;
  int Bematech_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                            const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                            const QString& valorUnitario, const QString& tipoDesconto,
                            const QString& desconto) override;
  int Bematech_FI_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                        const QString& valorUnitario, const QString& quantidade,
                                        const QString& acrescimo, const QString& desconto,
                                        const QString& indiceDepartamento, const QString& unidadeMedida) override;
  int Bematech_FI_CancelaItemGenerico(const QString& numeroItem) override;
  int Bematech_FI_CancelaCupom() override;
  int Bematech_FI_CancelaCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) override;
  int Bematech_FI_EstornoNaoFiscalVinculadoMFD(const QString& cpfCnpj, const QString& nome,
                                               const QString& endereco) override;
  int Bematech_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                        const QString& valor) override;
  int Bematech_FI_IniciaFechamentoCupomMFD(const QString& acrescimoDesconto, const QString& tipo,
                                           const QString& valorAcrescimo, const QString& valorDesconto) override;
  int Bematech_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) override;
  int Bematech_FI_EfetuaFormaPagamentoMFD(const QString& forma, const QString& valor, const QString& parcelas,
                                          const QString& descricao) override;
  int Bematech_FI_TerminaFechamentoCupom(const QString& mensagem) override;
  int Bematech_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                    const QString& numeroCupom) override;
  int Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(const QString& forma, const QString& valor,
                                                       const QString& numeroCupom, const QString& cpf,
                                                       const QString& nome, const QString& endereco) override;
  int Bematech_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) override;
  int Bematech_FI_FechaComprovanteNaoFiscalVinculado() override;
  int Bematech_FI_RelatorioGerencial(const QString& texto) override;
  int Bematech_FI_FechaRelatorioGerencial() override;
  int Bematech_FI_IniciaModoTEF() override;
  int Bematech_FI_FinalizaModoTEF() override;
  int Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF(const QString& texto) override;
  int Bematech_FI_Suprimento(const QString& valor, const QString& forma) override;
  int Bematech_FI_Sangria(const QString& valor) override;
  int Bematech_FI_LeituraX() override;
  int Bematech_FI_ReducaoZ(const QString& data, const QString& hora) override;
  int Bematech_FI_ProgramaHorarioVerao() override;
  int Bematech_FI_AcionaGaveta() override;
  int Bematech_FI_RetornoImpressora(int& ack, int& st1, int& st2) override;

  // How many times a busy printer is asked again, and the pause between the tries (a bounded wait).
  static constexpr int kBusyTries = 10;
  static constexpr int kBusyPauseMs = 100;

  FiscalPrinterCore& core();
  bool portaAberta() const { return portaAberta_; }
  bool modoTEF() const { return modoTEF_; }
  CallLog& log() { return *log_; }
  // The maker's return code of a core answer.
  static int codigo(FiscalAnswer a);

 private:
  template <typename F>
  FiscalAnswer attempt(F&& command);
  template <typename F>
  int run(const QString& call, F&& command);
  void writeStatus(FiscalAnswer last);
  void writeNumber(const QString& number);

  QString folder_;
  std::shared_ptr<FiscalPrinterCore> core_;
  std::shared_ptr<CallLog> log_;
  bool portaAberta_ = false;
  bool modoTEF_ = false;
  QString descricaoAumentada_;
  FiscalAnswer last_ = FiscalAnswer::Ok;
};

}  // namespace vd::devices
