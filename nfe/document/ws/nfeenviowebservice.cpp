#include "nfe/document/ws/nfeenviowebservice.h"

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TNFeEnvioWebService::TNFeEnvioWebService(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stEnvioWebService;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
  TLeitor l;
  l.setGrupo(XMLEnvio);
  versao_ = l.LerAtributo(QStringLiteral("versao"));
  DadosMsg = XMLEnvio;
}

bool TNFeEnvioWebService::TratarResposta() {
  RetornoDados = ConteudoElemento(RetornoSoap, QStringLiteral("Body"));
  // Success is a reply that is a SOAP message with something in its body; anything else (an error
  // page, an empty answer) is reported, not taken as the answer of the service.
  if (RetornoDados.trimmed().isEmpty()) {
    Mensagem = QStringLiteral("Resposta do WebService inválida: sem o elemento soap:Body");
    return false;
  }
  Mensagem.clear();
  return true;
}

QString TNFeEnvioWebService::TextoErro(const std::exception&) {
  return QStringLiteral("WebService: ") + SoapActionEnvio +
         QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}

}  // namespace vd::nfe
