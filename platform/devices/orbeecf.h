#pragma once
// The fiscal printer component that drives the "ORBE" model: one object per printer, speaking in
// coupons, reports and the printer's state. Programs call this interface; the default binding is an
// emulator with a real state machine that logs each command.
#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/devices/calllog.h"

namespace vd::devices {

class FiscalPrinterCore;

// One item as the component sells it. A discount or surcharge is an amount for the whole item.
struct ItemOrbe {
  QString codigo, descricao, aliquota, unidade = QStringLiteral("UN");
  double quantidade = 1;
  double unitario = 0;
  double descontoAcrescimo = 0;  // always >= 0; its kind says which
  QString tipo;                  // "D" discount, "A" surcharge, empty for none
};

// A payment form of the printer's table: its index as the printer numbers it ("01") and its description.
struct FormaPagamentoOrbe {
  QString Indice, Descricao;
  bool PermiteVinculado = true;
};

// A non-fiscal totaliser of the printer ("RECEBIMENTO"): its index, description and kind ("+" money in, "-" out).
struct ComprovanteNaoFiscalOrbe {
  QString Indice, Descricao, Tipo;
};

// A cheque as the cheque component hands it to the printer's cheque station.
struct ChequeOrbe {
  QString banco;
  double valor = 0;
  QDate data;
  QString favorecido, cidade, observacao;
};

// The printer's state as the component names it, in the component's own order.
enum class EstadoOrbe {
  NaoInicializada,
  Desconhecido,
  Livre,
  Venda,
  Pagamento,
  Relatorio,
  Bloqueada,
  RequerZ,
  RequerX,
  NaoFiscal
};

// A command the printer refused or could not carry out.
class FiscalPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The component's settings as the workstation's set-up gives them. A binding hands them to its device when
// the component is activated.
struct PropriedadesOrbe {
  int modelo = 0;  // ordinal of the component's model list: 0 none, 1 non-fiscal, 2..16 the makers, 17 virtual
  QString porta;
  int timeOut = 0;
  int intervaloAposComando = 0;
  bool arredondaPorQtd = false;
  bool arredondaItemMFD = false;
  bool gavetaSinalInvertido = false;
  QString serialParams;         // the device's serial parameters ("9600,8,N,1"), empty for its defaults
  bool processMessages = true;  // whether the device pumps window messages while it waits
  bool reTentar = false, exibeMensagem = false, bloqueiaMouseTeclado = false;
  QString msgTrabalhando;
  QString arqLog;  // trace file name, empty for none
  int decimaisPreco = 2, decimaisQtd = 3;
  int maxLinhasBuffer = 0, tempoInicioMsg = 0;
  bool ecfVirtual = false;  // the virtual non-fiscal printer stands behind the component
};

// The virtual non-fiscal printer's own settings: the identification and header lines it prints at the head of a
// document, whether it prints the legal notice, and its width in columns.
struct OrbeECFVirtualNaoFiscal {
  QString CNPJ, IE, IM;
  QStringList Cabecalho;
  bool ExibeAvisoLegal = true;
  int Colunas = 48;
};

// The model ordinals the component can activate as a fiscal printer.
inline constexpr int kPrimeiroModeloOrbe = 2;
inline constexpr int kModeloOrbeSweda = 3;
inline constexpr int kUltimoModeloOrbe = 17;

class OrbeECF {
 public:
  virtual ~OrbeECF() = default;
  PropriedadesOrbe propriedades;
  // The virtual non-fiscal printer the component drives when `propriedades.ecfVirtual` (not owned).
  OrbeECFVirtualNaoFiscal* ECFVirtual = nullptr;
  // Connects the printer of `propriedades` (model and port); throws FiscalPrinterError when the port cannot
  // be used or the printer does not answer, leaving the component inactive.
  virtual void Ativar() { ativo_ = true; }
  virtual void Desativar() { ativo_ = false; }
  bool Ativo() const { return ativo_; }
  // Asks the printer; throws FiscalPrinterError when it does not answer.
  virtual EstadoOrbe Estado() = 0;
  // True while an earlier command still waits for the printer's reply.
  virtual bool AguardandoResposta() = 0;
  // The connected printer's model as text ("Daruma FS-600 MFD", "Bematech MP-4000 TH FI", ...).
  virtual QString ModeloStr() = 0;
  // Whether the printer speaks the FiscNET protocol (which feeds paper between coupons itself).
  virtual bool FiscNET() = 0;
  virtual int LinhasEntreCupons() = 0;
  virtual void SetLinhasEntreCupons(int linhas) = 0;
  // Sends raw bytes and waits the given milliseconds for the printer to take them.
  virtual void EnviaComando(const QByteArray& comando, int esperaMs) = 0;
  // Cancels the open coupon (or the last one when none is open). Throws when there is nothing to cancel.
  virtual void CancelaCupom() = 0;
  // Brings the printer back to a free state: closes an open report, cancels an open coupon and, when
  // asked, issues the pending Z reduction.
  virtual void CorrigeEstadoErro(bool reducaoZ) = 0;
  virtual void AbreRelatorioGerencial(int indice) = 0;
  virtual void PulaLinhas(int linhas) = 0;
  virtual bool PoucoPapel() = 0;
  virtual void CortaPapel(bool parcial) = 0;
  // Whether the printer rounds item totals (false: it truncates them).
  virtual bool Arredonda() { return true; }
  // The day reports: the X reading leaves the fiscal day open, the Z reduction closes it. The reduction may
  // set the printer's clock to `hora` first (an invalid time leaves the clock alone).
  virtual void LeituraX() { throw FiscalPrinterError("Leitura X não suportada"); }
  virtual void ReducaoZ(const QTime& hora) {
    (void)hora;
    throw FiscalPrinterError("Redução Z não suportada");
  }
  // Switches the printer's clock between summer and normal time (one command for both ways); the printer
  // takes it only while its fiscal day is closed.
  virtual void MudaHorarioVerao() { throw FiscalPrinterError("Horário de verão não suportado"); }

