#pragma once
// The Epson fiscal printer library in its maker's terms: every function returns an integer, 0 when the
// printer accepted the command. The default binding drives the emulated fiscal printer core.
//
// What the emulator answers, as the library does:
//  - port state (EPSON_Serial_Obter_Estado_Com): 1 while the library's port is open, 0 while it is closed.
//    A printer that stops answering drops the port, and the port does not open again until it answers.
//  - a refused command returns its result code (non-zero, the code of the printer's table, e.g. 0x0304 for
//    paper out); the same code stays in characters 17-20 of the printer state until the next command.
//  - printer state (EPSON_Obter_Estado_Impressora), 20 characters: 1-2 parameter error (decimal), 3-4 the
//    field in error, 5-8 the library's port result (hex), 9-12 the status word (hex; 0x0008 out of paper,
//    0x8000 offline), 13-16 zeros, 17-20 the result of the last command (hex). The call answers 0 when the
//    printer can take commands, the status word when it cannot, and 1 without touching the buffer when the
//    printer does not answer.
//  - coupon state (EPSON_Obter_Estado_Cupom): "00" nothing open, "01" fiscal coupon, "02" linked voucher,
//    "04" managerial report, followed by blanks to 56 characters.
//  - counters (EPSON_Obter_Contadores): characters 1-6 the COO, 7-12 the CCF, 13-18 the GNF, 19-22 the CRZ,
//    73-78 the document counter (the COO again, where the card voucher's cancellation reads it), blanks to 84.
//  - last document (EPSON_Obter_Informacao_Ultimo_Documento), 30 characters: 1-2 its type ("01" fiscal coupon,
//    "27" credit or debit voucher, "28" the reversal of one, "20" managerial report, "21" non-fiscal receipt,
//    "10" X reading, "11" Z reduction, "00" none), 3-8 its COO.
//  - EPSON_NaoFiscal_Cancelar_CCD opens the reversal of the last coupon's credit or debit voucher named by its
//    COO (the counter); EPSON_NaoFiscal_Fechar_CCD closes it.
//  - payment methods are numbered from 1 in the order the printer's table holds them
//    (EPSON_Obter_Tabela_Pagamentos lists them "01 DINHEIRO|02 CHEQUE|...").
//  - amounts are digits with the decimals the call gives (1234 with 2 is 12,34); quantities likewise.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class EpsonLibrary {
 public:
  virtual ~EpsonLibrary() = default;
  virtual int EPSON_Serial_Obter_Estado_Com() = 0;
  virtual int EPSON_Serial_Abrir_PortaEx() = 0;
  virtual int EPSON_Serial_Fechar_Porta() = 0;
  virtual int EPSON_Config_Operador(const QString& operador) = 0;
  virtual int EPSON_Config_Corte_Papel(int corta) = 0;
  virtual int EPSON_Obter_Estado_Impressora(QString& estado) = 0;
  virtual int EPSON_Obter_Estado_Cupom(QString& estado) = 0;
  virtual int EPSON_Obter_Contadores(QString& contadores) = 0;
  virtual int EPSON_Obter_Tabela_Pagamentos(QString& tabela) = 0;
  // Mode 1 without buyer data, 2 with it.
  virtual int EPSON_Fiscal_Abrir_Cupom(const QString& identificacao, const QString& nome, const QString& endereco,
                                       const QString& endereco2, int modo) = 0;
  virtual int EPSON_Fiscal_Vender_Item(const QString& codigo, const QString& descricao, const QString& quantidade,
                                       int casasQuantidade, const QString& unidade, const QString& precoUnitario,
                                       int casasPreco, const QString& aliquota, int linhas) = 0;
  // Direction 1 a discount, 0 a surcharge, on the last item sold.
  virtual int EPSON_Fiscal_Desconto_Acrescimo_Item(const QString& valor, int casas, int desconto, int percentual) = 0;
  virtual int EPSON_Fiscal_Cancelar_Item(const QString& numeroItem) = 0;
  // Direction 1 a discount, 0 a surcharge.
  virtual int EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const QString& valor, int casas, int desconto,
                                                       int percentual) = 0;
  virtual int EPSON_Fiscal_Pagamento(const QString& meio, const QString& valor, int casas, const QString& descricao1,
                                     const QString& descricao2) = 0;
  virtual int EPSON_Fiscal_Imprimir_Mensagem(const QStringList& oitoLinhas) = 0;
  virtual int EPSON_Fiscal_Fechar_Cupom(int corta, int cupomAdicional) = 0;
  virtual int EPSON_Fiscal_Cancelar_Cupom() = 0;
  virtual int EPSON_NaoFiscal_Abrir_CCD(const QString& meio, const QString& valor, int casas,
                                        const QString& parcelas) = 0;
  virtual int EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const QString& numero) = 0;
  virtual int EPSON_NaoFiscal_Imprimir_Linha(const QString& linha) = 0;
  virtual int EPSON_NaoFiscal_Imprimir_15Linhas(const QStringList& linhas) = 0;
  virtual int EPSON_NaoFiscal_Fechar_CCD(int corta) = 0;
  virtual int EPSON_Obter_Informacao_Ultimo_Documento(QString& informacao) = 0;
  virtual int EPSON_NaoFiscal_Cancelar_CCD(const QString& meio, const QString& valor, int casas,
                                           const QString& parcelas, const QString& coo) = 0;
  virtual int EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(int corta) = 0;
  // Change fund and bleed: the amount as digits with `casas` implied decimals ("123456" with 2 is 1234,56).
  virtual int EPSON_NaoFiscal_Fundo_Troco(const QString& valor, int casas) = 0;
  virtual int EPSON_NaoFiscal_Sangria(const QString& valor, int casas) = 0;
  virtual int EPSON_Impressora_Cortar_Papel() = 0;
  virtual int EPSON_Impressora_Abrir_Gaveta() = 0;
  // The fiscal day's data: character 65 "1" while a fiscal day is open, character 67 "1" while a new one may
  // still be opened today (no Z reduction of today).
  virtual int EPSON_Obter_Dados_Jornada(QString& dados) = 0;
  // The X reading that opens the fiscal day, and the X reading of an open day.
  virtual int EPSON_RelatorioFiscal_Abrir_Dia() = 0;
  virtual int EPSON_RelatorioFiscal_LeituraX() = 0;
  // The printer's clock as 14 digits: ddmmyyyy and hhmmss.
  virtual int EPSON_Obter_Hora_Relogio(QString& relogio) = 0;
  // The Z reduction; `modo` 32 keeps the clock, 69 ('E') enters summer time, 83 ('S') leaves it (a day already
  // reduced only has its clock changed).
  virtual int EPSON_RelatorioFiscal_RZ(const QString& data, const QString& hora, int modo, QString& resposta) = 0;
};

