/*
 * Installs the two functions through which the document layer reaches the user: one returns the
 * serial picked in the certificate dialog, the other shows a text in an information box.
 */
#include "nfe/ui/telasnfe.h"

#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/ws/dfewebservice.h"
#include "nfe/ui/certdialog.h"
#include "platform/ui/dialogs.h"

namespace vd::nfe {

void RegistrarTelasNFe() {
  TDFeRepositorio::SeletorCertificado() = [](const QList<InfoCertificado>& lista) {
    return SelecionarCertificadoDialogo(lista);
  };
  TDFeWebService::ExibidorMensagem() = [](const QString& texto) {
    vd::messageBox(texto, QString(), vd::BoxIcon::Information);
  };
}

}  // namespace vd::nfe
