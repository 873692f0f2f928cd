#pragma once
// Writes a TNFe as the XML of an NF-e / NFC-e (layout 3.10, with the 2.00 and 3.00 forms where the
// document's version says so). Bad content never stops the writing: it becomes an alert line.
#include "nfe/document/xml/gerador.h"
#include "nfe/document/xml/nfe.h"

namespace vd::nfe {

struct TNFeWOpcoes {
  bool AjustarTagNro = true;
  bool GerarTagIPIparaNaoTributado = true;
  bool GerarTXTSimultaneamente = false;
  bool NormatizarMunicipios = false;
  TdfeTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
  QString PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
};

class TNFeW {
 public:
  explicit TNFeW(TNFe& nfe);
  // Writes the document into Gerador.ArquivoFormatoXML; true when the alert list is empty.
  bool GerarXML();

  TGerador Gerador;
  TNFe& NFe;
  TNFeWOpcoes Opcoes;

 private:
  void campo(TTipoDadoCampo tipo, const char* id, const char* tag, int min, int max, int oc, const Valor& v,
             const QString& desc = QString(), bool parse = true);
  void alerta(const char* id, const char* tag, const QString& desc, const QString& msg);
  QString digitos(const char* id, const char* tag, const QString& v);
  void grupo(const QString& tag, const char* id = "");
  QString dh(TDateTime d, const QString& fuso) const;
  void normalizarMunicipio(int& cMun, QString& xMun, QString& uf, int cPais) const;

  void gerarIde();
  void gerarNFref();
  void gerarEmit();
  void gerarAvulsa();
  void gerarDest();
  void gerarLocal(const TLocal& l, const char* grupoTag, const char* p, bool normalizar);
  void gerarAutXML();
  void gerarDet();
  void gerarProd(TDetCollectionItem& item);
  void gerarImposto(TDetCollectionItem& item);
  void gerarICMS(TICMS& icms);
  void gerarIPI(TIPI& ipi);
  void gerarII(const TII& ii, const QString& cfop);
  void gerarPIS(const TPIS& pis);
  void gerarPISST(const TPISST& p);
  void gerarCOFINS(const TCOFINS& c);
  void gerarCOFINSST(const TCOFINSST& c);
  // PISST and COFINSST: the same two forms (by rate, by quantity) under their own ids and tags.
  struct PisCofinsST;
  void gerarPisCofinsST(const PisCofinsST& d, Currency vBC, Currency taxa, Currency qBCProd, Currency vAliqProd,
                        Currency valor);
  void gerarISSQN(const TISSQN& i);
  void gerarTotal();
  void gerarTransp();
  void gerarCobr();
  void gerarPag();
  void gerarInfAdic();
  void gerarExporta();
  void gerarCompra();
  void gerarCana();
  void gerarSignature();
  void gerarProtNFe();
  void contagem(int n, int max, const char* id, const char* tag);
  // rate form: 4 decimals from 3.10, else 2
  void taxa(const char* id, const char* tag, int oc, Currency v);

  double V_ = 0;
  int v100_ = 0;
};

}  // namespace vd::nfe
