#pragma once
// The Elgin fiscal printer library in its maker's terms.
//
// What the emulator answers, as the library does:
//  - every function returns 1 when the printer carried the command out and 0 when it did not (refused, or no
//    answer after a bounded wait on a busy printer); Elgin_RetornoImpressora then gives the number and the text
//    of that last error (kErro... below);
//  - Elgin_VerificaImpressoraLigada answers 1 on a printer that answers and -6 on one that does not;
//  - Elgin_VerificaEstadoImpressora fills ACK 6, ST1 (128 out of paper, 64 little paper) and ST2 0;
//  - Elgin_FlagsFiscais: 1 a coupon open, 2 the coupon in its closing (subtotal or payments), 8 the day's Z
//    reduction issued;
//  - amounts and quantities are texts with a decimal comma ("1,50", "00001,500"); a quantity of kind "I" is
//    whole ("0003"); an item's discount value below zero is a surcharge;
//  - a payment form is named by its number in the printer's table ("01" the first) or by its name;
//  - a department item names a department the printer was given with Elgin_NomeiaDepartamento ("01" the first);
//    an item of a department the printer does not know is refused;
//  - numbers are six digits (Elgin_NumeroCupom the COO, Elgin_ContadorCupomFiscal the CCF).
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class ElginLibrary {
 public:
  virtual ~ElginLibrary() = default;
  virtual int Elgin_AbrePortaSerial() = 0;
  virtual int Elgin_FechaPortaSerial() = 0;
  virtual int Elgin_VerificaImpressoraLigada() = 0;
  virtual int Elgin_VerificaEstadoImpressora(int& ack, int& st1, int& st2) = 0;
  virtual int Elgin_RetornoImpressora(int& erro, QString& texto) = 0;
  virtual int Elgin_FlagsFiscais(int& flags) = 0;
  virtual int Elgin_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) = 0;
  virtual int Elgin_NumeroCupom(QString& numero) = 0;
  virtual int Elgin_ContadorCupomFiscal(QString& contador) = 0;
  // Quantity kind "I" (whole) or "F" (fraction); discount kind "$" (value) or "%".
  virtual int Elgin_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                              const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                              const QString& valorUnitario, const QString& tipoDesconto,
                              const QString& valorDesconto) = 0;
  virtual int Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                          const QString& valorUnitario, const QString& quantidade,
                                          const QString& acrescimo, const QString& desconto,
                                          const QString& departamento, const QString& unidade) = 0;
  virtual int Elgin_NomeiaDepartamento(int indice, const QString& nome) = 0;
  virtual int Elgin_CancelaItemGenerico(const QString& numeroItem) = 0;
  // "A" surcharge or "D" discount, "$" value or "%", and the amount.
  virtual int Elgin_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                          const QString& valor) = 0;
  virtual int Elgin_EfetuaFormaPagamento(const QString& forma, const QString& valor) = 0;
  virtual int Elgin_TerminaFechamentoCupom(const QString& mensagem) = 0;
  virtual int Elgin_SubTotal(QString& subtotal) = 0;
  virtual int Elgin_CancelaCupom() = 0;
  virtual int Elgin_AcionaGaveta() = 0;
  virtual int Elgin_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                      const QString& numeroCupom) = 0;
  virtual int Elgin_UsaComprovanteNaoFiscalVinculado(const QString& texto) = 0;
  virtual int Elgin_FechaComprovanteNaoFiscalVinculado() = 0;
  // Opens the reversal of the last coupon's credit or debit voucher (closed by
  // Elgin_FechaComprovanteNaoFiscalVinculado); the coupon is cancelled only after its vouchers are reversed.
  virtual int Elgin_EstornoNaoFiscalVinculadoMFD(const QString& cpfCnpj, const QString& nome,
                                                 const QString& endereco) = 0;
  virtual int Elgin_AbreRelatorioGerencial() = 0;
  virtual int Elgin_RelatorioGerencial(const QString& texto) = 0;
  virtual int Elgin_FechaRelatorioGerencial() = 0;
  virtual int Elgin_LeituraX() = 0;
  // Change fund and bleed: the amount with a decimal comma; the change fund's payment form by name (empty: cash).
  virtual int Elgin_Suprimento(const QString& valor, const QString& forma) = 0;
  virtual int Elgin_Sangria(const QString& valor) = 0;
  virtual int Elgin_FechamentoDoDia() = 0;
  // Switches the clock between summer and normal time (one command for both ways).
  virtual int Elgin_ProgramaHorarioVerao() = 0;
};

