#pragma once
// Reads the XML of an NF-e / NFC-e (bare NFe or nfeProc) back into a TNFe.
#include "nfe/document/xml/leitor.h"
#include "nfe/document/xml/nfe.h"

namespace vd::nfe {

class TNFeR {
 public:
  explicit TNFeR(TNFe& nfe) : NFe(nfe) {}
  // Reads Leitor.Arquivo into NFe. Throws ELeituraDocumento without an Id or a version, and
  // EConvertError for malformed dates; in both cases the model is left exactly as it was.
  bool LerXML();
  // The same for a text ProblemaDocumentoNFe has already passed: a caller that checked it first to
  // tell the problem its own way does not have the whole text checked twice.
  bool LerXMLVerificado();

  TLeitor Leitor;
  TNFe& NFe;

 private:
  void ler(TNFe& nfe);
  void lerItem(TNFe& nfe, TDetCollectionItem& item);
};

}  // namespace vd::nfe
