// The off-line CF-e SAT point of sale's check of its device against the server's series: once at the start
// when the server's folder can be seen, else put off and repeated at the start of each sale until it runs.
#include "riziza/vendariziza.h"
#include "shared/comuns.h"
#include "shared/dispositivos.h"
#include "shared/pdvoffline.h"

namespace riziza {

bool TFVendaRiziza::ValidaServidorPdvOffLine(int origem) {
  const auto& d = estacao();
  return ::funcoes::TNorvikPdvOffLine::ValidaServidor(
      sessao().Empresa, d.CaminhoCarga, d.ServidorNome, d.ServidorCaminhoBanco, d.ServidorUsuario, d.ServidorSenha,
      ws.SerieSAT, QStringLiteral("Venda Balcão "), sessao().UsuarioLogado, ::funcoes::NomeComputador(),
      ::funcoes::UsuarioWindows(), origem);
}

// Leaving the customer field and Alt+P: true when the sale may go on.
bool TFVendaRiziza::confereServidorSATPendente() {
  if (estacao().ModeloImpressora != u"SAT" || !ws.ValidaServidorSAT ||
      !::funcoes::TNorvikPdvOffLine::ExistePastaDescarga(estacao().CaminhoCarga))
    return true;
  ::funcoes::LeIMPFIS();
  if (!ValidaServidorPdvOffLine(1)) return false;
  ws.ValidaServidorSAT = false;
  return true;
}

}  // namespace riziza
