#include "riziza/caixa_telas.h"

#include "platform/ui/dialogs.h"
#include "riziza/caixa_cheques_tela.h"
#include "riziza/vendariziza.h"

namespace riziza {

void RegistraTelasReceber(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFControleChequesB"), [&v] {
    TFControleChequesB tela(v);
    vd::dialogHost().exec(tela);
  });
}

}  // namespace riziza
