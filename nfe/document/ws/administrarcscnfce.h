#pragma once
// The administration of the consumer invoice's security codes (CSC).
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TAdministrarCSCNFCe : public TNFeWebService {
 public:
  explicit TAdministrarCSCNFCe(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
  QString RaizCNPJ;
  TdfeIndOperacao indOP = ioConsultaCSC;
  QString idCsc;
  QString codigoCsc;
  int cStat = 0;
  QString xMotivo;
  TRetAdmCSCNFCe retAdmCSCNFCe;  // the last reply; its dadosCsc hold the codes SEFAZ returned

 protected:
  QString NomeServico() const override { return QStringLiteral("CscNFCe"); }
  QString SufixoAction() const override { return QStringLiteral("/admCscNFCe"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
  QString DadosMsgParaArquivo() const override;
  QString EnvelopeParaArquivo() const override;
};

}  // namespace vd::nfe
