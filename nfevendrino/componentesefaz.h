#pragma once
// What every SEFAZ operation of the management pages needs around the NF-e component: the company's state
// and CNPJ, the environment of the form, the layout version, the issuer folder, and the document's wording.
#include <QString>

#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/emissornfe.h"

namespace nfevendrino {

// "NF-e" for type "NF", "NFC-e" otherwise (the *doc* of the audit texts).
QString TextoDocumento(const QString& tipoNota);

// The company's EMP_ESTADO, "SP" when the company is missing or its state empty.
QString UFEmpresa(vd::Connection& c, const QString& empresa);
// The company's EMP_CGC, empty when the company is missing.
QString CNPJEmpresa(vd::Connection& c, const QString& empresa);

// State, environment (the form's production choice), layout 3.10, the model of the program's type and the
// company's certificate.
void PreparaComponente(const EmissorNFe& e, vd::nfe::TOrbeNFe& componente);

// The "WebStatus" run of the counter sale: SEFAZ's service status asked with the company's state, certificate and
// the form's environment, and whether it answered written to "WebServSt.ini"; nothing is shown.
bool StatusServicoWeb(const EmissorNFe& e, vd::nfe::TOrbeNFe& componente);

// "Arquivos Emissor NFe" (type "NF") or "Arquivos Emissor NFCe" under the installation's data folder (the
// application-server folder when set, else the program folder), created with its subfolders.
QString PastaEmissor(const EmissorNFe& e);
// The component's document, voiding and event folders pointed at the issuer folder's "XMLs", "PathInu" and
// "PathEvento", each only when it exists.
void ApontaPastasEmissor(vd::nfe::TOrbeNFe& componente, const QString& pastaEmissor);

}  // namespace nfevendrino
