/*
 * Plain value types hold one fiscal document as a tree, with TNFe at the root and a TCollection
 * wherever a group can repeat. Most of them are structs with public fields and defaulted
 * comparison, so two trees compare member by member. TSignature, TProcNFe and TInfNFe write their
 * own copying and comparison, and the first two also carry a TGerador, a working object for
 * building XML that sits beside the data. A field's default is what callers see when its group was
 * not filled in, so changing a default changes how an incomplete document reads.
 */
#pragma once
// The in-memory NF-e / NFC-e of layout 3.10: one struct per group of the national layout, each field
// named as its element. Copying a document copies every part; lists are owning collections whose
// Add appends a new item and returns it.
#include <QString>
#include <deque>
#include <stdexcept>

#include "nfe/document/xml/conversao.h"
#include "nfe/document/xml/gerador.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"

namespace vd::nfe {

// The items live in a deque, where appending at the end leaves references to existing items valid.
// Code can therefore keep the reference Add returned while it appends more items; a vector would
// break that when it reallocates. Clear ends the life of the items, and of each reference to them.
template <class T>
class TCollection {
 public:
  T& Add() {
    itens_.emplace_back();
    return itens_.back();
  }
  // Indexes are zero-based and checked on each access, and both operator[] forms go through here
  // as well. With three items, 0 to 2 are accepted and 3 throws; on an empty list even 0 throws.
  T& GetItem(int i) {
    verificar(i);
    return itens_[static_cast<size_t>(i)];
  }
  const T& GetItem(int i) const {
    verificar(i);
    return itens_[static_cast<size_t>(i)];
  }
  T& operator[](int i) { return GetItem(i); }
  const T& operator[](int i) const { return GetItem(i); }
  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear() { itens_.clear(); }
  auto begin() { return itens_.begin(); }
  auto end() { return itens_.end(); }
  auto begin() const { return itens_.begin(); }
  auto end() const { return itens_.end(); }
  // Two lists are equal when they have the same length and equal items in the same order, so the
  // same items in a different order compare as different.
  bool operator==(const TCollection&) const = default;

 private:
  // The negative test has to come before the cast to size_t in GetItem, because -1 would turn into
  // a huge unsigned index. The message carries the rejected index.
  void verificar(int i) const {
    if (i < 0 || i >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  }
  std::deque<T> itens_;
};

// ---- signature block and authorised-document builder ----------------------------------------------
class TSignature {
 public:
  TSignature() = default;
  // Copying goes through Assign, which takes the four text fields and leaves Gerador out. A
  // copy-constructed object therefore starts with a fresh Gerador, and an assigned one keeps the
  // Gerador it already had. A new data field has to be added to Assign, to the comparison and to
  // Limpar, since none of them is generated.
  TSignature(const TSignature& o) { Assign(o); }
  TSignature& operator=(const TSignature& o) {
    Assign(o);
    return *this;
  }
  void Assign(const TSignature& o) {
    URI = o.URI;
    DigestValue = o.DigestValue;
    SignatureValue = o.SignatureValue;
    X509Certificate = o.X509Certificate;
  }
  // Gerador takes no part, so generating the XML of one of two equal signatures does not make them
  // unequal. TNFe's defaulted comparison relies on this operator.
  bool operator==(const TSignature& o) const {
    return URI == o.URI && DigestValue == o.DigestValue && SignatureValue == o.SignatureValue &&
           X509Certificate == o.X509Certificate;
  }
  // Empties the four text fields and leaves Gerador as it is.
  void Limpar() { URI.clear(), DigestValue.clear(), SignatureValue.clear(), X509Certificate.clear(); }
  void Clear() { Limpar(); }
  // Writes the enveloped Signature element into Gerador.ArquivoFormatoXML; true when no alert.
  bool GerarXML();

