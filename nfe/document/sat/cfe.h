#pragma once
// The CF-e SAT sale document as the device returns it, read by text search like the NF-e documents:
// identification, issuer, buyer, delivery, items with their taxes and the tax authority's notes,
// totals, payments, additional data and the signature values.
#include <QList>
#include <QString>

#include "nfe/document/xml/conversao.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"

namespace vd::nfe::dfeCFe {

// A note of the tax authority: on the document (xCampo/xTexto) or on an item (xCampoDet/xTextoDet).
struct TobsFisco {
  QString xCampo, xTexto;
  bool operator==(const TobsFisco&) const = default;
};

struct TProd {
  QString cProd, cEAN, xProd, NCM, CFOP, uCom;
  Currency qCom;
  double vUnCom = 0;
  Currency vProd, vDesc, vOutro, vItem, vRatDesc, vRatAcr;
  QString indRegra = QStringLiteral("A");
  bool EhCombustivel = false;
  QList<TobsFisco> obsFiscoDet;
  bool operator==(const TProd&) const = default;
};

struct TICMS {
  TdfeOrigemMercadoria orig = oeNacional;
  TdfeCSTIcms CST = cst00;
  TdfeCSOSNIcms CSOSN = csosnVazio;
  Currency pICMS, vICMS;
  bool operator==(const TICMS&) const = default;
};

struct TPIS {
  TdfeCstPis CST = pis01;
  Currency vBC, pPIS, vPIS, qBCProd, vAliqProd;
  bool operator==(const TPIS&) const = default;
};

struct TPISST {
  Currency vBc, pPis, qBCProd, vAliqProd, vPIS;
  bool operator==(const TPISST&) const = default;
};

struct TCOFINS {
  TdfeCstCofins CST = cof01;
  Currency vBC, pCOFINS, vCOFINS, vAliqProd, qBCProd;
  bool operator==(const TCOFINS&) const = default;
};

struct TCOFINSST {
  Currency vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
  bool operator==(const TCOFINSST&) const = default;
};

struct TISSQN {
  Currency vDeducISSQN, vBC, vAliq, vISSQN;
  int cMunFG = 0, cListServ = 0;
  QString cServTribMun;
  int cNatOp = 0;
  TdfeindIncentivo indIncFisc = iiNao;
  bool operator==(const TISSQN&) const = default;
};

struct TImposto {
  Currency vItem12741;
  TICMS ICMS;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  bool operator==(const TImposto&) const = default;
};

struct TDetItem {
  int nItem = 0;
  TProd Prod;
  TImposto Imposto;
  QString infAdProd;
  bool operator==(const TDetItem&) const = default;
};

struct TICMSTot {
  Currency vICMS, vProd, vDesc, vPIS, vCOFINS, vPISST, vCOFINSST, vOutro;
  bool operator==(const TICMSTot&) const = default;
};

struct TISSQNtot {
  Currency vBC, vISS, vPIS, vCOFINS, vPISST, vCOFINSST;
  bool operator==(const TISSQNtot&) const = default;
};

// Discount and surcharge on the subtotal.
struct TDescAcrEntr {
  Currency vDescSubtot, vAcresSubtot;
  bool operator==(const TDescAcrEntr&) const = default;
};

struct TEntrega {
  QString xLgr, nro, xCpl, xBairro, xMun, UF;
  bool operator==(const TEntrega&) const = default;
};

struct TMP {
  QString cMP;  // "01" money, "03" credit card ...
  Currency vMP;
  int cAdmC = 0;
  bool operator==(const TMP&) const = default;
};

struct TCFe {
  QString ID;  // the 44 digits of the access key
  double versao = 0, versaoDadosEnt = 0;
  int versaoSB = 0;
  int cUF = 0, cNF = 0, modelo = 0, nserieSAT = 0, nCFe = 0, cDV = 0, numeroCaixa = 0;
  TDateTime dhEmi;
  int tpAmb = 2;  // 1 production, 2 homologation
  QString ideCNPJ, signAC, assinaturaQRCODE;
  QString emitCNPJ, emitXNome, emitXFant, emitIE, emitIM;
  QString emitXLgr, emitNro, emitXCpl, emitXBairro, emitXMun;
  int emitCEP = 0;
  TdfeRegTrib emitCRegTrib = RTSimplesNacional;
  TdfeRegTribISSQN emitCRegTribISSQN = RTISSNenhum;
  TdfeindRatISSQN emitIndRatISSQN = irSim;
  QString destCNPJCPF, destXNome;
  TEntrega Entrega;
  QList<TDetItem> Det;
  Currency vCFe, vCFeLei12741;
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TDescAcrEntr DescAcrEntr;
  QList<TMP> Pagto;
  Currency vTroco;
  QString infCpl;
  QList<TobsFisco> obsFisco;
  QString URI, DigestValue, SignatureValue, X509Certificate;
  QString XML;          // the text read
  QString NomeArquivo;  // the file read, when read from one
  bool operator==(const TCFe&) const = default;
};

// Reads a CF-e text into cfe (cleared first); throws vd::nfe::EConvertError for an item number or an
// emission date that is not one, leaving what was read before it. Items are the det groups before
// the totals: a text without totals has none.
void LerTextoXML(TCFe& cfe, const QString& xml);
// The emission date-time of the fields dEmi ("yyyymmdd") and hEmi ("hhmmss"); empty without a date;
// throws vd::nfe::EConvertError when they are no date or time.
TDateTime LerEmissao(const QString& dEmi, const QString& hEmi);
// Loads a file (lines joined with CR LF); throws when it cannot be read.
void CarregarArquivo(TCFe& cfe, const QString& arquivo);

}  // namespace vd::nfe::dfeCFe
