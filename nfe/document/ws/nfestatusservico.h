/*
 * Declares the status query client, which takes no input of its own and leaves the answer in
 * public fields.
 */
#pragma once
// The service status query of the tax authority.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }
  QString versao, verAplic, xMotivo, xObs;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  // Zero until a reply is read; cStat and cUF come from the reply header, TMed from its body.
  int cStat = 0, cUF = 0, TMed = 0;
  QDateTime dhRecbto, dhRetorno;

 protected:
  QString NomeServico() const override;
  QString SufixoAction() const override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

}  // namespace vd::nfe
