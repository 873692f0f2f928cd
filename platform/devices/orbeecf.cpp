#include "platform/devices/orbeecf.h"

namespace vd::devices {

void EmulatedOrbeECF::confere(const QString& comando) {
  if (falhas_.contains(comando)) throw FiscalPrinterError(("printer refused " + comando).toStdString());
}

EstadoOrbe EmulatedOrbeECF::Estado() {
  confere(QStringLiteral("Estado"));
  return estado_;
}

void EmulatedOrbeECF::SetLinhasEntreCupons(int linhas) {
  log_->add(QStringLiteral("LinhasEntreCupons(%1)").arg(linhas));
  linhasEntreCupons_ = linhas;
}

void EmulatedOrbeECF::EnviaComando(const QByteArray& comando, int esperaMs) {
  log_->add(QStringLiteral("EnviaComando(%1,%2)").arg(QString::fromLatin1(comando.toHex(' ').toUpper())).arg(esperaMs));
  confere(QStringLiteral("EnviaComando"));
  // The Daruma MFD printers cancel the open coupon on this sequence.
  if (comando == comandoCancelaCupomDaruma() && modelo_.startsWith(QLatin1String("Daruma"))) {
    if (estado_ == EstadoOrbe::Venda || estado_ == EstadoOrbe::Pagamento) {
      estado_ = EstadoOrbe::Livre;
      ++cuponsCancelados_;
    }
  }
}

void EmulatedOrbeECF::CancelaCupom() {
  log_->add(QStringLiteral("CancelaCupom"));
  confere(QStringLiteral("CancelaCupom"));
  if (estado_ == EstadoOrbe::RequerZ || estado_ == EstadoOrbe::Bloqueada)
    throw FiscalPrinterError("printer blocked: a Z reduction is due");
  if (estado_ == EstadoOrbe::Relatorio) throw FiscalPrinterError("a report is open");
  // Outside a coupon the printer cancels the last one issued.
  estado_ = EstadoOrbe::Livre;
  ++cuponsCancelados_;
}

void EmulatedOrbeECF::CorrigeEstadoErro(bool reducaoZ) {
  log_->add(QStringLiteral("CorrigeEstadoErro(%1)").arg(reducaoZ ? QStringLiteral("True") : QStringLiteral("False")));
  confere(QStringLiteral("CorrigeEstadoErro"));
  switch (estado_) {
    case EstadoOrbe::Venda:
    case EstadoOrbe::Pagamento:
      ++cuponsCancelados_;
      estado_ = EstadoOrbe::Livre;
      break;
    case EstadoOrbe::Relatorio:
    case EstadoOrbe::NaoFiscal:
      estado_ = EstadoOrbe::Livre;
      break;
    case EstadoOrbe::RequerZ:
    case EstadoOrbe::RequerX:
      if (reducaoZ) estado_ = EstadoOrbe::Livre;
      break;
    default:
      break;
  }
}

void EmulatedOrbeECF::AbreRelatorioGerencial(int indice) {
  log_->add(QStringLiteral("AbreRelatorioGerencial(%1)").arg(indice));
  confere(QStringLiteral("AbreRelatorioGerencial"));
  if (estado_ != EstadoOrbe::Livre && estado_ != EstadoOrbe::Relatorio)
    throw FiscalPrinterError("a report needs a free printer");
  estado_ = EstadoOrbe::Relatorio;
}

void EmulatedOrbeECF::PulaLinhas(int linhas) {
  log_->add(QStringLiteral("PulaLinhas(%1)").arg(linhas));
  confere(QStringLiteral("PulaLinhas"));
  linhasAvancadas_ += linhas;
}

void EmulatedOrbeECF::CortaPapel(bool parcial) {
  log_->add(QStringLiteral("CortaPapel(%1)").arg(parcial ? QStringLiteral("parcial") : QStringLiteral("total")));
  confere(QStringLiteral("CortaPapel"));
  ++cortes_;
}

}  // namespace vd::devices
