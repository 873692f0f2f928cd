/*
 * Gives each SEFAZ service a holder whose public fields mostly carry the names of the XML tags
 * they stand for. For a request the caller fills the fields, calls GerarXML and finds the text and
 * any alerts in Gerador. For a reply the caller loads Leitor, calls LerXML and then looks at the
 * fields, with cStat and xMotivo carrying the service's answer. Repeated groups become a
 * TCollection of small item structs, and protocol groups share one template reader, so their field
 * names have to agree.
 */
#pragma once
// Requests and replies of the SEFAZ services: status, situation, receipt, registry, voiding, batch
// submission, documents addressed to the taxpayer, download, NFC-e security code and distribution.
// A request writes itself with GerarXML (true when no alert); a reply reads Leitor.Arquivo with
// LerXML, starting clean each time and keeping nothing half-read when the text cannot be read.
#include <QString>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/eventos.h"
#include "nfe/document/xml/gerador.h"
#include "nfe/document/xml/leitor.h"
#include "nfe/document/xml/nfe.h"

namespace vd::nfe {

// The fields of a protocol's infProt group (the reader's current group), into any holder of them:
// the receipt's protocols, the situation reply and a document's own procNFe.
template <class P>
void LerInfProt(const TLeitor& l, P& p) {
  auto texto = [&l](const char* tag) { return l.LerCampo(tdcTexto, QString::fromLatin1(tag)).toString(); };
  bool ok = false;
  // The call needs the flag, but nothing looks at it afterwards, so tpAmb is simply whatever
  // StrToTpAmb returns for the text.
  p.tpAmb = StrToTpAmb(ok, texto("tpAmb"));
  p.verAplic = texto("verAplic");
  p.chNFe = texto("chNFe");
  p.dhRecbto = l.LerCampo(tdcDataHora, QStringLiteral("dhRecbto")).toDateTime();
  // The offset is taken from the raw text of the same tag, separately from the converted date. The
  // requires test lets the template accept holders without a dhRecbtoFuso field; for those this
  // line compiles to nothing.
  if constexpr (requires { p.dhRecbtoFuso; }) p.dhRecbtoFuso = FusoDeDataHora(texto("dhRecbto"));
  p.nProt = texto("nProt");
  p.digVal = texto("digVal");
  p.cStat = static_cast<int>(l.LerCampo(tdcInteiro, QStringLiteral("cStat")).toInt());
  p.xMotivo = texto("xMotivo");
}

// ---- query requests ---------------------------------------------------------------------------------
class TConsStatServ {
 public:
  bool GerarXML();
  TGerador Gerador;
  // A request left untouched addresses production, so a caller working in the test environment
  // must set tpAmb before GerarXML.
  TdfeTipoAmbiente tpAmb = taProducao;
  int cUF = 0;
  QString Versao;
};

class TConsSitNFe {
 public:
  bool GerarXML();
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString chNFe;
  QString Versao;
};

class TConsReciNFe {
 public:
  bool GerarXML();
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString nRec;
  QString Versao;
};

class TConsCad {
 public:
  bool GerarXML();
  TGerador Gerador;
  QString UF;
  QString IE;
  QString CNPJ;
  QString CPF;
  QString Versao;
};

class TRetConsStatServ {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  // Zero is only the starting value; the service's own status codes have three digits, so 0 means
  // that no status has been read.
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  int tMed = 0;
  TDateTime dhRetorno;
  QString xObs;
};

// ---- voiding ----------------------------------------------------------------------------------------
class TRetInutNFe {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  QString Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  QString xJust;
  int cUF = 0;
  int ano = 0;
  QString CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  TDateTime dhRecbto;
  QString nProt;
};

// Request and reply of one voiding operation in a single holder: the top-level fields describe the
// range to void, and RetInutNFe takes what the service answered. Several names occur in both (cUF,
// ano, CNPJ, nNFIni, nNFFin), so check which side a caller means before changing one.
class TinutNFe {
 public:
  bool GerarXML();
  // Takes the text as an argument, unlike the reply classes, whose LerXML has no parameter and
  // works on their own Leitor.
  bool LerXML(const QString& texto);
  // Returns a reference to the member, so it follows later changes of id_ and must not outlive
  // this object. Callers can read the identifier but not set it.
  const QString& ID() const { return id_; }

  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  int cUF = 0;
  int ano = 0;
  QString CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  QString xJust;
  QString Versao;
  TRetInutNFe RetInutNFe;

