#pragma once
// The national distribution of documents of interest to the company.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TDistribuicaoDFe : public TNFeWebService {
 public:
  explicit TDistribuicaoDFe(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }
  int cUFAutor = 0;
  QString CNPJCPF, ultNSU, NSU;
  int cStat = 0;
  QString xMotivo, verAplic, ultNSURetorno, maxNSU;
  QDateTime dhResp;
  TRetDistDFeInt retDistDFeInt;  // the last reply, its documents unpacked
  QStringList Salvos;            // files written by the last call

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("NFeDistribuicaoDFe"); }
  QString SufixoAction() const override { return QStringLiteral("/nfeDistDFeInteresse"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

}  // namespace vd::nfe
