#pragma once
// The documents a stored invoice refers to, as its NF-e carries them: those registered with the invoice
// (NFISCALREF) and, when general parameter 4.18.502 asks for it, the fiscal coupons, CF-e and NFC-e of the
// orders it bills, with the note those add to the fiscal information.
#include <QString>

#include "nfe/document/xml/nfe.h"
#include "platform/data/connection.h"

namespace nfevendrino {

struct ReferenciasNota {
  vd::nfe::TNFrefCollection referencias;
  QString nota;
};

// Errors of the database or of a referenced CF-e file stop the caller: an invoice never goes out without a
// reference it should carry.
ReferenciasNota CarregaReferencias(vd::Connection& c, const QString& empresa, const QString& numero,
                                   const QString& tipo);

}  // namespace nfevendrino
