#pragma once
// The company's digital certificate and NFC-e security code (CSC): one CERTIFICADONFE row per company, replaced
// whole when a new one is saved, and given to the NF-e component before it signs or asks SEFAZ anything.
//
// The certificate password and the CSC never go into the database in a readable form: CERT_SENHA holds 12
// characters and CERT_CSCTOKEN 36, too short for an encrypted value, so both are kept encrypted (senhas.h) in the
// company's settings file, section "Certificado Digital", beside the serial number they belong to; the columns
// are left empty. Rows of older versions (password in the suite's scrambled form, CSC in the clear) are still
// read, and lose those values when saved again.
#include <QString>
#include <optional>

#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/emissornfe.h"

namespace nfevendrino {

struct CertificadoNFe {
  QString tipo;  // "A1" or "A3"
  QString serie;
  QString senha;    // A1 only; in the clear in memory only
  QString caminho;  // A1 only: the certificate file the page chose
  QString idCSC;    // six digits
  QString csc;      // in the clear in memory only
};

// "12" -> "000012"; a text that is no number stays as it is.
QString NumeroTokenCSC(const QString& texto);

// The company's row with its password and CSC; nullopt without a row.
std::optional<CertificadoNFe> LeCertificado(const EmissorNFe& e);

// Gives the company's row to the component: the serial number (and an A1's password), and for an NFC-e the CSC
// and its identifier. Without a row the component keeps what it had.
void CarregaCertificado(const EmissorNFe& e, vd::nfe::TOrbeNFe& componente);

// Replaces the company's row by `novo` in one transaction with the audit rows of the removal (when there was a
// row) and of the new certificate; the secrets go to the settings file first. Throws on a database or file error,
// leaving the old row in place.
void GravaCertificado(EmissorNFe& e, const CertificadoNFe& novo);

}  // namespace nfevendrino
