#pragma once
// The CF-e SAT cancellation document: the request the program hands the device (the key of the sale
// to cancel and the program's identification) and the signed document the device returns, read back
// into the same model.
#include <QList>
#include <QString>

#include "nfe/document/sat/cfe.h"

namespace vd::nfe::dfeCFeCanc {

using dfeCFe::TobsFisco;

struct TCFeCanc {
  QString ID;      // the 44 digits of the cancellation's own key (given by the device)
  QString chCanc;  // the 44 digits of the cancelled sale's key
  double versao = 0;
  int cUF = 0, cNF = 0, modelo = 0, nserieSAT = 0, nCFe = 0, cDV = 0, numeroCaixa = 0;
  TDateTime dhEmi;
  QString ideCNPJ, signAC, assinaturaQRCODE;
  QString emitCNPJ, emitXNome, emitXFant, emitIE, emitIM;
  QString destCNPJCPF;
  Currency vCFe;
  QList<TobsFisco> obsFisco;
  QString URI, DigestValue, SignatureValue, X509Certificate;
  QString XML;  // the text read
  bool operator==(const TCFeCanc&) const = default;
};

// The cancellation request: chCanc, and in ide the program's CNPJ, signature and register number;
// dest carries the sale's buyer document when it had one.
QString GerarXML(const TCFeCanc& c);
// Reads a cancellation document into c (cleared first); throws vd::nfe::EConvertError for an
// emission date that is not one.
void LerTextoXML(TCFeCanc& c, const QString& xml);

}  // namespace vd::nfe::dfeCFeCanc
