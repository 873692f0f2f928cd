// Write-then-read: a document the reader accepts, once written, reads back into the same model,
// unless the writer raised an alert for what it had to change.
#include <cstdio>
#include <cstdlib>

#include "nfe/document/fuzz/entrada.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  using namespace vd::nfe;
  TNFe lida;
  try {
    TNFeR r(lida);
    r.Leitor.setArquivo(fuzz::texto(dados, tamanho));
    r.LerXML();
  } catch (const ELeituraDocumento&) {
    return 0;
  } catch (const EConvertError&) {
    return 0;
  }
  TNFeW w(lida);
  w.GerarXML();
  if (!w.Gerador.ListaDeAlertas.isEmpty()) return 0;
  const QString escrito = w.Gerador.ArquivoFormatoXML;
  TNFe relida;
  TNFeR r2(relida);
  r2.Leitor.setArquivo(escrito);
  try {
    r2.LerXML();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "written without alerts, refused when read again: %s\n%s\n", e.what(),
                 escrito.toUtf8().constData());
    std::abort();
  }
  TNFeW w2(relida);
  w2.GerarXML();
  if (w2.Gerador.ArquivoFormatoXML != escrito) {
    std::fprintf(stderr, "written without alerts, written differently after reading:\n%s\n---\n%s\n",
                 escrito.toUtf8().constData(), w2.Gerador.ArquivoFormatoXML.toUtf8().constData());
    std::abort();
  }
  return 0;
}
