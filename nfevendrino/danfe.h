#pragma once
// The DANFE of an NF-e printed from the issuing program through the report-based printer: the company's
// settings given to the printer, the template of the program's "Report" folder checked, the logo checked
// before each print, and the print with its PDF in the issuer folder's "XML_PDF".
#include <QString>

#include "nfe/document/danfe/danfefr.h"
#include "nfevendrino/configuracao.h"

namespace nfevendrino {

// The settings of the company's file as the printer takes them (sizes and counts only when given).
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
