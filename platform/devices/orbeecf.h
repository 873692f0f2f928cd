#pragma once
// The fiscal printer component that drives the "ORBE" model: one object per printer, speaking in
// coupons, reports and the printer's state. Programs call this interface; the default binding is an
// emulator with a real state machine that logs each command.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <memory>
#include <stdexcept>

#include "platform/devices/calllog.h"

namespace vd::devices {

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

class OrbeECF {
 public:
  virtual ~OrbeECF() = default;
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
};

// The ESC 0xCE sequence that cancels a coupon on the Daruma MFD printers.
inline QByteArray comandoCancelaCupomDaruma() {
  return QByteArray("\x1B\xCE", 2);
}

class EmulatedOrbeECF final : public OrbeECF {
 public:
  explicit EmulatedOrbeECF(std::shared_ptr<CallLog> log = std::make_shared<CallLog>()) : log_(std::move(log)) {}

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
  CallLog& log() { return *log_; }

 private:
  void confere(const QString& comando);
  std::shared_ptr<CallLog> log_;
  EstadoOrbe estado_ = EstadoOrbe::Livre;
  QString modelo_ = QStringLiteral("Bematech MP-4000 TH FI");
  bool fiscNet_ = false;
  bool poucoPapel_ = false;
  bool aguardando_ = false;
  int linhasEntreCupons_ = 0;
  int cuponsCancelados_ = 0;
  int linhasAvancadas_ = 0;
  int cortes_ = 0;
  QSet<QString> falhas_;
};

}  // namespace vd::devices
