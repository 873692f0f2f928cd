/*
 * Translates the emission form picked by the operator into the component's emission type, and
 * collects the reason and start time that the contingency forms need. The two functions share no
 * state and can be called in either order.
 */
#include "nfevendrino/formaemissao.h"

#include "platform/core/clock.h"
#include "shared/dialogos.h"

namespace nfevendrino {

vd::nfe::TdfeTipoEmissao TipoEmissao(ModoEmissao modo) {
  switch (modo) {
    case ModoEmissao::Contingencia:
      return vd::nfe::teContingencia;
    case ModoEmissao::OffLine:
      return vd::nfe::teOffLine;
    case ModoEmissao::SCAN:
      return vd::nfe::teSCAN;
    case ModoEmissao::DPEC:
      return vd::nfe::teDPEC;
    // Leaves the switch for the return below, which also catches a value outside the enum.
    case ModoEmissao::Normal:
      break;
  }
  return vd::nfe::teNormal;
}

std::optional<JustificativaContingencia> PedeJustificativa(ModoEmissao modo) {
  QString titulo;
  // Taken before the box opens, so time spent typing does not move the start of the contingency.
  const QDateTime agora = vd::clock().now();
  JustificativaContingencia j;
  switch (modo) {
    case ModoEmissao::Normal:
    case ModoEmissao::OffLine:
      // A filled optional with empty fields, which callers can tell from the nullopt of a
      // cancelled box.
      return j;
    case ModoEmissao::Contingencia:
      titulo = QStringLiteral("Vendrino - Forma Emissão Contingência");
      j.dhCont = vd::TDateTime::fromDateTime(agora);
      break;
    case ModoEmissao::DPEC:
      titulo = QStringLiteral("Vendrino - Forma Emissão DPEC");
      j.dhCont = vd::TDateTime::fromDate(agora.date());
      break;
    case ModoEmissao::SCAN:
      titulo = QStringLiteral("Vendrino - Forma Emissão SCAN");
      j.dhCont = vd::TDateTime::fromDate(agora.date());
      break;
  }
  do {
    const auto texto =
        funcoes::PerguntaEntrada(titulo, QStringLiteral("Justificativa - com mais de 15 caracteres"), j.xJust);
    if (!texto) return std::nullopt;
    j.xJust = *texto;
  } while (j.xJust.size() < 15);
  return j;
}

}  // namespace nfevendrino