  // The fiscal coupon. Every refusal throws FiscalPrinterError with the printer's text.
  // Throws when the printer is not free to open a coupon (a coupon open, a Z reduction due, a report open).
  virtual void TestaPodeAbrirCupom() = 0;
  virtual void AbreCupom(const QString& documento, const QString& nome, const QString& endereco) = 0;
  // The number (COO) of the open coupon, or of the last document, six digits.
  virtual QString NumCupom() = 0;
  // Refuses an item whose quantity or price is not above 0, whose discount is negative or whose tax code is empty.
  virtual void VendeItem(const ItemOrbe& item) = 0;
  virtual void CancelaItemFiscal(int numeroItem) = 0;
  // Ends the items with a surcharge (positive) or discount (negative) on the subtotal.
  virtual void SubtotalizaCupom(double acrescimoDesconto) = 0;
  virtual void EfetuaPagamento(const QString& forma, double valor, const QString& observacao) = 0;
  // Prints the closing message (lines split by line feeds) and closes the coupon.
  virtual void FechaCupom(const QString& observacao) = 0;
  // The fiscal coupon counter (CCF) of the last coupon, six digits.
  virtual QString NumCCF() = 0;
  virtual void AbreGaveta() = 0;
  // A linked voucher on a payment form of the last coupon, and the managerial report's lines.
  virtual void AbreCupomVinculado(const QString& forma) = 0;
  virtual void LinhaCupomVinculado(const QString& linha) = 0;
  virtual void FechaCupomVinculado() = 0;
  virtual void LinhaRelatorioGerencial(const QString& linha) = 0;
  // Closes the report open, a managerial report or a linked voucher.
  virtual void FechaRelatorio() = 0;
  // A linked voucher of the coupon `coo` on the payment form of index `indice`, for the amount paid with it.
  virtual void AbreCupomVinculado(const QString& coo, const QString& indice, double valor) {
    (void)coo;
    (void)valor;
    AbreCupomVinculado(indice);
  }
  // A whole managerial report of index `indice`: the lines, once per copy, each copy a report of its own.
  void RelatorioGerencial(const QStringList& linhas, int vias, int indice);
  // Whether the printer answers within `timeOut` seconds; never throws.
  virtual bool EmLinha(int timeOut) {
    (void)timeOut;
    return ativo_;
  }
  // Money taken out of or put into the drawer: the amount, the operator's observation (its trailing blanks and
  // line feeds dropped), the receipt's description (empty: "SANGRIA" or "SUPRIMENTO") and the payment form's.
  virtual void Sangria(double valor, const QString& observacao, const QString& descricaoRecibo,
                       const QString& descricaoPagamento, int figura) = 0;
  virtual void Suprimento(double valor, const QString& observacao, const QString& descricaoRecibo,
                          const QString& descricaoPagamento, int figura) = 0;

