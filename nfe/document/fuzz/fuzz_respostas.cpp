// Every reply reader of the SEFAZ services over any text: each reads it, answers false or raises
// a conversion error, never anything else.
#include "nfe/document/fuzz/entrada.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/eventos.h"
#include "nfe/document/xml/mensagens.h"

namespace {
template <class R>
void ler(const QString& texto) {
  R r;
  r.Leitor.setArquivo(texto);
  try {
    r.LerXML();
  } catch (const vd::nfe::EConvertError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  using namespace vd::nfe;
  const QString texto = fuzz::texto(dados, tamanho);
  ler<TRetConsStatServ>(texto);
  ler<TRetInutNFe>(texto);
  ler<TretEnvNFe>(texto);
  ler<TRetConsReciNFe>(texto);
  ler<TRetConsSitNFe>(texto);
  ler<TRetConsCad>(texto);
  ler<TRetConsNFeDest>(texto);
  ler<TRetDownloadNFe>(texto);
  ler<TRetAdmCSCNFCe>(texto);
  ler<TRetDistDFeInt>(texto);
  ler<TRetEventoNFe>(texto);
  return 0;
}