 private:
  QString id_;
};

// ---- batch submission and receipt -------------------------------------------------------------------
struct TInfREC {
  QString nRec;
  TDateTime dhRecbto;
  int tMed = 0;
};

class TretEnvNFe {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  TInfREC infRec;
};

// Carries each field that LerInfProt assigns, under exactly the same names, plus dhRecbtoFuso,
// which switches on the offset branch there. Renaming one of them breaks the template or, for
// dhRecbtoFuso, silently stops the offset from being filled.
struct TProtNFeCollectionItem {
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  QString chNFe;
  TDateTime dhRecbto;
  QString dhRecbtoFuso;
  QString nProt;
  QString digVal;
  int cStat = 0;
  QString xMotivo;
  QString XMLprotNFe;
};
using TProtNFeCollection = TCollection<TProtNFeCollectionItem>;

class TRetConsReciNFe {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  QString nRec;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  int cMsg = 0;
  QString xMsg;
  TProtNFeCollection ProtNFe;
};

// ---- situation -----------------------------------------------------------------------------------------
struct TRetCancNFe {
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  // Spelled chNFE, and the struct has no digVal, so LerInfProt does not compile for this type; its
  // fields have to be filled separately.
  QString chNFE;
  TDateTime dhRecbto;
  QString nProt;
};

struct TRetEventoNFeCollectionItem {
  // The item only wraps the event reply, so the collection can hold a type that is declared in
  // another header.
  TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TCollection<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  // The spelling differs from chNFe in the other holders, and nProt and digVal are absent at this
  // level. The protocol's own fields are in protNFe, which has the names LerInfProt needs.
  QString chNfe;
  TProcNFe protNFe;
  TRetCancNFe retCancNFe;
  TRetEventoNFeCollection procEventoNFe;
  QString nRec;
  QString XMLprotNFe;
};

// ---- registry -------------------------------------------------------------------------------------------
struct TInfCadCollectionItem {
  QString IE, CNPJ, CPF, UF;
  int cSit = 0, indCredNFe = 0, indCredCTe = 0;
  QString xNome, xFant, xRegApur;
  int CNAE = 0;
  TDateTime dIniAtiv, dUltSit, dBaixa;
  QString IEUnica, IEAtual, xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  QString xMun;
  // Stored as a number, so leading zeros are not kept: 01310100 is held as 1310100. Pad to eight
  // digits when showing it; the same care applies to CNAE, which has seven.
  int CEP = 0;
};
using TInfCadCollection = TCollection<TInfCadCollectionItem>;

class TRetConsCad {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  QString UF;
  QString IE;
  QString CNPJ;
  QString CPF;
  TDateTime dhCons;
  int cUF = 0;
  TInfCadCollection InfCad;
};

// ---- documents addressed to the taxpayer -----------------------------------------------------------
class TConsNFeDest {
 public:
  bool GerarXML();
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString CNPJ;
  TdfeIndicadorNFe indNFe = inTodas;
  TdfeIndicadorEmissor indEmi = ieTodos;
  // Kept as text because an NSU is written with leading zeros, which an integer would lose.
  QString ultNSU;
  QString Versao;
};

struct TresNFeDest {
  TDateTime dhRecbto;
  TDateTime dEmi;
  TdfeTipoNFe tpNF = tnEntrada;
  QString digVal;
  QString chNFe;
  double vNF = 0;
  QString xNome;
  QString CNPJCPF;
  QString IE;
  TdfeSitConf cSitConf = scSemManifestacao;
  QString NSU;
  // The enum defaults are ordinary values, so a record nobody filled also reads as authorised.
  // Look at chNFe to tell whether the record holds a document.
  TdfeSitNFe cSitNFe = snAutorizada;
};

struct TresCCe {
  TDateTime dhRecbto;
  TdfeTipoNFe tpNF = tnEntrada;
  QString chNFe;
  TDateTime dhEvento;
  QString xCorrecao;
  TdfeTpEvento tpEvento = teCCe;
  QString descEvento;
  QString NSU;
  int nSeqEvento = 0;
};

// The three records exist side by side in each item and no field tells which one applies; those
// that were not filled keep their defaults. resNFe and resCanc share one type, so the member name
// is the only thing that separates a document from a cancellation.
struct TRetCollectionItem {
  TresNFeDest resNFe;
  TresNFeDest resCanc;
  TresCCe resCCe;
};
using TRetCollection = TCollection<TRetCollectionItem>;

class TRetConsNFeDest {
 public:
  bool LerXML();
  QString versao;
  TLeitor Leitor;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  TDateTime dhResp;
  TdfeIndicadorContinuacao indCont = icNaoPossuiMaisDocumentos;
  QString ultNSU;
  TRetCollection ret;
  QString XML;
};

// ---- download --------------------------------------------------------------------------------------
struct TChavesCollectionItem {
  QString chNFe;
};
using TChavesCollection = TCollection<TChavesCollectionItem>;

class TDownloadNFe {
 public:
  bool GerarXML();
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString CNPJ;
  // Add one item per access key wanted; the keys share the single CNPJ and environment of the
  // request.
  TChavesCollection Chaves;
  QString Versao;
};

struct TRetNFeCollectionItem {
  QString chNFe;
  int cStat = 0;
  QString xMotivo;
  QString procNFe;
  TDateTime dhEmi;
  QString NFeZip;
  QString ProtNFeZip;
};
using TRetNFeCollection = TCollection<TRetNFeCollectionItem>;

class TRetDownloadNFe {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  TDateTime dhResp;
  TRetNFeCollection retNFe;
  QString XML;
};

// ---- NFC-e security code ------------------------------------------------------------------------------
class TAdmCSCNFCe {
 public:
  bool GerarXML();
  TGerador Gerador;
  QString Versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  TdfeIndOperacao indOP = ioConsultaCSC;
  QString raizCNPJ;
  int idCsc = 0;
  // The code is the secret that enters the hash of the NFC-e QR code, so keep it out of logs and
  // messages.
  QString codigoCsc;
};

struct TRetdadosCscCollectionItem {
  int idCsc = 0;
  QString codigoCsc;
};
using TRetdadosCscCollection = TCollection<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
 public:
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  TdfeIndOperacao indOP = ioConsultaCSC;
  int cStat = 0;
  QString xMotivo;
  TRetdadosCscCollection dadosCsc;
};

