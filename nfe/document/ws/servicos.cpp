// The built-in table of the tax authorities' service addresses by model, place and environment. The
// table is the data file OrbeNFeServicos.ini, compiled in by the build; an installation replaces it
// with its own file (the file named by the IniServicos setting) when an authority publishes another
// address.
#include "nfe/document/ws/configuracoes.h"

namespace vd::nfe {

extern const char kTabelaServicosNFe[];

QString TabelaServicosEmbutida(const QString& nome) {
  if (nome != QLatin1String("OrbeNFeServicos")) return {};
  return QString::fromUtf8(kTabelaServicosNFe);
}

}  // namespace vd::nfe