class EmulatedElgin final : public ElginLibrary, public EmulatedFiscalLibrary {
 public:
  // The printer of `folder` (the program folder when empty), opened at the first call.
  explicit EmulatedElgin(QString folder = {}, std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(folder), std::move(log)) {}
  explicit EmulatedElgin(std::shared_ptr<FiscalPrinterCore> core,
                         std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int Elgin_AbrePortaSerial() override;
  int Elgin_FechaPortaSerial() override;
  int Elgin_VerificaImpressoraLigada() override;
  int Elgin_VerificaEstadoImpressora(int& ack, int& st1, int& st2) override;
  int Elgin_RetornoImpressora(int& erro, QString& texto) override;
  int Elgin_FlagsFiscais(int& flags) override;
  int Elgin_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) override;
  int Elgin_NumeroCupom(QString& numero) override;
  int Elgin_ContadorCupomFiscal(QString& contador) override;
  int Elgin_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                      const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                      const QString& valorUnitario, const QString& tipoDesconto, const QString& valorDesconto) override;
  int Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                  const QString& valorUnitario, const QString& quantidade, const QString& acrescimo,
                                  const QString& desconto, const QString& departamento,
                                  const QString& unidade) override;
  int Elgin_NomeiaDepartamento(int indice, const QString& nome) override;
  int Elgin_CancelaItemGenerico(const QString& numeroItem) override;
  int Elgin_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo, const QString& valor) override;
  int Elgin_EfetuaFormaPagamento(const QString& forma, const QString& valor) override;
  int Elgin_TerminaFechamentoCupom(const QString& mensagem) override;
  int Elgin_SubTotal(QString& subtotal) override;
  int Elgin_CancelaCupom() override;
  int Elgin_AcionaGaveta() override;
  int Elgin_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                              const QString& numeroCupom) override;
  int Elgin_UsaComprovanteNaoFiscalVinculado(const QString& texto) override;
  int Elgin_FechaComprovanteNaoFiscalVinculado() override;
  int Elgin_EstornoNaoFiscalVinculadoMFD(const QString& cpfCnpj, const QString& nome,
                                         const QString& endereco) override;
  int Elgin_AbreRelatorioGerencial() override;
  int Elgin_RelatorioGerencial(const QString& texto) override;
  int Elgin_FechaRelatorioGerencial() override;
  int Elgin_LeituraX() override;
  int Elgin_Suprimento(const QString& valor, const QString& forma) override;
  int Elgin_Sangria(const QString& valor) override;
  int Elgin_FechamentoDoDia() override;
  int Elgin_ProgramaHorarioVerao() override;

  // The error numbers of Elgin_RetornoImpressora; each has its text.
  enum Erro {
    kSemErro = 0,
    kErroSemResposta = 1,
    kErroPapel = 2,
    kErroEstado = 3,
    kErroParametro = 4,
    kErroAliquota = 5,
    kErroFormaPagamento = 6,
    kErroPagamento = 7,
    kErroDiaFechado = 8,
    kErroReducaoPendente = 9,
    kErroRecusado = 10,
    kErroDepartamento = 11,
  };
  static QString textoErro(int erro);

  // The departments the printer was given, in order ("01" the first).
  const QStringList& departamentos() const { return departamentos_; }

 private:
  template <typename F>
  int run(const QString& call, F&& command);
  struct ItemElgin {
    QString codigo, descricao, aliquota, unidade;
    std::optional<Currency> quantidade, preco;
    QString tipoDesconto, desconto, acrescimo;
  };
  FiscalAnswer vende(const ItemElgin& item);

  int erro_ = kSemErro;
  QStringList departamentos_;
};

}  // namespace vd::devices
