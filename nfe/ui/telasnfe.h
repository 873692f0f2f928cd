#pragma once
// The screens of the NF-e document layer. The layer itself has none: it asks through hooks, and the
// issuing program calls this once at start so the certificate choice and the web-service messages
// the settings ask to see reach the user.
namespace vd::nfe {

void RegistrarTelasNFe();

}  // namespace vd::nfe