  TGerador Gerador;
  QString URI;
  QString DigestValue;
  QString SignatureValue;
  QString X509Certificate;
};

// Holds what the authority answered about a document (protocol number, status, digest, receipt
// time) together with the texts and paths that GerarXML can build the nfeProc from. TNFe keeps one
// as procNFe, and TNFeR fills it when a protNFe follows the document.
class TProcNFe {
 public:
  TProcNFe() = default;
  // The members first take their defaults and Assign then copies over them, so a field that Assign
  // skipped would hold its default here but the old value after operator=. Keep Assign and
  // operator== in step with the field list.
  TProcNFe(const TProcNFe& o) { Assign(o); }
  TProcNFe& operator=(const TProcNFe& o) {
    Assign(o);
    return *this;
  }
  void Assign(const TProcNFe& o);
  bool operator==(const TProcNFe& o) const;
  // Builds the nfeProc (the signed NF-e followed by its protNFe) into Gerador.ArquivoFormatoXML.
  bool GerarXML();

  TGerador Gerador;
  QString PathNFe;
  QString PathRetConsReciNFe;
  QString PathRetConsSitNFe;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  QString chNFe;
  TDateTime dhRecbto;
  QString dhRecbtoFuso;  // the authority's offset, as it wrote it
  QString nProt;
  QString digVal;
  int cStat = 0;
  QString xMotivo;
  QString Versao;
  QString XML_NFe;
  QString XML_prot;
};

// ---- root and identification ----------------------------------------------------------------------
class TInfNFe {
 public:
  TInfNFe() = default;
  // The copy stores the effective version, not the raw number: copying an object whose versao_ is
  // 0 gives one holding 2.0. The two still compare equal, because operator== also goes through
  // Versao().
  TInfNFe(const TInfNFe& o) : ID(o.ID), versao_(o.Versao()) {}
  TInfNFe& operator=(const TInfNFe& o) {
    ID = o.ID;
    versao_ = o.Versao();
    return *this;
  }
  bool operator==(const TInfNFe& o) const { return ID == o.ID && Versao() == o.Versao(); }
  // A version that was not set, or is zero or negative, reads as 2.0; after setVersao(3.1) the
  // result is 3.1. Use this accessor and not versao_, or an unset version shows up as 0.
  double Versao() const { return versao_ > 0 ? versao_ : 2.0; }
  void setVersao(double v) { versao_ = v; }
  // versao="3.10"
  QString VersaoStr() const;

  QString ID;

