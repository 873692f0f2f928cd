#pragma once
// The totals and each item's tax values of an authorised invoice, kept as they were transmitted (taken from the
// document, not recomputed from NFISCAL/NFITENS) in NFISCALTOTAIS and NFISCALTOTAISITENS.
#include <QString>

#include "nfe/document/xml/nfe.h"
#include "platform/data/connection.h"

namespace nfevendrino {

struct ChaveNota {
  QString empresa, numero, tipo;
};

// Writes the header row and the item rows (by product and sequence) of the invoice in one transaction; rows
// already there are left as they are, so an invoice authorised again keeps its first record. A database error
// is raised and leaves nothing of this call.
void GravaTotaisNotaFiscal(vd::Connection& c, const ChaveNota& chave, const vd::nfe::TNFe& nfe);

}  // namespace nfevendrino
