#pragma once
// The DANFE printers of the issuing program: the report-based one (NF-e, and an NFC-e on the report
// templates) and the receipt printer of an NFC-e, set up from "ParamNFCe.ini"; the NFC-e print with its PDF
// and the establishment's copy, and the reprint of a listed invoice.
#include <QString>

#include "nfe/document/danfe/danfeescpos.h"
#include "nfe/document/danfe/danfefr.h"
#include "nfe/document/danfe/posprinter.h"
#include "nfevendrino/emissornfe.h"
#include "platform/core/currency.h"

namespace nfevendrino {

// "ParamNFCe.ini" [NFCe] beside the program: what the NFC-e print reads of it (missing keys 0 or empty).
struct ParamNFCe {
  int Modelo = 0;  // 0: thermal report template, 1 and 2: receipt printer (2 on the network), 3: A4 report
  QString Marca, Porta;
  int LinhasCupom = 0;
  QString ViaEmpresa, MostrarPreview, TipoImpressao;
  int LinhasBuffer = 0;
};
ParamNFCe LeParamNFCe(const QString& pastaPrograma);
// The NFC-e's template for its model: "DANFeNFCeA4" for the A4 model 3, "DANFeNFCe" for the others.
QString RelatorioNFCe(const ParamNFCe& p);

// The two printers of the component; one of them is attached at a time.
struct ImpressorasDANFE {
  explicit ImpressorasDANFE(vd::nfe::TOrbeNFe& componente);
  vd::nfe::TOrbeNFe& componente;
  vd::nfe::TOrbeNFeDANFEFR Relatorio;
  vd::nfe::TOrbeNFeDANFeESCPOS Recibo;
  vd::nfe::TOrbePosPrinter PosPrinter;
  ParamNFCe Param;
  vd::Currency Troco;  // the change of the sale, printed on the NFC-e

  bool usaRecibo() const { return Param.Modelo != 0 && Param.Modelo != 3; }
  // The receipt printer from the settings (brand, port, lines between coupons) with the change, attached.
  void ConfiguraRecibo();
  void AnexaRelatorio();
};

// The company's DANFE settings on both printers: all of them on the report-based one, with the print kind of
// its template; the e-mail, fax, decimals, copies and logo on the receipt printer; the sale's change on both.
void AplicaConfiguracaoDanfe(ImpressorasDANFE& p, const ConfiguracaoNFe& c, const QString& tipoNota,
                             vd::Currency troco);

// Before a print: the company's DANFE settings, for an NFC-e "ParamNFCe.ini" and the sale's change, the
// template of the program's "Report" folder unless the receipt printer prints ("DANFeNFCeA4" for model 3,
// "DANFeNFCe" otherwise; a missing folder or template is the notice and false) and the issuer folder's
// "XML_PDF" for the PDF. Returns the issuer folder in `pasta`.
bool PreparaImpressoras(EmissorNFe& e, ImpressorasDANFE& p, QString* pasta = nullptr);

// The document loaded in the component shown in the preview through the type's report template, whichever
// printer prints it later: the operator looks at a document not yet authorised, nothing reaches a printer and
// no PDF is written. A missing template is the notice and false.
bool VisualizarDANFE(EmissorNFe& e, ImpressorasDANFE& p);

// Prints the NFC-e loaded in the component: items or not by "TipoImpressao"; on the receipt printer (the
// device active only while it prints) or the report templates; with `gravaPDF` its PDF too; then the
// establishment's copy by "ViaEmpresa" ("2" always, "3" when `perguntaVia` and the operator agrees).
void ImprimirNFCe(ImpressorasDANFE& p, bool gravaPDF, bool perguntaVia);

// "Reimpressão de NFe" for the invoice NF_NUMERO `numero` of the program's company and type: the right, the
// stored XML loaded, an authorised or cancelled invoice printed (a cancelled one flagged so, with the
// protocol's reason as its background text) with its audit row; a signed or transmitted one is a notice.
// True when printed.
bool Reimprimir(EmissorNFe& e, ImpressorasDANFE& p, const QString& numero);

}  // namespace nfevendrino
