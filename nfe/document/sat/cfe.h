#pragma once
// The CF-e SAT sale document as the device returns it, read by text search like the NF-e documents:
// identification, issuer, buyer, items, totals, payments, additional data and the signature values.
#include <QList>
#include <QString>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"

namespace vd::nfe::dfeCFe {

struct TProd {
  QString cProd, cEAN, xProd, NCM, CFOP, uCom;
  Currency qCom;
  double vUnCom = 0;
  Currency vProd, vDesc, vOutro, vItem;
  QString indRegra = QStringLiteral("A");
  bool EhCombustivel = false;
  bool operator==(const TProd&) const = default;
};

struct TDetItem {
  int nItem = 0;
  TProd Prod;
  QString infAdProd;
  bool operator==(const TDetItem&) const = default;
};

struct TMP {
  QString cMP;  // "01" money, "03" credit card ...
  Currency vMP;
  int cAdmC = 0;
  bool operator==(const TMP&) const = default;
};

struct TCFe {
  QString ID;  // the 44 digits of the access key
  double versao = 0;
  int cUF = 0, cNF = 0, modelo = 0, nserieSAT = 0, nCFe = 0, cDV = 0, numeroCaixa = 0;
  TDateTime dhEmi;
  int tpAmb = 2;  // 1 production, 2 homologation
  QString ideCNPJ, signAC, assinaturaQRCODE;
  QString emitCNPJ, emitXNome, emitXFant, emitIE, emitIM;
  QString emitXLgr, emitNro, emitXCpl, emitXBairro, emitXMun;
  int emitCEP = 0;
  QString destCNPJCPF, destXNome;
  QList<TDetItem> Det;
  Currency vCFe;
  QList<TMP> Pagto;
  Currency vTroco;
  QString infCpl;
  QString DigestValue, SignatureValue;
  QString XML;          // the text read
  QString NomeArquivo;  // the file read, when read from one
};

// Reads a CF-e text into cfe (cleared first); throws vd::nfe::EConvertError for an item number or an
// emission date that is not one.
void LerTextoXML(TCFe& cfe, const QString& xml);
// The emission date-time of the fields dEmi ("yyyymmdd") and hEmi ("hhmmss"); empty without a date;
// throws vd::nfe::EConvertError when they are no date or time.
TDateTime LerEmissao(const QString& dEmi, const QString& hEmi);
// Loads a file (lines joined with CR LF); throws when it cannot be read.
void CarregarArquivo(TCFe& cfe, const QString& arquivo);

}  // namespace vd::nfe::dfeCFe
