#pragma once
// The Dataregis serial library (the older printers): one function per operation, a result of 0 or more on
// success and -1 to -5 on failure. The printer opens the coupon by itself with its first item and closes it
// when the payments reach its total, printing the message lines programmed with IF_Prog_Promo.
//
// The emulator: -1 the printer does not answer or the port is closed (also after a bounded wait on a busy
// printer); -4 a value missing or malformed; -3 the printer refused the command, and the fifth character of
// its status says why ("P" paper, "N" out of sequence, "T" tax, "n" payment form, "R" a Z is due, "Z" the Z
// of today was issued, "i" invalid data, "C" any other refusal). The status's first character: "L" idle,
// "V" a coupon open, "O" a Z reduction due, "Z" the day closed.
// Counters: the X reading sent to the port carries the COO at characters 100-105, the fiscal counters at
// characters 44-49; the CCF follows at 50-54 of the fiscal counters.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

class DataregisLibrary {
 public:
  virtual ~DataregisLibrary() = default;
  virtual int IF_Abre_Serial(const QString& porta) = 0;
  // The printer's 7-character status (first character: the state; fifth: the last error letter).
  virtual int IF_Le_Status(QString& status) = 0;
  // One line of the coupon's closing message: `imprime` "S" prints it, "N" leaves it out.
  virtual int IF_Prog_Promo(const QString& imprime, const QString& linha) = 0;
  virtual int IF_Fecha_Serial() = 0;
  virtual int IF_LeituraX_Serial(const QString& serial, QString& texto) = 0;
  virtual int IF_Le_ContFisc(QString& texto) = 0;
  // Quantity 6 digits (thousandths); unit price 9 digits with `casas` ("2" or "3") implied decimals.
  virtual int IF_Vende_Item(const QString& codigo, const QString& aliquota, const QString& quantidade,
                            const QString& preco, const QString& casas, const QString& desconto, const QString& unidade,
                            const QString& tipoDesconto, const QString& tributo, const QString& descricao,
                            const QString& complemento) = 0;
  virtual int IF_Cancela_Item(const QString& item) = 0;
  // The coupon open, or the last one when nothing was printed after it.
  virtual int IF_Cancela_Cupom() = 0;
  virtual int IF_Promo_Cliente(const QString& titulo, const QString& cpfCnpj) = 0;
  // Amounts in cents.
  virtual int IF_Imp_Finalizadora(const QString& forma, const QString& valor) = 0;
  virtual int IF_Imp_Finalizadora_Ad(const QString& forma, const QString& valor, const QString& ajuste,
                                     const QString& tipo) = 0;
  virtual int IF_Abre_Gaveta() = 0;
  virtual int IF_Imp_Comprovante(const QString& forma, const QString& texto) = 0;
  // One line of the linked voucher open, or of a managerial report (opened by the first line) when none is.
  virtual int IF_Imp_Relatorio(const QString& forma, const QString& linha) = 0;
  virtual int IF_Vinculado_Termina() = 0;
  // Ends the report that IF_Imp_Relatorio opened with its first line when no voucher was open.
  virtual int IF_Relatorio_Termina() = 0;
  // The day reports printed, and the clock: 65 ('A') to summer time, 68 ('D') back to normal time.
  virtual int IF_LeituraX() = 0;
  virtual int IF_Leitura_Z() = 0;
  virtual int IF_Prog_Hora(int codigo) = 0;
};

class EmulatedDataregis final : public DataregisLibrary, public EmulatedFiscalLibrary {
 public:
  explicit EmulatedDataregis(std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(QString(), std::move(log)) {}
  explicit EmulatedDataregis(std::shared_ptr<FiscalPrinterCore> core,
                             std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : EmulatedFiscalLibrary(std::move(core), std::move(log)) {}

  int IF_Abre_Serial(const QString& porta) override;
  int IF_Le_Status(QString& status) override;
  int IF_Prog_Promo(const QString& imprime, const QString& linha) override;
  int IF_Fecha_Serial() override;
  int IF_LeituraX_Serial(const QString& serial, QString& texto) override;
  int IF_Le_ContFisc(QString& texto) override;
  int IF_Vende_Item(const QString& codigo, const QString& aliquota, const QString& quantidade, const QString& preco,
                    const QString& casas, const QString& desconto, const QString& unidade, const QString& tipoDesconto,
                    const QString& tributo, const QString& descricao, const QString& complemento) override;
  int IF_Cancela_Item(const QString& item) override;
  int IF_Cancela_Cupom() override;
  int IF_Promo_Cliente(const QString& titulo, const QString& cpfCnpj) override;
  int IF_Imp_Finalizadora(const QString& forma, const QString& valor) override;
  int IF_Imp_Finalizadora_Ad(const QString& forma, const QString& valor, const QString& ajuste,
                             const QString& tipo) override;
  int IF_Abre_Gaveta() override;
  int IF_Imp_Comprovante(const QString& forma, const QString& texto) override;
  int IF_Imp_Relatorio(const QString& forma, const QString& linha) override;
  int IF_Vinculado_Termina() override;
  int IF_Relatorio_Termina() override;
  int IF_LeituraX() override;
  int IF_Leitura_Z() override;
  int IF_Prog_Hora(int codigo) override;

  // A status a test imposes in place of the printer's own (7 characters), until cleared.
  std::optional<QString> status;
  // The result the next call of each kind gives instead of its own, once (0: none).
  int falhaAbertura = 0;
  int falhaStatus = 0;
  int falhaPromo = 0;
  int falhaFechamento = 0;

  bool portaAberta() const { return portaAberta_; }
  QString porta() const { return porta_; }
  // The message lines as programmed: "S|text" or "N|text".
  QStringList promo() const { return promo_; }
  QString consumidor() const { return consumidor_; }

 private:
  template <typename F>
  int run(const QString& call, F&& command);
  template <typename F>
  int exec(F&& command);
  QString estado();
  int paga(const QString& forma, Currency valor, Currency acrescimo, Currency desconto);

  bool portaAberta_ = false;
  QString porta_;
  QStringList promo_;
  QString consumidor_;
  QChar erro_ = u' ';
};

}  // namespace vd::devices