  // The non-fiscal receipt (money taken outside a sale) on the printer's non-fiscal totaliser `codigo` ("01"):
  // opened, its amount registered, subtotalled, paid and closed, or all of it in one call. A vertical bar in an
  // observation is a line break. A printer without them refuses.
  virtual void AbreNaoFiscal(const QString& documento, const QString& nome, const QString& endereco) {
    throw FiscalPrinterError("Comprovante não fiscal não suportado");
  }
  virtual void RegistraItemNaoFiscal(const QString& codigo, double valor, const QString& observacao) {
    throw FiscalPrinterError("Comprovante não fiscal não suportado");
  }
  virtual void SubtotalizaNaoFiscal(double desconto, const QString& mensagem) {
    throw FiscalPrinterError("Comprovante não fiscal não suportado");
  }
  virtual void EfetuaPagamentoNaoFiscal(const QString& forma, double valor, const QString& observacao,
                                        bool imprimeVinculado) {
    throw FiscalPrinterError("Comprovante não fiscal não suportado");
  }
  virtual void FechaNaoFiscal(const QString& observacao, int figura) {
    throw FiscalPrinterError("Comprovante não fiscal não suportado");
  }
  // Cancels the open receipt, or the last one when nothing was printed after it.
  virtual void CancelaNaoFiscal() { throw FiscalPrinterError("Comprovante não fiscal não suportado"); }

  // The cheque station: whether a cheque stands in it, the magnetic (CMC7) line of that cheque (empty without one),
  // and the cheque filled in and handed back. A printer without the station refuses.
  virtual bool ChequePronto() { return false; }
  virtual QString LeituraCMC7() { throw FiscalPrinterError("Leitura de CMC7 não suportada"); }
  virtual void ImprimeCheque(const ChequeOrbe& cheque) {
    (void)cheque;
    throw FiscalPrinterError("Impressão de cheque não suportada");
  }
  virtual void NaoFiscalCompleto(const QString& codigo, double valor, const QString& forma, const QString& observacao,
                                 int figura) {
    AbreNaoFiscal({}, {}, {});
    RegistraItemNaoFiscal(codigo, valor, {});
    SubtotalizaNaoFiscal(0, {});
    EfetuaPagamentoNaoFiscal(forma, valor, {}, false);
    FechaNaoFiscal(observacao, figura);
  }

  // The open document's (coupon or non-fiscal receipt) total and what was paid of it so far; 0 with none open.
  virtual double Subtotal() { throw FiscalPrinterError("Subtotal não suportado"); }
  virtual double TotalPago() { throw FiscalPrinterError("Total pago não suportado"); }

  // The printer's payment-form table, as the component last read it (CarregaFormasPagamento reads it again).
  // Payments and linked vouchers name a form by its index. A printer without a table refuses.
  virtual void CarregaFormasPagamento() { throw FiscalPrinterError("Formas de pagamento não suportadas"); }
  virtual QList<FormaPagamentoOrbe> FormasPagamento() { throw FiscalPrinterError("Formas de pagamento não suportadas"); }
  // Adds a form to the table (at the position given, or the next free one when empty).
  virtual void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao) {
    throw FiscalPrinterError("Formas de pagamento não suportadas");
  }
  std::optional<FormaPagamentoOrbe> AchaFPGIndice(const QString& indice);
  // Not exact, a description longer than the printer keeps is found by the part the printer kept.
  std::optional<FormaPagamentoOrbe> AchaFPGDescricao(const QString& descricao, bool exata, bool ignoraCaixa);
  // The printer's non-fiscal totalisers, likewise.
  virtual void CarregaComprovantesNaoFiscais() { throw FiscalPrinterError("Comprovante não fiscal não suportado"); }
  virtual QList<ComprovanteNaoFiscalOrbe> ComprovantesNaoFiscais() {
    throw FiscalPrinterError("Comprovante não fiscal não suportado");
  }
  virtual void ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao) {
    throw FiscalPrinterError("Comprovante não fiscal não suportado");
  }
  // The printer's managerial reports by name, in the order of their indexes ("01" the first), and one more named
  // at the position given (the next free one when empty); a name the printer holds already stays where it is.
  virtual QStringList RelatoriosGerenciais() { throw FiscalPrinterError("Relatório gerencial não suportado"); }
  virtual void ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao) {
    throw FiscalPrinterError("Relatório gerencial não suportado");
  }

 protected:
  bool ativo_ = false;
};

