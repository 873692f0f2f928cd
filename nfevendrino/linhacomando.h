#pragma once
// The issuing program's command line: up to eight positional arguments naming one invoice and what to do
// with it, as the counter sale and the back office start it, and the checks its first showing makes.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/currency.h"

namespace nfevendrino {

struct Argumentos {
  QString Empresa;           // 1: company code
  QString NumeroNota;        // 2: invoice number; blank selects the management pages
  QString TipoNota;          // 3: "NF" (NF-e) or "NC" (NFC-e)
  QString TipoOperacao;      // 4: "0" entry, "1" exit
  QString Usuario;           // 5: user of the rights checks and audit rows
  QString ValorTroco;        // 6: change of the sale
  QString NumeroInutilizar;  // 7: an NFC-e number to void automatically
  QString ModoChamada;       // 8: "WebStatus" for the service-status run

  // Each argument copied unchanged; one not given reads as empty.
  static Argumentos deLista(const QStringList& posicionais);

  // What the first showing does to empty values: type "NF", change "0".
  void aplicaPadroes();
  bool temNumeroNota() const { return !NumeroNota.trimmed().isEmpty(); }
  // The number to void, when argument 7 (trimmed) is a whole number.
  std::optional<qint64> numeroInutilizar() const;
  // Compared exactly, case included.
  bool modoWebStatus() const { return ModoChamada == QStringLiteral("WebStatus"); }
  // The change amount, written with a comma or a point as decimal separator; nullopt when it is no number.
  std::optional<vd::Currency> troco() const;
};

// The notice of a start the program cannot serve, empty when it can: a company is required, and the
// database kind with the type must be Paradox with "NF" or Firebird with "NF" or "NC".
QString RecusaInicio(const Argumentos& a, const QString& tipoBanco);

}  // namespace nfevendrino
