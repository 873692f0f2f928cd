#pragma once
// The Daruma fiscal printer library in its maker's terms. The library finds and controls the serial port
// itself (its registry values "BuscarPorta", "ControlaPorta", "Porta"); no call opens or closes a port.
//
// What the emulator answers, as the library does:
//  - every function returns 1 when the command reached the printer, 0 when the printer does not answer (also
//    after a bounded wait on a busy printer). Whether the printer carried the command out is in the extended
//    error (Daruma_FI_RetornaErroExtendido): "000" carried out, else the printer's three-digit code (50 end of
//    the paper roll, 11 no document open, 56 a document already open, 18 tax not programmed, 49 payment form
//    not found, 39 closing out of sequence, 22 day closed by its Z, 23 an earlier day's Z pending, 24 a
//    discount of 100% or more, 13 a number that cannot be read, 26 a command refused in this state, 5 a
//    mechanical fault);
//  - the status triple (Daruma_FI_RetornoImpressora): ACK 6; ST1 128 out of paper, 64 little paper; ST2 0;
//  - amounts and quantities are texts with a decimal comma ("1,50", "2,000"); an item's discount value below
//    zero is a surcharge;
//  - a payment form is named by its number in the printer's table ("01" the first) or by its name (programmed
//    on first use while the table has room);
//  - the coupon state (Daruma_FI_StatusCupomFiscal) is "0" when no coupon is open and "1" while one is;
//    numbers are six digits (COO, CCF), the subtotal fourteen digits in cents.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class DarumaLibrary {
 public:
  virtual ~DarumaLibrary() = default;
  virtual int Daruma_Registry_AlteraRegistry(const QString& chave, const QString& valor) = 0;
  virtual int Daruma_FI_VerificaImpressoraLigada() = 0;
  virtual int Daruma_FI_StatusCupomFiscal(QString& status) = 0;
  virtual int Daruma_FI_AbreCupom(const QString& cpfCnpj) = 0;
  virtual int Daruma_FI_NumeroCupom(QString& numero) = 0;
  virtual int Daruma_FI_ContadorCupomFiscal(QString& contador) = 0;
  virtual int Daruma_FI_UsaUnidadeMedida(const QString& unidade) = 0;
  // Quantity kind "F" (fraction) or "I" (integer); discount kind "$" (value) or "%".
  virtual int Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                  const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                                  const QString& valorUnitario, const QString& tipoDesconto,
                                  const QString& valorDesconto) = 0;
  virtual int Daruma_FI_CancelaItemGenerico(const QString& numeroItem) = 0;
  // "A" surcharge or "D" discount, "$" value or "%", and the amount.
  virtual int Daruma_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                              const QString& valor) = 0;
  virtual int Daruma_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) = 0;
  virtual int Daruma_FI_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& cpfCnpj) = 0;
  virtual int Daruma_FI_TerminaFechamentoCupom(const QString& mensagem) = 0;
  virtual int Daruma_FI_SubTotal(QString& subtotal) = 0;
  virtual int Daruma_FI_CancelaCupom() = 0;
  virtual int Daruma_FI_AcionaGaveta() = 0;
  virtual int Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                          const QString& numeroCupom) = 0;
  virtual int Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) = 0;
  virtual int Daruma_FI_FechaComprovanteNaoFiscalVinculado() = 0;
  virtual int Daruma_FI_AbreRelatorioGerencial() = 0;
  virtual int Daruma_FI_RelatorioGerencial(const QString& texto) = 0;
  virtual int Daruma_FI_FechaRelatorioGerencial() = 0;
  // Change fund and bleed: the amount with a decimal comma; the change fund's payment form by name (blank: cash).
  virtual int Daruma_FI_Suprimento(const QString& valor, const QString& forma) = 0;
  virtual int Daruma_FI_Sangria(const QString& valor) = 0;
  virtual int Daruma_FI_LeituraX() = 0;
  virtual int Daruma_FI_ReducaoZ(const QString& data, const QString& hora) = 0;
  // Switches the clock between summer and normal time (one command for both ways).
  virtual int Daruma_FI_ProgramaHorarioVerao() = 0;
  virtual int Daruma_FIMFD_AcionarGuilhotina() = 0;
  virtual int Daruma_TEF_TravarTeclado(const QString& trava) = 0;
  // Closes the card voucher left open on the printer, a linked voucher or a managerial report (extended error 11
  // when none is open).
  virtual int Daruma_TEF_FechaRelatorio() = 0;
  virtual int Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2) = 0;
  virtual int Daruma_FI_RetornaErroExtendido(QString& erro) = 0;
};

class EmulatedDaruma final : public DarumaLibrary, public EmulatedFiscalLibrary {
 public:
  // The printer of `folder` (the program folder when empty), opened at the first call.
  explicit EmulatedDaruma(QString folder = {}, std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(folder), std::move(log)) {}
  explicit EmulatedDaruma(std::shared_ptr<FiscalPrinterCore> core,
                          std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int Daruma_Registry_AlteraRegistry(const QString& chave, const QString& valor) override;
  int Daruma_FI_VerificaImpressoraLigada() override;
  int Daruma_FI_StatusCupomFiscal(QString& status) override;
  int Daruma_FI_AbreCupom(const QString& cpfCnpj) override;
  int Daruma_FI_NumeroCupom(QString& numero) override;
  int Daruma_FI_ContadorCupomFiscal(QString& contador) override;
  int Daruma_FI_UsaUnidadeMedida(const QString& unidade) override;
  int Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                          const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                          const QString& valorUnitario, const QString& tipoDesconto,
                          const QString& valorDesconto) override;
  int Daruma_FI_CancelaItemGenerico(const QString& numeroItem) override;
  int Daruma_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                      const QString& valor) override;
  int Daruma_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) override;
  int Daruma_FI_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& cpfCnpj) override;
  int Daruma_FI_TerminaFechamentoCupom(const QString& mensagem) override;
  int Daruma_FI_SubTotal(QString& subtotal) override;
  int Daruma_FI_CancelaCupom() override;
  int Daruma_FI_AcionaGaveta() override;
  int Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                  const QString& numeroCupom) override;
  int Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) override;
  int Daruma_FI_FechaComprovanteNaoFiscalVinculado() override;
  int Daruma_FI_AbreRelatorioGerencial() override;
  int Daruma_FI_RelatorioGerencial(const QString& texto) override;
  int Daruma_FI_FechaRelatorioGerencial() override;
  int Daruma_FI_Suprimento(const QString& valor, const QString& forma) override;
  int Daruma_FI_Sangria(const QString& valor) override;
  int Daruma_FI_LeituraX() override;
  int Daruma_FI_ReducaoZ(const QString& data, const QString& hora) override;
  int Daruma_FI_ProgramaHorarioVerao() override;
  int Daruma_FIMFD_AcionarGuilhotina() override;
  int Daruma_TEF_TravarTeclado(const QString& trava) override;
  int Daruma_TEF_FechaRelatorio() override;
  int Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2) override;
  int Daruma_FI_RetornaErroExtendido(QString& erro) override;

  // The printer's extended error code of a core answer (0 carried out).
  static int erroExtendido(FiscalAnswer a);

  // The library's registry values as the programs set them.
  const std::map<QString, QString>& registro() const { return registro_; }
  bool tecladoTravado() const { return teclado_; }

 private:
  template <typename F>
  int run(const QString& call, F&& command);

  std::map<QString, QString> registro_;
  QString unidade_;
  QString consumidor_;
  int erro_ = 0;
  bool teclado_ = false;
};

}  // namespace vd::devices