class EmulatedEpson final : public EpsonLibrary, public EmulatedFiscalLibrary {
 public:
  // The printer of `folder` (the program folder when empty), opened at the first call.
  explicit EmulatedEpson(QString folder = {}, std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(folder), std::move(log)) {}
  explicit EmulatedEpson(std::shared_ptr<CallLog> log) : EmulatedFiscalLibrary(QString(), std::move(log)) {}
  explicit EmulatedEpson(std::shared_ptr<FiscalPrinterCore> core,
                         std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int EPSON_Serial_Obter_Estado_Com() override;
  int EPSON_Serial_Abrir_PortaEx() override;
  int EPSON_Serial_Fechar_Porta() override;
  int EPSON_Config_Operador(const QString& operador) override;
  int EPSON_Config_Corte_Papel(int corta) override;
  int EPSON_Obter_Estado_Impressora(QString& estado) override;
  int EPSON_Obter_Estado_Cupom(QString& estado) override;
  int EPSON_Obter_Contadores(QString& contadores) override;
  int EPSON_Obter_Tabela_Pagamentos(QString& tabela) override;
  int EPSON_Fiscal_Abrir_Cupom(const QString& identificacao, const QString& nome, const QString& endereco,
                               const QString& endereco2, int modo) override;
  int EPSON_Fiscal_Vender_Item(const QString& codigo, const QString& descricao, const QString& quantidade,
                               int casasQuantidade, const QString& unidade, const QString& precoUnitario,
                               int casasPreco, const QString& aliquota, int linhas) override;
  int EPSON_Fiscal_Desconto_Acrescimo_Item(const QString& valor, int casas, int desconto, int percentual) override;
  int EPSON_Fiscal_Cancelar_Item(const QString& numeroItem) override;
  int EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const QString& valor, int casas, int desconto, int percentual) override;
  int EPSON_Fiscal_Pagamento(const QString& meio, const QString& valor, int casas, const QString& descricao1,
                             const QString& descricao2) override;
  int EPSON_Fiscal_Imprimir_Mensagem(const QStringList& oitoLinhas) override;
  int EPSON_Fiscal_Fechar_Cupom(int corta, int cupomAdicional) override;
  int EPSON_Fiscal_Cancelar_Cupom() override;
  int EPSON_NaoFiscal_Abrir_CCD(const QString& meio, const QString& valor, int casas, const QString& parcelas) override;
  int EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const QString& numero) override;
  int EPSON_NaoFiscal_Imprimir_Linha(const QString& linha) override;
  int EPSON_NaoFiscal_Imprimir_15Linhas(const QStringList& linhas) override;
  int EPSON_NaoFiscal_Fechar_CCD(int corta) override;
  int EPSON_Obter_Informacao_Ultimo_Documento(QString& informacao) override;
  int EPSON_NaoFiscal_Cancelar_CCD(const QString& meio, const QString& valor, int casas, const QString& parcelas,
                                   const QString& coo) override;
  int EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(int corta) override;
  int EPSON_NaoFiscal_Fundo_Troco(const QString& valor, int casas) override;
  int EPSON_NaoFiscal_Sangria(const QString& valor, int casas) override;
  int EPSON_Impressora_Cortar_Papel() override;
  int EPSON_Impressora_Abrir_Gaveta() override;
  int EPSON_Obter_Dados_Jornada(QString& dados) override;
  int EPSON_RelatorioFiscal_Abrir_Dia() override;
  int EPSON_RelatorioFiscal_LeituraX() override;
  int EPSON_Obter_Hora_Relogio(QString& relogio) override;
  int EPSON_RelatorioFiscal_RZ(const QString& data, const QString& hora, int modo, QString& resposta) override;

  // A status word the printer reports on top of its own (0x8000 offline...); 0 for none.
  void setEstadoImpressora(int palavra) { palavraForcada_ = palavra; }
  bool portOpen() const { return portOpen_; }
  QString operador() const { return operador_; }
  bool cortaPapel() const { return cortaPapel_; }
  // The result code of a core answer (0 accepted).
  static int codigo(FiscalAnswer a);

 private:
  template <typename F>
  int run(const QString& call, F&& command);
  int statusWord();

  bool portOpen_ = false;
  QString operador_;
  bool cortaPapel_ = false;
  int palavraForcada_ = 0;
  int ultimo_ = 0;
  QString mensagem_;
};

}  // namespace vd::devices
