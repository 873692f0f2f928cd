#pragma once
// The taxpayer registry query.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TNFeConsultaCadastro : public TNFeWebService {
 public:
  explicit TNFeConsultaCadastro(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }
  QString UF, IE, CNPJ, CPF;
  QString versao, verAplic, xMotivo;
  int cStat = 0, cUF = 0;
  QDateTime dhCons;
  TRetConsCad RetConsCad;  // the last reply, with one entry per registration found

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("CadConsultaCadastro2"); }
  void DefinirDadosMsg() override;
  QString MontarUFSoap() override;
  bool TratarResposta() override;
  QString TextoLog() override;
};

}  // namespace vd::nfe