// How many characters of a payment form's description the printer keeps.
inline constexpr int kLarguraFormaOrbe = 16;

// Whether a port name can carry the printer: "COMn", "LPTn", "USB" or an absolute device or file path.
bool portaOrbeValida(const QString& porta);

// The ESC 0xCE sequence that cancels a coupon on the Daruma MFD printers.
inline QByteArray comandoCancelaCupomDaruma() {
  return QByteArray("\x1B\xCE", 2);
}

// Without a printer the emulator only keeps the state a test sets. Bound to a printer (the emulated fiscal
// printer of a folder, the program folder when the folder is empty, opened at its first use) its coupons,
// reports and state are the printer's, and each document lands in the printer's journal.
class EmulatedOrbeECF final : public OrbeECF {
 public:
  explicit EmulatedOrbeECF(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}
  explicit EmulatedOrbeECF(QString pasta, std::shared_ptr<CallLog> log = std::make_shared<CallLog>());
  explicit EmulatedOrbeECF(std::shared_ptr<FiscalPrinterCore> core,
                           std::shared_ptr<CallLog> log = std::make_shared<CallLog>());

  void Ativar() override;
  void Desativar() override;
  EstadoOrbe Estado() override;
  bool AguardandoResposta() override { return aguardando_; }
  QString ModeloStr() override { return modelo_; }
  bool FiscNET() override { return fiscNet_; }
  bool Arredonda() override { return arredonda; }
  bool arredonda = true;
  int LinhasEntreCupons() override { return linhasEntreCupons_; }
  void SetLinhasEntreCupons(int linhas) override;
  void EnviaComando(const QByteArray& comando, int esperaMs) override;
  void CancelaCupom() override;
  void CorrigeEstadoErro(bool reducaoZ) override;
  void AbreRelatorioGerencial(int indice) override;
  void PulaLinhas(int linhas) override;
  bool PoucoPapel() override { return poucoPapel_; }
  void CortaPapel(bool parcial) override;
  void LeituraX() override;
  void ReducaoZ(const QTime& hora) override;
  void MudaHorarioVerao() override;
  void TestaPodeAbrirCupom() override;
  void AbreCupom(const QString& documento, const QString& nome, const QString& endereco) override;
  QString NumCupom() override;
  void VendeItem(const ItemOrbe& item) override;
  void CancelaItemFiscal(int numeroItem) override;
  void SubtotalizaCupom(double acrescimoDesconto) override;
  void EfetuaPagamento(const QString& forma, double valor, const QString& observacao) override;
  void FechaCupom(const QString& observacao) override;
  QString NumCCF() override;
  void AbreGaveta() override;
  void AbreCupomVinculado(const QString& forma) override;
  // Logged with the coupon and the amount it was opened for ("AbreCupomVinculado(coo,forma,valor)").
  void AbreCupomVinculado(const QString& coo, const QString& indice, double valor) override;
  void LinhaCupomVinculado(const QString& linha) override;
  void FechaCupomVinculado() override;
  // On the virtual printer a report's first line comes after the header of ECFVirtual.
  void LinhaRelatorioGerencial(const QString& linha) override;
  void FechaRelatorio() override;
  // False while inactive, told to fail ("EmLinha") or the printer does not answer.
  bool EmLinha(int timeOut) override;
  void Sangria(double valor, const QString& observacao, const QString& descricaoRecibo,
               const QString& descricaoPagamento, int figura) override;
  void Suprimento(double valor, const QString& observacao, const QString& descricaoRecibo,
                  const QString& descricaoPagamento, int figura) override;
  void AbreNaoFiscal(const QString& documento, const QString& nome, const QString& endereco) override;
  void RegistraItemNaoFiscal(const QString& codigo, double valor, const QString& observacao) override;
  void SubtotalizaNaoFiscal(double desconto, const QString& mensagem) override;
  void EfetuaPagamentoNaoFiscal(const QString& forma, double valor, const QString& observacao,
                                bool imprimeVinculado) override;
  void FechaNaoFiscal(const QString& observacao, int figura) override;
  void CancelaNaoFiscal() override;
  double Subtotal() override;
  double TotalPago() override;
  // The payment forms are the printer's own table, always as the printer holds it.
  void CarregaFormasPagamento() override;
  QList<FormaPagamentoOrbe> FormasPagamento() override;
  void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao) override;
  void CarregaComprovantesNaoFiscais() override;
  QList<ComprovanteNaoFiscalOrbe> ComprovantesNaoFiscais() override;
  void ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao) override;
  QStringList RelatoriosGerenciais() override;
  void ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao) override;
  bool ChequePronto() override;
  QString LeituraCMC7() override;
  // Refuses without a cheque in the station; the cheque printed leaves it.
  void ImprimeCheque(const ChequeOrbe& cheque) override;
  // Test set-up: the operator places a cheque, with its magnetic line, in the station.
  void insereCheque(const QString& cmc7) {
    chequeInserido_ = true;
    cmc7_ = cmc7;
  }
  const std::vector<ChequeOrbe>& chequesImpressos() const { return cheques_; }
  // The printer's non-fiscal totalisers, in the order of their codes ("01" the first).
  struct Totalizador {
    QString descricao, tipo;
  };
  QList<Totalizador> totalizadoresNaoFiscais{{QStringLiteral("RECEBIMENTO"), QStringLiteral("+")}};
  // The printer's managerial reports, in the order of their indexes.
  QStringList relatoriosGerenciais;

  // The printer behind the component; null when the emulator has none.
  FiscalPrinterCore* impressora();

  // Test set-up: the printer's state, model and paper; a command named here fails until cleared.
  void setEstado(EstadoOrbe e) { estado_ = e; }
  void setModelo(const QString& m) { modelo_ = m; }
  void setFiscNET(bool on) { fiscNet_ = on; }
  void setPoucoPapel(bool on) { poucoPapel_ = on; }
  void setAguardandoResposta(bool on) { aguardando_ = on; }
  void falhaEm(const QString& comando) { falhas_.insert(comando); }
  void limpaFalhas() { falhas_.clear(); }

  EstadoOrbe estado() const { return estado_; }
  int cuponsCancelados() const { return cuponsCancelados_; }
  int linhasAvancadas() const { return linhasAvancadas_; }
  int cortes() const { return cortes_; }
  // The printer's clock is on summer time.
  bool horarioVerao() const;
  CallLog& log() { return *log_; }

 private:
  void confere(const QString& comando);
  // The bound printer, opened on first use; throws when the emulator has none.
  FiscalPrinterCore& core(const QString& comando);
  // The form a command names: an index of the printer's table stands for the form it holds.
  QString formaDe(FiscalPrinterCore& c, const QString& forma);
  // The printer cancels its open non-fiscal receipt, or its open or last coupon (card vouchers reversed first).
  void cancelaNaImpressora(FiscalPrinterCore& c);
  std::shared_ptr<CallLog> log_;
  bool vinculada_ = false;
  QString pasta_;
  std::shared_ptr<FiscalPrinterCore> core_;
  EstadoOrbe estado_ = EstadoOrbe::Livre;
  QString modelo_ = QStringLiteral("Bematech MP-4000 TH FI");
  bool fiscNet_ = false;
  bool poucoPapel_ = false;
  bool aguardando_ = false;
  int linhasEntreCupons_ = 0;
  int cuponsCancelados_ = 0;
  int linhasAvancadas_ = 0;
  int cortes_ = 0;
  int cooAtivacao_ = 0;  // the printer's last document when the component was activated
  bool chequeInserido_ = false;
  QString cmc7_;
  std::vector<ChequeOrbe> cheques_;
  QSet<QString> falhas_;
};

}  // namespace vd::devices
