#pragma once
// The cheque component that goes with the "ORBE" fiscal printer: the cheque's bank, amount, date, payee, city and
// observation are set, then printed on the fiscal printer's cheque station.
#include <QDate>
#include <QString>

#include "platform/devices/orbeecf.h"

namespace vd::devices {

class OrbeCHQ {
 public:
  // The fiscal printer whose station prints the cheque.
  OrbeECF* ECF = nullptr;
  QString Banco;
  double Valor = 0;
  QDate Data;
  QString Favorecido, Cidade, Observacao;

  // Throws FiscalPrinterError without a printer.
  void Ativar();
  void Desativar() { ativo_ = false; }
  bool Ativo() const { return ativo_; }
  // Prints the cheque as set; throws FiscalPrinterError when not active or the printer refuses.
  void ImprimeCheque();

 private:
  bool ativo_ = false;
};

}  // namespace vd::devices
