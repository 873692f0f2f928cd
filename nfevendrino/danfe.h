#pragma once
// The DANFE of an NF-e printed from the issuing program through the report-based printer: the company's
// settings given to the printer, the template of the program's "Report" folder checked, the logo checked
// before each print, and the print with its PDF in the issuer folder's "XML_PDF".
#include <QString>

#include "nfe/document/danfe/danfefr.h"
#include "nfevendrino/configuracao.h"

namespace nfevendrino {

// What every DANFE printer takes of the company's settings: e-mail, fax, decimals, copies (only when a whole
// number above zero is given) and logo.
void ConfiguraDanfeComum(vd::nfe::TOrbeNFeDANFEBase& danfe, const ConfiguracaoNFe& config);
// The settings of the company's file as the report-based printer takes them (the font size, like the copies,
// only when a whole number above zero is given).
void ConfiguraDanfe(vd::nfe::TOrbeNFeDANFEFR& danfe, const ConfiguracaoNFe& config);
// The template "Report/<name>.fr3" of the program folder for the report kind (blank: "DANFeRetrato" for an
// NF-e, "DANFeNFCeA4" for an NFC-e) set on the printer; a missing folder or file is the notice and false.
bool ConfereRelatorioDANFE(vd::nfe::TOrbeNFeDANFEFR& danfe, const QString& pastaPrograma, const QString& tipoNota,
                           const QString& tipoDanfe);
// A logo that is missing or not a ".BMP" is the notice and left out of this print (the settings keep it).
void ConfereLogotipo(vd::nfe::TOrbeNFeDANFEBase& danfe);
// Prints the documents loaded in the component the printer is linked to and, with `gravaPDF`, writes their PDF.
void ImprimirNF(vd::nfe::TOrbeNFeDANFEFR& danfe, bool gravaPDF);

}  // namespace nfevendrino