// ---- distribution -----------------------------------------------------------------------------------------
class TDistDFeInt {
 public:
  bool GerarXML();
  TGerador Gerador;
  QString Versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  int cUFAutor = 0;
  QString CNPJCPF;
  QString ultNSU;
  QString NSU;
};

struct TresNFeDist {
  QString chNFe, CNPJCPF, xNome, IE;
  TDateTime dhEmi;
  TdfeTipoNFe tpNF = tnEntrada;
  double vNF = 0;
  QString digVal;
  TDateTime dhRecbto;
  QString nProt;
  TdfeSitNFe cSitNFe = snAutorizada;
};

struct TresEvento {
  int cOrgao = 0;
  QString CNPJCPF, chNFe;
  TDateTime dhEvento;
  TdfeTpEvento tpEvento = teCCe;
  int nSeqEvento = 0;
  QString xEvento;
  TDateTime dhRecbto;
  QString nProt;
};

struct TDetEventoCTe {
  QString chCTe;
  TdfeModalTransporte modal = mtRodoviario;
  TDateTime dhEmi;
  QString nProt;
  TDateTime dhRecbto;
};

struct TDetEventoEmit {
  QString CNPJ, IE, xNome;
};

struct TprocEvento_DetEvento {
  QString versao, descEvento, nProt, xJust, xCorrecao;
  TDetEventoCTe CTe;
  TDetEventoEmit Emit;  // "emit" is taken by Qt
};

// What the service recorded about the event, as opposed to the event itself in TprocEvento. Both
// have cOrgao, tpAmb, chNFe, tpEvento, nSeqEvento and Id, and they are separate values: filling
// one side does not fill the other.
struct TprocEvento_RetInfEvento {
  QString Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo, chNFe;
  TdfeTpEvento tpEvento = teCCe;
  QString xEvento;
  int nSeqEvento = 0;
  QString CNPJDest;
  TDateTime dhRegEvento;
  QString nProt;
};

struct TprocEvento {
  QString Id;
  int cOrgao = 0;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString CNPJ, chNFe;
  TDateTime dhEvento;
  TdfeTpEvento tpEvento = teCCe;
  int nSeqEvento = 0;
  QString verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetInfEvento;
};

// One distributed document. The summary, event summary and full event are all present as members,
// whatever kind the document is, so consult schema before using one of them.
struct TdocZipCollectionItem {
  QString NSU;
  // Starts as schErro, so an item whose schema was never set is not taken for a known kind.
  TSchemaNFe schema = schErro;
  QString InfZip;
  TresNFeDist resNFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  QString XML;
};
using TdocZipCollection = TCollection<TdocZipCollectionItem>;

class TRetDistDFeInt {
 public:
  // True when retDistDFeInt was read; a damaged document throws EConvertError with the holder
  // emptied (nothing half-read stays).
  bool LerXML();
  TLeitor Leitor;
  QString versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  TDateTime dhResp;
  QString ultNSU;
  QString maxNSU;
  TdocZipCollection docZip;
  QString XML;
  // Cap on one inflated document, and on all the documents of one reply together.
  qint64 LimiteDescompactado = kTamanhoMaximoDocumentoDistribuido;
  // Both caps are ordinary members, so they can be changed for a single object, but only before
  // LerXML is called.
  qint64 LimiteResposta = kTamanhoMaximoDescompactado;
};

}  // namespace vd::nfe
