/*
 * Sends a message prepared by the caller: XMLEnvio, URLEnvio and SoapActionEnvio must be set
 * before the call, as the overrides copy them into the fields of the base client and look nothing
 * up in the layouts.
 */
#pragma once
// The sending of any prepared message to a given address.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TNFeEnvioWebService : public TNFeWebService {
 public:
  explicit TNFeEnvioWebService(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }
  QString XMLEnvio;
  QString URLEnvio;
  QString SoapActionEnvio;

 protected:
  void DefinirURL() override { URL = URLEnvio; }
  // Service and action are the same text here, with no namespace or suffix added.
  void DefinirServicoEAction() override {
    Servico = SoapActionEnvio;
    SoapAction = SoapActionEnvio;
  }
  QString NomeServico() const override { return SoapActionEnvio; }
  void DefinirDadosMsg() override;
  QString GerarVersaoDadosSoap() override {
    return QStringLiteral("<versaoDados>") + versao_ + QStringLiteral("</versaoDados>");
  }
  bool TratarResposta() override;
  QString TextoErro(const std::exception&) override;

 private:
  QString versao_;
};

}  // namespace vd::nfe
