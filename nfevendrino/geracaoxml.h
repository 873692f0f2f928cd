#pragma once
// "Gerar XML" without its form: the invoice's TXT file read into a new document of the NF-e component, with
// what the program knows of the invoice, and the document written as XML named by its access key.
#include <QString>

#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/leitortxt.h"
#include "nfevendrino/linhacomando.h"
#include "platform/data/connection.h"

namespace nfevendrino {

// The question of the totals check, the two totals in the Brazilian format: true when the user takes the sum.
bool PerguntaTotalNota(vd::Currency soma, vd::Currency total);

// The reading context of the command line's invoice: its type, the totals check of parameter 4.18.376 with
// its question, and the documents it refers to. The emission form and the DANFE kind of the chosen report are
// added by the program.
ContextoLeitura ContextoDaNota(vd::Connection& c, const Argumentos& a, int decimaisUnitario);

struct XMLGerado {
  QString caminho;  // the XML file written
  QString chave;    // its access key
};

// Empties the component's documents, reads the file into a new one and has it write the XML in `pasta`. A
// bad file (ErroLeituraTXT) leaves the component without documents and writes nothing; a file that cannot be
// written is a std::runtime_error.
XMLGerado GeraXML(vd::nfe::TOrbeNFe& componente, const QString& caminhoTXT, const ContextoLeitura& contexto,
                  const QString& pasta);

// "Validar / Assinar": the XML file read back into the component's only document (the document it generates
// from then on), signed and checked against its layout's schema; EOrbeNFeException when it fails.
void AssinaEValidaXML(vd::nfe::TOrbeNFe& componente, const QString& caminhoXML);

}  // namespace nfevendrino
