// The document reader over any text: it reads it or refuses it with the layer's own exceptions,
// never anything else.
#include "nfe/document/fuzz/entrada.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  using namespace vd::nfe;
  TNFe nfe;
  TNFeR r(nfe);
  r.Leitor.setArquivo(fuzz::texto(dados, tamanho));
  try {
    r.LerXML();
  } catch (const ELeituraDocumento&) {
  } catch (const EConvertError&) {
  }
  return 0;
}
