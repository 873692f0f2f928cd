#pragma once
// The situation query of one document by its access key.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TNFeConsulta : public TNFeWebService {
 public:
  explicit TNFeConsulta(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
  QString NFeChave;
  QString versao, verAplic, xMotivo, Protocolo;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0;
  QDateTime DhRecbto;
  TProcNFe protNFe;  // the reply's authorisation protocol; XML_prot holds its protNFe element
  TRetCancNFe retCancNFe;
  TRetEventoNFeCollection procEventoNFe;  // the registered events of the reply
  QString XML_NFeDFe;

 protected:
  void DefinirURL() override;
  QString NomeServico() const override;
  void DefinirDadosMsg() override;
  QString MontarUFSoap() override { return QStringLiteral("<cUF>%1</cUF>").arg(cUF); }
  bool TratarResposta() override;
  QString PrefixoArquivo() override;
  QString TextoLog() override;
};

}  // namespace vd::nfe