 private:
  double versao_ = 0;
};

struct TRefNF {
  int cUF = 0;
  QString AAMM;
  QString CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  bool operator==(const TRefNF&) const = default;
};

// Differs from TRefNF in that the issuer may be identified by CNPJ or CPF, has an IE, and modelo
// is text. TNFeR makes that text from an integer, so "04" in the XML is held as "4".
struct TRefNFP {
  int cUF = 0;
  QString AAMM;
  QString CNPJCPF;
  QString IE;
  QString modelo;
  int serie = 0;
  int nNF = 0;
  bool operator==(const TRefNFP&) const = default;
};

struct TRefECF {
  TdfeECFModRef modelo = ECFModRefVazio;
  QString nECF;
  QString nCOO;
  bool operator==(const TRefECF&) const = default;
};

// One entry has room for each kind of reference, and no field says which kind it is. Readers tell
// by what is filled: the kinds that were not read keep their empty or zero defaults.
struct TNFrefCollectionItem {
  QString refNFe;
  QString refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
  bool operator==(const TNFrefCollectionItem&) const = default;
};
using TNFrefCollection = TCollection<TNFrefCollectionItem>;

// Two generations of the layout share this struct. TNFeR reads idDest, indFinal and indPres only
// from version 3 on, so for an older document they keep the values they had before, which in a new
// TIde are the defaults below.
struct TIde {
  int cUF = 0;
  int cNF = 0;
  QString natOp;
  TdfeIndicadorPagamento indPag = ipVista;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  // From version 3 on, dEmi and dSaiEnt hold date and time together, read from dhEmi and dhSaiEnt.
  // In older layouts they hold the date alone, and the time of departure is in hSaiEnt, which
  // newer documents leave untouched.
  TDateTime dEmi;
  TDateTime dSaiEnt;
  TDateTime hSaiEnt;
  TdfeTipoNFe tpNF = tnEntrada;
  TdfeDestinoOperacao idDest = doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  TRefNFP refNFP;
  TdfeTipoImpressao tpImp = tiSemGeracao;
  TdfeTipoEmissao tpEmis = teNormal;
  int cDV = 0;
  TdfeTipoAmbiente tpAmb = taProducao;
  TdfeFinalidadeNFe finNFe = fnNormal;
  TdfeConsumidorFinal indFinal = cfNao;
  TdfePresencaComprador indPres = pcNao;
  TdfeProcessoEmissao procEmi = peAplicativoContribuinte;
  QString verProc;
  TDateTime dhCont;
  QString xJust;
  // Offsets ("-04:00") read with dhEmi, dhSaiEnt and dhCont and written back with them; empty for a
  // document made here, which takes the configured zone.
  QString dhEmiFuso;
  QString dhSaiEntFuso;
  QString dhContFuso;
  bool operator==(const TIde&) const = default;
};

// The defaults for nro, cPais and xPais describe an address that has not been filled in. TNFeR
// restores the two country defaults when the XML gives no country, but it overwrites nro with
// whatever was read, even an empty text. TenderEmit and TenderDest are aliases of this one type,
// so a function taking TEndereco serves both and overloads cannot tell them apart.
struct TEndereco {
  QString xLgr;
  QString nro = QStringLiteral("SEM NUMERO");
  QString xCpl;
  QString xBairro;
  int cMun = 0;
  QString xMun;
  QString UF;
  int CEP = 0;
  int cPais = 1058;
  QString xPais = QStringLiteral("BRASIL");
  QString fone;
  bool operator==(const TEndereco&) const = default;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

struct TEmit {
  QString CNPJCPF;
  QString xNome;
  QString xFant;
  TenderEmit EnderEmit;
  QString IE;
  QString IEST;
  QString IM;
  QString CNAE;
  TdfeCRT CRT = crtRegimeNormal;
  bool operator==(const TEmit&) const = default;
};

struct TAvulsa {
  QString CNPJ;
  QString xOrgao;
  QString matr;
  QString xAgente;
  QString fone;
  QString UF;
  QString nDAR;
  TDateTime dEmi;
  Currency vDAR;
  QString repEmi;
  TDateTime dPag;
  bool operator==(const TAvulsa&) const = default;
};

// A new recipient counts as inContribuinte. TNFeR changes that to inNaoContribuinte when the
// document has no dest group, so after a read the value can differ from this default even though
// nothing was stated in the XML.
struct TDest {
  QString CNPJCPF;
  QString idEstrangeiro;
  QString xNome;
  TenderDest EnderDest;
  TdfeindIEDest indIEDest = inContribuinte;
  QString IE;
  QString ISUF;
  QString IM;
  QString Email;
  bool operator==(const TDest&) const = default;
};

// Shared by the pick-up and delivery places through two aliases. Unlike TEndereco it carries its
// own CNPJ or CPF and has no postal code, country or telephone.
struct TLocal {
  QString CNPJCPF;
  QString xLgr;
  QString nro;
  QString xCpl;
  QString xBairro;
  int cMun = 0;
  QString xMun;
  QString UF;
  bool operator==(const TLocal&) const = default;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

struct TautXMLCollectionItem {
  QString CNPJCPF;
  bool operator==(const TautXMLCollectionItem&) const = default;
};
using TautXMLCollection = TCollection<TautXMLCollectionItem>;

struct TinfNFeSupl {
  QString qrCode;
  bool operator==(const TinfNFeSupl&) const = default;
};

// ---- items ----------------------------------------------------------------------------------------
struct TNVECollectionItem {
  QString NVE;
  bool operator==(const TNVECollectionItem&) const = default;
};
using TNVECollection = TCollection<TNVECollectionItem>;

struct TAdiCollectionItem {
  int nAdicao = 0;
  int nSeqAdi = 0;
  QString cFabricante;
  Currency vDescDI;
  QString nDraw;
  bool operator==(const TAdiCollectionItem&) const = default;
};
using TAdiCollection = TCollection<TAdiCollectionItem>;

// Each import declaration owns its list of additions in adi, so copying a declaration copies them
// too, and the copy can be edited without touching the original.
struct TDICollectionItem {
  QString nDi;
  TDateTime dDi;
  QString xLocDesemb;
  QString UFDesemb;
  TDateTime dDesemb;
  TdfeTipoViaTransp tpViaTransp = tvMaritima;
  Currency vAFRMM;
  TdfeTipoIntermedio tpIntermedio = tiContaPropria;
  QString CNPJ;
  QString UFTerceiro;
  QString cExportador;
  TAdiCollection adi;
  bool operator==(const TDICollectionItem&) const = default;
};
using TDICollection = TCollection<TDICollectionItem>;

struct TdetExportCollectionItem {
  QString nDraw;
  QString nRE;
  QString chNFe;
  Currency qExport;
  bool operator==(const TdetExportCollectionItem&) const = default;
};
using TdetExportCollection = TCollection<TdetExportCollectionItem>;

// Most values stay as text, including the weights pesoL and pesoB, which elsewhere
// (TVolCollectionItem) are Currency. Text keeps the digits as they were written; code that
// calculates with them has to convert first.
struct TveicProd {
  TdfeTipoOperacao tpOP = toVendaConcessionaria;
  QString chassi;
  QString cCor;
  QString xCor;
  QString pot;
  QString Cilin;
  QString pesoL;
  QString pesoB;
  QString nSerie;
  QString tpComb;
  QString nMotor;
  QString CMT;
  QString dist;
  int anoMod = 0;
  int anoFab = 0;
  QString tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  QString VIN;
  TdfeCondicaoVeiculo condVeic = cvAcabado;
  QString cMod;
  QString cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;
  QString CombDescricao() const;
  bool operator==(const TveicProd&) const = default;
};

struct TmedCollectionItem {
  QString nLote;
  Currency qLote;
  TDateTime dFab;
  TDateTime dVal;
  Currency vPMC;
  bool operator==(const TmedCollectionItem&) const = default;
};
using TmedCollection = TCollection<TmedCollectionItem>;

struct TarmaCollectionItem {
  TdfeTipoArma tpArma = taUsoPermitido;
  QString nSerie;
  QString nCano;
  QString descr;
  bool operator==(const TarmaCollectionItem&) const = default;
};
using TarmaCollection = TCollection<TarmaCollectionItem>;

struct TCIDE {
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
  bool operator==(const TCIDE&) const = default;
};

struct TICMSComb {
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
  bool operator==(const TICMSComb&) const = default;
};

struct TICMSInter {
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
  bool operator==(const TICMSInter&) const = default;
};

struct TICMSCons {
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  QString UFcons;
  bool operator==(const TICMSCons&) const = default;
};

struct Tencerrante {
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  Currency vEncIni;
  Currency vEncFin;
  bool operator==(const Tencerrante&) const = default;
};

// The consumption state is held twice, in UFcons here and in ICMSCons.UFcons. TNFeR first puts the
// same value in both, and a separate ICMSCons group then replaces the inner one, so code that sets
// the state by hand must set both.
struct TComb {
  int cProdANP = 0;
  Currency pMixGN;
  QString CODIF;
  Currency qTemp;
  QString UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  bool operator==(const TComb&) const = default;
};

struct TProd {
  QString cProd;
  // Position of the item in TNFe::Det, counted from 1. TNFeR assigns it from the list's count and
  // not from the number written in the XML.
  int nItem = 0;
  QString cEAN;
  QString xProd;
  QString NCM;
  TNVECollection NVE;
  QString EXTIPI;
  QString CFOP;
  QString uCom;
  Currency qCom;
  // The two unit prices are double while the other amounts here are Currency; TNFeR reads them
  // through a different field type (tdcDecimal10, not tdcDecimal4). The defaulted comparison is
  // exact, so prices that differ in the last bit make two items unequal.
  double vUnCom = 0;
  Currency vProd;
  QString cEANTrib;
  QString uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  TdfeIndicadorTotal IndTot = itSomaTotalNFe;
  TDICollection DI;
  QString xPed;
  QString nItemPed;
  TdetExportCollection detExport;
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  QString nRECOPI;
  QString nFCI;
  QString CEST;
  bool operator==(const TProd&) const = default;
};

// CST and CSOSN stand side by side, and csosnVazio marks a CSOSN that was not given, while CST has
// no such empty default. After a read, CST can also be one of the derived values cstPart10,
// cstPart90 or cstRep41, which TNFeR chooses from the other fields of the group.
struct TICMS {
  TdfeOrigemMercadoria orig = oeNacional;
  TdfeCSTIcms CST = cst00;
  TdfeCSOSNIcms CSOSN = csosnVazio;
  TdfeDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TdfeDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  QString UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TdfeMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  bool operator==(const TICMS&) const = default;
};

struct TICMSUFDest {
  Currency vBCUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  bool operator==(const TICMSUFDest&) const = default;
};

struct TIPI {
  QString clEnq;
  QString CNPJProd;
  QString cSelo;
  int qSelo = 0;
  QString cEnq;
  TdfeCstIpi CST = ipi00;
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
  bool operator==(const TIPI&) const = default;
};

// The base is spelled vBc here and in TPISST but vBC in the other taxes, although TNFeR fills it
// from the element vBC in each of them.
struct TII {
  Currency vBc;
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
  bool operator==(const TII&) const = default;
};

struct TPIS {
  TdfeCstPis CST = pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
  bool operator==(const TPIS&) const = default;
};

struct TPISST {
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
  bool operator==(const TPISST&) const = default;
};

struct TCOFINS {
  TdfeCstCofins CST = cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;
  Currency vAliqProd;
  Currency qBCProd;
  bool operator==(const TCOFINS&) const = default;
};

struct TCOFINSST {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
  bool operator==(const TCOFINSST&) const = default;
};

struct TISSQN {
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int cMunFG = 0;
  QString cListServ;
  TdfeISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TdfeindISSRet indISSRet = iirSim;
  Currency vISSRet;
  TdfeindISS indISS = iiExigivel;
  QString cServico;
  int cMun = 0;
  int cPais = 0;
  QString nProcesso;
  TdfeindIncentivo indIncentivo = iiSim;
  bool operator==(const TISSQN&) const = default;
};

// Each tax has its place whether or not the item carries it, and nothing records that a group was
// missing. An item with no ICMS group still shows CST cst00 from TICMS's default, so judge whether
// a tax applies by its amounts and not by its CST alone.
struct TImposto {
  Currency vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  bool operator==(const TImposto&) const = default;
};

// pDevol and vIPIDevol come from impostoDevol, a sibling of imposto inside the item, which is why
// they sit here and not in TImposto.
struct TDetCollectionItem {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;
  Currency vIPIDevol;
  QString infAdProd;
  bool operator==(const TDetCollectionItem&) const = default;
};
using TDetCollection = TCollection<TDetCollectionItem>;

// ---- totals, transport, billing, additional data ---------------------------------------------------
struct TICMSTot {
  Currency vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII,
      vIPI, vPIS, vCOFINS, vOutro, vNF, vTotTrib;
  bool operator==(const TICMSTot&) const = default;
};

struct TISSQNtot {
  Currency vServ, vBC, vISS, vPIS, vCOFINS;
  TDateTime dCompet;
  Currency vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
  TdfeRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;
  bool operator==(const TISSQNtot&) const = default;
};

struct TretTrib {
  Currency vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
  bool operator==(const TretTrib&) const = default;
};

struct TTotal {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  bool operator==(const TTotal&) const = default;
};

struct TTransporta {
  QString CNPJCPF, xNome, IE, xEnder, xMun, UF;
  bool operator==(const TTransporta&) const = default;
};

struct TretTransp {
  Currency vServ, vBCRet, pICMSRet, vICMSRet;
  QString CFOP;
  int cMunFG = 0;
  bool operator==(const TretTransp&) const = default;
};

struct TveicTransp {
  QString placa, UF, RNTC;
  bool operator==(const TveicTransp&) const = default;
};

struct TreboqueCollectionItem {
  QString placa, UF, RNTC;
  bool operator==(const TreboqueCollectionItem&) const = default;
};
using TreboqueCollection = TCollection<TreboqueCollectionItem>;

struct TLacresCollectionItem {
  QString nLacre;
  bool operator==(const TLacresCollectionItem&) const = default;
};
using TLacresCollection = TCollection<TLacresCollectionItem>;

// Each volume owns its list of seals, so volumes and seals form two nested collections. The
// weights are Currency here, not text as in TveicProd.
struct TVolCollectionItem {
  int qVol = 0;
  QString esp, marca, nVol;
  Currency pesoL, pesoB;
  TLacresCollection Lacres;
  bool operator==(const TVolCollectionItem&) const = default;
};
using TVolCollection = TCollection<TVolCollectionItem>;

struct TTransp {
  TdfeModalidadeFrete modFrete = mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  QString vagao;
  QString balsa;
  bool operator==(const TTransp&) const = default;
};

struct TFat {
  QString nFat;
  Currency vOrig, vDesc, vLiq;
  bool operator==(const TFat&) const = default;
};

struct TDupCollectionItem {
  QString nDup;
  TDateTime dVenc;
  Currency vDup;
  bool operator==(const TDupCollectionItem&) const = default;
};
using TDupCollection = TCollection<TDupCollectionItem>;

struct TCobr {
  TFat Fat;
  TDupCollection Dup;
  bool operator==(const TCobr&) const = default;
};

// tpIntegra, CNPJ, tBand and cAut belong to the card group. For a payment without one they keep
// these defaults, so tBand holds a card brand even for cash; look at tPag to see how the amount
// was paid.
struct TpagCollectionItem {
  TdfeFormaPagamento tPag = fpDinheiro;
  Currency vPag;
  TtpIntegra tpIntegra = tiNaoInformado;
  QString CNPJ;
  TdfeBandeiraCartao tBand = bcVisa;
  QString cAut;
  bool operator==(const TpagCollectionItem&) const = default;
};
using TpagCollection = TCollection<TpagCollectionItem>;

// Both kinds of note use this type, and the four aliases below add names, not new types. That lets
// TNFeR fill obsCont and obsFisco with one helper, but the compiler will not object if the two
// lists are swapped.
struct TobsCollectionItem {
  QString xCampo;
  QString xTexto;
  bool operator==(const TobsCollectionItem&) const = default;
};
using TobsContCollectionItem = TobsCollectionItem;
using TobsFiscoCollectionItem = TobsCollectionItem;
using TobsContCollection = TCollection<TobsCollectionItem>;
using TobsFiscoCollection = TCollection<TobsCollectionItem>;

struct TprocRefCollectionItem {
  QString nProc;
  TdfeIndicadorProcesso indProc = ipSEFAZ;
  bool operator==(const TprocRefCollectionItem&) const = default;
};
using TprocRefCollection = TCollection<TprocRefCollectionItem>;

struct TInfAdic {
  QString infAdFisco;
  QString infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
  bool operator==(const TInfAdic&) const = default;
};

struct TExporta {
  QString UFembarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
  bool operator==(const TExporta&) const = default;
};

struct TCompra {
  QString xNEmp, xPed, xCont;
  bool operator==(const TCompra&) const = default;
};

struct TForDiaCollectionItem {
  int dia = 0;
  Currency qtde;
  bool operator==(const TForDiaCollectionItem&) const = default;
};
using TForDiaCollection = TCollection<TForDiaCollectionItem>;

struct TDeducCollectionItem {
  QString xDed;
  Currency vDed;
  bool operator==(const TDeducCollectionItem&) const = default;
};
using TDeducCollection = TCollection<TDeducCollectionItem>;

// The quantity totals are double while the daily quantities in fordia are Currency, so a sum of
// the days needs a conversion before it is compared with qTotMes, and may differ in the last
// digits.
struct TCana {
  QString safra;
  QString ref;
  TForDiaCollection fordia;
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor, vTotDed, vLiqFor;
  bool operator==(const TCana&) const = default;
};

// ---- the document ----------------------------------------------------------------------------------
struct TNFe {
  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  TSignature signature;
  TProcNFe procNFe;

  TNFe() {
    // The pick-up and delivery places carry no default number; only the two addresses do.
    Retirada.nro.clear();
    Entrega.nro.clear();
  }
  void Assign(const TNFe& o) { *this = o; }
  // Compares the members in the order they are declared and stops at the first difference. The
  // signature counts, so a document and its signed copy are unequal even when the fiscal data
  // match.
  bool operator==(const TNFe&) const = default;
};

}  // namespace vd::nfe
